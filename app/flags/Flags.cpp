/*
 * Turns the command line into AppOptions, driven by a table of flag descriptions. For each
 * argument ParseFlags finds the matching FlagSpec, converts and range-checks the text into a
 * FlagValue, and lets the spec's apply function write it to the options. Rules between flags are
 * checked only after the last argument, since flags may come in any order, and the first error
 * ends the parse. Usage prints its help from the same table, so a flag added there is both parsed
 * and documented.
 */
#include "app/flags/Flags.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace app {
namespace {

constexpr std::string_view kProgram = "frolix";

// The quotes keep an empty value visible in a message, as ''.
std::string Quote(std::string_view s) { return fmt::format("'{}'", s); }

// Trims a limit such as 1.0 to "1" for messages.
std::string LimitText(double v) { return fmt::format("{}", v); }

}  // namespace

// Leaves the kind at the default of FlagSpec. The wrapper drops the value it is given, so switches
// can be applied through the same call as flags with a value.
FlagSpec SwitchFlag(std::string_view name, std::string_view help, std::function<void(AppOptions&)> apply) {
    FlagSpec f;
    f.name = name;
    f.help = help;
    f.apply = [apply = std::move(apply)](AppOptions& o, const FlagValue&) { apply(o); };
    return f;
}

// The limits are inclusive and optional; ConvertValue checks them, so apply only sees a number in
// range.
FlagSpec IntFlag(std::string_view name, std::string_view valueName, std::string_view help,
                 std::function<void(AppOptions&, std::int64_t)> apply, std::optional<double> min,
                 std::optional<double> max) {
    FlagSpec f;
    f.name = name;
    f.kind = FlagKind::Int;
    f.valueName = valueName;
    f.help = help;
    f.apply = [apply = std::move(apply)](AppOptions& o, const FlagValue& v) { apply(o, v.i); };
    f.min = min;
    f.max = max;
    return f;
}

FlagSpec FloatFlag(std::string_view name, std::string_view valueName, std::string_view help,
                   std::function<void(AppOptions&, double)> apply, std::optional<double> min,
                   std::optional<double> max) {
    FlagSpec f;
    f.name = name;
    f.kind = FlagKind::Float;
    f.valueName = valueName;
    f.help = help;
    f.apply = [apply = std::move(apply)](AppOptions& o, const FlagValue& v) { apply(o, v.f); };
    f.min = min;
    f.max = max;
    return f;
}

namespace {

// Shared by the string, path and enum flags: all three hand their text on in v.s, and only the
// kind decides how ConvertValue checks it.
FlagSpec TextFlag(FlagKind kind, std::string_view name, std::string_view valueName, std::string_view help,
                  std::function<void(AppOptions&, const std::string&)> apply) {
    FlagSpec f;
    f.name = name;
    f.kind = kind;
    f.valueName = valueName;
    f.help = help;
    f.apply = [apply = std::move(apply)](AppOptions& o, const FlagValue& v) { apply(o, v.s); };
    return f;
}

}  // namespace

FlagSpec StringFlag(std::string_view name, std::string_view valueName, std::string_view help,
                    std::function<void(AppOptions&, const std::string&)> apply) {
    return TextFlag(FlagKind::String, name, valueName, help, std::move(apply));
}

FlagSpec PathFlag(std::string_view name, std::string_view valueName, std::string_view help,
                  std::function<void(AppOptions&, const std::string&)> apply) {
    return TextFlag(FlagKind::Path, name, valueName, help, std::move(apply));
}

// The choices serve three times: ConvertValue compares against them exactly, case included, its
// error message lists them, and Usage adds them to the help text.
FlagSpec EnumFlag(std::string_view name, std::string_view valueName, std::vector<std::string_view> choices,
                  std::string_view help, std::function<void(AppOptions&, const std::string&)> apply) {
    FlagSpec f = TextFlag(FlagKind::Enum, name, valueName, help, std::move(apply));
    f.choices = std::move(choices);
    return f;
}

