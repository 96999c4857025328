/*
 * Tests the World's frame loop and object lifetime, along with scenes, templates, asset loading
 * and messages. Many tests work through a shared trace: behaviours and hooks append a line when
 * they are called, the test ticks some frames, and the whole list is compared, which checks order
 * and absence at once. The trace is global, so the fixture empties it before each test, and tests
 * clear it again after setup whose calls are not of interest. Several operations take effect only
 * during a tick, so the checks before and after Frames are both part of the contract.
 */
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Assets.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/Messages.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> g_trace;

// Records its hooks under its id. The id is a plain field filled in after the component is added,
// so a hook that runs before that writes an empty name.
struct Tracer : Behaviour {
    std::string id;
    void Awake() override { g_trace.push_back(id + ".Awake"); }
    void OnEnable() override { g_trace.push_back(id + ".OnEnable"); }
    void Start() override { g_trace.push_back(id + ".Start"); }
    void FixedUpdate() override { g_trace.push_back(id + ".FixedUpdate"); }
    void Update() override { g_trace.push_back(id + ".Update"); }
    void LateUpdate() override { g_trace.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_trace.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(id + ".OnDestroy"); }
};

struct Base : Behaviour {};
// Lets the type searches show that a query for Base also finds a subclass.
struct Derived : Base {};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // Comes after the reset, so anything that leftover tracers write while being torn down is
        // dropped too.
        g_trace.clear();
    }
    void TearDown() override { World::Reset(); }
    static void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) World::Tick(dt);
    }
};

// On an active object the tracer wakes inside AddComponent, before the id is set. A test that
// wants to see Awake and OnEnable under the right name must therefore build between BeginBuild and
// EndBuild, or clear the trace and look only at later calls.
Tracer* MakeTracer(const std::string& id) {
    auto* go = GameObject::Create(id);
    auto* t = go->AddComponent<Tracer>();
    t->id = id;
    return t;
}

} // namespace

TEST_F(WorldTest, FrameOrderAcrossTwoFramesWithFixedSteps) {
    // Holds back waking until EndBuild, by which time the id is set, so the trace begins with
    // "a.Awake".
    World::BeginBuild();
    auto* t = MakeTracer("a");
    World::EndBuild();
    // Hooks are registered with the World and not with an object, so their ids are kept to remove
    // them at the end.
    int hooks[] = {World::AddHook(Phase::PhysicsStep, [] { g_trace.push_back("physics"); }),
                   World::AddHook(Phase::Tweens, [] { g_trace.push_back("tweens"); }),
                   World::AddHook(Phase::Render, [] { g_trace.push_back("render"); })};
    // Both loops suspend at once without writing anything, then write once per frame: this one
    // between Update and LateUpdate, the other after render.
    t->StartRoutine([]() -> Routine {
        for (;;) {
            co_await NextFrame();
            g_trace.push_back("routine.next");
        }
    }());
    t->StartRoutine([]() -> Routine {
        for (;;) {
            co_await EndOfFrame();
            g_trace.push_back("routine.end");
        }
    }());
    // 0.03 s frames: the first runs one fixed step (0.02), the second two (0.06 in all).
    Frames(2, 0.03);
    // Start comes once, ahead of the first fixed step. After frame one 0.01 s is left over; with
    // the next 0.03 s that makes 0.04 s, hence two pairs of FixedUpdate and physics before the
    // single Update.
    std::vector<std::string> expected = {
        "a.Awake", "a.OnEnable",
        "a.Start", "a.FixedUpdate", "physics", "a.Update", "routine.next", "a.LateUpdate", "tweens", "render", "routine.end",
        "a.FixedUpdate", "physics", "a.FixedUpdate", "physics", "a.Update", "routine.next", "a.LateUpdate", "tweens", "render", "routine.end",
    };
    EXPECT_EQ(g_trace, expected);
    for (int id : hooks) World::RemoveHook(id);
}

