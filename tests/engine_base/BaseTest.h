/*
 * Gives each test its own folder on disk and puts process-wide engine state back before and after
 * it, so tests do not depend on their order. SetUp resets first, then points the data folder and
 * the assets into the new folder and starts collecting log lines; TearDown stops the collecting,
 * waits for the workers and cleans up. A derived fixture that overrides either one must call it.
 */
#pragma once
// Shared fixture: a fresh temporary folder as data folder and assets root, every engine
// singleton of this library reset, and the log watched.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/base/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/DataFolder.h"
#include "engine/base/FileStore.h"
#include "engine/base/Jobs.h"
#include "engine/base/Localization.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "engine/base/WorkerPool.h"

namespace engine::testing {

class BaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates tests within one process, the process id separates processes
        // running side by side.
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("frolix-base-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The reset clears the data folder and the assets root, so it has to come before they are
        // set.
        ResetAll();
        DataFolder::Set(dir / "data");
        Assets::SetRoot(dir / "assets");
        _sink = Log::AddSink([this](LogLevel level, std::string_view line) {
            // Log lines may come from worker threads while the test reads the list.
            std::lock_guard lock(_logMutex);
            log.push_back({level, std::string(line)});
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and must be gone before the fixture is.
        Log::RemoveSink(_sink);
        // Work still running could write into the folder while it is being deleted.
        WorkerPool::WaitIdle();
        ResetAll();
        std::filesystem::remove_all(dir);
    }
    static void ResetAll() {
        Random::Reset();
        Clock::UseSystem();
        DataFolder::Reset();
        Preferences::Reset();
        Localization::Reset();
        Assets::SetRoot({});
        MainThreadQueue::Clear();
        Jobs::SetInline(false);
        WorkerPool::SetInline(false);
        FileStore::FailNextWrites(0);
    }

    static void WriteFile(const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is written
        // when the function returns.
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string ReadFile(const std::filesystem::path& p) {
        std::string s;
        FileStore::ReadText(p, s);
        return s;
    }
    int Logged(LogLevel level) {
        std::lock_guard lock(_logMutex);
        int n = 0;
        for (auto& e : log) n += e.level == level;
        return n;
    }
    bool LogContains(std::string_view part) {
        std::lock_guard lock(_logMutex);
        for (auto& e : log)
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::filesystem::path dir;
    std::vector<Line> log;

private:
    std::mutex _logMutex;
    int _sink = 0;
};

} // namespace engine::testing