// Built once, on the first call, and shared afterwards, so pointers into it stay valid for the
// rest of the run. The order of the entries is their order in the help.
const std::vector<FlagSpec>& FlagTable() {
    static const std::vector<FlagSpec> table = {
        SwitchFlag("--headless", "run on a simulated clock without a window, as fast as the CPU allows",
                   [](AppOptions& o) { o.headless = true; }),
        PathFlag("--data-dir", "DIR", "app data folder (default: $XDG_DATA_HOME/frolix; headless: a new temporary folder)",
                 [](AppOptions& o, const std::string& v) { o.dataDir = v; }),
        PathFlag("--assets", "DIR", "folder of the data assets (default: the assets the build was made with)",
                 [](AppOptions& o, const std::string& v) { o.assetsDir = v; }),
        IntFlag("--seed", "N", "seed every random generator, so a headless run replays exactly",
                [](AppOptions& o, std::int64_t v) { o.seed = v; }),
        IntFlag("--frames", "N", "quit after N frames", [](AppOptions& o, std::int64_t v) { o.frames = v; }, 1),
        PathFlag("--screenshot", "FILE", "save a frame as a PNG file",
                 [](AppOptions& o, const std::string& v) { o.screenshot = v; }),
        FloatFlag("--at", "SECONDS", "with --screenshot: simulated time of the frame to save (default: the last frame)",
                  [](AppOptions& o, double v) { o.at = v; }, 0),
        SwitchFlag("--boot", "with --headless: launch to the main menu, then pause and quit as a phone does",
                   [](AppOptions& o) { o.boot = true; }),
        StringFlag("--level", "ID", "with --headless: play this minigame with bots to its results and print them",
                   [](AppOptions& o, const std::string& v) { o.level = v; }),
        IntFlag("--variant", "N", "with --level: the map variant to play (0 is the first)",
                [](AppOptions& o, std::int64_t v) { o.variant = v; }, 0),
        IntFlag("--players", "N", "with --level, --board or --tournament: bot seats, the first N colours (default 4); 1 on a level that "
                "needs two, a board or a tournament exits 2",
                [](AppOptions& o, std::int64_t v) {
                    // The mark tells an explicit --players 4 from the default of 4;
                    // CheckCombination needs that to refuse the flag beside --resume.
                    o.players = v;
                    o.playersGiven = true;
                }, 1, 4),
        EnumFlag("--difficulty", "LEVEL", {"easy", "medium", "hard"}, "with a headless run: bot strength (default medium)",
                 [](AppOptions& o, const std::string& v) { o.difficulty = v; }),
        FloatFlag("--max-seconds", "S",
                  "with --level, --board or --tournament: simulated seconds before an unfinished run fails "
                  "(default 600, a board or tournament 7200)",
                  [](AppOptions& o, double v) {
                      // With the mark, an explicit --max-seconds 600 stays 600 for a board or
                      // tournament instead of being raised to 7200.
                      o.maxSeconds = v;
                      o.maxSecondsGiven = true;
                  }, 1),
        FloatFlag("--skip-after", "S", "with --level, --board or --tournament: press skip S seconds after it is offered (default: never)",
                  [](AppOptions& o, double v) { o.skipAfter = v; }, 0),
        SwitchFlag("--list-levels", "print the registered minigame ids and exit",
                   [](AppOptions& o) { o.listLevels = true; }),
        StringFlag("--board", "ID", "with --headless: play this board with bots to its podium, go home and print it",
                   [](AppOptions& o, const std::string& v) { o.board = v; }),
        SwitchFlag("--without-minigames", "with --board: rounds follow one another without minigames",
                   [](AppOptions& o) { o.withoutMiniGames = true; }),
        StringFlag("--levels", "A,B", "with --board or --tournament: the minigames played (default: a random pick)",
                   [](AppOptions& o, const std::string& v) {
                       // A repeated --levels replaces the earlier list instead of adding to it.
                       o.levels.clear();
                       // Splits at commas and skips empty parts. For "A,,B" `at` goes 0, 2, 3: A
                       // is cut at comma 1, the part at 2 is empty, and B runs to the end at 4,
                       // after which `at` is 5 and the loop stops. The min turns "no comma found"
                       // into the end of the text.
                       for (std::size_t at = 0; at <= v.size();) {
                           const std::size_t comma = std::min(v.find(',', at), v.size());
                           if (comma > at) o.levels.push_back(v.substr(at, comma - at));
                           at = comma + 1;
                       }
                   }),
        IntFlag("--tournament", "CUPS",
                "with --headless: a tournament of bots to CUPS cups (as the cups popup offers), played to its podium, "
                "then Home; prints it",
                [](AppOptions& o, std::int64_t v) { o.tournament = v; }),
        FloatFlag("--quit-after", "S",
                  "with --board or --tournament: S simulated seconds after the start, pause and quit as a phone does; "
                  "prints where the run stood",
                  [](AppOptions& o, double v) { o.quitAfter = v; }, 0),
        FloatFlag("--leave-after", "S",
                  "with --board or --tournament: S simulated seconds after the start, that screen's pause menu (or Home), "
                  "then Home; prints where the run stood",
                  [](AppOptions& o, double v) { o.leaveAfter = v; }, 0),
        SwitchFlag("--resume", "with --board or --tournament: Continue on the saved board or tournament of --data-dir, "
                   "played to its podium",
                   [](AppOptions& o) { o.resume = true; }),
        StringFlag("--scene", "NAME",
                   "load this registered scene first, in the window or headless (Snake: the keyboard snake); "
                   "an unknown name exits 2",
                   [](AppOptions& o, const std::string& v) { o.scene = v; }),
        SwitchFlag("--list-boards", "print the registered board ids and exit",
                   [](AppOptions& o) { o.listBoards = true; }),
        SwitchFlag("--help", "print this help and exit", [](AppOptions&) {}),
    };
    return table;
}

