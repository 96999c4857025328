/*
 * Checks how SaveManager keeps settings, profile and unfinished challenges as JSON in the data
 * folder, and how it merges the profile with a cloud copy. Most tests put files in a temporary
 * folder, create the manager, trigger a save or load, and compare the file text exactly, so key
 * order and defaults are part of the contract. Tournament and puzzle challenges use two files
 * each, an outer record and an inner state, which are loaded or deleted as a pair. Unreadable
 * files are renamed, not overwritten. The cloud tests replace the game service with an in-memory
 * fake and advance time by stepping frames.
 */
#include "core/SaveManager.h"

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/FileStore.h"
#include "engine/core/GameObject.h"
#include "platform/Analytics.h"
#include "services/ToolsManager.h"
#include "services/GameServicesManager.h"
#include "tests/core/CoreTest.h"

namespace {

using namespace Quorrel::Frolix::General::Common;
using Quorrel::Frolix::General::Enums::Difficult;
namespace fs = std::filesystem;

// Whole files are compared with this text, so a new, renamed or moved key changes the expected
// result. Difficulty 2 is Medium.
constexpr const char* DefaultSettings = R"({"music":true,"sound":true,"vibration":true,"notification":true,"difficult":2})";
// A profile with nothing changed but the save counter, which goes up by one with each save on
// pause or quit.
std::string DefaultPersonal(int saveCounter) {
    return R"({"saveCounter":)" + std::to_string(saveCounter) +
           R"(,"player":"","age":21,"coins":500,"opened":[],"games":0,"reviewCup":5,"reviewCounter":0,"shareCup":10,)"
           R"("shareCounter":0,"score":0,"lastDailyRewardPicked":"","dailyRewardDay":0,"notificationScheduledDay":""})";
}

// Shared ground for the save tests: a fresh data folder, small file helpers, and a list of the
// error lines logged during the test.
class SaveManagerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        platform::AnalyticsApp::Reset();
        // Write opens a plain file stream, which would not create the folder itself.
        fs::create_directories(Dir());
        // The sink captures this fixture, so TearDown must remove it before the object dies.
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(_sink);
        // Cancels any write failure still armed, as when a test stops early at an assertion, so
        // that it cannot hit the next test.
        engine::FileStore::FailNextWrites(0);
        CoreTest::TearDown();
        platform::AnalyticsApp::Reset();
    }

    // Files that should be read at startup have to be written before this call.
    static SaveManager* Manager() { return engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>(); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Dir() / name) << text; }
    // The result of ReadText is dropped, so tests that care whether a file is there ask Exists
    // instead.
    std::string Read(const std::string& name) const {
        std::string text;
        engine::FileStore::ReadText(Dir() / name, text);
        return text;
    }
    bool Exists(const std::string& name) const { return fs::exists(Dir() / name); }
    // Files moved aside for a name ("settings.json.corrupt-...").
    std::vector<fs::path> Aside(const std::string& name) const {
        // The end of the name varies, so files are matched by their prefix. Callers check the
        // number found, which tells a single move from none or several.
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(Dir()))
            if (e.path().filename().string().starts_with(name + ".corrupt-")) found.push_back(e.path());
        return found;
    }

    std::vector<std::string> errors;

private:
    int _sink = 0;
};

// A tournament with a value in each stored part: seats, levels, one finished game and the inner
// cup state. Its text forms are spelled out in the golden test below.
Challenge SavedTournament() {
    Challenge c(Challenge::Type::Tournament);
    c.players = {{"cat", Players::Blue, false}, {"dog", Players::Red, true}};
    c.levels = {"memory"};
    Game g;
    g.levelId = "memory";
    // Both times are exact in binary floating point, so they are stored as 1.5 and 9.25 without
    // stray digits.
    g.startGame = 1.5f;
    g.endGame = 9.25f;
    g.coins = 20;
    g.players = {{"cat", Players::Blue, "3", 0, false}};
    c.games = {g};
    auto t = std::make_unique<TournamentClassic>();
    t->winCups = 3;
    t->players = {{"cat", Players::Blue, 1}, {"dog", Players::Red, 0}};
    c.tournament = std::move(t);
    return c;
}

template <class Seat>
Seat SeatOf(const char* id, Players colour) {
    Seat s;
    s.id = id;
    s.player = colour;
    return s;
}

