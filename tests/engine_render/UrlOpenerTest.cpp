#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/UrlOpener.h"
#include "tests/engine_render/RenderTestUtil.h"

namespace engine {
namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        UrlOpener::SetLauncher({});
        UrlOpener::ResetWindowMode();
    }
    std::vector<std::vector<std::string>> launched;
};

TEST_F(UrlOpenerTest, OnlyHttpAndHttpsAddressesAreOpenable) {
    struct Case { const char* url; bool ok; };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--help", false},
        {"--help https://example.org", false},
        {"", false},
        {"example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST_F(UrlOpenerTest, WindowModeStartsTheOpenerOnlyForAcceptedAddresses) {
    UrlOpener::SetWindowMode(true);
    test::ErrorWatch watch;
    EXPECT_FALSE(OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(OpenURL("https://example.org; rm -rf ~"));
    EXPECT_EQ(watch.errors, 2);
    EXPECT_NE(watch.last.find("only http and https"), std::string::npos);
    EXPECT_TRUE(launched.empty());

    EXPECT_TRUE(OpenURL("https://example.org/terms?lang=en"));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.org/terms?lang=en"}));
}

TEST_F(UrlOpenerTest, HeadlessOnlyLogs) {
    UrlOpener::SetWindowMode(false);
    EXPECT_TRUE(OpenURL("https://example.org"));
    EXPECT_TRUE(launched.empty());
}

} // namespace
} // namespace engine
