/*
 * Steers the head by velocity and leads the body along its path through queues of poses. In each
 * physics step a part appends its pose to its own queue, and the part behind takes the oldest one,
 * so a queue's length is the delay between two neighbours. Growth runs last: the tail scales up,
 * then waits while its queue fills, and a new part joins behind it.
 */
#include "games/steering/snake/Snaker.h"

#include "engine/base/Log.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace Quorrel::Frolix::Games::Snake {

float Snaker::DirectionFromKeys() {
    if (engine::Input::IsKeyDown(engine::Key::Left)) return 1;
    if (engine::Input::IsKeyDown(engine::Key::Right)) return -1;
    return 0;
}

void Snaker::Start() {
    _head = snakeParts.empty() ? nullptr : dynamic_cast<SnakeHead*>(snakeParts.front().Get());
}

void Snaker::Update() {
    _direction = DirectionFromKeys();
    for (auto& part : snakeParts)
        if (part) part->PlaceShadow();
}

void Snaker::FixedUpdate() { Step(engine::Time::fixedDeltaTime()); }

bool Snaker::HeadLeads() {
    SnakeHead* head = _head.Get();
    if (head && !snakeParts.empty() && snakeParts.front().Get() == head) return true;
    if (!_missingLogged)
        engine::Log::Errorf("Snake: the first part is not a head{}; the snake stands still",
                            snakeParts.empty() ? " (there are no parts)" : "");
    _missingLogged = true;
    // A head elsewhere in the list keeps still too.
    if (head)
        if (auto* rb = head->RigidBody2D()) {
            // The physics body would keep its last velocity, so without this the head would glide
            // on while the steps are refused.
            rb->SetVelocity({});
            rb->SetAngularVelocity(0);
        }
    return false;
}

void Snaker::Step(float dt) {
    if (!HeadLeads()) return;
    SnakeHead* head = _head.Get();
    if (auto* rb = head->RigidBody2D()) {
        rb->SetVelocity(head->Up() * moveSpeed);
        rb->SetAngularVelocity(_direction * rotateSpeed);
    }
    head->Markers().push_back(head->Pose());
    for (std::size_t i = 1; i < snakeParts.size(); ++i) {
        SnakePart* part = snakeParts[i].Get();
        SnakePart* ahead = snakeParts[i - 1].Get();
        if (!part || !ahead) continue;
        part->Markers().push_back(part->Pose());
        if (ahead->Markers().empty()) continue;
        part->MoveTo(ahead->Markers().front());
        ahead->Markers().pop_front();
        // A tail still growing is shifted along its up side, less as it fills out: at scale 0.4 of
        // 1 with a scaleOffset of 0.5 the shift is 0.3 units.
        if (i + 1 == snakeParts.size() && part->Scale() < part->maxScale) {
            const auto pose = part->Pose();
            part->MoveTo({pose.Position + part->Up() * ((part->maxScale - part->Scale()) * ahead->scaleOffset), pose.Rotation});
        }
    }
    Grow(dt);
}

// Poses gathered while the tail grew are dropped as the wait begins, so the gap depends on the
// wait alone: 0.2 s at steps of 0.02 s leaves about ten poses.
void Snaker::Grow(float dt) {
    SnakePart* last = snakeParts.back().Get();
    if (!_wantNextPart) {
        if (snakeParts.size() == 1) _wantNextPart = true;
        else if (last) {
            const float scale = last->Scale() + last->scaleSpeed * dt;
            if (scale > last->maxScale) {
                last->SetScale(last->maxScale);
                _wantNextPart = true;
            } else
                last->SetScale(scale);
        }
        // The wait's markers set how far the new part trails the last one.
        if (_wantNextPart && last) last->Markers().assign(1, last->Pose());
    }
    if (!_wantNextPart) return;
    _nextPartTime += dt;
    if (_nextPartTime <= (snakeParts.size() == 1 ? headDistance : bodyDistance)) return;
    _nextPartTime = 0;
    // Cleared before the attempt, so one that makes no part is followed by a new wait, not by a
    // retry in the next step.
    _wantNextPart = false;
    MakePart();
}

void Snaker::MakePart() {
    SnakePart* last = snakeParts.back().Get();
    if (!snakeBodyPrefab || !last) return;
    engine::GameObject* go = snakeBodyPrefab(parent ? parent.Get() : nullptr);
    auto* part = go ? go->GetComponent<SnakeBody>() : nullptr;
    if (!part) {
        engine::Log::Error("Snake: the body template made no body part");
        return;
    }
    part->MoveTo(last->Pose());
    snakeParts.emplace_back(part);
    // The new part is already counted here: the first body part makes the list two long and gets
    // 3.
    part->Init(int(snakeParts.size()) + 1);
}

} // namespace Quorrel::Frolix::Games::Snake
