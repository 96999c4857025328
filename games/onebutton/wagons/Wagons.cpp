/*
 * Sets a match up from pools and seats, then keeps pickups coming while it runs. BuildPools makes
 * the pools that AfterSeats fills once the number of seats is known. MakeSeatWidget leaves a
 * seat's ball row in _newRow and SetUpPawn takes it from there, so the two must run in that order,
 * seat by seat. The pickup timer counts up from a negative wait, and a spawn is tried once it has
 * passed 0.
 */
#include "games/onebutton/wagons/Wagons.h"

#include <cmath>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace Quorrel::Frolix::Games::Wagons {

using engine::Vec2;
using General::Common::MakeFromTemplate;
using General::Common::Pool;

std::vector<WagonSize> Wagons::MissingSizes(const std::vector<WagonSizeData>& sizeData) {
    std::vector<WagonSize> missing;
    for (WagonSize size : {WagonSize::Small, WagonSize::Medium, WagonSize::Large}) {
        bool found = false;
        for (const auto& d : sizeData) found = found || d.size == size;
        if (!found) missing.push_back(size);
    }
    return missing;
}

void Wagons::BuildPools() {
    const auto hideBall = [](auto& ball) { ball.Hide(); };
    _sparkleEffects = Pool<SparkleEffect>(MakeFromTemplate<SparkleEffect>(sparkleEffectPrefab, poolParent));
    _cannonBalls = Pool<CannonBall>(MakeFromTemplate<CannonBall>(cannonBallPrefab, poolParent, hideBall));
    _aimCannonBalls = Pool<AimCannonBall>(MakeFromTemplate<AimCannonBall>(aimCannonBallPrefab, poolParent, hideBall));
    _explosionEffects = Pool<ExplosionEffectType>(MakeFromTemplate<ExplosionEffectType>(explosionEffectPrefab, poolParent));
    _dieEffects = Pool<DieEffect>(MakeFromTemplate<DieEffect>(dieEffectPrefab, poolParent));
    _bonuses = Pool<Bonus>(MakeFromTemplate<Bonus>(bonusPrefab, poolParent));
}

// A wagon without a size's entry ignores that pickup; say so while the scene is being built.
void Wagons::BuildArena() {
    for (const auto& pawn : pawns)
        if (const Wagon* w = pawn.Get())
            for (WagonSize size : MissingSizes(w->sizeData))
                engine::Log::Errorf("{}: the {} wagon has no size data for {}; that pickup does nothing", id,
                                    General::Enums::PlayersName(w->player), WagonSizeName(size));
}

void Wagons::SetUpBot(WagonAI& bot, const Game::Player& seat) {
    // A seat without a bot player switches its bot off and never gives it the level, so the bot's
    // update returns at once.
    bot.isActive = seat.ai;
    if (seat.ai) bot.Init(*this);
}

engine::GameObject* Wagons::MakeSeatWidget(const Game::Player& seat, engine::Transform* parent) {
    // Cleared first, so that a seat returning early below can't pass on the row of the seat before
    // it.
    _newRow = nullptr;
    // The score label shows no number here; the row of balls stands in its place.
    if (auto* screen = Screen())
        if (auto* data = screen->DataOf(seat.player); data && data->scores) data->scores->SetText("");
    if (!ballImagesPrefab) return nullptr;
    engine::GameObject* go = ballImagesPrefab(parent);
    if (!go) return nullptr;
    auto* row = go->GetComponent<UI::BallImages>();
    if (row && (seat.player == Players::Green || seat.player == Players::Red)) row->Reverse();
    _newRow = row;
    return go;
}

engine::Routine Wagons::SetUpPawn(Wagon& wagon, const Game::Player& seat, const Arena::PlayerData& data) {
    auto row = _newRow;
    _newRow = nullptr;
    return SetUpWagon(engine::Ref<Wagons>(this), engine::Ref<Wagon>(&wagon), seat.id, data.joystick, row);
}

