#pragma once
// Plays one music track at a time and changes tracks by cross-fading between its audio sources.
// The music sources ignore the listener volume, so the sound switch leaves them alone and the
// music switch scales them.
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/audio/MusicType.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace Quorrel::Frolix::General::Common {

class BackgroundMusic : public Framework::Singleton<BackgroundMusic> {
public:
    struct LevelMusic {
        MusicType type = MusicType::Default;
        std::string references;  // clip name, designer-set
        engine::AudioClipPtr Clip;  // none until loaded
        bool Failed = false;        // the load failed: the track never plays
    };

    // Designer-set.
    std::vector<LevelMusic> clips;
    std::vector<engine::Ref<engine::AudioSource>> sources;  // take turns; a cross-fade needs two

    BackgroundMusic() { dontDestroyOnLoad = true; }

    // The persistent object with two looping sources and a track for every music type.
    static BackgroundMusic* Create();
    // "music/<Type>" for every type but None.
    static std::vector<LevelMusic> DefaultClips();
    // Left unset, the sources are this object's (two made when fewer) and every type gets its
    // track, so an instance made on first use plays too.
    void Awake() override;

    void Start() override;

    // Cross-fades to the track of `type` over `time` seconds after `delay`; the track already
    // asked for goes on unchanged.
    void PlayMusic(MusicType type, float volume, float time, float delay);
    // Applies the sound and music switches of the settings.
    void SetMute();

    MusicType CurrentType() const { return _currentType; }
    float CurrentVolume() const { return _currentVolume; }
    float Mute() const { return _mute; }
    int CurrentSource() const { return _currentSource; }

private:
    engine::Routine LoadClip(std::size_t index);
    engine::Routine CrossFade(std::size_t index, float volume, float time, float delay);

    int _currentSource = 0;
    MusicType _currentType = MusicType::None;
    MusicType _playingType = MusicType::None;  // the track whose fade last began
    float _currentVolume = 0;
    float _mute = 1;
    engine::Sequence _fade;
};

} // namespace Quorrel::Frolix::General::Common
