#pragma once
// Sorting layers: named bands that world renderers draw in, back to front in list order.
// "Default" is always in the list (first unless the list places it elsewhere). The list is a
// project setting, so it survives World::Reset; tests call Reset.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    static constexpr const char* kDefault = "Default";

    // Replaces the list; "Default" is put first when missing, repeated names are dropped.
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& Layers();
    static bool Has(std::string_view name);
    // Position in the list; an unknown name logs one error and sorts as "Default".
    static int IndexOf(std::string_view name);
    // Back to { "Default" }.
    static void Reset();
};

} // namespace engine
