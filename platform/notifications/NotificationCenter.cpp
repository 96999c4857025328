/*
 * Keeps channels and notifications in one process-wide store that is read from a JSON file on
 * first use and rewritten whole after a change. The public methods that read or change the lists
 * call Load first, so Initialize is merely an early load. Save gives way to an open batch, whose
 * destructor then does the writing. The last intent and the registration count live in memory
 * only. The store has no lock, so callers must not use it from several threads at once.
 */
#include "platform/notifications/NotificationCenter.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/DataFolder.h"
#include "engine/base/JsonFile.h"
#include "engine/base/WriteBatch.h"

namespace platform {
namespace {
using Json = nlohmann::ordered_json;

struct Store {
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> notifications;
    std::optional<std::string> lastIntent;
    // Saved with the lists, so numbering carries on after a restart instead of giving an id that a
    // stored notification still holds.
    std::int32_t nextId = 1;
    int registrations = 0;
    bool loaded = false;
    engine::WriteBatch batch;
};

Store& S() {
    static Store s;
    return s;
}

std::filesystem::path FilePath() { return engine::DataFolder::File("notifications.json"); }

void Save() {
    // When Defer returns true the write is left to ~Batch, which calls Save again once Close
    // reports that one is due. Callers can therefore save after each change without knowing
    // whether a batch is open.
    if (S().batch.Defer()) return;
    Json j;
    j["nextId"] = S().nextId;
    j["channels"] = Json::array();
    for (const auto& c : S().channels)
        j["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"group", c.group},
                                 {"importance", c.importance}, {"canBypassDnd", c.canBypassDnd},
                                 {"canShowBadge", c.canShowBadge}, {"enableLights", c.enableLights},
                                 {"enableVibration", c.enableVibration},
                                 {"lockScreenVisibility", c.lockScreenVisibility}});
    j["notifications"] = Json::array();
    for (const auto& n : S().notifications)
        j["notifications"].push_back({{"id", n.id}, {"channel", n.channelId}, {"title", n.title}, {"text", n.text},
                                      {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon},
                                      {"intentData", n.intentData}, {"fireTime", n.fireTime.ToString()},
                                      {"autoCancel", n.autoCancel}, {"displayed", n.displayed}});
    engine::JsonFile::Save(FilePath(), j, 2);
}

void Load() {
    if (S().loaded) return;
    // Set before reading, so a missing or unreadable file is tried once and not again on each
    // call; the store then starts empty with nextId 1.
    S().loaded = true;
    Json j;
    if (engine::JsonFile::Load(FilePath(), j) != engine::JsonLoad::Loaded || !j.is_object()) return;
    // value() falls back to its default when a key is absent, but throws when the key holds the
    // wrong type, such as a text for an id. That exception ends the whole load.
    try {
        S().nextId = j.value("nextId", 1);
        for (const auto& c : j.value("channels", Json::array())) {
            NotificationChannel ch;
            ch.id = c.value("id", "");
            ch.name = c.value("name", "");
            ch.description = c.value("description", "");
            ch.importance = c.value("importance", 3);
            S().channels.push_back(ch);
        }
        for (const auto& n : j.value("notifications", Json::array())) {
            ScheduledNotification sn;
            sn.id = n.value("id", 0);
            sn.channelId = n.value("channel", "");
            sn.title = n.value("title", "");
            sn.text = n.value("text", "");
            sn.intentData = n.value("intentData", "");
            // A time that does not parse becomes a default DateTime, so the entry is kept rather
            // than dropped.
            sn.fireTime = engine::DateTime::Parse(n.value("fireTime", "")).value_or(engine::DateTime{});
            sn.displayed = n.value("displayed", false);
            S().notifications.push_back(sn);
        }
    } catch (const nlohmann::json::exception& e) {
        engine::JsonFile::Reject(FilePath(), e.what());
        // Entries read before the bad one are dropped too, so the lists are never left half
        // filled.
        S().channels.clear();
        S().notifications.clear();
    }
}
} // namespace

NotificationCenter::Batch::Batch() { S().batch.Open(); }

NotificationCenter::Batch::~Batch() {
    if (S().batch.Close()) Save();
}

void NotificationCenter::Initialize() { Load(); }

std::optional<NotificationChannel> NotificationCenter::GetChannel(const std::string& id) {
    Load();
    for (const auto& c : S().channels)
        if (c.id == id) return c;
    return std::nullopt;
}

void NotificationCenter::RegisterChannel(const NotificationChannel& channel) {
    Load();
    // Counts calls, including those that merely replace a channel already present.
    ++S().registrations;
    auto& cs = S().channels;
    // Removing the old entry first keeps ids unique, and the new one goes to the end: with
    // channels a, b, registering a again gives b, a.
    cs.erase(std::remove_if(cs.begin(), cs.end(), [&](const auto& c) { return c.id == channel.id; }), cs.end());
    cs.push_back(channel);
    Save();
}

std::int32_t NotificationCenter::Send(ScheduledNotification notification) {
    Load();
    // Whatever id the caller filled in is overwritten. The value before the increment is used, so
    // a fresh store hands out 1, then 2.
    notification.id = S().nextId++;
    S().notifications.push_back(notification);
    Save();
    return notification.id;
}

void NotificationCenter::Cancel(std::int32_t id) {
    Load();
    auto& ns = S().notifications;
    // An unknown id removes nothing and is no error; the save follows either way.
    ns.erase(std::remove_if(ns.begin(), ns.end(), [&](const auto& n) { return n.id == id; }), ns.end());
    Save();
}

void NotificationCenter::CancelAllDisplayed() {
    Load();
    auto& ns = S().notifications;
    ns.erase(std::remove_if(ns.begin(), ns.end(), [](const auto& n) { return n.displayed; }), ns.end());
    Save();
}

void NotificationCenter::CancelAllScheduled() {
    Load();
    auto& ns = S().notifications;
    // The counterpart of CancelAllDisplayed: entries already in the tray stay, and those still
    // waiting go.
    ns.erase(std::remove_if(ns.begin(), ns.end(), [](const auto& n) { return !n.displayed; }), ns.end());
    Save();
}

std::vector<ScheduledNotification> NotificationCenter::Scheduled() {
    Load();
    // A copy of the full list, so displayed entries are included and the caller's changes do not
    // reach the store.
    return S().notifications;
}

std::optional<std::string> NotificationCenter::LastIntent() { return S().lastIntent; }
void NotificationCenter::SetLastIntent(std::optional<std::string> intent) { S().lastIntent = std::move(intent); }

void NotificationCenter::Deliver(engine::DateTime now) {
    Load();
    bool changed = false;
    // A notification due exactly at `now` counts as due. Displayed ones are skipped, so a repeated
    // call with nothing newly due leaves `changed` false and writes no file.
    for (auto& n : S().notifications)
        if (!n.displayed && n.fireTime <= now) n.displayed = changed = true;
    if (changed) Save();
}

int NotificationCenter::ChannelRegistrations() { return S().registrations; }

// Clears memory only. `loaded` becomes false as well, so the next call that loads reads the file
// again.
void NotificationCenter::Reset() { S() = Store{}; }

} // namespace platform
