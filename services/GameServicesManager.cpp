#include "services/GameServicesManager.h"

#include "services/ToolsManager.h"

namespace Quorrel::MobileTools {

void GameServicesManager::OnInitialize() { engine::World::DontDestroyOnLoad(&gameObject()); }

engine::Task<bool> GameServicesManager::PostScore(std::int64_t score) { return PostScore(defaultLeaderBoardId, score); }

engine::Task<bool> GameServicesManager::PostScore(const std::string& leaderBoard, std::int64_t /*score*/) {
    if (!_isInitialized || leaderBoard.empty()) {
        ToolsManager::LogWarning(LogTag, "No initialized, or leaderBoard name is empty!");
        return engine::Task<bool>::FromResult(false);
    }
    return engine::Task<bool>::FromResult(false);
}

engine::Task<std::pair<bool, std::string>> GameServicesManager::LoadData(const std::string& key) {
    if (!_isInitialized || key.empty()) ToolsManager::LogWarning(LogTag, "No initialized, or container is empty!");
    return engine::Task<std::pair<bool, std::string>>::FromResult(std::pair<bool, std::string>{false, {}});
}

engine::Task<bool> GameServicesManager::SaveData(const std::string& key, const std::string& data) {
    if (!_isInitialized || key.empty() || data.empty())
        ToolsManager::LogError(LogTag, "No initialized, or container, or data is empty!");
    return engine::Task<bool>::FromResult(false);
}

} // namespace Quorrel::MobileTools
