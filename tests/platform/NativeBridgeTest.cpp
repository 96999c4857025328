/*
 * Checks how the native bridge finds a plug-in by class name, picks a method by name and argument
 * kinds, and turns what goes wrong into a failed result plus an error line in the log. Messages go
 * the other way, from plug-ins to a single sink. Plug-ins, sink and handle count are shared static
 * state, so the fixture resets the bridge and clears the sink around each case, and collects error
 * lines through a log sink of its own.
 */
#include "platform/native/NativeBridge.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"
#include "platform/native/SharePlugin.h"
#include "platform/native/VibrationPlugin.h"

namespace {

using platform::NativeArgKind;
using platform::NativeArgs;
using platform::NativeBridge;
using platform::NativeClass;
using platform::NativePlugin;
using platform::NativeResult;

// Fresh built-in plug-ins, no sink, and the error lines the case logged.
class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeBridge::Reset();
        NativeBridge::SetMessageSink(nullptr);
        // The lambda holds this fixture, so TearDown has to remove the log sink before the fixture
        // is destroyed.
        sinkId_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sinkId_);
        NativeBridge::SetMessageSink(nullptr);
        NativeBridge::Reset();
    }

    std::vector<std::string> errors;

private:
    int sinkId_ = 0;
};

// One row of the dispatch table. errorPart is only looked for when ok is false, so rows that
// succeed leave it empty.
struct CallCase {
    std::string className;
    std::string method;
    NativeArgs args;
    bool ok;
    std::string errorPart;  // a piece of the error text and of the logged line
};

TEST_F(NativeBridgeTest, CallsAreDispatchedByClassMethodAndSignature) {
    const std::string vib = platform::VibrationPlugin::kClassName;
    const std::string share = platform::SharePlugin::kClassName;
    const std::string anr = "com.quorrel.anr.ANRManager";
    // The rows run in order on the same plug-ins. start fails because nothing was created yet, a
    // timeout of 0 is refused, and the valid create then lets stop succeed. Arguments are not
    // converted: the text "3" does not match an int, and method names are case-sensitive.
    const std::vector<CallCase> cases = {
        {vib, "PlayVibration", {3}, true, ""},
        {vib, "PlayVibration", {std::string("3")}, false,
         "no method 'PlayVibration(string)' in 'com.quorrel.vibration.VibrationPlugin'; it takes (int)"},
        {vib, "PlayVibration", {}, false, "no method 'PlayVibration()'"},
        {vib, "PlayVibration", {1, 2}, false, "no method 'PlayVibration(int, int)'"},
        {vib, "playVibration", {1}, false, "no method 'playVibration(int)' in 'com.quorrel.vibration.VibrationPlugin'"},
        {"com.quorrel.nothing.Here", "PlayVibration", {1}, false, "no native class 'com.quorrel.nothing.Here'"},
        {"", "PlayVibration", {1}, false, "no native class ''"},
        {share, "ShareTextAndLink", {std::string("hi"), std::string("https://example.invalid")}, true, ""},
        {share, "ShareTextAndLink", {std::string("hi")}, false, "it takes (string, string)"},
        {anr, "start", {}, false, "start before create"},
        {anr, "create", {0, 5}, false, "positive timeout and interval"},
        {anr, "create", {2, 5}, true, ""},
        {anr, "stop", {}, true, ""},
    };
    // ShareTextAndLink sends a message, and a message without a sink logs an error. This empty
    // sink keeps the log clear for the rows that must succeed.
    NativeBridge::SetMessageSink([](const std::string&, const std::string&, const std::string&) {});
    for (const auto& c : cases) {
        // Cleared for each row, so that the size check below counts the lines of this call alone.
        errors.clear();
        NativeResult r;
        EXPECT_NO_THROW(r = NativeBridge::CallStatic(c.className, c.method, c.args)) << c.method;
        EXPECT_EQ(r.ok, c.ok) << c.className << "." << c.method << ": " << r.error;
        EXPECT_EQ(bool(r), c.ok);
        if (c.ok) {
            EXPECT_TRUE(r.error.empty());
            // The text after << is evaluated only if the check fails, so front() is never called
            // on an empty vector.
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
            ASSERT_EQ(errors.size(), 1u) << c.className << "." << c.method;
            EXPECT_NE(errors[0].find(c.errorPart), std::string::npos) << errors[0];
        }
    }
}

