/*
 * Turns a sound type into a clip and plays it on one shared source, at once or after a delay.
 * Awake fills in the source and the clip lists, Start launches one load per entry, and PlaySound
 * reads what those loads have delivered. Until an entry's clips are in place, requests for it are
 * dropped, not queued.
 */
#include "core/audio/SoundOneShot.h"

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::General::Common {

SoundOneShot* SoundOneShot::Create() {
    auto* go = engine::GameObject::Create("SoundOneShot");
    // The source goes on first, so Awake finds it on the object and need not add another.
    go->AddComponent<engine::AudioSource>()->playOnAwake = false;
    return go->AddComponent<SoundOneShot>();
}

void SoundOneShot::Awake() {
    Singleton<SoundOneShot>::Awake();
    if (!audioSource) {
        audioSource = GetComponent<engine::AudioSource>();
        if (!audioSource) {
            auto* source = gameObject().AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
            audioSource = source;
        }
    }
    if (soundInfos.empty()) soundInfos = DefaultSoundInfos();
}

std::vector<SoundOneShot::SoundInfo> SoundOneShot::DefaultSoundInfos() {
    const auto& bank = engine::AudioSystem::Bank();
    std::vector<SoundInfo> infos;
    for (int i = 0; i < SoundTypeCount; ++i) {
        SoundInfo info;
        info.type = static_cast<SoundType>(i);
        const std::string base = std::string("sfx/") + SoundTypeName(info.type);
        info.references.push_back(base);
        // Variants count up from 2 and end at the first gap: with "sfx/Pop/2", "sfx/Pop/3" and
        // "sfx/Pop/5" in the bank, the last is not listed. The base name is added without asking
        // the bank.
        for (int variant = 2; bank.Contains(base + "/" + std::to_string(variant)); ++variant)
            info.references.push_back(base + "/" + std::to_string(variant));
        infos.push_back(std::move(info));
    }
    return infos;
}

void SoundOneShot::Start() {
    for (std::size_t i = 0; i < soundInfos.size(); ++i) StartRoutine(LoadClips(i));
}

engine::Routine SoundOneShot::LoadClips(std::size_t index) {
    ++_pendingLoads;
    // The destructor lowers the count however the coroutine ends, so no exit path can forget it.
    struct Done {
        int& pending;
        ~Done() { --pending; }
    } done{_pendingLoads};
    // All of an entry's clips are asked for at once, then awaited.
    std::vector<std::shared_ptr<engine::AsyncResult<engine::AudioClipPtr>>> loads;
    for (const auto& name : soundInfos[index].references) loads.push_back(engine::LoadAudioClip(name));
    std::vector<engine::AudioClipPtr> clips;
    // An entry without names counts as not loaded and keeps its empty list.
    bool ok = !loads.empty();
    // The loop goes on after a failure, so the pending count falls only when the remaining loads
    // have finished too.
    for (auto& load : loads) {
        co_await load;
        if (load->failed() || !load->result || !*load->result) ok = false;
        else clips.push_back(*load->result);
    }
    // A failed clip leaves its sound type silent; the load has logged why.
    if (ok && index < soundInfos.size()) soundInfos[index].Clips = std::move(clips);
}

void SoundOneShot::PlaySound(SoundType type, float volume, float delay) {
    const SoundInfo* info = nullptr;
    // With duplicate entries for a type, the first one wins.
    for (const auto& s : soundInfos)
        if (s.type == type) {
            info = &s;
            break;
        }
    if (!info || info->Clips.empty()) return;
    const auto& clips = info->Clips;
    // The variant comes from a generator of its own: whether the clips have loaded yet must not
    // shift the game's shared random numbers, or a seeded match would not replay.
    static engine::Xoshiro128 variants = [] {
        engine::Xoshiro128 g;
        g.Seed(0x50D5u);
        return g;
    }();
    // A lone clip draws no number; three clips draw an index from 0 to 2.
    engine::AudioClipPtr clip = clips.size() == 1 ? clips[0] : clips[std::size_t(variants.Below(clips.size()))];
    // A delay of exactly 0.01 still plays at once. The waiting routine owns its clip pointer, so
    // the clip outlives any change to the list.
    if (delay > 0.01f) StartRoutine(PlayDelayed(std::move(clip), volume, delay));
    else PlayNow(clip, volume);
}

void SoundOneShot::Play(SoundType type, float volume, float delay) {
    if (auto* s = Existing()) s->PlaySound(type, volume, delay);
}

engine::Routine SoundOneShot::PlayDelayed(engine::AudioClipPtr clip, float volume, float delay) {
    co_await engine::Seconds(delay);
    PlayNow(clip, volume);
}

void SoundOneShot::PlayNow(const engine::AudioClipPtr& clip, float volume) {
    if (audioSource) audioSource->PlayOneShot(clip, volume);
}

} // namespace Quorrel::Frolix::General::Common
