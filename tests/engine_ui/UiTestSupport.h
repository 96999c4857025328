/*
 * Resets the static world, screen size and safe area around each test, then lets the test act
 * through injected pointer events and ticks. A test makes a canvas, hangs rectangles under its
 * transform, injects a press or release for a finger, and calls Frame so the world advances.
 */
#pragma once
// Small builders shared by the UI tests: a 1920 x 1080 overlay canvas and rectangles on it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Input::SetScreenSize({1920, 1080});
        Canvas::ResetSafeArea();
    }
    void TearDown() override {
        World::Reset();
        Canvas::ResetSafeArea();
    }
    static void Frame(double dt = 1.0 / 60) { World::Tick(dt); }
    static void Down(int finger, Vec2 p) { Input::Inject({finger, PointerPhase::Down, p}); }
    static void Move(int finger, Vec2 p) { Input::Inject({finger, PointerPhase::Move, p}); }
    static void Up(int finger, Vec2 p) { Input::Inject({finger, PointerPhase::Up, p}); }
};

inline Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
    auto* go = GameObject::CreateWith<RectTransform>(name);
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = order;
    go->AddComponent<GraphicRaycaster>();
    // Brings the root rectangle up to date at once, so children can be placed on it before the
    // first Frame.
    c->UpdateRootTransform();
    return c;
}

// With the defaults this gives a 100 x 100 rectangle at the centre of its parent.
inline RectTransform* MakeRect(const std::string& name, Transform* parent, Vec2 anchorMin = {0.5f, 0.5f},
                               Vec2 anchorMax = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}, Vec2 pos = {},
                               Vec2 size = {100, 100}) {
    auto* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = go->transformAs<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// A rectangle at a screen position (pixels, y down) of a 1920 x 1080 overlay canvas.
inline RectTransform* MakeAt(const std::string& name, Transform* parent, Vec2 screenCenter, Vec2 size) {
    // Anchors sit at the parent's top left corner and y is negated, because anchored positions
    // grow upwards: screen (300, 200) becomes (300, -200). The parent has to cover the whole
    // canvas for this to be a screen position.
    return MakeRect(name, parent, {0, 1}, {0, 1}, {0.5f, 0.5f}, {screenCenter.x, -screenCenter.y}, size);
}

} // namespace uitest
