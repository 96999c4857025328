/*
 * Samples gradients built from separate colour and alpha key lists and compares each result per
 * channel. ExpectColor holds every comparison to 1e-5, so blended values need not match bit for
 * bit.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectColor(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
    EXPECT_NEAR(a.a, b.a, 1e-5f);
}

TEST(Gradient, DefaultIsOpaqueWhite) {
    ExpectColor(Gradient().Evaluate(0.3f), Color::White());
}

TEST(Gradient, BlendsColourAndAlphaSeparately) {
    // Halfway between the colour keys, at 0.5, red and blue are 0.5 each. Alpha runs over its own
    // keys from 1 at 0 to 0 at 1, so it is already 0.75 at the red key.
    Gradient g({{Color{1, 0, 0}, 0.25f}, {Color{0, 0, 1}, 0.75f}}, {{1, 0}, {0, 1}});
    struct Case { float t; Color c; };
    const Case cases[] = {
        {0, {1, 0, 0, 1}},            // before the first colour key: its colour
        {0.25f, {1, 0, 0, 0.75f}},
        {0.5f, {0.5f, 0, 0.5f, 0.5f}},
        {1, {0, 0, 1, 0}},
        {2, {0, 0, 1, 0}},            // clamped
        {-1, {1, 0, 0, 1}},
    };
    for (const auto& c : cases) ExpectColor(g.Evaluate(c.t), c.c);
}

TEST(Gradient, FixedModeHoldsUntilEachKey) {
    Gradient g({{Color{1, 0, 0}, 0.5f}, {Color{0, 1, 0}, 1}}, {{1, 0}}, GradientMode::Fixed);
    ExpectColor(g.Evaluate(0.2f), {1, 0, 0, 1});
    // A key's own time still belongs to that key; green starts just after it.
    ExpectColor(g.Evaluate(0.5f), {1, 0, 0, 1});
    ExpectColor(g.Evaluate(0.51f), {0, 1, 0, 1});
}

TEST(Gradient, UnsortedKeysAndTwoColours) {
    // An empty alpha list reads as alpha 1.
    Gradient g({{Color{0, 0, 0}, 1}, {Color{1, 1, 1}, 0}}, {});
    ExpectColor(g.Evaluate(0.25f), {0.75f, 0.75f, 0.75f, 1});
    ExpectColor(Gradient::TwoColors({1, 0, 0, 0}, {0, 1, 0, 1}).Evaluate(0.5f), {0.5f, 0.5f, 0, 0.5f});
}

} // namespace
} // namespace engine
