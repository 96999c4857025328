/*
 * Binds a pawn to its avatar and joystick, then turns input into a stored direction, a pressed
 * flag and calls of the game's hooks. Init starts a routine that can suspend while the avatar
 * loads and replaces the joystick subscriptions only after that. Joystick callbacks and direct
 * callers share Press, Drive and Release, so both meet the same gate and change the same state.
 */
#include "games/arena/ArenaPawn.h"

#include "core/DataManager.h"
#include "core/Global.h"
#include "core/level/Level.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Arena {

using General::Common::Avatar;

bool ArenaPawn::Playing() {
    const auto* level = Level::Existing();
    return level && level->GameStarted() && !level->GamePaused();
}

engine::Routine ArenaPawn::Init(std::string characterId, engine::Ref<UI::Joystick> joystick) {
    return SetUp(engine::Ref<ArenaPawn>(this), std::move(characterId), std::move(joystick));
}

engine::Routine ArenaPawn::SetUp(engine::Ref<ArenaPawn> self, std::string characterId,
                                 engine::Ref<UI::Joystick> joystick) {
    if (!self) co_return;
    self->gameObject().SetActive(true);
    const Players colour = self->player;
    // The shared slot keeps the result's storage alive across the load; it stays null when
    // LoadsAvatar says no, which also clears _avatar below.
    auto loaded = std::make_shared<engine::Ref<Avatar>>();
    if (self->LoadsAvatar())
        co_await LoadAvatar(characterId, engine::Ref<engine::Transform>(self->AvatarAnchor()), colour, loaded);
    if (!self) co_return;
    ArenaPawn& pawn = *self;
    pawn._avatar = *loaded;
    if (auto* avatar = pawn._avatar.Get()) {
        if (auto* b = avatar->Body()) {
            b->SetLocalPosition({0, 0, 0});
            b->SetLocalEulerAngles({0, 0, 0});
            b->SetLocalScale({1, 1, 1});
        }
        pawn.PlaceAvatar(*avatar);
        const std::string pose = pawn.AvatarPose();
        if (auto* animator = avatar->GetAnimator(); animator && !pose.empty()) animator->SetBool(pose, true);
        avatar->Teleport();
    }
    // Must come before _joystick is overwritten, because Unlisten reaches the old subscriptions
    // through it; otherwise a repeated set-up would leave the old handlers attached.
    pawn.Unlisten();
    pawn._joystick = joystick;
    if (auto* js = joystick.Get()) {
        js->SetType(pawn.ControlType());
        pawn.Listen(*js);
    }
    if (pawn.SortsByColour())
        if (auto* avatar = pawn._avatar.Get(); avatar && avatar->Body()) {
            // A colour of value 2 lifts by 200, so orders 3 and 5 become 203 and 205: the order
            // within the avatar holds, and avatars stay apart while their own orders span less
            // than 100.
            const int lift = static_cast<int>(colour) * 100;
            for (auto* r : avatar->Body()->gameObject().GetComponentsInChildren<engine::Renderer>(true))
                r->sortingOrder += lift;
        }
    pawn._drive = {};
    pawn._pressed = false;
    pawn.ResetState();
}

void ArenaPawn::Listen(UI::Joystick& joystick) {
    engine::Ref<ArenaPawn> self(this);
    _down = joystick.OnDownEvent.Subscribe([self] {
        if (self) self->Press();
    });
    _drag = joystick.OnDragEvent.Subscribe([self](engine::Vec2 v) {
        if (self) self->Drive(v);
    });
    _up = joystick.OnUpEvent.Subscribe([self] {
        if (self) self->Release();
    });
    // A click stores no input and has no public entry method, so the gate is checked here.
    _click = joystick.OnClickEvent.Subscribe([self] {
        if (self && self->Listening()) self->OnClick();
    });
}

void ArenaPawn::Unlisten() {
    if (auto* js = _joystick.Get()) {
        js->OnDownEvent.Unsubscribe(_down);
        js->OnDragEvent.Unsubscribe(_drag);
        js->OnUpEvent.Unsubscribe(_up);
        js->OnClickEvent.Unsubscribe(_click);
    }
    _down = _drag = _up = _click = 0;
}

bool ArenaPawn::Listening() const { return ListensWhileStopped() || Playing(); }

// A refused down is not remembered: a finger held from the countdown into play leaves Pressed
// false until the next down, though its next drag already steers.
void ArenaPawn::Press() {
    if (!Listening()) return;
    _pressed = true;
    OnPress();
}

void ArenaPawn::Drive(engine::Vec2 direction) {
    if (!Listening()) return;
    _drive = direction;
    OnDrive(direction);
}

void ArenaPawn::Release() {
    _drive = {};
    _pressed = false;
    OnRelease(Playing());
}

} // namespace Quorrel::Frolix::Games::Arena
