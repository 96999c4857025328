// Zuma's chains in a world: set-up, the frame calls, the proxies, the bursts and their sounds,
// the run-out, bad designer values, and headless pictures of four chains under scripted hits.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Global.h"
#include "engine/base/Jobs.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "core/camera/OrthoGameBounds.h"
#include "games/survival/zuma/ZumaLines.h"
#include "games/survival/zuma/ZumaScene.h"
#include "tests/support/HeadlessCanvas.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix::Games::Zuma;
namespace General = Quorrel::Frolix::General;
using General::Common::SoundType;

struct Played {
    SoundType type;
    float volume, delay;
};
std::vector<Played> played;
void Listen(SoundType type, float volume, float delay) { played.push_back({type, volume, delay}); }

constexpr std::array<Players, 4> Seats{Players::Blue, Players::Green, Players::Red, Players::Pink};

// Calls the chains from the frame and after-frame callbacks, as the level does, and scripts a
// hit on every chain now and then: a ball of the hit ball's colour, so runs form.
class ZumaDriver : public engine::Behaviour {
public:
    engine::Ref<ZumaLines> lines;
    float hitEvery = 0;  // seconds; 0 = no hits
    void Update() override {
        if (hitEvery > 0 && lines->Started()) {
            _clock += engine::Time::deltaTime();
            if (_clock >= hitEvery) {
                _clock -= hitEvery;
                ++_hits;
                for (const auto& line : lines->Lines()) {
                    if (line->balls.size() < 3) continue;
                    const int index = int((std::size_t(_hits) * 7 + std::size_t(line->player)) % line->balls.size());
                    const NativeBall& b = line->balls[std::size_t(index)];
                    const engine::Vec2 from{b.position.x + 0.25f, b.position.y + 0.3f};
                    // Every other hit is of another colour, so the chains also grow.
                    lines->InsertBall(line->player, (b.color + _hits % 2) % 4, index, from, {-3, -4});
                }
            }
        }
        lines->OnUpdate(engine::Time::deltaTime());
    }
    void LateUpdate() override { lines->OnLateUpdate(engine::Time::deltaTime()); }

private:
    float _clock = 0;
    int _hits = 0;
};

class ZumaLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TestWorld::Begin();
        engine::Random::Seed(5);
        played.clear();
    }
    void TearDown() override { engine::TestWorld::End(); }

    ZumaLines* Build(float hitEvery = 0) {
        lines = BuildZumaLines();
        lines->playSound = &Listen;
        driver = engine::GameObject::Create("Driver")->AddComponent<ZumaDriver>();
        driver->lines = lines;
        driver->hitEvery = hitEvery;
        return lines;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Tick(1.0 / 60);
    }
    static void Seconds(float s) { Frames(int(std::lround(s * 60))); }
    static int Enabled(const ZumaLines::LineInfo& line) {
        int n = 0;
        for (const auto& p : line.lineBalls) n += p && p->Enabled();
        return n;
    }

    ZumaLines* lines = nullptr;
    ZumaDriver* driver = nullptr;
};

// The four spirals fit a view of size 6 (16:9), one in each quarter: balls on neighbouring rings
// or on another seat's path never touch, and each path ends 1.5 from its spiral's centre.
TEST(ZumaPathsTest, FourSpiralsEachInItsQuarterApartFromEveryOther) {
    const auto paths = ZumaPaths();
    ASSERT_EQ(paths.size(), 4u);
    std::vector<std::vector<engine::Vec2>> samples(4);
    for (std::size_t s = 0; s < 4; ++s) {
        const float length = paths[s].Length();
        EXPECT_GT(length, 24) << s;
        EXPECT_LT(length, 30) << s;
        for (float d = 0; d <= length; d += 0.1f) samples[s].push_back(paths[s].PointAtDistance(d));
        const engine::Vec2 centre = ZumaSpiralCentre(int(s));
        const engine::Vec2 end = paths[s].PointAt(1);
        EXPECT_NEAR(std::hypot(end.x - centre.x, end.y - centre.y), 1.5f, 0.1f) << s;
        EXPECT_EQ(centre.x < 0, s % 2 == 0);
        EXPECT_EQ(centre.y > 0, s < 2);
    }
    float sameRing = 100, otherPath = 100, edge = 100;
    for (std::size_t s = 0; s < 4; ++s) {
        const auto& a = samples[s];
        for (std::size_t i = 0; i < a.size(); ++i) {
            edge = std::min({edge, 10.67f - std::fabs(a[i].x), 6 - std::fabs(a[i].y)});
            // Points further apart along the path than a ring's bend are on different rings.
            for (std::size_t j = i + 30; j < a.size(); ++j)
                sameRing = std::min(sameRing, std::hypot(a[i].x - a[j].x, a[i].y - a[j].y));
            for (std::size_t t = s + 1; t < 4; ++t)
                for (const auto& q : samples[t]) otherPath = std::min(otherPath, std::hypot(a[i].x - q.x, a[i].y - q.y));
        }
    }
    EXPECT_GE(sameRing, 0.9f);
    EXPECT_GE(otherPath, 1.0f);
    EXPECT_GE(edge, 0.375f);  // whole balls on screen
}

