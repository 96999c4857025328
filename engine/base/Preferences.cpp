/*
 * Keeps the preferences as one JSON object in memory, read from the data folder at first use.
 * Getters and setters work on that copy under a mutex, and changes only mark it dirty; Save writes
 * the file.
 */
#include "engine/base/Preferences.h"

#include <charconv>
#include <filesystem>
#include <fmt/format.h>
#include <mutex>

#include "engine/base/DataFolder.h"
#include "engine/base/JsonFile.h"

namespace engine {
namespace {

struct PrefState {
    std::recursive_mutex mutex;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    std::filesystem::path loadedFrom;
    bool loaded = false;
    bool dirty = false;
};
PrefState& P() {
    static PrefState p;
    return p;
}

// Called under the lock: loads lazily, and again when the data folder moved.
nlohmann::ordered_json& Values() {
    auto& p = P();
    const auto path = DataFolder::File(Preferences::FileName);
    // The path is compared on each access. When it differs, the new file is loaded and unsaved
    // changes are dropped, so save before moving the folder.
    if (p.loaded && p.loadedFrom == path) return p.values;
    p.values = nlohmann::ordered_json::object();
    // Set before the read, so a missing or corrupt file leaves an empty object and is not tried
    // again each time.
    p.loaded = true;
    p.dirty = false;
    p.loadedFrom = path;
    nlohmann::ordered_json file;
    if (JsonFile::Load(path, file) == JsonLoad::Loaded) {
        if (file.is_object()) p.values = std::move(file);
        else JsonFile::Reject(path, "not a JSON object");
    }
    return p.values;
}

// The pointer leads into the live object: use it under the lock and before the next change.
const nlohmann::ordered_json* Find(std::string_view key) {
    auto& v = Values();
    auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

void Put(std::string_view key, nlohmann::ordered_json value) {
    Values()[std::string(key)] = std::move(value);
    // Set after Values() has run, because a load there clears the flag.
    P().dirty = true;
}

} // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(P().mutex);
    const auto* v = Find(key);
    // A value of another type counts as absent: a stored 3.5 gives the default here, while
    // GetFloat also accepts a stored integer.
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(P().mutex);
    const auto* v = Find(key);
    return v && v->is_number() ? v->get<float>() : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(P().mutex);
    const auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    std::lock_guard lock(P().mutex);
    Put(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(P().mutex);
    // Through the shortest text of the float, so 0.1f is stored as 0.1 and reads back as 0.1f.
    const std::string text = fmt::format("{}", value);
    // Starts as the plain conversion, which from_chars leaves in place if it cannot parse the
    // text.
    double d = value;
    std::from_chars(text.data(), text.data() + text.size(), d);
    Put(key, d);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(P().mutex);
    Put(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
    std::lock_guard lock(P().mutex);
    return Find(key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(P().mutex);
    // Deleting an absent key leaves nothing to save.
    if (Values().erase(std::string(key)) > 0) P().dirty = true;
}

void Preferences::DeleteAll() {
    std::lock_guard lock(P().mutex);
    // Going through Values() also sets the path that Save writes to.
    Values() = nlohmann::ordered_json::object();
    P().dirty = true;
}

bool Preferences::Save() {
    std::lock_guard lock(P().mutex);
    auto& v = Values();
    if (!P().dirty) return true;
    // On failure the dirty flag stays set, so a later Save tries again.
    if (!JsonFile::Save(P().loadedFrom, v, 2)) return false;
    P().dirty = false;
    return true;
}

// Forgets unsaved changes without touching the file; the next access reads it again.
void Preferences::Reset() {
    std::lock_guard lock(P().mutex);
    P().values = nlohmann::ordered_json::object();
    P().loaded = false;
    P().dirty = false;
    P().loadedFrom.clear();
}

} // namespace engine
