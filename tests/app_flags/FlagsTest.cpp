/*
 * Tests the command-line parser from argument list to ParseResult: the outcome, the exit code, the
 * message and the filled options. Two tables of cases cover accepted and refused lists, and
 * further tests check the help text, the shape of the shipped flag table and the argc/argv form.
 * The last test hands the parser a small table of its own, to reach row kinds the shipped one
 * lacks. Refusals are compared by exact first line, so a change of wording in the parser must be
 * made here too.
 */
#include "app/flags/Flags.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using app::AppOptions;
using app::ParseFlags;
using app::ParseOutcome;

// Takes the arguments without a program name, as the parser expects them.
app::ParseResult Parse(std::vector<std::string> args) { return ParseFlags(std::span<const std::string>(args)); }

// A message with no line break comes back whole, because find then gives npos and substr takes
// everything.
std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

// One accepted list: `expect` judges the resulting options and `what` labels the row in a failure.
struct GoodCase {
    std::vector<std::string> args;
    std::function<bool(const AppOptions&)> expect;
    const char* what;
};

TEST(AppFlags, GoodArgumentListsFillTheOptions) {
    // The rows also fix how values are read. Both "--flag value" and "--flag=value" work, a
    // separate value may contain '=', "-7" after --seed is a value although it starts with a dash,
    // and the last of two repeats wins. Flags that depend on each other may come in either order,
    // as with --at before --screenshot.
    const std::vector<GoodCase> cases = {
        {{}, [](const AppOptions& o) { return !o.headless && o.dataDir.empty() && !o.seed && !o.frames && !o.at; }, "no flags"},
        {{"--headless"}, [](const AppOptions& o) { return o.headless; }, "headless"},
        {{"--data-dir", "/tmp/x y"}, [](const AppOptions& o) { return o.dataDir == "/tmp/x y"; }, "data dir with a space"},
        {{"--data-dir=rel/dir"}, [](const AppOptions& o) { return o.dataDir == "rel/dir"; }, "inline value"},
        {{"--assets", "a=b"}, [](const AppOptions& o) { return o.assetsDir == "a=b"; }, "'=' inside a separate value"},
        {{"--seed", "42"}, [](const AppOptions& o) { return o.seed == 42; }, "seed"},
        {{"--seed", "-7"}, [](const AppOptions& o) { return o.seed == -7; }, "negative seed is a value, not a flag"},
        {{"--seed", "9223372036854775807"}, [](const AppOptions& o) { return o.seed == INT64_MAX; }, "largest seed"},
        {{"--seed", "1", "--seed", "2"}, [](const AppOptions& o) { return o.seed == 2; }, "last repeat wins"},
        {{"--frames", "1"}, [](const AppOptions& o) { return o.frames == 1; }, "smallest frame count"},
        {{"--screenshot", "f.png"}, [](const AppOptions& o) { return o.screenshot == "f.png" && !o.at; }, "screenshot at the last frame"},
        {{"--screenshot", "f.png", "--at", "1.5"}, [](const AppOptions& o) { return o.at == 1.5; }, "screenshot at a time"},
        {{"--at=0", "--screenshot=f.png"}, [](const AppOptions& o) { return o.at == 0.0; }, "--at before --screenshot"},
        {{"--headless", "--frames", "120", "--screenshot", "f.png", "--seed", "3", "--data-dir", "d", "--assets", "a"},
         [](const AppOptions& o) {
             return o.headless && o.frames == 120 && o.screenshot == "f.png" && o.seed == 3 && o.dataDir == "d" && o.assetsDir == "a";
         },
         "all together"},
        {{"--headless", "--boot"}, [](const AppOptions& o) { return o.boot && o.level.empty(); }, "boot"},
        {{"--headless", "--level", "Bombers"},
         [](const AppOptions& o) {
             // Only --level is given, so these are the defaults: four players, medium difficulty
             // and a cap of 600 seconds.
             return o.level == "Bombers" && o.players == 4 && o.difficulty == "medium" && o.maxSeconds == 600 &&
                    !o.variant && !o.skipAfter;
         },
         "level with its defaults"},
        {{"--headless", "--level", "Bombers", "--variant", "2", "--players", "1", "--difficulty", "hard",
          "--max-seconds", "30", "--skip-after", "0"},
         [](const AppOptions& o) {
             // One player is the lowest count allowed, and zero is a legal skip time.
             return o.variant == 2 && o.players == 1 && o.difficulty == "hard" && o.maxSeconds == 30 && o.skipAfter == 0.0;
         },
         "level with every option"},
        {{"--list-levels"}, [](const AppOptions& o) { return o.listLevels; }, "list of levels"},
        {{"--scene", "Snake"}, [](const AppOptions& o) { return o.scene == "Snake" && !o.headless; }, "scene in the window"},
        {{"--headless", "--scene=Snake", "--frames", "30"}, [](const AppOptions& o) { return o.scene == "Snake" && o.frames == 30; },
         "scene headless"},
        {{"--headless", "--board", "Ludo"},
         [](const AppOptions& o) {
             // The cap depends on the mode: with no --max-seconds a board gets 7200 where a level
             // gets 600.
             return o.board == "Ludo" && o.maxSeconds == 7200 && !o.withoutMiniGames && o.levels.empty();
         },
         "board with its defaults"},
        {{"--headless", "--board", "Ludo", "--without-minigames", "--variant", "0", "--skip-after", "2", "--max-seconds",
          "90", "--players", "2"},
         [](const AppOptions& o) {
             // An explicit cap of 90 replaces the board's 7200, and variant 0 is accepted.
             return o.withoutMiniGames && o.variant == 0 && o.skipAfter == 2.0 && o.maxSeconds == 90 && o.players == 2;
         },
         "board without minigames, every option"},
        {{"--headless", "--board", "Ludo", "--levels", "Race,,TicTacToe,"},
         [](const AppOptions& o) { return o.levels == std::vector<std::string>{"Race", "TicTacToe"}; },
         "board with a minigame pool"},
        {{"--list-boards"}, [](const AppOptions& o) { return o.listBoards; }, "list of boards"},
        {{"--headless", "--tournament", "5", "--levels", "Memory,TicTacToe", "--skip-after", "3"},
         [](const AppOptions& o) {
             // A tournament shares the board's cap of 7200. The pool keeps the order of the list,
             // and empty entries are dropped: "Race,,TicTacToe," in the row further up leaves two
             // names.
             return o.tournament == 5 && o.maxSeconds == 7200 && o.skipAfter == 3.0 &&
                    o.levels == std::vector<std::string>{"Memory", "TicTacToe"};
         },
         "tournament with its pool and the board's default cap"},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        // EXPECT rather than ASSERT lets the loop go on, so one run shows each broken row with its
        // label and the parser's message.
        EXPECT_EQ(r.outcome, ParseOutcome::Run) << c.what << ": " << r.message;
        EXPECT_EQ(r.ExitCode(), 0) << c.what;
        EXPECT_FALSE(r.ShouldExit()) << c.what;
        EXPECT_TRUE(c.expect(r.options)) << c.what;
    }
}

