/*
 * Covers the small shared helpers: enum numbers, seat colours, the envelope timer, shuffling,
 * value extensions, localized text and template instantiation. Pure value helpers use plain tests,
 * while those that touch random numbers, files or the engine world use fixtures built on CoreTest.
 * The localization and instantiation fixtures first prepare what their helper looks up, string
 * files or a registered template. Instantiation finishes over later frames, so its tests advance
 * frames before reading a result.
 */
#include <algorithm>
#include <fstream>
#include <map>
#include <numeric>

#include "core/Difficult.h"
#include "core/Global.h"
#include "core/JoystickType.h"
#include "core/ScoreType.h"
#include "core/utils/Extensions.h"
#include "core/utils/ListExtension.h"
#include "core/utils/LocalizeExtension.h"
#include "core/utils/PasrTimer.h"
#include "tests/core/CoreTest.h"

namespace {

using namespace Quorrel::Frolix::General::Common;
using namespace Quorrel::Frolix::General::Enums;

TEST(Enums, StoredValues) {
    EXPECT_EQ(int(Players::Pink), 3);
    EXPECT_EQ(int(Difficult::Medium), 2);
    EXPECT_EQ(int(JoystickType::None), -1);
    EXPECT_EQ(int(JoystickType::Press), 4);
    EXPECT_EQ(ScorePoints(ScoreType::Win), 25);
    EXPECT_EQ(ScorePoints(ScoreType::Character), 250);
    EXPECT_EQ(ScorePoints(ScoreType::Tournament), 50);
    EXPECT_EQ(ScorePoints(ScoreType::Puzzle), 100);
    // A value with no score of its own gives 1 point instead of failing.
    EXPECT_EQ(ScorePoints(static_cast<ScoreType>(9)), 1);
    // Enums go into JSON as bare numbers, so renumbering one would change the meaning of data
    // already written.
    EXPECT_EQ(nlohmann::json(Difficult::Medium).dump(), "2");
    EXPECT_EQ(nlohmann::json(2).get<Difficult>(), Difficult::Medium);
}

TEST(Enums, SeatColours) {
    // These are 43, 173 and 224 divided by 255; for example 43 / 255 is about 0.1686275.
    EXPECT_NEAR(Global::colors[0].r, 0.1686275f, 1e-6);
    EXPECT_NEAR(Global::colors[0].g, 0.6784314f, 1e-6);
    EXPECT_NEAR(Global::colors[0].b, 0.8784314f, 1e-6);
    EXPECT_EQ(Global::colors[2], engine::Color::FromRGBA8(234, 57, 55));
    EXPECT_EQ(Global::colors[1], engine::Color::FromRGBA8(12, 176, 105));
    EXPECT_EQ(Global::colors[3], engine::Color::FromRGBA8(234, 99, 165));
    for (std::size_t i = 0; i < 4; ++i) {
        // Compared exactly, without a tolerance, so both tables must hold the very same floats.
        EXPECT_EQ(Global::floatColors[i].x, Global::colors[i].r);
        EXPECT_EQ(Global::floatColors[i].y, Global::colors[i].g);
        EXPECT_EQ(Global::floatColors[i].z, Global::colors[i].b);
        EXPECT_EQ(Global::floatColors[i].w, 1.f);
    }
}

// One row of the table. ticks and values pair up by index, so values needs at least as many
// entries as ticks, and must not be empty because its last entry is read at the end.
struct PasrCase {
    const char* name;
    float pause, attack, sustain, release;
    std::vector<float> ticks;
    std::vector<float> values;
    bool finishedAtEnd;
};

class Pasr : public ::testing::TestWithParam<PasrCase> {};

TEST_P(Pasr, Envelope) {
    const auto& c = GetParam();
    PasrTimer t(c.pause, c.attack, c.sustain, c.release);
    t.Reset();
    for (std::size_t i = 0; i < c.ticks.size(); ++i) EXPECT_FLOAT_EQ(t.Tick(c.ticks[i]), c.values[i]) << "tick " << i;
    EXPECT_EQ(t.isFinished(), c.finishedAtEnd);
    // Reading the value does not advance the timer, so it must equal what the last tick returned.
    EXPECT_FLOAT_EQ(t.GetValue(), c.values.back());
}

// FullShape spends one second in each phase: 0 through the pause, up to 1, held at 1, then down to
// 0. AttackOnly peaks at 1 and falls to 0 on the next tick, having no release. In
// LeftoverIsNotCarried the 3-second tick ends the 1-second attack at 1 and the extra 2 seconds are
// dropped, so the next 0.25 gives 1 - 0.25 = 0.75. The lambda supplies the test names, which must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Pasr,
    ::testing::Values(PasrCase{"ReleaseOnly", 0, 0, 0, 1, {0.5f, 0.5f, 0.5f}, {0.5f, 0.f, 0.f}, true},
                      PasrCase{"AttackOnly", 0, 1, 0, 0, {0.5f, 0.5f, 0.1f}, {0.5f, 1.f, 0.f}, true},
                      PasrCase{"AllZero", 0, 0, 0, 0, {0.1f}, {0.f}, true},
                      PasrCase{"FullShape", 1, 1, 1, 1, {1, 0.5f, 0.5f, 1, 0.5f, 0.5f, 0.1f},
                               {0, 0.5f, 1, 1, 0.5f, 0, 0}, true},
                      PasrCase{"LeftoverIsNotCarried", 0, 1, 0, 1, {3.f, 0.25f}, {1.f, 0.75f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasrTimerIdle, NewTimerIsFinishedUntilReset) {
    PasrTimer t(0, 1, 1, 1);
    EXPECT_TRUE(t.isFinished());
    // Ticking before Reset() has no effect on the output, even though the attack would already be
    // at 0.5.
    EXPECT_EQ(t.Tick(0.5f), 0.f);
    EXPECT_FLOAT_EQ(t.GetDuration(), 3.f);
    t.Reset();
    EXPECT_FLOAT_EQ(t.Tick(0.5f), 0.5f);
}

class ShuffleTest : public CoreTest {};

TEST_F(ShuffleTest, SmallListsStayAndPermutationsAreEven) {
    std::vector<int> empty;
    ListExtension::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{5};
    ListExtension::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});

    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < 6000; ++i) {
        // A fresh list each round, so every shuffle starts from the same order.
        std::vector<int> v{1, 2, 3};
        ListExtension::Shuffle(v);
        ++counts[v];
    }
    // Three items have 3! = 6 orders, so 6000 rounds give about 1000 each. The spread is near 29,
    // which makes 150 a margin of about five deviations. The size is checked first because an
    // order that never came up would have no entry for the loop to test.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [perm, n] : counts) EXPECT_NEAR(n, 1000, 150);
}

