/*
 * Drives popups through the manager on simulated time and checks their states, the order of hooks
 * and callbacks, and their release. The fixture registers two templates that build logging popups,
 * and the manager finds them by id. Popup hooks and the openers' callbacks write to one shared
 * log, so its line order is the order of the calls. Show only asks for a popup, so a test has to
 * run a frame before Latest can find it.
 */
#include <any>
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/core/Scene.h"
#include "ui/UIFactory.h"
#include "ui/popup/PopupManager.h"

using namespace screens_test;
using Quorrel::Frolix::UI::UIFactory;
using Quorrel::Frolix::UI::Popup::Popup;
using Quorrel::Frolix::UI::Popup::PopupManager;
using Quorrel::Frolix::UI::Popup::Values;
using State = Popup::State;
using Type = Popup::TransitionInfo::Type;

namespace {

// Popups are built inside templates and cannot be handed the fixture's log, so they reach it
// through this pointer. It is set before a popup can exist and cleared after the base TearDown, so
// that a hook run during teardown still has somewhere to write.
std::vector<std::string>* g_log = nullptr;

// Records its hooks in the test's log.
class LoggingPopup : public Popup {
public:
    std::string shownWith;
    void Initialize() override { g_log->push_back(id + " init"); }
    void OnShowing(const Values& in) override {
        // any_cast throws when the type differs, so openers pass a std::string and not a bare
        // literal.
        if (!in.empty()) shownWith = std::any_cast<std::string>(in[0]);
        g_log->push_back(id + " showing");
    }
    void OnHiding() override {
        Popup::OnHiding();
        g_log->push_back(id + " hiding");
    }
};

Popup::TransitionInfo Info(Type type, engine::Vec2 from, engine::Vec2 to, float duration = 0.3f) {
    Popup::TransitionInfo info;
    info.animationType = type;
    info.animationFrom = from;
    info.animationTo = to;
    info.animationDuration = duration;
    // Linear keeps the values in step with the time: a third of the way through a fade, alpha is
    // about a third.
    info.animationEase = engine::Ease::Linear;
    return info;
}

class PopupTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        g_log = &log;
        for (const char* id : {"message", "review"}) {
            engine::Templates::Register(std::string("test/popup-") + id, [id = std::string(id)](engine::Transform* parent) {
                auto* rt = UIFactory::Stretch(id, parent);
                auto* popup = rt->gameObject().AddComponent<LoggingPopup>();
                popup->id = id;
                auto* backdrop = UIFactory::Stretch("Backdrop", rt);
                auto* panel = UIFactory::Rect("Panel", rt, UIFactory::Center, {0, 0}, {800, 500});
                // The tests use these by index: 0 is the backdrop's fade and 1 the panel's scale,
                // which grows from 0.5 to 1 on showing and shrinks to 0 on hiding. Each takes 0.3
                // s.
                popup->transitions.emplace_back(&backdrop->gameObject(), Info(Type::Fade, {}, {}), Info(Type::Fade, {}, {}));
                popup->transitions.emplace_back(&panel->gameObject(), Info(Type::Scale, {0.5f, 0.5f}, {1, 1}),
                                                Info(Type::Scale, {1, 1}, {0, 0}));
                return &rt->gameObject();
            });
        }
        auto* go = engine::GameObject::Create("Popups", Root());
        manager = go->AddComponent<PopupManager>();
        manager->body = Root();
        manager->popupsDataReference = {{"message", "test/popup-message"}, {"review", "test/popup-review"}};
    }
    void TearDown() override {
        ScreensTest::TearDown();
        g_log = nullptr;
    }

    // Turns a callback into one log line. Recorder("opener") called with cancelled false and the
    // value 7 writes "opener closed 7". The first value must be an int, or the cast throws.
    Popup::PopupClosed Recorder(const std::string& name) {
        return [this, name](bool cancelled, const std::optional<Values>& out) {
            std::string line = name + (cancelled ? " cancelled" : " closed");
            if (out && !out->empty()) line += " " + std::to_string(std::any_cast<int>((*out)[0]));
            log.push_back(line);
        };
    }
    // The newest popup is last in the manager's list. The cast holds because both templates build
    // a LoggingPopup.
    LoggingPopup* Latest() const {
        auto popups = manager->ActivePopups();
        return popups.empty() ? nullptr : static_cast<LoggingPopup*>(popups.back());
    }

    PopupManager* manager = nullptr;
    std::vector<std::string> log;
};

} // namespace

