#include "engine/audio/AudioClip.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : _name(std::move(name)), _samples(std::move(samples)), _frequency(frequency > 0 ? frequency : 1),
      _id(nextClipId++) {}

} // namespace engine
