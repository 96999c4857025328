/*
 * The disk side of loading and saving JSON: FileStore reads and writes the text, and an unreadable
 * file is moved aside before Corrupt is returned.
 */
#include "engine/base/JsonFile.h"

#include "engine/base/FileStore.h"

namespace engine {

JsonLoad JsonFile::ReadForParse(const std::filesystem::path& path, std::string& text) {
    switch (FileStore::Read(path, text)) {
    case ReadStatus::Missing: return JsonLoad::Missing;
    case ReadStatus::Error: FileStore::MoveAside(path, "read error"); return JsonLoad::Corrupt;
    case ReadStatus::Ok: break;
    }
    // Blank text would fail to parse, so it counts as Missing and the file stays in place.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return JsonLoad::Missing;
    return JsonLoad::Loaded;
}

void JsonFile::Reject(const std::filesystem::path& path, const std::string& reason) { FileStore::MoveAside(path, reason); }

bool JsonFile::Write(const std::filesystem::path& path, const std::string& text) { return FileStore::WriteAtomic(path, text); }

} // namespace engine
