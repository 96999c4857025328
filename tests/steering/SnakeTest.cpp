// The keyboard snake in its scene, on the simulated clock: the arrow keys turn the head, the body
// follows the head's path, and the snake grows one part at a time.
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "games/steering/snake/SnakeScene.h"
#include "games/steering/snake/Snaker.h"
#include "tests/core/CoreTest.h"

namespace steering {
namespace {

using namespace Quorrel::Frolix::Games::Snake;
using engine::Key;

class SnakeTest : public CoreTest {
protected:
    Snaker* Load() {
        engine::World::Reset();
        engine::SceneManager::LoadScene(SceneName);
        Frames(1);
        auto* go = engine::World::Find("Snake");
        return go ? go->GetComponent<Snaker>() : nullptr;
    }
    static void Hold(Key key, bool down) { engine::Input::InjectKey(key, down); }
};

TEST_F(SnakeTest, TheArrowKeysTurnTheHeadAndBothTogetherTurnLeft) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        float direction;
    };
    for (const Case& c : std::vector<Case>{{"none", {}, 0.f},
                                          {"left", {Key::Left}, 1.f},
                                          {"right", {Key::Right}, -1.f},
                                          {"both", {Key::Left, Key::Right}, 1.f},
                                          {"up and down only", {Key::Up, Key::Down}, 0.f}}) {
        SCOPED_TRACE(c.name);
        Snaker* snaker = Load();
        ASSERT_TRUE(snaker);
        const auto start = snaker->Head()->Pose().Position;
        for (Key k : c.keys) Hold(k, true);
        Frames(30);  // half a second at 180 degrees a second
        EXPECT_EQ(snaker->Direction(), c.direction);
        const auto up = snaker->Head()->Up();
        const auto at = snaker->Head()->Pose().Position;
        if (c.direction == 0) {
            EXPECT_NEAR(up.x, 0, 1e-4);
            EXPECT_NEAR(at.x, start.x, 1e-3);
            EXPECT_NEAR(at.y - start.y, 1.5, 0.15);  // straight on at 3 units a second
        } else {
            EXPECT_LT(up.x * c.direction, -0.9f);  // a quarter turn: left faces -x, right +x
        }
        for (Key k : c.keys) Hold(k, false);
        Frames(1);
        EXPECT_EQ(snaker->Direction(), 0.f);
    }
    // A reset of the input forgets a held key.
    Load();
    Hold(Key::Left, true);
    Frames(1);
    EXPECT_TRUE(engine::Input::IsKeyDown(Key::Left));
    engine::Input::Reset();
    EXPECT_FALSE(engine::Input::IsKeyDown(Key::Left));
}

// The first part comes after the head's wait, each later one once the last has grown to its full
// size and the body's wait has passed; later parts draw below earlier ones.
TEST_F(SnakeTest, TheSnakeGrowsOnePartAtATimeEachDrawnBelowTheOneAhead) {
    Snaker* snaker = Load();
    ASSERT_TRUE(snaker);
    Hold(Key::Left, true);  // a circle keeps it in view; growth does not care
    std::vector<double> created;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        const std::size_t before = snaker->snakeParts.size();
        Frames(1);
        if (snaker->snakeParts.size() > before) created.push_back(double(frame + 1) / 60);
    }
    auto* first = dynamic_cast<SnakeBody*>(snaker->snakeParts[1].Get());
    ASSERT_TRUE(first);
    const float grow = (first->maxScale - first->initialScale * first->maxScale) / first->scaleSpeed;
    ASSERT_GE(created.size(), 4u);
    EXPECT_NEAR(created[0], snaker->headDistance, 0.05);
    for (std::size_t i = 1; i < created.size(); ++i)
        EXPECT_NEAR(created[i] - created[i - 1], grow + snaker->bodyDistance, 0.05) << i;
    int lastOrder = 1;
    for (std::size_t i = 1; i < snaker->snakeParts.size(); ++i) {
        auto* part = dynamic_cast<SnakeBody*>(snaker->snakeParts[i].Get());
        ASSERT_TRUE(part);
        const int order = part->bodySpriteRenderer->sortingOrder;
        EXPECT_EQ(order, -2 * int(i + 2));
        EXPECT_EQ(part->shadowSpriteRenderer->sortingOrder, order - 1);
        EXPECT_LT(order, lastOrder);
        lastOrder = order;
        if (i + 1 < snaker->snakeParts.size()) {
            EXPECT_FLOAT_EQ(part->Scale(), part->maxScale);
        }
    }
}

// Each physics step a body part takes the oldest pose the part ahead left behind.
TEST_F(SnakeTest, APartTakesThePoseItsPredecessorPassed) {
    Snaker* snaker = Load();
    ASSERT_TRUE(snaker);
    Hold(Key::Right, true);
    Frames(60 * 3);
    ASSERT_GE(snaker->snakeParts.size(), 3u);
    SnakePart* ahead = snaker->snakeParts[1].Get();
    SnakePart* part = snaker->snakeParts[2].Get();
    ASSERT_FALSE(ahead->Markers().empty());
    const auto next = ahead->Markers().front();
    snaker->Step(engine::Time::fixedDeltaTime());
    const auto pose = part->Pose();
    EXPECT_NEAR(pose.Position.x, next.Position.x, 1e-4);
    EXPECT_NEAR(pose.Position.y, next.Position.y, 1e-4);
    EXPECT_NEAR(pose.Rotation, next.Rotation, 1e-3);
}

// A list without a head leading it would move a part that is not there: nothing moves, once logged.
TEST_F(SnakeTest, WithoutAHeadFirstNothingMovesAndTheFaultIsLogged) {
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.starts_with("Snake")) errors.emplace_back(line);
    });
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "no parts" : "a body part first");
        errors.clear();
        Snaker* snaker = Load();
        ASSERT_TRUE(snaker);
        SnakePart* head = snaker->Head();
        if (empty) snaker->snakeParts.clear();
        else {
            auto* body = snaker->snakeBodyPrefab(&snaker->transform())->GetComponent<SnakeBody>();
            body->Init(2);
            snaker->snakeParts.insert(snaker->snakeParts.begin(), body);
        }
        const auto before = head->Pose();
        Frames(30);
        const auto after = head->Pose();
        EXPECT_EQ(after.Position, before.Position);
        EXPECT_EQ(snaker->snakeParts.size(), empty ? 0u : 2u);
        EXPECT_EQ(errors.size(), 1u);
    }
    engine::Log::RemoveSink(sink);
}

} // namespace
} // namespace steering
