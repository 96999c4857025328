#pragma once
// Where playbacks sound. The AudioSystem keeps all bookkeeping (what plays, positions, ends) and
// tells the backend only what to start, change and stop, so the silent backend of headless runs
// and tests sees the same calls as the mixer and the game behaves the same on both.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

using PlaybackId = std::uint64_t;

struct PlaybackStart {
    PlaybackId id = 0;
    AudioClipPtr clip;
    float volume = 1;   // final gain, listener volume included
    float pitch = 1;
    bool loop = false;
    float time = 0;     // seconds into the clip
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool IsSilent() const = 0;
    virtual void Start(const PlaybackStart& start) = 0;
    // Stopped by the game: silence it now.
    virtual void Stop(PlaybackId id) = 0;
    // Ended by the bookkeeping: let the last samples play out.
    virtual void Finish(PlaybackId id) = 0;
    virtual void SetVolume(PlaybackId id, float volume) = 0;
    virtual void SetPaused(PlaybackId id, bool paused) = 0;
    // Once per Advance, after the bookkeeping.
    virtual void Update() {}
    // Gets a clip's samples ready ahead of its first Start; true once they are. The silent
    // backend reads no samples, so every clip is ready for it at once.
    virtual bool Prepare(const AudioClipPtr&) { return true; }
};

// Sounds nothing; counts what it was asked, for tests.
class SilentAudioBackend final : public AudioBackend {
public:
    bool IsSilent() const override { return true; }
    void Start(const PlaybackStart&) override { ++starts; }
    void Stop(PlaybackId) override { ++stops; }
    void Finish(PlaybackId) override { ++finishes; }
    void SetVolume(PlaybackId, float) override { ++volumeChanges; }
    void SetPaused(PlaybackId, bool) override {}

    int starts = 0, stops = 0, finishes = 0, volumeChanges = 0;
};

// The SDL2_mixer backend; null (with a logged warning) when no audio device opens.
std::unique_ptr<AudioBackend> CreateMixerBackend();

} // namespace engine
