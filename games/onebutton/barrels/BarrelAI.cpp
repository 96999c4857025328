/*
 * Decides each tick whether the bot presses fire, by comparing the cannon's direction now and one
 * tick ago with remembered targets. OnUpdate first lets InfoRefresh renew the target lists when
 * their timer is due, then UpdateAI tests rivals, pickups and the random timer in that order. A
 * press also needs the separate delay kept by CanNextShot. The timers, cones and target distance
 * come from the difficulty row picked in Init, which has to run before the bot acts.
 */
#include "games/onebutton/barrels/BarrelAI.h"

#include <cmath>

#include "core/SaveManager.h"
#include "engine/base/Log.h"
#include "engine/math/MathUtil.h"
#include "games/arena/ArenaPawn.h"
#include "games/onebutton/barrels/Barrel.h"
#include "games/onebutton/barrels/Barrels.h"

namespace Quorrel::Frolix::Games::Barrels {

using engine::Vec2;

using General::Enums::DifficultLabel;

DifficultData BarrelAI::RowFor(const std::vector<DifficultData>& rows, Difficult difficult) {
    for (const auto& row : rows)
        if (row.difficult == difficult) return row;
    if (rows.empty()) {
        engine::Log::Errorf("Barrels has no bot rows; its bots fire whenever they can");
        return DifficultData{difficult};
    }
    engine::Log::Errorf("Barrels has no bot row for {}; its bots use the {} row", DifficultLabel(difficult),
                        DifficultLabel(rows.front().difficult));
    return rows.front();
}

// A zero cross product counts as positive, so opposite directions give +180. From up (0, 1) to
// left (-1, 0) the cross product is 1 and the result +90.
float BarrelAI::Signed(Vec2 u, Vec2 v) {
    const float angle = OneButton::AngleBetween(u, v);
    return Vec2::Cross(u, v) >= 0 ? angle : -angle;
}

bool BarrelAI::IsAngleBetween(float theta, float last, float current) {
    const float d = engine::MathUtil::DeltaAngle(last, current);
    if (d > 0) return last <= theta && theta <= current;
    return current <= theta && theta <= last;
}

// The second test catches a cannon that has just turned out of the cone between two ticks. With
// half width 5, last 4 and current 7, the edge at 5 was crossed and the sweep of 3 is no wider
// than 5, so it counts.
bool BarrelAI::InCone(float current, float last, float halfWidth) {
    if (std::fabs(current) <= halfWidth) return true;
    return IsAngleBetween(halfWidth, last, current) &&
           std::fabs(engine::MathUtil::DeltaAngle(last, current)) <= std::fabs(halfWidth);
}

void BarrelAI::Init(Barrels& game) {
    _game = &game;
    // Zero makes the first active tick take a snapshot at once.
    _nextRefresh = 0;
    _snapshot = false;
    _difficultData = RowFor(difficultData, General::Common::SaveManager::Settings().difficult);
    _nextShot = RandomIn(_difficultData.nextShotRange);
    _randomShot = RandomIn(_difficultData.randomShotRange);
    RefreshAngle();
    // Starts the sweep from the present direction, so the first tick does not measure from a zero
    // vector.
    if (auto* b = barrel.Get()) _lastDirection = b->Direction();
}

void BarrelAI::RefreshAngle() {
    _playerShotAnge = RandomIn(_difficultData.shotAngleRange);
    _bonusShotAngle = RandomIn(_difficultData.bonusAngleRange);
}

void BarrelAI::OnUpdate(float dt) {
    Barrel* b = barrel.Get();
    if (!isActive || !b || b->IsDead() || !_game || !Arena::ArenaPawn::Playing()) return;
    InfoRefresh(dt);
    UpdateAI(dt);
}

void BarrelAI::InfoRefresh(float dt) {
    _nextRefresh -= dt;
    if (_nextRefresh > 0) return;
    _nextRefresh = RandomIn(_difficultData.infoRefresh);
    _bonuses.clear();
    // The lists hold references rather than raw pointers, and the target tests skip those that
    // have become null.
    for (auto* bonus : _game->ActiveBonuses()) _bonuses.emplace_back(bonus);
    _opponents.clear();
    for (auto* rival : _game->ActiveBarrels(barrel.Get())) _opponents.emplace_back(rival);
    _snapshot = true;
}

// While the barrel cannot fire, only the last direction is kept up to date, so the next sweep
// spans one tick and not the whole slide; the shot and random timers stand still meanwhile.
void BarrelAI::UpdateAI(float dt) {
    Barrel& b = *barrel;
    if (!_snapshot || !b.CanShot()) {
        _lastDirection = b.Direction();
        return;
    }
    const bool ready = CanNextShot(dt);
    if (CanShotToPlayer()) {
        if (ready) b.Shot();
    } else if (CanShotToBonus()) {
        if (ready) {
            // Overwrites the delay just drawn by CanNextShot, so the bot is ready again as soon as
            // the barrel may fire after sliding towards the pickup.
            _nextShot = 0;
            b.Shot();
        }
    } else if (CanShotRandom(dt)) {
        if (ready) b.Shot();
    } else if (ready) {
        // Nothing was worth firing at, so the readiness is kept for the next tick instead of being
        // spent on a new delay.
        _nextShot = 0;
    }
    _lastDirection = b.Direction();
}

// Draws the next delay as soon as the old one runs out, so the caller must use the result or set
// _nextShot back to 0.
bool BarrelAI::CanNextShot(float dt) {
    _nextShot -= dt;
    const bool ready = _nextShot <= 0;
    if (ready) _nextShot = RandomIn(_difficultData.nextShotRange);
    return ready;
}

bool BarrelAI::CanShotToPlayer() {
    const Barrel& b = *barrel;
    const Vec2 at = b.Body()->position().xy();
    for (auto& ref : _opponents) {
        const Barrel* rival = ref.Get();
        if (!rival) continue;
        const Vec2 r = OneButton::DirectionTo(at, rival->Body()->position().xy());
        if (InCone(Signed(b.Direction(), r), Signed(_lastDirection, r), _playerShotAnge)) {
            // New cone widths are drawn on each match, even if the delay then holds the press
            // back, so the bot's precision keeps changing.
            RefreshAngle();
            return true;
        }
    }
    return false;
}

// Tests the reversed direction, because the recoil moves the barrel away from its muzzle: with the
// cannon pointing up, a pickup straight below is at angle 0. A barrel already holding a bonus does
// not go after another.
bool BarrelAI::CanShotToBonus() {
    const Barrel& b = *barrel;
    if (b.IsBonus()) return false;
    const Vec2 at = b.Body()->position().xy();
    for (auto& ref : _bonuses) {
        const Bonus* bonus = ref.Get();
        if (!bonus) continue;
        const Vec2 p = bonus->Position();
        const Vec2 r = OneButton::DirectionTo(at, p);
        if (InCone(Signed(-b.Direction(), r), Signed(-_lastDirection, r), _bonusShotAngle) &&
            Vec2::Distance(at, p) < _difficultData.bonusDistance) {
            RefreshAngle();
            return true;
        }
    }
    return false;
}

// Reached only when no rival or pickup matched, so this timer pauses while there is a target. It
// is redrawn on expiry whether or not a press follows.
bool BarrelAI::CanShotRandom(float dt) {
    _randomShot -= dt;
    if (_randomShot > 0) return false;
    _randomShot = RandomIn(_difficultData.randomShotRange);
    return true;
}

} // namespace Quorrel::Frolix::Games::Barrels
