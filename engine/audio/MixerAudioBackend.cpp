// SDL2_mixer backend: every playback is one mixer channel playing a chunk converted from the clip.
// SDL_mixer has no pitch control, so a pitched playback plays a copy resampled at that pitch.
// A clip not rendered yet renders on a worker at its first start and sounds when that is done.
// The mixer library is opened when the backend opens: a headless run never starts it, and its
// codec and synthesiser libraries made a third of every launch's start-up.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Jobs.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The channel count begins here and doubles whenever all channels are busy (32, 64, 128, 256); at
// kMaxChannels a new sound is dropped instead.
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

// The mixer's functions this backend calls.
#define FROLIX_MIXER_FUNCTIONS(X)                                                                          \
    X(HaltChannel) X(FreeChunk) X(CloseAudio) X(OpenAudioDevice) X(QuerySpec) X(AllocateChannels) X(Volume) \
    X(Pause) X(Resume) X(QuickLoad_RAW) X(PlayChannel) X(Playing) X(GetChunk)

// The pointer types come from the SDL_mixer header through decltype, which evaluates nothing, so
// these calls need no link to the library. A name added to the list above gets both its field here
// and its lookup in Mixer().
struct MixerLibrary {
#define FROLIX_MIXER_POINTER(name) decltype(&::Mix_##name) name = nullptr;
    FROLIX_MIXER_FUNCTIONS(FROLIX_MIXER_POINTER)
#undef FROLIX_MIXER_POINTER
};

// The library's functions, or null when it is missing or lacks one (logged once).
const MixerLibrary* Mixer() {
    // The static's initialiser runs once even if threads race to it. A failure is remembered as
    // null, so later calls neither retry nor log again; the library is never closed, which keeps
    // the pointers valid.
    static const MixerLibrary* loaded = []() -> const MixerLibrary* {
        void* lib = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Warningf("Audio: cannot load the mixer library ({}); sound is off", ::dlerror());
            return nullptr;
        }
        static MixerLibrary m;
        const char* missing = nullptr;
        const auto find = [&](auto& fn, const char* symbol) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, symbol));
            if (!fn && !missing) missing = symbol;
        };
#define FROLIX_MIXER_FIND(name) find(m.name, "Mix_" #name);
        FROLIX_MIXER_FUNCTIONS(FROLIX_MIXER_FIND)
#undef FROLIX_MIXER_FIND
        if (!missing) return &m;
        Log::Warningf("Audio: the mixer library has no {}; sound is off", missing);
        return nullptr;
    }();
    return loaded;
}

