#pragma once
// The game's sound: the backend (SDL2_mixer in the window, silent when headless), the global
// listener volume, the clip bank of assets/sounds.json and asynchronous clip loads by name.
// Main thread only. The bookkeeping advances with the unscaled frame time handed to Advance,
// never with the device's clock, so a headless run and a windowed one agree on what plays when.
// The audio layer draws no numbers from the game's shared random generator.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/SoundBank.h"

namespace engine {

enum class AudioLoadStatus { Loading, Loaded, Failed };

namespace detail {
struct ClipLoad;
}

// A clip load by name. Loads finish in the first Advance after they were asked for (or at once
// for a clip loaded before), so the frame a clip becomes usable does not depend on threads.
class AudioClipHandle {
public:
    AudioClipHandle() = default;
    bool IsValid() const { return _load != nullptr; }
    const std::string& Name() const;
    AudioLoadStatus Status() const;
    bool IsDone() const { return Status() != AudioLoadStatus::Loading; }
    // The clip once Loaded, else null.
    AudioClipPtr Clip() const;
    const std::string& Error() const;
    // Called on the main thread when the load is done; at once when it is done already.
    void OnCompleted(std::function<void(const AudioClipHandle&)> callback) const;
    // Finishes the load now (its callbacks run) and returns the clip, null when it failed.
    AudioClipPtr WaitForCompletion() const;

private:
    friend class AudioSystem;
    explicit AudioClipHandle(std::shared_ptr<detail::ClipLoad> load) : _load(std::move(load)) {}
    std::shared_ptr<detail::ClipLoad> _load;
};

// Advances the audio at the start of every frame with the unscaled frame time (so a sound
// started in a frame moves on from the next one) and resets it with the world. Idempotent;
// Init, audio sources and LoadAudioClip install it themselves.
void InstallAudioHooks();

class AudioSystem {
public:
    // Chooses the backend and loads the bank (soundsFile, else sounds.json of the assets folder).
    // When the device cannot open, the game runs on the silent backend with a warning. Calling it
    // again stops every sound and switches backend.
    static void Init(bool silent, const std::string& soundsFile = {});
    static void Shutdown();
    static bool IsInitialised();
    static bool IsSilent();
    // The silent backend's call counts; null on the mixer.
    static const SilentAudioBackend* Silent();

    static float ListenerVolume();
    static void SetListenerVolume(float volume);

    static AudioClipHandle LoadClipAsync(std::string_view name);
    // Replaces the bank; loaded clips stay, failed loads are forgotten so they can be asked again.
    static bool LoadBank(const std::string& soundsFile);
    static void SetBank(SoundBank bank);
    static const SoundBank& Bank();
    static std::string DefaultSoundsFile();

    // Whether the clip can sound at once; where the backend plays samples, the first call starts
    // rendering them on a worker. Always true on the silent backend, which renders nothing.
    static bool IsReady(const AudioClipPtr& clip);

    // Once per frame with the unscaled frame time: positions move on, ended sounds stop, loads finish.
    static void Advance(float unscaledDeltaTime);

    // Playbacks sounding now over every voice.
    static int PlayingCount();
    // Tests: stop every sound, forget loaded clips and pending loads, listener volume 1.
    static void Reset();

private:
    friend class AudioVoice;
    friend class AudioClipHandle;
    static AudioBackend* Backend();
    static PlaybackId NextPlaybackId();
    static void Register(AudioVoice* voice);
    static void Unregister(AudioVoice* voice);
    static void CompleteLoad(const std::shared_ptr<detail::ClipLoad>& load);
};

} // namespace engine