TEST_F(ZumaLinesTest, SetUpGivesEachSeatAStandingChainOfOneBall) {
    Build();
    lines->Initialize(Seats);
    ASSERT_EQ(lines->Lines().size(), 4u);
    ASSERT_EQ(lines->Colors().size(), 100u);
    for (int c : lines->Colors()) EXPECT_TRUE(c >= 0 && c < 4);
    EXPECT_EQ(lines->DestroyEffects().Count(), 60u);
    Seconds(2);
    for (const auto& line : lines->Lines()) {
        EXPECT_EQ(line->colorAdd, int(line->player));
        EXPECT_EQ(line->lineBalls.size(), std::size_t(std::ceil(line->lenght / 0.75f)));
        ASSERT_EQ(line->balls.size(), 1u);
        EXPECT_EQ(line->balls[0].distance, 0);
        EXPECT_EQ(line->balls[0].color, (int(line->player) + lines->Colors()[0]) % 4);
        EXPECT_EQ(Enabled(*line), 1);
        EXPECT_EQ(line->lineBalls[0]->Position(), line->spline.PointAt(0));
        EXPECT_EQ(line->lineBalls[0]->Player(), line->player);
    }
    EXPECT_EQ(lines->BallMatrices().size(), 4u);
    EXPECT_EQ(lines->Line(Players::Green), lines->Lines()[1].get());

    // A seat without a chain: no line, its hits are ignored.
    auto* two = BuildZumaLines();
    const std::array<Players, 2> some{Players::Red, Players::Blue};
    two->Initialize(some);
    EXPECT_EQ(two->Line(Players::Pink), nullptr);
    two->InsertBall(Players::Pink, 0, 0, {}, {});
    EXPECT_EQ(two->Lines()[0]->player, Players::Red);
}

TEST_F(ZumaLinesTest, HitsQueueHighestIndexFirstAndASecondOnOneBallIsIgnored) {
    Build();
    lines->Initialize(Seats);
    auto* line = lines->Line(Players::Red);
    lines->InsertBall(Players::Red, 1, 2, {1, 1}, {0, 1});
    lines->InsertBall(Players::Red, 2, 5, {1, 1}, {0, 1});
    lines->InsertBall(Players::Red, 3, 2, {1, 1}, {0, 1});
    lines->InsertBall(Players::Red, 0, 3, {1, 1}, {0, 1});
    ASSERT_EQ(line->addedBalls.size(), 3u);
    EXPECT_EQ(line->addedBalls[0].index, 5);
    EXPECT_EQ(line->addedBalls[1].index, 3);
    EXPECT_EQ(line->addedBalls[2].index, 2);
    EXPECT_EQ(line->addedBalls[2].color, 1);
}

TEST_F(ZumaLinesTest, TheForwardSpeedGrowsOnlyOnceStarted) {
    Build();
    lines->Initialize(Seats);
    for (int i = 0; i < 100; ++i) lines->OnUpdate(1);
    lines->OnLateUpdate(1);
    EXPECT_FLOAT_EQ(lines->CurrentForwardSpeed(), 1);
    lines->StartMove();
    for (int i = 0; i < 400; ++i) {
        lines->OnUpdate(0.5f);
        lines->OnLateUpdate(0.5f);
    }
    EXPECT_NEAR(lines->CurrentForwardSpeed(), 1.1f, 1e-4f);
}

