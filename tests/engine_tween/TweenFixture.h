#pragma once
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace tween_test {

// A colour holder as the UI image and sprite renderer will be; counts every write.
struct Swatch : engine::Component, engine::ITweenColor {
    engine::Color color = engine::Color::White();
    int writes = 0;
    int* writesOut = nullptr;  // outlives the component
    engine::Color TweenColor() const override { return color; }
    void SetTweenColor(engine::Color c) override {
        color = c;
        ++writes;
        if (writesOut) ++*writesOut;
    }
};

// A rect as the UI rect transform will be.
struct Panel : engine::Component, engine::ITweenRect {
    engine::Vec2 anchored{}, size{100, 50};
    engine::Vec2 TweenAnchoredPosition() const override { return anchored; }
    void SetTweenAnchoredPosition(engine::Vec2 p) override { anchored = p; }
    engine::Vec2 TweenSizeDelta() const override { return size; }
    void SetTweenSizeDelta(engine::Vec2 s) override { size = s; }
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        go = engine::GameObject::Create("subject");
        tr = &go->transform();
    }
    void TearDown() override { engine::World::Reset(); }
    // Frames of `dt` seconds of real time.
    static void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine::World::Tick(dt);
    }
    // After a world reset: a new tween still plays to its end.
    void ExpectTweensWorkAgain() {
        go = engine::GameObject::Create("again");
        engine::Tween::LocalMoveX(&go->transform(), 1, 0.2f);
        Frames(3);
        EXPECT_NEAR(go->transform().localPosition().x, 1, 1e-4f);
    }
    engine::GameObject* go = nullptr;
    engine::Transform* tr = nullptr;
};

} // namespace tween_test
