/*
 * Requests the scene's track from an existing music player; without one, nothing happens.
 */
#include "core/audio/SceneMusic.h"

#include "core/audio/BackgroundMusic.h"

namespace Quorrel::Frolix::General::Common {

void SceneMusic::Start() {
    if (auto* music = BackgroundMusic::Existing()) music->PlayMusic(musicData.music, musicData.volume, FadeTime, 0);
}

} // namespace Quorrel::Frolix::General::Common
