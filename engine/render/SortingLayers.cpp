/*
 * Holds the one list of layer names and turns a name into its position, which the render pipeline
 * sorts by; each change of the list also forgets which unknown names were reported.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"

namespace engine {
namespace {
struct State {
    std::vector<std::string> layers{SortingLayers::kDefault};
    std::set<std::string, std::less<>> reported;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void SortingLayers::SetLayers(std::vector<std::string> names) {
    std::vector<std::string> out;
    for (auto& n : names)
        if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(std::move(n));
    // Keeps "Default" in the list at all times, as IndexOf falls back to it: {"Back", "Front"}
    // becomes {"Default", "Back", "Front"}.
    if (std::find(out.begin(), out.end(), kDefault) == out.end()) out.insert(out.begin(), kDefault);
    S().layers = std::move(out);
    S().reported.clear();
}

const std::vector<std::string>& SortingLayers::Layers() { return S().layers; }

bool SortingLayers::Has(std::string_view name) {
    const auto& l = S().layers;
    return std::find(l.begin(), l.end(), name) != l.end();
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& l = S().layers;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return int(i);
    // The insert succeeds only the first time, so a renderer with a bad name does not log on every
    // frame.
    if (S().reported.insert(std::string(name)).second)
        Log::Errorf("Unknown sorting layer \"{}\": drawn in \"{}\"", name, kDefault);
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == kDefault) return int(i);
    return 0;
}

void SortingLayers::Reset() {
    S().layers = {kDefault};
    S().reported.clear();
}

} // namespace engine
