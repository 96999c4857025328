#pragma once
// One Memory card: the part that turns over, its shadow and its face. It shows its back at a
// rotation of (0, 0, 0) about y and its face at (0, 180, 0); the renderers swap at the edge-on
// point of the turn, so the flip reads right on a flat world.
#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace Quorrel::Frolix::Games::Memory {

class Card : public engine::Behaviour {
public:
    static constexpr float kTurn = 0.3f;  // each step of an animation

    // Designer-set.
    engine::Ref<engine::Transform> cardT;           // turns over
    engine::Ref<engine::Transform> shadowT;         // the card's shadow
    engine::Ref<engine::SpriteRenderer> cardR;      // the face
    engine::Ref<engine::SpriteRenderer> backR;      // the back, shown while the card is face down

    const std::string& Fruit() const;
    int Idx() const { return _idx; }
    void SetIdx(int idx) { _idx = idx; }

    // The face renderer's object takes the sprite's name; the renderer shows the sprite.
    void Fill(const std::string& spriteName);
    // Turns face up, then calls back.
    void Flip(std::function<void()> callback);
    // Shows a mismatch and turns face down, then calls back.
    void UnFlip(std::function<void()> callback);
    // Shows a match; the card stays face up.
    void Open();

    // The face shows (the turn is past edge-on).
    bool FaceUp() const;
    // An animation of the card is running.
    bool IsAnimating() const { return _sequence.IsActive(); }

    void LateUpdate() override;

private:
    // A new animation first completes the running one: a flip that started while the unflip
    // still ran would otherwise be turned back by it and end face down.
    engine::Sequence Begin();
    void ShowSide();
    // The last step of an animation: lets go of it, then calls back.
    std::function<void()> Done(std::function<void()> callback);

    int _idx = -1;
    engine::Sequence _sequence;
    engine::Vec3 _openedRotation{0, 180, 0};
    engine::Vec3 _cardScale{0, 0.1f, 0};
    engine::Vec3 _shadowScale{-0.8f, 0.1f, 0};
    engine::Vec3 _goodScale{0.1f, 0.1f, 0.1f};
    engine::Vec3 _badScale{-0.1f, -0.1f, -0.1f};
};

} // namespace Quorrel::Frolix::Games::Memory
