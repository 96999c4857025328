/*
 * Plays one main clip and overlapping one-shots, tracking every position itself and telling the
 * backend what to start, change and stop. Play, PlayOneShot and SetTime go through Start, which
 * gives the playback a fresh id that later volume, pause and stop calls use. Advance moves the
 * positions by frame time and ends what has reached its clip's length. One pause flag covers the
 * main playback and the one-shots alike.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"

namespace engine {

AudioVoice::AudioVoice() { AudioSystem::Register(this); }

AudioVoice::~AudioVoice() {
    StopAll();
    AudioSystem::Unregister(this);
}

void AudioVoice::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    RefreshVolumes();
}

void AudioVoice::SetPitch(float pitch) { _pitch = std::clamp(pitch, 0.0f, 3.0f); }

void AudioVoice::SetMute(bool mute) {
    _mute = mute;
    RefreshVolumes();
}

void AudioVoice::SetIgnoreListenerVolume(bool ignore) {
    _ignoreListenerVolume = ignore;
    RefreshVolumes();
}

float AudioVoice::EffectiveVolume(float volumeScale) const {
    if (_mute) return 0;
    float listener = _ignoreListenerVolume ? 1.0f : AudioSystem::ListenerVolume();
    // The product is clamped as a whole, so a scale above 1 can make up for a low volume: 0.5 * 2
    // * 0.5 gives 0.5.
    return std::clamp(_volume * volumeScale * listener, 0.0f, 1.0f);
}

void AudioVoice::Start(Playback& p, bool loop) {
    p.id = AudioSystem::NextPlaybackId();
    PlaybackStart s;
    s.id = p.id;
    s.clip = p.clip;
    s.volume = EffectiveVolume(p.scale);
    s.pitch = _pitch;
    s.loop = loop;
    s.time = p.time;
    AudioSystem::Backend()->Start(s);
    // A one-shot played on a paused voice is held from the start and sounds after UnPause.
    if (_paused) AudioSystem::Backend()->SetPaused(p.id, true);
}

void AudioVoice::Play() {
    if (!_clip) return;
    if (_main) AudioSystem::Backend()->Stop(_main->id);
    Playback p;
    p.clip = _clip;
    // The start time was left by a SetTime made while no main clip was playing. It is used once,
    // cut to the clip's length.
    p.time = std::min(_startTime, _clip->Length());
    _startTime = 0;
    _mainLooping = _loop;
    // Cleared before Start, which would otherwise pause the new playback at once.
    _paused = false;
    Start(p, _loop);
    _main = std::move(p);
    // Play ends the shared pause, so one-shots held by it must resume as well.
    for (Playback& o : _oneShots) AudioSystem::Backend()->SetPaused(o.id, false);
}

void AudioVoice::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        Log::Warning("Audio: PlayOneShot without a clip");
        return;
    }
    Playback p;
    p.clip = std::move(clip);
    p.scale = std::max(0.0f, volumeScale);
    Start(p, false);
    _oneShots.push_back(std::move(p));
}

void AudioVoice::StopAll() {
    if (_main) AudioSystem::Backend()->Stop(_main->id);
    for (Playback& o : _oneShots) AudioSystem::Backend()->Stop(o.id);
    _main.reset();
    _oneShots.clear();
}

void AudioVoice::Stop() {
    StopAll();
    _paused = false;
    _startTime = 0;
}

void AudioVoice::Pause() {
    if (_paused) return;
    _paused = true;
    if (_main) AudioSystem::Backend()->SetPaused(_main->id, true);
    for (Playback& o : _oneShots) AudioSystem::Backend()->SetPaused(o.id, true);
}

void AudioVoice::UnPause() {
    if (!_paused) return;
    _paused = false;
    if (_main) AudioSystem::Backend()->SetPaused(_main->id, false);
    for (Playback& o : _oneShots) AudioSystem::Backend()->SetPaused(o.id, false);
}

bool AudioVoice::IsPlaying() const { return !_paused && (_main || !_oneShots.empty()); }

float AudioVoice::Time() const { return _main ? _main->time : _startTime; }

void AudioVoice::SetTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    if (!_main) {
        _startTime = seconds;
        return;
    }
    // The mixer cannot seek a channel: the clip starts again from the new place.
    AudioSystem::Backend()->Stop(_main->id);
    _main->time = std::min(seconds, _main->clip->Length());
    // Start gives the playback a new id and keeps it paused if the voice is paused. It restarts in
    // the mode the backend last had, even if _loop has changed since.
    Start(*_main, _mainLooping);
}

void AudioVoice::RefreshVolumes() {
    AudioBackend* backend = AudioSystem::Backend();
    if (_main) backend->SetVolume(_main->id, EffectiveVolume(_main->scale));
    for (Playback& o : _oneShots) backend->SetVolume(o.id, EffectiveVolume(o.scale));
}

void AudioVoice::Advance(float dt) {
    if (_paused || dt <= 0) return;
    AudioBackend* backend = AudioSystem::Backend();
    // Positions are in clip seconds: 0.02 s at pitch 1.5 moves them by 0.03.
    const float step = dt * _pitch;
    if (_main) {
        const float length = _main->clip->Length();
        _main->time += step;
        if (_main->time >= length) {
            // Testing _loop here means that switching looping off lets the current pass run to its
            // end. A zero length must not reach fmod, which would give NaN.
            if (_loop && length > 0) {
                // The overshoot is kept so that the loop does not drift: in a 2 s clip, 1.99 +
                // 0.03 becomes 0.02, not 0.
                _main->time = std::fmod(_main->time, length);
                if (!_mainLooping) {
                    // Looping was switched on after the start: from here the backend plays a loop.
                    backend->Finish(_main->id);
                    _mainLooping = true;
                    Start(*_main, true);
                }
            } else {
                backend->Finish(_main->id);
                _main.reset();
            }
        }
    }
    for (Playback& o : _oneShots) o.time += step;
    // One-shots do not loop, so reaching the clip's length finishes them on the backend and drops
    // them in the same pass.
    std::erase_if(_oneShots, [backend](const Playback& o) {
        if (o.time < o.clip->Length()) return false;
        backend->Finish(o.id);
        return true;
    });
}

} // namespace engine
