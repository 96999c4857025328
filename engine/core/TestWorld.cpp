/*
 * Gives each test a clean engine by resetting the global services and pointing the data folder at
 * a temporary directory. Begin and End share one reset routine and one stored path, so End can
 * remove what Begin made, and a repeated Begin first removes the earlier folder.
 */
#include "engine/core/TestWorld.h"

#include <cstdlib>
#include <system_error>

#include "engine/base/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/FileStore.h"
#include "engine/base/DataFolder.h"
#include "engine/base/Jobs.h"
#include "engine/base/Localization.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Empty while no test folder exists.
std::filesystem::path g_dir;

void ResetAll() {
    World::Reset();
    MainThreadQueue::Clear();
    Jobs::SetInline(false);
    Random::Reset();
    Clock::UseSystem();
    Preferences::Reset();
    Localization::Reset();
    Assets::SetRoot({});
    WorkerPool::SetInline(false);
    FileStore::FailNextWrites(0);
    Log::ResetCounts();
}
} // namespace

void TestWorld::Begin() {
    ResetAll();
    // A Begin without its End (a nested fixture, an aborted case) leaves no folder behind.
    std::error_code ec;
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir, ec);
    // mkdtemp overwrites the six X characters in place, so it needs this writable string and
    // leaves the final path in it.
    std::string pattern = (std::filesystem::temp_directory_path() / "frolix-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) g_dir = pattern;
    DataFolder::Set(g_dir);
}

void TestWorld::End() {
    ResetAll();
    // The data folder lets go of the path before the directory is deleted.
    DataFolder::Reset();
    std::error_code ec;
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir, ec);
    g_dir.clear();
}

const std::filesystem::path& TestWorld::DataDir() { return g_dir; }

} // namespace engine