TEST_F(NativeBridgeTest, VibrationRecordsEachPatternInOrder) {
    auto vib = platform::VibrationPlugin::Registered();
    ASSERT_TRUE(vib);
    EXPECT_TRUE(vib->Calls().empty());
    // Pattern 0 is recorded like the others, and the repeated 3 is kept twice.
    for (int pattern : {0, 3, 3, 5}) EXPECT_TRUE(NativeBridge::CallStatic(vib->kClassName, "PlayVibration", {pattern}));
    NativeBridge::CallStatic(vib->kClassName, "PlayVibration", {std::string("4")});  // refused, not recorded
    EXPECT_EQ(vib->Calls(), (std::vector<int>{0, 3, 3, 5}));
    vib->ClearCalls();
    EXPECT_TRUE(vib->Calls().empty());
}

TEST_F(NativeBridgeTest, HandlesAreReleasedAlsoWhenTheCallFails) {
    EXPECT_EQ(NativeBridge::OpenHandles(), 0);
    {
        NativeClass cls(platform::VibrationPlugin::kClassName);
        ASSERT_TRUE(cls.IsValid());
        EXPECT_EQ(NativeBridge::OpenHandles(), 1);
        EXPECT_TRUE(cls.CallStatic("PlayVibration", {2}));
        EXPECT_FALSE(cls.CallStatic("PlayVibration", {std::string("x")}));
        NativeClass moved = std::move(cls);
        // The move hands the open handle over: the count stays at 1 and does not become 2.
        EXPECT_EQ(NativeBridge::OpenHandles(), 1);
        EXPECT_TRUE(moved.CallStatic("PlayVibration", {1}));
        EXPECT_FALSE(cls.IsValid());  // NOLINT(bugprone-use-after-move): a moved-from handle is closed
    }
    EXPECT_EQ(NativeBridge::OpenHandles(), 0);
    // The call with "x" was refused between these two and left no entry.
    EXPECT_EQ(platform::VibrationPlugin::Registered()->Calls(), (std::vector<int>{2, 1}));

    NativeClass released(platform::VibrationPlugin::kClassName);
    released.Release();
    // A second release does nothing; if it counted again, the number of open handles would drop
    // below 0.
    released.Release();
    EXPECT_EQ(NativeBridge::OpenHandles(), 0);
    EXPECT_FALSE(released.CallStatic("PlayVibration", {1}));

    errors.clear();
    // An unknown class does not throw. The handle is invalid, opens nothing and logs a single
    // error, and calls on it fail.
    NativeClass missing("com.quorrel.dialog.Missing");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(NativeBridge::OpenHandles(), 0);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(missing.CallStatic("anything"));
}

// A plug-in with two overloads of one name, a method that throws and one that refuses. The
// handlers read a[0] unchecked because the bridge matches the number and kinds of arguments before
// it calls them.
class Echo : public NativePlugin {
public:
    Echo() {
        Define("Echo", {NativeArgKind::Int}, [](const NativeArgs& a) { return NativeResult::Success(std::get<int>(a[0]) * 2); });
        Define("Echo", {NativeArgKind::String},
               [](const NativeArgs& a) { return NativeResult::Success(std::get<std::string>(a[0]) + "!"); });
        Define("Boom", {}, [](const NativeArgs&) -> NativeResult { throw std::runtime_error("plug-in broke"); });
        Define("Refuse", {}, [](const NativeArgs&) { return NativeResult::Failure("not now"); });
    }
};

