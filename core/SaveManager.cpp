#include "core/SaveManager.h"

#include <stdexcept>
#include <utility>

#include "engine/base/DataFolder.h"
#include "engine/base/FileStore.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Preferences.h"
#include "engine/core/Task.h"
#include "services/GameServicesManager.h"
#include "services/ToolsManager.h"

namespace Quorrel::Frolix::General::Common {

namespace {

using OrderedJson = nlohmann::ordered_json;
using MobileTools::ToolsManager;

enum class ReadResult { Loaded, Missing, Corrupt };

// A record from its file. A file that is not JSON, or not this record, is moved aside (and
// logged) so that the next save cannot overwrite it unread.
template <class Record>
ReadResult ReadRecord(const char* name, Record& out) {
    const auto path = SaveManager::PathOf(name);
    OrderedJson json;
    switch (engine::JsonFile::Load(path, json)) {
    case engine::JsonLoad::Missing: return ReadResult::Missing;
    case engine::JsonLoad::Corrupt: break;
    case engine::JsonLoad::Loaded:
        try {
            if (!json.is_object()) throw std::invalid_argument("not a JSON object");
            Record record;
            from_json(json, record);
            out = std::move(record);
            return ReadResult::Loaded;
        } catch (const std::exception& e) {
            engine::JsonFile::Reject(path, e.what());
        }
        break;
    }
    ToolsManager::LogWarning(SaveManager::LogTag, std::string("Cannot read ") + name + "; it was moved aside");
    return ReadResult::Corrupt;
}

// Compact text in the stored form; empty when the record cannot be written.
template <class Record>
std::string ToText(const Record& record) {
    OrderedJson json;
    to_json(json, record);
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void DeleteBoth(const char* outer, const char* inner) {
    engine::FileStore::Remove(SaveManager::PathOf(outer));
    engine::FileStore::Remove(SaveManager::PathOf(inner));
}

// Both texts written (the inner one even when the outer write failed); true when both made it.
bool WritePair(const char* outer, const std::string& outerText, const char* inner, const std::string& innerText) {
    const bool outerOk = !outerText.empty() && SaveManager::SaveFile(SaveManager::PathOf(outer), outerText);
    const bool innerOk = !innerText.empty() && SaveManager::SaveFile(SaveManager::PathOf(inner), innerText);
    return outerOk && innerOk;
}

// Steps shared by the tournament and the board: both files must hold text; then the outer
// challenge and, through attach, its inner state. No inner state rebuilt: both files go.
template <class Attach>
bool LoadPair(const char* outer, const char* inner, std::unique_ptr<Challenge>& challenge, Attach attach) {
    challenge.reset();
    std::string outerText, innerText;
    if (!engine::FileStore::ReadText(SaveManager::PathOf(outer), outerText) || outerText.empty()) return false;
    if (!engine::FileStore::ReadText(SaveManager::PathOf(inner), innerText) || innerText.empty()) return false;

    auto loaded = std::make_unique<Challenge>();
    if (ReadRecord(outer, *loaded) != ReadResult::Loaded) return false;
    challenge = std::move(loaded);
    const ReadResult result = attach(*challenge);
    if (result == ReadResult::Loaded) return true;
    challenge.reset();
    // An unreadable inner file is kept aside and the outer one waits for the next save.
    if (result == ReadResult::Missing) DeleteBoth(outer, inner);
    return false;
}

} // namespace

std::filesystem::path SaveManager::PathOf(const char* name) { return engine::DataFolder::File(name); }

Common::Settings& SaveManager::Settings() {
    if (auto* manager = Instance()) return manager->_settings;
    static Common::Settings closed;  // the app is quitting: defaults, written nowhere
    closed = {};
    return closed;
}

Common::Personal& SaveManager::Personal() {
    if (auto* manager = Instance()) return manager->_personal;
    static Common::Personal closed;
    closed = {};
    return closed;
}

void SaveManager::Awake() {
    _generation = Framework::detail::SingletonGeneration();
    Singleton<SaveManager>::Awake();
    if (IsDontDestroyOnLoad()) Initialize();
}

void SaveManager::Initialize() {
    _active = true;
    if (!LoadSettings()) _settings = {};
    if (!LoadPersonal()) _personal = {};
    SyncPersonal();
}

void SaveManager::OnApplicationPause(bool paused) {
    // A copy that is about to destroy itself holds defaults: it must not write them.
    if (!paused || !IsDontDestroyOnLoad()) return;
    SaveAll();
}

void SaveManager::SaveAll() {
    SaveSettings();
    SavePersonal();
    // The player's other choices (language, bot seats, picked looks) go with the records.
    engine::Preferences::Save();
}

void SaveManager::OnDestroy() {
    // A world reset (tests) is not the app quitting: nothing is written then.
    if (IsDontDestroyOnLoad() && _generation == Framework::detail::SingletonGeneration()) {
        _active = false;
        SaveAll();
    }
    _active = false;
    Singleton<SaveManager>::OnDestroy();
}

bool SaveManager::SaveSettings() {
    const std::string text = ToText(_settings);
    if (text.empty()) return false;
    return SaveFile(PathOf(SettingsFile), text);
}

bool SaveManager::SavePersonal() {
    ++_personal.saveCounter;
    const std::string text = ToText(_personal);
    if (text.empty()) return false;
    return SaveFile(PathOf(PersonalFile), text);
}

bool SaveManager::LoadSettings() { return ReadRecord(SettingsFile, _settings) == ReadResult::Loaded; }

bool SaveManager::LoadPersonal() { return ReadRecord(PersonalFile, _personal) == ReadResult::Loaded; }

bool SaveManager::SaveFile(const std::filesystem::path& saveFilePath, const std::string& fileContents) {
    if (engine::FileStore::WriteAtomic(saveFilePath, fileContents)) return true;
    ToolsManager::LogError(LogTag, "An exception occured while saving to " + saveFilePath.string());
    if (auto* tools = ToolsManager::Instance())
        tools->CrashReportLogException(std::runtime_error("Cannot write " + saveFilePath.string()));
    return false;
}

bool SaveManager::SaveTournament(const Challenge* challenge) {
    if (!challenge || !challenge->tournament) {
        DeleteBoth(TournamentFile, TournamentInnerFile);
        return true;
    }
    std::string innerText;
    if (const auto* classic = dynamic_cast<const TournamentClassic*>(challenge->tournament.get()))
        innerText = ToText(*classic);
    return WritePair(TournamentFile, ToText(*challenge), TournamentInnerFile, innerText);
}

bool SaveManager::SavePuzzle(const Challenge* challenge) {
    if (!challenge || !challenge->puzzle) {
        DeleteBoth(PuzzleFile, PuzzleInnerFile);
        return true;
    }
    std::string innerText;
    const Puzzle* puzzle = challenge->puzzle.get();
    if (const auto* classic = dynamic_cast<const PuzzleClassic*>(puzzle)) innerText = ToText(*classic);
    else if (const auto* hares = dynamic_cast<const PuzzleHaresAndCarrots*>(puzzle)) innerText = ToText(*hares);
    else if (const auto* ludo = dynamic_cast<const PuzzleLudo*>(puzzle)) innerText = ToText(*ludo);
    return WritePair(PuzzleFile, ToText(*challenge), PuzzleInnerFile, innerText);
}

bool SaveManager::LoadTournament(std::unique_ptr<Challenge>& challenge) {
    return LoadPair(TournamentFile, TournamentInnerFile, challenge, [](Challenge& c) {
        if (c.typeTournament != Tournament::Type::Classic) return ReadResult::Missing;
        auto inner = std::make_unique<TournamentClassic>();
        const ReadResult result = ReadRecord(TournamentInnerFile, *inner);
        if (result == ReadResult::Loaded) c.tournament = std::move(inner);
        return result;
    });
}

bool SaveManager::LoadPuzzle(std::unique_ptr<Challenge>& challenge) {
    return LoadPair(PuzzleFile, PuzzleInnerFile, challenge, [](Challenge& c) {
        auto read = [&c](auto inner) {
            const ReadResult result = ReadRecord(PuzzleInnerFile, *inner);
            if (result == ReadResult::Loaded) c.puzzle = std::move(inner);
            return result;
        };
        switch (c.typePuzzle) {
        case Puzzle::Type::Classic: return read(std::make_unique<PuzzleClassic>());
        case Puzzle::Type::HaresAndCarrots: return read(std::make_unique<PuzzleHaresAndCarrots>());
        case Puzzle::Type::Ludo: return read(std::make_unique<PuzzleLudo>());
        default: return ReadResult::Missing;  // no state class (Jackal, unknown kinds)
        }
    });
}

void SaveManager::SyncPersonal() { StartRoutine(CloudCopy()); }

engine::Routine SaveManager::CloudCopy() {
    // Steps until the first successful load: wait for sign-in, adopt a newer cloud copy.
    while (_active) {
        auto* services = MobileTools::GameServicesManager::Instance();
        if (!services || !services->IsInitialized()) {
            co_await engine::RealSeconds{float(RetrySeconds)};
            continue;
        }
        auto [loaded, text] = co_await services->LoadData<Common::Personal>();
        if (!loaded) {
            co_await engine::RealSeconds{float(RetrySeconds)};
            continue;
        }
        AdoptCloudCopy(text);
        co_await engine::RealSeconds{1};
        break;
    }
    // Then the upload loop while the manager lives.
    while (_active) {
        if (auto* services = MobileTools::GameServicesManager::Instance())
            co_await services->SaveData<Common::Personal>(ToText(_personal));
        co_await engine::RealSeconds{float(UploadSeconds)};
    }
}

void SaveManager::AdoptCloudCopy(const std::string& text) {
    if (text.empty()) return;
    Common::Personal cloud;
    try {
        const auto json = OrderedJson::parse(text);
        if (!json.is_object()) return;
        from_json(json, cloud);
    } catch (const std::exception& e) {
        ToolsManager::LogWarning(LogTag, std::string("The cloud copy is unreadable: ") + e.what());
        return;
    }
    if (_personal.saveCounter >= cloud.saveCounter) return;
    _personal = std::move(cloud);
    OnPersonalRefreshed.Invoke(_personal);
}

} // namespace Quorrel::Frolix::General::Common
