#pragma once
// Where the menus credit coins: the balance, the achievements that watch it and the profile on
// disk move together, so coins once shown as paid survive a crash before the next pause. The
// pending coins of earlier games wait under GameManager::RewardedCoins until they are credited.
namespace Quorrel::Frolix::UI::Popup {

struct CoinWallet {
    // Adds the coins to the balance, tells the achievements and saves the profile.
    static void Credit(int coins);
    // The pending coins, left in place.
    static int Pending();
    // Takes `paid` coins off the pending counter (never below zero) and writes it to disk.
    static void SettlePending(int paid);
};

} // namespace Quorrel::Frolix::UI::Popup