TEST(AppFlags, BadArgumentListsExitTwoNamingTheFlag) {
    // Each row pairs a list with the first line it must produce. Names are case-sensitive, and an
    // unknown flag is reported without its "=3". A value starting with "--" counts as missing, so
    // "--data-dir --headless" is refused. Text that is no number and a number too large get
    // different messages: twenty nines exceed the 64-bit maximum of 9223372036854775807. In a
    // conflict the names need not follow the typed order: "--scene Snake --boot" reports --boot
    // first. With --resume, --players 4 is refused although 4 is the usual default, so giving the
    // flag is what counts.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--no-such-flag"}, "frolix: unknown flag '--no-such-flag'"},
        {{"--no-such-flag=3"}, "frolix: unknown flag '--no-such-flag'"},
        {{"--headless", "--Headless"}, "frolix: unknown flag '--Headless'"},
        {{"-h"}, "frolix: unexpected argument '-h'"},
        {{"stray"}, "frolix: unexpected argument 'stray'"},
        {{"--"}, "frolix: unexpected argument '--'"},
        {{"--seed", "x"}, "frolix: --seed needs a whole number, got 'x'"},
        {{"--seed", "1.5"}, "frolix: --seed needs a whole number, got '1.5'"},
        {{"--seed", "12abc"}, "frolix: --seed needs a whole number, got '12abc'"},
        {{"--seed="}, "frolix: --seed needs a whole number, got ''"},
        {{"--seed", "99999999999999999999"}, "frolix: --seed is out of range, got '99999999999999999999'"},
        {{"--seed"}, "frolix: --seed needs a value (N)"},
        {{"--data-dir", "--headless"}, "frolix: --data-dir needs a value (DIR)"},
        {{"--data-dir="}, "frolix: --data-dir needs a path, got ''"},
        {{"--frames", "0"}, "frolix: --frames must be at least 1, got '0'"},
        {{"--frames", "-3"}, "frolix: --frames must be at least 1, got '-3'"},
        {{"--screenshot", "f.png", "--at", "soon"}, "frolix: --at needs a number, got 'soon'"},
        {{"--screenshot", "f.png", "--at", "nan"}, "frolix: --at needs a number, got 'nan'"},
        {{"--screenshot", "f.png", "--at", "inf"}, "frolix: --at needs a number, got 'inf'"},
        {{"--screenshot", "f.png", "--at", "-1"}, "frolix: --at must be at least 0, got '-1'"},
        {{"--at", "2"}, "frolix: --at needs --screenshot"},
        {{"--headless=yes"}, "frolix: --headless takes no value, got 'yes'"},
        {{"--screenshot"}, "frolix: --screenshot needs a value (FILE)"},
        {{"--boot"}, "frolix: --boot needs --headless"},
        {{"--level", "Bombers"}, "frolix: --level needs --headless"},
        {{"--headless", "--boot", "--level", "Bombers"}, "frolix: --boot and --level cannot be used together"},
        {{"--headless", "--level", "Race", "--scene", "Snake"}, "frolix: --level and --scene cannot be used together"},
        {{"--headless", "--scene", "Snake", "--boot"}, "frolix: --boot and --scene cannot be used together"},
        {{"--scene"}, "frolix: --scene needs a value (NAME)"},
        {{"--headless", "--variant", "1"}, "frolix: --variant needs --level or --board"},
        {{"--board", "Ludo"}, "frolix: --board needs --headless"},
        {{"--headless", "--level", "Race", "--board", "Ludo"}, "frolix: --level and --board cannot be used together"},
        {{"--headless", "--boot", "--board", "Ludo"}, "frolix: --boot and --board cannot be used together"},
        {{"--headless", "--without-minigames"}, "frolix: --without-minigames needs --board"},
        {{"--headless", "--level", "Race", "--levels", "Race"}, "frolix: --levels needs --board or --tournament"},
        {{"--headless", "--skip-after", "1"}, "frolix: --skip-after needs --level, --board or --tournament"},
        {{"--tournament", "3"}, "frolix: --tournament needs --headless"},
        {{"--headless", "--board", "Ludo", "--tournament", "3"}, "frolix: --board and --tournament cannot be used together"},
        {{"--headless", "--tournament", "3", "--level", "Race"}, "frolix: --level and --tournament cannot be used together"},
        {{"--headless", "--tournament", "3", "--variant", "1"}, "frolix: --variant needs --level or --board"},
        {{"--headless", "--tournament", "3", "--without-minigames"}, "frolix: --without-minigames needs --board"},
        {{"--headless", "--level", "Race", "--quit-after", "5"}, "frolix: --quit-after needs --board or --tournament"},
        {{"--headless", "--boot", "--resume"}, "frolix: --resume needs --board or --tournament"},
        {{"--headless", "--board", "Ludo", "--resume", "--without-minigames"},
         "frolix: --without-minigames cannot be used with --resume"},
        {{"--headless", "--board", "Ludo", "--resume", "--variant", "1"}, "frolix: --variant cannot be used with --resume"},
        {{"--headless", "--tournament", "3", "--leave-after", "5", "--quit-after", "5"},
         "frolix: --leave-after and --quit-after cannot be used together"},
        {{"--headless", "--tournament", "3", "--resume", "--players", "4"}, "frolix: --players cannot be used with --resume"},
        {{"--headless", "--tournament", "3", "--resume", "--levels", "Race"}, "frolix: --levels cannot be used with --resume"},
        {{"--headless", "--level", "Bombers", "--players", "5"}, "frolix: --players must be at most 4, got '5'"},
        {{"--headless", "--level", "Bombers", "--players", "0"}, "frolix: --players must be at least 1, got '0'"},
    };
    for (const auto& [args, expected] : cases) {
        auto r = Parse(args);
        EXPECT_EQ(r.outcome, ParseOutcome::Error) << expected;
        // Bad usage exits with 2, which a script can tell from the 0 of a normal run or of the
        // help.
        EXPECT_EQ(r.ExitCode(), 2) << expected;
        EXPECT_TRUE(r.ShouldExit()) << expected;
        // Only the first line is compared, since more text may follow; the next check looks for
        // the pointer to the help anywhere in the message.
        EXPECT_EQ(FirstLine(r.message), expected);
        EXPECT_NE(r.message.find("frolix --help"), std::string::npos) << "points at the help: " << expected;
    }
}

