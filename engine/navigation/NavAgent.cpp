/*
 * Keeps an agent's position on a navigation surface and its route to a destination. Plan snaps the
 * position to the mesh and finds a corridor of polygons, and UpdateCorners reduces that to the
 * points to walk through. Setters for costs and mask only mark the plan dirty; readers such as
 * corners() call Sync, which replans when needed, while SetDestination and Warp plan at once. The
 * caller moves the agent and reports each step through SetNextPosition, which trims the corridor
 * or replans.
 */
#include "engine/navigation/NavAgent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavDetail.h"
#include "engine/navigation/NavSurface.h"

namespace engine {

using namespace nav_detail;

namespace {
// A local static is built on first use, so an agent created during static initialisation finds the
// list ready. It holds plain pointers that own nothing, which is why the destructor must remove
// its entry.
std::vector<NavAgent*>& Agents() {
    static std::vector<NavAgent*> a;
    return a;
}
} // namespace

struct NavAgent::Impl {
    // Weak, so that an old plan does not keep replaced data alive. The polygon references below
    // belong to this data.
    std::weak_ptr<NavData> data;  // the data the path was planned on
    unsigned version = ~0u;
    // Only compared with the current surface, never dereferenced, so it may outlive the object it
    // points to.
    const NavSurface* surface = nullptr;
    std::vector<dtPolyRef> polys;
    Vec2 end{};
    std::vector<Vec2> corners;
    bool dirty = true;  // plan before the next read
};

NavAgent::NavAgent() : _impl(std::make_unique<Impl>()) { Agents().push_back(this); }

NavAgent::~NavAgent() {
    auto& a = Agents();
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
}

const std::vector<NavAgent*>& NavAgent::All() { return Agents(); }

void NavAgent::OnEnable() {
    // The transform is read only while no position is known; enabling again keeps the position
    // held so far.
    if (!_positionKnown) {
        _position = transform().position().xy();
        _positionKnown = true;
    }
}

NavSurface* NavAgent::Surface() const {
    // An assigned surface is final: while it has no data the agent has none, and the search below
    // is not tried.
    if (NavSurface* s = surface.Get()) return s->HasData() ? s : nullptr;
    for (NavSurface* s : NavSurface::All())
        if (s->HasData() && s->isActiveAndEnabled()) return s;
    return nullptr;
}

float NavAgent::radius() const {
    NavSurface* s = surface.Get();
    if (!s && !NavSurface::All().empty()) s = NavSurface::All().front();
    return s ? s->agentRadius : 0.f;
}

float NavAgent::GetAreaCost(int area) const {
    if (area < 0 || area >= NavAreas::Count) return 1.f;
    // The flag separates an agent's own cost from the shared one, which is looked up at each call.
    return _ownCost[std::size_t(area)] ? _costs[std::size_t(area)] : NavAreas::GetAreaCost(area);
}

void NavAgent::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= NavAreas::Count) return;
    // Costs below 1 are raised to 1, so 0.25 is stored as 1.
    _costs[std::size_t(area)] = std::max(1.f, cost);
    _ownCost[std::size_t(area)] = true;
    _impl->dirty = true;
}

void NavAgent::SetAreaMask(int mask) {
    if (mask == _areaMask) return;
    _areaMask = mask;
    _impl->dirty = true;
}

// Replans when the destination, the filter or the surface's data changed since the last plan.
void NavAgent::Sync() const {
    Impl& m = *_impl;
    NavSurface* s = Surface();
    if (!s) {
        m.polys.clear();
        m.corners.clear();
        m.data.reset();
        // Clearing the pointer makes the comparison below fail once a surface is back, which
        // triggers a new plan; the destination is kept meanwhile.
        m.surface = nullptr;
        return;
    }
    // A different surface, a new data version or released data each make the stored polygon
    // references unusable.
    if (m.surface != s || m.version != s->dataVersion() || m.data.expired()) m.dirty = true;
    if (m.dirty) Plan();
}

void NavAgent::Plan() const {
    Impl& m = *_impl;
    // Cleared before the search, so a destination without a path is not searched again on each
    // read, only after something changes.
    m.dirty = false;
    m.polys.clear();
    m.corners.clear();
    _partial = false;
    NavSurface* s = Surface();
    m.surface = s;
    if (!s) return;
    const auto& data = s->data();
    m.data = data;
    m.version = s->dataVersion();
    float costs[NavAreas::Count];
    for (int a = 0; a < NavAreas::Count; ++a) costs[a] = GetAreaCost(a);
    dtQueryFilter filter = data->Filter(_areaMask, costs);
    Vec2 start;
    dtPolyRef ref = 0;
    // The wide search runs only when the near one finds nothing. If both fail, the position stays
    // where it was.
    if (data->Nearest(_position, data->StartExtent(), filter, ref, start) ||
        data->Nearest(_position, data->WholeExtent(), filter, ref, start))
        _position = start;
    // Without a destination, planning ends with the snapped position.
    if (!_hasDestination) return;
    bool partial = false;
    if (!data->FindPath(_position, _destination, filter, m.polys, start, m.end, partial)) {
        m.polys.clear();
        return;
    }
    _position = start;
    _partial = partial;
    UpdateCorners();
}

