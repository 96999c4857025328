/*
 * Builds the layers of an ice block and runs its life from freezing to breaking. Spawn freezes the
 * pawns, books the cell and starts Melt, which holds, fades and ends in Destroy; a blast reaches
 * the same Destroy earlier. Destroy undoes what Spawn did to pawns and cell, then sets off the
 * covered occupant. The renderer list filled while the layers are created is what the fade works
 * on.
 */
#include "games/arena/bombers/Ice.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "games/arena/bombers/Bomber.h"
#include "games/arena/bombers/Bombers.h"

namespace Quorrel::Frolix::Games::Bomber {

void Ice::Prepare(engine::Vec3 position, bool useDouble) {
    // Emptied before the base call because the layer methods append to the list; a later clear
    // would lose their entries.
    _renderers.clear();
    Block::Prepare(position, useDouble);
    if (mainRenderer) _renderers.emplace_back(mainRenderer.Get());
}

// The shadow stays out of _renderers, since SetAlpha would paint it white. Melt switches it off
// instead of fading it.
void Ice::CreateShadow() {
    if (!mainRenderer) return;
    auto* r = CreateLayer("Shadow", mainRenderer->spriteName(), mainRenderer->sortingLayerName, 5, shadowOffset);
    r->color = shadowColor;
    _shadow = &r->gameObject();
}

void Ice::CreateDownLayer(engine::Vec3 offset) {
    auto* down = CreateLayer("Down", downSprite, downLayer, 6, offset);
    auto* add = CreateLayer("Down Add", downSprite, downLayer, 7, {});
    _back = &down->gameObject();
    _backAdd = &add->gameObject();
    _renderers.emplace_back(down);
    _renderers.emplace_back(add);
}

void Ice::CreateMiddleLayer(engine::Vec3 offset) {
    auto* middle = CreateLayer("Middle", downSprite, middleLayer, 6, offset / 2);
    _middle = &middle->gameObject();
    _renderers.emplace_back(middle);
}

void Ice::Spawn(engine::Vec3 position, const std::vector<Bomber*>& bombers, IDestroy* anotherDestroyable) {
    if (!_bombers) return;
    _grid = _bombers->CalculateNearestGrid(position.xy());
    _anotherDestroyable = anotherDestroyable;
    // The raw pointer cannot tell whether its object still exists; this reference can, and Destroy
    // asks it before using the pointer.
    _anotherRef = anotherDestroyable ? dynamic_cast<engine::Behaviour*>(anotherDestroyable) : nullptr;
    for (Bomber* b : bombers) _icedBombers.emplace_back(b);
    for (auto& ref : _icedBombers)
        if (Bomber* b = ref.Get()) {
            // The frozen pawns stand inside the block's collider, so the pair must not collide
            // until Destroy turns this back.
            if (collider2d && b->Collider()) engine::Physics2D::IgnoreCollision(*collider2d, *b->Collider(), true);
            b->Ice(true);
        }
    _bombers->SetOccupant(_grid, this, this);
    gameObject().SetActive(true);
    if (auto* ps = iceDebrisParticleSystem.Get()) ps->Play();
    engine::Transform* b = Body();
    b->SetPosition(position);
    if (auto* s = _shadow.Get()) {
        s->SetActive(true);
        s->transform().SetPosition(b->position() + shadowOffset);
    }
    const engine::Vec3 offset = GetDistanceOffset();
    if (auto* o = _back.Get()) o->transform().SetPosition(b->position() + offset);
    if (auto* o = _backAdd.Get()) o->transform().SetPosition(b->position());
    if (auto* o = _middle.Get()) o->transform().SetPosition(b->position() + offset * 0.5f);
    // An earlier melt left the layers at alpha 0 and the shadow off, so both are restored for a
    // reused block.
    SetAlpha(1);
    StopAllRoutines();
    StartRoutine(Melt());
}

void Ice::AddDuration() {
    _timer = 0;
    if (auto* ps = iceDebrisParticleSystem.Get()) ps->Play();
}

void Ice::SetAlpha(float a) {
    for (auto& r : _renderers)
        if (r) r->color = engine::Color{1, 1, 1, a};
}

engine::Routine Ice::Melt() {
    _timer = 0;
    // The timer is a member so that AddDuration can set it back during the hold. Set back at 3 s,
    // a hold of 4.75 s lasts 7.75 s in all.
    while (_timer < holdDuration) {
        _timer += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    if (auto* s = _shadow.Get()) s->SetActive(false);
    float t = 0;
    while (t < fadeDuration) {
        t += engine::Time::deltaTime();
        // With a fade of 0.25 s, the alpha at 0.1 s is 0.6.
        SetAlpha(1 - std::clamp(fadeDuration > 0 ? t / fadeDuration : 1.f, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    SetAlpha(0);
    Destroy();
}

void Ice::Destroy() {
    // Makes a repeated call harmless, since an inactive block has already let go of its pawns and
    // cell.
    if (!IsActive()) return;
    for (auto& ref : _icedBombers)
        if (Bomber* b = ref.Get()) {
            if (collider2d && b->Collider()) engine::Physics2D::IgnoreCollision(*collider2d, *b->Collider(), false);
            // Also for pawns that went out meanwhile: the call only restores the body and animator.
            b->Ice(false);
        }
    _icedBombers.clear();
    if (_bombers) _bombers->ClearOccupantIf(_grid, this);
    gameObject().SetActive(false);
    // Copied out and called last: the covered occupant's own Destroy may lead back to this cell,
    // and by then the block is inactive and holds nothing.
    IDestroy* covered = _anotherRef ? _anotherDestroyable : nullptr;
    _anotherDestroyable = nullptr;
    _anotherRef = nullptr;
    if (covered) covered->Destroy();
}

} // namespace Quorrel::Frolix::Games::Bomber