namespace {

// Matches the whole name, so abbreviations are not accepted. The pointer is into the table and
// lives as long as it does.
const FlagSpec* FindFlag(const std::vector<FlagSpec>& table, std::string_view name) {
    for (const auto& spec : table)
        if (spec.name == name) return &spec;
    return nullptr;
}

// Turns the text of a value into `out`; on failure returns the message, without the program prefix.
std::optional<std::string> ConvertValue(const FlagSpec& spec, const std::string& text, FlagValue& out) {
    // from_chars ignores the locale and skips neither spaces nor a leading plus, so " 5" and "+5"
    // are refused.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    switch (spec.kind) {
    case FlagKind::None:
        return std::nullopt;
    case FlagKind::Int: {
        // Range errors are caught first: digits that do not fit 64 bits are a number, and "needs a
        // whole number" would mislead.
        auto [ptr, ec] = std::from_chars(first, last, out.i);
        if (ec == std::errc::result_out_of_range)
            return fmt::format("{} is out of range, got {}", spec.name, Quote(text));
        // A parse that stops early is refused through `ptr != last`: "12x" converts to 12 but
        // leaves the x unread.
        if (ec != std::errc() || ptr != last || text.empty())
            return fmt::format("{} needs a whole number, got {}", spec.name, Quote(text));
        // The limits are stored as doubles for both number kinds, so the integer is converted for
        // the comparison. With --players, 4 passes and 5 is answered with "must be at most 4".
        if (spec.min && double(out.i) < *spec.min)
            return fmt::format("{} must be at least {}, got {}", spec.name, LimitText(*spec.min), Quote(text));
        if (spec.max && double(out.i) > *spec.max)
            return fmt::format("{} must be at most {}, got {}", spec.name, LimitText(*spec.max), Quote(text));
        return std::nullopt;
    }
    case FlagKind::Float: {
        auto [ptr, ec] = std::from_chars(first, last, out.f);
        // from_chars also reads "inf" and "nan", hence the isfinite test; a NaN would otherwise
        // slip past both limits, as its comparisons are false. A number too large for a double
        // gets this message too.
        if (ec != std::errc() || ptr != last || text.empty() || !std::isfinite(out.f))
            return fmt::format("{} needs a number, got {}", spec.name, Quote(text));
        if (spec.min && out.f < *spec.min)
            return fmt::format("{} must be at least {}, got {}", spec.name, LimitText(*spec.min), Quote(text));
        if (spec.max && out.f > *spec.max)
            return fmt::format("{} must be at most {}, got {}", spec.name, LimitText(*spec.max), Quote(text));
        return std::nullopt;
    }
    // Any text is taken, even none: after --level= the level is empty, which the later checks read
    // as not given.
    case FlagKind::String:
        out.s = text;
        return std::nullopt;
    case FlagKind::Path:
        if (text.empty()) return fmt::format("{} needs a path, got ''", spec.name);
        out.s = text;
        return std::nullopt;
    case FlagKind::Enum:
        if (std::find(spec.choices.begin(), spec.choices.end(), text) == spec.choices.end())
            return fmt::format("{} must be one of {}, got {}", spec.name, fmt::join(spec.choices, ", "), Quote(text));
        out.s = text;
        return std::nullopt;
    }
    return std::nullopt;
}

