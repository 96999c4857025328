/*
 * Holds two optional states, the catalogue read from an asset and the player's progress read from
 * a file, and refuses unlocks until the catalogue is there. One routine loads both, catalogue
 * first. An unlock finds or creates the progress record, applies the counting rule of the
 * achievement's type and saves; a collection works out the coins earned and hands the number back
 * to the caller. Both end in the same save, which an open SaveBatch holds back until it closes.
 */
#include "core/AchievementsManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/base/Clock.h"
#include "engine/base/DataFolder.h"
#include "engine/base/FileStore.h"
#include "engine/base/Log.h"
#include "engine/core/AssetLoader.h"
#include "services/ToolsManager.h"

namespace Quorrel::Frolix::General::Common {

using Data::AchievementInfo;
using Data::AchievementType;
using Json = nlohmann::ordered_json;

bool Achievement::HasValue(std::string_view value) const {
    return std::find(ids.begin(), ids.end(), value) != ids.end();
}

// Gives the first record with this id, or null. The pointer leads into the vector, so a later Add
// may leave it dangling.
Achievement* AchievementsManager::AchievementsSave::Get(std::string_view id) {
    for (auto& a : achievements)
        if (a.id == id) return &a;
    return nullptr;
}

const Achievement* AchievementsManager::AchievementsSave::Get(std::string_view id) const {
    for (const auto& a : achievements)
        if (a.id == id) return &a;
    return nullptr;
}

// Appends without looking for an existing record, so the caller tries Get first. The record starts
// Locked with no progress, and the reference holds only until the next append.
Achievement& AchievementsManager::AchievementsSave::Add(const AchievementInfo& info) {
    Achievement a;
    a.id = info.id;
    achievements.push_back(std::move(a));
    return achievements.back();
}

void AchievementsManager::Awake() {
    Singleton<AchievementsManager>::Awake();
    if (IsDontDestroyOnLoad()) StartRoutine(AsyncLoadData());
}

// A reload replaces the progress in memory with what the file holds.
void AchievementsManager::LoadData() { StartRoutine(AsyncLoadData()); }

engine::Routine AchievementsManager::AsyncLoadData() {
    // Counted from the wake callback on; lowered on every way out.
    AsyncLoadScope counted;
    auto op = engine::AssetLoader::LoadJsonAsync(DataKey);
    co_await op;
    bool loaded = false;
    if (!op->failed() && op->result && op->result->is_object()) {
        try {
            auto data = op->result->get<Data::AchievementsData>();
            if (data.Loaded()) {
                _achievementsData = std::move(data);
                loaded = true;
            }
        } catch (const std::exception& e) {
            engine::Log::Warningf("Catalogue \"{}\" unreadable: {}", DataKey, e.what());
        }
    }
    // A failed or empty catalogue leaves an earlier one in place, and the progress is read all the
    // same.
    if (!loaded)
        MobileTools::ToolsManager::LogError(LogTag, "Async Operation Handle for AchievementsData not Succeeded and empty");
    LoadProgress();
}

std::filesystem::path AchievementsManager::FilePath() { return engine::DataFolder::File(FileName); }

void AchievementsManager::LoadProgress() {
    const auto path = FilePath();
    std::string text;
    const auto status = engine::FileStore::Read(path, text);
    if (status == engine::ReadStatus::Error) {
        // Kept aside so the next save cannot overwrite progress nobody has read.
        engine::FileStore::MoveAside(path, "unreadable achievements file");
        _achievementsSave = AchievementsSave{};
        return;
    }
    // A missing or blank file means a new player: empty progress, no warning and nothing to move
    // aside.
    if (status == engine::ReadStatus::Missing || text.find_first_not_of(" \t\r\n") == std::string::npos) {
        _achievementsSave = AchievementsSave{};
        return;
    }
    try {
        _achievementsSave = Parse(text);
    } catch (const std::exception& e) {
        engine::FileStore::MoveAside(path, std::string("achievements file is not a progress record: ") + e.what());
        MobileTools::ToolsManager::LogWarning(LogTag, "Progress unreadable, starting anew");
        _achievementsSave = AchievementsSave{};
    }
}

bool AchievementsManager::Unlock(const std::string& id) { return Unlock(id, 0); }

bool AchievementsManager::Unlock(const std::string& id, int amount) {
    if (!_achievementsData || !_achievementsData->Loaded()) return false;
    return TryUnlock(id, amount, std::string());
}

// The amount goes in as 0, so this overload suits the types that collect distinct values; on a
// Value achievement it would set the progress back to 0.
bool AchievementsManager::Unlock(const std::string& id, const std::string& value) {
    if (!_achievementsData || !_achievementsData->Loaded()) return false;
    return TryUnlock(id, 0, value);
}

int AchievementsManager::Collect(const std::string& id) { return TryCollect(id); }

// Goes by the stored status alone. TryUnlock leaves easter-egg records Locked, so they count here
// only once their derived status has been written into them.
bool AchievementsManager::HaveUnlocked() const {
    if (!_achievementsSave) return false;
    return std::any_of(_achievementsSave->achievements.begin(), _achievementsSave->achievements.end(),
                       [](const Achievement& a) { return a.status == AchievementStatus::Unlocked; });
}

// The catalogue is asked first, so an unknown id leaves no record behind. The previous status is
// not looked at: reaching the goal again turns a Collected record back to Unlocked, and its prize
// can be collected once more.
bool AchievementsManager::TryUnlock(const std::string& id, int amount, const std::string& value) {
    const AchievementInfo* info = _achievementsData ? _achievementsData->Get(id) : nullptr;
    if (!info) return false;
    if (!_achievementsSave) _achievementsSave = AchievementsSave{};
    Achievement* record = _achievementsSave->Get(id);
    if (!record) record = &_achievementsSave->Add(*info);

    bool reached = false;
    switch (info->type) {
    case AchievementType::Simple:
        reached = true;
        break;
    case AchievementType::Incredible:
        record->amount += amount;
        reached = record->amount >= info->amount;
        break;
    // Takes the latest figure, even a lower one, where Incredible adds up. With a goal of 10,
    // reports of 4 and then 6 reach it under Incredible but leave Value at 6.
    case AchievementType::Value:
        record->amount = amount;
        reached = record->amount >= info->amount;
        break;
    // Only a new value can reach the goal. With a goal of 3, the third distinct value unlocks,
    // while repeating one of the three returns false.
    case AchievementType::Unique:
        if (!record->HasValue(value)) {
            record->ids.push_back(value);
            reached = int(record->ids.size()) >= info->amount;
        }
        break;
    // Never counts as reached, so there is no popup or timestamp; the finds are paid out later in
    // TryCollect.
    case AchievementType::EasterEggs:
        if (!record->HasValue(value)) record->ids.push_back(value);
        break;
    }

    // Partial progress has to reach the file too, or counts would be lost between sessions.
    if (!reached) {
        Save();
        return false;
    }
    // Progress beyond the goal is cut off, so 12 of 10 is stored as 10.
    if (info->type == AchievementType::Incredible || info->type == AchievementType::Value)
        record->amount = std::min(record->amount, info->amount);
    record->status = AchievementStatus::Unlocked;
    const auto ms = engine::Clock::NowUtc().ToUnixMilliseconds();
    // Rounds down to whole seconds on both sides of 1970: 1999 ms gives 1, -1 ms gives -1 and
    // -1001 ms gives -2. Plain division would round negative times towards zero.
    record->timestamp = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    // The record may move when a handler unlocks another achievement: copy the info first.
    const AchievementInfo shown = *info;
    // Handlers run before the save, and the record pointer must not be used after this point.
    OnShowPopup.Invoke(shown);
    Save();
    return true;
}

// Returns the prize without crediting it; that is left to the caller. An unknown id, a missing
// record, or a Locked or Collected status gives 0 and writes nothing.
int AchievementsManager::TryCollect(const std::string& id) {
    const AchievementInfo* info = _achievementsData ? _achievementsData->Get(id) : nullptr;
    Achievement* record = _achievementsSave ? _achievementsSave->Get(id) : nullptr;
    if (!info || !record) return 0;
    if (record->status == AchievementStatus::Locked || record->status == AchievementStatus::Collected) return 0;
    int prize = 0;
    if (info->type == AchievementType::EasterEggs) {
        const int found = int(record->ids.size());
        // Here the amount is the number of finds already paid. With 3 finds, 1 of them paid and a
        // prize of 50, this pays 100 and stores 3, so a second call pays 0 until something new is
        // found. The status stays as it is.
        if (found > record->amount) {
            prize = (found - record->amount) * info->prize;
            record->amount = found;
        }
    } else {
        record->status = AchievementStatus::Collected;
        prize = info->prize;
    }
    Save();
    return prize;
}

std::string AchievementsManager::Serialize(const AchievementsSave& save) {
    Json list = Json::array();
    for (const auto& a : save.achievements) {
        Json item = Json::object();
        item["id"] = a.id;
        item["status"] = static_cast<int>(a.status);
        item["timestamp"] = a.timestamp;
        item["amount"] = a.amount;
        item["ids"] = a.ids;
        list.push_back(std::move(item));
    }
    Json root = Json::object();
    root["achievements"] = std::move(list);
    return root.dump();
}

// Missing or null fields keep their defaults. A field of the wrong type throws, which makes
// LoadProgress set the whole file aside and start empty.
AchievementsManager::AchievementsSave AchievementsManager::Parse(const std::string& text) {
    const auto j = nlohmann::json::parse(text);
    AchievementsSave save;
    if (j.is_null()) return save;  // reads as nothing: a new root
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the root is not an object", &j);
    const auto it = j.find("achievements");
    if (it == j.end() || it->is_null()) return save;
    for (const auto& item : it->get<std::vector<nlohmann::json>>()) {
        Achievement a;
        if (auto f = item.find("id"); f != item.end() && !f->is_null()) f->get_to(a.id);
        if (auto f = item.find("status"); f != item.end() && !f->is_null()) {
            const int s = f->get<int>();
            // A number outside the enumeration, such as 7, is read as Locked.
            a.status = s >= 0 && s <= 2 ? static_cast<AchievementStatus>(s) : AchievementStatus::Locked;
        }
        if (auto f = item.find("timestamp"); f != item.end() && !f->is_null()) f->get_to(a.timestamp);
        if (auto f = item.find("amount"); f != item.end() && !f->is_null()) f->get_to(a.amount);
        if (auto f = item.find("ids"); f != item.end() && !f->is_null()) f->get_to(a.ids);
        save.achievements.push_back(std::move(a));
    }
    return save;
}

AchievementsManager::SaveBatch::~SaveBatch() {
    // The batch has to be closed before saving, or Save would defer once more and nothing would be
    // written.
    if (_manager._batch.Close()) _manager.Save();
}

void AchievementsManager::Save() {
    if (_batch.Defer()) return;
    if (!_achievementsSave) return;
    const std::string text = Serialize(*_achievementsSave);
    if (text.empty()) return;
    SaveManager::SaveFile(FilePath(), text);
}

} // namespace Quorrel::Frolix::General::Common
