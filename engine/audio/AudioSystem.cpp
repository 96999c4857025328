/*
 * Keeps the process-wide audio state: the backend, the sound bank, the clip loads by name and the
 * live voices. A requested clip is made by a job while its load waits in the pending list;
 * CompleteLoad then finishes it on the main thread, called from Advance or from WaitForCompletion.
 * Advance moves the voices, finishes the loads and updates the backend, in that order. Voices
 * register themselves here and reach the backend through this class.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/base/Assets.h"
#include "engine/base/Event.h"
#include "engine/base/Jobs.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
// One load, shared by its handles, the name map and, while it waits, the pending list. The job
// writes only into `made`; CompleteLoad moves the result into the other fields.
struct ClipLoad {
    std::string name;
    AudioLoadStatus status = AudioLoadStatus::Loading;
    AudioClipPtr clip;
    std::string error;
    // The synthesis, on the worker pool; collected on the main thread.
    struct Made {
        std::shared_ptr<AudioClip> clip;
        std::string error;
    };
    std::shared_ptr<Made> made;
    JobHandle job;
    Event<const AudioClipHandle&> completed;
};
} // namespace detail

namespace {

struct AudioState {
    // Silent from the start, so voices can call the backend before Init without a null check.
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    bool initialised = false;
    float listenerVolume = 1;
    std::shared_ptr<const SoundBank> bank = std::make_shared<SoundBank>();
    std::string bankText; // the file the bank was read from, to skip reading it again
    std::map<std::string, std::shared_ptr<detail::ClipLoad>, std::less<>> loads;
    std::vector<std::shared_ptr<detail::ClipLoad>> pending;
    std::vector<AudioVoice*> voices;
    PlaybackId nextPlayback = 1;
};

AudioState& S() {
    // Never freed: voices may outlive static destruction at exit; Shutdown closes the device.
    static AudioState* s = new AudioState();
    return *s;
}

void StopEverything() {
    for (AudioVoice* v : S().voices) v->Stop();
}

void DrainPending() {
    // Waits for the jobs to end, then drops the loads without CompleteLoad, so no callbacks run
    // here.
    for (auto& load : S().pending) load->job.Complete();
    S().pending.clear();
}

} // namespace

// ---- AudioClipHandle ----

const std::string& AudioClipHandle::Name() const {
    static const std::string none;
    return _load ? _load->name : none;
}

// An empty handle reports Failed, which makes IsDone true for it, so code that polls does not wait
// forever.
AudioLoadStatus AudioClipHandle::Status() const { return _load ? _load->status : AudioLoadStatus::Failed; }

AudioClipPtr AudioClipHandle::Clip() const {
    return _load && _load->status == AudioLoadStatus::Loaded ? _load->clip : nullptr;
}

const std::string& AudioClipHandle::Error() const {
    static const std::string invalid = "no load";
    return _load ? _load->error : invalid;
}

void AudioClipHandle::OnCompleted(std::function<void(const AudioClipHandle&)> callback) const {
    // On an empty handle the callback is dropped, not called with a failure.
    if (!_load || !callback) return;
    if (IsDone()) callback(*this);
    else _load->completed.Subscribe(std::move(callback));
}

AudioClipPtr AudioClipHandle::WaitForCompletion() const {
    if (!_load) return nullptr;
    if (_load->status == AudioLoadStatus::Loading) {
        auto& pending = S().pending;
        auto it = std::find(pending.begin(), pending.end(), _load);
        if (it != pending.end()) pending.erase(it);
        AudioSystem::CompleteLoad(_load);
    }
    return Clip();
}

// ---- AudioSystem ----

void InstallAudioHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::AddHook(Phase::Input, [] { AudioSystem::Advance(Time::unscaledDeltaTime()); });
    World::AddHook(Phase::Reset, [] { AudioSystem::Reset(); });
}

std::string AudioSystem::DefaultSoundsFile() { return Assets::Path("sounds.json").string(); }

void AudioSystem::Init(bool silent, const std::string& soundsFile) {
    StopEverything();
    // The order matters: voices stop on the backend that started their playbacks, and that backend
    // is destroyed before the next is created.
    S().backend.reset();
    if (!silent) S().backend = CreateMixerBackend();
    if (!S().backend) S().backend = std::make_unique<SilentAudioBackend>();
    S().initialised = true;
    InstallAudioHooks();
    LoadBank(soundsFile.empty() ? DefaultSoundsFile() : soundsFile);
}

void AudioSystem::Shutdown() {
    StopEverything();
    DrainPending();
    S().backend = std::make_unique<SilentAudioBackend>();
    S().initialised = false;
}

bool AudioSystem::IsInitialised() { return S().initialised; }
bool AudioSystem::IsSilent() { return S().backend->IsSilent(); }

const SilentAudioBackend* AudioSystem::Silent() { return dynamic_cast<const SilentAudioBackend*>(S().backend.get()); }

float AudioSystem::ListenerVolume() { return S().listenerVolume; }

void AudioSystem::SetListenerVolume(float volume) {
    S().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    for (AudioVoice* v : S().voices) v->RefreshVolumes();
}

bool AudioSystem::LoadBank(const std::string& soundsFile) {
    std::ifstream in(soundsFile, std::ios::binary);
    if (!in) {
        Log::Errorf("Audio: cannot load the sounds: cannot open {}", soundsFile);
        SetBank(SoundBank());
        S().bankText.clear();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The same file again (every Init of a test run): keep the bank and the clips it has made.
    if (!S().bankText.empty() && text.str() == S().bankText) return true;
    SoundBank bank;
    std::string error;
    bool ok = bank.LoadJson(text.str(), &error);
    if (!ok) Log::Errorf("Audio: cannot load the sounds: {}: {}", soundsFile, error);
    for (auto& [name, why] : bank.RecipeErrors()) Log::Errorf("Audio: sound \"{}\" in {}: {}", name, soundsFile, why);
    SetBank(std::move(bank));
    // Set after SetBank, which clears it. A failed parse leaves it empty, so the next LoadBank
    // parses the file again even if its text is unchanged.
    S().bankText = ok ? text.str() : std::string();
    return ok;
}

void AudioSystem::SetBank(SoundBank bank) {
    S().bankText.clear();
    // A new bank object replaces the old one instead of changing it, because running jobs may
    // still be reading the old one through their own shared pointer.
    S().bank = std::make_shared<const SoundBank>(std::move(bank));
    std::erase_if(S().loads, [](const auto& entry) { return entry.second->status == AudioLoadStatus::Failed; });
}

const SoundBank& AudioSystem::Bank() { return *S().bank; }

AudioClipHandle AudioSystem::LoadClipAsync(std::string_view name) {
    auto& s = S();
    std::string key = s.bank->CanonicalName(name);
    // Names with the same canonical form share one load, whatever its state. A failed one is
    // handed out again until SetBank or Reset removes it.
    if (auto it = s.loads.find(key); it != s.loads.end()) return AudioClipHandle(it->second);

    auto load = std::make_shared<detail::ClipLoad>();
    load->name = key;
    // An unknown name gets no job and leaves `made` null. It still goes through the pending list,
    // so its failure is reported by CompleteLoad like that of a known clip, not during this call.
    if (s.bank->Contains(key)) {
        auto made = std::make_shared<detail::ClipLoad::Made>();
        load->made = made;
        // The job holds its own references to the bank and the result, so it can outlast a change
        // of bank.
        load->job = Jobs::Schedule([bank = s.bank, key, made] { made->clip = bank->Make(key, &made->error); });
    }
    s.loads[key] = load;
    s.pending.push_back(load);
    return AudioClipHandle(load);
}

void AudioSystem::CompleteLoad(const std::shared_ptr<detail::ClipLoad>& load) {
    // A load can be reached twice: a callback run by Advance may wait for a later load of the same
    // batch, which the loop there then meets already finished.
    if (load->status != AudioLoadStatus::Loading) return;
    if (load->made) {
        // Only after this wait may `made` be read, since the worker writes it without a lock.
        load->job.Complete();
        load->clip = std::move(load->made->clip);
        load->error = std::move(load->made->error);
        load->made.reset();
    } else {
        load->error = "no clip \"" + load->name + "\" in the sounds";
    }
    if (load->clip) {
        load->status = AudioLoadStatus::Loaded;
    } else {
        load->status = AudioLoadStatus::Failed;
        Log::Errorf("Audio: loading clip \"{}\" failed: {}", load->name, load->error);
    }
    // The status is set by now, so a callback sees the final result, and a further OnCompleted
    // made from inside it runs at once.
    load->completed.Invoke(AudioClipHandle(load));
    load->completed.Clear();
}

bool AudioSystem::IsReady(const AudioClipPtr& clip) { return S().backend->Prepare(clip); }

void AudioSystem::Advance(float unscaledDeltaTime) {
    auto& s = S();
    // Voices move before loads finish, so a sound started by a load's callback below keeps its
    // start position until the next Advance.
    for (AudioVoice* v : s.voices) v->Advance(unscaledDeltaTime);

    std::vector<std::shared_ptr<detail::ClipLoad>> done;
    // Callbacks may ask for more clips. Swapping the list out keeps this loop's iterators valid
    // and leaves those new loads for the next Advance.
    done.swap(s.pending);
    for (auto& load : done) CompleteLoad(load);
    s.backend->Update();
}

int AudioSystem::PlayingCount() {
    int n = 0;
    // A paused voice still has its main playback, so it is counted too.
    for (AudioVoice* v : S().voices) n += (v->_main ? 1 : 0) + v->OneShotCount();
    return n;
}

void AudioSystem::Reset() {
    StopEverything();
    // The backend, the bank and the bank's text stay, so only the clips have to be loaded again.
    DrainPending();
    S().loads.clear();
    S().listenerVolume = 1;
}

AudioBackend* AudioSystem::Backend() { return S().backend.get(); }
// One counter serves all voices and starts at 1, so an id names a single playback and differs from
// the 0 of an unfilled PlaybackStart.
PlaybackId AudioSystem::NextPlaybackId() { return S().nextPlayback++; }
// The list does not own the voices; each one adds itself when constructed and removes itself when
// destroyed.
void AudioSystem::Register(AudioVoice* voice) { S().voices.push_back(voice); }
void AudioSystem::Unregister(AudioVoice* voice) { std::erase(S().voices, voice); }

} // namespace engine
