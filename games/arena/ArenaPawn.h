#pragma once
// What every seat's pawn of the arena and one-button games shares: the avatar under its anchor,
// the joystick and its handlers, and the drive input that a person's joystick and the bot set
// the same way. A game's pawn states only its differences through the hooks.
#include <string>

#include "core/JoystickType.h"
#include "core/Players.h"
#include "core/avatar/Avatar.h"
#include "core/avatar/AvatarLoad.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "ui/game/Joystick.h"

namespace Quorrel::Frolix::Games::Arena {

using General::Enums::Players;

class ArenaPawn : public engine::Behaviour {
public:
    using Avatar = General::Common::Avatar;
    using JoystickType = General::Enums::JoystickType;

    // Designer-set.
    Players player = Players::Blue;
    engine::Ref<engine::Transform> body;  // anchor of the avatar; the pawn's own transform when unset

    Players Player() const { return player; }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    Avatar* GetAvatar() const { return _avatar.Get(); }
    UI::Joystick* GetJoystick() const { return _joystick.Get(); }

    // The pawn set-up: active, avatar loaded and placed, joystick styled and listened to. The
    // routine holds the pawn by a handle, so a pawn destroyed during the load is left alone.
    engine::Routine Init(std::string characterId, engine::Ref<UI::Joystick> joystick);

    // The drive input, the same calls for the joystick and for the bot. Down and drag count only
    // while the match runs; a release always clears the input, also during a pause, so a pawn
    // never walks on after a resume with a finger that has long been lifted.
    void Press();
    void Drive(engine::Vec2 direction);
    void Release();
    engine::Vec2 DriveInput() const { return _drive; }
    bool Pressed() const { return _pressed; }

    // Frame and physics updates from the level's ticks.
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnFixedUpdate(float /*dt*/) {}

    void OnDestroy() override { Unlisten(); }

    // Play runs: the running level is started and not paused.
    static bool Playing();

protected:
    // Where the avatar goes (default: body).
    virtual engine::Transform* AvatarAnchor() const { return Body(); }
    // The animator bool set true once placed ("Sit", "Stay"); empty for none.
    virtual std::string AvatarPose() const { return "Stay"; }
    virtual JoystickType ControlType() const { return JoystickType::Drag; }
    // Whether the avatar's sprites are lifted by 100 sorting orders per colour, so that
    // overlapping pawns draw in a fixed order.
    virtual bool SortsByColour() const { return false; }
    // Game-specific placing of the loaded avatar, before the pose and the teleport.
    virtual void PlaceAvatar(Avatar& /*avatar*/) {}
    // Game-specific state reset at the end of the set-up.
    virtual void ResetState() {}
    // Whether the set-up loads the seat's avatar; a pawn that draws itself says no.
    virtual bool LoadsAvatar() const { return true; }
    // Whether down, drag and click reach the pawn in every match state (countdown, pause, after
    // the end), for games whose controls are not held back while play is stopped.
    virtual bool ListensWhileStopped() const { return false; }

    // The game's reactions to the input; called only while play runs (always when the pawn
    // listens while stopped), except OnRelease, which runs on every release (after the input
    // was cleared) with `playing` telling which.
    virtual void OnPress() {}
    virtual void OnDrive(engine::Vec2 /*direction*/) {}
    virtual void OnRelease(bool /*playing*/) {}
    virtual void OnClick() {}

    engine::Ref<UI::Joystick> _joystick;
    engine::Ref<Avatar> _avatar;

private:
    static engine::Routine SetUp(engine::Ref<ArenaPawn> self, std::string characterId, engine::Ref<UI::Joystick> joystick);
    void Listen(UI::Joystick& joystick);
    void Unlisten();
    bool Listening() const;

    engine::Vec2 _drive{};
    bool _pressed = false;
    engine::Subscription _down = 0, _drag = 0, _up = 0, _click = 0;
};

// The avatar loaders live in the core now; the arena's callers keep these names.
using General::Common::LoadAvatar;
using General::Common::MakePlainAvatar;

} // namespace Quorrel::Frolix::Games::Arena
