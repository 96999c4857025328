#pragma once
// The headless board run the boards' tests share: the whole app on the simulated clock, a board
// challenge played by HeadlessRun::PlayBoard to its podium and Home, with bots in the free seats
// and people whose taps (their die button, then the map for the move) are given as a person
// would. What a test checks comes back as one value.
//
//   BoardRun::Request r{.board = "TestBoard", .withoutMiniGames = true, .seed = 3};
//   const auto out = BoardRun::Play(r);
//   EXPECT_EQ(out.exitCode, 0) << out.error;
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/AppScenes.h"
#include "core/GameManager.h"
#include "core/HeadlessRun.h"
#include "core/MobileServices.h"
#include "core/SaveManager.h"
#include "engine/base/Clock.h"
#include "engine/base/DataFolder.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransformUtility.h"
#include "games/onebutton/race/Race.h"
#include "puzzles/Map.h"
#include "puzzles/RoundFrame.h"
#include "puzzles/ScreenPuzzle.h"
#include "tests/support/BotRun.h"
#include "tests/support/TestBoard.h"
#include "ui/ScreenManager.h"

namespace Quorrel::Frolix::Testing {

class BoardRun {
public:
    struct Request {
        std::string board = TestBoard::Id;
        int players = 4;
        bool withoutMiniGames = true;
        std::vector<std::string> levels;
        std::vector<Players> people;
        Difficult difficulty = Difficult::Hard;
        std::uint32_t seed = 1;
        double maxSeconds = 3600;
        std::function<void()> onFrame;  // more scripting, every frame
        // A stop some seconds after the start, and Continue on the save of the run before.
        std::optional<double> quitAfter, leaveAfter;
        bool resume = false;  // keeps the data folder of the run before
        // Where a person taps the map for a move, in screen pixels (none: no tap this frame);
        // unset, the centre of the screen.
        std::function<std::optional<engine::Vec2>()> mapTap;
        // More set-up once the app has booted (e.g. a catalogue record changed).
        std::function<void()> afterBoot;
    };
    struct Result {
        int exitCode = -1;
        std::string error;
        std::string json;
        nlohmann::json out;  // the parsed line
        long frames = 0;
        int dieTaps = 0, mapTaps = 0;
        bool saveLeft = false;  // a board save stands after Home
    };

    static Result Play(const Request& request) {
        Result result;
        engine::World::Reset();
        // Each run starts from a fresh install: no stored files, no preferences; a resumed run
        // from what the run before left.
        engine::Preferences::Reset();
        std::error_code ec;
        if (!request.resume)
            for (const auto& file : std::filesystem::directory_iterator(engine::DataFolder::Path(), ec))
                std::filesystem::remove_all(file.path(), ec);
        engine::Random::Seed(request.seed);
        engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 10, 20, 0, 0));
        General::Common::AppScenes::SetServices([] { return General::Common::MobileServices::Neutral(); });
        RegisterTestBoard();
        General::Common::AppScenes::LoadBootstrap();
        General::Common::HeadlessRun::BoardRequest board;
        board.board = request.board;
        board.players = request.players;
        board.difficulty = request.difficulty == Difficult::Hard ? "hard" : request.difficulty == Difficult::Easy ? "easy" : "medium";
        board.withoutMiniGames = request.withoutMiniGames;
        board.levels = request.levels;
        board.maxSeconds = request.maxSeconds;
        board.seed = request.seed;
        board.people = request.people;
        board.quitAfter = request.quitAfter;
        board.leaveAfter = request.leaveAfter;
        board.resume = request.resume;
        board.afterBoot = [&request] {
            AddTestBoardRecord();
            if (request.afterBoot) request.afterBoot();
        };
        bool tapped = false;
        const auto tick = [&] {
            if (tapped) tapped = false;
            else tapped = DrivePeople(request.people, result, request.mapTap);
            if (request.onFrame) request.onFrame();
            engine::World::Tick(1.0 / 60.0);
            ++result.frames;
        };
        const auto outcome = General::Common::HeadlessRun::PlayBoard(board, tick);
        result.exitCode = outcome.exitCode;
        result.error = outcome.error;
        result.json = outcome.json;
        if (!outcome.json.empty()) result.out = nlohmann::json::parse(outcome.json);
        result.saveLeft = std::filesystem::exists(General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleFile));
        return result;
    }

    // A person's finger in Race between the rounds: seven taps a second on that seat's button
    // (Race waits for a person to finish; its skip is only for the bots left behind).
    static std::function<void()> RunsRace(Players person) {
        return [person, frame = 0]() mutable {
            auto* race = dynamic_cast<Games::Race::Race*>(Games::Level::Existing());
            if (!race || ++frame % 9) return;
            if (auto* racer = race->FindPawn(person))
                if (auto* joystick = racer->GetJoystick()) joystick->OnDownEvent.Invoke();
        };
    }

    // A person's taps: the shown, pressable die button of a person's seat, or the map when the
    // person's move waits. One tap at a time, a frame apart.
    static bool DrivePeople(const std::vector<Players>& people, Result& result,
                            const std::function<std::optional<engine::Vec2>()>& mapTap = {}) {
        if (people.empty()) return false;
        auto* screens = UI::Screens::ScreenManager::Existing();
        auto* screen = screens ? screens->GetScreen<UI::Screens::ScreenPuzzle>() : nullptr;
        auto* board = dynamic_cast<Puzzles::RoundFrame*>(Puzzles::Map::Existing());
        if (!screen || !board || !screens || screens->CurrentScreenId() != "puzzle") return false;
        for (Players p : people) {
            auto* dice = (*screen)[p];
            if (!dice || !dice->diceButton || !dice->diceButton->IsInteractable()) continue;
            if (dice->transition.state() != UI::Screens::Screen::Transition::State::Shown) continue;
            const auto r = engine::ui::RectTransformUtility::ScreenRect(*dice->diceButton->gameObject().transformAs<engine::ui::RectTransform>(), nullptr);
            engine::Input::Tap(r.center(), 3);
            ++result.dieTaps;
            return true;
        }
        const int active = board->ActivePlayerIndex();
        const bool person = std::find(people.begin(), people.end(), Players(active)) != people.end();
        if (active >= 0 && person && board->GetState() == Puzzles::RoundFrame::State::WaitMove) {
            const auto at = mapTap ? mapTap() : std::optional<engine::Vec2>(engine::Vec2{960, 540});
            if (!at) return false;
            engine::Input::Tap(*at, 4);
            ++result.mapTaps;
            return true;
        }
        return false;
    }
};

// The fixture: a fresh data folder per test and a clean test board.
class BoardRunTest : public BotRunTest {
protected:
    void SetUp() override {
        BotRunTest::SetUp();
        TestBoard::Reset();
    }
    void TearDown() override {
        TestBoard::Reset();
        Games::LevelRegistry::Unregister(TestBoard::Id);
        BotRunTest::TearDown();
    }
};

} // namespace Quorrel::Frolix::Testing
