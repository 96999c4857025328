/*
 * Holds one table of area names and default costs that all callers share, built with its defaults
 * on first use. Reads of an area outside 0 to 31 give a neutral answer, and writes to one change
 * nothing. A world reset puts the defaults back.
 */
#include "engine/navigation/NavAreas.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct AreaTable {
    std::array<std::string, NavAreas::Count> names;
    std::array<float, NavAreas::Count> costs;
    AreaTable() { Defaults(); }
    void Defaults() {
        names.fill({});
        costs.fill(1.f);
        names[NavAreas::Walkable] = "Walkable";
        names[NavAreas::Jump] = "Jump";
        costs[NavAreas::Jump] = 2.f;
    }
};

AreaTable& T() {
    static AreaTable t;
    // Runs once, on the first use of the table, so the reset hook is added a single time.
    static const bool hooked = (World::AddHook(Phase::Reset, [] { NavAreas::Reset(); }), true);
    (void)hooked;
    return t;
}

bool Valid(int area) { return area >= 0 && area < NavAreas::Count; }

} // namespace

int NavAreas::GetAreaFromName(const std::string& name) {
    // Unnamed areas hold empty names, so without this test an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    auto& t = T();
    for (int i = 0; i < Count; ++i)
        if (t.names[std::size_t(i)] == name) return i;
    return -1;
}

std::string NavAreas::GetAreaName(int area) { return Valid(area) ? T().names[std::size_t(area)] : std::string(); }

bool NavAreas::SetAreaName(int area, const std::string& name) {
    if (!Valid(area)) return false;
    T().names[std::size_t(area)] = name;
    return true;
}

float NavAreas::GetAreaCost(int area) { return Valid(area) ? T().costs[std::size_t(area)] : 1.f; }

void NavAreas::SetAreaCost(int area, float cost) {
    if (!Valid(area)) return;
    // The negated test also catches NaN, which a plain "below 1" test would let through.
    if (!(cost >= 1.f)) {
        Log::Warningf("Navigation area {} cost {} is below 1; using 1", area, cost);
        cost = 1.f;
    }
    T().costs[std::size_t(area)] = cost;
}

int NavAreas::MaskOf(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names) {
        int a = GetAreaFromName(n ? n : "");
        if (a < 0) Log::Warningf("Unknown navigation area \"{}\"", n ? n : "");
        else mask |= Bit(a);
    }
    return mask;
}

void NavAreas::Reset() { T().Defaults(); }

} // namespace engine
