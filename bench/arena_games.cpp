// The arena family's costs: Bombers' grid refresh with bombs lying about (danger map, occupant
// summary and the bots' flat copies), and a chain of bombs going off in one blast.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/arena/bombers/Bombers.h"

namespace {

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

} // namespace

BENCHMARK(BM_BombersRefreshWith20Bombs)->Arg(13)->Arg(31)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BombersChainOf30)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
