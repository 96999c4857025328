// The board spine end to end: the test board played by PlayBoard in both modes, the round
// frame's rules on scripted rolls, and the faults of the board road.
#include <deque>
#include <fstream>

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/HeadlessScreens.h"
#include "core/camera/CameraFollow.h"
#include "core/data/LevelsData.h"
#include "engine/base/Log.h"
#include "tests/support/BoardRun.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupTournamentContinue.h"
#include "ui/popups/PopupTournamentContinuePuzzle.h"
#include "ui/popups/PopupTutorial.h"
#include "ui/screens/ScreenMain.h"

namespace Quorrel::Frolix::Testing {
namespace {

using Puzzles::RoundFrame;
using UI::Screens::ScreenPuzzle;

// The result is null while no map exists and also when the map is not a RoundFrame. Callers ask
// again each frame, because the board comes and goes with its scene.
RoundFrame* Board() { return dynamic_cast<RoundFrame*>(Puzzles::Map::Existing()); }
ScreenPuzzle* PuzzleScreen() {
    auto* screens = UI::Screens::ScreenManager::Existing();
    return screens ? screens->GetScreen<ScreenPuzzle>() : nullptr;
}

// The coins are summed from the live challenge and not from the JSON, so this has to be called
// before another run replaces that challenge. Without a manager or a challenge the sum is 0.
int MinigameCoins(const nlohmann::json& out) {
    (void)out;
    auto* manager = GameManager::Existing();
    int coins = 0;
    if (manager && manager->GetChallenge())
        for (const auto& g : manager->GetChallenge()->games) coins += g.coins;
    return coins;
}

TEST_F(BoardRunTest, BothModesReachThePodiumPayOnceAndRepeatPerSeed) {
    struct Case {
        bool withoutMiniGames;
        std::vector<std::string> levels;
    };
    // The two modes differ in the pool as well: no levels without minigames, and a single known
    // level with them.
    for (const Case& c : {Case{true, {}}, Case{false, {"TicTacToe"}}}) {
        BoardRun::Request r;
        r.withoutMiniGames = c.withoutMiniGames;
        r.levels = c.levels;
        r.seed = 5;
        const auto first = BoardRun::Play(r);
        ASSERT_EQ(first.exitCode, 0) << first.error;
        // This is read between the two runs, while the first run's challenge is still the current
        // one.
        const int minigameCoins = MinigameCoins(first.out);
        EXPECT_FALSE(first.saveLeft) << "the finished board's save is gone";
        EXPECT_EQ(first.out["prize"], 100);
        // The board pays its prize of 100 exactly once, on top of what the minigames brought in.
        // Without minigames the total is 100.
        EXPECT_EQ(first.out["coins"].get<int>(), 100 + minigameCoins);
        EXPECT_EQ(first.out["withOutMiniGames"], c.withoutMiniGames);
        EXPECT_EQ(first.out["minigames"].empty(), c.withoutMiniGames);
        int winners = 0, best = 0;
        for (const auto& seat : first.out["seats"]) {
            // The bool counts as 0 or 1, so the sum is the number of winning seats.
            winners += seat["win"].get<bool>();
            best = std::max(best, seat["rank"].get<int>());
        }
        EXPECT_EQ(winners, 1);
        EXPECT_EQ(best, 4) << "the winner's group ranks as the seat count";
        const auto second = BoardRun::Play(r);
        // The whole text is compared, so any value that changes between equal runs, such as a
        // clock reading, would break this check.
        EXPECT_EQ(second.json, first.json) << "one seed, one game";
    }
}

TEST_F(BoardRunTest, BonusRollsStopAtTwoAndANoMoveEndsTheBonus) {
    struct Case {
        int bonusFace;
        std::deque<int> rolls;
        std::vector<std::pair<Players, int>> expected;  // seat and bonus count of each roll
        std::vector<bool> moved;
        const char* what;
    };
    // In the first case Blue's rolls carry the bonus counts 0, 1 and 2. The third roll shows the
    // bonus face again, but the count has reached its limit of two, so the fourth roll is Green's
    // with a count of 0.
    const std::vector<Case> cases = {
        {1, {1, 1, 1, 2},
         {{Players::Blue, 0}, {Players::Blue, 1}, {Players::Blue, 2}, {Players::Green, 0}},
         {true, true, true, true}, "three bonus faces give three rolls, no fourth"},
        // Green: 5 (a bonus) then 6, past the last spot: no move, the bonus ends with it.
        {5, {2, 5, 6, 1},
         {{Players::Blue, 0}, {Players::Green, 0}, {Players::Green, 1}, {Players::Red, 0}},
         {true, true, false, true}, "a roll without a move ends the bonus"},
    };
    for (const Case& c : cases) {
        // The board's settings and its list of turns are static and outlive a run, so they are
        // cleared before this case's script is put in.
        TestBoard::Reset();
        TestBoard::bonusFace = c.bonusFace;
        TestBoard::scriptedRolls = c.rolls;
        // The value -2 means that the rank has not been read yet; the frame callback replaces it
        // once at most.
        int greenRank = -2;
        BoardRun::Request r;
        // The script covers just the opening rolls and the run may be cut off by the time limit,
        // so its exit code is not checked.
        r.maxSeconds = 40;
        r.onFrame = [&] {
            // The rank is taken in the first frame after a third roll without a move. In the first
            // case that roll moves, so the value stays at -2 and is not checked.
            if (greenRank != -2 || TestBoard::turns.size() < 3 || TestBoard::turns[2].moved) return;
            if (auto* puzzle = Board() ? Board()->GetPuzzle() : nullptr)
                for (auto* p : puzzle->GetPlayers())
                    if (p->player == Players::Green) greenRank = p->rank;
        };
        BoardRun::Play(r);
        // The loop below indexes turns by the expected count, so a shorter list has to end the
        // test here. More turns than expected are fine, since play goes on after the script.
        ASSERT_GE(TestBoard::turns.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(TestBoard::turns[i].player, c.expected[i].first) << c.what << ", roll " << i;
            EXPECT_EQ(TestBoard::turns[i].bonus, c.expected[i].second) << c.what << ", roll " << i;
            EXPECT_EQ(TestBoard::turns[i].moved, c.moved[i]) << c.what << ", roll " << i;
        }
        if (!c.moved[2]) {
            // While the turn lasts, Green's rank holds its own colour value, and a roll without a
            // move must leave that in place.
            EXPECT_EQ(greenRank, int(Players::Green)) << "a roll without a move keeps the turn token";
        }
    }
}

TEST_F(BoardRunTest, AWinEndsTheBoardAtOnceAndASeatWithoutPieceNeverRolls) {
    // Blue's six earns a bonus roll, and the four that follows brings the piece to the last spot.
    // No other seat gets to roll, which is why two turns and one round are expected.
    TestBoard::scriptedRolls = {6, 4};
    TestBoard::withoutPiece = {Players::Green};
    BoardRun::Request r;
    const auto out = BoardRun::Play(r);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    ASSERT_EQ(TestBoard::turns.size(), 2u) << "the six's bonus roll reaches the last spot and ends the board";
    EXPECT_EQ(out.out["rounds"], 1);
    for (const auto& seat : out.out["seats"]) {
        // Blue, as the winner, forms the best group and ranks 4, the seat count. The others share
        // the next group at 3, and that includes Green, who has no piece.
        if (seat["colour"] == "Blue") EXPECT_EQ(seat["rank"], 4);
        else EXPECT_EQ(seat["rank"], 3);
    }
}

TEST_F(BoardRunTest, PeopleTapTheirDieAndTheMap) {
    BoardRun::Request r;
    // Two of the three seats are people, so their rolls have to come from taps, while the third
    // seat rolls by itself.
    r.people = {Players::Blue, Players::Red};
    r.players = 3;
    const auto out = BoardRun::Play(r);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    EXPECT_GT(out.dieTaps, 0);
    EXPECT_GT(out.mapTaps, 0);
    std::size_t personTurns = 0;
    for (const auto& t : TestBoard::turns) personTurns += t.player == Players::Blue || t.player == Players::Red;
    // Equality works in both directions: no person's roll happened without a tap, and no tap was
    // spent without a roll.
    EXPECT_EQ(int(personTurns), out.dieTaps) << "every roll of a person came from a tap";
}

TEST_F(BoardRunTest, FirstStartWithMinigamesShowsPlayBeforeAnyRoll) {
    bool playBeforeRoll = false, seen = false;
    int maxRunning = 0, started = 0;
    BoardRun::Request r;
    r.withoutMiniGames = false;
    r.levels = {"TicTacToe"};
    r.maxSeconds = 30;
    r.onFrame = [&] {
        // The check is made in the first frame in which a level exists; an empty list of turns
        // then proves that the minigame came before the first roll.
        if (!seen && Games::Level::Existing()) {
            seen = true;
            playBeforeRoll = TestBoard::turns.empty();
        }
        if (auto* b = Board()) {
            // The counters are sampled every frame and kept as maxima, because the board and its
            // numbers are gone once its scene is left.
            maxRunning = std::max(maxRunning, b->RoundRoutinesRunning());
            started = std::max(started, b->RoundRoutinesStarted());
        }
    };
    BoardRun::Play(r);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(playBeforeRoll);
    EXPECT_LE(maxRunning, 1);

    // Without minigames rounds follow one another, each its own routine, never two at once.
    maxRunning = started = 0;
    r.withoutMiniGames = true;
    r.levels.clear();
    r.maxSeconds = 3600;
    const auto out = BoardRun::Play(r);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    EXPECT_LE(maxRunning, 1);
    // A board of three rounds, for example, starts four routines: one at the first start and one
    // for each round.
    EXPECT_EQ(started, out.out["rounds"].get<int>() + 1) << "the first start, then one routine a round";
}

TEST_F(BoardRunTest, PausingStopsTheBotsRollDelay) {
    // This counter also serves as the phase: 0 waits for the moment to pause, 1 to 599 count
    // paused frames, 600 resumes and 601 is the end.
    int frame = 0;
    std::size_t atPause = 0, beforeResume = 0;
    BoardRun::Request r;
    r.maxSeconds = 30;
    r.onFrame = [&] {
        auto* board = Board();
        auto* screen = PuzzleScreen();
        if (!board || !screen) return;
        // The pause is set while the board waits for a die, which is when a bot's roll delay is
        // running.
        if (frame == 0 && board->GetState() == RoundFrame::State::WaitDice) {
            screen->Pause(true);
            screen->Pause(true);  // a second pause changes nothing
            atPause = TestBoard::turns.size();
            frame = 1;
        } else if (frame > 0 && frame < 600) {
            ++frame;
        } else if (frame == 600) {
            beforeResume = TestBoard::turns.size();
            EXPECT_EQ(screen->CurrentState(), ScreenPuzzle::State::Pause);
            screen->Pause(false);
            // One resume is enough after two pauses. Had the second pause stored the current state
            // again, the screen would come back to Pause instead of PlayerDice.
            EXPECT_EQ(screen->CurrentState(), ScreenPuzzle::State::PlayerDice);
            ++frame;
        }
    };
    BoardRun::Play(r);
    // This makes sure that both the pause and the resume took place; otherwise the two counts
    // below would both be 0 and match for no reason.
    EXPECT_EQ(frame, 601);
    EXPECT_EQ(beforeResume, atPause) << "ten paused seconds, no roll";
    EXPECT_GT(TestBoard::turns.size(), beforeResume);
}

TEST_F(BoardRunTest, AFingerDraggingTheMapHoldsTheCameraUntilItReturns) {
    int step = 0;
    bool locked = false, released = false;
    engine::Vec3 lockedAt{};
    BoardRun::Request r;
    r.maxSeconds = 30;
    r.onFrame = [&] {
        auto* rig = Framework::CameraFollow::Existing();
        auto* board = Board();
        // Steps are counted from the first frame of a started board, so the gesture does not begin
        // while the scene is still loading.
        if (!rig || !board || !board->IsStarted()) return;
        const engine::Vec2 from{700, 700};
        // One pointer, number 5, plays the whole gesture, one event a frame: down at step 0, ten
        // moves of 12 to the right, and up at step 11 at the final offset of 120.
        if (step == 0) engine::Input::Inject({5, engine::PointerPhase::Down, from});
        else if (step <= 10) engine::Input::Inject({5, engine::PointerPhase::Move, from + engine::Vec2{12.f * step, 0}});
        else if (step == 11) engine::Input::Inject({5, engine::PointerPhase::Up, from + engine::Vec2{120, 0}});
        else if (step == 12) {
            // The lock is read one frame after the finger is lifted, which shows that it outlasts
            // the touch.
            locked = rig->UseLocked();
            lockedAt = rig->LockedPosition();
        } else if (!released && !rig->UseLocked()) {
            released = true;
        }
        ++step;
    };
    BoardRun::Play(r);
    EXPECT_TRUE(locked) << "the drag locks the camera where the finger takes it";
    EXPECT_NE(lockedAt.x, 0.f);
    EXPECT_TRUE(released) << "and it follows the pieces again";
}

TEST_F(BoardRunTest, RulesOpenTheTutorialWithTheBoardsTexts) {
    std::string header, description;
    BoardRun::Request r;
    r.maxSeconds = 20;
    r.onFrame = [&] {
        auto* screen = PuzzleScreen();
        auto* popups = UI::Popup::PopupManager::Existing();
        // A header that has been read marks the job as done, so the tutorial is not opened again
        // for the rest of the run.
        if (!header.empty() || !screen || !popups || !Board() || !Board()->IsStarted()) return;
        if (popups->ActivePopups().empty()) {
            // The rules are asked for in one frame and the popup is looked up in a later one, so
            // it need not be there when the call returns.
            screen->Rules();
            return;
        }
        for (auto* popup : popups->ActivePopups())
            if (auto* tutorial = dynamic_cast<UI::Popup::PopupTutorial*>(popup)) {
                header = tutorial->header ? tutorial->header->text() : "";
                description = tutorial->description ? tutorial->description->text() : "";
                // The texts are copied before the popup is closed, since it may not be used
                // afterwards.
                tutorial->Hide(true, std::nullopt, true);
            }
    };
    BoardRun::Play(r);
    EXPECT_EQ(header, "Ludo") << "the test board borrows the first board's texts";
    EXPECT_FALSE(description.empty());
}

TEST_F(BoardRunTest, BadBoardRequestsExitTwoNamingTheFlag) {
    using General::Common::HeadlessRun;
    struct Case {
        HeadlessRun::BoardRequest request;
        std::string message;
    };
    // The test board has to be registered first. Otherwise the requests with a bad player count or
    // a bad level would already fail on the board's name.
    RegisterTestBoard();
    const auto make = [](std::string board, int players, std::vector<std::string> levels) {
        HeadlessRun::BoardRequest r;
        r.board = std::move(board);
        r.players = players;
        r.levels = std::move(levels);
        return r;
    };
    const std::vector<Case> cases = {
        {make("NoSuchBoard", 4, {}), "--board: unknown board 'NoSuchBoard'"},
        {make(TestBoard::Id, 1, {}), "--players: a board is played by 2 to 4 players, got 1"},
        {make(TestBoard::Id, 4, {"Nope"}), "--levels: unknown level 'Nope'"},
    };
    for (const auto& c : cases) {
        const auto out = HeadlessRun::PlayBoard(c.request, [] { engine::World::Tick(1.0 / 60.0); });
        // Code 2 stands for a request that is refused, in contrast to 1 for a run that started and
        // failed.
        EXPECT_EQ(out.exitCode, 2) << c.message;
        EXPECT_EQ(out.error, c.message);
    }
    // A record that lacks the mode asked for.
    engine::World::Reset();
    General::Common::AppScenes::SetServices([] { return General::Common::MobileServices::Neutral(); });
    RegisterTestBoard();
    General::Common::AppScenes::LoadBootstrap();
    HeadlessRun::BoardRequest request;
    request.board = TestBoard::Id;
    request.withoutMiniGames = true;
    // The catalogue can be changed only after the boot, when the data manager exists. The list is
    // copied, the flag is changed on its last record, which is the test board's, and the copy is
    // handed back.
    request.afterBoot = [] {
        AddTestBoardRecord();
        auto puzzles = *General::Common::DataManager::Existing()->GetPuzzles();
        puzzles.puzzles.back().canPlayWithoutMiniGames = false;
        General::Common::DataManager::Existing()->SetPuzzles(puzzles);
    };
    const auto out = HeadlessRun::PlayBoard(request, [] { engine::World::Tick(1.0 / 60.0); });
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_EQ(out.error, "--without-minigames: the board 'TestBoard' is played with minigames only");
}

TEST_F(BoardRunTest, ABoardStateOfAnotherKindGoesHomeWithTheSaveUntouched) {
    // The record says Ludo, the scene is the test board (a Classic board): it throws, never gets
    // ready, the loader goes home, and the run fails.
    const auto savePath = General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleFile);
    engine::World::Reset();
    General::Common::AppScenes::SetServices([] { return General::Common::MobileServices::Neutral(); });
    RegisterTestBoard();
    General::Common::AppScenes::LoadBootstrap();
    std::filesystem::create_directories(savePath.parent_path());
    // A small known text stands in the save's place, so that a rewrite as well as a deletion would
    // show at the end.
    General::Common::SaveManager::SaveFile(savePath, "{\"type\":2}");
    General::Common::HeadlessRun::BoardRequest request;
    request.board = TestBoard::Id;
    request.withoutMiniGames = true;
    request.afterBoot = [] {
        AddTestBoardRecord();
        auto puzzles = *General::Common::DataManager::Existing()->GetPuzzles();
        // The record now claims a type that does not fit the Classic state the scene expects, and
        // this mismatch is what makes the board throw.
        puzzles.puzzles.back().type = General::Common::Puzzle::Type::Ludo;
        General::Common::DataManager::Existing()->SetPuzzles(puzzles);
    };
    bool wentHome = false;
    // The callback ticks the world and then looks at the result, so arriving home is noticed in
    // the same frame in which it happens.
    const auto out = General::Common::HeadlessRun::PlayBoard(request, [&] {
        engine::World::Tick(1.0 / 60.0);
        auto* m = GameManager::Existing();
        if (m && !m->IsSceneLoading() && m->CurrentScene() == m->homeScene && Puzzles::Map::Existing() == nullptr) wentHome = true;
    });
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_NE(out.error.find("Puzzle is not PuzzleClassic!"), std::string::npos) << out.error;
    // PlayBoard may return with the error while the way home is still loading, so up to 600 more
    // frames, or ten seconds, are allowed for it.
    for (int i = 0; i < 600 && !wentHome; ++i) {
        engine::World::Tick(1.0 / 60.0);
        auto* m = GameManager::Existing();
        if (m && !m->IsSceneLoading() && m->CurrentScene() == m->homeScene) wentHome = true;
    }
    EXPECT_TRUE(wentHome);
    std::ifstream in(savePath);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The text has to match byte for byte, so even saving the same content in another layout would
    // fail.
    EXPECT_EQ(text, "{\"type\":2}");
}

TEST_F(BoardRunTest, AStartedBoardIsSavedWhenTheAppGoesToTheBackground) {
    bool saved = false;
    BoardRun::Request r;
    r.maxSeconds = 20;
    r.onFrame = [&] {
        // Two recorded turns show that the board is well under way; a save is not expected before
        // it has started.
        if (saved || TestBoard::turns.size() < 2) return;
        engine::World::SendApplicationPause(true);
        // The file is looked for right after the call, so the save has to be written during the
        // pause message and not in a later frame.
        saved = std::filesystem::exists(General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleFile));
    };
    BoardRun::Play(r);
    EXPECT_TRUE(saved);
}

