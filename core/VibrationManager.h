#pragma once
// The one way the game makes the device vibrate: a pattern by VibrationType, honouring the
// player's vibration switch, played by the native vibration plug-in.
#include "core/Singleton.h"

namespace Quorrel::Frolix::General::Common {

// The number is what the plug-in receives.
enum class VibrationType : int { Tap = 0, Click = 1, Punch = 2, Explosion = 3, Good = 4, Bad = 5 };

class VibrationManager : public Framework::Singleton<VibrationManager> {
public:
    static constexpr const char* PluginClass = "com.quorrel.vibration.VibrationPlugin";
    static constexpr const char* PluginMethod = "PlayVibration";

    // A failing plug-in is logged here and never reaches the caller.
    void Vibrate(VibrationType type);
    static void Play(VibrationType type);
};

} // namespace Quorrel::Frolix::General::Common