TEST_F(WorldTest, DestroyIsDeferredAndRefsReadNullAfter) {
    auto* t = MakeTracer("a");
    auto* child = GameObject::Create("child", &t->transform());
    Ref<GameObject> ref(&t->gameObject());
    Ref<GameObject> childRef(child);
    g_trace.clear();
    World::Destroy(&t->gameObject());
    EXPECT_TRUE(ref);               // still there until the end of the frame
    EXPECT_FALSE(ref.IsLive());
    Frames(1);
    EXPECT_FALSE(ref);
    // The child was never destroyed by name; it goes with its parent.
    EXPECT_FALSE(childRef);
    // There is no Start or Update here: an object already marked for destruction is passed over by
    // the frame that removes it.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(WorldTest, ActiveFlagThroughHierarchy) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", &parent->transform());
    auto* t = child->AddComponent<Tracer>();
    t->id = "c";
    Frames(1);
    g_trace.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // Switching the parent disables and enables the child's behaviour, but does not wake it a
    // second time.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
    // An object made inactive wakes only when it is first activated.
    auto* sleeper = GameObject::Create("s");
    // Done before the component is added, so the tracer is still asleep when its id is set and
    // both wake calls carry the name.
    sleeper->SetActive(false);
    auto* st = sleeper->AddComponent<Tracer>();
    st->id = "s";
    g_trace.clear();
    sleeper->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST_F(WorldTest, FindByTypeIncludesInactiveAndSubclasses) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Derived>();
    auto* b = GameObject::Create("b");
    b->AddComponent<Base>();
    b->SetActive(false);
    // Only the Derived on "a" counts, as "b" is inactive; including inactive objects brings the
    // total to 2.
    EXPECT_EQ(World::FindObjectsOfType<Base>(false).size(), 1u);
    EXPECT_EQ(World::FindObjectsOfType<Base>(true).size(), 2u);
    EXPECT_EQ(World::CountObjectsOfType<Derived>(true), 1);
    EXPECT_EQ(World::Find("b"), nullptr);  // inactive
    EXPECT_EQ(World::Find("a"), a);
}

TEST_F(WorldTest, ObjectsKeepTheirPlaceWhenTheListIsPackedAfterManyFrees) {
    std::vector<GameObject*> all;
    for (int i = 0; i < 100; ++i) all.push_back(GameObject::Create("o" + std::to_string(i)));
    // Sits on an object that survives the mass destroy, at a place that packing has to shift.
    auto* kept = all[90]->AddComponent<Base>();
    for (int i = 0; i < 80; ++i) World::Destroy(all[std::size_t(i)]);
    Frames(1);  // frees 80 of 100: the list is packed at the frame's end
    EXPECT_EQ(World::ObjectCount(), 20u);
    // The survivors are o80 to o99. Lookups by name and by type must still reach the same pointers
    // after the move.
    EXPECT_EQ(World::Find("o85"), all[85]);
    EXPECT_EQ(World::FindObjectOfType<Base>(), kept);
    EXPECT_TRUE(World::IsFindable(*kept, false));
    Ref<Base> ref(kept);
    World::Destroy(all[90]);
    // Even a search that includes inactive objects leaves out one that is marked for destruction.
    EXPECT_FALSE(World::IsFindable(*kept, true)) << "on its way out";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(World::ObjectCount(), 19u);
    all[95]->SetActive(false);
    auto* hidden = all[95]->AddComponent<Base>();
    EXPECT_FALSE(World::IsFindable(*hidden, false));
    EXPECT_TRUE(World::IsFindable(*hidden, true));
    // The earlier Base went with o90, so this inactive one is the only match left.
    EXPECT_EQ(World::FindObjectOfType<Base>(true), hidden);
}

