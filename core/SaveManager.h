#pragma once
// The persistent manager of the stored records: Settings and Personal, loaded at wake and
// written when the app goes to the background or quits; a saved tournament or board; the
// cloud copy of Personal.
#include <filesystem>
#include <memory>
#include <string>

#include "core/Challenge.h"
#include "core/Personal.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/core/Routine.h"

namespace Quorrel::Frolix::General::Common {

class SaveManager : public Framework::Singleton<SaveManager> {
public:
    static constexpr const char* LogTag = "SaveManager";

    static constexpr const char* SettingsFile = "/settings.json";
    static constexpr const char* PersonalFile = "/personal.json";
    static constexpr const char* TournamentFile = "/tournament.json";
    static constexpr const char* TournamentInnerFile = "/tournament_inner.json";
    static constexpr const char* PuzzleFile = "/puzzle.json";
    static constexpr const char* PuzzleInnerFile = "/puzzle_inner.json";

    // Raised on the main thread when the cloud copy replaced Personal.
    static inline engine::Event<const Common::Personal&> OnPersonalRefreshed;

    SaveManager() { dontDestroyOnLoad = true; }

    // The instance's records (read at many sites each frame). The objects stay the same for the
    // life of the manager: an adopted cloud copy is assigned into Personal, not swapped in.
    static Common::Settings& Settings();
    static Common::Personal& Personal();

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    bool IsActive() const { return _active; }

    bool SaveSettings();
    // Raises saveCounter first.
    bool SavePersonal();
    // Missing, empty or unreadable files answer false; an unreadable one is moved aside.
    bool LoadSettings();
    bool LoadPersonal();

    // Writes both files, or deletes them when there is no challenge or no inner state.
    bool SaveTournament(const Challenge* challenge);
    bool SavePuzzle(const Challenge* challenge);
    // True with the challenge and its inner state. A kind without a state class deletes both files.
    bool LoadTournament(std::unique_ptr<Challenge>& challenge);
    bool LoadPuzzle(std::unique_ptr<Challenge>& challenge);

    // The one writer of every file: a temporary file renamed over the old one.
    static bool SaveFile(const std::filesystem::path& saveFilePath, const std::string& fileContents);
    // The data folder's file for a name like "/settings.json".
    static std::filesystem::path PathOf(const char* name);

    // Starts the cloud copy loop: wait for sign-in, adopt a newer cloud copy once, then upload
    // every ten minutes while the manager is active.
    void SyncPersonal();

    static constexpr double RetrySeconds = 10;
    static constexpr double UploadSeconds = 600;

private:
    void Initialize();
    // Settings, Personal and the preferences, as on a pause.
    void SaveAll();
    engine::Routine CloudCopy();
    void AdoptCloudCopy(const std::string& text);

    Common::Settings _settings;
    Common::Personal _personal;
    bool _active = false;
    unsigned _generation = 0;
};

} // namespace Quorrel::Frolix::General::Common
