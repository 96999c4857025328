#include "games/survival/nonstop/NonStop.h"

#include <cmath>
#include <exception>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/WorkerTask.h"

namespace Quorrel::Frolix::Games::NonStop {

NonStop::Difficult NonStop::CurrentDifficult(int level) {
    if (level <= 2) return {{3, 3}, 25, 8, 5};
    if (level <= 5) return {{2, 3}, 30, 7, 5};
    if (level <= 10) return {{2, 2}, 40, 6, 4};
    if (level <= 15) return {{1, 3}, 45, 5, 3};
    if (level <= 20) return {{1, 2}, 50, 4, 2};
    if (level <= 25) return {{1, 2}, 55, 3, 1};
    return {{1, 1}, 60, 3, 1};
}

int NonStop::ActorScore(const NonStopPlayer& seat) {
    const Runner* r = seat.Pawn();
    return r ? r->Score() : 0;
}

double NonStop::SkipBonus(const NonStopPlayer& seat) {
    return ActorScore(seat) + engine::Random::Range(SkipBonusMin, SkipBonusMax);
}

void NonStop::BuildArena() {
    _levelGenerated = false;
    StartRoutine(GenerateMap(2));
}

std::pair<Runner*, RunnerAI*> NonStop::SeatActors(const Game::Player&, int) {
    // By the seats set up so far, not by colour: the first playing seat takes the first runner.
    const std::size_t n = _players.size();
    Runner* r = n < pawns.size() ? pawns[n].Get() : nullptr;
    RunnerAI* b = n < bots.size() ? bots[n].Get() : nullptr;
    return {r, b};
}

engine::Routine NonStop::SetUpPawn(Runner& runner, const Game::Player& seat, const Arena::PlayerData& data) {
    if (RunnerAI* bot = SeatActors(seat, 0).second) bot->player = seat.player;
    return runner.Init(seat.player, seat.id, data.joystick);
}

engine::Routine NonStop::AfterSeatsAsync() {
    // Ready once the first two chunks stand.
    while (!_levelGenerated) co_await engine::NextFrame();
}

void NonStop::OnFirstPlay() {
    for (auto& seat : _players)
        if (Runner* r = seat.Pawn()) r->Run();
}

void NonStop::UpdateAlways(float) {
    if (auto* water = waterT.Get())
        if (auto* cam = cameraT.Get()) water->SetPosition({cam->position().x, cam->position().y, 0});
}

void NonStop::UpdateSeat(NonStopPlayer& seat, float dt) {
    if (seat.dead) return;
    if (Runner* r = seat.Pawn()) r->OnUpdate(dt);
    if (RunnerAI* b = seat.Bot(); b && b->isActive) b->OnUpdate(dt);
}

engine::Routine NonStop::GenerateMap(int count) {
    _lastGenerated = engine::Time::time();
    engine::Ref<NonStop> self(this);
    for (int k = 0; k < count; ++k) {
        auto* generator = NonStopGenerator::Instance();
        if (!generator) co_return;
        generator->SetLevel(generator->Level() + 1);
        const Difficult d = CurrentDifficult(generator->Level());
        NonStopGenerator::NonStopLevelData data;
        try {
            engine::Ref<NonStopGenerator> g(generator);
            // The layout draws from its own copy of the state, put back when it is done: a pool
            // growing on the main thread meanwhile cannot change which numbers the layout gets.
            // Shared with the job, which may outlast this routine; the task is named before it is
            // awaited (a temporary inside co_await is released twice by this compiler).
            auto random = std::make_shared<engine::XorShift32>(generator->RandomCopy());
            auto layout = engine::RunOnWorker([gen = generator, d, random] {
                return gen->GetLevel(d.Range, d.Path, d.Start, d.Finish, *random);
            });
            data = co_await layout;
            if (!self || !g) co_return;
            g->SetRandom(*random);
        } catch (const std::exception& e) {
            engine::Log::Errorf("{}: the layout of chunk {} failed: {}", id, generator->Level(), e.what());
            co_return;
        }
        generator = NonStopGenerator::Instance();
        const float size = generator->SizeTile();
        data.start = {generator->LastTile().x + 2 * size - 0.1f, generator->LastTile().y, 0};
        data.number = generator->Level();
        generator->Levels().push_back(std::move(data));
        generator->GenerateMap();
    }
    if (auto* generator = NonStopGenerator::Instance(); !_levelGenerated && generator && generator->Level() >= 2)
        _levelGenerated = true;
}

void NonStop::Finish(engine::Vec3 finishPoint) {
    auto* generator = NonStopGenerator::Instance();
    if (!generator) return;
    const engine::Vec3 d = finishPoint - generator->LastHere();
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= 1) return;
    if (engine::Time::time() - _lastGenerated < generateMapDelay) return;
    StartRoutine(GenerateMap(1));
    RemoveMap();
}

void NonStop::RemoveMap() {
    if (auto* generator = NonStopGenerator::Instance()) generator->DestroyLevelAsync(generator->Level() - 3);
}

} // namespace Quorrel::Frolix::Games::NonStop
