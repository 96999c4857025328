/*
 * Runs one popup through its states, with `_state` as the guard that accepts or refuses each call.
 * Show and Hide each build a sequence holding one tween per transition, all inserted at time 0 so
 * that the parts move together. The sequence's completion callback makes the final state change,
 * and after a hide it also releases the object. The immediate variants skip the sequence and
 * settle the parts and the state within the call.
 */
#include "ui/popup/Popup.h"

#include "engine/core/Scene.h"
#include "ui/UISound.h"
#include "ui/popup/PopupManager.h"

namespace Quorrel::Frolix::UI::Popup {

using engine::Tween;
using Type = Popup::TransitionInfo::Type;

Popup::Transition::Transition(engine::GameObject* part, const TransitionInfo& show, const TransitionInfo& hide)
    : UIPart(part), showInfo(show), hideInfo(hide) {}

void Popup::SetVisibility(Transition& transition, bool isVisible) { transition.Rest(isVisible, transition.UsesFade()); }

// The kind of animation comes from the show settings in both directions, while duration, delay,
// ease and end points come from `info`. Fade ignores the end points: it runs from 0 to 1 when
// appearing and from 1 to 0 when leaving. Each branch kills the target's running tweens first, so
// that two tweens never write the same property, and sets the start value at once, so the part
// already has it during the delay.
Tween Popup::Animate(Transition& transition, const TransitionInfo& info, bool appearing) {
    Tween tween;
    switch (transition.showInfo.animationType) {
    case Type::Fade:
        if (auto* group = transition.Group()) {
            Tween::KillAll(group);
            group->alpha = appearing ? 0.f : 1.f;
            tween = Tween::Fade(group, appearing ? 1.f : 0.f, info.animationDuration);
        }
        break;
    case Type::Move:
        if (auto* rt = transition.Rect()) {
            Tween::KillAll(rt);
            rt->SetAnchoredPosition(info.animationFrom);
            tween = Tween::AnchorPos(rt, info.animationTo, info.animationDuration);
        }
        break;
    case Type::Scale:
        if (auto* rt = transition.Rect()) {
            Tween::KillAll(rt);
            rt->SetScale(info.animationFrom);
            tween = Tween::Scale(rt, engine::Vec3{info.animationTo.x, info.animationTo.y, rt->localScale().z},
                                 info.animationDuration);
        }
        break;
    default:
        break;
    }
    if (!tween.IsActive()) {
        // Nothing to animate: a hide takes the part away at once; either way the sequence gets a member.
        if (!appearing) SetVisibility(transition, false);
        return Tween::Empty(0).SetUnscaled();
    }
    // The completion callback runs after this function has returned, so it holds its own copy of
    // the transition, not a reference. It is mutable because SetVisibility takes a non-const
    // reference.
    Transition part = transition;
    tween.SetDelay(info.animationDelay)
        .SetEase(info.animationEase)
        .SetUnscaled()
        .OnComplete([part, appearing]() mutable { SetVisibility(part, appearing); });
    return tween;
}

Tween Popup::TransitionShow(Transition& transition) {
    // Must come before Animate, which then overwrites the start value; a part with no animation
    // simply stays visible.
    SetVisibility(transition, true);
    return Animate(transition, transition.showInfo, true);
}

Tween Popup::TransitionHide(Transition& transition) {
    // It must be seen while it leaves.
    SetVisibility(transition, true);
    return Animate(transition, transition.hideInfo, false);
}

bool Popup::Show(const Values& inData, PopupClosed callback, bool immediate) {
    if (_state != State::Hidden) return false;
    // Only an accepted show takes the callback: a refused one must not steal the current opener's.
    _callback = std::move(callback);
    _state = State::Showing;
    gameObject().SetActive(true);
    // The last sibling is drawn over the others, which puts the newest popup in front.
    transform().SetAsLastSibling();
    if (immediate) {
        for (auto& t : transitions) SetVisibility(t, true);
        _state = State::Shown;
    } else {
        _sequence = Tween::NewSequence();
        for (auto& t : transitions) _sequence.Insert(0, TransitionShow(t));
        engine::Ref<Popup> self(this);
        _sequence.SetUnscaled()
            .SetLink(&gameObject())
            .OnStart([] { UISound::Play(General::Common::SoundType::Open, 0.5f); })
            .OnComplete([self] {
                // The state is tested again so that a hide begun in the meantime is not
                // overwritten with Shown.
                if (self && self->_state == State::Showing) self->_state = State::Shown;
            });
        _sequence.Play();
    }
    OnShowing(inData);
    return true;
}

bool Popup::Hide(bool cancelled, std::optional<Values> outData, bool immediate) {
    if (_state == State::Hidden || _state == State::Hidding) return false;
    if (_state == State::Showing) {
        // Cut the show short; the hide plays from the current look.
        _sequence.Kill();
        for (auto& t : transitions) {
            if (t.UsesFade())
                if (auto* group = t.Group()) Tween::KillAll(group);
            // Move and Scale tweens both have the rect as their target, so this one call stops
            // either kind.
            if (auto* rt = t.Rect()) Tween::KillAll(rt);
        }
    }
    // Set before the close callback runs, so a Hide called from inside that callback is refused.
    _state = State::Hidding;
    if (immediate) {
        for (auto& t : transitions) SetVisibility(t, false);
        _state = State::Hidden;
    } else {
        _sequence = Tween::NewSequence();
        for (auto& t : transitions) _sequence.Insert(0, TransitionHide(t));
        engine::Ref<Popup> self(this);
        _sequence.SetUnscaled()
            .SetLink(&gameObject())
            .OnStart([] { UISound::Play(General::Common::SoundType::Open, 0.5f); })
            .OnComplete([self] {
                if (!self) return;
                self->_state = State::Hidden;
                self->Release();
            });
        _sequence.Play();
    }
    // The callback is moved to a local and the member emptied before the call, so the popup no
    // longer holds it while it runs. The explicit nullptr is needed because a moved-from
    // std::function has an unspecified value.
    auto callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback(cancelled, outData);
    OnHiding();
    // Release comes last because the callback and OnHiding still need the object; no member is
    // touched after it.
    if (immediate) Release();
    return true;
}

void Popup::OnHiding() {
    if (auto* manager = PopupManager::Existing()) manager->OnPopupHiding(this);
}

void Popup::Release() {
    // An object already being destroyed is not released a second time.
    if (!IsDestroying()) engine::Templates::ReleaseInstance(&gameObject());
}

} // namespace Quorrel::Frolix::UI::Popup
