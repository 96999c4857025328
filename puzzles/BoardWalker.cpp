/*
 * Walks a player's avatar over the board to a given point and facing. MoveTo sets the target and a
 * time limit; OnUpdate then steers, using the navigation agent only as a path planner, and decides
 * when the walk ends. OnFixedUpdate turns the chosen direction into rigid body velocity, facing
 * and the run animation. Stop ends a walk by setting `_completed`, and PlaceTo jumps to the target
 * and then stops. SetUp must have finished before an avatar shows.
 */
#include "puzzles/BoardWalker.h"

#include <algorithm>
#include <cmath>

#include "core/avatar/AvatarLoad.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavAreas.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace Quorrel::Frolix::Puzzles {

using engine::Vec2;
using General::Common::Avatar;

namespace {
// fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    return a < 0 ? a + 360.f : a;
}
// A vector too short to have a direction gives zero, which the callers treat as standing still.
Vec2 Unit(Vec2 v) { return v.Length() <= 1e-5f ? Vec2{} : v.Normalized(); }
} // namespace

engine::Routine BoardWalker::Init(std::string playerId) {
    const auto p = Body()->position();
    return SetUp(engine::Ref<BoardWalker>(this), std::move(playerId), p.x, p.y, Wrap360(Body()->rotationZ()));
}

engine::Routine BoardWalker::Init(std::string playerId, float positionX, float positionY, float rotationZ) {
    return SetUp(engine::Ref<BoardWalker>(this), std::move(playerId), positionX, positionY, rotationZ);
}

// Works through `self` rather than `this`: the walker may be destroyed while the avatar loads, and
// the check after the wait then ends the routine. The id is taken by value so that it outlives the
// caller's string.
engine::Routine BoardWalker::SetUp(engine::Ref<BoardWalker> self, std::string playerId, float x, float y, float angle) {
    if (!self) co_return;
    self->gameObject().SetActive(true);
    if (auto* a = self->agent.Get()) {
        // The rigid body moves the walker, so the agent must not write to the transform as well.
        // It stays disabled until EnableAgent is called by a move or an update.
        a->updatePosition = a->updateRotation = a->updateUpAxis = false;
        a->avoidancePriority = 0;
        a->SetEnabled(false);
    }
    auto loaded = std::make_shared<engine::Ref<Avatar>>();
    co_await General::Common::LoadAvatar(playerId, engine::Ref<engine::Transform>(self->Body()), self->player, loaded);
    if (!self) co_return;
    BoardWalker& w = *self;
    w._avatar = *loaded;
    w._renderers.clear();
    if (auto* avatar = w._avatar.Get()) {
        if (auto* b = avatar->Body()) {
            b->SetLocalPosition({0, 0, 0});
            b->SetLocalEulerAngles({0, 0, 0});
            b->SetLocalScale({1, 1, 1});
        }
        avatar->Teleport();
        if (auto* animator = avatar->GetAnimator()) {
            animator->SetFloat("RunSpeed", w.animationSpeed);
            if (w.stayPose) animator->SetBool("Stay", true);
            // A random lead keeps walkers set up together from animating in step.
            if (w.randomAnimationStart) animator->parameters.Advance(engine::Random::Range(0.f, 1.f));
        }
        // Seats never interleave: every sprite of a colour draws above those of lower colours.
        if (auto* b = avatar->Body())
            for (auto* r : b->gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
                // Added to the sprite's own order, so layering inside the avatar is kept: order 5
                // for player value 2 becomes 205. The bands stay apart while one avatar's orders
                // span less than 100.
                r->sortingOrder += int(w.player) * 100;
                w._renderers.emplace_back(r);
            }
    }
    w.Body()->SetPosition({x, y, 0});
    w.Body()->SetRotationZ(angle);
    if (auto* s = w.shadow.Get()) s->SetPosition({x + w.offset.x, y + w.offset.y, s->position().z});
    w._point = {x, y};
    w._rotation = angle;
}

void BoardWalker::EnableAgent() {
    if (auto* a = agent.Get(); a && !a->enabled()) a->SetEnabled(true);
}

