/*
 * Runs the match around the barrels: it fills the pools, sets up the seats, turns a barrel's shot
 * into balls and keeps pickups coming. Balls, effects and pickups come from pools sized by the
 * number of seats, so AfterSeats fills them once the seats are known. Barrel::Shot calls Shot here
 * with the bonus it held, and bots read the state through ActiveBarrels and ActiveBonuses. The
 * spawn timer is shared by the setup spawns and the timed ones, and counts down only while the
 * match runs.
 */
#include "games/onebutton/barrels/Barrels.h"

#include <algorithm>
#include <climits>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/math/MathUtil.h"

namespace Quorrel::Frolix::Games::Barrels {

using engine::Vec2;
using General::Common::MakeFromTemplate;
using General::Common::Pool;

// For draws 0 to 99 this gives Triple 31 values (0 to 30), Chain 30 (31 to 60) and Aim 39 (61 to
// 99).
BonusKind Barrels::KindFor(int k) {
    if (k <= 30) return BonusKind::Triple;
    if (k <= 60) return BonusKind::Chain;
    return BonusKind::Aim;
}

void Barrels::BuildPools() {
    const auto hideBall = [](auto& ball) { ball.Hide(); };
    _shotEffects = Pool<ShotEffect>(MakeFromTemplate<ShotEffect>(shotEffectPrefab, poolParent));
    _cannonBalls = Pool<CannonBall>(MakeFromTemplate<CannonBall>(cannonBallPrefab, poolParent, hideBall));
    _aimBalls = Pool<AimCannonBall>(MakeFromTemplate<AimCannonBall>(aimCannonBallPrefab, poolParent, hideBall));
    _chainBalls = Pool<ChainCannonBall>(MakeFromTemplate<ChainCannonBall>(chainCannonBallPrefab, poolParent, hideBall));
    _bonuses = Pool<Bonus>(MakeFromTemplate<Bonus>(bonusPrefab, poolParent));
}

// The counts are per seat: four seats with a cannonBallCount of 3 make 12 plain balls. A fan shot
// draws on the same pool, so it can take a seat's whole share at once.
void Barrels::GeneratePools() {
    const int n = int(_players.size());
    _shotEffects.Fill(n * shotEffectCount);
    _cannonBalls.Fill(n * cannonBallCount);
    _aimBalls.Fill(n * aimCannonBallCount);
    _chainBalls.Fill(n * chainCannonBallCount);
    _bonuses.Fill(n * bonusCount);
}

void Barrels::SetUpBot(BarrelAI& bot, const Game::Player& seat) {
    // A human seat's bot stays inactive and without a game pointer; its OnUpdate returns on
    // either.
    bot.isActive = seat.ai;
    if (seat.ai) bot.Init(*this);
}

engine::Routine Barrels::SetUpPawn(Barrel& barrel, const Game::Player& seat, const Arena::PlayerData& data) {
    return SetUpBarrel(engine::Ref<Barrels>(this), engine::Ref<Barrel>(&barrel), seat.id, data.joystick);
}

// A static coroutine taking references by value, because the level or the barrel may be destroyed
// while Init is awaited. Both are checked again afterwards, before the first pickup is placed.
engine::Routine Barrels::SetUpBarrel(engine::Ref<Barrels> self, engine::Ref<Barrel> barrel, std::string id,
                                     engine::Ref<UI::Joystick> joystick) {
    if (!self || !barrel) co_return;
    co_await barrel->Init(std::move(id), std::move(joystick), *self);
    if (self && barrel) self->TrySpawnBonus(*barrel);
}

void Barrels::AfterSeats() {
    GeneratePools();
    if (auto* s = shark.Get()) s->Initialize(*this);
}

void Barrels::UpdateAlways(float dt) {
    // Called outside the running-only step, so the shark keeps swimming when play is not running,
    // once it has been initialised.
    if (auto* s = shark.Get(); s && s->IsInitialized()) s->OnUpdate(dt, engine::Time::time());
}

void Barrels::UpdateRunning(float dt) {
    _bonusSpawnTimer -= dt;
    TrySpawnBonus();
}

// None and Triple both land in the default case and share the plain pool.
CannonBall* Barrels::GetCannonBall(BonusKind type) {
    switch (type) {
    case BonusKind::Aim: return _aimBalls.Get();
    case BonusKind::Chain: return _chainBalls.Get();
    default: return _cannonBalls.Get();
    }
}

Bonus* Barrels::GetBonus() { return _bonuses.Get(); }

void Barrels::Shot(BonusKind type, Vec2 position, float rotation, Vec2 velocity, Barrel& barrel) {
    if (auto* effect = GetShotEffect()) effect->Show(position.x, position.y, rotation);
    // Handed to each ball fired, so the shot can tell the shooter's own collider from the others.
    engine::Collider2D* ignore = barrel.Collider();
    const auto plain = [&](BonusKind kind, float turn, Vec2 v) {
        // If the pool gives no ball, this one is left out and the rest of the shot goes on.
        if (auto* ball = GetCannonBall(kind)) ball->Shot(position, rotation + turn, v, ignore);
    };
    switch (type) {
    case BonusKind::None: plain(BonusKind::None, 0, velocity); break;
    case BonusKind::Triple:
        // Each ball of the fan gets its own turn for the body and for the velocity; turning the
        // velocity leaves its speed unchanged.
        for (const auto& fan : OneButton::TripleFan(tripleAngle))
            plain(BonusKind::Triple, fan.bodyTurn, engine::MathUtil::Rotate(velocity, fan.velocityTurn));
        break;
    case BonusKind::Aim: {
        // One entry per seat, left empty for the shooter, dead seats and seats without a pawn.
        // Skipping those seats instead would shift the indexes, and the chosen target is looked up
        // in _players by index.
        std::vector<std::optional<Vec2>> candidates;
        for (const auto& seat : _players) {
            const Barrel* other = seat.Pawn();
            if (seat.player == barrel.player || seat.dead || !other) candidates.emplace_back();
            else candidates.emplace_back(other->Body()->position().xy());
        }
        const int target = OneButton::ChooseAimTarget(velocity, barrel.Body()->position().xy(), candidates, aimAngle);
        auto* aimed = target >= 0 ? _players[std::size_t(target)].Pawn() : nullptr;
        // A homing ball is taken from the pool only once there is a target. With no target, or no
        // ball to be had, the shot goes out as a plain one.
        auto* ball = aimed ? _aimBalls.Get() : nullptr;
        if (ball) ball->Shot(position, rotation, velocity, ignore, *aimed);
        else plain(BonusKind::None, 0, velocity);
        break;
    }
    case BonusKind::Chain: plain(BonusKind::Chain, 0, velocity); break;
    default: break;  // no ball for an unknown kind
    }
    General::Common::SoundOneShot::Play(General::Common::SoundType::TankShot, volumeShot, 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(shakeVolume, 0.2f);
}

// Passing null leaves no barrel out and returns all that are afloat.
std::vector<Barrel*> Barrels::ActiveBarrels(const Barrel* barrel) const {
    std::vector<Barrel*> out;
    for (const auto& seat : _players)
        if (Barrel* b = seat.Pawn(); b && !seat.dead && b != barrel) out.push_back(b);
    return out;
}

std::vector<Bonus*> Barrels::ActiveBonuses() const {
    std::vector<Bonus*> out;
    _bonuses.ForEach([&out](Bonus& b) {
        if (b.IsActive()) out.push_back(&b);
    });
    return out;
}

// The first match in seat order wins. A sunk barrel stops counting once its game object is
// switched off, which is how an eaten one drops out.
std::optional<Vec2> Barrels::GetUnderWaterPlayer() const {
    if (!_isReady || !_gameStarted) return std::nullopt;
    for (const auto& seat : _players)
        if (const Barrel* b = seat.Pawn(); seat.dead && b && b->gameObject().activeSelf())
            return b->Body()->position().xy();
    return std::nullopt;
}

// The random point gives only a direction; the distance comes from bonusSpawnDistance. A point
// outside the bounds is moved to their nearest point, so it can end up closer than the minimum: 3
// units to the right of a barrel at x 5, with the edge at x 6, it lands 1 unit away.
void Barrels::SpawnNear(const Barrel& barrel) {
    const Vec2 p = barrel.Body()->position().xy();
    const Vec2 around = engine::Random::InsideUnitCircle();
    const float length = around.Length();
    // A draw almost at the circle's centre has no usable direction; the zero vector then puts the
    // pickup on the barrel itself instead of dividing by nearly zero.
    const Vec2 d = length <= 0.00001f ? Vec2{} : around / length;
    Vec2 point = p + d * RandomIn(bonusSpawnDistance);
    if (!bonusBounds2D.Contains(point)) point = bonusBounds2D.ClosestPoint(point);
    const BonusKind kind = KindFor(engine::Random::Range(0, 100));
    if (Bonus* bonus = GetBonus()) bonus->Spawn({point, 0}, int(kind));
}

// Used at setup, with no limit on the pickups already out. Each call restarts the shared timer, so
// the last barrel set up decides the wait for the first timed attempt.
void Barrels::TrySpawnBonus(Barrel& barrel) {
    SpawnNear(barrel);
    _bonusSpawnTimer = RandomIn(bonusSpawnTimer);
}

void Barrels::TrySpawnBonus() {
    if (_bonusSpawnTimer > 0) return;
    // Redrawn before the checks below, so an attempt that places nothing still waits a full
    // interval instead of trying again next frame.
    _bonusSpawnTimer = RandomIn(bonusSpawnTimer);
    int afloat = 0;
    int fewest = INT_MAX;
    for (const auto& seat : _players)
        if (const Barrel* b = seat.Pawn(); b && !seat.dead) {
            ++afloat;
            fewest = std::min(fewest, b->ActiveSection());
        }
    // Allows at most one pickup per barrel afloat. With no barrel afloat this returns too, as 0 >=
    // 0.
    if (int(ActiveBonuses().size()) >= afloat) return;
    // Favours whoever is losing: with 3, 1 and 1 rings left, the pickup goes near one of the last
    // two, chosen at random.
    std::vector<const Barrel*> weakest;
    for (const auto& seat : _players)
        if (const Barrel* b = seat.Pawn(); b && !seat.dead && b->ActiveSection() == fewest) weakest.push_back(b);
    if (weakest.empty()) return;
    SpawnNear(*weakest[std::size_t(engine::Random::Range(0, int(weakest.size())))]);
}

} // namespace Quorrel::Frolix::Games::Barrels
