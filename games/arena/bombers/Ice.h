#pragma once
// An ice block: an occupant that holds the rivals frozen by an Ice pickup where they stood, may
// cover the bomb one of them stood on, and breaks when a blast reaches it or when it melts.
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "games/arena/bombers/Block.h"

namespace Quorrel::Frolix::Games::Bomber {

class Bomber;

class Ice : public Block {
public:
    // Designer-set.
    float holdDuration = 4.75f;  // seconds at full opacity after the last (re)start
    float fadeDuration = 0.25f;  // seconds of the fade that follows
    engine::Ref<engine::ParticleSystem> iceDebrisParticleSystem;

    bool CanDestroy() const override { return true; }
    void Prepare(engine::Vec3 position, bool useDouble) override;
    // Releases the pawns, leaves the cell and sets off what it covered.
    void Destroy() override;
    // Forms the block at `position` around `bombers`, covering `anotherDestroyable` (or nothing).
    void Spawn(engine::Vec3 position, const std::vector<Bomber*>& bombers, IDestroy* anotherDestroyable);
    // The hold starts over.
    void AddDuration();

    bool IsActive() const { return gameObject().activeSelf(); }
    Cell Grid() const { return _grid; }
    float Timer() const { return _timer; }
    const std::vector<engine::Ref<Bomber>>& IcedBombers() const { return _icedBombers; }

protected:
    void CreateShadow() override;
    void CreateDownLayer(engine::Vec3 offset) override;
    void CreateMiddleLayer(engine::Vec3 offset) override;

private:
    engine::Routine Melt();
    void SetAlpha(float a);

    std::vector<engine::Ref<Bomber>> _icedBombers;
    Cell _grid{};
    engine::Ref<engine::GameObject> _shadow, _back, _backAdd, _middle;
    std::vector<engine::Ref<engine::SpriteRenderer>> _renderers;
    float _timer = 0;
    IDestroy* _anotherDestroyable = nullptr;
    engine::Ref<engine::Behaviour> _anotherRef;  // keeps the covered occupant's lifetime known
};

} // namespace Quorrel::Frolix::Games::Bomber
