/*
 * Drives one seat's character in rounds of a pause and a walk. OnUpdate starts the first round
 * once play is running, then calls UpdateAI on frames outside a pause. UpdateAI turns the agent's
 * planned velocity into a walking direction until the bot arrives or its time runs out, and then
 * StartRefresh launches RefreshTarget for the next round. The flag _stay hands control between
 * them: it is set for the wait and cleared once a target is chosen.
 */
#include "games/steering/scrabble/ScrabblerAI.h"

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "games/steering/scrabble/Scrabble.h"
#include "games/steering/scrabble/Scrabbler.h"

namespace Quorrel::Frolix::Games::Scrabble {

engine::Vec2 ScrabblerAI::PauseRange(int difficult) {
    switch (difficult) {
    case int(Difficult::Easy): return {0.5f, 2.5f};
    case int(Difficult::Medium): return {0.25f, 2.f};
    case int(Difficult::Hard): return {0.1f, 1.5f};
    default: return {0.75f, 3.f};
    }
}

int ScrabblerAI::NeededOdds(int difficult) {
    switch (difficult) {
    case int(Difficult::Easy): return 35;
    case int(Difficult::Medium): return 65;
    case int(Difficult::Hard): return 95;
    default: return 25;
    }
}

void ScrabblerAI::Init(Scrabble& game) {
    _game = &game;
    _started = _stay = false;
    _followTime = 0;
    _target = {};
    if (auto* a = agent.Get()) {
        // The agent must not move anything itself; the character walks, and its position is fed
        // back through SetNextPosition.
        a->updatePosition = a->updateRotation = a->updateUpAxis = false;
        // Stored only: the agents do not steer round each other.
        a->avoidancePriority = int(player) * 20;
        a->SetEnabled(false);
    }
}

void ScrabblerAI::OnUpdate(float dt) {
    Scrabble* game = _game.Get();
    Scrabbler* s = scrabbler.Get();
    if (!game || !s || !game->GameStarted() || game->GamePaused() || s->Finished() || !isActive) return;
    if (auto* a = agent.Get(); a && !a->enabled()) a->SetEnabled(true);
    if (!_started) {
        _started = true;
        StartRefresh();
    }
    if (!_stay) UpdateAI(dt);
}

void ScrabblerAI::UpdateAI(float dt) {
    engine::NavAgent* a = agent.Get();
    Scrabbler* s = scrabbler.Get();
    if (!a || !s) return;
    _followTime -= dt;
    if (a->remainingDistance() <= a->stoppingDistance || _followTime <= 0) {
        StartRefresh();
        return;
    }
    a->SetNextPosition(s->Body()->position().xy());
    const engine::Vec2 v = a->desiredVelocity();
    const float length = v.Length();
    // Only the direction is passed on, as a unit vector; a velocity near zero becomes a stop
    // instead of a division by almost nothing.
    s->SetDirection(length < 0.00001f ? engine::Vec2{} : v / length);
}

void ScrabblerAI::StartRefresh() {
    // Pausing from the first step, so the frame's check does not start a second one.
    _stay = true;
    StartRoutine(RefreshTarget());
}

engine::Routine ScrabblerAI::RefreshTarget() {
    _stay = true;
    if (auto* s = scrabbler.Get()) s->SetDirection({});
    if (auto* a = agent.Get()) a->Stop();
    const int difficult = int(General::Common::SaveManager::Settings().difficult);
    const engine::Vec2 pause = PauseRange(difficult);
    co_await engine::Seconds(engine::Random::Range(pause.x, pause.y));
    // Looked up after the wait, since the level may have gone during it.
    Scrabble* game = _game.Get();
    if (!game) co_return;
    const int draw = engine::Random::Range(0, 100);
    // With Easy's 35, draws 0 to 35 pick the needed letter, 36 in 100; Hard's 95 gives 96 in 100.
    _target = draw > NeededOdds(difficult) ? game->GetRandomLetterTarget() : game->GetPlayerLetterTarget(player);
    _followTime = engine::Random::Range(FollowMin, FollowMax);
    _stay = false;
    if (auto* a = agent.Get()) {
        a->Resume();
        if (auto* s = scrabbler.Get()) a->SetNextPosition(s->Body()->position().xy());
        a->SetDestination(_target.xy());
    }
}

} // namespace Quorrel::Frolix::Games::Scrabble