Challenge SavedPuzzle(Puzzle::Type type) {
    Challenge c(Challenge::Type::Puzzle);
    c.players = {{"cat", Players::Blue, false}};
    // This number goes into the outer file and tells the loader which board class to build for the
    // inner one, so it must agree with the object made below.
    c.typePuzzle = type;
    switch (type) {
    case Puzzle::Type::Classic: {
        auto p = std::make_unique<PuzzleClassic>("island", false);
        p->sceneIndex = 1;
        p->currentRound = 2;
        p->nextRound = 3;
        auto seat = SeatOf<PuzzleClassic::PlayerClassic>("cat", Players::Blue);
        seat.position = 7;
        p->players = {seat};
        c.puzzle = std::move(p);
        break;
    }
    case Puzzle::Type::HaresAndCarrots: {
        auto p = std::make_unique<PuzzleHaresAndCarrots>("cosmos", true);
        auto seat = SeatOf<PuzzleHaresAndCarrots::PlayerHaresAndCarrots>("cat", Players::Blue);
        // One character at position 4, dead. A single one keeps the expected text short.
        seat.characters = {{4, true}};
        p->players = {seat};
        p->steps = {3, 1};
        p->openPlatformRound = 2;
        p->openPlatform = 5;
        c.puzzle = std::move(p);
        break;
    }
    case Puzzle::Type::Ludo: {
        auto p = std::make_unique<PuzzleLudo>("ludo", false);
        auto seat = SeatOf<PuzzleLudo::PlayerLudo>("cat", Players::Blue);
        // Not finished, tile 12, position 5.
        seat.characters = {{false, 12, 5}};
        p->players = {seat};
        c.puzzle = std::move(p);
        break;
    }
    // Any other kind leaves the puzzle null, a challenge without inner state.
    default: break;
    }
    return c;
}

TEST_F(SaveManagerTest, FirstStartHoldsDefaultsAndWritesNothing) {
    Manager();
    Frames(2);
    EXPECT_EQ(SaveManager::Settings(), Settings{});
    EXPECT_EQ(SaveManager::Settings().difficult, Difficult::Medium);
    EXPECT_EQ(SaveManager::Personal().coins, 500);
    EXPECT_EQ(SaveManager::Personal().reviewCup, 5);
    EXPECT_EQ(SaveManager::Personal().shareCup, 10);
    // Defaults live in memory until the first save, so starting the app leaves no files behind.
    EXPECT_FALSE(Exists("settings.json"));
    EXPECT_FALSE(Exists("personal.json"));
    EXPECT_TRUE(SaveManager::Instance()->IsActive());
}

// What a headless run that sends the app to the background leaves in the data folder.
TEST_F(SaveManagerTest, PauseWritesBothFilesInTheGoldenKeyOrder) {
    Manager();
    Frames(1);
    engine::World::SendApplicationPause(true);
    EXPECT_EQ(Read("settings.json"), DefaultSettings);
    // The counter is raised before the file is written, so the first save already stores 1.
    EXPECT_EQ(Read("personal.json"), DefaultPersonal(1));
    engine::World::SendApplicationPause(false);  // resume writes nothing
    engine::World::SendApplicationPause(true);
    // Had the resume saved as well, the counter would be 3.
    EXPECT_EQ(SaveManager::Personal().saveCounter, 2);
    EXPECT_EQ(Read("personal.json"), DefaultPersonal(2));
}

TEST_F(SaveManagerTest, QuitWritesBothFiles) {
    Manager();
    Frames(1);
    // The accessors give references to the live records, so assigning through them is all a caller
    // does before the next save.
    SaveManager::Settings().music = false;
    SaveManager::Personal().coins = 42;
    engine::World::Quit();
    EXPECT_EQ(Read("settings.json"), R"({"music":false,"sound":true,"vibration":true,"notification":true,"difficult":2})");
    EXPECT_NE(Read("personal.json").find(R"("saveCounter":1,"player":"","age":21,"coins":42,)"), std::string::npos);
}

// The player's choices outside the records (the language, a bot seat) survive a pause or a
// quit and are read back by the next start from the same folder.
TEST_F(SaveManagerTest, PauseAndQuitKeepTheLanguageAndTheBotSwitches) {
    // The stored values differ between the passes, "ru" and false for pause, "en" and true for
    // quit, so values left over from the first pass cannot satisfy the second.
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "pause");
        engine::Preferences::Reset();
        // Removes the manager of the previous pass, so that one manager alone reacts to the pause
        // or quit.
        engine::World::Reset();
        Manager();
        Frames(1);
        engine::Preferences::SetString(engine::Localization::PreferenceKey, quit ? "en" : "ru");
        // With a second argument the call stores the switch; with the colour alone, as further
        // down, it reads it.
        Challenge::BotEnabled(Players::Green, quit);
        if (quit) engine::World::Quit();
        else engine::World::SendApplicationPause(true);

        engine::Preferences::Reset();  // the next start reads the folder anew
        EXPECT_EQ(engine::Preferences::GetString(engine::Localization::PreferenceKey), quit ? "en" : "ru");
        EXPECT_EQ(Challenge::BotEnabled(Players::Green), quit);
    }
}