// Quit as a phone does or left by the pause menu, on the board or in a minigame: the save
// stays, and Continue from the main menu plays the same board on to its podium.
TEST_F(BoardRunTest, ABoardStoppedMidwayResumesFromItsSaveToThePodium) {
    struct Case {
        bool quit;
        std::vector<std::string> levels;  // none: without minigames
        double after;
        std::string stood;
    };
    // Both ways of stopping are covered on the board itself, and the third case stops inside a
    // minigame. The last field is the place that the run must report.
    const std::vector<Case> cases = {
        {true, {}, 20, "puzzle"},
        {false, {}, 20, "puzzle"},
        {false, {"TicTacToe"}, 12, "game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stood + (c.quit ? " quit" : " left"));
        // The pool follows from the case: with no levels listed the board runs without minigames.
        // The time goes into quitAfter or leaveAfter, so a run is stopped in one way and not both.
        BoardRun::Request r;
        r.withoutMiniGames = c.levels.empty();
        r.levels = c.levels;
        r.seed = 5;
        (c.quit ? r.quitAfter : r.leaveAfter) = c.after;
        const auto stopped = BoardRun::Play(r);
        ASSERT_EQ(stopped.exitCode, 0) << stopped.error;
        EXPECT_EQ(stopped.out[c.quit ? "quit" : "left"], c.stood);
        EXPECT_TRUE(stopped.saveLeft);
        // The prize belongs to the podium, so a board stopped midway must not report one.
        EXPECT_FALSE(stopped.out.contains("prize"));

        BoardRun::Request again;
        // The request names no mode, levels or players. The checks below on the mode and the four
        // seats therefore show what was taken from the save.
        again.resume = true;
        // The seed differs from the first run's, so resuming does not depend on replaying the same
        // random numbers.
        again.seed = 6;
        const auto resumed = BoardRun::Play(again);
        ASSERT_EQ(resumed.exitCode, 0) << resumed.error;
        EXPECT_EQ(resumed.out["prize"], 100);
        EXPECT_FALSE(resumed.saveLeft);
        EXPECT_EQ(resumed.out["withOutMiniGames"], c.levels.empty());
        EXPECT_GE(resumed.out["rounds"].get<int>(), stopped.out["rounds"].get<int>());
        EXPECT_EQ(resumed.out["seats"].size(), 4u);
        const auto& before = stopped.out["minigames"];
        // The loop reads the resumed list by the earlier list's indexes, so that list has to be at
        // least as long.
        ASSERT_GE(resumed.out["minigames"].size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Minigames finished before the stop keep their place at the head of the list, and new
            // ones follow them. Their level survives the save, but their variant comes back as
            // null.
            EXPECT_EQ(resumed.out["minigames"][i]["level"], before[i]["level"]);
            EXPECT_TRUE(resumed.out["minigames"][i]["variant"].is_null());
        }
    }

    // Nothing left to continue: the podium deleted the save.
    BoardRun::Request none;
    // The last case above was played to its podium, so no save is left. The request is then
    // refused with 2, like other bad requests.
    none.resume = true;
    const auto refused = BoardRun::Play(none);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.error, "--resume: no saved board to continue");
}

