/*
 * Runs the advert placeholder on simulated time and checks how and when it reports its outcome.
 * Present takes a callback that appends to a list, and the tests compare the whole list, so a
 * missing report shows as well as a doubled one. The last test takes the longer way through the
 * simulated ad SDK, with Present installed as its presenter, and reads the result from the SDK's
 * listener.
 */
#include <optional>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "platform/ads/AdsSimulation.h"
#include "tests/ui/ScreensTestSupport.h"
#include "ui/AdvertPlaceholder.h"

namespace screens_test {
namespace {

using platform::AdKind;
using platform::ShowOutcome;
using Quorrel::Frolix::UI::AdvertPlaceholder;

class AdvertPlaceholderTest : public ScreensTest {
protected:
    std::vector<ShowOutcome> outcomes;
    void Present(AdKind kind) {
        AdvertPlaceholder::Present(kind, [this](ShowOutcome how) { outcomes.push_back(how); });
    }
};

TEST_F(AdvertPlaceholderTest, WatchedToTheEndCompletesOnceAndLeavesTheScreen) {
    Present(AdKind::Rewarded);
    ASSERT_NE(AdvertPlaceholder::Showing(), nullptr);
    // The advert runs out somewhere between 4 s and 5.5 s: nothing is reported at the first mark,
    // and Completed has come by the second.
    Run(4);
    EXPECT_TRUE(outcomes.empty());
    Run(1.5);
    EXPECT_EQ(outcomes, (std::vector<ShowOutcome>{ShowOutcome::Completed}));
    Run(1);
    EXPECT_EQ(AdvertPlaceholder::Showing(), nullptr);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(AdvertPlaceholderTest, CloseWorksOnlyAfterAMomentAndEndsAsSkipped) {
    Present(AdKind::Rewarded);
    Run(1);
    // At 1 s Close is ignored and the advert stays up; at 2.5 s the same call ends it.
    AdvertPlaceholder::Showing()->Close();  // the button is not there yet
    EXPECT_TRUE(outcomes.empty());
    Run(1.5);
    AdvertPlaceholder::Showing()->Close();
    EXPECT_EQ(outcomes, (std::vector<ShowOutcome>{ShowOutcome::Skipped}));
    Present(AdKind::Interstitial);  // the next one may show
    EXPECT_NE(AdvertPlaceholder::Showing(), nullptr);
}

TEST_F(AdvertPlaceholderTest, ASecondAdvertWhileOneShowsEndsAtOnceAndATornDownOneStillReports) {
    Present(AdKind::Interstitial);
    Present(AdKind::Rewarded);
    EXPECT_EQ(outcomes, (std::vector<ShowOutcome>{ShowOutcome::Skipped}));
    // Destroyed without Close or running out, the advert still reports Skipped, so whoever waits
    // for the callback is not left hanging.
    engine::World::DestroyImmediate(&AdvertPlaceholder::Showing()->gameObject());
    EXPECT_EQ(outcomes, (std::vector<ShowOutcome>{ShowOutcome::Skipped, ShowOutcome::Skipped}));
}

TEST_F(AdvertPlaceholderTest, TheSecondaryNetworkWaitsForThePresenterBeforeItReports) {
    platform::SecondaryAdsSdk::Reset();
    platform::SecondaryAdsSdk::SetLoadDelay(std::chrono::milliseconds(0));
    std::optional<bool> completed;
    platform::SecondaryAdsSdk::Listener listener;
    listener.onShowComplete = [&](const std::string&, bool done) { completed = done; };
    platform::SecondaryAdsSdk::Initialize("game", true, listener);
    platform::SetAdPresenter(&AdvertPlaceholder::Present);
    platform::SecondaryAdsSdk::Load(AdKind::Rewarded, "rewarded");
    Run(0.2);
    platform::SecondaryAdsSdk::Show(AdKind::Rewarded, "rewarded");
    Run(0.2);
    EXPECT_NE(AdvertPlaceholder::Showing(), nullptr);
    // The optional is still empty here, which means no report yet, unlike a report of false.
    EXPECT_FALSE(completed);
    Run(5.5);
    EXPECT_EQ(completed, std::optional<bool>(true));
    // The presenter and the SDK's state are shared by the whole process, and the listener refers
    // to a local of this test, so both are cleared before it returns.
    platform::SetAdPresenter(nullptr);
    platform::SecondaryAdsSdk::Reset();
}

} // namespace
} // namespace screens_test