TEST_F(NativeBridgeTest, PluginsRegisterOverloadAndNeverThrowToTheCaller) {
    NativeBridge::Register("test.Echo", std::make_shared<Echo>());
    auto i = NativeBridge::CallStatic("test.Echo", "Echo", {21});
    ASSERT_TRUE(i);
    // The int overload doubles, so 21 comes back as 42; the text overload below adds "!" instead.
    EXPECT_EQ(std::get<int>(*i.value), 42);
    auto s = NativeBridge::CallStatic("test.Echo", "Echo", {"hi"});
    ASSERT_TRUE(s);
    EXPECT_EQ(std::get<std::string>(*s.value), "hi!");

    auto wrong = NativeBridge::CallStatic("test.Echo", "Echo", {1, 2});
    // With no matching overload, the error lists the signatures of both.
    EXPECT_NE(wrong.error.find("it takes (int) or (string)"), std::string::npos) << wrong.error;

    NativeResult boom;
    EXPECT_NO_THROW(boom = NativeBridge::CallStatic("test.Echo", "Boom"));
    EXPECT_FALSE(boom);
    // The exception stops at the bridge, and its what() text is carried in the error.
    EXPECT_NE(boom.error.find("plug-in broke"), std::string::npos);

    errors.clear();
    auto refused = NativeBridge::CallStatic("test.Echo", "Refuse");
    EXPECT_FALSE(refused);
    // The plug-in's own reason reaches the caller unchanged, and the log gets one line that
    // contains it.
    EXPECT_EQ(refused.error, "not now");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not now"), std::string::npos);

    NativeBridge::Unregister("test.Echo");
    EXPECT_FALSE(NativeBridge::CallStatic("test.Echo", "Echo", {1}));
}

TEST_F(NativeBridgeTest, ResetBringsBackFreshBuiltInsAndKeepsTheSink) {
    int delivered = 0;
    NativeBridge::SetMessageSink([&](const std::string&, const std::string&, const std::string&) { ++delivered; });
    NativeBridge::Register("test.Echo", std::make_shared<Echo>());
    NativeBridge::Register(platform::VibrationPlugin::kClassName, std::make_shared<Echo>());
    // The typed lookup gives null when the object under that name is of another class.
    EXPECT_FALSE(platform::VibrationPlugin::Registered());  // replaced by another kind of plug-in
    // Holding the old plug-in keeps it alive, so a new one cannot get the same address and the
    // comparison below means something.
    auto before = NativeBridge::Find<platform::SharePlugin>(platform::SharePlugin::kClassName);
    NativeBridge::CallStatic(platform::SharePlugin::kClassName, "ShareTextAndLink", {"a", "b"});

    NativeBridge::Reset();
    EXPECT_FALSE(NativeBridge::Find("test.Echo"));
    ASSERT_TRUE(platform::VibrationPlugin::Registered());
    auto after = platform::SharePlugin::Registered();
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->Shares().empty());
    EXPECT_TRUE(NativeBridge::SendMessage("Obj", "Method", "m"));
    // One message came from the share call before Reset and one from SendMessage after it, so the
    // same sink served both.
    EXPECT_EQ(delivered, 2);
}

TEST_F(NativeBridgeTest, MessagesReachTheSinkOrAreReportedLost) {
    errors.clear();
    // SetUp left no sink, so the message is lost: the call returns false and the log names its
    // target and method.
    EXPECT_FALSE(NativeBridge::SendMessage("ToolsManager", "OnShareCompleted", "true"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ToolsManager.OnShareCompleted"), std::string::npos) << errors[0];

    std::vector<std::tuple<std::string, std::string, std::string>> got;
    NativeBridge::SetMessageSink([&](const std::string& o, const std::string& m, const std::string& msg) { got.emplace_back(o, m, msg); });
    // An empty message is still delivered.
    EXPECT_TRUE(NativeBridge::SendMessage("Obj", "OnThing", ""));
    EXPECT_TRUE(NativeBridge::SendMessage("Obj", "OnThing", "a;b"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], std::make_tuple(std::string("Obj"), std::string("OnThing"), std::string("a;b")));

    NativeBridge::SetMessageSink(nullptr);
    EXPECT_FALSE(NativeBridge::SendMessage("Obj", "OnThing", "x"));
    // With the sink taken away, the third message was not added.
    EXPECT_EQ(got.size(), 2u);
}

}  // namespace
