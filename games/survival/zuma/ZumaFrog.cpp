/*
 * Aims, fires and reloads a seat's ball. OnUpdate turns the body toward _direction; OnUp fires
 * along that aim and then drops it. Fire hands the ball a callback, and once that runs, Prepare
 * starts the Reload routine, which colours the next ball and slides it from the hold to the fire
 * position. _preparing stays set from Prepare until Reload ends, and IsReady refuses a shot
 * meanwhile.
 */
#include "games/survival/zuma/ZumaFrog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Global.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "games/survival/zuma/ZumaLines.h"

namespace Quorrel::Frolix::Games::Zuma {

using General::Common::SoundType;

namespace {

constexpr float ZeroLength = 0.00001f;

engine::Vec2 Normalized(engine::Vec2 v) {
    const float length = v.Length();
    return length > ZeroLength ? v / length : engine::Vec2{};
}

} // namespace

engine::Routine ZumaFrog::Init(std::string playerId, engine::Ref<UI::Joystick> joystick, std::span<const int> colors) {
    // The frog may be gone when the awaited pawn setup returns, so this reference is checked
    // before its members are used again.
    engine::Ref<ZumaFrog> self(this);
    _colors.assign(colors.begin(), colors.end());
    co_await ArenaPawn::Init(std::move(playerId), std::move(joystick));
    if (!self) co_return;
    self->Prepare();
    self->UpdateShadow(0);
    if (auto* box = self->boxCollider2D.Get())
        if (auto* ball = self->zumaBall.Get())
            if (auto* own = ball->Collider2D()) engine::Physics2D::IgnoreCollision(*box, *own);
}

bool ZumaFrog::IsReady() const {
    const auto* ball = zumaBall.Get();
    return ball && ball->IsReady() && !_preparing;
}

// Adds the seat number to the shared sequence and wraps at four colours: a sequence value of 3 for
// seat 2 gives (3 + 2) % 4 = 1. A shot number past the sequence's end starts over at its
// beginning.
int ZumaFrog::ShotColor(int n) const {
    if (_colors.empty() || n < 0) return int(player) % 4;
    return (_colors[std::size_t(n) % _colors.size()] + int(player)) % 4;
}

// _colorIndex already points past the loaded ball, hence the minus one; before the first load,
// shot -1 falls back to the seat's own colour.
int ZumaFrog::ColorIndex() const { return ShotColor(_colorIndex - 1); }

void ZumaFrog::OnUpdate(float dt) {
    _isMoving = _direction.Length() >= MoveThreshold;
    UpdateRotation(dt);
    UpdateShadow(dt);
}

void ZumaFrog::UpdateRotation(float /*dt*/) {
    if (!_isMoving) return;
    // The body's up axis points along the aim.
    const float degrees = std::atan2(_direction.y, _direction.x) * 180.f / std::numbers::pi_v<float> - 90.f;
    Body()->SetEulerAngles({0, 0, degrees});
}

void ZumaFrog::UpdateShadow(float /*dt*/) {
    if (auto* s = shadow.Get()) s->SetPosition(Body()->position() + shadowOffset);
}

void ZumaFrog::OnUp() {
    Fire();
    _direction = {};
}

void ZumaFrog::Fire() {
    if (!IsReady()) return;
    // _isMoving dates from the last OnUpdate, so a drag too short to turn the frog shoots along
    // its facing.
    const engine::Vec2 direction = _isMoving ? Normalized(_direction) : Normalized(Body()->up());
    engine::Ref<ZumaFrog> self(this);
    zumaBall->Fire(direction * fireSpeed, [self] {
        if (self) self->Prepare();
    });
    if (auto* lines = zumaBall->zumaLines.Get()) lines->Play(SoundType::Turn, 1, 0);
}

void ZumaFrog::Prepare() {
    if (_preparing) return;
    _preparing = true;
    StartRoutine(Reload(engine::Ref<ZumaFrog>(this)));
}

void ZumaFrog::ShowEyes(int color, float alpha) {
    engine::Color c = General::Enums::Global::colors[std::size_t(std::clamp(color, 0, 3))];
    c.a = alpha;
    for (auto& eye : eyeSprites)
        if (auto* sprite = eye.Get()) sprite->color = c;
}

void ZumaFrog::PlaceBall(float f) {
    if (auto* holder = zumaBallParent.Get())
        holder->SetLocalPosition(holdPosition + (firePosition - holdPosition) * std::clamp(f, 0.f, 1.f));
}

engine::Routine ZumaFrog::Reload(engine::Ref<ZumaFrog> self) {
    if (!self) co_return;
    const int current = self->ShotColor(self->_colorIndex);
    ++self->_colorIndex;
    const int next = self->ShotColor(self->_colorIndex);
    if (auto* ball = self->zumaBall.Get()) ball->SetColor(current);
    float elapsed = 0;
    while (true) {
        elapsed += engine::Time::deltaTime();
        const float time = self->prepareTime;
        // A prepareTime of zero or less gives 2, which ends the loop after one frame and avoids
        // the division.
        const float f = time > 0 ? elapsed / time : 2.f;
        self->PlaceBall(f);
        const float down = self->eyeDownAlpha;
        // With eyeDownAlpha 0.1, f = 0.25 gives 1 - 0.9 * 0.5 = 0.55; both halves meet at 0.1 when
        // f is 0.5.
        if (f < 0.5f) self->ShowEyes(current, 1 + (down - 1) * std::clamp(2 * f, 0.f, 1.f));
        else self->ShowEyes(next, down + (1 - down) * std::clamp(2 * f - 1, 0.f, 1.f));
        co_await engine::NextFrame();
        if (!self) co_return;
        if (f > 1) break;
    }
    self->PlaceBall(1);
    self->ShowEyes(next, 1);
    self->_preparing = false;
}

} // namespace Quorrel::Frolix::Games::Zuma