TEST(AppFlags, HelpExitsZeroWithUsageFromTheTable) {
    // The unknown flag after --help would be an error by itself, so this shows that the help
    // request wins over it.
    auto r = Parse({"--headless", "--help", "--no-such-flag"});
    EXPECT_EQ(r.outcome, ParseOutcome::Help);
    EXPECT_EQ(r.ExitCode(), 0);
    // Help and a normal run share exit code 0; ShouldExit is what keeps the app from starting
    // here.
    EXPECT_TRUE(r.ShouldExit());
    EXPECT_EQ(r.message, app::Usage());
    for (const auto& spec : app::FlagTable()) {
        std::string head(spec.name);
        // Builds the heading the usage must contain: "--seed N" for a flag with a value, the bare
        // name for a switch such as --headless.
        if (spec.TakesValue()) head += " " + std::string(spec.valueName);
        EXPECT_NE(r.message.find(head), std::string::npos) << head;
        EXPECT_NE(r.message.find(std::string(spec.help)), std::string::npos) << spec.name;
    }
}

// Checks rules that each row of the shipped table must keep, so a new flag is covered as soon as
// it is added.
TEST(AppFlags, EveryFlagHasAUniqueNameHelpAndHandler) {
    std::set<std::string_view> names;
    for (const auto& spec : app::FlagTable()) {
        EXPECT_TRUE(spec.name.starts_with("--")) << spec.name;
        // A name containing '=' would clash with the inline form, where '=' divides the name from
        // its value.
        EXPECT_EQ(spec.name.find('='), std::string_view::npos) << spec.name;
        // insert reports false in `second` when the name is already in the set.
        EXPECT_TRUE(names.insert(spec.name).second) << "repeated " << spec.name;
        EXPECT_FALSE(spec.help.empty()) << spec.name;
        EXPECT_TRUE(bool(spec.apply)) << spec.name;
        // A flag that takes a value needs a placeholder, which the usage and the "needs a value
        // (N)" message print; a switch must have none.
        EXPECT_EQ(spec.TakesValue(), !spec.valueName.empty()) << spec.name;
    }
}

