// What the font keeps over a long session: drawn runs up to a budget of pixels, and only the
// recently used faces, however many texts and sizes went by.
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

TEST(FontCacheTest, ManyTextsAndSizesKeepTheCachesBounded) {
    auto font = Font::Default();
    if (!font->IsValid()) GTEST_SKIP() << "DejaVu Sans is not installed";
    // A timer's every value at every size an animated label passes through.
    std::size_t drawn = 0;
    for (int size = 20; size < 220; ++size)
        for (int second = 0; second < 10; ++second) {
            auto image = font->Render("00:" + std::to_string(10 + second) + "." + std::to_string(size), size, size % 2);
            ASSERT_NE(image, nullptr);
            drawn += std::size_t(image->Width()) * std::size_t(image->Height()) * 4;
        }
    EXPECT_GT(drawn, 64u << 20);  // far more than the budget went through
    EXPECT_LE(font->CachedRunBytes(), 16u << 20);
    EXPECT_GT(font->CachedRunCount(), 0u);
    EXPECT_LE(font->OpenFaceCount(), 64u);
    // A face closed on the way opens again and measures as before.
    const Vec2 before = font->Measure("Frolix", 20);
    for (int size = 100; size < 300; ++size) font->Measure("x", size);
    EXPECT_EQ(font->Measure("Frolix", 20), before);
    auto again = font->Render("Frolix", 20);
    ASSERT_NE(again, nullptr);
    EXPECT_GT(again->Width(), 0);
}

} // namespace
} // namespace engine
