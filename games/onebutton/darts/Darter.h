#pragma once
// A seat's thrower: the character at the bottom of the field holding one loaded dart. A tap
// throws it at the trunk; the next dart is loaded only when that one sticks.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "games/arena/ArenaPawn.h"
#include "games/onebutton/darts/DartsPieces.h"

namespace Quorrel::Frolix::Games::Darts {

class Darter : public Arena::ArenaPawn {
public:
    // Designer-set (player: the seat colour).
    engine::Ref<engine::Transform> bodyParent;  // the avatar's anchor
    engine::Ref<engine::Transform> dartParent;  // where darts are made and wait loaded
    engine::TemplateBuilder dart;
    int dartCount = 35;
    engine::Vec3 dartScale{0.6f, 0.6f, 0.6f};

    bool IsDart() const { return bool(_active); }
    Dart* Loaded() const { return _active.Get(); }
    const std::vector<engine::Ref<Dart>>& Darts() const { return _darts; }

    // The tap: throws the loaded dart while play runs.
    void Click();
    void ActivateDart() { _active = FreeDart(); }
    // The first dart never thrown and waiting, made active; else a new one.
    Dart* FreeDart();
    void GeneratePool();

protected:
    engine::Transform* AvatarAnchor() const override { return bodyParent ? bodyParent.Get() : Body(); }
    std::string AvatarPose() const override { return "Stay"; }
    JoystickType ControlType() const override { return JoystickType::Click; }
    void OnPress() override { Click(); }
    void ResetState() override { GeneratePool(); }

private:
    Dart* MakeDart();

    std::vector<engine::Ref<Dart>> _darts;
    engine::Ref<Dart> _active;
};

} // namespace Quorrel::Frolix::Games::Darts