TEST(AppFlags, MainArgumentsPastTheProgramName) {
    const char* argv[] = {"frolix", "--no-such-flag", "--seed", "5"};
    // The count covers only what follows the program name: three strings from argv + 1.
    EXPECT_EQ(FirstLine(ParseFlags(3, argv + 1).message), "frolix: unknown flag '--no-such-flag'");
    auto r = ParseFlags(2, argv + 2);
    ASSERT_EQ(r.outcome, ParseOutcome::Run) << r.message;
    EXPECT_EQ(r.options.seed, 5);
    // argv + 4 points one past the last element, which is legal to form but not to read. With a
    // count of 0 nothing is read, and an empty list is a normal run.
    EXPECT_EQ(ParseFlags(0, argv + 4).outcome, ParseOutcome::Run);
}

// Kinds the shipped table has no row for yet, on a table of their own.
TEST(AppFlags, EnumAndStringRows) {
    // The rows borrow existing option fields as places to store their values: --mode writes to
    // screenshot, --name to assetsDir and --count to frames.
    const std::vector<app::FlagSpec> table = {
        app::EnumFlag("--mode", "MODE", {"menu", "board"}, "what to play",
                      [](AppOptions& o, const std::string& v) { o.screenshot = v; }),
        app::StringFlag("--name", "TEXT", "a name", [](AppOptions& o, const std::string& v) { o.assetsDir = v; }),
        app::IntFlag("--count", "N", "a count", [](AppOptions& o, std::int64_t v) { o.frames = v; }, 0, 10),
    };
    auto parse = [&](std::vector<std::string> args) { return ParseFlags(std::span<const std::string>(args), table); };

    // An empty text is fine for a plain string row, whereas the shipped --data-dir refuses one.
    // The 10 is the top of the range 0 to 10, so the upper limit is included.
    auto ok = parse({"--mode", "board", "--name=", "--count", "10"});
    ASSERT_EQ(ok.outcome, ParseOutcome::Run) << ok.message;
    EXPECT_EQ(ok.options.screenshot, "board");
    EXPECT_EQ(ok.options.assetsDir, "");
    EXPECT_EQ(ok.options.frames, 10);

    // Choices are matched by exact case, and the message lists them in table order.
    EXPECT_EQ(FirstLine(parse({"--mode", "Board"}).message), "frolix: --mode must be one of menu, board, got 'Board'");
    EXPECT_EQ(FirstLine(parse({"--count", "11"}).message), "frolix: --count must be at most 10, got '11'");
    // A table passed in replaces the shipped one and does not extend it, so even --headless is
    // unknown here.
    EXPECT_EQ(FirstLine(parse({"--headless"}).message), "frolix: unknown flag '--headless'");
    // The usage adds an enum row's choices in brackets after its help text.
    EXPECT_NE(app::Usage(table).find("--mode MODE  what to play (menu, board)"), std::string::npos) << app::Usage(table);
}

}  // namespace