// The proxies take the balls' places, grow when the chain outgrows them (never shrinking), are
// switched off past the chain, and shrink with the balls over the last unit of the path.
TEST_F(ZumaLinesTest, ProxiesFollowGrowOnDemandAndShrinkAtTheEnd) {
    Build();
    lines->Initialize(Seats);
    auto* line = lines->Line(Players::Blue);
    const std::size_t made = line->lineBalls.size();
    line->balls.clear();
    const int n = int(made) + 5;
    for (int i = 0; i < n; ++i) {
        NativeBall b;
        b.distance = line->lenght - 0.2f - 0.5f * float(n - 1 - i) / 2;
        b.position = line->spline.PointAt(b.distance / line->lenght);
        b.color = i % 4;
        line->balls.push_back(b);
    }
    lines->OnLateUpdate(0);
    ASSERT_EQ(line->lineBalls.size(), std::size_t(n));
    for (int j = 0; j < n; ++j) {
        const LineBall& p = *line->lineBalls[std::size_t(j)];
        const NativeBall& b = line->balls[std::size_t(j)];
        EXPECT_TRUE(p.Enabled());
        EXPECT_EQ(p.Index(), j);
        EXPECT_EQ(p.ColorIndex(), b.color);
        EXPECT_EQ(p.Position(), b.position);
        EXPECT_FLOAT_EQ(p.transform().localScale().x, std::clamp(line->lenght - b.distance, 0.f, 1.f));
        EXPECT_FALSE(p.GameOver());
    }
    EXPECT_NEAR(lines->BallMatrices()[std::size_t(n - 1)].scale, 0.75f * 0.2f, 1e-5f);
    line->balls.resize(3);
    lines->OnLateUpdate(0);
    EXPECT_EQ(line->lineBalls.size(), std::size_t(n));
    EXPECT_EQ(Enabled(*line), 3);
}

// Removed runs burst at each ball, with one tap sound per batch and the extra voice above five;
// a burst asked for directly sounds only when the pool had to grow.
TEST_F(ZumaLinesTest, BurstsAndTheirSounds) {
    Build();
    lines->startEffectsCount = 2;
    lines->Initialize(Seats);
    auto* line = lines->Line(Players::Green);
    const auto removeRun = [&](int count) {
        line->removedBalls.assign(std::size_t(count), NativeBall{});
        for (int i = 0; i < count; ++i) line->removedBalls[std::size_t(i)].color = 2;
        lines->OnLateUpdate(0);
    };
    removeRun(5);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].type, SoundType::TapHex);
    EXPECT_TRUE(played[0].volume >= 0.25f && played[0].volume <= 0.35f);
    EXPECT_TRUE(line->removedBalls.empty());
    played.clear();
    removeRun(6);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].type, SoundType::VoiceCanStopMe);
    EXPECT_TRUE(played[1].volume >= 0.55f && played[1].volume <= 0.95f);
    EXPECT_FLOAT_EQ(played[1].delay, 0.25f);
    EXPECT_EQ(lines->DestroyEffects().Count(), 11u);  // 8 made ahead, 3 grown
    int tinted = 0;
    lines->DestroyEffects().ForEach([&](const ZumaDestroyEffect& e) {
        tinted += e.IsActive() && e.coloredParticleSystems[0]->main.startColor.min == General::Enums::Global::colors[2];
    });
    EXPECT_EQ(tinted, 11);

    played.clear();
    lines->ShowDestroyEffect({1, 1}, 0, true);  // the pool grows
    lines->ShowDestroyEffect({1, 1}, 0, false);
    ASSERT_EQ(played.size(), 1u);
    Seconds(1.1f);  // every burst hides after its second
    lines->ShowDestroyEffect({1, 1}, 0, true);  // a free one: silent
    EXPECT_EQ(played.size(), 1u);
    EXPECT_EQ(lines->DestroyEffects().Count(), 13u);
}

// A finished chain spawns no more, runs out at a speed rising from the start speed by 2.5 a second
// to 10, its proxies report it, and it empties.
TEST_F(ZumaLinesTest, AFinishedChainRunsOutAtUpToTen) {
    Build();
    lines->Initialize(Seats);
    lines->StartMove();
    Seconds(8);
    auto* line = lines->Line(Players::Pink);
    const std::size_t before = line->balls.size();
    ASSERT_GT(before, 8u);
    lines->GameOver(Players::Pink);
    float fastest = 0;
    float last = line->balls.back().distance;
    for (int i = 0; i < 60 * 6 && !line->balls.empty(); ++i) {
        Frames(1);
        if (i == 0) {
            EXPECT_TRUE(line->lineBalls[0]->GameOver());
        }
        if (i == 60) {
            EXPECT_NEAR(line->gameOverSpeed, 1 + 2.5f * 61 / 60, 0.02f);
        }
        if (line->balls.empty()) break;
        fastest = std::max(fastest, (line->balls.front().distance - last) * 60);
        last = line->balls.front().distance;
    }
    EXPECT_TRUE(line->balls.empty());
    EXPECT_LE(fastest, 10.01f);
    EXPECT_GT(fastest, 5);
    EXPECT_FLOAT_EQ(line->gameOverSpeed, 10);
    EXPECT_EQ(Enabled(*line), 0);
    EXPECT_GT(lines->Line(Players::Blue)->balls.size(), 8u);  // the others roll on
}

