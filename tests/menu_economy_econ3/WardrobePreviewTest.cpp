// The preview rig on its own: the ground tiles that follow the runner, the origin shift that
// keeps every coordinate small, the avatar that the last pick leaves in place.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/avatar/Animator.h"
#include "core/avatar/Avatar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/TrailRenderer.h"
#include "ui/screens/WardrobePreview.h"

namespace {

using Quorrel::Frolix::General::Common::Animator;
using Quorrel::Frolix::General::Common::Avatar;
using Quorrel::Frolix::General::Data::Character;
using Quorrel::Frolix::UI::Screens::WardrobeCharacterPreview;

constexpr double kDt = 1.0 / 30;

class WardrobePreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TestWorld::Begin();
        // One physics step a frame, so a frame's run is exactly speed x frame time.
        engine::Time::SetFixedDeltaTime(float(kDt));
        // An avatar with a trail, as a look's avatar template would be.
        for (const char* key : {"avatar/test-a", "avatar/test-b"})
            engine::Templates::Register(key, [key](engine::Transform* parent) {
                auto* root = engine::GameObject::Create(key, parent);
                auto* body = engine::GameObject::Create("Body", &root->transform());
                auto* avatar = root->AddComponent<Avatar>();
                avatar->body = &body->transform();
                avatar->animator = root->AddComponent<Animator>();
                auto* trail = engine::GameObject::Create("Trail", &body->transform())->AddComponent<engine::TrailRenderer>();
                trail->minVertexDistance = 0.05f;
                return root;
            });
    }
    void TearDown() override { engine::TestWorld::End(); }

    static void Frame() { engine::World::Tick(kDt); }

    // A rig made and started as the menu scene would: Start runs Initialize.
    static WardrobeCharacterPreview* MakeRig(int mapCount) {
        auto* go = WardrobeCharacterPreview::Build(nullptr);
        auto* preview = go->GetComponent<WardrobeCharacterPreview>();
        preview->mapCount = mapCount;
        Frame();
        return preview;
    }

    static int ActiveTiles(const WardrobeCharacterPreview& p) {
        return int(std::count_if(p.Maps().begin(), p.Maps().end(),
                                 [](const auto& t) { return t && t->gameObject().activeSelf(); }));
    }
    static engine::TrailRenderer* Trail(const WardrobeCharacterPreview& p) {
        auto* avatar = p.CurrentAvatar();
        return avatar ? avatar->gameObject().GetComponentInChildren<engine::TrailRenderer>(true) : nullptr;
    }

    static Character Look(const char* id, const char* key) { return Character{id, "", 0, key}; }
};

TEST_F(WardrobePreviewTest, TheRunnerPassingTheCapMovesEverythingBackInTheSameFrame) {
    auto* p = MakeRig(0);
    ASSERT_EQ(WardrobeCharacterPreview::Instance(), p);
    EXPECT_FALSE(p->Activated());
    EXPECT_EQ(ActiveTiles(*p), 0);
    p->Activate();
    p->SetCharacter(Look("a", "avatar/test-a"));
    Frame();
    Frame();
    ASSERT_NE(p->CurrentAvatar(), nullptr);
    // With no tiles made in advance the first frame makes the ones it needs.
    EXPECT_GE(ActiveTiles(*p), 2);

    auto& runner = *p->characterBody;
    const float speed = p->characterSpeed;
    bool shifted = false;
    float before = runner.localPosition().x;
    float nextBefore = p->NextMapPosition().x;
    for (int i = 0; i < 40 * 30 && !shifted; ++i) {
        Frame();
        const float x = runner.localPosition().x;
        ASSERT_LE(x, p->mapCap + 1e-3f);
        for (const auto& tile : p->Maps())
            if (tile && tile->gameObject().activeSelf()) {
                EXPECT_GE(tile->localPosition().x, x - 2 * p->mapLenght);
                EXPECT_LE(tile->localPosition().x, x + 2 * p->mapLenght);
            }
        if (x < before) {
            shifted = true;
            // Past 100, not at 100: the frame's run, then back by one cap; tiles, next tile and
            // trail came along.
            EXPECT_GT(before + speed * float(kDt), p->mapCap);
            EXPECT_NEAR(x, before + speed * float(kDt) - p->mapCap, 0.05f);
            EXPECT_LT(p->NextMapPosition().x, nextBefore - p->mapCap + p->mapLenght + 1e-3f);
            EXPECT_NEAR(p->characterRigidbody->position().x, runner.position().x, 1e-3f);
            auto* trail = Trail(*p);
            ASSERT_NE(trail, nullptr);
            ASSERT_GT(trail->positionCount(), 2);
            for (int k = 0; k < trail->positionCount(); ++k) EXPECT_LT(trail->GetPosition(k).x, x + 0.5f) << k;
        }
        before = x;
        nextBefore = p->NextMapPosition().x;
    }
    ASSERT_TRUE(shifted);
    // The runner keeps running from where it was moved to.
    Frame();
    EXPECT_GT(runner.localPosition().x, before);
    EXPECT_NEAR(p->characterRigidbody->velocity().x, speed, 1e-3f);
}

TEST_F(WardrobePreviewTest, TheLastPickWinsAndTheSameLookLoadsNothing) {
    auto* p = MakeRig(4);
    p->Activate();
    p->SetCharacter(Look("a", "avatar/test-a"));
    p->SetCharacter(Look("b", "avatar/test-b"));  // before a's avatar is there
    Frame();
    Frame();
    ASSERT_NE(p->CurrentAvatar(), nullptr);
    EXPECT_EQ(p->CurrentAvatar()->gameObject().Name(), "avatar/test-b");
    EXPECT_EQ(p->characterBody->childCount(), 1);

    auto* shown = p->CurrentAvatar();
    p->SetCharacter(Look("b", "avatar/test-b"));
    Frame();
    EXPECT_EQ(p->CurrentAvatar(), shown);

    // A hide releases the avatar; the next show loads the look again.
    p->Deactivate();
    Frame();
    EXPECT_EQ(p->CurrentAvatar(), nullptr);
    EXPECT_EQ(p->characterBody->childCount(), 0);
    EXPECT_FALSE(p->characterBody->gameObject().activeSelf());
}

TEST_F(WardrobePreviewTest, ASecondRigRemovesItselfAndRollsAddUp) {
    auto* p = MakeRig(4);
    engine::Ref<engine::GameObject> second(WardrobeCharacterPreview::Build(nullptr));
    Frame();
    Frame();
    EXPECT_EQ(WardrobeCharacterPreview::Instance(), p);
    EXPECT_FALSE(second);

    p->Activate();
    p->Rotate(-30);
    p->Rotate(10);
    EXPECT_FLOAT_EQ(p->PendingRotation(), -20);
    Frame();
    EXPECT_FLOAT_EQ(p->PendingRotation(), 0);
    EXPECT_NEAR(p->previewCameraBody->localEulerAngles().z, -20, 1e-3f);
}

} // namespace
