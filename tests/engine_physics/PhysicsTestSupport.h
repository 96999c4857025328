#pragma once
// Shared set-up for the physics tests: a fresh world per test, no gravity, 50 fixed steps a
// second, and a behaviour that writes every callback it gets into a log.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::testing_physics {

// Logs "<who> <event> <other>" lines, e.g. "mover enter finish".
class Recorder : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<Collision2D> collisions;  // every collision enter and stay, as received

    void OnCollisionEnter2D(const Collision2D& c) override { Write("collision-enter", *c.collider); collisions.push_back(c); }
    void OnCollisionStay2D(const Collision2D& c) override { Write("collision-stay", *c.collider); collisions.push_back(c); }
    void OnCollisionExit2D(const Collision2D& c) override { Write("collision-exit", *c.collider); }
    void OnTriggerEnter2D(Collider2D& other) override { Write("trigger-enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Write("trigger-stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Write("trigger-exit", other); }

private:
    void Write(const char* what, Collider2D& other) {
        if (log) log->push_back(gameObject().Name() + " " + what + " " + other.gameObject().Name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.02f;

    void SetUp() override {
        World::Reset();
        Time::SetFixedDeltaTime(Dt);
        Physics2D::SetGravity({0, 0});
    }
    void TearDown() override { World::Reset(); }

    // One frame of exactly one fixed step.
    static void Step(int n = 1) {
        for (int i = 0; i < n; ++i) World::Tick(Dt);
    }

    GameObject* Object(const std::string& name, Vec2 position, bool record = true) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({position.x, position.y, 0});
        if (record) go->AddComponent<Recorder>()->log = &log;
        return go;
    }
    template <class TCollider>
    TCollider* With(GameObject* go, bool trigger = false) {
        auto* c = go->AddComponent<TCollider>();
        c->SetTrigger(trigger);
        return c;
    }
    static Rigidbody2D* Body(GameObject* go, RigidbodyType2D type) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }

    // Log lines that contain `part`.
    std::vector<std::string> Lines(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log) n += l == line;
        return n;
    }

    std::vector<std::string> log;
};

} // namespace engine::testing_physics