TEST_F(PopupTest, StatesAndCallbackOrder) {
    manager->Show("message", {std::string("hello")}, Recorder("opener"));
    EXPECT_TRUE(manager->ActivePopups().empty());  // made asynchronously
    Frame();
    LoggingPopup* popup = Latest();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetState(), State::Showing);
    EXPECT_EQ(popup->shownWith, "hello");
    Run(0.4);
    EXPECT_EQ(popup->GetState(), State::Shown);

    // The Ref turns false once the popup is destroyed, so the release can be checked without
    // touching a dead pointer.
    engine::Ref<LoggingPopup> ref(popup);
    EXPECT_TRUE(popup->Hide(false, Values{7}, false));
    // The callback runs at once, then the hook; the popup still shows and blocks input while it leaves.
    EXPECT_EQ(log, (std::vector<std::string>{"message init", "message showing", "opener closed 7", "message hiding"}));
    EXPECT_EQ(popup->GetState(), State::Hidding);
    // The popup leaves the list as soon as it starts to hide, not when the 0.3 s animation ends.
    EXPECT_TRUE(manager->ActivePopups().empty());
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_FALSE(popup->Hide(true));  // already hiding
    Run(0.4);
    Frame();
    EXPECT_FALSE(ref);  // released
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(PopupTest, ARefusedShowKeepsTheOpenersCallback) {
    manager->Show("message", {}, Recorder("first"));
    Frame();
    LoggingPopup* popup = Latest();
    // The popup is already up, so this Show returns false. It must not replace the stored callback
    // either, or the first opener would never hear of the close.
    EXPECT_FALSE(popup->Show({}, Recorder("second"), false));
    popup->Hide(true);
    EXPECT_EQ(log.back(), "message hiding");
    EXPECT_EQ(log[log.size() - 2], "first cancelled");
}

TEST_F(PopupTest, HideDuringTheShowCutsItShort) {
    manager->Show("message", {}, Recorder("opener"));
    Frame();
    LoggingPopup* popup = Latest();
    // A third of the 0.3 s fade, so alpha lies strictly between 0 and 1 when the hide cuts in.
    Run(0.1);
    const float alphaBefore = popup->transitions[0].canvasGroup->alpha;
    EXPECT_GT(alphaBefore, 0);
    EXPECT_LT(alphaBefore, 1);
    popup->Hide(true, std::nullopt, false);
    EXPECT_EQ(log.back(), "message hiding");
    EXPECT_EQ(popup->GetState(), State::Hidding);
    // Half of the hide's own 0.3 s. The next run takes it to 0.45 s, past its end.
    Run(0.15);
    EXPECT_EQ(popup->GetState(), State::Hidding);  // the show never completes into Shown
    EXPECT_LT(popup->transitions[0].canvasGroup->alpha, 1);
    engine::Ref<LoggingPopup> ref(popup);
    Run(0.3);
    // A hidden popup is released: it is gone, or still there only as Hidden.
    EXPECT_TRUE(!ref || ref->GetState() == State::Hidden);
}

TEST_F(PopupTest, TwoPopupsOfOneIdLeaveTheListByIdentity) {
    manager->Show("message", {std::string("a")});
    manager->Show("message", {std::string("b")});
    Frame();
    auto popups = manager->ActivePopups();
    ASSERT_EQ(popups.size(), 2u);
    auto* a = static_cast<LoggingPopup*>(popups[0]);
    auto* b = static_cast<LoggingPopup*>(popups[1]);
    EXPECT_EQ(a->shownWith, "a");
    // The later one draws in front.
    EXPECT_GT(b->transform().GetSiblingIndex(), a->transform().GetSiblingIndex());

    // Hides the older of two popups with the same id. A removal that looked for the id alone could
    // take either; the one left must be b.
    a->Hide(true);
    ASSERT_EQ(manager->ActivePopups().size(), 1u);
    EXPECT_EQ(manager->ActivePopups()[0], b);
}

TEST_F(PopupTest, BackActionClosesTheLatestWhenItMay) {
    EXPECT_FALSE(manager->CloseActivePopup());
    manager->Show("message", {}, Recorder("message"));
    Frame();
    manager->Show("review", {}, Recorder("review"));
    Frame();
    Latest()->canAndroidBackClose = false;
    // A popup that may not be closed by back still uses up the action: the call returns true and
    // both popups stay. False is for when none is open, as at the start of the test.
    EXPECT_TRUE(manager->CloseActivePopup());
    EXPECT_EQ(manager->ActivePopups().size(), 2u);

    Latest()->canAndroidBackClose = true;
    EXPECT_TRUE(manager->CloseActivePopup());
    EXPECT_EQ(log.back(), "review hiding");
    EXPECT_EQ(log[log.size() - 2], "review cancelled");
    EXPECT_EQ(manager->ActivePopups().size(), 1u);
}

TEST_F(PopupTest, UnknownIdIsAnErrorWithoutCallback) {
    const int errors = Errors();
    manager->Show("nope", {}, Recorder("opener"));
    Run(0.1);
    // Compared with the count taken before the call, so only the error of this Show matters.
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(PopupTest, ImmediateShowAndHideAndThePause) {
    // Game time stands still from here on, so the popup can reach Shown only if its animation runs
    // on unscaled time.
    engine::Time::SetTimeScale(0);
    manager->Show("message");
    Frame();
    LoggingPopup* popup = Latest();
    Run(0.4);
    EXPECT_EQ(popup->GetState(), State::Shown);  // animated with the game paused
    auto* panel = popup->transitions[1].Rect();
    EXPECT_NEAR(panel->scale().x, 1, 1e-4f);

    engine::Ref<LoggingPopup> ref(popup);
    // With the last argument true the hide skips its animation: the state is Hidden and the
    // backdrop is off before the call returns. The object itself is gone a frame later.
    EXPECT_TRUE(popup->Hide(false, std::nullopt, true));
    EXPECT_EQ(popup->GetState(), State::Hidden);
    EXPECT_FALSE(popup->transitions[0].go->activeSelf());
    Frame();
    EXPECT_FALSE(ref);
}
