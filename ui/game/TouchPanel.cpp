/*
 * Turns pointer events on one graphic into world points and passes them to two event lists. The
 * graphic's raycast flag is the on/off switch, and the two rect methods set it before they place
 * the panel by anchors. Both pointer handlers go through ToWorld and raise nothing when it fails.
 * Subscriptions and the switch are independent of each other.
 */
#include "ui/game/TouchPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/game/GameCamera.h"

namespace Quorrel::Frolix::UI {

using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::RectTransformUtility;

RectTransform* TouchPanel::RT() {
    if (!rectTransform) rectTransform = gameObject().transformAs<RectTransform>();
    return rectTransform.Get();
}

engine::Camera* TouchPanel::GC() { return GameCamera::Find(_gameCamera); }

engine::ui::Graphic* TouchPanel::Target() {
    if (!graphic) graphic = GetComponent<engine::ui::Graphic>();
    return graphic.Get();
}

void TouchPanel::SetInput(bool on) {
    if (auto* g = Target()) g->raycastTarget = on;
}

// Target may fill the cached graphic on its first use, hence the const_cast. Without a graphic the
// answer is false.
bool TouchPanel::IsInputOn() const {
    auto* self = const_cast<TouchPanel*>(this);
    auto* g = self->Target();
    return g && g->raycastTarget;
}

void TouchPanel::SetFullRect() {
    SetInput(true);
    if (auto* rt = RT()) {
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition({0, 0});
    }
}

void TouchPanel::SetPlayerRect(Players player) {
    for (const auto& entry : data) {
        if (entry.player != player) continue;
        SetInput(true);
        if (auto* rt = RT()) {
            rt->SetAnchors(entry.min, entry.max);
            rt->SetPivot(entry.pivot);
            // Zero drops any offset left by an earlier placement.
            rt->SetAnchoredPosition({0, 0});
        }
        return;
    }
}

void TouchPanel::SetDisabled() { SetInput(false); }

void TouchPanel::Clear() {
    OnTouchClick.Clear();
    OnTouchDown.Clear();
}

// On failure `world` keeps its old value. The finite check stops a NaN or infinite coordinate from
// reaching subscribers.
bool TouchPanel::ToWorld(Vec2 screen, Vec2& world) {
    auto* rt = RT();
    if (!rt) return false;
    engine::Vec3 point;
    if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, screen, GC(), point)) return false;
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return false;
    world = {point.x, point.y};
    return true;
}

void TouchPanel::OnPointerDown(engine::ui::PointerEventData& e) {
    Vec2 world;
    if (ToWorld(e.position, world)) OnTouchDown.Invoke(world);
}

void TouchPanel::OnPointerClick(engine::ui::PointerEventData& e) {
    Vec2 world;
    if (ToWorld(e.position, world)) OnTouchClick.Invoke(world);
}

// With y down, a bottom-left of (100, 500) and a top-right of (300, 200) give x 100, y 200, width
// 200, height 300. Truncation comes before the subtraction, so edges at 10.7 and 30.2 give a width
// of 20, not 19.5.
engine::Rect TouchPanel::RectTransformToScreenSpace(const RectTransform& rt, engine::ui::CameraRef cam, bool cutDecimals) {
    const auto corners = rt.GetWorldCorners();
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) {
        screen[i] = RectTransformUtility::WorldToScreenPoint(cam, engine::Vec3{corners[std::size_t(i)]});
        if (cutDecimals) screen[i] = {std::trunc(screen[i].x), std::trunc(screen[i].y)};
    }
    // Corner 0 is the bottom-left and corner 2 the top-right; on a y-down screen the top edge
    // is the rectangle's origin.
    return {screen[0].x, screen[2].y, screen[2].x - screen[0].x, screen[0].y - screen[2].y};
}

} // namespace Quorrel::Frolix::UI
