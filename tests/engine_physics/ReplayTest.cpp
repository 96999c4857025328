// The same seed and the same inputs give the same positions, frame by frame.
#include <random>

#include "PhysicsTestSupport.h"
#include "engine/physics/LayerMask.h"

namespace engine::testing_physics {
namespace {

struct Recording {
    std::vector<std::vector<Vec2>> frames;  // every pawn's position after each frame
    std::vector<std::string> events;
};

// Walls around a 20x12 arena, dynamic pawns with random starts, two kinematic sweepers that
// bounce between the walls, a finish trigger and a pawn layer that ignores itself.
class Arena : public PhysicsTest {
protected:
    Recording Play(unsigned seed, int frames) {
        World::Reset();
        Time::SetFixedDeltaTime(Dt);
        Physics2D::SetGravity({0, 0});
        log.clear();
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> x(-8, 8), y(-4, 4), v(-6, 6);
        auto wall = [&](const char* name, Vec2 at, Vec2 size) {
            GameObject* go = Object(name, at, false);
            With<BoxCollider2D>(go)->SetSize(size);
        };
        wall("north", {0, 6.5f}, {22, 1});
        wall("south", {0, -6.5f}, {22, 1});
        wall("west", {-10.5f, 0}, {1, 12});
        wall("east", {10.5f, 0}, {1, 12});
        GameObject* finish = Object("finish", {0, 0});
        With<CircleCollider2D>(finish, true)->SetRadius(1.5f);

        std::vector<Rigidbody2D*> pawns;
        for (int i = 0; i < 24; ++i) {
            GameObject* p = Object("pawn" + std::to_string(i), {x(rng), y(rng)});
            if (i % 3 == 0) p->SetLayer(LayerMask::NameToLayer("Active"));
            With<CircleCollider2D>(p)->SetRadius(0.3f);
            auto* rb = Body(p, RigidbodyType2D::Dynamic);
            rb->SetVelocity({v(rng), v(rng)});
            rb->SetDrag(0.1f);
            pawns.push_back(rb);
        }
        Physics2D::IgnoreLayerCollision(LayerMask::NameToLayer("Active"), LayerMask::NameToLayer("Active"));
        std::vector<Rigidbody2D*> sweepers;
        for (int i = 0; i < 2; ++i) {
            GameObject* s = Object("sweeper" + std::to_string(i), {-8.f + 16.f * float(i), -2.f + 4.f * float(i)});
            With<BoxCollider2D>(s)->SetSize({0.5f, 3});
            sweepers.push_back(Body(s, RigidbodyType2D::Kinematic));
        }
        Recording run;
        for (int f = 0; f < frames; ++f) {
            // Input of the frame: the sweepers turn at the walls.
            for (int i = 0; i < 2; ++i) {
                float px = sweepers[std::size_t(i)]->position().x;
                float dir = (f / 90 + i) % 2 == 0 ? 1.f : -1.f;
                sweepers[std::size_t(i)]->MovePosition({px + dir * 0.08f, sweepers[std::size_t(i)]->position().y});
            }
            World::Tick(1.0 / 60);
            std::vector<Vec2> at;
            for (auto* p : pawns) at.push_back(p->transform().position().xy());
            run.frames.push_back(std::move(at));
        }
        run.events = log;
        return run;
    }
};

TEST_F(Arena, SameSeedReplaysFrameByFrame) {
    Recording first = Play(7, 300);
    Recording second = Play(7, 300);
    ASSERT_EQ(first.frames.size(), second.frames.size());
    for (std::size_t f = 0; f < first.frames.size(); ++f) {
        ASSERT_EQ(first.frames[f], second.frames[f]) << "frame " << f;
    }
    EXPECT_EQ(first.events, second.events);
    EXPECT_FALSE(first.events.empty());
    // Things did happen: pawns crossed the finish and hit walls and each other.
    bool crossed = false, hit = false;
    for (const auto& e : first.events) {
        crossed |= e.find("trigger-enter finish") != std::string::npos;
        hit |= e.find("collision-enter") != std::string::npos;
    }
    EXPECT_TRUE(crossed);
    EXPECT_TRUE(hit);
    // Everything stays inside the walls.
    for (const Vec2& p : first.frames.back()) {
        EXPECT_LT(std::fabs(p.x), 10.f);
        EXPECT_LT(std::fabs(p.y), 6.f);
    }
    Recording other = Play(8, 300);
    EXPECT_NE(first.frames.back(), other.frames.back());
}

} // namespace
} // namespace engine::testing_physics
