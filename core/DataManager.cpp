/*
 * Fills three optional catalogues from JSON assets in one coroutine, one after the other:
 * characters, levels, puzzles. A load that fails is logged and leaves its slot as it was, and the
 * routine goes on to the next catalogue. The count raised by AsyncLoadScope is what GameManager's
 * routines wait on between their scene steps.
 */
#include "core/DataManager.h"

#include <string>

#include "core/GameManager.h"
#include "core/avatar/AvatarTemplates.h"
#include "engine/base/Assets.h"
#include "engine/core/AssetLoader.h"
#include "services/ToolsManager.h"

namespace Quorrel::Frolix::General::Common {

void DataManager::Awake() {
    Singleton<DataManager>::Awake();
    if (IsDontDestroyOnLoad()) StartRoutine(AsyncLoadData());
}

void DataManager::LoadData() { StartRoutine(AsyncLoadData()); }

template <class T>
engine::Routine DataManager::LoadCatalogue(std::optional<T>& slot, const char* key, const char* typeName) {
    auto op = engine::AssetLoader::LoadJsonAsync(key);
    co_await op;
    std::string why;
    if (op->failed() || !op->result) {
        why = op->error().empty() ? "load failed" : op->error();
    } else if (!op->result->is_object()) {
        why = "not a JSON object";
    } else {
        try {
            // The conversion finishes before the assignment, so a record that throws leaves the
            // slot's former value in place.
            slot = op->result->get<T>();
            co_return;
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    MobileTools::ToolsManager::LogError(
        LogTag, std::string("Async Operation Handle for ") + typeName + " not Succeeded and empty");
    engine::Log::Warningf("Catalogue \"{}\" unreadable: {}", key, why);
}

engine::Routine DataManager::AsyncLoadData() {
    // Counted from before the first wait, so the launch never sees zero while a catalogue is missing;
    // the scope lowers the count on every way out, a stopped routine included.
    AsyncLoadScope counted;
    co_await LoadCatalogue(_charactersData, CharactersKey, "CharactersData");
    if (_charactersData) AvatarTemplates::Register(*_charactersData);
    co_await LoadCatalogue(_levelsData, LevelsKey, "LevelsData");
    // The folder's records are joined to an existing catalogue, so this step has to follow the
    // load of LevelsKey.
    if (_levelsData) _levelsData->AddRecordsFrom(engine::Assets::Path(LevelsFolder));
    co_await LoadCatalogue(_puzzlesData, PuzzlesKey, "PuzzlesData");
}

} // namespace Quorrel::Frolix::General::Common