// Bookkeeping runs both ways: _owner maps a channel to its playback id and _channelOf maps the id
// back. A playback is either in _waiting or on a channel, so the control methods look in _waiting
// first and then at the channel. An id in neither is ignored.
class MixerAudioBackend final : public AudioBackend {
public:
    // Channels halt before any chunk is freed. The sample buffers belong to the Converted vectors,
    // which outlive this body, so freeing a quick-loaded chunk releases its header and not the
    // samples.
    ~MixerAudioBackend() override {
        if (!_mix) return;
        _mix->HaltChannel(-1);
        for (auto& [key, c] : _chunks) _mix->FreeChunk(c.chunk);
        for (auto& s : _subChunks) _mix->FreeChunk(s.chunk);
        _mix->CloseAudio();
        if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        _mix = Mixer();
        if (!_mix) return false;
        // The audio subsystem is shut down later only if it was started here; one the program
        // already had running is left alone.
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                Log::Warningf("Audio: no audio device ({}); sound is off", SDL_GetError());
                return false;
            }
            _ownsSubsystem = true;
        }
        // No format changes allowed: SDL converts for the device, and we write one layout.
        if (_mix->OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            Log::Warningf("Audio: cannot open the mixer ({}); sound is off", Mix_GetError());
            if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _ownsSubsystem = false;
            return false;
        }
        Uint16 format = 0;
        // The values the device really opened with replace the defaults, because Convert resamples
        // to _rate and writes _channels samples per frame.
        _mix->QuerySpec(&_rate, &format, &_channels);
        // An owner of 0 marks a free channel, so a playback id must not be 0.
        _owner.assign(std::size_t(_mix->AllocateChannels(kFirstChannels)), 0);
        _looping.assign(_owner.size(), false);
        return true;
    }

    bool IsSilent() const override { return false; }

    void Start(const PlaybackStart& s) override {
        if (!s.clip || s.clip->SampleCount() == 0) return;
        if (!Prepare(s.clip)) {
            // The clip's first use: it sounds once a worker has rendered it.
            _waiting.push_back({s, false});
            return;
        }
        Begin(s);
    }

    bool Prepare(const AudioClipPtr& clip) override {
        if (!clip || clip->IsRendered()) return true;
        // One job per clip id, however often the clip is started while it renders. The job holds
        // its own reference to the clip, so the clip outlives the render even if its voice drops
        // it.
        if (!_renders.contains(clip->Id())) _renders[clip->Id()] = Jobs::Schedule([clip] { (void)clip->Samples(); });
        return clip->IsRendered();
    }

    void Stop(PlaybackId id) override {
        if (Forget(id)) return;
        int ch = Channel(id);
        if (ch < 0) return;
        _mix->HaltChannel(ch);
        Release(id, ch);
    }

    // Unlike Stop, this lets the mixer play out the tail of a sound that does not loop. The
    // channel loses its owner at once, but FreeChannel passes over it while the mixer still
    // reports it playing.
    void Finish(PlaybackId id) override {
        if (Forget(id)) return;
        int ch = Channel(id);
        if (ch < 0) return;
        // A loop that the game turned off while it played would go on in the mixer.
        if (_looping[std::size_t(ch)]) _mix->HaltChannel(ch);
        Release(id, ch);
    }

    void SetVolume(PlaybackId id, float volume) override {
        if (Waiting* w = WaitingFor(id)) w->start.volume = volume;
        else if (int ch = Channel(id); ch >= 0) _mix->Volume(ch, ToMixVolume(volume));
    }

    void SetPaused(PlaybackId id, bool paused) override {
        if (Waiting* w = WaitingFor(id)) {
            w->paused = paused;
            return;
        }
        int ch = Channel(id);
        if (ch < 0) return;
        if (paused) _mix->Pause(ch);
        else _mix->Resume(ch);
    }

    void Update() override {
        std::erase_if(_renders, [](const auto& entry) { return entry.second.IsCompleted(); });
        // The list is moved out first, so that entries still rendering can be put back while it is
        // walked. It also means SetPaused below no longer finds a started playback among the
        // waiting ones and pauses its channel instead.
        auto waiting = std::move(_waiting);
        _waiting.clear();
        for (Waiting& w : waiting) {
            if (!w.start.clip->IsRendered()) {
                _waiting.push_back(std::move(w));
                continue;
            }
            Begin(w.start);
            if (w.paused) SetPaused(w.start.id, true);
        }
        // Tail chunks go before the converted chunks they point into. Each holds a reference to
        // its clip, so the weak pointer tested in the next loop cannot expire while a tail is in
        // use.
        std::erase_if(_subChunks, [this](const SubChunk& s) {
            if (IsSounding(s.chunk)) return false;
            _mix->FreeChunk(s.chunk);
            return true;
        });
        for (auto it = _chunks.begin(); it != _chunks.end();) {
            // Two conditions, since a sound may still be playing after the last reference to its
            // clip is gone; freeing the samples then would pull them from under the mixer.
            if (it->second.clip.expired() && !IsSounding(it->second.chunk)) {
                _mix->FreeChunk(it->second.chunk);
                it = _chunks.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    // A playback whose clip is still rendering.
    struct Waiting {
        PlaybackStart start;
        bool paused;
    };

    Waiting* WaitingFor(PlaybackId id) {
        for (Waiting& w : _waiting)
            if (w.start.id == id) return &w;
        return nullptr;
    }

    bool Forget(PlaybackId id) { return std::erase_if(_waiting, [id](const Waiting& w) { return w.start.id == id; }) > 0; }

    void Begin(const PlaybackStart& s) {
        Converted* conv = Convert(s.clip, s.pitch);
        if (!conv) return;
        Mix_Chunk* chunk = conv->chunk;
        // A loop gets the whole chunk, because looping a tail would repeat only the tail.
        if (s.time > 0 && !s.loop) {
            // Starting into the clip: a chunk header over the tail of the converted samples.
            const std::size_t frame = sizeof(Sint16) * std::size_t(_channels);
            // The position is a share of the clip's length, so it holds for pitched copies too,
            // and it is cut to a whole frame to keep the channels aligned. With 0.5 s into a 2 s
            // clip of 88200 stereo frames, skip is 22050 frames, or 88200 bytes.
            std::size_t skip = std::size_t(double(s.time) / s.clip->Length() * double(chunk->alen / frame)) * frame;
            if (skip >= chunk->alen) return;
            chunk = _mix->QuickLoad_RAW(chunk->abuf + skip, Uint32(chunk->alen - skip));
            if (!chunk) return;
            _subChunks.push_back({chunk, s.clip});
        }
        int ch = FreeChannel();
        if (ch < 0) {
            if (!_warnedFull) Log::Warning("Audio: every mixer channel is busy; a sound is dropped");
            _warnedFull = true;
            return;
        }
        // The volume is set before the channel starts, so the first samples do not sound at the
        // level left by the channel's previous sound.
        _mix->Volume(ch, ToMixVolume(s.volume));
        if (_mix->PlayChannel(ch, chunk, s.loop ? -1 : 0) < 0) return;
        _owner[std::size_t(ch)] = s.id;
        _looping[std::size_t(ch)] = s.loop;
        _channelOf[s.id] = ch;
    }

    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<Sint16> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    struct SubChunk {
        Mix_Chunk* chunk;
        AudioClipPtr clip; // keeps the converted samples' owner alive
    };

    // With MIX_MAX_VOLUME at 128, a gain of 0.5 becomes 64; gains outside 0..1 are clamped.
    static int ToMixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

    Converted* Convert(const AudioClipPtr& clip, float pitch) {
        // The lower bound keeps step above zero: a pitch of 0 would otherwise ask for an endless
        // number of frames.
        pitch = std::clamp(pitch, 0.01f, 3.0f);
        // Pitch is keyed in thousandths, so 1.5 becomes 1500 and pitches that round alike share
        // one copy.
        auto key = std::make_pair(clip->Id(), long(std::lround(pitch * 1000)));
        if (auto it = _chunks.find(key); it != _chunks.end()) return &it->second;
        const std::vector<float>& in = clip->Samples();
        // Linear resampling to the device rate, at the playback's pitch.
        const double step = double(clip->Frequency()) * pitch / double(_rate);
        // A 22050 Hz clip at pitch 1 on a 44100 Hz device has a step of 0.5 and yields two frames
        // per sample; at pitch 2 the step is 1 and the copy is half as long.
        const std::size_t frames = std::size_t(std::ceil(double(in.size()) / step));
        Converted c;
        c.clip = clip;
        c.pcm.resize(frames * std::size_t(_channels));
        for (std::size_t f = 0; f < frames; ++f) {
            double pos = double(f) * step;
            std::size_t i = std::size_t(pos);
            double frac = pos - double(i);
            // Both indices stop at the last sample, so the final frames hold its value. The input
            // must not be empty, which Start has checked.
            float a = in[std::min(i, in.size() - 1)], b = in[std::min(i + 1, in.size() - 1)];
            float s = std::clamp(float(a + (b - a) * frac), -1.0f, 1.0f);
            Sint16 v = Sint16(std::lround(s * 32767.0f));
            for (int k = 0; k < _channels; ++k) c.pcm[f * std::size_t(_channels) + std::size_t(k)] = v;
        }
        c.chunk = _mix->QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), Uint32(c.pcm.size() * sizeof(Sint16)));
        if (!c.chunk) {
            Log::Warningf("Audio: cannot make a mixer chunk for \"{}\" ({})", clip->Name(), Mix_GetError());
            return nullptr;
        }
        // The vector's buffer does not move when the map node is moved in.
        return &_chunks.emplace(key, std::move(c)).first->second;
    }

    // Playing is asked as well as GetChunk, since a finished channel may still name its last
    // chunk. A paused channel counts as playing, so its chunk is kept.
    bool IsSounding(Mix_Chunk* chunk) const {
        for (int ch = 0; ch < int(_owner.size()); ++ch)
            if (_mix->Playing(ch) && _mix->GetChunk(ch) == chunk) return true;
        return false;
    }

    int FreeChannel() {
        for (int ch = 0; ch < int(_owner.size()); ++ch)
            if (_owner[std::size_t(ch)] == 0 && !_mix->Playing(ch)) return ch;
        // The bookkeeping may still count a sound the device has already played out.
        for (int ch = 0; ch < int(_owner.size()); ++ch)
            if (!_mix->Playing(ch)) {
                // The old id loses its channel here, so a late Stop or SetVolume for it cannot
                // touch the new sound.
                _channelOf.erase(_owner[std::size_t(ch)]);
                return ch;
            }
        if (int(_owner.size()) >= kMaxChannels) return -1;
        int first = int(_owner.size());
        int now = _mix->AllocateChannels(std::min(kMaxChannels, first * 2));
        _owner.resize(std::size_t(now), 0);
        _looping.resize(std::size_t(now), false);
        return now > first ? first : -1;
    }

    // Both directions must agree, which guards against an id whose channel now belongs to another
    // playback.
    int Channel(PlaybackId id) const {
        auto it = _channelOf.find(id);
        if (it == _channelOf.end() || _owner[std::size_t(it->second)] != id) return -1;
        return it->second;
    }

    void Release(PlaybackId id, int ch) {
        _owner[std::size_t(ch)] = 0;
        _looping[std::size_t(ch)] = false;
        _channelOf.erase(id);
    }

    const MixerLibrary* _mix = nullptr;
    int _rate = 44100, _channels = 2;
    bool _ownsSubsystem = false, _warnedFull = false;
    std::vector<PlaybackId> _owner;
    std::vector<bool> _looping;
    std::unordered_map<PlaybackId, int> _channelOf;
    std::map<std::pair<std::uint64_t, long>, Converted> _chunks;
    std::vector<SubChunk> _subChunks;
    std::vector<Waiting> _waiting;
    std::map<std::uint64_t, JobHandle> _renders;  // by clip id
};

} // namespace

// Returns null when the library or the device cannot be opened, leaving the caller to choose
// another backend.
std::unique_ptr<AudioBackend> CreateMixerBackend() {
    auto backend = std::make_unique<MixerAudioBackend>();
    if (!backend->Open()) return nullptr;
    return backend;
}

} // namespace engine