TEST_F(SaveManagerTest, FullRecordsKeepTheirKeyOrder) {
    Personal p;
    p.saveCounter = 7;
    p.player = "me";
    p.coins = 120;
    p.opened = {"cat", "dog"};
    p.games = 3;
    p.score = 75;
    p.lastDailyRewardPicked = "2025-03-07T00:00:00.0000000+03:00";
    p.dailyRewardDay = 2;
    nlohmann::ordered_json j = p;
    EXPECT_EQ(j.dump(),
              R"({"saveCounter":7,"player":"me","age":21,"coins":120,"opened":["cat","dog"],"games":3,"reviewCup":5,)"
              R"("reviewCounter":0,"shareCup":10,"shareCounter":0,"score":75,)"
              R"("lastDailyRewardPicked":"2025-03-07T00:00:00.0000000+03:00","dailyRewardDay":2,"notificationScheduledDay":""})");
    // Reading the text back must give an equal record, so a field that is written but not read
    // would fail here.
    EXPECT_EQ(j.get<Personal>(), p);
}

TEST_F(SaveManagerTest, LenientReads) {
    struct Case {
        const char* name;
        const char* settings;
        const char* personal;
    };
    // All cases describe the same values in different shapes, so one set of checks serves them
    // all. Sound is absent from two of them, and reviewCup and age from all three, so these come
    // from the defaults.
    const Case cases[] = {
        {"shuffled", R"({"difficult":3,"notification":false,"music":false,"sound":true,"vibration":false})",
         R"({"shareCup":4,"coins":9,"saveCounter":5})"},
        {"unknown keys", R"({"music":false,"volume":0.5,"notification":false,"vibration":false,"difficult":3,"x":{}})",
         R"({"saveCounter":5,"coins":9,"legacy":[1,2],"shareCup":4})"},
        {"missing keys", R"({"music":false,"vibration":false,"notification":false,"difficult":3})",
         R"({"saveCounter":5,"coins":9,"shareCup":4})"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case loaded. The data folder has to be set again afterwards,
        // before the manager reads from it.
        ResetAll();
        engine::DataFolder::Set(Dir());
        Write("settings.json", c.settings);
        Write("personal.json", c.personal);
        Manager();
        const Settings s = SaveManager::Settings();
        EXPECT_FALSE(s.music) << c.name;
        EXPECT_TRUE(s.sound) << c.name;
        EXPECT_FALSE(s.vibration) << c.name;
        EXPECT_FALSE(s.notification) << c.name;
        EXPECT_EQ(s.difficult, Difficult::Hard) << c.name;
        const Personal p = SaveManager::Personal();
        EXPECT_EQ(p.saveCounter, 5) << c.name;
        EXPECT_EQ(p.coins, 9) << c.name;
        EXPECT_EQ(p.shareCup, 4) << c.name;
        EXPECT_EQ(p.reviewCup, 5) << c.name;
        EXPECT_EQ(p.age, 21) << c.name;
        // The next save writes the record's own keys only, in order.
        SaveManager::Instance()->SaveSettings();
        EXPECT_EQ(Read("settings.json"),
                  R"({"music":false,"sound":true,"vibration":false,"notification":false,"difficult":3})")
            << c.name;
        // Odd order, extra keys and missing keys do not count as damage, so nothing is moved
        // aside.
        EXPECT_TRUE(Aside("settings.json").empty()) << c.name;
    }
}

TEST_F(SaveManagerTest, OlderProfileWithoutShareCupGetsTen) {
    // A missing key falls back to the record's default of 10, not to zero, which would change when
    // the share prompt's limit is reached.
    Write("personal.json", R"({"saveCounter":2,"coins":10})");
    Manager();
    EXPECT_EQ(SaveManager::Personal().shareCup, 10);
}

TEST_F(SaveManagerTest, DifficultyOutsideItsRangeReadsAsMedium) {
    const std::pair<int, Difficult> cases[] = {
        {1, Difficult::Easy}, {2, Difficult::Medium}, {3, Difficult::Hard},
        {0, Difficult::Medium}, {4, Difficult::Medium}, {-1, Difficult::Medium}, {99, Difficult::Medium},
    };
    // The accepted range is 1 to 3. The values 0 and 4 lie just outside it, -1 and 99 further off,
    // and they all fall back to Medium instead of being clamped to the nearest end: 99 does not
    // become Hard.
    for (const auto& [stored, expected] : cases) {
        const auto j = nlohmann::ordered_json::parse(R"({"difficult":)" + std::to_string(stored) + "}");
        EXPECT_EQ(j.get<Settings>().difficult, expected) << stored;
    }
}

TEST_F(SaveManagerTest, UnreadableFileIsKeptAsideAndNeverOverwrittenUnread) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Three ways to be unreadable: text that breaks off, a value of the wrong type, and valid JSON
    // that is not an object.
    const Case cases[] = {
        {"not json", R"({"music":fal)"},
        {"wrong type", R"({"music":"loud"})"},
        {"not an object", R"([true,true])"},
    };
    for (const auto& c : cases) {
        ResetAll();
        // Also removes the files set aside by the previous case; otherwise the count of one below
        // would grow with each pass.
        fs::remove_all(Dir());
        fs::create_directories(Dir());
        engine::DataFolder::Set(Dir());
        Write("settings.json", c.text);
        Write("personal.json", R"({"coins":"many"})");
        Manager();
        Frames(1);
        // One bad field discards the whole record: defaults apply throughout, not just for that
        // field.
        EXPECT_EQ(SaveManager::Settings(), Settings{}) << c.name;
        EXPECT_EQ(SaveManager::Personal().coins, 500) << c.name;
        ASSERT_EQ(Aside("settings.json").size(), 1u) << c.name;
        ASSERT_EQ(Aside("personal.json").size(), 1u) << c.name;
        // This save writes to the original name. If the bad file had not been moved first, its
        // content would be lost here.
        engine::World::SendApplicationPause(true);
        EXPECT_EQ(Read("settings.json"), DefaultSettings) << c.name;
        std::string kept;
        engine::FileStore::ReadText(Aside("settings.json")[0], kept);
        // The copy must match byte for byte, so the player's data can still be recovered by hand.
        EXPECT_EQ(kept, c.text) << c.name;
        EXPECT_FALSE(errors.empty()) << c.name;
    }
}