// A pool id this build cannot load leaves the pool at a board's start and at its resume; a pool
// left empty refuses the board with a message and keeps the save.
TEST_F(BoardRunTest, MinigamesThisBuildCannotLoadLeaveThePool) {
    // An empty entry makes the id known, so it passes the check that turns away unknown levels.
    // Having no scenes, it is dropped later, when the pool is built.
    Games::LevelRegistry::Register("Gone", {});
    std::vector<std::string> errors;
    // The sink keeps just error lines that mention the pool. Its number is stored because the sink
    // has to be taken out again at the end.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("pool") != std::string_view::npos) errors.emplace_back(line);
    });
    const auto messageShown = [] {
        auto* popups = UI::Popup::PopupManager::Existing();
        if (popups)
            for (auto* popup : popups->ActivePopups())
                if (popup->Id() == "message") return true;
        return false;
    };
    const auto onlyTicTacToe = [](const nlohmann::json& out) {
        for (const auto& g : out["minigames"])
            if (g["level"] != "TicTacToe") return false;
        // An empty list gives false, so a run in which no minigame was played does not pass as one
        // with the right minigames.
        return !out["minigames"].empty();
    };

    BoardRun::Request some;
    some.withoutMiniGames = false;
    some.levels = {"Gone", "TicTacToe"};
    const auto played = BoardRun::Play(some);
    ASSERT_EQ(played.exitCode, 0) << played.error;
    EXPECT_TRUE(onlyTicTacToe(played.out)) << played.json;
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Level 'Gone' has no scenes; it leaves the pool"), std::string::npos) << errors[0];

    BoardRun::Request none = some;
    none.levels = {"Gone"};
    none.maxSeconds = 20;
    bool shown = false;
    // The message may be gone again by the end of the run, so having seen it in one frame is
    // enough.
    none.onFrame = [&] { shown = shown || messageShown(); };
    const auto refused = BoardRun::Play(none);
    // The code is 1 and not 2, because the request itself is valid and the board fails when it
    // finds its pool empty.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(shown);

    // A save whose pool lost a minigame: Continue plays on with the rest; with none left the
    // save stays as it was.
    for (const bool anyLeft : {true, false}) {
        SCOPED_TRACE(anyLeft);
        BoardRun::Request first = some;
        first.levels = {"Race", "TicTacToe"};
        first.quitAfter = 12;
        first.onFrame = nullptr;
        ASSERT_EQ(BoardRun::Play(first).exitCode, 0);
        const auto path = General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleFile);
        nlohmann::json save;
        {
            std::ifstream in(path);
            in >> save;
        }
        save["levels"] = anyLeft ? nlohmann::json{"Gone", "TicTacToe"} : nlohmann::json{"Gone"};
        { std::ofstream(path) << save.dump(); }
        // The stream that wrote the file was a temporary in its own scope, so the changed save is
        // closed and complete before the resume reads it.
        BoardRun::Request again;
        again.resume = true;
        // With a minigame left the board needs time to reach its podium. With none left it cannot
        // finish, and 20 s are enough to see the message.
        again.maxSeconds = anyLeft ? 3600 : 20;
        shown = false;
        again.onFrame = [&] { shown = shown || messageShown(); };
        const auto resumed = BoardRun::Play(again);
        if (anyLeft) {
            ASSERT_EQ(resumed.exitCode, 0) << resumed.error;
            EXPECT_FALSE(resumed.saveLeft);
            for (const auto& g : resumed.out["minigames"]) EXPECT_NE(g["level"], "Gone");
        } else {
            EXPECT_NE(resumed.exitCode, 0);
            EXPECT_TRUE(shown);
            std::ifstream in(path);
            // The file is parsed before it is compared, so the values count and not the layout of
            // the text.
            EXPECT_EQ(nlohmann::json::parse(in), save) << "the save is kept as it was";
        }
    }
    // The sink writes to a local list by reference, so it has to be removed before that list goes
    // out of scope.
    engine::Log::RemoveSink(sink);
    Games::LevelRegistry::Unregister("Gone");
}

