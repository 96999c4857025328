#pragma once
// A fresh world for every case: objects and scenes, stored preferences in a folder of the
// test's own, random, clock, string tables and the tools settings.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/base/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/DataFolder.h"
#include "engine/base/Localization.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/World.h"
#include "services/ToolsSettings.h"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised case's name holds a '/', which would leave a parent folder behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        _dir = std::filesystem::temp_directory_path() / ("frolix-core-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(_dir);
        ResetAll();
        engine::DataFolder::Set(_dir);
        engine::Random::Seed(1234);
        engine::Log::ResetCounts();
    }
    void TearDown() override {
        ResetAll();
        std::filesystem::remove_all(_dir);
    }

    static void ResetAll() {
        engine::World::Reset();
        engine::Preferences::Reset();
        engine::Random::Reset();
        engine::Clock::UseSystem();
        engine::Localization::Reset();
        engine::Assets::SetRoot({});
        engine::DataFolder::Reset();
        Quorrel::MobileTools::ToolsSettings::ResetInstance();
    }

    // Runs frames of 1/60 s.
    // As a headless run plays: each frame waits for the work it handed to the workers, so a busy
    // machine cannot run a test's simulated seconds out before a load or a build is done.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::World::Tick(1.0 / 60.0);
            engine::WorkerPool::WaitIdle();
        }
    }

    const std::filesystem::path& Dir() const { return _dir; }

private:
    std::filesystem::path _dir;
};
