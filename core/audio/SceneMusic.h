#pragma once
// Asks for its scene's music track when the scene comes up.
#include "core/audio/MusicType.h"
#include "engine/core/Behaviour.h"

namespace Quorrel::Frolix::General::Common {

class SceneMusic : public engine::Behaviour {
public:
    struct MusicData {
        MusicType music = MusicType::Default;
        float volume = 1;
    };

    // Designer-set.
    MusicData musicData;

    // Cross-fade length when the scene starts.
    static constexpr float FadeTime = 1;

    void Start() override;
};

} // namespace Quorrel::Frolix::General::Common
