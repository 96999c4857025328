#pragma once
// A sound's samples: mono floats at a fixed rate, made by the synthesiser or handed in by code.
// A synthesised clip knows its length at once and renders its samples the first time something
// reads them, so the bookkeeping of a silent run never pays for synthesis.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip {
public:
    using Renderer = std::function<std::vector<float>()>;

    AudioClip(std::string name, std::vector<float> samples, int frequency);
    // Samples made on first use by `render`, which gives exactly `sampleCount` of them.
    AudioClip(std::string name, std::size_t sampleCount, int frequency, Renderer render);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Seconds.
    float Length() const { return _frequency > 0 ? float(_sampleCount) / float(_frequency) : 0.0f; }
    int Frequency() const { return _frequency; }
    int Channels() const { return 1; }
    int SampleCount() const { return int(_sampleCount); }
    // Renders the samples on the first call (from any thread; once).
    const std::vector<float>& Samples() const;
    bool IsRendered() const { return _rendered.load(std::memory_order_acquire); }
    AudioDataLoadState LoadState() const { return _state; }
    // Unique per clip object; backends key their converted copies by it.
    std::uint64_t Id() const { return _id; }

    // Clips rendered on first use in this process, for tests and benchmarks.
    static std::uint64_t RenderCount();

private:
    std::string _name;
    std::size_t _sampleCount;
    int _frequency;
    AudioDataLoadState _state = AudioDataLoadState::Loaded;
    std::uint64_t _id;
    mutable std::vector<float> _samples;
    mutable Renderer _render;
    mutable std::mutex _renderMutex;
    mutable std::atomic<bool> _rendered{false};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
