// Reading a manager through Instance() happens at hundreds of call sites, many every frame:
// once stored, a read should cost a lock, a test and a release.
#include <benchmark/benchmark.h>

#include "core/Challenge.h"
#include "core/Game.h"
#include "core/GameManager.h"
#include "engine/core/World.h"

namespace {

using namespace Quorrel::Frolix::General::Common;

void BM_SingletonInstance(benchmark::State& state) {
    engine::World::Reset();
    GameManager::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(GameManager::Instance());
    engine::World::Reset();
}
BENCHMARK(BM_SingletonInstance);

struct Seat : IPlayer {
    Seat(double s, Quorrel::Frolix::General::Enums::Players c) : score(s), colour(c) {}
    double score;
    Quorrel::Frolix::General::Enums::Players colour;
    double Score() const override { return score; }
    std::optional<double> SubScore() const override { return std::nullopt; }
};

void BM_GameAssignFourSeats(benchmark::State& state) {
    using Quorrel::Frolix::General::Enums::Players;
    std::vector<Seat> seats{{3, Players::Blue}, {1, Players::Green}, {3, Players::Red}, {2, Players::Pink}};
    for (auto _ : state) {
        Game game;
        for (const auto& s : seats) game.players.push_back({"x", s.colour, "", -1, false});
        game.Assign(seats, true, [&](const Seat& s) { return game.FindPlayer(s.colour); },
                    [](const Seat&) { return std::string("3"); });
        benchmark::DoNotOptimize(game.players.data());
    }
}
BENCHMARK(BM_GameAssignFourSeats);

} // namespace

BENCHMARK_MAIN();
