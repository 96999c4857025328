/*
 * Runs the life of the field's pieces. A strip that is shown picks its bed pictures, asks the
 * level for the current tier and places that many bales from the level's pool on its points. A
 * bale then stands until Hoop bursts it, and FreeLater switches its object off after a wait. The
 * active flag of the game object says whether a strip or bale is in use.
 */
#include "games/survival/escape/EscapeField.h"

#include "core/audio/SoundOneShot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "games/survival/escape/Escape.h"

namespace Quorrel::Frolix::Games::Escape {

void TurnAbout(engine::Transform& body, Axis axis, float degrees) {
    auto e = body.localEulerAngles();
    switch (axis) {
    case Axis::X: e.x += degrees; break;
    case Axis::Y: e.y += degrees; break;
    case Axis::Z: e.z += degrees; break;
    }
    body.SetLocalEulerAngles(e);
}

void Hay::Place(engine::Vec2 position) {
    // A bale placed again while it waits in FreeLater would otherwise be switched off at its new
    // place when the old wait ends.
    StopAllRoutines();
    _burst = false;
    gameObject().SetActive(true);
    if (auto* g = go.Get()) g->SetActive(true);
    if (auto* p = pa.Get()) p->SetActive(false);
    const engine::Vec2 jitter = engine::Random::InsideUnitCircle() * PlaceJitter;
    engine::Transform* b = body ? body.Get() : &transform();
    b->SetPosition({position.x + jitter.x, position.y + jitter.y, b->position().z});
    b->SetRotationZ(engine::Random::Range(0.f, 360.f));
    // The bale has just moved and turned; without this call the shadow would stay wrong until the
    // next Update.
    Update();
}

void Hay::Hoop() {
    // A second hit during the burst would replay it and start a second wait.
    if (_burst || !IsActive()) return;
    _burst = true;
    if (auto* g = go.Get()) g->SetActive(false);
    if (auto* p = pa.Get()) p->SetActive(true);
    if (auto* ps = particles.Get()) ps->Play();
    General::Common::SoundOneShot::Play(General::Common::SoundType::Flip, 1, 0);
    StartRoutine(FreeLater());
}

engine::Routine Hay::FreeLater() {
    co_await engine::Seconds(hoopTime);
    if (auto* g = go.Get()) g->SetActive(true);
    if (auto* p = pa.Get()) p->SetActive(false);
    _burst = false;
    gameObject().SetActive(false);
}

void Hay::Update() {
    if (auto* s = shadow.Get(); s && main) {
        // The offset is added in world space, so the shadow falls to the same side however the
        // bale is turned.
        const auto at = main->position();
        s->SetPosition({at.x + offset.x, at.y + offset.y, s->position().z});
    }
}

void Line::Beds::SetSprite(const std::string& sprite) {
    if (auto* m = main.Get()) m->SetSpriteName(sprite);
    if (auto* s = shadow.Get()) s->SetSpriteName(sprite);
}

void Line::Show(engine::Vec2 position) {
    gameObject().SetActive(true);
    engine::Transform* b = body ? body.Get() : &transform();
    b->SetPosition({position.x, position.y, 0});
    if (!sprites.empty())
        for (auto& bed : beds) bed.SetSprite(sprites[std::size_t(engine::Random::Range(0, int(sprites.size())))]);
    Escape* escape = level.Get();
    if (!escape) return;
    const int tier = std::clamp(escape->CurrentDifficult(), 0, Tiers - 1);
    const Ranges& range = hayCount[std::size_t(tier)];
    // The end is exclusive: a range of 3 to 5 gives 3 or 4 bales.
    const int count = engine::Random::Range(range.start, range.end);
    // Places are drawn without repeats, so two bales of a strip do not share one; when the pool
    // has none to give, the place stays empty.
    for (const engine::Vec2 place : GetRandomItemsFromList(points, count))
        if (Hay* hay = escape->GetHay()) hay->Place(position + place);
}

void Line::Hide() { gameObject().SetActive(false); }

void Blades::Update() {
    engine::Transform* b = body ? body.Get() : &transform();
    TurnAbout(*b, axis, speed * engine::Time::deltaTime());
}

} // namespace Quorrel::Frolix::Games::Escape
