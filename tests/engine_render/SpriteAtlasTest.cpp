/*
 * Tests loading sprite atlases from JSON and drawing their pictures on demand. Most tests share a
 * small atlas held in memory, which has good entries and two bad ones; the last group loads the
 * real asset file. Errors are counted by a watch that must exist before the call that logs them.
 * Since pictures are drawn on first use, an entry can load well and still report an error once its
 * image is asked for.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/render/Canvas2D.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/engine_render/RenderTestUtil.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// A fill is a colour code or a name: brand comes from the palette, skin and dark from the face
// that uses the parts. Of the bad entries, nosize fails at load, while bad has a proper size and
// an unknown shape, so it fails later.
Json SmallAtlas() {
    return Json::parse(R"({
      "palette": { "brand": "#2F80ED" },
      "faceParts": {
        "head": { "round": [ { "type": "circle", "center": [0.5, 0.5], "radius": 0.4, "fill": "skin" } ] },
        "eyes": { "dots": [ { "type": "circle", "center": [0.35, 0.45], "radius": 0.06, "fill": "dark" },
                            { "type": "circle", "center": [0.65, 0.45], "radius": 0.06, "fill": "dark" } ] }
      },
      "sprites": {
        "box":    { "size": [40, 20], "shape": "rect", "fill": "brand", "ppu": 20, "pivot": [0.5, 0], "border": [4, 5, 6, 7] },
        "dot":    { "size": [32, 32], "shape": "circle", "fill": "#FF0000" },
        "face/a": { "size": [64, 64], "face": { "head": "round", "eyes": "dots", "skin": "#00FF00", "dark": "#000000" } },
        "bad":    { "size": [16, 16], "shape": "blob", "fill": "#FFFFFF" },
        "nosize": { "size": "big" }
      }
    })");
}

class SpriteAtlasTest : public ::testing::Test {
protected:
    // The error for nosize is logged here, before a test can start its watch, so it is not in the
    // tests' counts. Loading succeeds in spite of it.
    void SetUp() override { ASSERT_TRUE(atlas.LoadJson(SmallAtlas(), "test")); }
    SpriteAtlas atlas;
};

TEST_F(SpriteAtlasTest, EntriesKeepTheirMetrics) {
    const Sprite s = atlas.Find("box");
    ASSERT_TRUE(s);
    EXPECT_EQ(s.PixelSize(), (Vec2i{40, 20}));
    EXPECT_FLOAT_EQ(s.PixelsPerUnit(), 20);
    // Pixels divided by pixels per unit: 40 by 20 pixels at 20 per unit are 2 by 1 units.
    EXPECT_EQ(s.Size(), (Vec2{2, 1}));
    EXPECT_EQ(s.Pivot(), (Vec2{0.5f, 0}));
    EXPECT_EQ(s.GetBorder(), (Border{4, 5, 6, 7}));
    EXPECT_FALSE(s.IsPlaceholder());
}

TEST_F(SpriteAtlasTest, PicturesAreDrawnOnFirstUseWithTheirColours) {
    const auto box = atlas.Find("box").GetImage();
    ASSERT_TRUE(box);
    EXPECT_TRUE(test::Near(box->GetPixel(20, 10), Color::FromRGBA8(0x2F, 0x80, 0xED)));
    const auto dot = atlas.Find("dot").GetImage();
    EXPECT_TRUE(test::Near(dot->GetPixel(16, 16), Color(1, 0, 0, 1)));
    // The circle has a radius of 16 around the middle, and this corner pixel is about 21 away.
    EXPECT_LT(dot->GetPixel(1, 1).a, 0.05f);  // outside the circle stays clear
    // Compares the pointers: the second call must return the same image, not an equal copy.
    EXPECT_EQ(atlas.Find("dot").GetImage(), dot);  // drawn once
}

TEST_F(SpriteAtlasTest, FaceIsComposedFromItsParts) {
    const auto face = atlas.Find("face/a").GetImage();
    ASSERT_TRUE(face);
    // Below the middle of the head: 16 pixels from its centre, within the radius of 25.6, and
    // clear of both eyes.
    EXPECT_TRUE(test::Near(face->GetPixel(32, 48), Color(0, 1, 0, 1)));                // skin
    // The eye's centre at 0.35 and 0.45 of 64 pixels becomes pixel (22, 28).
    EXPECT_TRUE(test::Near(face->GetPixel(static_cast<int>(0.35f * 64), static_cast<int>(0.45f * 64)), Color::Black(), 0.05f));  // an eye
    EXPECT_EQ(atlas.Names("face/"), std::vector<std::string>{"face/a"});
}

TEST_F(SpriteAtlasTest, MissingNameGivesThePlaceholderAndOneError) {
    test::ErrorWatch watch;
    const Sprite a = atlas.Find("no/such/sprite");
    // The second lookup of the same name must give an equal sprite without logging again.
    const Sprite b = atlas.Find("no/such/sprite");
    EXPECT_TRUE(a);
    EXPECT_TRUE(a.IsPlaceholder());
    EXPECT_EQ(a, b);
    EXPECT_EQ(watch.errors, 1);
    EXPECT_NE(watch.last.find("no/such/sprite"), std::string::npos);
    const auto img = a.GetImage();
    ASSERT_TRUE(img);
    EXPECT_TRUE(test::Near(img->GetPixel(2, 2), Color(1, 0, 1, 1)));   // magenta
    EXPECT_TRUE(test::Near(img->GetPixel(10, 2), Color::Black()));     // checker
}

TEST_F(SpriteAtlasTest, BadEntriesAreReportedNotFatal) {
    test::ErrorWatch watch;
    EXPECT_FALSE(atlas.Has("nosize"));  // skipped at load
    const Sprite bad = atlas.Find("bad");
    ASSERT_TRUE(bad);
    // The single error counted below comes from this entry's unknown shape.
    EXPECT_TRUE(bad.GetImage());  // an unknown shape draws nothing but still gives a picture
    EXPECT_EQ(watch.errors, 1);
}

TEST_F(SpriteAtlasTest, BrokenFileKeepsTheAtlasAsItWas) {
    test::ErrorWatch watch;
    // Two ways to fail, a missing file and JSON without sprites, and each logs one error.
    EXPECT_FALSE(atlas.LoadFile("/no/such/sprites.json"));
    EXPECT_FALSE(atlas.LoadJson(Json::parse(R"({"nothing": 1})"), "broken"));
    EXPECT_EQ(watch.errors, 2);
    EXPECT_TRUE(atlas.Has("box"));
}

TEST_F(SpriteAtlasTest, SideFilesBesideTheMainFileJoinIt) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("frolix-atlas-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sprites");
    auto write = [](const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; };
    write(dir / "sprites.json", SmallAtlas().dump());
    // This dot repeats a name from the main file with another size, and its fill is a colour that
    // the main palette defines.
    write(dir / "sprites" / "Race.json", R"({"palette": {"track": "#00AA00"},
        "sprites": {"game/lane": {"size": [8, 8], "shape": "rect", "fill": "track"}, "dot": {"size": [9, 9], "shape": "circle", "fill": "brand"}}})");
    write(dir / "sprites" / "Broken.json", "{ nope");
    // Counted with a separate atlas, so the check below does not depend on how many bad entries
    // the small atlas holds.
    int own = 0;  // the main file's own bad entries
    {
        test::ErrorWatch plain;
        SpriteAtlas other;
        other.LoadJson(SmallAtlas(), "plain");
        own = plain.errors;
    }
    test::ErrorWatch watch;
    ASSERT_TRUE(atlas.LoadFile((dir / "sprites.json").string()));
    EXPECT_EQ(watch.errors, own + 1);  // the broken side file, named and skipped
    EXPECT_TRUE(atlas.Has("game/lane"));
    EXPECT_TRUE(atlas.Has("box"));
    // Width 9 shows that the side file replaced the main file's dot, which is 32 wide.
    EXPECT_EQ(atlas.Find("dot").PixelSize().x, 9);  // a later file wins, with a warning
    std::filesystem::remove_all(dir);
}

TEST_F(SpriteAtlasTest, DrawnThroughTheCanvas) {
    auto canvas = SurfaceCanvas::Create(100, 100);
    canvas->Clear(Color::Black());
    // World: 5 x 5 units on 100 pixels; the box is 2 x 1 units with its pivot at the bottom centre.
    canvas->SetTransform(Affine2D::WorldToPixels({0, 0, 5, 5}, 100, 100));
    canvas->DrawSpriteAt(atlas.Find("box"), {2.5f, 0});
    // One unit is 20 pixels and world y points up, so the box covers pixels 30 to 70 across and 80
    // to 100 down. This point is inside it; the next two lie above it and to its left.
    EXPECT_TRUE(test::Near(canvas->ReadPixel(50, 95), Color::FromRGBA8(0x2F, 0x80, 0xED), 0.02f));
    EXPECT_TRUE(test::Near(canvas->ReadPixel(50, 70), Color::Black()));
    EXPECT_TRUE(test::Near(canvas->ReadPixel(10, 95), Color::Black()));
}

// The shipped atlas: every entry draws without complaint and shows something.
class ShippedAtlasTest : public ::testing::Test {
protected:
    // Asserted in SetUp, so the tests of this group do not run when the file fails to load.
    void SetUp() override { ASSERT_TRUE(atlas.LoadFile(test::AssetsDir() + "/sprites.json")); }
    SpriteAtlas atlas;
};

TEST_F(ShippedAtlasTest, EverySpriteDrawsCleanly) {
    test::ErrorWatch watch;
    for (const std::string& name : atlas.Names()) {
        // Asking for the image forces the drawing, which brings out errors that loading alone
        // would not show.
        const auto img = atlas.Find(name).GetImage();
        ASSERT_TRUE(img) << name;
        EXPECT_FALSE(img->IsEmpty()) << name;
    }
    EXPECT_EQ(watch.errors, 0) << watch.last;
}

TEST_F(ShippedAtlasTest, FacesAreToldApart) {
    const auto faces = atlas.Names("face/");
    EXPECT_GE(faces.size(), 27u);
    std::set<std::string> groups;
    // Takes the text between "face/" and the first dash: face/cat-1 would give cat. A name with no
    // dash gives all that follows the slash.
    for (const auto& f : faces) groups.insert(f.substr(5, f.find('-') - 5));
    EXPECT_GE(groups.size(), 8u);
    // No two faces may look alike: compare small colour signatures pixel by pixel.
    std::vector<std::shared_ptr<Image>> images;
    for (const auto& f : faces) images.push_back(atlas.Find(f).GetImage());
    // Starting j after i compares each pair once and no face with itself.
    for (std::size_t i = 0; i < images.size(); ++i)
        for (std::size_t j = i + 1; j < images.size(); ++j) {
            float diff = 0;
            // Every fourth pixel each way is enough for a signature. Both images are read at the
            // size of the first, so the faces are expected to share one size.
            for (int y = 0; y < images[i]->Height(); y += 4)
                for (int x = 0; x < images[i]->Width(); x += 4) {
                    const Color a = images[i]->GetPixel(x, y), b = images[j]->GetPixel(x, y);
                    diff += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a);
                }
            // A sampled pixel adds at most 4, one for each channel, so passing 40 takes the worth
            // of more than ten wholly different samples.
            EXPECT_GT(diff, 40.f) << faces[i] << " looks like " << faces[j];
        }
}

TEST_F(ShippedAtlasTest, CommonUiSpritesExist) {
    // Names that callers may rely on; a missing one is reported by name and the loop goes on to
    // the rest.
    for (const char* name : {"ui/button_blue", "ui/button_green", "ui/button_red", "ui/button_pink", "ui/panel",
                             "icon/coin", "icon/cup", "icon/star", "icon/lock", "icon/play", "icon/pause", "icon/home",
                             "icon/replay", "icon/settings", "icon/back", "icon/check", "icon/cross", "icon/sound",
                             "icon/music", "icon/vibration", "icon/bell", "icon/shop", "icon/trophy", "icon/hand",
                             "joystick/base", "joystick/knob", "icon/flag", "game/card_back", "game/chip_blue",
                             "game/block", "game/cloud", "game/pipe_straight", "game/pipe_corner"})
        EXPECT_TRUE(atlas.Has(name)) << name;
    // The border is what lets a button be drawn sliced, with its corners unstretched.
    EXPECT_FALSE(atlas.Find("ui/button_blue").GetBorder().IsZero());
}

} // namespace
} // namespace engine