TEST_F(SaveManagerTest, FailedWriteLeavesTheOldFileWholeAndAnswersFalse) {
    // The failure is also expected in the crash reports, which need the tools object and its
    // services running.
    engine::GameObject::Create("tools")->AddComponent<Quorrel::MobileTools::ToolsManager>();
    auto* manager = Manager();
    Frames(6);  // the analytics service answers
    // Puts a complete file of defaults in place, which the failed write must then leave untouched.
    ASSERT_TRUE(manager->SaveSettings());
    SaveManager::Settings().sound = false;
    // Drops anything logged during startup, so the line searched for below comes from the failed
    // save.
    errors.clear();
    // Arms one failure: the next write fails and the one after it works.
    engine::FileStore::FailNextWrites(1);
    EXPECT_FALSE(manager->SaveSettings());
    // The file still says sound is on while memory says off; the two differ until a save succeeds.
    EXPECT_EQ(Read("settings.json"), DefaultSettings);
    const std::string line = "[SaveManager] An exception occured while saving to " + (Dir() / "settings.json").string();
    EXPECT_NE(std::find(errors.begin(), errors.end(), line), errors.end());
    // A failed write must not leave its temporary file behind.
    for (const auto& e : fs::directory_iterator(Dir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    std::string reports;
    engine::FileStore::ReadText(Dir() / platform::CrashReporter::ReportsFile, reports);
    EXPECT_NE(reports.find("Cannot write " + (Dir() / "settings.json").string()), std::string::npos) << reports;
    // The failed save did not roll back the change in memory, so repeating the call is enough to
    // store it.
    EXPECT_TRUE(manager->SaveSettings());
    EXPECT_FALSE(SaveManager::Settings().sound);
}

TEST_F(SaveManagerTest, TournamentFilesAreGolden) {
    auto* manager = Manager();
    const Challenge c = SavedTournament();
    ASSERT_TRUE(manager->SaveTournament(&c));
    // The outer file holds the challenge and the kind numbers but nothing of the cup itself. Type
    // 1 is a tournament, and colours are numbers, Blue 0 and Red 2.
    EXPECT_EQ(Read("tournament.json"),
              R"({"type":1,"players":[{"id":"cat","player":0,"ai":false},{"id":"dog","player":2,"ai":true}],)"
              R"("levels":["memory"],"games":[{"levelId":"memory","startGame":1.5,"endGame":9.25,"coins":20,)"
              R"("players":[{"id":"cat","player":0,"result":"3","rank":0,"ai":false}]}],"typeTournament":0,"typePuzzle":0})");
    // The inner state gets its own file, with no kind stored in it: it can be understood just
    // together with the outer one.
    EXPECT_EQ(Read("tournament_inner.json"),
              R"({"winCups":3,"players":[{"id":"cat","player":0,"wins":1},{"id":"dog","player":2,"wins":0}]})");

    std::unique_ptr<Challenge> loaded;
    ASSERT_TRUE(manager->LoadTournament(loaded));
    ASSERT_TRUE(loaded && loaded->tournament);
    EXPECT_EQ(loaded->players, c.players);
    EXPECT_EQ(loaded->games.size(), 1u);
    // The loaded state is held through a base pointer; the cast shows that the loader built the
    // concrete class.
    const auto* inner = dynamic_cast<TournamentClassic*>(loaded->tournament.get());
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->winCups, 3);
    EXPECT_EQ(inner->players, static_cast<const TournamentClassic&>(*c.tournament).players);
}

TEST_F(SaveManagerTest, PuzzleFilesAreGoldenPerBoardKind) {
    struct Case {
        Puzzle::Type type;
        const char* inner;
    };
    const Case cases[] = {
        {Puzzle::Type::Classic,
         R"({"id":"island","sceneIndex":1,"withOutMiniGames":false,"currentRound":2,"nextRound":3,"finished":false,"prize":0,)"
         R"("players":[{"id":"cat","player":0,"ai":false,"rank":-1,"win":false,"position":7,"skip":0}]})"},
        {Puzzle::Type::HaresAndCarrots,
         R"({"id":"cosmos","sceneIndex":0,"withOutMiniGames":true,"currentRound":0,"nextRound":0,"finished":false,"prize":0,)"
         R"("players":[{"id":"cat","player":0,"ai":false,"rank":-1,"win":false,"characters":[{"position":4,"dead":true}]}],)"
         R"("steps":[3,1],"openPlatformRound":2,"openPlatform":5})"},
        {Puzzle::Type::Ludo,
         R"({"id":"ludo","sceneIndex":0,"withOutMiniGames":false,"currentRound":0,"nextRound":0,"finished":false,"prize":0,)"
         R"("players":[{"id":"cat","player":0,"ai":false,"rank":-1,"win":false,"characters":[{"finished":false,"tile":12,"position":5}]}]})"},
    };
    auto* manager = Manager();
    // One manager saves all three boards in turn, so each save must fully replace the files of the
    // board before.
    for (const auto& c : cases) {
        const Challenge saved = SavedPuzzle(c.type);
        ASSERT_TRUE(manager->SavePuzzle(&saved));
        // The outer text is the same for all boards apart from the last number, the board kind.
        EXPECT_EQ(Read("puzzle.json"), R"({"type":2,"players":[{"id":"cat","player":0,"ai":false}],"levels":[],"games":[],)"
                                       R"("typeTournament":0,"typePuzzle":)" +
                                           std::to_string(int(c.type)) + "}");
        EXPECT_EQ(Read("puzzle_inner.json"), c.inner);
        std::unique_ptr<Challenge> loaded;
        ASSERT_TRUE(manager->LoadPuzzle(loaded)) << int(c.type);
        ASSERT_TRUE(loaded->puzzle);
        EXPECT_EQ(loaded->puzzle->type(), c.type);
        // Writing the loaded board out again and comparing the text checks each stored field at
        // once. The conversion to JSON is chosen by static type, so the base pointer is cast to
        // the board's own class first.
        nlohmann::ordered_json again;
        switch (c.type) {
        case Puzzle::Type::Classic: again = static_cast<const PuzzleClassic&>(*loaded->puzzle); break;
        case Puzzle::Type::HaresAndCarrots: again = static_cast<const PuzzleHaresAndCarrots&>(*loaded->puzzle); break;
        default: again = static_cast<const PuzzleLudo&>(*loaded->puzzle); break;
        }
        EXPECT_EQ(again.dump(), c.inner);
    }
}

TEST_F(SaveManagerTest, SavingNoTournamentDeletesTheFiles) {
    auto* manager = Manager();
    EXPECT_TRUE(manager->SaveTournament(nullptr));  // nothing there: nothing to do
    EXPECT_FALSE(Exists("tournament.json"));
    // Real files are written first, so that the deletion below has something to remove.
    const Challenge c = SavedTournament();
    manager->SaveTournament(&c);
    // A challenge without a tournament inside is treated like null: there is nothing to resume, so
    // the old files go.
    Challenge quick(Challenge::Type::Quick);  // no inner state
    EXPECT_TRUE(manager->SaveTournament(&quick));
    EXPECT_FALSE(Exists("tournament.json"));
    EXPECT_FALSE(Exists("tournament_inner.json"));
    const Challenge board = SavedPuzzle(Puzzle::Type::Ludo);
    manager->SavePuzzle(&board);
    EXPECT_TRUE(manager->SavePuzzle(nullptr));
    EXPECT_FALSE(Exists("puzzle.json"));
    EXPECT_FALSE(Exists("puzzle_inner.json"));
}

TEST_F(SaveManagerTest, LoadFilePresenceMatrix) {
    // Empty is a file of zero length, which is not the same as no file.
    enum class F { Missing, Empty, Written };
    struct Case {
        F outer, inner;
        bool loaded;
    };
    // A load needs both files with content. The other rows break one side or both, and each must
    // answer false.
    const Case cases[] = {
        {F::Missing, F::Missing, false}, {F::Written, F::Missing, false}, {F::Missing, F::Written, false},
        {F::Empty, F::Written, false},   {F::Written, F::Empty, false},   {F::Written, F::Written, true},
    };
    struct Files {
        const char *outer, *inner;
        bool tournament;
    };
    auto* manager = Manager();
    for (const Files files : {Files{"tournament.json", "tournament_inner.json", true}, Files{"puzzle.json", "puzzle_inner.json", false}}) {
        for (const auto& c : cases) {
            // Saved anew for each row, because the previous row may have removed or emptied a
            // file.
            const Challenge saved = files.tournament ? SavedTournament() : SavedPuzzle(Puzzle::Type::Classic);
            files.tournament ? manager->SaveTournament(&saved) : manager->SavePuzzle(&saved);
            // Taken before the files are altered, to prove afterwards that loading changed
            // nothing.
            const std::string outerText = Read(files.outer), innerText = Read(files.inner);
            auto prepare = [&](const char* name, F state) {
                if (state == F::Missing) fs::remove(Dir() / name);
                // Opening the file for writing cuts it to zero length. A Written file needs no
                // step, as the save has just made it.
                if (state == F::Empty) Write(name, "");
            };
            prepare(files.outer, c.outer);
            prepare(files.inner, c.inner);
            // Starts out non-null on purpose: a failed load has to reset the caller's pointer, not
            // merely leave it alone.
            std::unique_ptr<Challenge> loaded = std::make_unique<Challenge>();
            const bool ok = files.tournament ? manager->LoadTournament(loaded) : manager->LoadPuzzle(loaded);
            // Labels a failure by file and states, so "tournament.json 2/0" is a written outer
            // file with the inner one missing.
            const std::string what = std::string(files.outer) + " " + std::to_string(int(c.outer)) + "/" + std::to_string(int(c.inner));
            EXPECT_EQ(ok, c.loaded) << what;
            EXPECT_EQ(bool(loaded), c.loaded) << what;
            // The files are left as they were.
            EXPECT_EQ(Exists(files.outer), c.outer != F::Missing) << what;
            // An empty file stays in place under its own name, whereas unreadable text is moved
            // aside.
            EXPECT_EQ(Exists(files.inner), c.inner != F::Missing) << what;
            if (c.outer == F::Written) {
                EXPECT_EQ(Read(files.outer), outerText) << what;
            }
            if (c.inner == F::Written) {
                EXPECT_EQ(Read(files.inner), innerText) << what;
            }
        }
    }
}

TEST_F(SaveManagerTest, KindsWithoutAStateClassDeleteTheSavedFiles) {
    auto* manager = Manager();
    Challenge board = SavedPuzzle(Puzzle::Type::Classic);
    manager->SavePuzzle(&board);
    // Replaces the outer file alone. It is valid JSON, but its kind 3 has no state class, so the
    // inner file cannot be turned into a board.
    Write("puzzle.json", R"({"type":2,"players":[],"levels":[],"games":[],"typeTournament":0,"typePuzzle":3})");
    std::unique_ptr<Challenge> loaded;
    EXPECT_FALSE(manager->LoadPuzzle(loaded));
    // The pair is deleted, not set aside: the text is readable, but no board could be resumed from
    // it.
    EXPECT_FALSE(Exists("puzzle.json"));
    EXPECT_FALSE(Exists("puzzle_inner.json"));

    const Challenge t = SavedTournament();
    manager->SaveTournament(&t);
    // Kind 1 has no state class either; the classic cup is 0. The missing keys are no obstacle, as
    // absent ones take defaults.
    Write("tournament.json", R"({"type":1,"typeTournament":1})");
    EXPECT_FALSE(manager->LoadTournament(loaded));
    EXPECT_FALSE(Exists("tournament.json"));
    EXPECT_FALSE(Exists("tournament_inner.json"));
}

TEST_F(SaveManagerTest, UnreadableSavedBoardIsKeptAside) {
    auto* manager = Manager();
    const Challenge board = SavedPuzzle(Puzzle::Type::Ludo);
    manager->SavePuzzle(&board);
    // The text stops in the middle of a character, as after a broken write, while the outer file
    // stays intact.
    Write("puzzle_inner.json", R"({"id":"ludo","players":[{"characters":[{"tile")");
    std::unique_ptr<Challenge> loaded;
    EXPECT_FALSE(manager->LoadPuzzle(loaded));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Aside("puzzle_inner.json").size(), 1u);
    // Just the damaged half is moved. The outer file left alone then counts as no saved game, as
    // the presence table above shows.
    EXPECT_TRUE(Exists("puzzle.json"));
}