// The refs and the id come by value because the coroutine keeps its own copies while it is
// suspended, where reference parameters could dangle. Level and wagon are checked once, as the
// body starts; the row is optional and isn't checked.
engine::Routine Wagons::SetUpWagon(engine::Ref<Wagons> self, engine::Ref<Wagon> wagon, std::string id,
                                   engine::Ref<UI::Joystick> joystick, engine::Ref<UI::BallImages> row) {
    if (!self || !wagon) co_return;
    co_await wagon->Init(std::move(id), std::move(joystick), *self, row.Get());
}

void Wagons::AfterSeats() {
    const int n = int(_players.size());
    // At the default counts four seats get 12 sparkles, 12 plain balls, 4 homing balls, 8
    // explosions and 4 wrecks. Pickups don't grow with the seats, as their cap holds for the whole
    // ring.
    _sparkleEffects.Fill(sparkleEffectCount * n);
    _cannonBalls.Fill(n * cannonBallCount);
    _aimCannonBalls.Fill(n);
    _explosionEffects.Fill(n * explosionEffectCount);
    _dieEffects.Fill(n);
    _bonuses.Fill(bonusCount);
}

void Wagons::StartGame() {
    // The state is read before the base call, which may change it. Only a start from Ready draws a
    // new wait, say -5 for five seconds; a call in another state leaves the timer alone.
    if (State() == Arena::MatchState::Ready) _bonusSpawnTimer = -RandomIn(bonusSpawnCooldown);
    ArenaLevel::StartGame();
}

void Wagons::UpdateRunning(float dt) {
    _bonusSpawnTimer += dt;
    TrySpawnBonus();
}

std::vector<Bonus*> Wagons::ActiveBonuses() const {
    std::vector<Bonus*> out;
    _bonuses.ForEach([&out](Bonus& b) {
        if (b.IsActive()) out.push_back(&b);
    });
    return out;
}

void Wagons::TrySpawnBonus() {
    if (_bonusSpawnTimer <= 0) return;
    const auto lying = ActiveBonuses();
    // At the cap a whole new wait is drawn, so a pickup taken a moment later isn't replaced at
    // once.
    if (int(lying.size()) >= bonusCap) {
        _bonusSpawnTimer = -RandomIn(bonusSpawnCooldown);
        return;
    }
    int living = 0;
    std::vector<float> angles;
    for (const auto& seat : _players)
        if (const Wagon* w = seat.Pawn(); w && !seat.dead) {
            ++living;
            angles.push_back(RingAngle(w->Body()->position().xy()));
        }
    // The living wagons' angles must stay in front of the pickups': the gap search gets one list
    // and the number of wagons in it. Two wagons and one pickup make three angles with living at
    // 2.
    for (const Bonus* b : lying) angles.push_back(RingAngle(b->Position()));
    const auto gap = PickupGapAngle(std::move(angles), living);
    if (!gap) {
        _bonusSpawnTimer = -bonusRetry;
        return;
    }
    if (Bonus* bonus = GetBonus()) {
        const BonusKind kind = KindFor(engine::Random::Range(0, 100));
        // The gap comes in degrees. At radius 6.6 a gap at 90 puts the pickup at about (0, 6.6),
        // the top of the ring.
        const float a = *gap * float(M_PI) / 180.f;
        bonus->Spawn({bonusRadius * std::cos(a), bonusRadius * std::sin(a), 0}, int(kind));
    }
    _bonusSpawnTimer = -RandomIn(bonusSpawnCooldown);
}

void Wagons::ShotEffect() {
    General::Common::SoundOneShot::Play(General::Common::SoundType::Shot, volumeShotSound, 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Punch);
    if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(volumeShotShake, 0.2f);
}

void Wagons::ExplosionEffect() {
    General::Common::SoundOneShot::Play(General::Common::SoundType::Explosion, volumeShotSound, 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(volumeExplosionShake, 0.3f);
}

} // namespace Quorrel::Frolix::Games::Wagons
