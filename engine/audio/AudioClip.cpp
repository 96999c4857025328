/*
 * Holds a sound's samples, either handed in or made later by a callback. The sample count is fixed
 * at construction, so the length is known without rendering; Samples runs the callback under a
 * mutex and publishes the result through an atomic flag.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> nextClipId{1};
std::atomic<std::uint64_t> renders{0};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : _name(std::move(name)), _sampleCount(samples.size()), _frequency(frequency > 0 ? frequency : 1),
      _id(nextClipId++), _samples(std::move(samples)), _rendered(true) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, int frequency, Renderer render)
    : _name(std::move(name)), _sampleCount(sampleCount), _frequency(frequency > 0 ? frequency : 1),
      _id(nextClipId++), _render(std::move(render)), _rendered(!_render) {
    // Without a callback the clip is silence of the given length and counts as rendered from the
    // start.
    if (!_render) _samples.assign(_sampleCount, 0.0f);
}

const std::vector<float>& AudioClip::Samples() const {
    if (IsRendered()) return _samples;
    std::lock_guard lock(_renderMutex);
    // Another thread may have rendered while this one waited for the lock.
    if (!_rendered.load(std::memory_order_relaxed)) {
        _samples = _render();
        // The length was told before the samples existed; players rely on it.
        _samples.resize(_sampleCount, 0.0f);
        _render = nullptr;
        ++renders;
        // Stored last: a reader that sees true through IsRendered also sees the finished samples.
        _rendered.store(true, std::memory_order_release);
    }
    return _samples;
}

std::uint64_t AudioClip::RenderCount() { return renders.load(); }

} // namespace engine
