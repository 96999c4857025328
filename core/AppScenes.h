#pragma once
// The app's own scenes: the bootstrap with the persistent managers and the user interface, the
// empty scene of every scene change, the splash loader scene and the home (menu) scene.
#include <functional>

#include "core/MobileServices.h"

namespace Quorrel::Frolix::General::Common {

struct AppScenes {
    static constexpr const char* Bootstrap = "Bootstrap";
    static constexpr const char* Empty = "Empty";
    static constexpr const char* Loader = "Loader";
    static constexpr const char* Home = "Home";
    static constexpr int MenuCharacterPoints = 4;
    // The leaderboard that the scores are posted to and the leaderboard screen reads.
    static constexpr const char* LeaderBoardId = "frolix_scores";

    // Registers the four scenes, the interface templates and every registered minigame's scenes.
    static void Register();
    // The mobile services that the bootstrap hands to the game manager; neutral when unset.
    static void SetServices(std::function<MobileServices()> make);
    // Registers everything and builds the bootstrap scene now.
    static void LoadBootstrap();
};

} // namespace Quorrel::Frolix::General::Common
