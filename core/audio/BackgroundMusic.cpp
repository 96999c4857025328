/*
 * Loads the listed tracks at start and answers a request with a coroutine that waits for the clip,
 * checks that it is still wanted and hands over from one source to the next. Awake fills in
 * missing sources and tracks, then Start launches the loads. _currentType holds the latest request
 * and turns away repeats, while _playingType holds the last track that got as far as its fade and
 * is what a failed load falls back to. Fades aim at _currentVolume times _mute, the same product
 * SetMute writes directly.
 */
#include "core/audio/BackgroundMusic.h"

#include "core/SaveManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::General::Common {

BackgroundMusic* BackgroundMusic::Create() {
    return engine::GameObject::Create("BackgroundMusic")->AddComponent<BackgroundMusic>();
}

void BackgroundMusic::Awake() {
    Singleton<BackgroundMusic>::Awake();
    // Sources set beforehand are kept. Otherwise the object's own are collected and topped up:
    // with one found, one more is added, looping and at volume 0 so that it stays unheard until a
    // fade raises it.
    if (sources.empty()) {
        for (auto* s : gameObject().GetComponents<engine::AudioSource>()) sources.emplace_back(s);
        while (sources.size() < 2) {
            auto* source = gameObject().AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
            source->SetLoop(true);
            source->SetVolume(0);
            sources.emplace_back(source);
        }
    }
    if (clips.empty()) clips = DefaultClips();
}

std::vector<BackgroundMusic::LevelMusic> BackgroundMusic::DefaultClips() {
    std::vector<LevelMusic> out;
    // Numbers 0 to 13 are covered, so None (-1) gets no entry; number 4 gives "music/Table".
    for (int i = 0; i < MusicTypeCount; ++i) {
        LevelMusic m;
        m.type = static_cast<MusicType>(i);
        m.references = std::string("music/") + MusicTypeName(m.type);
        out.push_back(std::move(m));
    }
    return out;
}

void BackgroundMusic::Start() {
    for (std::size_t i = 0; i < clips.size(); ++i) StartRoutine(LoadClip(i));
    for (auto& s : sources)
        if (s) s->SetIgnoreListenerVolume(true);
    // _currentVolume is still 0 unless a fade has begun, so this normally leaves the sources
    // silent and just takes over the switches.
    SetMute();
}

engine::Routine BackgroundMusic::LoadClip(std::size_t index) {
    auto load = engine::LoadAudioClip(clips[index].references);
    co_await load;
    // The list is public and may have shrunk during the wait, so the index is checked again before
    // it is used.
    if (index >= clips.size()) co_return;
    if (load->failed() || !load->result || !*load->result) clips[index].Failed = true;
    else clips[index].Clip = *load->result;
}

void BackgroundMusic::PlayMusic(MusicType type, float volume, float time, float delay) {
    if (type == _currentType) return;
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].type == type) {
            // Recorded before the clip is ready, so asking again for a track that is still loading
            // starts no second fade.
            _currentType = type;
            StartRoutine(CrossFade(i, volume, time, delay));
            return;
        }
}

engine::Routine BackgroundMusic::CrossFade(std::size_t index, float volume, float time, float delay) {
    if (sources.size() < 2) co_return;
    // Kept by value, since the entry may be gone after the waits below and the type is still
    // needed for the checks and the log.
    const MusicType type = clips[index].type;
    co_await engine::Until([this, index] { return index >= clips.size() || clips[index].Clip || clips[index].Failed; });
    if (index >= clips.size() || !clips[index].Clip) {
        // A track that cannot load is forgotten, so the old one goes on and may be asked for again.
        engine::Log::Warningf("BackgroundMusic: track {} could not load", MusicTypeName(type));
        // With Normal playing and Fast failing, the request returns to Normal. If another track
        // was asked for meanwhile, that newer request stands.
        if (_currentType == type) _currentType = _playingType;
        co_return;
    }
    // A later request overtook this one while it waited.
    if (_currentType != type) co_return;
    // Where sound is heard, the track renders when it is about to start (at once when silent).
    if (!engine::AudioSystem::IsReady(clips[index].Clip)) {
        co_await engine::Until([this, index] { return index >= clips.size() || engine::AudioSystem::IsReady(clips[index].Clip); });
        // The second wait gives later requests another chance to overtake, hence the repeated
        // check.
        if (index >= clips.size() || _currentType != type) co_return;
    }

    // The counter only grows and the remainder picks the source: with two sources and a count of
    // 3, source 1 fades out and source 0 fades in.
    const int n = int(sources.size());
    const int c = _currentSource;
    engine::Ref<engine::AudioSource> outgoing = sources[std::size_t(c % n)];
    engine::Ref<engine::AudioSource> incoming = sources[std::size_t((c + 1) % n)];
    ++_currentSource;
    _currentVolume = volume;
    _playingType = type;
    if (!incoming || !outgoing) co_return;

    incoming->SetClip(clips[index].Clip);
    incoming->Play();
    engine::Log::Infof("BackgroundMusic: track {} starts", MusicTypeName(type));

    // A fade still running gives way: this one takes every source from where it stands.
    if (_fade.IsActive()) _fade.Kill();
    // The tween reads the volume through the source itself, so it can begin at whatever level an
    // interrupted fade left. Both lambdas hold a Ref and test it, because the source may be
    // destroyed while the tween runs.
    auto volumeTween = [](engine::Ref<engine::AudioSource> s, float to, float seconds) {
        return engine::Tween::To([s] { return s ? s->volume() : 0.0f; },
                                 [s](float v) {
                                     if (s) s->SetVolume(v);
                                 },
                                 to, seconds)
            .SetEase(engine::Ease::Linear);
    };
    engine::Sequence fade = engine::Tween::NewSequence();
    fade.Append(volumeTween(outgoing, 0, time));
    // With music switched off the target is 0: the track runs unheard, and SetMute can bring it up
    // later without restarting it.
    fade.Join(volumeTween(incoming, _currentVolume * _mute, time));
    // Sources left audible by an interrupted fade. With just two sources this stays empty, as both
    // already have a role.
    std::vector<engine::Ref<engine::AudioSource>> others;
    for (auto& s : sources)
        if (s && s != incoming && s != outgoing && s->volume() > 0) {
            fade.Join(volumeTween(s, 0, time));
            others.push_back(s);
        }
    // Sources stop only once the fade is complete, so the old track is not cut off while still
    // audible.
    fade.SetEase(engine::Ease::Linear).SetDelay(delay).SetLink(&gameObject()).OnComplete([outgoing, others] {
        if (outgoing) outgoing->Stop();
        for (auto& s : others)
            if (s) s->Stop();
    });
    _fade = fade;
}

void BackgroundMusic::SetMute() {
    const auto& settings = SaveManager::Settings();
    engine::AudioSystem::SetListenerVolume(settings.sound ? 1.0f : 0.0f);
    _mute = settings.music ? 1.0f : 0.0f;
    for (auto& s : sources)
        if (s) s->SetVolume(_mute * _currentVolume);
}

} // namespace Quorrel::Frolix::General::Common