void NavAgent::UpdateCorners() const {
    Impl& m = *_impl;
    // lock() holds the data for the duration of the call; if it is gone, the corners are emptied.
    if (auto data = m.data.lock(); data && !m.polys.empty()) data->StraightPath(_position, m.end, m.polys, m.corners);
    else m.corners.clear();
}

bool NavAgent::SetDestination(Vec2 target) {
    _destination = target;
    _hasDestination = true;
    // A destination may be set before the first OnEnable, and planning needs a start.
    if (!_positionKnown) {
        _position = transform().position().xy();
        _positionKnown = true;
    }
    Plan();
    return !_impl->polys.empty();
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    _impl->polys.clear();
    _impl->corners.clear();
    _partial = false;
}

bool NavAgent::hasPath() const {
    Sync();
    return !_impl->corners.empty();
}

void NavAgent::SetNextPosition(Vec2 position) {
    _positionKnown = true;
    Impl& m = *_impl;
    NavSurface* s = Surface();
    if (!s) {
        _position = position;
        return;
    }
    // Must precede the corridor lookup, so that ref and the stored polygons come from the same
    // data.
    Sync();
    auto data = m.data.lock();
    if (!data) return;
    float costs[NavAreas::Count];
    for (int a = 0; a < NavAreas::Count; ++a) costs[a] = GetAreaCost(a);
    dtQueryFilter filter = data->Filter(_areaMask, costs);
    dtPolyRef ref = 0;
    Vec2 onMesh;
    // The second try reaches further: a StartExtent of 0.5 gives 3.
    if (!data->Nearest(position, data->StartExtent(), filter, ref, onMesh) &&
        !data->Nearest(position, 4 * data->StartExtent() + 1.f, filter, ref, onMesh))
        return;  // far off the mesh: hold the last mesh point
    _position = onMesh;
    if (!_hasDestination) return;
    // Still in the corridor: drop the polygons behind; else the corridor broke: plan again.
    auto it = std::find(m.polys.begin(), m.polys.end(), ref);
    if (it == m.polys.end()) {
        Plan();
        return;
    }
    // In a corridor A, B, C, D with the agent now in C, this leaves C, D, and the corners are
    // recomputed from the new position.
    m.polys.erase(m.polys.begin(), it);
    UpdateCorners();
}

bool NavAgent::Warp(Vec2 position) {
    _position = position;
    _positionKnown = true;
    Plan();
    // Tells whether a surface is available, not whether a path was found; a destination set
    // earlier is kept and planned for again.
    return Surface() != nullptr;
}

const std::vector<Vec2>& NavAgent::corners() const {
    Sync();
    return _impl->corners;
}

float NavAgent::remainingDistance() const {
    // Has to come before _position is read, because the Sync inside may replan and snap the
    // position.
    const auto& c = corners();
    if (c.empty()) return 0;
    // From (0, 0) with corners (0, 0), (3, 4) and (3, 10) the sum is 0 + 5 + 6 = 11.
    float d = Vec2::Distance(_position, c.front());
    for (std::size_t i = 1; i < c.size(); ++i) d += Vec2::Distance(c[i - 1], c[i]);
    return d;
}

Vec2 NavAgent::steeringTarget() const {
    const auto& c = corners();
    // Corners within 1e-4 units of the agent are passed over, as they give no usable direction.
    for (Vec2 p : c)
        if ((p - _position).SqrLength() > 1e-8f) return p;
    return c.empty() ? _position : c.back();
}

Vec2 NavAgent::desiredVelocity() const {
    if (_stopped || !isActiveAndEnabled()) return {};
    const auto& c = corners();
    if (c.empty()) return {};
    const float remaining = remainingDistance();
    // The small floor still stops the agent at the end of the path when stoppingDistance is 0.
    // Until then it is asked to move at full speed, with no slowing down.
    if (remaining <= std::max(stoppingDistance, 1e-3f)) return {};
    return (steeringTarget() - _position).Normalized() * speed;
}

} // namespace engine
