/*
 * Turns a pipe piece by quarters, switches its tap area and swaps its dry and wet look. An
 * accepted click runs two routines side by side: one moves the body, the other waits for _wait to
 * fall, then recomputes the openings and has the map trace the water. The map is held weakly, so a
 * piece whose board is gone still turns but reports to nobody.
 */
#include "games/table/pipes/Pipe.h"

#include <algorithm>
#include <cmath>

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "games/table/pipes/Map.h"

namespace Quorrel::Frolix::Games::Pipes {

using General::Common::SoundOneShot;
using General::Common::SoundType;

float Pipe::Angle() const {
    auto* b = body.Get();
    return b ? b->localEulerAngles().z : 0.f;
}

void Pipe::SetAngle(float degrees) {
    auto* b = body.Get();
    if (!b) return;
    b->SetLocalEulerAngles({0, 0, degrees});
    // Set in world space after the body turns, so the offset keeps its direction on screen.
    if (auto* s = shadow.Get()) s->SetPosition(b->position() + engine::Vec3{offset.x, offset.y, 0});
}

void Pipe::Click() {
    if (_wait) return;
    if (auto map = _map.lock()) map->Click();
    _wait = true;
    StartRoutine(TurnOverTime());
    StartRoutine(WaitTurn());
}

engine::Routine Pipe::TurnOverTime() {
    _wait = true;
    SoundOneShot::Play(SoundType::TurnPipe, 0.5f, 0);
    float from = std::fmod(Angle(), 360.f);
    if (from < 0) from += 360.f;
    // From 270 this ends at 360, which QuarterOf counts as quarter 0.
    const float to = from + 90.f;
    float t = 0;
    while (t <= 1) {
        t += engine::Time::deltaTime() * speed;
        SetAngle(from + 90.f * std::clamp(t, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    SetAngle(to);
    _wait = false;
}

engine::Routine Pipe::WaitTurn() {
    co_await engine::While([this] { return _wait; });
    Turn();
    if (auto map = _map.lock()) map->PipeTurned();
}

void Pipe::SetWater(bool isWater) {
    _water = isWater;
    const std::string& look = isWater ? waterSprite : originSprite;
    for (auto& r : spriteRenderers)
        if (auto* renderer = r.Get()) renderer->SetSpriteName(look);
}

void Pipe::ApplyRandomTurn() {
    SetAngle(90.f * float(engine::Random::Range(0, 4)));
    // Turn reads the body's angle, so it must follow SetAngle.
    Turn();
    DisablePipe();
}

void Pipe::EnablePipe() {
    if (auto* b = box.Get()) b->SetEnabled(true);
}

void Pipe::DisablePipe() {
    if (auto* b = box.Get()) b->SetEnabled(false);
}

bool Pipe::IsEnabledForTouch() const {
    auto* b = box.Get();
    return b && b->enabled();
}

} // namespace Quorrel::Frolix::Games::Pipes
