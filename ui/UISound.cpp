/*
 * Passes each sound or vibration request straight on to SoundOneShot or VibrationManager, with the
 * volume unchanged and no state kept.
 */
#include "ui/UISound.h"

#include "core/audio/SoundOneShot.h"

namespace Quorrel::Frolix::UI {

void UISound::Play(General::Common::SoundType sound, float volume) { General::Common::SoundOneShot::Play(sound, volume); }

void UISound::Vibrate(General::Common::VibrationType type) { General::Common::VibrationManager::Play(type); }

} // namespace Quorrel::Frolix::UI
