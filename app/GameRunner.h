#pragma once
// Plugs the game into the runtime: the bootstrap scene as the first scene, the headless boot and
// level runs, and the list of minigames. Without the game library it does nothing.
#include "app/flags/Flags.h"

namespace app {

// Before Setup: fills in a seed for headless game runs, so that every run reports one to replay.
// Answers an exit code when the run is already done (--list-levels), else -1.
int PrepareGame(AppOptions& options);

} // namespace app