TEST_F(SaveManagerTest, DatesAndTheirDays) {
    // 2025-03-07 10:00 local at +03:00.
    engine::Clock::SetFixed(engine::DateTime::FromParts(2025, 3, 7, 7, 0, 0), 180);
    Personal p;
    EXPECT_TRUE(p.IsDailyReward());
    EXPECT_FALSE(p.IsNotificationScheduled());
    // An empty text reads as the earliest date, which is why a new profile has its daily reward
    // waiting.
    EXPECT_EQ(p.LastDailyRewardPicked(), engine::DateTime::MinValue());
    p.notificationScheduledDay = "not a date";
    // Text that is no date behaves like an empty one and raises no error.
    EXPECT_FALSE(p.IsNotificationScheduled());

    // The setter stores local time with the offset of the current clock, which is where the +03:00
    // in the text comes from.
    p.LastDailyRewardPicked(engine::DateTime::FromParts(2025, 3, 7));
    EXPECT_EQ(p.lastDailyRewardPicked, "2025-03-07T00:00:00.0000000+03:00");
    EXPECT_FALSE(p.IsDailyReward());
    p.NotificationScheduledDay(engine::Clock::NowLocal());
    EXPECT_TRUE(p.IsNotificationScheduled());

    // A text written under another offset is read as this clock's local time.
    p.lastDailyRewardPicked = "2025-03-06T23:00:00.0000000+01:00";  // 22:00 UTC, 01:00 on the 7th here
    EXPECT_EQ(p.LastDailyRewardPicked(), engine::DateTime::FromParts(2025, 3, 7, 1, 0, 0));
    // The local day decides. Going by the 6th written in the text would hand out a second reward
    // on the 7th.
    EXPECT_FALSE(p.IsDailyReward());
    // Moves local time to 10:00 on the 8th. Both stored days are now yesterday, so the reward is
    // due again and the notification counts as not scheduled.
    engine::Clock::Advance(24 * 3600);
    EXPECT_TRUE(p.IsDailyReward());
    EXPECT_FALSE(p.IsNotificationScheduled());
}

