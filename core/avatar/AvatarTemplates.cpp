/*
 * Builds avatars from sprites and animates them by computing the whole pose anew each frame.
 * Register stores a builder per avatar key, which LoadAvatar later reaches through the template
 * registry, and Build wires the root's Animator into the AvatarPose on the body. From then on game
 * code sets parameters on that Animator and LateUpdate turns them into head and foot transforms.
 */
#include "core/avatar/AvatarTemplates.h"

#include <algorithm>
#include <cmath>

#include "core/avatar/Animator.h"
#include "core/avatar/Avatar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::General::Common {

namespace {
constexpr float kHeadHeight = 0.62f;  // the face's centre above the avatar's origin (its feet)
constexpr float kFootSpread = 0.2f;
constexpr float kPunchTime = 0.6f;  // seconds of the punch pose at "PunchSpeed" 1

// The parameters read every frame, by key.
struct PoseKeys {
    engine::AnimatorParameters::Key run{"Run"}, runSpeed{"RunSpeed"}, sit{"Sit"}, punch{"Punch"}, punchSpeed{"PunchSpeed"};
};
// Built once on first use, so the per-frame code does not construct keys from names again.
const PoseKeys& Keys() {
    static const PoseKeys keys;
    return keys;
}
} // namespace

void AvatarPose::LateUpdate() {
    auto* a = animator.Get();
    auto* h = head.Get();
    if (!a || !h) return;
    auto& p = a->parameters;
    const auto& keys = Keys();
    const float dt = engine::Time::deltaTime() * a->speed();
    // "Run" alone runs; "RunSpeed" only paces it, so a slowed pawn runs slower, never stands.
    const bool run = p.GetBool(keys.run);
    // An unset, zero or negative pace counts as 1.
    const float runSpeed = p.GetFloat(keys.runSpeed) > 0 ? p.GetFloat(keys.runSpeed) : 1;
    // The phase is the angle behind all the sine motions: 14 radians per second when running, 7 at
    // a "RunSpeed" of 0.5, and 3 otherwise, about one breath in two seconds.
    _phase += dt * (run ? 14 * runSpeed : 3);
    // "Punch": a short lunge of the head, paced by "PunchSpeed".
    if (p.ConsumeTrigger(keys.punch)) _punch = 1;
    if (_punch > 0) {
        const float punchSpeed = p.GetFloat(keys.punchSpeed) > 0 ? p.GetFloat(keys.punchSpeed) : 1;
        // At "PunchSpeed" 2 the pose lasts 0.3 seconds. The floor at 0 ends it exactly.
        _punch = std::max(0.f, _punch - dt * punchSpeed / kPunchTime);
    }

    engine::Vec2 headPos{0, kHeadHeight};
    engine::Vec2 scale{1, 1};
    float tilt = 0;
    // Sitting takes precedence over running for the head's pose.
    if (p.GetBool(keys.sit)) {
        headPos.y -= 0.12f;
        scale = {1.04f, 0.95f + 0.02f * std::sin(_phase)};
    } else if (run) {
        // The absolute value gives two bobs per cycle, one for each step, while the tilt swings
        // once between -6 and 6 degrees.
        headPos.y += 0.1f * std::abs(std::sin(_phase));
        tilt = -6 * std::cos(_phase);
    } else {
        const float breathe = 0.02f * std::sin(_phase);  // idle and "Stay" alike
        scale = {1 - breathe, 1 + breathe};
    }
    if (_punch > 0) {
        // The sine is 0 at both ends and 1 at _punch 0.5, so the lunge eases in and out without a
        // jump. At its peak the head is 0.12 higher, 15% wider and 10% flatter.
        const float lunge = std::sin(_punch * 3.14159265f);
        headPos.y += 0.12f * lunge;
        scale = {scale.x * (1 + 0.15f * lunge), scale.y * (1 - 0.1f * lunge)};
    }
    // Values are set outright, not added to the last frame's, so offsets cannot build up.
    h->SetLocalPosition({headPos.x, headPos.y, 0});
    h->SetLocalScale({0.7f * scale.x, 0.7f * scale.y, 1});
    h->SetLocalEulerAngles({0, 0, tilt});
    for (int i = 0; i < 2; ++i)
        if (auto* f = feet[i].Get()) {
            const float side = i == 0 ? -1.f : 1.f;
            // The two feet are half a cycle apart, so one lifts while the other's negative half is
            // cut to 0 and stays down.
            const float lift = run ? 0.08f * std::max(0.f, std::sin(_phase + side * 1.57f)) : 0;
            f->SetLocalPosition({side * kFootSpread, 0.06f + lift, 0});
        }
}

engine::GameObject* AvatarTemplates::Build(const std::string& lookId, engine::Transform* parent) {
    auto* root = engine::GameObject::Create("Avatar " + lookId, parent);
    auto* bodyGo = engine::GameObject::Create("Body", &root->transform());
    auto* animator = root->AddComponent<Animator>();
    auto* avatar = root->AddComponent<Avatar>();
    avatar->body = &bodyGo->transform();
    avatar->animator = animator;

    auto* pose = bodyGo->AddComponent<AvatarPose>();
    pose->animator = animator;
    for (int i = 0; i < 2; ++i) {
        auto* foot = engine::GameObject::Create(i == 0 ? "FootL" : "FootR", &bodyGo->transform());
        auto* r = foot->AddComponent<engine::SpriteRenderer>();
        r->SetSpriteName("game/avatar_foot");
        r->sortingOrder = 0;
        pose->feet[i] = &foot->transform();
    }
    auto* headGo = engine::GameObject::Create("Head", &bodyGo->transform());
    auto* face = headGo->AddComponent<engine::SpriteRenderer>();
    face->SetSpriteName("face/" + lookId);
    // Above the feet's 0, so the face is drawn over them.
    face->sortingOrder = 1;
    // The same scale and height LateUpdate starts from, so the head does not jump at the first
    // pose.
    headGo->transform().SetLocalScale({0.7f, 0.7f, 1});
    headGo->transform().SetLocalPosition({0, kHeadHeight, 0});
    pose->head = &headGo->transform();
    return root;
}

void AvatarTemplates::Register(const Data::CharactersData& characters) {
    for (const auto& look : characters.Characters()) {
        if (look.avatarReference.empty()) continue;
        // Copied into the builder, which is called long after this loop has ended.
        const std::string id = look.id;
        engine::Templates::Register(look.avatarReference, [id](engine::Transform* parent) { return Build(id, parent); });
    }
}

} // namespace Quorrel::Frolix::General::Common