TEST_F(WorldTest, TransformKeepsOrResetsWorldPoseOnReparent) {
    auto* p = GameObject::Create("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetLocalScale({2, 2, 1});
    p->transform().SetLocalEulerAngles({0, 0, 90});
    auto* c = GameObject::Create("c");
    c->transform().SetPosition({10, 2, 0});
    // With true the world position is kept and the local one is worked out again.
    c->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(c->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(c->transform().position().y, 2, 1e-4);
    EXPECT_NEAR(c->transform().localPosition().x, 1, 1e-4);  // 2 up is 1 along the turned, doubled x
    EXPECT_NEAR(c->transform().localPosition().y, 0, 1e-4);
    auto* d = GameObject::Create("d");
    d->transform().SetPosition({1, 0, 0});
    d->transform().SetParent(&p->transform(), false);
    // With false the local (1, 0) is kept: doubled to (2, 0), turned 90 degrees to (0, 2), and
    // moved by the parent to (10, 2).
    EXPECT_NEAR(d->transform().position().y, 2, 1e-4);
    EXPECT_EQ(c->transform().GetSiblingIndex(), 0);
    d->transform().SetAsFirstSibling();
    // Moving d to the front pushes c from index 0 to 1.
    EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
}

TEST_F(WorldTest, AdditiveLoadUnloadKeepsPersistentObjects) {
    SceneManager::Register("Home", [](Scene&) { MakeTracer("home"); });
    SceneManager::Register("Extra", [](Scene&) { MakeTracer("extra"); });
    SceneManager::LoadScene("Home");
    auto* keeper = MakeTracer("keeper");
    // Takes the keeper out of scene ownership, so the Single load further down does not remove it.
    World::DontDestroyOnLoad(&keeper->gameObject());
    auto op = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    // Holds the load just short of activation: however many frames pass, progress rests at 0.9 and
    // the operation is not done until the flag is set again.
    op->allowSceneActivation = false;
    Frames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    // Home and Extra; the persistent object does not add a scene to the count.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_NE(World::Find("extra"), nullptr);
    SceneManager::UnloadSceneAsync("Extra");
    Frames(1);
    EXPECT_EQ(World::Find("extra"), nullptr);
    EXPECT_NE(World::Find("home"), nullptr);
    SceneManager::LoadScene("Extra", LoadSceneMode::Single);
    // No frame is ticked here: a Single load has already removed the old scene's objects when it
    // returns.
    EXPECT_EQ(World::Find("home"), nullptr);
    EXPECT_NE(World::Find("keeper"), nullptr);
    auto bad = SceneManager::LoadSceneAsync("Nope");
    // An unknown name still yields an operation, already done and marked as failed, so callers can
    // check it without waiting.
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(bad->failed());
}

TEST_F(WorldTest, TemplatesWakeAfterTheWholeTreeIsBuilt) {
    Templates::Register("pair", [](Transform* parent) {
        auto* root = GameObject::Create("root", parent);
        auto* t = root->AddComponent<Tracer>();
        t->id = "root";
        auto* child = GameObject::Create("leaf", &root->transform());
        child->AddComponent<Tracer>()->id = "leaf";
        // Marks the end of the builder. It comes first in the expected trace because waking is put
        // off until the builder returns, so both ids are in place by then. The root then wakes
        // fully before the leaf.
        g_trace.push_back("built");
        return root;
    });
    auto* go = Templates::Instantiate("pair");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"built", "root.Awake", "root.OnEnable", "leaf.Awake", "leaf.OnEnable"}));
    auto op = Templates::InstantiateAsync("pair");
    EXPECT_FALSE(op->isDone());
    Frames(1);
    // Stops the test here on failure, since the next line dereferences the result.
    ASSERT_TRUE(op->isDone());
    EXPECT_NE(*op->result, nullptr);
    EXPECT_TRUE(Templates::InstantiateAsync("missing")->failed());
}

TEST_F(WorldTest, JsonAssetsLoadByKeyOnALaterFrame) {
    auto root = std::filesystem::temp_directory_path() / "frolix-assetloader-test";
    std::filesystem::create_directories(root / "data");
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before any load is asked for.
    std::ofstream(root / "data" / "thing.json") << R"({"a": 1})";
    Assets::SetRoot(root);
    // The key leaves out the .json ending, which the loader adds.
    auto ok = AssetLoader::LoadJsonAsync("data/thing");
    auto missing = AssetLoader::LoadJsonAsync("no/such/asset");
    // A key that climbs out of the root ends as a failed operation, just like a missing asset.
    auto unsafe = AssetLoader::LoadJsonAsync("../etc/passwd");
    EXPECT_FALSE(ok->isDone());
    Frames(1);
    EXPECT_TRUE(ok->isDone());
    EXPECT_FALSE(ok->failed());
    EXPECT_TRUE(ok->result->is_object());
    EXPECT_TRUE(missing->failed());
    EXPECT_TRUE(unsafe->failed());
    // The root is global to Assets and not tied to the World, so it is put back before the
    // directory is deleted.
    Assets::SetRoot({});
    std::filesystem::remove_all(root);
}

namespace {
struct Receiver : Behaviour, MessageTarget {
    std::string got;
    bool ReceiveMessage(const std::string& method, const std::string& message) override {
        // The return value says whether the method was known, and Send passes it on: false for
        // "Other" here, and also when no object has the name.
        if (method != "OnShare") return false;
        got = message;
        return true;
    }
};
} // namespace