TEST_F(SaveManagerTest, AddScoreAddsThePointsOfItsType) {
    engine::GameObject::Create("services")->AddComponent<Quorrel::MobileTools::GameServicesManager>();
    // The last row is a value outside the enum, which still earns one point. Starting from 10, a
    // win gives 35 and the unknown type 11.
    const std::pair<ScoreType, int> cases[] = {
        {ScoreType::Win, 25}, {ScoreType::Character, 250}, {ScoreType::Tournament, 50}, {ScoreType::Puzzle, 100},
        {static_cast<ScoreType>(9), 1},
    };
    for (const auto& [type, points] : cases) {
        Personal p;
        p.score = 10;
        p.AddScore(type);  // the post is dropped: the account is not signed in
        EXPECT_EQ(p.Score(), 10 + points) << int(type);
    }
}

// The account's saved games, in memory.
class FakeCloud : public Quorrel::MobileTools::GameServicesManager {
public:
    // The answer to each load. Empty text stands for an account with no saved game.
    std::string cloudText;
    // Keys asked for and texts uploaded are recorded in order, so tests can count the calls as
    // well as read them.
    std::vector<std::string> keys;
    std::vector<std::string> uploads;
    void Start() override {}  // signed in only when the case says so
    // Sets the flag that marks the service as ready. The manager is not told; it has to notice by
    // itself.
    void SignIn() { _isInitialized = true; }
    // The task is finished when returned and reports success even for empty or broken text, so the
    // manager has to judge the content.
    engine::Task<std::pair<bool, std::string>> LoadData(std::string key) override {
        keys.push_back(key);
        return engine::Task<std::pair<bool, std::string>>::FromResult(std::pair<bool, std::string>{true, cloudText});
    }
    engine::Task<bool> SaveData(std::string, std::string data) override {
        uploads.push_back(data);
        return engine::Task<bool>::FromResult(true);
    }
};

