#pragma once
// Conveyor belts laid out in a scene: a trigger that carries the pawns standing on it and the
// bombs resting on it. The reversible kind turns its art with its direction; floor buttons
// reverse their belts each time a pawn steps onto a free button.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Bomber {

class Bombers;

class Belt : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::BoxCollider2D> boxCollider;  // a trigger over the belt
    engine::Vec2i direction{1, 0};                   // the carrying direction
    float speed = 1.5f;                              // world units per second

    // Idle until the map building hands it the level.
    virtual void Init(Bombers& game);
    bool Initialized() const { return _initialized; }

    void OnTriggerStay2D(engine::Collider2D& other) override;

protected:
    bool _initialized = false;
    engine::Ref<Bombers> _game;
};

class BeltPanic : public Belt {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // the belt art, drawn running to the right or up

    void Init(Bombers& game) override;
    // Runs the other way.
    void ChangeDirection();

private:
    void Flip();
};

class BeltButton : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::string onSprite, offSprite;
    std::vector<engine::Ref<BeltPanic>> belts;  // reversed each time the button is pressed

    int PressedCount() const { return _pressedCount; }

    // Counted whatever the match is doing: a pawn standing on it at the start already holds it.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    int _pressedCount = 0;
};

} // namespace Quorrel::Frolix::Games::Bomber
