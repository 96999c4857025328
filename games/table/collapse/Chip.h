#pragma once
// One pooled Collapse chip: a body in the owner's colour with up to four white dots. It appears,
// shows its dots, flies to a neighbour when its cell bursts, and hides back into the pool. Every
// animation ends by calling its callback with true.
#include <array>
#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace Quorrel::Frolix::Games::Collapse {

class Chip : public engine::Behaviour {
public:
    enum class FlyRotation { Vertical = 0, Horizontal = 1 };
    using Callback = std::function<void(bool)>;

    // Designer-set.
    engine::Ref<engine::SpriteRenderer> main;               // the body's picture, in the owner's colour
    engine::Ref<engine::Transform> body;                    // moved, punched and flown
    std::array<engine::Ref<engine::SpriteRenderer>, 4> dots;
    std::array<engine::Ref<engine::Transform>, 4> bodies;   // the dots' transforms
    engine::Color colorClear{1, 1, 1, 1};                   // a hidden dot
    float localDistance = 0.8f;                             // dot offset in the body's local units
    float timeAction = 0.2f;                                // appear and dot animations
    float timeFly = 0.3f;                                   // one flight
    engine::Vec3 punchVector{0.01f, 0.01f, 0.01f};
    engine::Vec3 punchVertical{90, 0, 0};    // a flight between rows
    engine::Vec3 punchHorizontal{0, 90, 0};  // a flight within a row

    bool Activated() const { return _activated; }
    float TimeAction() const { return timeAction + 0.01f; }
    float TimeFly() const { return timeFly + 0.01f; }
    // Dots drawn now (those not in colorClear).
    int ShownDots() const;

    void Init();
    void Show(engine::Vec2 point, engine::Color color, Callback callback);
    void Score(int score, engine::Color color, Callback callback);
    void Fly(engine::Vec2 from, engine::Vec2 to, engine::Color color, FlyRotation fly, Callback callback);
    void Hide();

private:
    void Keep(engine::Tween tween);
    void StopTweens();
    void SetDotsOrder(int order);

    bool _activated = false;
    engine::Vec3 _bodyScale{1, 1, 1};
    std::vector<engine::Tween> _running;
};

} // namespace Quorrel::Frolix::Games::Collapse