// Adds a fake cloud to the save fixture. The service object exists before the manager is created,
// and the test decides when it is signed in.
class CloudCopyTest : public SaveManagerTest {
protected:
    void SetUp() override {
        SaveManagerTest::SetUp();
        cloud = engine::GameObject::Create("services")->AddComponent<FakeCloud>();
        // The event is static and outlives the fixture, and the callback captures this, so
        // TearDown has to unsubscribe. The save counter is recorded to show which copy was
        // adopted.
        _id = SaveManager::OnPersonalRefreshed.Subscribe([this](const Personal& p) { refreshed.push_back(p.saveCounter); });
    }
    void TearDown() override {
        SaveManager::OnPersonalRefreshed.Unsubscribe(_id);
        SaveManagerTest::TearDown();
    }
    // Assumes 60 frames to the second and cuts off fractions of a frame, so 0.5 gives 30 frames.
    static void Seconds(double s) { Frames(int(s * 60)); }
    // Just the two fields these tests compare; the rest take their defaults when read.
    static std::string Profile(int saveCounter, int coins) {
        return R"({"saveCounter":)" + std::to_string(saveCounter) + R"(,"coins":)" + std::to_string(coins) + "}";
    }

    FakeCloud* cloud = nullptr;
    std::vector<int> refreshed;

private:
    engine::Subscription _id = 0;
};

