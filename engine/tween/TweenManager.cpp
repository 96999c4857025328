// The frame loop's side of tweens: the live list, the hooks and the operations on all tweens.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPlugins.h"

namespace engine {
namespace {

using tween_detail::Core;

struct Manager {
    // Owns the tweens of the frame loop; a pass walks it by index and never shrinks or grows it,
    // so the raw pointers it hands out stay valid through every callback of the pass.
    std::vector<std::shared_ptr<Core>> live;
    std::vector<std::shared_ptr<Core>> added;  // made during an update: they start next pass
    int updating = 0;
    bool hooked = false;
};

Manager& M() {
    static Manager m;
    return m;
}

bool Gone(const std::shared_ptr<Core>& c) { return c->killed || c->parent; }

// A tween's target is `target`, or a component of the game object `target`.
bool Aims(const Core& c, const Object* target) {
    if (c.target == target) return true;
    auto* go = dynamic_cast<const GameObject*>(target);
    auto* part = go && c.target ? dynamic_cast<const Component*>(c.target) : nullptr;
    return part && &part->gameObject() == go;
}

void Purge() {
    auto& m = M();
    if (m.updating) return;
    for (auto& c : m.live)
        if (!c->killed && !c->LinksAlive()) c->DieSilently();
    // The list changes only when a tween was killed, nested or made since the last purge.
    if (!tween_detail::TakeLeftLoop() && m.added.empty()) return;
    std::erase_if(m.live, Gone);
    for (auto& c : m.added)
        if (!Gone(c)) m.live.push_back(std::move(c));
    m.added.clear();
}

void Update(UpdateType type, double delta, double unscaledDelta) {
    auto& m = M();
    ++m.updating;
    for (std::size_t i = 0; i < m.live.size(); ++i) {
        Core* c = m.live[i].get();
        if (c->killed || c->parent || c->updateType != type || !c->playing || c->complete) continue;
        double step = (c->unscaled ? unscaledDelta : delta) * c->timeScale;
        c->GoTo(c->elapsed + step, true, true);
    }
    --m.updating;
    Purge();
}

void KillEverythingSilently() {
    auto& m = M();
    for (auto& c : m.live) c->DieSilently();
    for (auto& c : m.added) c->DieSilently();
    // From inside a pass (a callback resetting the world) the list is emptied when the pass ends.
    if (!m.updating) {
        m.live.clear();
        m.added.clear();
    }
    tween_detail::ResetShakeSeed();
}

void EnsureHooks() {
    auto& m = M();
    if (m.hooked) return;
    m.hooked = true;
    // The World keeps its hooks across Reset, so these are added once.
    World::AddHook(Phase::Tweens, [] {
        Update(UpdateType::Normal, Time::deltaTime(), Time::unscaledDeltaTime());
        Update(UpdateType::Late, Time::deltaTime(), Time::unscaledDeltaTime());
    });
    World::AddHook(Phase::PhysicsStep, [] {
        Update(UpdateType::Fixed, Time::fixedDeltaTime(), Time::fixedDeltaTime());
    });
    World::AddHook(Phase::Reset, [] { KillEverythingSilently(); });
}

// Top-level tweens, live or just made, that match; with `nested`, tweens inside sequences too.
template <class Pred, class Fn>
int ForMatching(bool nested, Pred pred, Fn fn) {
    auto& m = M();
    std::vector<std::shared_ptr<Core>> hits;
    std::function<void(Core&)> visit = [&](Core& c) {
        if (c.killed) return;
        if (!c.LinksAlive()) {  // its target pointer may dangle: never look at it
            c.DieSilently();
            return;
        }
        if (pred(c)) hits.push_back(c.shared_from_this());
        if (nested) c.ForEachChild(visit);
    };
    for (auto* list : {&m.live, &m.added})
        for (auto& c : *list)
            if (!Gone(c)) visit(*c);
    for (auto& c : hits) fn(*c);
    Purge();
    return int(hits.size());
}

} // namespace

namespace tween_detail {
void Register(const std::shared_ptr<Core>& core) {
    EnsureHooks();
    auto& m = M();
    (m.updating ? m.added : m.live).push_back(core);
}
} // namespace tween_detail

int Tween::KillAll(bool complete) {
    return ForMatching(false, [](Core&) { return true; }, [&](Core& c) {
        if (complete) c.Complete();
        c.Kill(true);
    });
}

int Tween::KillAll(const Object* target, bool complete) {
    if (!target) return 0;
    return ForMatching(true, [&](Core& c) { return Aims(c, target); }, [&](Core& c) {
        if (complete && !c.parent) c.Complete();
        c.Kill(true);
    });
}

int Tween::Kill(const std::string& id, bool complete) {
    return ForMatching(true, [&](Core& c) { return c.id == id; }, [&](Core& c) {
        if (complete && !c.parent) c.Complete();
        c.Kill(true);
    });
}

int Tween::CompleteAll(const Object* target) {
    if (!target) return 0;
    return ForMatching(false, [&](Core& c) { return Aims(c, target); }, [](Core& c) { c.Complete(); });
}

int Tween::PauseAll(const Object* target) {
    if (!target) return 0;
    return ForMatching(false, [&](Core& c) { return Aims(c, target); }, [](Core& c) { c.playing = false; });
}

int Tween::PlayAll(const Object* target) {
    if (!target) return 0;
    return ForMatching(false, [&](Core& c) { return Aims(c, target); }, [](Core& c) { c.playing = true; });
}

int Tween::PauseAll() {
    return ForMatching(false, [](Core&) { return true; }, [](Core& c) { c.playing = false; });
}

int Tween::PlayAll() {
    return ForMatching(false, [](Core&) { return true; }, [](Core& c) { c.playing = true; });
}

bool Tween::IsTweening(const Object* target) {
    if (!target) return false;
    bool found = false;
    ForMatching(true, [&](Core& c) { return Aims(c, target); }, [&](Core&) { found = true; });
    return found;
}

int Tween::ActiveCount() {
    Purge();
    int n = 0;
    for (auto* list : {&M().live, &M().added})
        for (auto& c : *list)
            if (!Gone(c)) ++n;
    return n;
}

void Tween::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    Update(UpdateType::Manual, deltaTime, unscaledDeltaTime);
}

} // namespace engine
