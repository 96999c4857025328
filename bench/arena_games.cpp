// The arena family's costs: Bombers' grid refresh with bombs lying about (danger map, occupant
// summary and the bots' flat copies), a chain of bombs going off in one blast, one run of each
// of the bot's searches, one labyrinth of the Labyrinth map, and whole matches of four hard bots
// (Bombers and each of its map variants, Tanks, Break, BattleCity).
#include <benchmark/benchmark.h>

#include "bench/HeadlessMatch.h"


#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/XorShift32.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/arena/bombers/BomberAI.h"
#include "games/arena/bombers/Bombers.h"
#include "games/arena/bombers/Labyrinth.h"

namespace {

using namespace Quorrel::Frolix;
using namespace Quorrel::Frolix::Games::Bomber;

// A level of the given size on its own, with the bots' copies, bombs from a bare template and
// one pawn that owns them.
class BenchBombers : public Bombers {
public:
    void SetUp(int width, int height) {
        levelWidth = width;
        levelHeight = height;
        bombPrefab = [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("Bomb", parent);
            go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
            go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
            go->AddComponent<Bomb>();
            return go;
        };
        BeforeSeats();
        AfterSeats();
        _withAIs = true;
        _nativeGrid.emplace(std::size_t(width * height));
        _nativeDestroyGrid.emplace(std::size_t(width * height));
        owner = engine::GameObject::Create("Owner")->AddComponent<Bomber>();
    }
    Bomb* Lay(Cell cell) {
        Bomb* bomb = GetBomb();
        bomb->Initialize(*this);
        bomb->Spawn(cell, *owner, nullptr);
        return bomb;
    }
    Bomber* owner = nullptr;
};

BenchBombers* MakeLevel(int width, int height) {
    engine::World::Reset();
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Random::Seed(1);
    auto* level = engine::GameObject::Create("Bombers")->AddComponent<BenchBombers>();
    level->SetUp(width, height);
    return level;
}

void BM_BombersRefreshWith20Bombs(benchmark::State& state) {
    const int side = int(state.range(0));
    BenchBombers* level = MakeLevel(side, side == 13 ? 11 : side);
    for (int placed = 0; placed < 20;) {
        const Cell c{engine::Random::Range(0, level->Width()), engine::Random::Range(0, level->Height())};
        if (level->OccupantAt(c)) continue;
        level->Lay(c);
        ++placed;
    }
    for (auto _ : state) {
        level->RefreshGrid();
        benchmark::DoNotOptimize(level->NativeGrid());
    }
    state.SetLabel(std::to_string(level->Width()) + " x " + std::to_string(level->Height()));
    engine::World::Reset();
}

void BM_BombersChainOf30(benchmark::State& state) {
    BenchBombers* level = MakeLevel(31, 31);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Bomb*> bombs;
        for (int x = 0; x < 30; ++x) bombs.push_back(level->Lay({x, 15}));
        state.ResumeTiming();
        bombs.front()->Destroy();
        benchmark::DoNotOptimize(bombs.back()->IsActive());
    }
    engine::World::Reset();
}

// Flat copies as a fresh map has them: pillars on odd cells, bricks on half of the rest, the
// corner free, and a bomb's cross of danger in the middle.
struct SearchField {
    int width, height;
    std::vector<GridItem> grid;
    std::vector<DestroyItem> destroy;
    std::vector<BomberAI::NativePlayer> rivals;
    SearchField(int w, int h) : width(w), height(h), grid(std::size_t(w * h)), destroy(std::size_t(w * h)) {
        engine::XorShift32 draw(7);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool pillar = x % 2 == 1 && y % 2 == 1;
                const bool brick = !pillar && x + y > 2 && draw.Value() < 0.5f;
                GridItem& g = grid[std::size_t(x + y * w)];
                g.walkable = !pillar && !brick;
                g.dangerous = g.walkable && (x == w / 2 || y == h / 2);
                DestroyItem& d = destroy[std::size_t(x + y * w)];
                d.nullable = g.walkable;
                d.destroyable = brick;
            }
        rivals = {{{w - 1, h - 1}, false}, {{0, h - 1}, true}, {{w - 1, 0}, false}};
    }
};

void BM_BomberFindTargetJob(benchmark::State& state) {
    SearchField f(int(state.range(0)), int(state.range(1)));
    BomberAI::TargetType type{};
    Cell point{};
    std::vector<Cell> path;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        type = BomberAI::TargetType::None;
        path.clear();
        BomberAI::FindTargetJob job{f.width, f.height, {0, 0},  General::Enums::Difficult::Hard, seed++,
                                    &f.grid,  &f.destroy, &f.rivals, &type, &point, &path};
        job.Execute();
        benchmark::DoNotOptimize(path.data());
    }
    state.SetLabel(std::to_string(f.width) + " x " + std::to_string(f.height));
}

void BM_BomberCheckSafeZone(benchmark::State& state) {
    SearchField f(int(state.range(0)), int(state.range(1)));
    bool safe = false;
    for (auto _ : state) {
        BomberAI::CheckSafeZone check{f.width, f.height, {0, 0}, 3, &f.grid, &f.rivals, &safe};
        check.Execute();
        benchmark::DoNotOptimize(safe);
    }
    state.SetLabel(std::to_string(f.width) + " x " + std::to_string(f.height));
}

// The walls the Labyrinth map adds between the pillars of its 13 x 11 field, one map per run.
void BM_BombersLabyrinthGeneration(benchmark::State& state) {
    engine::Random::Seed(1);
    std::vector<char> walls;
    const auto occupied = [&walls](Cell c) { return walls[std::size_t(c.x * 11 + c.y)] != 0; };
    for (auto _ : state) {
        walls.assign(13 * 11, 0);
        for (int x = 1; x < 13; x += 2)
            for (int y = 1; y < 11; y += 2) walls[std::size_t(x * 11 + y)] = 1;
        const auto added = Labyrinth::Generate(13, 11, 0.5f, 9, occupied, [] { return engine::Random::Value(); },
                                               [&walls](Cell c) { walls[std::size_t(c.x * 11 + c.y)] = 1; });
        benchmark::DoNotOptimize(added.data());
    }
}

} // namespace

BENCHMARK(BM_BombersLabyrinthGeneration)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BombersRefreshWith20Bombs)->Arg(13)->Arg(31)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BombersChainOf30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BomberFindTargetJob)->Args({13, 11})->Args({31, 31})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BomberCheckSafeZone)->Args({13, 11})->Args({31, 31})->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::RegisterFourBots("FourHardBots", {"Bombers", "Tanks", "Break", "BattleCity"});
    // The map variants: Conveyor, Labyrinth, Lava, Magnetic, Panic.
    for (int variant = 1; variant <= 5; ++variant) bench::RegisterFourBots("FourHardBots", {"Bombers"}, variant);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
