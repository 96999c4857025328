/*
 * Looks up layers by name and number in one table of 32 names that the methods share. GetMask goes
 * through NameToLayer for each name, so a slot renamed by SetLayerName counts in later masks.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/base/Log.h"

namespace engine {
namespace {

// The layers the scenes use. 0..7 follow the usual built-in slots; the game's own start at 8.
std::array<std::string, LayerMask::LayerCount>& Names() {
    static std::array<std::string, LayerMask::LayerCount> names = [] {
        std::array<std::string, LayerMask::LayerCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Walkable";
        n[9] = "Arrow";
        n[10] = "Road";
        n[11] = "Active";
        n[12] = "Always Top";
        n[13] = "Road Ignore";
        return n;
    }();
    return names;
}

} // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Without this check an empty name would match the first unnamed slot, 3.
    if (name.empty()) return -1;
    const auto& n = Names();
    // Names need not be unique; the lowest index wins.
    for (int i = 0; i < LayerCount; ++i)
        if (n[std::size_t(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return {};
    return Names()[std::size_t(layer)];
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* name : names) {
        // A null name becomes empty, so it is logged and skipped like an unknown one.
        int layer = NameToLayer(name ? name : "");
        if (layer < 0) {
            Log::Warningf("Unknown layer name \"{}\"", name ? name : "");
            continue;
        }
        // "Walkable" and "Road" give 256 | 1024 = 1280.
        mask |= Bit(layer);
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= LayerCount) return false;
    Names()[std::size_t(layer)] = name;
    return true;
}

} // namespace engine
