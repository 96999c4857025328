#pragma once
// Navigation areas: 32 numbered areas with names and default costs, and bit masks over them.
// No number is reserved as unwalkable: a pattern may paint any area and a query over all
// areas finds it. Obstacles are carved by sources whose area is NotWalkable instead.
#include <initializer_list>
#include <string>

namespace engine {

class NavAreas {
public:
    static constexpr int Count = 32;
    static constexpr int AllAreas = -1;    // mask of every area
    static constexpr int NotWalkable = -1; // source area that carves the mesh
    static constexpr int Walkable = 0;     // "Walkable"
    static constexpr int Jump = 1;         // "Jump"

    // -1 when no area has that name.
    static int GetAreaFromName(const std::string& name);
    // Empty for an unnamed or out-of-range area.
    static std::string GetAreaName(int area);
    static bool SetAreaName(int area, const std::string& name);
    // Default cost of moving one unit through the area (1 unless set); agents may override it.
    static float GetAreaCost(int area);
    static void SetAreaCost(int area, float cost);
    // Mask of the named areas; unknown names add nothing (and are logged).
    static int MaskOf(std::initializer_list<const char*> names);
    static constexpr int Bit(int area) { return area >= 0 && area < Count ? int(1u << unsigned(area)) : 0; }
    static constexpr bool InMask(int mask, int area) { return (Bit(area) & mask) != 0; }
    // Back to the default names and costs (World::Reset does it).
    static void Reset();
};

} // namespace engine
