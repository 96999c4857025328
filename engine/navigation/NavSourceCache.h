#pragma once
// A list of navigation sources that the game keeps itself (a floor of tiles), so an update reads
// the list instead of collecting the world again. The surface it is aimed at reads its shapes on
// every build and update; HasChanges tells the game an update is due.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Task.h"
#include "engine/navigation/NavShape.h"

namespace engine {

class NavSurface;

class NavSourceCache : public Behaviour {
public:
    NavSourceCache();
    ~NavSourceCache() override;

    Ref<NavSurface> surface;

    // Adds (or replaces) the shape kept for `key`; `key` is only an identity, never dereferenced.
    void Add(const Object* key, NavShape shape);
    // False when nothing was kept for `key`.
    bool Remove(const Object* key);
    void Clear();
    bool Contains(const Object* key) const { return _sources.count(Key(key)) != 0; }
    int Count() const { return int(_sources.size()); }
    bool HasChanges() const { return _changed; }
    // Clears the change flag and asks the surface for an update (false at once without a surface).
    Task<bool> UpdateNavMesh();

    void CollectNavShapes(std::vector<NavSourceShape>& out) const;
    static const std::vector<NavSourceCache*>& All();

private:
    static std::uint64_t Key(const Object* o) { return o ? o->InstanceId() : 0; }
    std::map<std::uint64_t, NavShape> _sources;  // ordered by key: the same list on every run
    bool _changed = false;
};

} // namespace engine