TEST_F(ShuffleTest, ReplaysOnASeededRun) {
    auto run = [] {
        // Reseeding inside the lambda restarts the sequence, so both runs draw the same numbers
        // for the same starting list.
        engine::Random::Seed(77);
        std::vector<int> v(10);
        std::iota(v.begin(), v.end(), 0);
        ListExtension::Shuffle(v);
        return v;
    };
    EXPECT_EQ(run(), run());
}

struct FakeImage {
    engine::Color color{0.2f, 0.4f, 0.6f, 1.f};
};
struct FakeTexture {
    int width, height;
};

TEST(SmallExtensions, AlphaSizeAndPoints) {
    FakeImage img;
    // The same object comes back, so calls can be chained, and only the alpha changes.
    EXPECT_EQ(&ColorExtension::ChangeAlpha(img, 0.f), &img);
    EXPECT_EQ(img.color, (engine::Color{0.2f, 0.4f, 0.6f, 0.f}));
    EXPECT_FALSE(Texture2DExtension::Greater(FakeTexture{4, 4}, 4));
    EXPECT_TRUE(Texture2DExtension::Greater(FakeTexture{5, 5}, 4));
    // Both sides must exceed the limit: a width of 5 is not enough while the height is 4.
    EXPECT_FALSE(Texture2DExtension::Greater(FakeTexture{5, 4}, 4));
    auto v3 = Utils::ToVector3({{1, 2}, {-3, 4.5f}});
    ASSERT_EQ(v3.size(), 2u);
    EXPECT_EQ(v3[1], (engine::Vec3{-3, 4.5f, 0}));
}

class LocalizeTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        std::filesystem::create_directories(Dir() / "strings");
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // locale is selected below.
        std::ofstream(Dir() / "strings" / "en.json")
            << R"({"Results":{"score":"{score} points","time":"Time {time}","range":"{0}-{1} min","extra":"{score} of {0}"}})";
        std::ofstream(Dir() / "strings" / "ru.json") << R"({"Results":{"score":"{score} очков"}})";
        engine::Localization::SetAssetsDir(Dir());
        engine::Localization::SelectLocale("en");
    }
};

TEST_F(LocalizeTest, VariablesAndArguments) {
    LocalizedString score("Results", "score");
    EXPECT_EQ(LocalizeExtension::GetLocalizedStringEx(score, "score", 12), "12 points");
    LocalizedString time("Results", "time");
    EXPECT_EQ(LocalizeExtension::GetLocalizedStringEx(time, "time", "01:05"), "Time 01:05");
    LocalizedString range("Results", "range");
    EXPECT_EQ(LocalizeExtension::GetLocalizedStringEx(range, {{"0", 3}, {"1", 5}}), "3-5 min");
    LocalizedString extra("Results", "extra");
    // Named and numbered placeholders can share one text: {score} takes 2 and {0} takes 10.
    EXPECT_EQ(LocalizeExtension::GetLocalizedStringEx(extra, "score", 2, {10}), "2 of 10");
    engine::Localization::SelectLocale("ru");
    // score was built while en was selected, so the text is looked up on each call and not when
    // the object is made.
    EXPECT_EQ(LocalizeExtension::GetLocalizedStringEx(score, "score", 3), "3 очков");
}

TEST(LocalizedStringJson, ObjectOrText) {
    auto a = nlohmann::json::parse(R"({"table":"Levels","entry":"memory.label"})").get<LocalizedString>();
    EXPECT_EQ(a.table, "Levels");
    EXPECT_EQ(a.entry, "memory.label");
    // The short form splits at the slash: Puzzles becomes the table and ludo.label, dot included,
    // the entry.
    auto b = nlohmann::json("Puzzles/ludo.label").get<LocalizedString>();
    EXPECT_EQ(b.table, "Puzzles");
    EXPECT_EQ(b.entry, "ludo.label");
    EXPECT_EQ(LocalizedString().GetLocalizedString(), "");
}

} // namespace

#include "core/utils/AssetReferenceExtension.h"
#include "engine/core/Scene.h"

namespace {

class Marker : public engine::Behaviour {};

class InstantiateTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Templates::Register("test/marker", [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("marker", parent);
            // This offset lets the tests tell a position kept relative to the parent from one kept
            // in the world.
            go->transform().SetLocalPosition({2, 3, 0});
            go->AddComponent<Marker>();
            return go;
        });
    }
};

TEST_F(InstantiateTest, MakesTheCopyUnderItsParent) {
    auto* parent = engine::GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    auto local = AssetReferenceExtension::InstantiateAsync<Marker>("test/marker", &parent->transform(), false, false);
    auto world = AssetReferenceExtension::InstantiateAsync<Marker>("test/marker", &parent->transform(), true, true);
    // Even a registered template is not ready at once; the result arrives during later frames.
    EXPECT_FALSE(local.IsCompleted());
    Frames(2);
    ASSERT_TRUE(local.IsCompleted());
    ASSERT_TRUE(world.IsCompleted());
    Marker* a = local.Result();
    Marker* b = world.Result();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(b->gameObject().activeSelf());
    // With the third argument false the offset is relative to the parent, 10 + 2 = 12 on x. With
    // true the copy stays at 2 in the world, though the parent is at 10.
    EXPECT_EQ(a->transform().position(), (engine::Vec3{12, 3, 0}));
    EXPECT_EQ(b->transform().position(), (engine::Vec3{2, 3, 0}));
    EXPECT_EQ(a->transform().parent(), &parent->transform());
}

TEST_F(InstantiateTest, UnknownTemplateFailsTheTask) {
    auto task = AssetReferenceExtension::InstantiateAsync<Marker>("test/none", nullptr, true, false);
    Frames(2);
    // The call itself does not throw; the failure is kept in the task and comes out when Result()
    // is read.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

} // namespace
