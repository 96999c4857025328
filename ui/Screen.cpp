/*
 * Shows and hides a screen by running one tween for each of its parts inside a sequence.
 * TransitionShow and TransitionHide first put the part into its visible state, then Animate sets
 * the starting value and builds the tween, whose completion calls SetVisibility for the final
 * state. Show and Hide kill both sequences before doing anything to the parts, so an older run
 * cannot finish over a newer one. Immediate calls skip the tweens and set the resting states
 * directly.
 */
#include "ui/Screen.h"

#include "engine/ui/Canvas.h"

namespace Quorrel::Frolix::UI::Screens {

using engine::Tween;
using engine::Vec2;
using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;
using Type = Screen::TransitionInfo::Type;
using Dir = Screen::TransitionInfo::Move;

// Both infos keep Type::None, so showing or hiding such a part is a jump to its resting state.
Screen::Transition::Transition(engine::GameObject* part) : UIPart(part) {}

Screen::Transition::Transition(engine::GameObject* part, const TransitionInfo& show, const TransitionInfo& hide)
    : UIPart(part), showInfo(show), hideInfo(hide) {}

// Turns the safe area's left and right edges into anchors. With a width of 2000 and a safe area
// from 100 to 1900 they become 0.05 and 0.95. Offset and size are zeroed so that the anchors alone
// decide the rectangle.
void Screen::ApplySafeArea(RectTransform& target) {
    const engine::Rect safe = Canvas::safeArea();
    const float width = Canvas::screenSize().x;
    // Guards the divisions below; the target keeps its layout.
    if (width <= 0) return;
    target.SetPivot({0.5f, 0.5f});
    target.SetAnchoredPosition({0, 0});
    target.SetSizeDelta({0, 0});
    target.SetScale({1, 1});
    target.SetRotation(0);
    target.SetAnchors({safe.x / width, 0}, {safe.xMax() / width, 1});
}

// Once childSafeArea has entries, the screen's own rectangle is left alone and only the listed
// ones are fitted.
void Screen::Initialize() {
    if (!useSafeArea) return;
    if (childSafeArea.empty()) {
        if (auto* rt = RT()) ApplySafeArea(*rt);
        return;
    }
    for (auto& target : childSafeArea)
        if (target) ApplySafeArea(*target);
}

// Only the two resting states are written here. A part on its way out therefore reads Shown until
// its tween completes.
void Screen::SetVisibility(Transition& transition, bool isVisible) {
    transition.SetState(isVisible ? Transition::State::Shown : Transition::State::Hidden);
    transition.Rest(isVisible, transition.UsesFade());
}

// The kind of animation comes from showInfo in both directions, while info supplies the timing,
// direction and end points.
Tween Screen::Animate(Transition& transition, const TransitionInfo& info, bool appearing) {
    Tween tween;
    switch (transition.showInfo.animationType) {
    case Type::Fade: {
        CanvasGroup* group = transition.Group();
        if (!group) break;
        Tween::KillAll(group);
        // The starting value is set now and not by the tween, so the part already waits there
        // during animationDelay.
        group->alpha = appearing ? 0.f : 1.f;
        tween = Tween::Fade(group, appearing ? 1.f : 0.f, info.animationDuration);
        break;
    }
    case Type::Swipe: {
        RectTransform* rt = transition.Rect();
        if (!rt || info.animationMove == Dir::None) return Tween::Empty(0).SetUnscaled();
        Tween::KillAll(rt);
        const Vec2 size = rt->size();
        const bool horizontal = info.animationMove == Dir::Left || info.animationMove == Dir::Right;
        // The sign of the side the part travels towards: Right and Up go positive.
        const float towards = (info.animationMove == Dir::Right || info.animationMove == Dir::Up) ? 1.f : -1.f;
        const float extent = horizontal ? size.x : size.y;
        // For a part 800 wide that moves Right, showing runs from -800 to 0 and hiding from 0 to
        // 800. Left mirrors both.
        const float from = appearing ? -towards * extent : 0.f;
        const float to = appearing ? 0.f : towards * extent;
        if (horizontal) {
            rt->SetAnchoredPositionX(from);
            tween = Tween::AnchorPosX(rt, to, info.animationDuration);
        } else {
            rt->SetAnchoredPositionY(from);
            tween = Tween::AnchorPosY(rt, to, info.animationDuration);
        }
        break;
    }
    case Type::Move: {
        RectTransform* rt = transition.Rect();
        if (!rt) break;
        Tween::KillAll(rt);
        // The appearing flag plays no part here: a hide also runs from its own animationMoveFrom
        // to its own animationMoveTo, so hideInfo must hold the way out.
        rt->SetAnchoredPosition(info.animationMoveFrom);
        tween = Tween::AnchorPos(rt, info.animationMoveTo, info.animationDuration);
        break;
    }
    default:
        break;
    }
    if (!tween.IsActive()) {
        // No animation: the part takes its resting state now and the caller still gets a member.
        SetVisibility(transition, appearing);
        return Tween::Empty(0).SetUnscaled();
    }
    Transition part = transition;  // shares the part's state
    tween.SetDelay(info.animationDelay)
        .SetEase(info.animationEase)
        .SetUnscaled()
        .OnComplete([part, appearing]() mutable { SetVisibility(part, appearing); });
    return tween;
}

// Visibility has to come first: for a fade, Animate then replaces the visible alpha with its
// starting 0. The other order would lose that start.
Tween Screen::TransitionShow(Transition& transition) {
    SetVisibility(transition, true);
    return Animate(transition, transition.showInfo, true);
}

// Made visible first, so the way out starts from the full state even if a show was cut short.
Tween Screen::TransitionHide(Transition& transition) {
    SetVisibility(transition, true);
    return Animate(transition, transition.hideInfo, false);
}

void Screen::Show(bool immediate) {
    gameObject().SetActive(true);
    // A hide still animating would switch the screen off at its end, after this show.
    _hideSequence.Kill();
    _showSequence.Kill();
    if (immediate) {
        for (auto& t : transitions) SetVisibility(t, true);
    } else {
        _showSequence = Tween::NewSequence();
        // All parts start at time 0 and run side by side; only their own animationDelay staggers
        // them.
        for (auto& t : transitions) _showSequence.Insert(0, TransitionShow(t));
        _showSequence.SetUnscaled().SetLink(&gameObject()).Play();
    }
    // Water moves on showing only, and a missing water manager is skipped.
    if (waterMove != General::Common::WaterManager::Move::None)
        if (auto* water = General::Common::WaterManager::Existing()) water->MoveWater(waterMove, immediate);
}

void Screen::Hide(bool immediate) {
    _showSequence.Kill();
    _hideSequence.Kill();
    if (immediate) {
        for (auto& t : transitions) SetVisibility(t, false);
        gameObject().SetActive(false);
        return;
    }
    _hideSequence = Tween::NewSequence();
    for (auto& t : transitions) _hideSequence.Insert(0, TransitionHide(t));
    // The completion holds a Ref because the object may be gone by the time the last part has
    // left.
    engine::Ref<engine::GameObject> self(&gameObject());
    _hideSequence.SetUnscaled().SetLink(&gameObject()).OnComplete([self] {
        if (self) self->SetActive(false);
    });
    _hideSequence.Play();
}

} // namespace Quorrel::Frolix::UI::Screens
