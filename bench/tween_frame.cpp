// Cost of the tween phase: a screenful of UI tweens and sequences advancing each frame, and the
// short punches and sequences a table game starts and finishes all the time.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

static void BM_TweenFrame(benchmark::State& state) {
    World::Reset();
    const int count = int(state.range(0));
    std::vector<Transform*> items;
    for (int i = 0; i < count; ++i) items.push_back(&GameObject::Create("item")->transform());
    for (int i = 0; i < count; ++i) {
        Transform* t = items[std::size_t(i)];
        if (i % 4 == 0) {
            Sequence s = Tween::NewSequence();
            s.Append(Tween::LocalMove(t, {10, 0, 0}, 0.5f))
                .Join(Tween::PunchScale(t, {0.2f, 0.2f, 0}, 0.5f))
                .AppendInterval(0.1f)
                .AppendCallback([] {})
                .SetLoops(-1, LoopType::Yoyo)
                .SetUnscaled();
        } else {
            Tween::LocalRotate(t, {0, 0, 360}, 1, RotateMode::FastBeyond360).SetLoops(-1).SetEase(Ease::OutBack);
        }
    }
    for (auto _ : state) World::Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * count);
    World::Reset();
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000);

// Every frame one of `count` pieces starts a punch or a short sequence that plays a third of a
// second, as cards and chips do when they flip, score or fly: starts, steps and ends together.
static void BM_TweenBursts(benchmark::State& state) {
    World::Reset();
    const int count = int(state.range(0));
    std::vector<GameObject*> pieces;
    for (int i = 0; i < count; ++i) pieces.push_back(GameObject::Create("piece"));
    int done = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        GameObject* piece = pieces[next];
        Transform* t = &piece->transform();
        if (next % 2 == 0) {
            Tween::PunchScale(t, {0.2f, 0.2f, 0}, 0.3f, 2, 0.5f).SetLink(piece).OnComplete([&done] { ++done; });
        } else {
            Sequence s = Tween::NewSequence();
            s.Append(Tween::LocalRotate(t, {0, 0, 180}, 0.15f))
                .Join(Tween::PunchScale(t, {0.1f, 0.1f, 0}, 0.15f, 2, 0.5f))
                .Append(Tween::LocalMove(t, {1, 0, 0}, 0.15f))
                .AppendCallback([&done] { ++done; })
                .SetLink(piece);
        }
        next = (next + 1) % pieces.size();
        World::Tick(1.0 / 60);
    }
    benchmark::DoNotOptimize(done);
    state.SetItemsProcessed(state.iterations());
    World::Reset();
}
BENCHMARK(BM_TweenBursts)->Arg(40);

BENCHMARK_MAIN();