TEST_F(WorldTest, MessagesReachAMethodByObjectName) {
    auto* r = GameObject::Create("ShareReceiver")->AddComponent<Receiver>();
    EXPECT_TRUE(Messages::Send("ShareReceiver", "OnShare", "true;App"));
    EXPECT_EQ(r->got, "true;App");
    EXPECT_FALSE(Messages::Send("ShareReceiver", "Other", "x"));
    EXPECT_FALSE(Messages::Send("Nobody", "OnShare", "x"));
}

namespace {

// Overrides one hook each, or none.
struct Updater : Behaviour {
    std::string id;
    // Optional work to run inside the Update pass, after the trace entry; it may be empty, so it
    // is tested before the call.
    std::function<void()> then;
    void Update() override {
        g_trace.push_back(id + ".Update");
        if (then) then();
    }
};
struct LateOnly : Behaviour {
    std::string id;
    void LateUpdate() override { g_trace.push_back(id + ".LateUpdate"); }
};
struct Quiet : Behaviour {};
// Inherits from a class that keeps the default Update but overrides it itself, so it must still be
// called: what counts is the object's own type, not its base.
struct LoudQuiet : Quiet {
    void Update() override { g_trace.push_back("loud.Update"); }
};

} // namespace

// Behaviours that keep a hook's default drop out of its list; the others still run in wake order,
// also when one is destroyed or woken during the pass.
TEST_F(WorldTest, FrameHooksReachTheirOverridersInWakeOrder) {
    auto* host = GameObject::Create("host");
    host->AddComponent<Quiet>();
    auto* a = host->AddComponent<Updater>();
    a->id = "a";
    host->AddComponent<Quiet>();
    host->AddComponent<LateOnly>()->id = "late";
    host->AddComponent<LoudQuiet>();
    auto* b = host->AddComponent<Updater>();
    b->id = "b";
    auto* c = GameObject::Create("c")->AddComponent<Updater>();
    c->id = "c";
    Frames(2);
    // Within Update the order is that of waking. "late" woke before "b" and "c" yet comes last,
    // because LateUpdate is a separate pass after all the updates.
    const std::vector<std::string> frame = {"a.Update", "loud.Update", "b.Update", "c.Update", "late.LateUpdate"};
    std::vector<std::string> twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    EXPECT_EQ(g_trace, twice);

    g_trace.clear();
    Updater* d = nullptr;
    a->then = [&] {
        // c is further on in the pass now running, so it must be skipped, while d, woken during
        // the pass, gets its first Update in the next frame.
        World::DestroyImmediate(&c->gameObject());
        d = GameObject::Create("d")->AddComponent<Updater>();
        d->id = "d";
        // Makes this a one-time action. It has to be the last statement, because it discards the
        // very closure that is running.
        a->then = nullptr;
    };
    b->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Update", "loud.Update", "late.LateUpdate"}));
    g_trace.clear();
    b->SetEnabled(true);
    Frames(1);
    // Once enabled again, b is back in its old place ahead of d, although d was woken in between.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Update", "loud.Update", "b.Update", "d.Update", "late.LateUpdate"}));
}

// Hooks of a phase run as they stood when it began: one removed meanwhile still runs, one added waits.
TEST_F(WorldTest, PhaseHooksAddedOrRemovedWhileRunningTakeEffectNextFrame) {
    int added = 0, second = 0;
    // Captured by reference, since the second hook gets its id only after the first lambda has
    // been made.
    int secondId = 0;
    int first = World::AddHook(Phase::Tweens, [&] {
        g_trace.push_back("first");
        World::RemoveHook(secondId);
        // The order -1 puts the new hook ahead of "first" from the next frame on. The check on
        // added stops the second frame from registering another one.
        if (!added) added = World::AddHook(Phase::Tweens, [] { g_trace.push_back("added"); }, -1);
    });
    secondId = World::AddHook(Phase::Tweens, [&] {
        ++second;
        g_trace.push_back("second");
    });
    Frames(2);
    // Frame one gives "first", "second"; frame two gives "added", "first". In frame two the first
    // hook removes the same id again, with no effect on the others.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"first", "second", "added", "first"}));
    EXPECT_EQ(second, 1);
    World::RemoveHook(first);
    World::RemoveHook(added);
}