// Direction closes on its goal at `rotationSpeed` per second, so speed over that rate is roughly
// the room a turn needs: 3 / 6 gives 0.5. The floor avoids dividing by zero.
float BoardWalker::ArrivalRadius() const { return moveSpeed / std::max(rotationSpeed, 0.01f); }

void BoardWalker::MoveTo(Vec2 point, float rotation) {
    EnableAgent();
    _point = point;
    _rotation = rotation;
    _completed = false;
    const auto p = Body()->position();
    // Three times the straight way's time, and a margin for the turns of the path.
    _walkTime = 0;
    // For example, 4 units at speed 2 allow 6 s plus StallMargin.
    _walkAllowance = 3 * Vec2::Distance({p.x, p.y}, point) / std::max(moveSpeed, 0.01f) + StallMargin;
    if (auto* a = agent.Get()) {
        a->avoidancePriority = 99;
        // The agent does not follow the body by itself, so it is told the start before it plans
        // the path.
        a->SetNextPosition({p.x, p.y});
        a->SetDestination(point);
    }
}

// Transform, rigid body and agent are all moved, so none is left at the old place to steer or pull
// the walker back. `_rotation` is set before Stop, which applies it.
void BoardWalker::PlaceTo(Vec2 point, float rotation) {
    _point = point;
    _rotation = rotation;
    Body()->SetPosition({point.x, point.y, 0});
    Body()->SetRotationZ(rotation);
    if (auto* rb = rigidBody2D.Get()) rb->SetPosition(point);
    if (auto* a = agent.Get()) a->Warp(point);
    if (auto* s = shadow.Get()) s->SetPosition({point.x + offset.x, point.y + offset.y, s->position().z});
    if (auto* avatar = _avatar.Get()) avatar->Teleport();
    Stop();
}

// Also the normal end of a walk: the facing becomes the one asked for, not the last walking
// direction. The position is left as it is.
void BoardWalker::Stop() {
    _direction = {};
    _moving = false;
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetRotation(_rotation);
        rb->SetVelocity({});
    } else {
        Body()->SetRotationZ(_rotation);
    }
    if (auto* avatar = _avatar.Get())
        if (auto* animator = avatar->GetAnimator()) animator->SetBool("Run", false);
    if (auto* a = agent.Get()) a->avoidancePriority = 0;
    _completed = true;
}

void BoardWalker::Win() {
    if (auto* avatar = _avatar.Get())
        if (auto* animator = avatar->GetAnimator()) animator->SetTrigger("Win");
}

void BoardWalker::SetWalkableCost(bool bonus) {
    EnableAgent();
    if (auto* a = agent.Get()) a->SetAreaCost(engine::NavAreas::Walkable, bonus ? 99.f : 1.f);
}

void BoardWalker::OnUpdate(float deltaTime) {
    EnableAgent();
    if (_completed) {
        _direction = {};
    } else {
        const auto p = Body()->position();
        const Vec2 here{p.x, p.y};
        // The shadow is not a child of the walker, so it has to be moved along by hand.
        if (auto* s = shadow.Get()) s->SetPosition({p.x + offset.x, p.y + offset.y, s->position().z});
        auto* a = agent.Get();
        if (a) a->SetNextPosition(here);
        const Vec2 was = Unit(_direction);
        const float left = Vec2::Distance(here, _point);
        // Without a navigation mesh under it, or off the mesh (the agent then holds its last mesh
        // point and would steer from there for ever), the walker goes straight.
        const bool onMesh = a && a->hasPath() && Vec2::Distance(a->nextPosition(), here) <= OffMeshDistance;
        // Within a turn of the slot it heads straight for it: the turn alone would carry it round
        // the slot in circles when the path bends close to the end.
        const bool arriving = left <= ArrivalRadius();
        const Vec2 wish = onMesh && !arriving ? Unit(a->desiredVelocity()) : Unit(_point - here);
        // Part of the way from the old direction to the wished one: rotationSpeed 5 and a 0.02 s
        // frame move it by a tenth. The clamp stops a long frame from overshooting. When arriving,
        // the blend is skipped.
        _direction = arriving ? wish : was + (wish - was) * std::clamp(rotationSpeed * deltaTime, 0.f, 1.f);
        const float stopping = a ? a->stoppingDistance : 0.05f;
        _walkTime += deltaTime;
        // The 0.05 floor lets the walk end even if the agent's stopping distance is set to zero.
        if (left <= std::max(stopping, 0.05f)) {
            Stop();
        } else if (_walkTime > _walkAllowance) {
            ++_stalls;
            engine::Log::Warningf("The {} walker did not reach its slot in {:.1f} s; it is placed there",
                                  General::Enums::PlayersName(player), _walkAllowance);
            // PlaceTo ends in Stop, so the walk counts as completed and this branch does not run
            // again for it.
            PlaceTo(_point, _rotation);
        }
    }
    // Stop clears the direction, so a walk that ended above gives false here and the next fixed
    // update holds the body still.
    _moving = _direction.Length() >= 0.1f;
}

