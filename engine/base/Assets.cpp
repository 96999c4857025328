/*
 * Resolves asset keys to files under one root and reads them as JSON or text. Both LoadJson
 * overloads go through the Load template, ReadText goes through Path, and each checks the key
 * before the disk is touched. The root is looked up anew on each call under a mutex, so SetRoot
 * takes effect from the next load.
 */
#include "engine/base/Assets.h"

#include <cstdlib>
#include <mutex>

#include "engine/base/FileStore.h"
#include "engine/base/Log.h"

#ifndef FROLIX_DEFAULT_ASSETS
#define FROLIX_DEFAULT_ASSETS "assets"
#endif

namespace engine {
namespace {

std::mutex g_mutex;
std::filesystem::path g_root;

template <class Json>
bool Load(std::string_view key, Json& out) {
    if (!Assets::IsSafeKey(key)) {
        Log::Errorf("Assets: refused key \"{}\"", key);
        return false;
    }
    std::string text;
    // The extension is appended, not replaced, so a key with a dot such as "a.b" reads "a.b.json".
    const auto path = Assets::Root() / (std::string(key) + ".json");
    const ReadStatus status = FileStore::Read(path, text);
    if (status == ReadStatus::Missing) Log::Errorf("Assets: no asset \"{}\" (looked for {})", key, path.string());
    if (status != ReadStatus::Ok) return false;
    try {
        // parse throws before the assignment happens, which is what leaves out untouched on bad
        // JSON.
        out = Json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        Log::Errorf("Assets: \"{}\" is not valid JSON ({}): {}", key, path.string(), e.what());
        return false;
    }
}

} // namespace

void Assets::SetRoot(const std::filesystem::path& dir) {
    std::lock_guard lock(g_mutex);
    g_root = dir;
}

std::filesystem::path Assets::Root() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_root.empty()) return g_root;
    }
    const char* env = std::getenv("FROLIX_ASSETS");
    if (env && *env) return env;
    return FROLIX_DEFAULT_ASSETS;
}

bool Assets::IsSafeKey(std::string_view key) {
    // Joining a path that starts with '/' would discard the root altogether.
    if (key.empty() || key.front() == '/') return false;
    // Matches the two dots anywhere, so a plain name like "a..b" is refused as well.
    if (key.find("..") != std::string_view::npos) return false;
    if (key.find('\\') != std::string_view::npos || key.find('\0') != std::string_view::npos) return false;
    return true;
}

std::filesystem::path Assets::Path(std::string_view relative) {
    if (!IsSafeKey(relative)) {
        Log::Errorf("Assets: refused path \"{}\"", relative);
        return {};
    }
    return Root() / std::filesystem::path(relative);
}

bool Assets::LoadJson(std::string_view key, nlohmann::json& out) { return Load(key, out); }
bool Assets::LoadJson(std::string_view key, nlohmann::ordered_json& out) { return Load(key, out); }

bool Assets::ReadText(std::string_view relative, std::string& out) {
    const auto path = Path(relative);
    // Path has already logged the refusal.
    if (path.empty()) return false;
    const ReadStatus status = FileStore::Read(path, out);
    if (status == ReadStatus::Missing) Log::Errorf("Assets: no asset file {}", path.string());
    return status == ReadStatus::Ok;
}

} // namespace engine
