// Cost of the tween phase: a screenful of UI tweens and sequences advancing each frame.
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

BENCHMARK_MAIN();
