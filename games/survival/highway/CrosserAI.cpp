/*
 * Each frame turns what the physics queries find around the character into at most one simulated
 * press, drag and release. A sideways danger check runs first and may act during a wait; after it
 * the wait runs down, and then the four neighbouring cells are classified and a hop is chosen.
 * Init must run before the first update, because the side table gets its directions there.
 */
#include "games/survival/highway/CrosserAI.h"

#include <cmath>

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"

namespace Quorrel::Frolix::Games::HighWay {

using General::Enums::Difficult;

namespace {
// The four sides in the order they are tried: forward, up, down, back.
constexpr std::array<engine::Vec2, 4> SideDirections{engine::Vec2{1, 0}, engine::Vec2{0, 1}, engine::Vec2{0, -1},
                                                     engine::Vec2{-1, 0}};
// These index _states as well as SideDirections, since Init copies the order; reordering the
// directions means changing these too.
constexpr int Forward = 0, Up = 1, Down = 2;

engine::QueryOptions Triggers() {
    engine::QueryOptions options;
    options.triggers = engine::QueryOptions::Triggers::Report;
    return options;
}
} // namespace

float CrosserAI::NextCheck(Difficult difficult) {
    switch (difficult) {
    case Difficult::Easy: return engine::Random::Range(0.5f, 1.f);
    case Difficult::Medium: return engine::Random::Range(0.25f, 0.65f);
    case Difficult::Hard: return engine::Random::Range(0.15f, 0.35f);
    }
    return 0.25f;
}

void CrosserAI::Init() {
    _defaultLayerMask = engine::LayerMask::GetMask({"Default"});
    for (std::size_t i = 0; i < _states.size(); ++i) _states[i] = {SideDirections[i], SideState::Free};
    _waitingTime = 0;
    _upDanger = _downDanger = false;
}

// The same three calls in the order a finger makes them: the drag sets the direction that the
// release then hops in. OnUpdate has already checked that crosser is set.
void CrosserAI::Act(engine::Vec2 direction) {
    Crosser* c = crosser.Get();
    c->Press();
    c->Drive(direction);
    c->Release();
}

// The ray starts at the body's present position, while CheckedState looks from Target.
bool CrosserAI::Danger(engine::Vec2 direction) const {
    const Crosser* c = crosser.Get();
    const auto at = c->Body()->position();
    const auto hit = engine::Physics2D::Raycast({at.x, at.y}, direction, c->TileSize(), _defaultLayerMask, Triggers());
    if (!hit) return false;
    const auto& go = hit.collider->gameObject();
    return go.CompareTag("Car") || go.CompareTag("Train");
}

CrosserAI::SideState CrosserAI::CheckedState(engine::Vec2 d) const {
    const Crosser* c = crosser.Get();
    const float a = c->TileSize();
    const engine::Vec2 target = c->Target();
    const float y = target.y + d.y * a;
    // RowLimit is compared in world units: with tiles of 1.5 and a target at y 6, the cell above
    // lies at 7.5 and is Blocked.
    if (y > Crosser::RowLimit || y < -Crosser::RowLimit) return SideState::Blocked;
    std::array<engine::Collider2D*, 3> found{};
    const int n = engine::Physics2D::OverlapCircle({target.x + d.x * a, y}, Crosser::ProbeRadius * a, found,
                                                   engine::Physics2D::AllLayers, Triggers());
    bool water = false, lili = false;
    for (int i = 0; i < n; ++i) {
        const auto* collider = found[std::size_t(i)];
        const auto& go = collider->gameObject();
        if (go.CompareTag("Obstacle") || go.CompareTag("Player")) return SideState::Blocked;
        if (go.CompareTag("Car") || go.CompareTag("Train")) return SideState::Car;
        if (go.CompareTag("Water")) water = true;
        else if (go.CompareTag("Lili") && std::abs(y - collider->bounds().center().y) < LiliWindow) lili = true;
    }
    // A lily floats over water, so both may be found in one cell, and the lily has to win for the
    // river to be crossed.
    if (lili) return SideState::Lili;
    return water ? SideState::Water : SideState::Free;
}

void CrosserAI::RefreshSides() {
    for (auto& side : _states) side.state = CheckedState(side.direction);
}

void CrosserAI::OnUpdate(float dt) {
    Crosser* c = crosser.Get();
    if (!c || c->IsDead() || c->IsMoving()) return;
    const Difficult difficult = General::Common::SaveManager::Settings().difficult;

    _upDanger = Danger({0, 1});
    _downDanger = Danger({0, -1});
    if (_upDanger || _downDanger) {
        // A dodge ignores the wait.
        RefreshSides();
        const int skip = _upDanger ? Up : Down;
        // If no other side is Free, nothing is pressed and control falls through to the ordinary
        // wait.
        for (int i = 0; i < int(_states.size()); ++i)
            if (i != skip && _states[std::size_t(i)].state == SideState::Free) {
                Act(_states[std::size_t(i)].direction);
                _waitingTime = NextCheck(difficult);
                return;
            }
    }
    // The frame that uses up the wait still returns, so the decision comes on the next one. Hops
    // don't count towards it, because OnUpdate returns earlier while the character moves.
    if (_waitingTime > 0) {
        _waitingTime -= dt;
        return;
    }
    RefreshSides();
    const SideState f = _states[Forward].state;
    // On a lily the bot only goes forward, to another lily or to free ground, and looks again
    // after WaterWait either way.
    if (c->IsLili()) {
        if (f == SideState::Lili || f == SideState::Free) Act(_states[Forward].direction);
        _waitingTime = WaterWait;
        return;
    }
    switch (f) {
    case SideState::Car: _waitingTime = NextCheck(difficult); return;
    case SideState::Lili:
        Act(_states[Forward].direction);
        _waitingTime = NextCheck(difficult);
        return;
    case SideState::Water: _waitingTime = WaterWait; return;
    default: break;
    }
    // Reached with forward Free or Blocked. Forward comes first in the table, so the others serve
    // only to get round an obstacle. With no free side the wait stays spent and the bot looks
    // again next frame.
    for (const auto& side : _states)
        if (side.state == SideState::Free) {
            Act(side.direction);
            _waitingTime = NextCheck(difficult);
            return;
        }
}

} // namespace Quorrel::Frolix::Games::HighWay
