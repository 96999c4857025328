#pragma once
// A fresh world, data folder, simulated service and settings asset for each case, with the log
// lines it wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Assets.h"
#include "engine/base/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/World.h"
#include "platform/Analytics.h"
#include "platform/Device.h"
#include "services/ToolsManager.h"
#include "services/ToolsSettings.h"

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("frolix-services-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        Reset();
        engine::DataFolder::Set(dir);
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            lines.push_back({level, std::string(line)});
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(_sink);
        Reset();
        std::filesystem::remove_all(dir);
    }
    static void Reset() {
        engine::World::Reset();
        engine::Assets::SetRoot({});
        engine::DataFolder::Reset();
        platform::AnalyticsApp::Reset();
        platform::Device::Reset();
        Quorrel::MobileTools::ToolsSettings::ResetInstance();
        Quorrel::MobileTools::ToolsManager::SetRunningInEditor(false);
    }
    // As a headless run plays: each frame waits for the work it handed to the workers, so a busy
    // machine cannot run a test's simulated seconds out before a load or a build is done.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::World::Tick(1.0 / 60.0);
            engine::WorkerPool::WaitIdle();
        }
    }
    bool Logged(engine::LogLevel level, const std::string& text) const {
        for (const auto& [l, line] : lines)
            if (l == level && line == text) return true;
        return false;
    }
    std::vector<nlohmann::json> JsonLines(const char* file) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::filesystem::path dir;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;

private:
    int _sink = 0;
};
