/*
 * Changes the coin balance and the stored counter of pending coins, writing each change to disk
 * straight away.
 */
#include "ui/popups/CoinWallet.h"

#include <algorithm>

#include "core/AchievementEvents.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/base/Preferences.h"

namespace Quorrel::Frolix::UI::Popup {

using General::Common::GameManager;
using General::Common::SaveManager;

void CoinWallet::Credit(int coins) {
    // Zero or negative amounts end here, with no achievement event and no save.
    if (coins <= 0) return;
    auto& personal = SaveManager::Personal();
    personal.coins += coins;
    General::Common::AchievementEvents::CoinsChanged(personal.coins);
    if (auto* saves = SaveManager::Instance()) saves->SavePersonal();
}

int CoinWallet::Pending() { return std::max(0, engine::Preferences::GetInt(GameManager::RewardedCoins, 0)); }

void CoinWallet::SettlePending(int paid) {
    // A negative `paid` counts as 0 and cannot raise the counter; with 30 pending and 50 paid,
    // max(0, 30 - 50) leaves 0.
    const int left = std::max(0, engine::Preferences::GetInt(GameManager::RewardedCoins, 0) - std::max(0, paid));
    engine::Preferences::SetInt(GameManager::RewardedCoins, left);
    engine::Preferences::Save();
}

} // namespace Quorrel::Frolix::UI::Popup
