/*
 * Sets up the duel's pools, seats and shark, and plays the feedback for shots and explosions.
 * Pools get their makers in BuildPools and their contents in AfterSeats. MakeSeatWidget leaves a
 * seat's new bar in _newBar and SetUpPawn takes it out, so the widget has to be made before that
 * seat's pawn.
 */
#include "games/onebutton/snipers/Snipers.h"

#include "core/Global.h"
#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/core/Time.h"

namespace Quorrel::Frolix::Games::Snipers {

using General::Common::MakeFromTemplate;
using General::Common::Pool;

void Snipers::BuildPools() {
    // The second function tells the pool which balls are free. A ball stays active until its
    // explosion or splash has finished, so it is not reused while those still show.
    _balls = Pool<Ball>(MakeFromTemplate<Ball>(ballPrefab, poolParent, [](Ball& ball) { ball.Init(); }),
                        [](const Ball& ball) { return !ball.IsActive(); });
    _shotEffects = Pool<ShotEffectType>(MakeFromTemplate<ShotEffectType>(shotEffectPrefab, poolParent));
    _dieEffects = Pool<DieEffect>(MakeFromTemplate<DieEffect>(dieEffectPrefab, poolParent));
}

void Snipers::BuildArena() {
    if (auto* s = shark.Get()) s->Initialize();
}

void Snipers::SetUpBot(CannonAI& bot, const Game::Player& seat) {
    bot.isActive = seat.ai;
    // A seat without a bot skips Init; its cleared isActive keeps the bot's OnUpdate from acting.
    if (seat.ai) bot.Init(*this);
}

engine::GameObject* Snipers::MakeSeatWidget(const Game::Player& seat, engine::Transform* parent) {
    // Cleared first, so an early return below cannot leave the previous seat's bar for this one.
    _newBar = nullptr;
    // The score label shows no number here; the power bar stands in its place.
    if (auto* screen = Screen())
        if (auto* data = screen->DataOf(seat.player); data && data->scores) data->scores->SetText("");
    if (!scaleBarPrefab) return nullptr;
    engine::GameObject* go = scaleBarPrefab(parent);
    if (!go) return nullptr;
    if (auto* bar = go->GetComponent<UI::ScaleBar>()) {
        const bool reverse = seat.player == Players::Green || seat.player == Players::Red;
        bar->Init(General::Enums::Global::ColorOf(seat.player), reverse);
        _newBar = bar;
    }
    return go;
}

engine::Routine Snipers::SetUpPawn(Cannon& cannon, const Game::Player& seat, const Arena::PlayerData& data) {
    auto bar = _newBar;
    _newBar = nullptr;
    return SetUpCannon(engine::Ref<Snipers>(this), engine::Ref<Cannon>(&cannon), seat.id, data.joystick, bar);
}

// The routine may outlive the call that made it, so it takes references and copies of its own
// instead of the caller's seat and data.
engine::Routine Snipers::SetUpCannon(engine::Ref<Snipers> self, engine::Ref<Cannon> cannon, std::string id,
                                     engine::Ref<UI::Joystick> joystick, engine::Ref<UI::ScaleBar> bar) {
    if (!self || !cannon) co_return;
    co_await cannon->Init(std::move(id), std::move(joystick), *self, bar.Get());
}

void Snipers::AfterSeats() {
    // With the defaults this makes 2 * 4 = 8 balls and 8 shot effects, but one die effect for each
    // seat colour.
    _balls.Fill(ballCount * PoolSeats);
    _shotEffects.Fill(shotEffectCount * PoolSeats);
    _dieEffects.Fill(PoolSeats);
}

void Snipers::UpdateAlways(float dt) {
    // The shark moves only after BuildArena has initialized it.
    if (auto* s = shark.Get(); s && s->IsInitialized()) s->OnUpdate(dt, engine::Time::time());
}

void Snipers::ShotEffect() {
    General::Common::SoundOneShot::Play(General::Common::SoundType::Shot, volumeShotSound, 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Punch);
    if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(volumeShotShake, 0.2f);
}

void Snipers::ExplosionEffect() {
    // The explosion shares volumeShotSound with the shot, so changing that value alters both; only
    // the shakes have separate strengths.
    General::Common::SoundOneShot::Play(General::Common::SoundType::Explosion, volumeShotSound, 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(volumeExplosionShake, 0.3f);
}

} // namespace Quorrel::Frolix::Games::Snipers
