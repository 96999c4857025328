#pragma once
// The audio source component: an AudioVoice on a GameObject. It sounds only while enabled on an
// active object; disabling it stops it, enabling it plays the clip again when playOnAwake is set.
#include <memory>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioSource();

    // Designer-set: plays the clip when the source is enabled.
    bool playOnAwake = true;

    const AudioClipPtr& clip() const { return _voice.Clip(); }
    void SetClip(AudioClipPtr clip) { _voice.SetClip(std::move(clip)); }
    float volume() const { return _voice.Volume(); }
    void SetVolume(float volume) { _voice.SetVolume(volume); }
    float pitch() const { return _voice.Pitch(); }
    void SetPitch(float pitch) { _voice.SetPitch(pitch); }
    bool loop() const { return _voice.Loop(); }
    void SetLoop(bool loop) { _voice.SetLoop(loop); }
    bool mute() const { return _voice.Mute(); }
    void SetMute(bool mute) { _voice.SetMute(mute); }
    bool ignoreListenerVolume() const { return _voice.IgnoreListenerVolume(); }
    void SetIgnoreListenerVolume(bool ignore) { _voice.SetIgnoreListenerVolume(ignore); }
    float time() const { return _voice.Time(); }
    void SetTime(float seconds) { _voice.SetTime(seconds); }
    bool isPlaying() const { return _voice.IsPlaying(); }

    // On a disabled source or an inactive object these log a warning and do nothing.
    void Play();
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
    void Stop() { _voice.Stop(); }
    void Pause() { _voice.Pause(); }
    void UnPause() { _voice.UnPause(); }

    AudioVoice& voice() { return _voice; }
    const AudioVoice& voice() const { return _voice; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what);
    AudioVoice _voice;
};

// A clip load by name as an operation that routines and tasks can await; it fails when the
// clip fails (the failure is logged once, by the load).
std::shared_ptr<AsyncResult<AudioClipPtr>> LoadAudioClip(std::string_view name);

} // namespace engine
