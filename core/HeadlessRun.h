#pragma once
// The headless runs of the game, driven frame by frame by the caller: the launch to the main
// screen, and one quick game of bots played to its results. A popup that waits for a person
// (the privacy consent) is answered as a person would.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Players.h"

namespace Quorrel::Frolix::Games {
class Level;
}

namespace Quorrel::Frolix::General::Common {

class Puzzle;

struct HeadlessRun {
    struct Outcome {
        int exitCode = 0;   // 0 done, 1 failed, 2 bad request
        std::string json;   // one line, empty on failure
        std::string error;  // message for stderr
    };
    struct LevelRequest {
        std::string level;
        std::optional<int> variant;
        int players = 4;
        std::string difficulty = "medium";
        double maxSeconds = 600;
        std::optional<double> skipAfter;
        std::uint32_t seed = 0;
    };
    struct BoardRequest {
        std::string board;                 // as LevelRegistry::BoardIds spells it
        int players = 4;
        std::string difficulty = "medium";
        bool withoutMiniGames = false;
        std::vector<std::string> levels;   // the minigame pool; empty: the catalogue's random pick
        std::optional<int> variant;        // the board's scene
        double maxSeconds = 7200;
        std::optional<double> skipAfter;
        std::uint32_t seed = 0;
        std::function<void()> afterBoot;   // e.g. catalogue records of a board of the tests
        std::vector<Enums::Players> people;  // seats of people (tests drive their taps)
        // As the tournament run's: a stop some simulated seconds after the start, and Continue on the save.
        std::optional<double> quitAfter;
        std::optional<double> leaveAfter;
        bool resume = false;               // the main menu's board button, Continue on the saved board
    };
    struct TournamentRequest {
        int cups = 3;                      // as the cups popup offers them
        int players = 4;
        std::string difficulty = "medium";
        std::vector<std::string> levels;   // the pool; empty: the catalogue's random pick
        double maxSeconds = 7200;
        std::optional<double> skipAfter;
        std::uint32_t seed = 0;
        // Simulated seconds after the main menu's button at which the app pauses and quits as a phone does.
        std::optional<double> quitAfter;
        // The same moment, the screen's pause menu (Home where it has none), then Home.
        std::optional<double> leaveAfter;
        bool resume = false;               // Continue on the saved tournament instead of a new one
    };
    using Tick = std::function<void()>;

    // Frames allowed for the launch (simulated seconds).
    static constexpr double BootSeconds = 120;

    // The bootstrap scene must be loaded already.
    static Outcome Boot(const Tick& tick);
    static Outcome PlayLevel(const LevelRequest& request, const Tick& tick);
    // A board challenge of bots to its podium, then Home (HeadlessBoardRun.cpp).
    static Outcome PlayBoard(const BoardRequest& request, const Tick& tick);
    // A tournament of bots from the main menu's button to its podium, then Home (HeadlessTournamentRun.cpp).
    static Outcome PlayTournament(const TournamentRequest& request, const Tick& tick);
    // A seat's progress on its board as the continue popup counts it; none for a seat out of play.
    static std::optional<int> SeatProgress(Puzzle& puzzle, Enums::Players colour);
    // Ticks until `done` or until `seconds` of simulated time have passed; false on time-out.
    static bool TickUntil(const Tick& tick, double seconds, const std::function<bool()>& done);
    // Presses the running minigame's skip once it has been offered for `skipAfter` seconds.
    static void PressSkipWhenDue(Games::Level& level, double skipAfter, std::optional<double>& offeredSince);
    // The taps that carry a challenge's minigame on, one per frame: Next on its results, then (in a
    // minigame's scene) the loading screen's prompt and the skip once due.
    static void PressOn(const std::optional<double>& skipAfter, std::optional<double>& skipOffered, bool inMiniGame);
    // Answers the popups that wait for a person; the runs call it every frame.
    static void AnswerPopups();
    // The stop of --leave-after and --quit-after for the board and tournament runs: a quit does
    // nothing here (the caller pauses the app as a phone does); a leave takes the shown screen's
    // pause menu to Home (the minigame's, the board's, the results' Home, else the manager's) and
    // waits for the main menu. Answers the screen the run stood on.
    static std::string LeaveWhereItStands(bool quit, const Tick& tick);
};

} // namespace Quorrel::Frolix::General::Common
