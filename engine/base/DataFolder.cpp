/*
 * Decides where the game's data lives and creates that folder when it is first asked for. A folder
 * given to Set wins over DefaultPath until Reset; File builds on Path, so it creates the folder
 * too.
 */
#include "engine/base/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/base/FileStore.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

struct FolderState {
    std::mutex mutex;
    std::optional<std::filesystem::path> path;
    // The last folder Path tried to create; a different path triggers a new try.
    std::filesystem::path ensured;
};
FolderState& F() {
    static FolderState f;
    return f;
}

} // namespace

std::filesystem::path DataFolder::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "frolix";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "frolix";
    return std::filesystem::current_path() / "frolix-data";
}

void DataFolder::Set(const std::filesystem::path& path, Lifetime lifetime) {
    std::lock_guard lock(F().mutex);
    F().path = path;
    FileStore::SetScratchFolder(lifetime == Lifetime::Temporary ? path : std::filesystem::path());
}

void DataFolder::Reset() {
    std::lock_guard lock(F().mutex);
    FileStore::SetScratchFolder({});
    F().path.reset();
    // Forgetting this makes the next Path create the folder again, even if it was deleted
    // meanwhile.
    F().ensured.clear();
}

std::filesystem::path DataFolder::Path() {
    std::lock_guard lock(F().mutex);
    std::filesystem::path p = F().path ? *F().path : DefaultPath();
    if (F().ensured != p) {
        std::error_code ec;
        // With an error code this does not throw: a failure is logged, and the path is returned
        // all the same.
        std::filesystem::create_directories(p, ec);
        if (ec) Log::Errorf("DataFolder: cannot create {}: {}", p.string(), ec.message());
        F().ensured = p;  // checked once per folder; writes create missing folders on their own
    }
    return p;
}

// Leading separators are stripped because joining an absolute path would discard the folder:
// "/a/b" becomes "a/b" inside it.
std::filesystem::path DataFolder::File(std::string_view name) {
    while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
    return Path() / std::filesystem::path(name);
}

} // namespace engine