TEST_F(CloudCopyTest, NewerCloudCopyIsAdoptedOnce) {
    // The local counter is 12 and the cloud's 15. The higher one wins, so the cloud's 900 coins
    // replace the local 100.
    Write("personal.json", Profile(12, 100));
    cloud->cloudText = Profile(15, 900);
    cloud->SignIn();
    Manager();
    Seconds(2);
    EXPECT_EQ(cloud->keys, std::vector<std::string>{"Personal"});
    // One entry means listeners heard of the new profile exactly once.
    EXPECT_EQ(refreshed, std::vector<int>{15});
    EXPECT_EQ(SaveManager::Personal().coins, 900);
    ASSERT_EQ(cloud->uploads.size(), 1u);
    // The upload carries the adopted counter unchanged. Uploading is not a save, so 15 does not
    // become 16.
    EXPECT_NE(cloud->uploads[0].find(R"("saveCounter":15,)"), std::string::npos);
}

TEST_F(CloudCopyTest, EqualCounterKeepsTheLocalProfileAndUploadsEveryTenMinutes) {
    // The counters are equal while the coins differ, so the coins reveal which side won the tie.
    Write("personal.json", Profile(15, 100));
    cloud->cloudText = Profile(15, 900);
    cloud->SignIn();
    Manager();
    Seconds(0.5);
    // The first upload does not follow at once: it is absent after half a second and present after
    // one and a half.
    EXPECT_TRUE(cloud->uploads.empty());
    Seconds(1);
    ASSERT_EQ(cloud->uploads.size(), 1u);
    EXPECT_TRUE(refreshed.empty());
    EXPECT_EQ(SaveManager::Personal().coins, 100);
    // The first upload came between 0.5 and 1.5 seconds, so the next is due one interval after
    // that. This step ends half a second past the interval, just before it can be due, and the two
    // seconds below go beyond it.
    Seconds(SaveManager::UploadSeconds - 1);
    EXPECT_EQ(cloud->uploads.size(), 1u);
    Seconds(2);
    EXPECT_EQ(cloud->uploads.size(), 2u);
    EXPECT_EQ(cloud->keys.size(), 1u);  // fetched once per run
}

TEST_F(CloudCopyTest, NothingHappensBeforeSignInAndTheMergeFollowsIt) {
    Write("personal.json", Profile(2, 100));
    cloud->cloudText = "";  // no saved game yet
    Manager();
    // Three minutes without an account must cause no cloud traffic.
    Seconds(180);
    EXPECT_TRUE(cloud->keys.empty());
    EXPECT_TRUE(cloud->uploads.empty());
    cloud->SignIn();
    // Sign-in is noticed at the next retry, so the wait is one full retry interval plus a small
    // margin.
    Seconds(SaveManager::RetrySeconds + 0.5);
    EXPECT_EQ(cloud->keys.size(), 1u);
    EXPECT_TRUE(refreshed.empty());
    // The upload trails the fetch by about a second, as in the other tests, and creates the
    // account's first copy.
    Seconds(1);
    EXPECT_EQ(cloud->uploads.size(), 1u);
}

TEST_F(CloudCopyTest, UnreadableCloudTextCountsAsNoNewerCopy) {
    Write("personal.json", Profile(2, 100));
    // The text breaks off before the counter's value, so there is nothing to compare with the
    // local 2.
    cloud->cloudText = R"({"saveCounter":)";
    cloud->SignIn();
    Manager();
    Seconds(2);
    EXPECT_TRUE(refreshed.empty());
    EXPECT_EQ(SaveManager::Personal().coins, 100);
    // The upload still goes ahead, so a broken cloud copy does not block later ones.
    EXPECT_EQ(cloud->uploads.size(), 1u);
}

} // namespace
