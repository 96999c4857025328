#pragma once
// File helpers for everything the game stores. A write goes to a temporary file in the same
// folder, is flushed to disk and renamed over the old file, so a crash or a full disk leaves
// either the old file or the new one, whole. A file that cannot be read is moved aside.
// Files in a scratch folder (one the process made and removes when it ends) skip the flushes:
// nothing there outlives a crash, and the rename still keeps readers from half a file.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class ReadStatus { Ok, Missing, Error };

class FileStore {
public:
    // Creates the parent folder when missing; a file that already holds these bytes is left as it
    // is. On failure the old file is untouched, the temporary file is removed, the error is logged
    // and the answer is false.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
    static ReadStatus Read(const std::filesystem::path& path, std::string& out);
    // True with the whole text; false when missing (not logged) or unreadable (logged).
    static bool ReadText(const std::filesystem::path& path, std::string& out) { return Read(path, out) == ReadStatus::Ok; }
    static bool Exists(const std::filesystem::path& path);
    // Deletes the file when present; false (logged) only when it exists and cannot be removed.
    static bool Remove(const std::filesystem::path& path);
    // Renames an unreadable file to "<name>.corrupt-<yyyyMMdd-HHmmss>" (a number added if taken)
    // and logs an error with the reason. Answers the new path, or empty when the rename failed.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view reason);

    // Writes that failed since the start; a run reports them when it ends.
    struct Failures {
        int count = 0;
        std::string lastPath, lastError;
    };
    static Failures FailedWrites();

    // Writes under this folder skip the flushes to disk; an empty path ends that.
    static void SetScratchFolder(const std::filesystem::path& folder);
    // Flushes to disk (of files and of folders) made since the start.
    static long long Flushes();

    // Test hook: the next n writes fail midway, after part of the temporary file is written.
    static void FailNextWrites(int n);
};

} // namespace engine
