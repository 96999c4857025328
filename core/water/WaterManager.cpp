/*
 * Slides one panel along one axis per move and reports start and end through the events of the
 * matching transition. MoveWater filters the request against the last move, takes the distance
 * from SpanOf, then either places the panel at once or starts a tween. The last move is the only
 * record of where the panel is parked.
 */
#include "core/water/WaterManager.h"

#include "core/audio/SoundOneShot.h"
#include "core/menu/MenuManager.h"
#include "engine/ui/RectTransform.h"

namespace Quorrel::Frolix::General::Common {

using engine::ui::RectTransform;

engine::ui::RectTransform* WaterManager::RT() {
    if (!rectTransform) {
        std::vector<RectTransform*> found;
        gameObject().GetComponentsInChildren<RectTransform>(found, true);
        // The object's own rect wins over one found in the hierarchy; the result is stored, so the
        // search ends once a rect is found.
        if (auto* own = gameObject().transformAs<RectTransform>()) rectTransform = own;
        else if (!found.empty()) rectTransform = found.front();
    }
    return rectTransform.Get();
}

WaterManager::Span WaterManager::SpanOf(Move move, engine::Vec2 size, float left, float top) {
    switch (move) {
    // A panel 1000 wide with a left edge of 50 travels from 0 to 550.
    case Move::LeftToRight: return {true, 0, size.x / 2 + left};
    case Move::RightToLeft: return {true, size.x / 2 + left, 0};
    case Move::BottomToUp: return {false, -(size.y + top), 0};
    case Move::UpToBottom: return {false, 0, -(size.y + top)};
    default: return {};
    }
}

void WaterManager::MoveWater(Move move, bool immediate) {
    if (move == Move::None || move == _last) return;
    // The panel cannot rise from the side it is parked on.
    if (move == Move::RightToLeft && _last == Move::BottomToUp) return;
    if (move == Move::BottomToUp && _last == Move::RightToLeft) return;
    // After LeftToRight the panel is parked off to the side, so a rise becomes an instant
    // RightToLeft, which brings x back to 0.
    if (move == Move::BottomToUp && _last == Move::LeftToRight) {
        move = Move::RightToLeft;
        immediate = true;
    }
    // The running tween has to finish first, or it would go on moving the panel after the new
    // start is placed.
    if (_tween.IsActive()) _tween.Complete();

    std::size_t index = transitions.size();
    for (std::size_t i = 0; i < transitions.size(); ++i)
        if (transitions[i].animationMove == move) {
            index = i;
            break;
        }
    // Without a matching transition the last move stays as it was, so later requests are still
    // judged by the move really made.
    if (index == transitions.size()) return;
    transitions[index].onStartEvent.Invoke();

    RectTransform* panel = RT();
    const engine::Vec2 size = panel ? panel->size() : engine::Vec2{};
    const float left = rectLeft ? rectLeft->size().x : 0.f;
    const float top = rectTop ? rectTop->size().y : 0.f;
    const Span span = SpanOf(move, size, left, top);
    auto place = [panel, span](float v) {
        if (!panel) return;
        if (span.horizontal) panel->SetAnchoredPositionX(v);
        else panel->SetAnchoredPositionY(v);
    };

    // Set before the completion event, so a handler that asks for another move is compared with
    // this one.
    _last = move;
    if (immediate || !panel) {
        place(span.to);
        transitions[index].onCompleteEvent.Invoke();
        return;
    }
    // Placed now rather than by the tween, so the panel already waits at its start during the
    // delay.
    place(span.from);
    const auto& info = transitions[index];
    _tween = span.horizontal ? engine::Tween::AnchorPosX(panel, span.to, info.animationDuration)
                             : engine::Tween::AnchorPosY(panel, span.to, info.animationDuration);
    // The callback holds a Ref and an index instead of pointers, since the manager or its list may
    // change before the tween ends.
    engine::Ref<WaterManager> self(this);
    _tween.SetDelay(info.animationDelay)
        .SetEase(info.animationEase)
        .SetUnscaled()
        .SetLink(&gameObject())
        .OnStart([] { PlayFlip(); })
        .OnComplete([self, index] {
            if (self && index < self->transitions.size()) self->transitions[index].onCompleteEvent.Invoke();
        });
}

void WaterManager::PlayFlip() { SoundOneShot::Play(SoundType::Flip, 1); }

void WaterManager::BackGroundActive(bool active) {
    if (auto* menu = Menu::MenuManager::Existing()) menu->SetActive(active);
}

} // namespace Quorrel::Frolix::General::Common
