#pragma once
// The one way the screens, popups and widgets ask for a sound effect.
#include "core/audio/SoundType.h"

namespace Quorrel::Frolix::UI {

struct UISound {
    static void Play(General::Common::SoundType sound, float volume);
};

} // namespace Quorrel::Frolix::UI