// No tournament of boards: the catalogue's minigames, and so both pools, hold no board; and a
// saved tournament and a saved board stand side by side, each behind its own main-menu button.
TEST_F(BoardRunTest, ASavedTournamentAndASavedBoardStandSideBySideEachBehindItsButton) {
    BoardRun::Request r;
    r.board = "Island";
    r.withoutMiniGames = true;
    r.players = 3;
    // Leaving through the menu after 30 s puts a board save on disk and ends at home, where the
    // main menu used below is found.
    r.leaveAfter = 30;
    const auto left = BoardRun::Play(r);
    ASSERT_EQ(left.exitCode, 0) << left.error;
    ASSERT_TRUE(left.saveLeft);
    const auto* levels = General::Common::DataManager::Existing()->GetLevels();
    for (const auto& level : levels->Levels()) {
        const auto* entry = Games::LevelRegistry::Find(level.id);
        // A catalogue level without a registry entry is accepted here, but the pools below must
        // hold levels that have one.
        EXPECT_TRUE(!entry || !entry->board) << level.id << " is a board in the minigames' catalogue";
    }
    for (bool alone : {false, true})
        for (const auto& id : levels->GetRandomMany(alone)) {
            const auto* entry = Games::LevelRegistry::Find(id);
            EXPECT_TRUE(entry && !entry->board) << id;
        }

    Challenge tournament(Challenge::Type::Tournament);
    tournament.AddPlayer("dino-green", Players::Blue, false);
    tournament.AddPlayer("cat-ginger", Players::Green, true);
    tournament.CreateTournament(General::Common::Tournament::Type::Classic);
    tournament.levels = {"TicTacToe"};
    auto* saves = General::Common::SaveManager::Instance();
    // The tournament is saved directly, without playing it, since the test needs nothing but the
    // file next to the board's.
    ASSERT_TRUE(saves->SaveTournament(&tournament));
    const auto boardSave = General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleFile);
    const auto tournamentSave = General::Common::SaveManager::PathOf(General::Common::SaveManager::TournamentFile);
    EXPECT_TRUE(std::filesystem::exists(boardSave));
    EXPECT_TRUE(std::filesystem::exists(tournamentSave));

    auto* menu = UI::Screens::ScreenManager::Existing()->GetScreen<UI::Screens::ScreenMain>();
    ASSERT_TRUE(menu);
    const auto shown = [](auto* found) { return found != nullptr; };
    // The condition is tested before each tick, so one that already holds costs no frame. A limit
    // of 5 s allows 300 frames, and the final call reports whether the condition was met in time.
    const auto until = [](const std::function<bool()>& done, double seconds) {
        for (int f = 0; f < int(seconds * 60) && !done(); ++f) engine::World::Tick(1.0 / 60.0);
        return done();
    };
    menu->TournamentGame();
    ASSERT_TRUE(until([&] { return shown(General::Common::Headless::ShownPopup<UI::Popup::PopupTournamentContinue>()); }, 5));
    EXPECT_FALSE(General::Common::Headless::ShownPopup<UI::Popup::PopupTournamentContinuePuzzle>());
    General::Common::Headless::ShownPopup<UI::Popup::PopupTournamentContinue>()->Hide(true);
    // The first popup has to be gone before the second button is pressed, because a later check
    // requires that it is not shown.
    ASSERT_TRUE(until([&] { return !General::Common::Headless::ShownPopup<UI::Popup::PopupTournamentContinue>(); }, 5));
    menu->BoardGame();
    ASSERT_TRUE(until([&] { return shown(General::Common::Headless::ShownPopup<UI::Popup::PopupTournamentContinuePuzzle>()); }, 5));
    EXPECT_FALSE(General::Common::Headless::ShownPopup<UI::Popup::PopupTournamentContinue>());
    // Both buttons have merely opened their question, and until it is answered neither save may be
    // deleted.
    EXPECT_TRUE(std::filesystem::exists(boardSave) && std::filesystem::exists(tournamentSave)) << "asking keeps both";
}

} // namespace
} // namespace Quorrel::Frolix::Testing
