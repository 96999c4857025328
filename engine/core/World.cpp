/*
 * Keeps every game object in one static state and drives it through frames. Objects enter through
 * Register and their components through OnComponentAttached, which wakes them now or, during a
 * build, when the build ends. Waking puts a behaviour into the wake-order list, the per-hook lists
 * and the start queue, which Tick walks in a fixed order. Destroy just marks and queues; the end
 * of Tick frees what was queued and then closes the gaps. Callbacks may add, disable or destroy
 * things in the middle of a walk, so lists are walked by index and removed entries are blanked
 * until Compact.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Preferences.h"
#include "engine/base/WorkerPool.h"

namespace engine {
namespace {

struct Hook {
    int id;
    int order;
    std::function<void()> fn;
};

// A behaviour in a per-frame hook list, with whether it is enabled (OnEnable ran, OnDisable not),
// kept beside it so a frame's walk skips disabled ones without reading them.
struct HookEntry {
    Behaviour* behaviour = nullptr;
    bool enabled = false;
};

// A destroy asked for with a delay. It holds a Ref, since the object may go before the time comes;
// ProcessDestroys then drops the entry.
struct Delayed {
    Ref<Object> object;
    double at;
};

struct WorldState {
    std::vector<std::unique_ptr<GameObject>> owned;  // creation order; empty slots once freed
    std::size_t registered = 0;                      // objects in `owned`, each knowing its slot
    std::vector<Behaviour*> behaviours;              // wake order; null once destroyed
    // Per frame hook, the behaviours in wake order less those found not to override it.
    std::vector<HookEntry> hookLists[3];
    // Enabled but not yet started. A behaviour disabled and enabled again before its Start is in
    // here twice; RunStarts skips the second by its _started flag.
    std::vector<Behaviour*> startQueue;
    // Components attached during a build, waiting for EndBuild to wake them.
    std::vector<Ref<Component>> pendingWake;
    int buildDepth = 0;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<Delayed> delayed;
    // One list per phase, sorted by order. The size relies on Reset being the last value of Phase.
    std::vector<std::shared_ptr<Hook>> hooks[int(Phase::Reset) + 1];
    // Snapshots of the hook lists being run, one per nesting depth, kept to reuse their storage.
    // Plain pointers: a hook removed while any list runs is kept in `retired` until none does.
    std::vector<std::vector<Hook*>> running;
    // Shares ownership of removed hooks, so the plain pointers in `running` stay valid until the
    // outermost run ends.
    std::vector<std::shared_ptr<Hook>> retired;
    int runDepth = 0;
    int nextHook = 1;
    bool quitting = false;
    // Set when an entry of `behaviours` or `hookLists` is blanked, so Compact does no work in
    // frames without gaps.
    bool compactBehaviours = false;
    unsigned findableChanges = 0;
};

// A function-local static is built on first use, so code that runs during static initialisation
// can already register hooks.
WorldState& W() {
    static WorldState w;
    return w;
}

// Runs the hooks of a phase as they stood when it began: one removed meanwhile still runs, one added waits.
void RunHooks(Phase phase) {
    auto& w = W();
    const auto& list = w.hooks[int(phase)];
    if (list.empty()) return;
    // The outermost run takes snapshot 0, a phase run from inside one of its hooks takes snapshot
    // 1, and so on, so a nested run does not overwrite the list of the one around it.
    const auto depth = std::size_t(w.runDepth++);
    if (w.running.size() <= depth) w.running.emplace_back();
    auto& snapshot = w.running[depth];
    snapshot.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) snapshot[i] = list[i].get();
    // Indexed each time: a hook that runs a nested phase may grow `running`.
    for (std::size_t i = 0; i < w.running[depth].size(); ++i) w.running[depth][i]->fn();
    w.running[depth].clear();
    if (--w.runDepth == 0) w.retired.clear();
}

} // namespace

// The steps behind World's public calls, gathered in one struct because they read and write the
// private bookkeeping fields of objects, components and behaviours.
struct WorldInternal {
// The largest size_t, so it fails the `slot < size` test in IsRegistered whatever the size of the
// list.
static constexpr std::size_t kNoSlot = ~std::size_t(0);

// Checks the range and then the identity, because a slot number alone may be out of date or belong
// to another object.
static bool IsRegistered(const GameObject& go) {
    const auto& owned = W().owned;
    return go._worldSlot < owned.size() && owned[go._worldSlot].get() == &go;
}

// Rereads the size at each step, so fn may attach components to the same list; those are visited
// too.
template <class Fn> static void ForEachBehaviour(const std::vector<std::unique_ptr<Component>>& comps, Fn fn) {
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (auto* b = Behaviour::Of(comps[i].get())) fn(*b);
}

// Copies the enabled state into the three hook lists. The pointer comparison matters: a behaviour
// dropped from a list keeps its old slot number, and after Compact another behaviour may sit
// there.
static void MarkEnabled(Behaviour& b, bool on) {
    for (int h = 0; h < 3; ++h) {
        auto& list = W().hookLists[h];
        if (b._hookSlot[h] < list.size() && list[b._hookSlot[h]].behaviour == &b) list[b._hookSlot[h]].enabled = on;
    }
}

// The flag is set before OnEnable, so a nested call returns at once. If OnEnable disables the
// behaviour again it is still queued, but RunStarts passes over it and the next Enable queues it
// anew.
static void Enable(Behaviour& b) {
    if (b._enabledCalled) return;
    b._enabledCalled = true;
    MarkEnabled(b, true);
    b.OnEnable();
    if (!b._started) W().startQueue.push_back(&b);
}

// Calls OnDisable only to match an earlier OnEnable, so the destroy paths can call it without
// checking first.
static void Disable(Behaviour& b) {
    if (!b._enabledCalled) return;
    b._enabledCalled = false;
    MarkEnabled(b, false);
    b.OnDisable();
}

// Runs at most once per component. A behaviour is entered in the lists before Awake, because Awake
// may already enable or disable it and MarkEnabled needs the slots by then.
static void Wake(Component& c) {
    if (c._awoken || c.IsDestroying()) return;
    c._awoken = true;
    auto* b = Behaviour::Of(&c);
    if (!b) return;
    b->_slot = W().behaviours.size();
    W().behaviours.push_back(b);
    for (int h = 0; h < 3; ++h) {
        // The size before the push is the index the new entry gets. Entries start as not enabled;
        // Enable switches them on.
        b->_hookSlot[h] = W().hookLists[h].size();
        W().hookLists[h].push_back({b, false});
    }
    b->Awake();
    // Tested after Awake, which may have destroyed, disabled or deactivated the behaviour. If
    // Awake already led to an Enable, this one does nothing.
    if (!b->IsDestroying() && b->_enabled && b->gameObject().activeInHierarchy()) Enable(*b);
}

// Pre-order list of an object and its descendants.
static void Subtree(GameObject& go, std::vector<GameObject*>& out) {
    // Parents come before their children: A with children B and D, where B has child C, gives A,
    // B, C, D. DestroyObjectNow relies on this when it frees in reverse.
    out.push_back(&go);
    for (auto* c : go.transform().children()) Subtree(c->gameObject(), out);  // nothing runs meanwhile
}

// Blanks the entries instead of erasing them, because a walk further up the call stack may be
// indexing these lists and erasing would shift the rest.
static void Forget(Behaviour* b) {
    auto& w = W();
    if (b->_slot < w.behaviours.size() && w.behaviours[b->_slot] == b) w.behaviours[b->_slot] = nullptr;
    for (int h = 0; h < 3; ++h) {
        auto& list = w.hookLists[h];
        if (b->_hookSlot[h] < list.size() && list[b->_hookSlot[h]].behaviour == b) list[b->_hookSlot[h]] = {};
    }
    if (!b->_started) std::erase(w.startQueue, b);  // only behaviours that never started can be queued
    w.compactBehaviours = true;
}

// The order is OnDisable, routines stopped, OnDestroy, lists forgotten, memory freed. OnDestroy
// goes only to a behaviour whose Awake ran.
static void DestroyComponentNow(Component& c) {
    GameObject& go = c.gameObject();
    if (auto* b = Behaviour::Of(&c)) {
        Disable(*b);
        Routines::StopOwnedBy(b);
        if (c._awoken) b->OnDestroy();
        Forget(b);
    }
    auto& comps = const_cast<std::vector<std::unique_ptr<Component>>&>(go.components());
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
    if (it != comps.end()) {
        // Ownership is moved out first, so the component's destructor runs at the end of this
        // block, when the list no longer holds it.
        auto keep = std::move(*it);
        comps.erase(it);
    }
}

// Works in passes over the whole subtree: all are marked, then disabled, then get OnDestroy, and
// only then is anything freed. So an OnDestroy can still reach its parent or children in memory.
static void DestroyObjectNow(GameObject& root) {
    std::vector<GameObject*> all;
    Subtree(root, all);
    for (auto* go : all) go->_destroying = true;
    for (auto* go : all)
        ForEachBehaviour(go->components(), [](Behaviour& b) {
            Disable(b);
            Routines::StopOwnedBy(&b);
        });
    for (auto* go : all)
        ForEachBehaviour(go->components(), [](Behaviour& b) {
            if (b._awoken) b.OnDestroy();
        });
    for (auto* go : all) {
        for (auto& c : go->components()) {
            c->_destroying = true;
            if (auto* b = Behaviour::Of(c.get())) Forget(b);
        }
    }
    // Unlinks the root from a parent that stays alive and would otherwise keep a pointer to freed
    // memory.
    if (auto* p = root.transform().parent()) std::erase(p->_children, &root.transform());
    root.transform()._parent = nullptr;
    auto& w = W();
    // Free leaves first: a child's transform points at its parent's.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!IsRegistered(**it)) continue;
        // Leaves an empty slot behind, so the slot numbers of other objects stay right until
        // Compact. The object itself is freed by the reset below, once the bookkeeping is done.
        auto owned = std::move(w.owned[(*it)->_worldSlot]);
        (*it)->_worldSlot = kNoSlot;
        --w.registered;
        (*it)->transform()._children.clear();
        owned.reset();
    }
}

// Picks the way to destroy by the dynamic type. Transform is tested before Component so that it
// gets the error instead of being removed from its object.
static void DestroyNow(Object* o) {
    if (!o) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyObjectNow(*go);
    } else if (auto* t = dynamic_cast<Transform*>(o)) {
        Log::Error("Destroying the transform component is not permitted; destroy the game object instead");
        (void)t;
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(*c);
    }
}

static void ProcessDestroys() {
    auto& w = W();
    const double now = Time::timeAsDouble();
    // Destroy without a delay adds to destroyQueue and not to `delayed`, so this loop does not
    // change the list it walks.
    for (auto& d : w.delayed)
        if (d.at <= now && d.object) World::Destroy(d.object.Get());
    std::erase_if(w.delayed, [&](const Delayed& d) { return d.at <= now || !d.object; });
    // An OnDestroy may queue more objects, which the next pass takes. After 64 passes the rest
    // waits for the next call, so objects that keep spawning and destroying others cannot hang the
    // frame.
    for (int guard = 0; guard < 64 && !w.destroyQueue.empty(); ++guard) {
        auto batch = std::move(w.destroyQueue);
        w.destroyQueue.clear();
        for (auto& r : batch)
            if (auto* o = r.Get()) DestroyNow(o);
    }
}

// Closes the gaps and rewrites the slot numbers to match. It must not run during a walk over these
// lists, which is why Tick calls it last.
static void Compact() {
    auto& w = W();
    if (w.compactBehaviours) {
        std::erase(w.behaviours, nullptr);
        for (std::size_t i = 0; i < w.behaviours.size(); ++i) w.behaviours[i]->_slot = i;
        for (int h = 0; h < 3; ++h) {
            auto& list = w.hookLists[h];
            std::erase_if(list, [](const HookEntry& e) { return !e.behaviour; });
            for (std::size_t i = 0; i < list.size(); ++i) list[i].behaviour->_hookSlot[h] = i;
        }
        w.compactBehaviours = false;
    }
    // Packs only when over half of a list longer than 64 is empty: 200 slots with 99 objects are
    // packed, with 100 they are not. Creation order is kept.
    if (w.owned.size() > 64 && w.registered < w.owned.size() / 2) {
        std::vector<std::unique_ptr<GameObject>> packed;
        packed.reserve(w.registered);
        for (auto& p : w.owned)
            if (p) {
                p->_worldSlot = packed.size();
                packed.push_back(std::move(p));
            }
        w.owned = std::move(packed);
    }
}

// Takes the queue in batches, so behaviours made by a Start get their own Start in the same call,
// up to 16 rounds deep.
static void RunStarts() {
    auto& w = W();
    for (int guard = 0; guard < 16 && !w.startQueue.empty(); ++guard) {
        auto batch = std::move(w.startQueue);
        w.startQueue.clear();
        for (auto* b : batch) {
            if (!b || b->_started || b->IsDestroying() || !b->_enabledCalled) continue;
            // Set before Start, so a disable and enable inside Start does not queue the behaviour
            // again.
            b->_started = true;
            b->Start();
        }
    }
}

// One frame hook over the behaviours that may override it. One seen to keep the default leaves the
// list here, before it is reached again, so nothing reads it after a hook that may destroy it.
template <int H, class Fn> static void ForEachRunningHook(Fn fn) {
    // H is the hook's index: 0 FixedUpdate, 1 Update, 2 LateUpdate. It picks both the list and the
    // bit in _defaultHooks, so for LateUpdate the bit is 1 << 2 = 4.
    auto& w = W();
    auto& list = w.hookLists[H];
    constexpr unsigned char bit = (unsigned char)(1u << H);
    // The length is fixed up front, so a behaviour woken by one of these calls waits for the next
    // walk.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!list[i].enabled) continue;  // skipped below too; null entries are never enabled
        Behaviour* b = list[i].behaviour;
        if (b->_defaultHooks & bit) {
            list[i] = {};
            w.compactBehaviours = true;
            continue;
        }
        if (!b->_started || !b->_enabledCalled || b->IsDestroying()) continue;
        fn(*b);
    }
}

// Walks the full wake-order list for the application callbacks, because the hook lists lack
// behaviours that keep the default of a frame hook.
template <class Fn> static void ForEachRunning(Fn fn) {
    auto& w = W();
    const std::size_t n = w.behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = w.behaviours[i];
        if (!b || !b->_started || !b->_enabledCalled || b->IsDestroying()) continue;
        fn(*b);
    }
}

};

namespace {
bool InLoadedScene(const GameObject& go) {
    Scene* s = go.scene();
    return s && s->isLoaded();
}

} // namespace

using W_ = WorldInternal;

// `go` must be the object that `owned` holds, since IsRegistered compares the two. The slot is
// read before the push, so it is the index of the new entry.
void World::Register(GameObject* go, std::unique_ptr<GameObject> owned) {
    auto& w = W();
    ++w.findableChanges;
    go->_worldSlot = w.owned.size();
    ++w.registered;
    w.owned.push_back(std::move(owned));
}

// A component on an inactive object is not woken here; OnActiveChanged does it when the object
// first becomes active.
void World::OnComponentAttached(Component* c) {
    auto& w = W();
    ++w.findableChanges;
    if (w.buildDepth > 0) {
        w.pendingWake.emplace_back(c);
        return;
    }
    if (c->gameObject().activeInHierarchy()) W_::Wake(*c);
}

void World::OnActiveChanged(GameObject& root, bool nowActive) {
    if (W().buildDepth > 0 && nowActive) return;  // EndBuild wakes them
    // The subtree is listed before any callback runs, since callbacks may change the hierarchy.
    std::vector<GameObject*> all;
    W_::Subtree(root, all);
    std::vector<Component*> comps;  // each object's list as it stood, one buffer for the walk
    for (auto* go : all) {
        if (go->IsDestroying()) continue;
        if (go->activeInHierarchy() != nowActive) continue;  // an inactive child stays as it was
        comps.clear();
        for (auto& c : go->components()) comps.push_back(c.get());
        for (auto* c : comps) {
            auto* b = Behaviour::Of(c);
            if (nowActive) {
                // The first activation wakes the component, which also enables it if it should be;
                // later ones only enable it again.
                if (!c->_awoken) W_::Wake(*c);
                else if (b && b->_enabled) W_::Enable(*b);
            } else if (b) {
                W_::Disable(*b);
                // Deactivating an object stops its routines, whereas OnBehaviourEnabledChanged
                // leaves them running when just the behaviour is disabled.
                Routines::StopOwnedBy(b);
            }
        }
    }
}

// Before Awake there is nothing to do, because Wake reads _enabled itself.
void World::OnBehaviourEnabledChanged(Behaviour& b) {
    if (!b._awoken || b.IsDestroying()) return;
    if (b._enabled && b.gameObject().activeInHierarchy()) W_::Enable(b);
    else W_::Disable(b);
}

void World::SetSceneOf(GameObject& go, Scene* scene) {
    go._scene = scene;
    ++W().findableChanges;
}

void World::BeginBuild() { ++W().buildDepth; }

// Builds nest: with two begun, the first end brings the depth to 1 and returns, and the second
// wakes everything.
void World::EndBuild() {
    auto& w = W();
    if (--w.buildDepth > 0) return;
    // Moved out before waking, because an Awake may start a build of its own and fill pendingWake
    // again.
    auto pending = std::move(w.pendingWake);
    w.pendingWake.clear();
    for (auto& r : pending)
        if (auto* c = r.Get())
            if (c->gameObject().activeInHierarchy()) W_::Wake(*c);
}

// A repeated call on a marked object does nothing. With a delay the object is not marked, so it
// stays findable and running until its time comes: a delay of 2 asked for at time 10 falls due at
// 12.
void World::Destroy(Object* object, float delaySeconds) {
    if (!object || object->_destroying) return;
    auto& w = W();
    if (delaySeconds > 0) {
        w.delayed.push_back({Ref<Object>(object), Time::timeAsDouble() + delaySeconds});
        return;
    }
    object->_destroying = true;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> all;
        W_::Subtree(*go, all);
        // Marks the whole subtree now, so finds and hook walks skip it at once, although
        // OnDisable, OnDestroy and the freeing wait for ProcessDestroys.
        for (auto* g : all) {
            g->_destroying = true;
            for (auto& c : g->components()) c->_destroying = true;
        }
    }
    w.destroyQueue.emplace_back(object);
}

// Runs the callbacks and frees a game object or component before returning, so the caller's
// pointer is dead afterwards.
void World::DestroyImmediate(Object* object) {
    if (!object) return;
    W_::DestroyNow(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = &object->transform().root()->gameObject();
    if (root != object) Log::Warning("DontDestroyOnLoad only works for root objects; applied to its root");
    // Moving the root is enough to keep the whole tree, because DestroySceneObjects compares the
    // scene of roots alone.
    root->_scene = SceneManager::PersistentScene();
    ++W().findableChanges;
}

GameObject* World::Find(const std::string& name) {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& go) {
        // ForEachObject cannot be stopped early, so the test on `found` is what keeps the first
        // match.
        if (!found && go.Name() == name) found = &go;
    });
    return found;
}

GameObject* World::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& go) {
        if (!found && go.CompareTag(tag)) found = &go;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    ForEachObject(false, [&](GameObject& go) {
        if (go.CompareTag(tag)) out.push_back(&go);
    });
    return out;
}

void World::ForEachObject(bool includeInactive, const std::function<void(GameObject&)>& fn) {
    auto& w = W();
    const std::size_t n = w.owned.size();
    // The first bound leaves out objects that fn creates; the second keeps the index valid should
    // the list shrink.
    for (std::size_t i = 0; i < n && i < w.owned.size(); ++i) {
        GameObject* go = w.owned[i].get();
        if (!go || go->IsDestroying() || !InLoadedScene(*go)) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        fn(*go);
    }
}

bool World::IsFindable(const Component& component, bool includeInactive) {
    const GameObject* go = component._gameObject;
    if (!go || component.IsDestroying() || go->IsDestroying() || !InLoadedScene(*go)) return false;
    if (!includeInactive && !go->activeInHierarchy()) return false;
    return W_::IsRegistered(*go);
}

// Counts inactive objects too, and those queued for destruction but not yet freed.
std::size_t World::ObjectCount() { return W().registered; }

// Compare a saved value for equality, not for order, since the counter can wrap.
unsigned World::FindableChanges() { return W().findableChanges; }
void World::MarkFindableChanged() { ++W().findableChanges; }

void World::SendApplicationPause(bool paused) {
    W_::ForEachRunning([&](Behaviour& b) { b.OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    W_::ForEachRunning([&](Behaviour& b) { b.OnApplicationFocus(focused); });
}

// The flag goes up first, so callbacks see IsQuitting as true and a second call returns at once.
void World::Quit() {
    auto& w = W();
    if (w.quitting) return;
    w.quitting = true;
    W_::ForEachRunning([](Behaviour& b) { b.OnApplicationQuit(); });
    // Destroying a root takes its children along. The size is reread each time, so objects created
    // by an OnDestroy are reached as well.
    for (std::size_t i = 0; i < w.owned.size(); ++i) {
        GameObject* go = w.owned[i].get();
        if (go && !go->transform().parent()) W_::DestroyNow(go);
    }
    W_::ProcessDestroys();
    // Chains with no owner (tasks) may still wait, e.g. for a worker's result that no later frame
    // will deliver: free their frames now rather than leave them to the exit.
    Routines::Reset();
}

bool World::IsQuitting() { return W().quitting; }

// The stable sort keeps hooks of equal order as they were added: A, B, C with orders 0, 10, 0 run
// as A, C, B. Ids start at 1.
int World::AddHook(Phase phase, std::function<void()> fn, int order) {
    auto& w = W();
    int id = w.nextHook++;
    auto& list = w.hooks[int(phase)];
    list.push_back(std::make_shared<Hook>(Hook{id, order, std::move(fn)}));
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    return id;
}

void World::RemoveHook(int id) {
    auto& w = W();
    for (auto& list : w.hooks)
        std::erase_if(list, [&](const auto& h) {
            if (h->id != id) return false;
            if (w.runDepth > 0) w.retired.push_back(h);  // a running snapshot may still call it
            return true;
        });
}

// Destroys at once instead of queueing. Children follow their root whatever scene they carry.
void World::DestroySceneObjects(Scene* scene) {
    auto& w = W();
    for (std::size_t i = 0; i < w.owned.size(); ++i) {
        GameObject* go = w.owned[i].get();
        if (go && !go->transform().parent() && go->_scene == scene) W_::DestroyNow(go);
    }
}

void World::Tick(double unscaledDelta) {
    auto& w = W();
    if (unscaledDelta < 0) unscaledDelta = 0;
    ++Time::_frame;
    Time::_unscaledDelta = unscaledDelta;
    Time::_unscaledTime += unscaledDelta;
    // The cap applies before the scale: a 0.3 s frame with a cap of 0.1 and a scale of 0.5
    // advances game time by 0.05. Unscaled time above takes the full 0.3.
    Time::_delta = std::min(unscaledDelta, Time::_maxDelta) * Time::_timeScale;
    Time::_time += Time::_delta;
    Clock::Tick(unscaledDelta);  // moves only a simulated clock

    MainThreadQueue::Drain();
    Input::BeginFrame();
    RunHooks(Phase::Input);
    SceneManager::ProcessPending();
    Templates::ProcessPending();
    AssetLoader::ProcessPending();
    // Scenes and templates were activated just above, so their behaviours get Start before their
    // first FixedUpdate.
    W_::RunStarts();

    Time::_accumulator += Time::_delta;
    // Limits the catch-up in one frame: a cap of 0.33 with steps of 0.02 allows 16 + 1 = 17 steps.
    const int maxSteps = int(Time::_maxDelta / Time::_fixedDelta) + 1;
    const double frameDelta = Time::_delta;
    // What is left over carries to the next frame: 0.05 with steps of 0.02 runs two and keeps
    // 0.01. The 1e-9 lets a step run when rounding leaves the sum a hair short.
    for (int step = 0; step < maxSteps && Time::_accumulator + 1e-9 >= Time::_fixedDelta; ++step) {
        Time::_accumulator -= Time::_fixedDelta;
        Time::_inFixed = true;
        // Code inside the step reads the fixed step as its delta; the frame's own value is put
        // back before the routines resume.
        Time::_delta = Time::_fixedDelta;
        Time::_fixedTime += Time::_fixedDelta;
        W_::ForEachRunningHook<0>([](Behaviour& b) { b.FixedUpdate(); });
        RunHooks(Phase::PhysicsStep);
        ++Time::_fixedSteps;
        Time::_inFixed = false;
        Time::_delta = frameDelta;
        Routines::AfterFixedStep();
    }
    if (Time::_accumulator > Time::_fixedDelta) Time::_accumulator = 0;  // dropped steps after a stall

    // Behaviours made during the fixed steps get Start before their first Update.
    W_::RunStarts();
    W_::ForEachRunningHook<1>([](Behaviour& b) { b.Update(); });
    Routines::AfterUpdate();
    W_::ForEachRunningHook<2>([](Behaviour& b) { b.LateUpdate(); });
    RunHooks(Phase::Tweens);
    RunHooks(Phase::Render);
    Routines::AtEndOfFrame();
    RunHooks(Phase::EndOfFrame);
    // Destroys come after the last hook of the frame, and Compact after them, when the walks above
    // are over.
    W_::ProcessDestroys();
    W_::Compact();
    (void)w;
}

// Hooks run first, while the objects still exist. The hooks themselves survive a reset, as `hooks`
// is not cleared.
void World::Reset() {
    RunHooks(Phase::Reset);
    WorkerPool::WaitIdle();  // no worker may post into the new world
    MainThreadQueue::Clear();
    auto& w = W();
    // Bumped, not zeroed, so a value saved before the reset does not match by accident.
    ++w.findableChanges;
    // A depth left above zero would make OnComponentAttached go on queueing components without
    // waking them.
    w.buildDepth = 0;
    w.pendingWake.clear();
    for (std::size_t i = 0; i < w.owned.size(); ++i) {
        GameObject* go = w.owned[i].get();
        if (go && !go->transform().parent()) W_::DestroyNow(go);
    }
    W_::ProcessDestroys();
    Routines::Reset();
    // Objects still owned here lose their slot before the list is cleared, so IsRegistered is
    // false for them while they are freed.
    for (auto& p : w.owned)
        if (p) p->_worldSlot = W_::kNoSlot;
    w.owned.clear();
    w.registered = 0;
    w.behaviours.clear();
    for (auto& list : w.hookLists) list.clear();
    w.startQueue.clear();
    w.destroyQueue.clear();
    w.delayed.clear();
    w.quitting = false;
    w.compactBehaviours = false;
    SceneManager::Reset();
    Templates::Reset();
    AssetLoader::Reset();
    Time::Reset();
    Input::Reset();
}

} // namespace engine
