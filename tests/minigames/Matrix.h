#pragma once
// Which bot runs the sweep plays for every registered minigame: four seats at each difficulty and
// the fewest seats the catalogue allows at Medium by default; every seat count at a few seeds for
// soak runs. A game is swept as soon as it registers; only the exceptions name games.
#include <cctype>
#include <cstdint>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Difficult.h"
#include "core/level/LevelRegistry.h"
#include "engine/base/Assets.h"

namespace Quorrel::Frolix::Testing::Minigames {

using General::Enums::Difficult;

struct Run {
    std::string level;
    int seats = 4;
    Difficult difficulty = Difficult::Medium;
    std::uint32_t seed = 1;
    bool replay = true;  // played a second time, which must give the same summary
};

// The default cap, simulated seconds from the start tap to the results.
inline constexpr double DefaultCap = 600;

// Games whose bots take longer than the default cap in some runs.
struct CapException {
    const char* level;
    std::optional<Difficult> difficulty;  // any when unset
    int seats;                            // any when 0
    double maxSeconds;
};
inline const std::vector<CapException>& CapExceptions() {
    static const std::vector<CapException> table = {
        // Easy bots lay many wrong pipes: with any seat count a match can run to some 3000 seconds.
        {"Pipes", Difficult::Easy, 0, 3600},
        {"Pantoon", Difficult::Medium, 0, 2400},
        {"Pantoon", Difficult::Hard, 0, 2400},
    };
    return table;
}

inline double CapOf(const Run& run) {
    for (const auto& e : CapExceptions())
        if (run.level == e.level && (!e.difficulty || *e.difficulty == run.difficulty) &&
            (e.seats == 0 || e.seats == run.seats))
            return e.maxSeconds;
    return DefaultCap;
}

// The catalogue's word, read from the level's own record; a level without one may be played alone.
inline bool CanAlone(const std::string& level) {
    nlohmann::json record;
    if (!engine::Assets::LoadJson("levels/" + level, record) || !record.is_object()) return true;
    return record.value("canAlone", true);
}

inline int FewestSeats(const std::string& level) { return CanAlone(level) ? 1 : 2; }

inline std::vector<Run> DefaultRuns() {
    std::vector<Run> runs;
    for (const auto& id : Games::LevelRegistry::Ids()) {
        // One replay per game keeps the sanitizer pass short; the soak runs replay every one.
        for (Difficult d : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
            runs.push_back({id, 4, d, 1, d == Difficult::Hard});
        runs.push_back({id, FewestSeats(id), Difficult::Medium, 1, false});
    }
    return runs;
}

inline std::vector<Run> SoakRuns() {
    std::vector<Run> runs;
    for (const auto& id : Games::LevelRegistry::Ids())
        for (int seats = FewestSeats(id); seats <= 4; ++seats)
            for (Difficult d : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
                for (std::uint32_t seed : {2u, 3u, 4u}) runs.push_back({id, seats, d, seed, true});
    return runs;
}

inline const char* DifficultyName(Difficult d) {
    switch (d) {
    case Difficult::Easy: return "Easy";
    case Difficult::Medium: return "Medium";
    case Difficult::Hard: return "Hard";
    }
    return "Unknown";
}

inline void PrintTo(const Run& run, std::ostream* out) {
    *out << run.level << ' ' << DifficultyName(run.difficulty) << ' ' << run.seats << " seats seed " << run.seed;
}

// A test name: letters, digits and underscores only.
inline std::string NameOf(const Run& run) {
    std::string name;
    for (char c : run.level) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + "_" + DifficultyName(run.difficulty) + "_" + std::to_string(run.seats) + "seats_seed" +
           std::to_string(run.seed);
}

} // namespace Quorrel::Frolix::Testing::Minigames
