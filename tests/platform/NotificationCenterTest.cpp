/*
 * Checks that notifications sent inside a batch reach the disk as one write, with the same bytes
 * as separate sends. The fixture works in a temporary folder and clears the static notification
 * and data-folder state around each test. Its helpers switch to a new subfolder, send three fixed
 * notifications and read the stored file back, so that two runs can be compared byte for byte.
 */
#include "platform/notifications/NotificationCenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/base/DataFolder.h"
#include "engine/base/FileStore.h"

namespace {

using platform::NotificationCenter;

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("frolix-notifications-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        NotificationCenter::Reset();
    }
    void TearDown() override {
        NotificationCenter::Reset();
        engine::DataFolder::Reset();
        std::filesystem::remove_all(dir);
    }
    // A fresh, kept data folder with nothing scheduled.
    void UseFolder(const std::string& name) {
        // Without this reset, the notifications sent for the previous folder would still be in the
        // list and spoil the comparison.
        NotificationCenter::Reset();
        engine::DataFolder::Set(dir / name);
    }
    static void SendThree() {
        for (int day : {1, 3, 7}) {
            platform::ScheduledNotification n;
            n.channelId = "default";
            n.title = "Frolix";
            n.text = "Day " + std::to_string(day);
            n.fireTime = engine::DateTime::FromParts(2026, 6, day, 9);
            NotificationCenter::Send(n);
        }
    }
    static std::string Stored() {
        std::ifstream in(engine::DataFolder::File("notifications.json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir;
};

TEST_F(NotificationCenterTest, NotificationsSentInABatchAreStoredOnceWithTheSameBytes) {
    UseFolder("one-by-one");
    SendThree();
    const std::string oneByOne = Stored();
    ASSERT_NE(oneByOne.find("Day 7"), std::string::npos);

    UseFolder("batched");
    // The counter keeps running across sends, so the test compares differences, not totals.
    const auto flushes = engine::FileStore::Flushes();
    {
        const NotificationCenter::Batch outer;
        {
            // Closing a nested batch must not write yet; the write waits for the outermost one to
            // end.
            const NotificationCenter::Batch inner;
            SendThree();
        }
        EXPECT_FALSE(std::filesystem::exists(engine::DataFolder::File("notifications.json"))) << "the outer batch is open";
        EXPECT_EQ(NotificationCenter::Scheduled().size(), 3u) << "the list itself is up to date";
    }
    EXPECT_EQ(engine::FileStore::Flushes() - flushes, 2) << "one write: the file and its folder";
    EXPECT_EQ(Stored(), oneByOne);

    // A batch that changed nothing writes nothing.
    const auto before = engine::FileStore::Flushes();
    { const NotificationCenter::Batch idle; }
    EXPECT_EQ(engine::FileStore::Flushes(), before);
}

} // namespace
