/*
 * Runs one level, or only the launch, through HeadlessRun and checks the exit code, the error text
 * and the JSON that come back. The bootstrap scene is loaded first, then HeadlessRun gets a
 * callback that moves the world on by one frame, so the run itself decides how many frames pass.
 * The static fields of TestLevel shape the level and have to be set before the run starts. A
 * finished run exits with 0, a level that outlasts its time limit with 1, and a request that
 * cannot be run with 2.
 */
#include <nlohmann/json.hpp>

#include "core/HeadlessRun.h"
#include "tests/spine/SpineFixture.h"

namespace spine {
namespace {

using General::Common::HeadlessRun;

class HeadlessRunTest : public SpineTest {
protected:
    HeadlessRun::Outcome Play(HeadlessRun::LevelRequest request) {
        General::Common::AppScenes::LoadBootstrap();
        return HeadlessRun::PlayLevel(request, [] { Frames(1); });
    }
    static HeadlessRun::LevelRequest Request() {
        HeadlessRun::LevelRequest r;
        r.level = "TestLevel";
        r.seed = 7;
        return r;
    }
};

TEST_F(HeadlessRunTest, ALevelRunPrintsExactlyTheListedKeys) {
    // Rank 0 goes to the highest score: 1, 4 and 2 for Blue, Green and Red give the ranks 2, 0 and
    // 1 expected below.
    TestLevel::scores = {1, 4, 2};
    auto request = Request();
    request.players = 3;
    request.variant = 1;
    const auto outcome = Play(request);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
    // ordered_json keeps the keys as they were printed. Plain json would sort them by name, and
    // the check of their order would fail.
    const auto j = nlohmann::ordered_json::parse(outcome.json);
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "variant", "seed", "frames", "simSeconds", "coins", "seats"}));
    EXPECT_EQ(j["level"], "TestLevel");
    EXPECT_EQ(j["variant"], 1);
    EXPECT_EQ(j["seed"], 7);
    EXPECT_EQ(j["coins"], 0);
    ASSERT_EQ(j["seats"].size(), 3u);
    const char* colours[] = {"Blue", "Green", "Red"};
    const int ranks[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const auto& seat = j["seats"][i];
        std::vector<std::string> seatKeys;
        for (const auto& [key, value] : seat.items()) seatKeys.push_back(key);
        EXPECT_EQ(seatKeys, (std::vector<std::string>{"colour", "character", "bot", "rank", "result"}));
        EXPECT_EQ(seat["colour"], colours[i]);
        EXPECT_EQ(seat["bot"], true);
        EXPECT_EQ(seat["rank"], ranks[i]);
        EXPECT_FALSE(seat["character"].get<std::string>().empty());
    }
    EXPECT_EQ(General::Common::SaveManager::Settings().difficult, General::Enums::Difficult::Medium);
}

TEST_F(HeadlessRunTest, BadRequestsExitTwoAndAGameThatNeverEndsExitsOne) {
    auto unknown = Request();
    unknown.level = "NoSuchLevel";
    auto outcome = Play(unknown);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.error.find("NoSuchLevel"), std::string::npos);

    // Variants count from 0 and TestLevel registers two, so 1 runs in the test above and 2 is the
    // first one out of range. This run reuses the world that Play loaded.
    auto variant = Request();
    variant.variant = 2;
    outcome = HeadlessRun::PlayLevel(variant, [] { Frames(1); });
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.error.find("--variant"), std::string::npos);

    TestLevel::endAfter = 1e9;
    auto endless = Request();
    endless.maxSeconds = 5;
    outcome = HeadlessRun::PlayLevel(endless, [] { Frames(1); });
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.json.empty());
}

TEST_F(HeadlessRunTest, SkipIsPressedTheGivenSecondsAfterItIsOffered) {
    // The natural end is 1e9 seconds away, so exit code 0 shows that the skip ended the level.
    TestLevel::endAfter = 1e9;
    TestLevel::offerSkip = true;
    auto request = Request();
    request.skipAfter = 2;
    request.difficulty = "hard";
    const auto outcome = Play(request);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
    EXPECT_EQ(General::Common::SaveManager::Settings().difficult, General::Enums::Difficult::Hard);
}

TEST_F(HeadlessRunTest, BootReportsTheScreenReached) {
    General::Common::AppScenes::LoadBootstrap();
    const auto outcome = HeadlessRun::Boot([] { Frames(1); });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
    const auto j = nlohmann::json::parse(outcome.json);
    EXPECT_EQ(j["screen"], "main");
    EXPECT_GT(j["frames"].get<int>(), 0);
    // The pause saved the records.
    EXPECT_TRUE(std::filesystem::exists(Dir() / "settings.json"));
    EXPECT_TRUE(std::filesystem::exists(Dir() / "personal.json"));
}

} // namespace
} // namespace spine
