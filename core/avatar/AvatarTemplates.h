#pragma once
// Every look's avatar, built in code since we ship no artwork: the look's face over two feet,
// posed each frame from the animator's "Run", "RunSpeed", "Sit", "Stay" and the "Punch" trigger
// (paced by "PunchSpeed"). Registered under
// each look's avatar key once the character catalogue has loaded.
#include "core/data/CharactersData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Quorrel::Frolix::General::Common {

class Animator;

class AvatarPose : public engine::Behaviour {
public:
    engine::Ref<Animator> animator;
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> feet[2];

    void LateUpdate() override;

private:
    float _phase = 0;
    float _punch = 0;  // 1 when the punch pose starts, down to 0
};

struct AvatarTemplates {
    // One template per look with an avatar key (looks without one are skipped).
    static void Register(const Data::CharactersData& characters);
    // The tree of one look's avatar under `parent`.
    static engine::GameObject* Build(const std::string& lookId, engine::Transform* parent);
};

} // namespace Quorrel::Frolix::General::Common
