/*
 * Runs the cannon each frame from three flags, pressed, returning and reloading, and swings the
 * barrel only while all three are clear. A press starts the charge, and OnPointerUp fires and
 * starts the return. Shot starts the reload, so return and reload run side by side. Shot also
 * turns the charge into range and height for a ball taken from the level, and a ball that lands on
 * the island comes back in through Damage, which may end in Die.
 */
#include "games/onebutton/snipers/Cannon.h"

#include <algorithm>

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "games/onebutton/snipers/Snipers.h"

namespace Quorrel::Frolix::Games::Snipers {

using engine::Vec2;
using General::Common::SoundOneShot;
using General::Common::SoundType;
namespace M = engine::MathUtil;

engine::Routine Cannon::Init(std::string characterId, engine::Ref<UI::Joystick> joystick, Snipers& level,
                             UI::ScaleBar* scaleBar) {
    // Die switches the object off, so a cannon set up again has to be switched on here.
    gameObject().SetActive(true);
    _game = &level;
    _scaleBar = scaleBar;
    return ArenaPawn::Init(std::move(characterId), std::move(joystick));
}

void Cannon::ResetState() {
    ApplyShadows();
    if (auto* bar = _scaleBar.Get()) bar->SetValue(0);
    _dead = false;
    _heath = health;
    SetHealthBar(1);
    _direction = engine::Random::Range(0, 10) % 2 == 0 ? 1.f : -1.f;
    _speed = rotationSpeedMinMax.y;
    // The swing starts midway between its bounds: -60 and 60 give 0.
    _rotation = (rotationValueMinMax.x + rotationValueMinMax.y) / 2;
    PlaceBody()->SetLocalEulerAngles({0, 0, _rotation});
    SetFuse(false);
    _cannonPressed = _cannonReturning = _reloading = false;
    _cannonValue = 0;
    ApplyChange(0);
}

void Cannon::SetHealthBar(float frac) {
    if (auto* bar = healthBar.Get()) {
        bar->material.fillMethod = engine::FillMethod::Horizontal;
        bar->material.fillAmount = std::clamp(frac, 0.f, 1.f);
    }
}

void Cannon::SetFuse(bool on) {
    if (lighterGo) lighterGo->SetActive(on);
}

void Cannon::OnUpdate(float dt) {
    if (!Playing() || _dead) return;
    // A charge that fills up inside ApplyCannonUp fires at once, but the else holds the return
    // back until the next frame. The reload timer below already loses this frame's time.
    if (_cannonPressed) ApplyCannonUp(dt);
    else if (_cannonReturning) ApplyCannonDown(dt);
    if (_reloading) {
        _reloadingTime -= dt;
        if (_reloadingTime < 0) _reloading = false;
    }
    // The swing waits for the slower of the two. With the defaults a full charge runs back in half
    // a second, while the reload takes one second.
    if (!_cannonPressed && !_cannonReturning && !_reloading) ApplyMovement(dt);
    ApplyShadows();
}

void Cannon::ApplyMovement(float dt) {
    // The brake wears the speed down to the x value and no further: from 60 to 20 at 5 per second
    // takes 8 seconds.
    _speed = M::MoveTowards(_speed, rotationSpeedMinMax.x, rotationBrake * dt);
    _rotation += _direction * _speed * dt;
    PlaceBody()->SetLocalEulerAngles({0, 0, _rotation});
    // The angle is not clamped, so it can pass a bound by part of a frame's step. Testing the
    // direction too makes the barrel turn once, instead of flipping every frame while it is still
    // outside.
    if ((_direction > 0 && _rotation > rotationValueMinMax.y) || (_direction < 0 && _rotation < rotationValueMinMax.x))
        _direction = -_direction;
}

void Cannon::OnPointerDown() {
    // A press during the return or the reload is dropped, not remembered for later.
    if (!Playing() || _dead || _cannonPressed || _cannonReturning || _reloading) return;
    _cannonPressed = true;
    SetFuse(true);
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) {
            animator->SetFloat("PunchSpeed", 1.5f);
            animator->SetTrigger("Punch");
        }
}

void Cannon::ApplyCannonUp(float dt) {
    // The 10 is only a far target; changeMinMax.y ends the charge, so it must stay within reach of
    // it. At 0.5 per second a charge from 0 to 1 takes 2 seconds.
    _cannonValue = M::MoveTowards(_cannonValue, 10, changeUpSpeed * dt);
    if (auto* bar = _scaleBar.Get()) bar->SetValue(_cannonValue);
    ApplyChange(_cannonValue);
    if (_cannonValue >= changeMinMax.y) OnPointerUp();
}

void Cannon::OnPointerUp() {
    // After a full charge has fired by itself, the player's own release still arrives; the cleared
    // flag keeps it from firing twice.
    if (!_cannonPressed || _dead) return;
    _cannonPressed = false;
    SetFuse(false);
    Shot(_cannonValue);
    _cannonReturning = true;
}

