#pragma once
// Plays the game's short sound effects: a component asks for a SoundType with a volume and an
// optional delay, and one of the clips listed for that type plays once on the one audio source.
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/audio/SoundType.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"

namespace Quorrel::Frolix::General::Common {

class SoundOneShot : public Framework::Singleton<SoundOneShot> {
public:
    struct SoundInfo {
        SoundType type = SoundType::Flip;
        std::vector<std::string> references;  // clip names, designer-set
        std::vector<engine::AudioClipPtr> Clips;  // in reference order; empty until all have loaded
    };

    // Designer-set.
    std::vector<SoundInfo> soundInfos;
    engine::Ref<engine::AudioSource> audioSource;

    SoundOneShot() { dontDestroyOnLoad = true; }

    // The persistent object with its audio source and a clip list for every sound type.
    static SoundOneShot* Create();
    // Left unset, the source is this object's (made when missing) and every type gets its clips,
    // so an instance made on first use plays too.
    void Awake() override;
    // "sfx/<Type>" and its numbered variants ("sfx/Pop/2", ...) as the sound bank lists them.
    static std::vector<SoundInfo> DefaultSoundInfos();

    void Start() override;

    // Volume 0..1 scales the effect; a delay above 0.01 s waits that long in game time.
    void PlaySound(SoundType type, float volume = 1, float delay = 0);
    // Through the running instance; none yet: silent.
    static void Play(SoundType type, float volume = 1, float delay = 0);

    // Tests: every entry's load has finished.
    bool IsLoaded() const { return _pendingLoads == 0; }

private:
    engine::Routine LoadClips(std::size_t index);
    engine::Routine PlayDelayed(engine::AudioClipPtr clip, float volume, float delay);
    void PlayNow(const engine::AudioClipPtr& clip, float volume);

    int _pendingLoads = 0;
};

} // namespace Quorrel::Frolix::General::Common
