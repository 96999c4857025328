#pragma once
// Music's pieces in the scene: the note circle a tap punches, the timing tip shown where the
// saucer was, and the saucer that carries a seat's character along its lane.
#include <string>

#include "core/Players.h"
#include "core/utils/LocalizedString.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshRenderer.h"
#include "engine/tween/Ease.h"
#include "games/arena/ArenaPawn.h"

namespace Quorrel::Frolix::Games::Music {

using General::Enums::Players;

class Music;

class Circle : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::SpriteRenderer> circleRenderer;
    std::string shineSprite;  // shown once hit
    float punchDuration = 0.3f;
    engine::Vec3 punchScale{0.5f, 0.5f, 0};

    bool IsActive() const { return gameObject().activeSelf(); }
    bool IsPlayed() const { return _played; }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    float X() const { return Body()->position().x; }

    void Init(engine::Color color);
    // A rest's circle, or one that is done: played and gone.
    void Hide();
    // Opacity by distance from the saucer; a played circle keeps its own.
    void DoAlpha(float alpha);
    // The hit: shines, swells, takes the seat's colour and fades; then it is gone.
    void DoPunch(engine::Color color);

private:
    bool _played = false;
};

class Tip : public engine::Behaviour {
public:
    enum class Type : int { Early = 0, Nice = 1, Late = 2 };

    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::TextMeshRenderer> textMesh;
    General::Common::LocalizedString niceLocalizedString, earlyLocalizedString, lateLocalizedString;
    engine::Color goodColor{1, 1, 1, 1};
    engine::Color badColor{0.5f, 0.5f, 0.5f, 1};
    float inDuration = 0.15f;
    engine::Ease inEase = engine::Ease::OutQuad;
    engine::Vec3 inStartScale{0.5f, 0.5f, 1};
    engine::Vec3 inEndScale{1, 1, 1};
    float outDuration = 0.45f;
    engine::Ease outEase = engine::Ease::InQuad;
    engine::Vec3 outGoodEndScale{1.4f, 1.4f, 1};
    engine::Vec3 outBadEndScale{0.8f, 0.8f, 1};

    bool IsActive() const { return gameObject().activeSelf(); }
    void Show(engine::Vec2 position, Type type, Players player);
};

class Ufo : public Arena::ArenaPawn {
public:
    // Designer-set (player, body: the base's).
    engine::Ref<engine::Transform> spawnPoint;    // the avatar's parent
    engine::Ref<engine::Transform> forwardPoint;  // ahead of the saucer, for the camera
    engine::Ref<engine::ParticleSystem> accelerateParticles;

    engine::Transform* ForwardPoint() const { return forwardPoint.Get(); }

    engine::Routine Init(std::string playerId, engine::Ref<UI::Joystick> joystick, Music& game);
    // A nice tap's boost.
    void Accelerate();

protected:
    engine::Transform* AvatarAnchor() const override { return spawnPoint ? spawnPoint.Get() : Body(); }
    std::string AvatarPose() const override { return "Sit"; }
    JoystickType ControlType() const override { return JoystickType::Click; }
    void PlaceAvatar(Avatar& avatar) override;
    void OnPress() override;

private:
    Music* _game = nullptr;
};

} // namespace Quorrel::Frolix::Games::Music
