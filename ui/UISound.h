#pragma once
// The one way the screens, popups and widgets ask for a sound effect or a vibration.
#include "core/VibrationManager.h"
#include "core/audio/SoundType.h"

namespace Quorrel::Frolix::UI {

struct UISound {
    static void Play(General::Common::SoundType sound, float volume);
    static void Vibrate(General::Common::VibrationType type);
};

} // namespace Quorrel::Frolix::UI