// Rules between flags, checked once every flag is read.
std::optional<std::string> CheckCombination(const AppOptions& o) {
    // The rules are tried from top to bottom and only the first broken one is reported, so their
    // order decides which message the user sees.
    if (o.at && o.screenshot.empty()) return std::string("--at needs --screenshot");
    const bool board = !o.board.empty();
    const bool tournament = o.tournament.has_value();
    // One run at a time: the first two given of --boot, --level, --board and --tournament name the clash.
    std::vector<std::string> runs;
    // The list has this fixed order whatever the order of the arguments: --board X --boot is
    // reported as "--boot and --board cannot be used together".
    if (o.boot) runs.push_back("--boot");
    if (!o.level.empty()) runs.push_back("--level");
    if (board) runs.push_back("--board");
    if (tournament) runs.push_back("--tournament");
    // Tested before --scene joins the list, so a scene alone is not asked for --headless.
    if (!runs.empty() && !o.headless) return runs[0] + " needs --headless";
    // A scene of its own runs in the window too, but never beside a run that loads its own.
    if (o.scene) runs.push_back("--scene");
    if (runs.size() > 1) return runs[0] + " and " + runs[1] + " cannot be used together";
    if (o.level.empty() && !board && !tournament && o.skipAfter)
        return std::string("--skip-after needs --level, --board or --tournament");
    if (o.level.empty() && !board && o.variant) return std::string("--variant needs --level or --board");
    if (!board && o.withoutMiniGames) return std::string("--without-minigames needs --board");
    if (!board && !tournament && !o.levels.empty()) return std::string("--levels needs --board or --tournament");
    // Names one flag even if several are given: --quit-after before --leave-after before --resume.
    if (!tournament && !board && (o.quitAfter || o.leaveAfter || o.resume))
        return std::string(o.quitAfter ? "--quit-after" : o.leaveAfter ? "--leave-after" : "--resume") +
               " needs --board or --tournament";
    if (o.quitAfter && o.leaveAfter) return std::string("--leave-after and --quit-after cannot be used together");
    // A resumed run takes its seats and pool from the save.
    if (o.resume && (o.playersGiven || !o.levels.empty() || o.withoutMiniGames || o.variant))
        return std::string(o.playersGiven        ? "--players"
                           : !o.levels.empty()   ? "--levels"
                           : o.withoutMiniGames  ? "--without-minigames"
                                                 : "--variant") +
               " cannot be used with --resume";
    return std::nullopt;
}

// Builds a fresh result, so options already applied from earlier arguments do not reach the
// caller. Callers pass the bare message; the program name and the hint about --help are added
// here.
ParseResult Fail(std::string message) {
    ParseResult r;
    r.outcome = ParseOutcome::Error;
    r.message = fmt::format("{}: {}\nTry '{} --help' for the list of flags.", kProgram, message, kProgram);
    return r;
}

}  // namespace

