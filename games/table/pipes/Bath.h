#pragma once
// A seat's station in Pipes: the bath at the end of the seat's board, with the seat's character
// standing by it. It fills and celebrates when the seat's water arrives.
#include <string>

#include "core/Players.h"
#include "core/avatar/Avatar.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Pipes {

class Bath : public engine::Behaviour {
public:
    // Designer-set.
    General::Enums::Players player = General::Enums::Players::Blue;
    engine::Ref<engine::Transform> point;  // where the character stands
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::string finish;  // the bath's look once filled
    engine::Ref<engine::Transform> water;

    // Shows the bath and places the seat's character by it. A character that cannot be loaded
    // leaves the bath without one: the seat still plays.
    engine::Task<void> Init(std::string playerId);
    void Finish();

    General::Common::Avatar* GetAvatar() const { return _avatar.Get(); }
    bool IsFinished() const { return _finished; }

    void OnDestroy() override;

private:
    engine::Ref<General::Common::Avatar> _avatar;
    engine::Ref<engine::GameObject> _avatarObject;
    bool _finished = false;
};

} // namespace Quorrel::Frolix::Games::Pipes
