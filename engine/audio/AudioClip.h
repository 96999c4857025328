#pragma once
// A sound's samples: mono floats at a fixed rate, made by the synthesiser or handed in by code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int frequency);

    const std::string& Name() const { return _name; }
    // Seconds.
    float Length() const { return _frequency > 0 ? float(_samples.size()) / float(_frequency) : 0.0f; }
    int Frequency() const { return _frequency; }
    int Channels() const { return 1; }
    int SampleCount() const { return int(_samples.size()); }
    const std::vector<float>& Samples() const { return _samples; }
    AudioDataLoadState LoadState() const { return _state; }
    // Unique per clip object; backends key their converted copies by it.
    std::uint64_t Id() const { return _id; }

private:
    std::string _name;
    std::vector<float> _samples;
    int _frequency;
    AudioDataLoadState _state = AudioDataLoadState::Loaded;
    std::uint64_t _id;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