void Cannon::ApplyCannonDown(float dt) {
    _cannonValue = M::MoveTowards(_cannonValue, -10, changeDownSpeed * dt);
    if (auto* bar = _scaleBar.Get()) bar->SetValue(_cannonValue);
    ApplyChange(_cannonValue);
    if (_cannonValue <= changeMinMax.x) {
        _cannonReturning = false;
        // Only a finished return restores the top speed, and the swing goes on from the angle at
        // which it stopped.
        _speed = rotationSpeedMinMax.y;
    }
}

// Each row's curve gives an absolute value for one axis, not an offset, so the other axis keeps
// what it had. Rows without their target are skipped.
void Cannon::ApplyChange(float value) {
    for (auto& row : changeData) {
        const float a = row.curve(value);
        engine::Transform* t = row.body.Get();
        switch (row.type) {
        case ChangeType::LocalPositionX:
        case ChangeType::LocalPositionY:
            if (t) {
                engine::Vec3 p = t->localPosition();
                (row.type == ChangeType::LocalPositionX ? p.x : p.y) = a;
                t->SetLocalPosition(p);
            }
            break;
        case ChangeType::LocalScaleX:
        case ChangeType::LocalScaleY:
            if (t) {
                engine::Vec3 s = t->localScale();
                (row.type == ChangeType::LocalScaleX ? s.x : s.y) = a;
                t->SetLocalScale(s);
            }
            break;
        case ChangeType::SpriteSizeX:
        case ChangeType::SpriteSizeY:
            if (auto* r = row.renderer.Get()) {
                Vec2 s = r->size();
                (row.type == ChangeType::SpriteSizeX ? s.x : s.y) = a;
                r->SetSize(s);
            }
            break;
        }
    }
}

void Cannon::ApplyShadows() {
    for (auto& shadow : shadows)
        if (auto* t = shadow.body.Get())
            if (auto* parent = t->parent()) t->SetPosition(parent->position() + shadow.offset);
}

void Cannon::Shot(float value) {
    _reloading = true;
    _reloadingTime = reloadingTime;
    // The charge can overshoot its limit by part of a frame's step, so it is clamped before it
    // scales anything.
    const float v = std::clamp(value, 0.f, 1.f);
    engine::Transform* muzzle = spawnAimPoint ? spawnAimPoint.Get() : PlaceBody();
    const float a = M::NormalizeAngle360(muzzle->rotationZ());
    if (!_game) return;
    if (auto* effect = _game->GetShotEffect()) effect->Show(muzzle->position(), {15 * v, 15 * v, a});
    engine::Transform* aim = spawnPoint ? spawnPoint.Get() : PlaceBody();
    // Half a charge with the default 3 to 40 gives 3 + 0.5 * 37 = 21.5, and a height of 1.25 from
    // 0.5 to 2.
    const float distance = ballDistanceMinMax.x + v * (ballDistanceMinMax.y - ballDistanceMinMax.x);
    const float height = ballScaleMinMax.x + v * (ballScaleMinMax.y - ballScaleMinMax.x);
    // The callback runs when the ball lands, long after this call, so it holds a reference it can
    // test instead of the raw pointer.
    engine::Ref<Snipers> level(_game);
    if (auto* ball = _game->GetBall())
        ball->Shot(player, *aim, ballSpeed, distance, height, [level] {
            if (level) level->ExplosionEffect();
        });
    _game->ShotEffect();
}

void Cannon::Damage(Players damagePlayer, Vec2 damagePoint) {
    if (_dead) return;
    const float d = Vec2::Distance(PlaceBody()->position().xy(), damagePoint);
    const int damage = DamageAt(Rule(), d);
    if (damage == 0) return;
    _heath -= damage;
    // Health stops at zero. A fatal hit skips the hit voice because Die plays its own sounds.
    if (_heath <= 0) {
        _heath = 0;
        Die(damagePlayer);
    } else if (auto voice = HitVoice(_heath, damagePlayer == player, damage)) {
        const bool cry = *voice == SoundType::StackCry;
        SoundOneShot::Play(*voice, cry ? engine::Random::Range(0.35f, 0.75f) : engine::Random::Range(0.55f, 0.95f), 0);
    }
    // The floor of 1 avoids a division by zero when health is set to 0.
    SetHealthBar(float(_heath) / float(std::max(health, 1)));
}

void Cannon::Die(Players killerPlayer) {
    _dead = true;
    _cannonPressed = _cannonReturning = _reloading = false;
    if (_game)
        if (auto* effect = _game->GetDieEffect()) effect->Show(PlaceBody()->position().xy());
    SoundOneShot::Play(SoundType::VoiceNo, engine::Random::Range(0.55f, 0.95f), 0);
    SoundOneShot::Play(SoundType::BarrelDestroy, engine::Random::Range(0.15f, 0.25f), 0);
    gameObject().SetActive(false);
    // The level is told last, when this cannon is already marked dead and hidden.
    if (_game) _game->Dead(player, killerPlayer);
}

} // namespace Quorrel::Frolix::Games::Snipers