// Bad designer values are logged by field and value and take their defaults; a path without
// length gets no chain.
TEST_F(ZumaLinesTest, BadValuesAreLoggedAndReplaced) {
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    Build();
    lines->ballSpacing = 0;
    lines->ballSize = -1;
    lines->insertTime = 0;
    lines->splineContainer[2] = engine::Spline(std::vector<engine::Vec2>{{1, 1}, {1, 1}}, false, engine::SplineKind::Linear);
    lines->Initialize(Seats);
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "Zuma: ballSpacing is 0; the default 0.75 is used");
    EXPECT_EQ(errors[1], "Zuma: ballSize is -1; the default 0.75 is used");
    EXPECT_EQ(errors[2], "Zuma: insertTime is 0; the default 0.5 is used");
    EXPECT_EQ(errors[3], "Zuma: the path of seat 2 has length 0; it gets no chain");
    EXPECT_EQ(lines->Lines().size(), 3u);
    EXPECT_EQ(lines->Line(Players::Red), nullptr);
    lines->StartMove();
    Seconds(3);  // no hang, the chains roll
    EXPECT_GE(lines->Line(Players::Blue)->balls.size(), 4u);
}

// Destroying the chains while their jobs run waits for them first.
TEST_F(ZumaLinesTest, DestroyingCompletesTheJobsInFlight) {
    const engine::JobMode was = engine::Jobs::Mode();
    engine::Jobs::SetMode(engine::JobMode::Workers);
    Build();
    lines->Initialize(Seats);
    lines->StartMove();
    Seconds(1);
    lines->OnUpdate(1.f / 60);
    engine::World::DestroyImmediate(&lines->gameObject());
    engine::Jobs::SetMode(was);
    SUCCEED();
}

// Four chains after 20 s of scripted hits, drawn in two batches and one call per ball: the same
// picture. Written for a person to look at.
TEST_F(ZumaLinesTest, FourRollingChainsLookTheSameBatchedAndPerBall) {
    engine::test::HeadlessCanvas surface(1280, 720);
    ASSERT_TRUE(surface);
    // Made outside a scene build, the camera takes its size before the bounds are told it.
    Quorrel::Framework::OrthoGameBounds::CreateMainCamera(6, engine::Color{0.93f, 0.89f, 0.78f, 1})->orthographicSize = 6;
    Build(1.5f);
    lines->Initialize(Seats);
    lines->StartMove();
    Seconds(20);
    for (const auto& line : lines->Lines()) EXPECT_GT(line->balls.size(), 10u);
    EXPECT_GE(std::count_if(played.begin(), played.end(), [](const Played& p) { return p.type == SoundType::TapHex; }), 4)
        << "runs went";
    std::filesystem::path files[2];
    std::shared_ptr<engine::Image> pictures[2];
    for (int way = 0; way < 2; ++way) {
        lines->SetUseInstancing(way == 0);
        driver->SetEnabled(false);
        surface->RequestFrame();
        engine::World::Tick(0);
        files[way] = engine::test::HeadlessCanvas::Out(way == 0 ? "zuma_chains_batched.png" : "zuma_chains_per_ball.png");
        std::filesystem::create_directories(files[way].parent_path());
        EXPECT_TRUE(surface->SavePNG(files[way].string()));
        pictures[way] = surface->Capture();
    }
    ASSERT_TRUE(pictures[0] && pictures[1]);
    int differ = 0, seatColoured = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const engine::Color a = pictures[0]->GetPixel(x, y), b = pictures[1]->GetPixel(x, y);
            differ += !(a == b);
            for (const engine::Color& c : General::Enums::Global::colors)
                seatColoured += std::fabs(a.r - c.r) + std::fabs(a.g - c.g) + std::fabs(a.b - c.b) < 0.05f;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(seatColoured, 20000);  // the balls are there, in the seat colours
}

} // namespace
} // namespace survival
