#pragma once
// Loads the three data catalogues by key at start-up and keeps them for the whole run.
#include <memory>
#include <optional>

#include "core/Singleton.h"
#include "core/data/CharactersData.h"
#include "core/data/LevelsData.h"
#include "core/data/PuzzlesData.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"

namespace Quorrel::Frolix::General::Common {

class DataManager : public Framework::Singleton<DataManager> {
public:
    static constexpr const char* LogTag = "DataManager";
    static constexpr const char* CharactersKey = "DataCharacters";
    static constexpr const char* LevelsKey = "DataLevels";
    static constexpr const char* PuzzlesKey = "DataPuzzles";
    // One catalogue record per minigame, joined to "DataLevels".
    static constexpr const char* LevelsFolder = "levels";

    DataManager() { dontDestroyOnLoad = true; }

    void Awake() override;

    // Null until its load has succeeded.
    const Data::CharactersData* GetCharacters() const { return _charactersData ? &*_charactersData : nullptr; }
    const Data::LevelsData* GetLevels() const { return _levelsData ? &*_levelsData : nullptr; }
    const Data::PuzzlesData* GetPuzzles() const { return _puzzlesData ? &*_puzzlesData : nullptr; }

    // Starts the loading routine again; each catalogue is replaced as its load succeeds.
    void LoadData();

    // Tests and tools hand in catalogues of their own.
    void SetCharacters(Data::CharactersData data) { _charactersData = std::move(data); }
    void SetLevels(Data::LevelsData data) { _levelsData = std::move(data); }
    void SetPuzzles(Data::PuzzlesData data) { _puzzlesData = std::move(data); }

private:
    engine::Routine AsyncLoadData();
    // Waits for the load of `key` and keeps the catalogue when it succeeded.
    template <class T>
    engine::Routine LoadCatalogue(std::optional<T>& slot, const char* key, const char* typeName);

    std::optional<Data::CharactersData> _charactersData;
    std::optional<Data::LevelsData> _levelsData;
    std::optional<Data::PuzzlesData> _puzzlesData;
};

} // namespace Quorrel::Frolix::General::Common

