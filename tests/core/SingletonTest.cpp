/*
 * Checks how a singleton accessor finds, creates or refuses an instance, using small local
 * component types. Instance() may build an object when none exists, while Existing() only looks. A
 * test puts objects into the engine world, advances a frame where a destruction has to take
 * effect, then compares the accessor's answer with object counts and captured log lines. The
 * zero-count checks need each test to begin with an empty world.
 */
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Scene.h"
#include "tests/core/CoreTest.h"

namespace {

using Quorrel::Framework::Singleton;

class Keeper : public Singleton<Keeper> {};
class Persistent : public Singleton<Persistent> {
public:
    // Set in the constructor, so the flag is in place before anything can be called on the
    // finished component.
    Persistent() { dontDestroyOnLoad = true; }
};
class AbstractBase : public Singleton<AbstractBase> {
public:
    // Being pure virtual, this keeps the type from being constructed, so the accessor can return a
    // derived component but cannot make one itself.
    virtual int Kind() const = 0;
};
class Concrete : public AbstractBase {
public:
    int Kind() const override { return 7; }
};

class SingletonTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The callback holds this, so it must be removed before the fixture goes away. The text is
        // copied because a string_view does not own its characters.
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            lines.push_back({level, std::string(line)});
        });
    }
    void TearDown() override {
        // Goes before the base teardown, so nothing logged there is added to lines.
        engine::Log::RemoveSink(_sink);
        CoreTest::TearDown();
    }
    bool Logged(engine::LogLevel level, const std::string& part) const {
        for (const auto& [l, text] : lines)
            if (l == level && text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::pair<engine::LogLevel, std::string>> lines;

private:
    int _sink = 0;
};

TEST_F(SingletonTest, CreatesANamedObjectWhenNoneExists) {
    Keeper* k = Keeper::Instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->gameObject().Name(), "(singleton) (anonymous namespace)::Keeper");
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[Singleton] An instance of (anonymous namespace)::Keeper is needed"));
    EXPECT_EQ(Keeper::Instance(), k);
    EXPECT_EQ(engine::World::CountObjectsOfType<Keeper>(true), 1);
}

TEST_F(SingletonTest, FindsAnInactiveInstance) {
    auto* go = engine::GameObject::Create("keeper");
    // Switched off before the component is added, so the accessor has to find a component that was
    // never on an active object.
    go->SetActive(false);
    auto* k = go->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), k);
}

TEST_F(SingletonTest, TwoInScenesPicksOneWithAnErrorAndCreatesNothing) {
    auto* a = engine::GameObject::Create("a")->AddComponent<Keeper>();
    auto* b = engine::GameObject::Create("b")->AddComponent<Keeper>();
    Keeper* got = Keeper::Instance();
    // Either one is accepted, because the pick order is not part of what is checked.
    EXPECT_TRUE(got == a || got == b);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[Singleton] Something went really wrong"));
    EXPECT_EQ(engine::World::CountObjectsOfType<Keeper>(true), 2);
}

TEST_F(SingletonTest, SecondPersistentCopyDestroysItself) {
    auto* first = engine::GameObject::Create("first")->AddComponent<Persistent>();
    EXPECT_TRUE(first->IsDontDestroyOnLoad());
    auto* secondObject = engine::GameObject::Create("second");
    secondObject->AddComponent<Persistent>();
    // The duplicate goes away by the end of a frame, so the count of 1 holds only after this.
    Frames(1);
    EXPECT_EQ(Persistent::Instance(), first);
    EXPECT_EQ(engine::World::CountObjectsOfType<Persistent>(true), 1);
    EXPECT_FALSE(Persistent::IsQuitingDontDesroyed()) << "a duplicate never closes the accessor";
}

TEST_F(SingletonTest, DestroyedPersistentInstanceClosesTheAccessor) {
    auto* p = engine::GameObject::Create("p")->AddComponent<Persistent>();
    engine::World::Destroy(&p->gameObject());
    Frames(1);
    // Null here, and the zero count below, show that the closed accessor does not replace the
    // destroyed instance.
    EXPECT_EQ(Persistent::Instance(), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "already destroyed on application quit"));
    EXPECT_EQ(engine::World::CountObjectsOfType<Persistent>(true), 0) << "nothing created";
}

TEST_F(SingletonTest, NonPersistentInstanceIsFoundAgainAfterDestruction) {
    Keeper* k = Keeper::Instance();
    engine::World::Destroy(&k->gameObject());
    Frames(1);
    Keeper* again = Keeper::Instance();
    // Only non-null is checked: a new object could be given the old address, so comparing with k
    // would prove little.
    ASSERT_NE(again, nullptr);
}

TEST_F(SingletonTest, AWorldResetReopensTheAccessor) {
    auto* p = engine::GameObject::Create("p")->AddComponent<Persistent>();
    (void)p;
    engine::World::Reset();
    EXPECT_FALSE(Persistent::IsQuitingDontDesroyed());
    EXPECT_NE(Persistent::Instance(), nullptr);
}

TEST_F(SingletonTest, AbstractTypesAreFoundButNeverCreated) {
    EXPECT_EQ(AbstractBase::Instance(), nullptr);
    EXPECT_EQ(AbstractBase::Existing(), nullptr);
    EXPECT_EQ(engine::World::ObjectCount(), 0u);
    auto* c = engine::GameObject::Create("level")->AddComponent<Concrete>();
    EXPECT_EQ(AbstractBase::Instance(), c);
    EXPECT_EQ(AbstractBase::Existing()->Kind(), 7);
}

TEST_F(SingletonTest, ExistingNeverCreates) {
    EXPECT_EQ(Keeper::Existing(), nullptr);
    EXPECT_EQ(engine::World::ObjectCount(), 0u);
}

TEST_F(SingletonTest, ExistingFollowsInstancesMadeAndFreedLater) {
    EXPECT_EQ(AbstractBase::Existing(), nullptr);
    auto* first = engine::GameObject::Create("first")->AddComponent<Concrete>();
    // The miss above must not be remembered as a lasting answer, and the destroyed instance below
    // must not be either.
    EXPECT_EQ(AbstractBase::Existing(), first) << "made after a miss, found at once";
    engine::World::Destroy(&first->gameObject());
    Frames(1);
    EXPECT_EQ(AbstractBase::Existing(), nullptr);
    auto* inactive = engine::GameObject::Create("second");
    inactive->SetActive(false);
    auto* second = inactive->AddComponent<Concrete>();
    EXPECT_EQ(AbstractBase::Existing(), second);
    EXPECT_EQ(AbstractBase::Instance(), second);
}

} // namespace