// The usual entry with the program's own flags; the overload below also accepts another table.
ParseResult ParseFlags(std::span<const std::string> args) { return ParseFlags(args, FlagTable()); }

ParseResult ParseFlags(std::span<const std::string> args, const std::vector<FlagSpec>& table) {
    ParseResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // There are no positional arguments, and neither a lone "--" nor a single-dash form such
        // as -h is accepted.
        if (!arg.starts_with("--") || arg == "--")
            return Fail(fmt::format("unexpected argument {}", Quote(arg)));

        // Only the first equals sign splits, so --data-dir=a=b gives the value "a=b". Without one,
        // eq is npos and substr takes the whole argument as the name.
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const FlagSpec* spec = FindFlag(table, name);
        if (!spec) return Fail(fmt::format("unknown flag {}", Quote(name)));

        // Handled here and not through apply, which sees neither the result nor the table. It
        // returns at once, so later arguments and the rules between flags go unchecked, but a
        // mistake before --help is still reported.
        if (spec->name == "--help") {
            result.outcome = ParseOutcome::Help;
            result.message = Usage(table);
            return result;
        }

        FlagValue value;
        if (!spec->TakesValue()) {
            if (eq != std::string::npos)
                return Fail(fmt::format("{} takes no value, got {}", spec->name, Quote(arg.substr(eq + 1))));
        } else {
            std::string text;
            // The value comes after an equals sign or as the next argument, which ++i then uses
            // up. Only a leading "--" marks a flag, so --seed -5 works; a value that itself starts
            // with "--" needs the equals form.
            if (eq != std::string::npos) {
                text = arg.substr(eq + 1);
            } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                text = args[++i];
            } else {
                // A following flag is never taken as the value: "--data-dir --headless" is a mistake.
                return Fail(fmt::format("{} needs a value ({})", spec->name, spec->valueName));
            }
            // Conversion comes before apply, so a refused value never touches the options.
            if (auto error = ConvertValue(*spec, text, value)) return Fail(*error);
        }
        // Flags apply in the order given, so for a repeated one the last wins: --frames 5 --frames
        // 9 leaves 9.
        spec->apply(result.options, value);
    }
    if (auto error = CheckCombination(result.options)) return Fail(*error);
    // The longer default waits until here because the kind of run and an explicit limit are known
    // only once the arguments are all read.
    if ((!result.options.board.empty() || result.options.tournament) && !result.options.maxSecondsGiven) result.options.maxSeconds = 7200;
    return result;
}

// Expects the arguments without the program's own name: a leading "frolix" would be refused as an
// unexpected argument.
ParseResult ParseFlags(int count, const char* const* args) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.emplace_back(args[i]);
    return ParseFlags(std::span<const std::string>(list));
}

std::string Usage() { return Usage(FlagTable()); }

// Works in two passes, because the column width is that of the longest flag with its value name
// and must be known before the first line is written.
std::string Usage(const std::vector<FlagSpec>& table) {
    std::vector<std::string> heads;
    std::size_t width = 0;
    for (const auto& spec : table) {
        std::string head(spec.name);
        if (spec.TakesValue()) head += fmt::format(" {}", spec.valueName);
        width = std::max(width, head.size());
        heads.push_back(std::move(head));
    }
    std::string out = fmt::format("Usage: {} [flags]\n\nFlags:\n", kProgram);
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::string help(table[i].help);
        if (table[i].kind == FlagKind::Enum) help += fmt::format(" ({})", fmt::join(table[i].choices, ", "));
        // The inner braces take the width from the next argument, so each head is padded with
        // spaces on the right and the help texts line up.
        out += fmt::format("  {:<{}}  {}\n", heads[i], width, help);
    }
    // GameRunner.cpp answers with these same codes, so a change of meaning there belongs here too.
    out += "\nExit codes: 0 done, 1 failure, 2 bad flags.\n";
    return out;
}

}  // namespace app
