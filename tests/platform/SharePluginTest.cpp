/*
 * Calls the share plugin through the native bridge and checks what it records and which message it
 * sends back. The fixture collects bridge messages as tuples of object, method and text. By
 * default the answer arrives during the call itself; with answerAtOnce off, the share stays
 * pending until Answer is called, and a second Answer is refused.
 */
#include "platform/native/SharePlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using platform::NativeBridge;
using platform::SharePlugin;

class SharePluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeBridge::Reset();
        NativeBridge::SetMessageSink([this](const std::string& o, const std::string& m, const std::string& msg) {
            messages.emplace_back(o, m, msg);
        });
        share = SharePlugin::Registered();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without a check.
        ASSERT_TRUE(share);
    }
    void TearDown() override {
        // The sink captures this, so it has to go before the fixture is destroyed.
        NativeBridge::SetMessageSink(nullptr);
        NativeBridge::Reset();
    }
    bool Share(const std::string& message, const std::string& link) {
        return bool(NativeBridge::CallStatic(SharePlugin::kClassName, "ShareTextAndLink", {message, link}));
    }

    std::shared_ptr<SharePlugin> share;
    std::vector<std::tuple<std::string, std::string, std::string>> messages;
};

TEST_F(SharePluginTest, RecordsTheShareAndAnswersTheToolsManager) {
    ASSERT_TRUE(Share("Play with me", "https://example.invalid/frolix"));
    ASSERT_EQ(share->Shares().size(), 1u);
    EXPECT_EQ(share->Shares()[0].message, "Play with me");
    EXPECT_EQ(share->Shares()[0].link, "https://example.invalid/frolix");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::make_tuple(std::string("ToolsManager"), std::string("OnShareCompleted"), std::string("true;Frolix")));
    EXPECT_FALSE(share->HasPending());
    EXPECT_FALSE(share->Answer("true"));  // nothing waits any more
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(SharePluginTest, AHeldShareWaitsForItsAnswer) {
    share->answerAtOnce = false;
    share->callbackObject = "Tools";
    // Empty text and an empty link still count as a share.
    ASSERT_TRUE(Share("", ""));
    EXPECT_TRUE(share->HasPending());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(share->Answer("false"));
    EXPECT_FALSE(share->Answer("false"));
    ASSERT_EQ(messages.size(), 1u);
    // A held share passes on the text given to Answer, to the object named in callbackObject.
    EXPECT_EQ(messages[0], std::make_tuple(std::string("Tools"), std::string("OnShareCompleted"), std::string("false")));
    share->ClearShares();
    EXPECT_TRUE(share->Shares().empty());
}

}  // namespace
