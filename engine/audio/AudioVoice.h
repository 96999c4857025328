#pragma once
// A sound source: one clip played, looped, paused and stopped, plus any number of one-shots
// overlapping on it. Positions advance with AudioSystem::Advance, on both backends alike.
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioVoice {
public:
    AudioVoice();
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    const AudioClipPtr& Clip() const { return _clip; }
    // Takes effect at the next Play; the sound now playing goes on.
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }

    float Volume() const { return _volume; }
    void SetVolume(float volume);       // 0..1
    float Pitch() const { return _pitch; }
    // 0..3; also the speed: a pitch of 2 plays a clip in half its length. The mixer hears a new
    // pitch from the next start of a sound; the bookkeeping follows it at once.
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    // Music sources ignore the listener volume, so the sound switch leaves them alone.
    bool IgnoreListenerVolume() const { return _ignoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore);

    // Starts the clip from the start (or from the time set while stopped); a clip already
    // playing restarts. One-shots go on.
    void Play();
    // Plays the clip once at Volume() x volumeScale; never interrupts the voice's other sounds.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // True while the clip or any one-shot plays (not while paused).
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }
    int OneShotCount() const { return int(_oneShots.size()); }
    // Seconds into the clip; setting it while playing jumps there, while stopped it sets where
    // the next Play starts.
    float Time() const;
    void SetTime(float seconds);
    // The gain that reaches the speakers for a sound of this voice with the given volume scale.
    float EffectiveVolume(float volumeScale = 1) const;

private:
    friend class AudioSystem;
    struct Playback {
        PlaybackId id = 0;
        AudioClipPtr clip;
        float time = 0;
        float scale = 1;
    };

    void Start(Playback& p, bool loop);
    void Advance(float dt);
    void RefreshVolumes();
    void StopAll();

    AudioClipPtr _clip;
    float _volume = 1, _pitch = 1, _startTime = 0;
    bool _loop = false, _mute = false, _ignoreListenerVolume = false, _paused = false;
    bool _mainLooping = false; // how the backend was told to play the clip
    std::optional<Playback> _main;
    std::vector<Playback> _oneShots;
};

} // namespace engine