void BoardWalker::OnFixedUpdate(float deltaTime) {
    UpdatePosition(deltaTime);
    UpdateRotation(deltaTime);
    UpdateAnimation(deltaTime);
}

void BoardWalker::UpdatePosition(float dt) {
    auto* rb = rigidBody2D.Get();
    if (!rb) return;
    if (!_moving) {
        rb->SetVelocity({});
        return;
    }
    // The last step lands on the slot instead of passing it.
    const float left = Vec2::Distance(rb->position(), _point);
    // With 0.06 left and a 0.02 s step the speed is capped at 3, which covers exactly the 0.06.
    rb->SetVelocity(Unit(_direction) * std::min(moveSpeed, left / std::max(dt, 1e-4f)));
}

void BoardWalker::UpdateRotation(float) {
    if (!_moving) return;
    const Vec2 d = Unit(_direction);
    // Same convention as the slot angles, with 0 along +y and growing anticlockwise: heading (1,
    // 0) gives -90, wrapped to 270.
    const float angle = Wrap360(std::atan2(-d.x, d.y) * 180.f / 3.14159265f);
    if (auto* rb = rigidBody2D.Get()) rb->SetRotation(angle);
    else Body()->SetRotationZ(angle);
}

// The body turns as it walks and would carry the avatar round with it; setting the rotation back
// after the updates keeps the figure upright.
void BoardWalker::LateUpdate() {
    if (auto* avatar = _avatar.Get())
        if (auto* b = avatar->Body(); b && b->rotationZ() != 0) b->SetRotationZ(0);
}

void BoardWalker::UpdateAnimation(float) {
    if (auto* avatar = _avatar.Get())
        if (auto* animator = avatar->GetAnimator()) animator->SetBool("Run", _moving);
}

BoardWalker* BoardWalker::Create(engine::Transform* parent, Players player) {
    auto* go = engine::GameObject::Create(std::string("Walker") + std::string(General::Enums::PlayersName(player)), parent);
    go->SetLayer(WalkerLayer);
    // Walkers pass through one another, so one standing on a shared spot cannot block another. The
    // setting belongs to the layer pair, and repeating it for each walker changes nothing.
    engine::Physics2D::IgnoreLayerCollision(WalkerLayer, WalkerLayer, true);
    auto* walker = go->AddComponent<BoardWalker>();
    walker->player = player;
    walker->body = &go->transform();
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rb->SetGravityScale(0);
    // Collisions cannot spin the body; its facing comes from UpdateRotation and Stop.
    rb->SetConstraints(engine::FreezeRotation);
    walker->rigidBody2D = rb;
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
    auto* agent = go->AddComponent<engine::NavAgent>();
    agent->stoppingDistance = 0.05f;
    agent->SetEnabled(false);
    walker->agent = agent;
    // Created under `parent` rather than the walker, so the shadow does not turn with it.
    auto* shadowGo = engine::GameObject::Create("Shadow", parent);
    auto* shade = shadowGo->AddComponent<engine::SpriteRenderer>();
    shade->SetSpriteName("shape/circle");
    shade->color = engine::Color{0, 0, 0, 0.25f};
    shadowGo->transform().SetLocalScale({0.6f, 0.3f, 1});
    walker->shadow = &shadowGo->transform();
    return walker;
}

} // namespace Quorrel::Frolix::Puzzles
