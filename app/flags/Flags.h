#pragma once
// The `frolix` command line: one table of flag descriptors, parsed by a pure function.
// New flags are new rows in the table (Flags.cpp) and new fields in AppOptions; usage text follows the table.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    std::string dataDir;                 // empty: the default folder (headless: a new temporary one)
    std::string assetsDir;               // empty: the assets the build was made with
    std::optional<std::int64_t> seed;    // seeds engine::Random and every generator that follows it
    std::optional<std::int64_t> frames;  // frames to run before quitting
    std::string screenshot;              // PNG to save; empty: none
    std::optional<double> at;            // simulated seconds for the screenshot; unset: the last frame
    bool boot = false;                   // headless: launch to the main screen, pause and quit
    std::string level;                   // headless: play this minigame with bots
    std::optional<std::int64_t> variant; // the level's scene variant (0-based); unset: as the game picks
    std::int64_t players = 4;            // bot seats of the headless level run
    std::string difficulty = "medium";   // bot strength of the headless level run
    double maxSeconds = 600;             // simulated seconds before an unfinished level run fails
    std::optional<double> skipAfter;     // press skip this many seconds after it is offered
    bool listLevels = false;             // print the registered minigame ids and exit
    std::string board;                   // headless: play this board with bots to its podium
    bool withoutMiniGames = false;       // the board's rounds follow one another without minigames
    std::vector<std::string> levels;     // the board's minigame pool; empty: a random pick
    bool listBoards = false;             // print the registered board ids and exit
    bool maxSecondsGiven = false;        // --max-seconds was given (else 600 a level, 7200 a board or tournament)
    std::optional<std::int64_t> tournament;  // headless: a tournament of bots to this many cups
    std::optional<double> quitAfter;     // the tournament run pauses and quits this many seconds after the menu tap
    std::optional<double> leaveAfter;    // the same moment, the screen's pause menu, then Home
    bool resume = false;                 // the tournament run continues its save
    bool playersGiven = false;           // --players was given (a resumed run takes its seats from the save)
    std::optional<std::string> scene;    // load this registered scene first, in the window or headless
};

enum class FlagKind { None, Int, Float, String, Path, Enum };

// A parsed value: `i` for Int, `f` for Float, `s` for String, Path and Enum.
struct FlagValue {
    std::int64_t i = 0;
    double f = 0;
    std::string s;
};

struct FlagSpec {
    std::string_view name;       // with its dashes: "--seed"
    FlagKind kind = FlagKind::None;
    std::string_view valueName;  // shown in the usage: "N", "DIR"
    std::string_view help;
    std::function<void(AppOptions&, const FlagValue&)> apply;
    // Limits on Int and Float values; choices of an Enum.
    std::optional<double> min;
    std::optional<double> max;
    std::vector<std::string_view> choices;

    bool TakesValue() const { return kind != FlagKind::None; }
};

// Row makers for the table; each wraps a typed handler.
FlagSpec SwitchFlag(std::string_view name, std::string_view help, std::function<void(AppOptions&)> apply);
FlagSpec IntFlag(std::string_view name, std::string_view valueName, std::string_view help,
                 std::function<void(AppOptions&, std::int64_t)> apply, std::optional<double> min = std::nullopt,
                 std::optional<double> max = std::nullopt);
FlagSpec FloatFlag(std::string_view name, std::string_view valueName, std::string_view help,
                   std::function<void(AppOptions&, double)> apply, std::optional<double> min = std::nullopt,
                   std::optional<double> max = std::nullopt);
// String takes any text, the empty one too; Path must not be empty.
FlagSpec StringFlag(std::string_view name, std::string_view valueName, std::string_view help,
                    std::function<void(AppOptions&, const std::string&)> apply);
FlagSpec PathFlag(std::string_view name, std::string_view valueName, std::string_view help,
                  std::function<void(AppOptions&, const std::string&)> apply);
FlagSpec EnumFlag(std::string_view name, std::string_view valueName, std::vector<std::string_view> choices,
                  std::string_view help, std::function<void(AppOptions&, const std::string&)> apply);

// Every flag `frolix` knows, in the order the usage lists them.
const std::vector<FlagSpec>& FlagTable();

enum class ParseOutcome {
    Run,    // go on with `options`
    Help,   // print `message` (the usage) to stdout, exit 0
    Error,  // print `message` to stderr, exit 2
};

struct ParseResult {
    ParseOutcome outcome = ParseOutcome::Run;
    AppOptions options;
    std::string message;

    bool ShouldExit() const { return outcome != ParseOutcome::Run; }
    int ExitCode() const { return outcome == ParseOutcome::Error ? 2 : 0; }
};

// `args` excludes the program name. Accepts "--flag value" and "--flag=value"; a repeated flag keeps its last value.
ParseResult ParseFlags(std::span<const std::string> args);
// The same from main's arguments past the program name: ParseFlags(argc - 1, argv + 1).
ParseResult ParseFlags(int count, const char* const* args);
// The same against another table (tests).
ParseResult ParseFlags(std::span<const std::string> args, const std::vector<FlagSpec>& table);

// Usage text generated from the table.
std::string Usage();
std::string Usage(const std::vector<FlagSpec>& table);

} // namespace app
