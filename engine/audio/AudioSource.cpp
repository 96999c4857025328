/*
 * Ties a voice to a component's enabled state, and wraps clip loads as operations that can be
 * awaited. Play and PlayOneShot ask CanPlay first, while OnEnable goes straight to the voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine {

AudioSource::AudioSource() { InstallAudioHooks(); }

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Log::Warningf("Audio: {} on the disabled audio source of \"{}\"", what, gameObject().Name());
    return false;
}

void AudioSource::Play() {
    if (CanPlay("Play")) _voice.Play();
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (CanPlay("PlayOneShot")) _voice.PlayOneShot(std::move(clip), volumeScale);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip()) _voice.Play();
}

// Stop also clears a pause and a pending start time, so neither carries over to the next enable.
void AudioSource::OnDisable() { _voice.Stop(); }

std::shared_ptr<AsyncResult<AudioClipPtr>> LoadAudioClip(std::string_view name) {
    InstallAudioHooks();
    auto op = std::make_shared<AsyncResult<AudioClipPtr>>();
    // For a clip loaded earlier the callback runs inside this call, so the operation is already
    // done when it is returned.
    AudioSystem::LoadClipAsync(name).OnCompleted([op](const AudioClipHandle& h) {
        if (h.Status() == AudioLoadStatus::Loaded) op->Succeed(h.Clip());
        else op->Fail(h.Error());
    });
    return op;
}

} // namespace engine
