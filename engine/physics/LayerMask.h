#pragma once
// Named object layers (0..31) and bit masks over them. The names are the contract between the
// code and the scene data; scenes can name the free slots with SetLayerName.
#include <initializer_list>
#include <string>

namespace engine {

class LayerMask {
public:
    static constexpr int LayerCount = 32;

    // -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing (and are logged).
    static int GetMask(std::initializer_list<const char*> names);
    // Names a free slot (or renames one); returns false for an index outside 0..31.
    static bool SetLayerName(int layer, const std::string& name);

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < LayerCount && (value >> layer) & 1; }
    static constexpr int Bit(int layer) { return layer >= 0 && layer < LayerCount ? int(1u << unsigned(layer)) : 0; }

    int value = 0;
};

} // namespace engine
