/*
 * Turns the UFOs' particle trails into trigger edge colliders for the bots' rays. Initialize
 * stores the UFOs and fills a pool; every refreshCounter-th OnUpdate then empties the colliders in
 * use and lays new chains from the living dots, so between rebuilds the edges lag a little behind
 * the trails. Colliders are handed out by index from zero at each rebuild, and the pool grows when
 * the chains outnumber it.
 */
#include "games/survival/cosmos/CosmoController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "games/survival/cosmos/Ufo.h"

namespace Quorrel::Frolix::Games::Cosmos {

using engine::Vec2;

namespace {

float Distance(Vec2 a, Vec2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

} // namespace

void CosmoController::Initialize(std::vector<engine::Ref<Ufo>> ufos) {
    // The rebuild takes the frame count modulo the one and steps through the dots by the other.
    if (refreshCounter <= 0) {
        engine::Log::Warningf("Cosmos: the trail edges' refresh counter {} is not positive; {} is used", refreshCounter,
                              DefaultRefreshCounter);
        refreshCounter = DefaultRefreshCounter;
    }
    if (escapeCounter <= 0) {
        engine::Log::Warningf("Cosmos: the trail edges' escape counter {} is not positive; {} is used", escapeCounter,
                              DefaultEscapeCounter);
        escapeCounter = DefaultEscapeCounter;
    }
    _ufos = std::move(ufos);
    _counter = 0;
    GeneratePool();
    _initialized = true;
}

void CosmoController::GeneratePool() {
    // Four UFOs with a startCount of 3 give 12 colliders.
    const int count = int(_ufos.size()) * startCount;
    for (int i = 0; i < count; ++i) CreateEdgeCollider2D();
}

engine::EdgeCollider2D* CosmoController::CreateEdgeCollider2D() {
    engine::Transform* parent = parentBody ? parentBody.Get() : &transform();
    auto* go = engine::GameObject::Create("Edge Collider 2D", parent);
    go->SetActive(false);
    // Untagged, on the default layer: the rays find it, a UFO crossing it is not harmed.
    auto* edge = go->AddComponent<engine::EdgeCollider2D>();
    edge->SetTrigger(true);
    _edgeColliders.emplace_back(edge);
    return edge;
}

void CosmoController::OnUpdate(float) {
    if (!_initialized) return;
    ++_counter;
    if (_counter % refreshCounter != 0) return;
    // Clearing comes first because a rebuild with fewer chains than the last would leave old edges
    // standing at the higher indexes.
    ClearEdges();
    PrepareEdges();
}

void CosmoController::ClearEdges() {
    for (auto& ref : _edgeColliders) {
        engine::EdgeCollider2D* edge = ref.Get();
        if (!edge || edge->points().empty() || !edge->gameObject().activeSelf()) continue;
        edge->SetPoints({});
        edge->gameObject().SetActive(false);
    }
}

// Takes the particles by value because it sorts them. The field wraps at the view's edges, so two
// neighbouring dots can lie a whole view apart, and joining them would draw an edge across the
// field. With dots at x = 0, 1, 2, 10, 11, a step of 1 and a limit of 3, the chains are 0-1-2 and
// 10-11.
std::vector<std::vector<Vec2>> CosmoController::EdgeChains(std::vector<engine::Particle> particles, int escapeCounter,
                                                           float nextEdgeDistance) {
    std::vector<std::vector<Vec2>> chains;
    if (particles.size() < 2) return chains;
    const int step = std::max(1, escapeCounter);
    // The newest dot, next to the UFO, first.
    std::stable_sort(particles.begin(), particles.end(), [](const engine::Particle& a, const engine::Particle& b) {
        return a.remainingLifetime > b.remainingLifetime;
    });
    std::vector<Vec2> points{particles[0].position.xy()};
    Vec2 prev = points[0];
    const int n = int(particles.size());
    for (int i = 1; i < n; i += step) {
        const Vec2 q = particles[std::size_t(i)].position.xy();
        if (Distance(prev, q) > nextEdgeDistance) {
            if (points.size() >= 2) chains.push_back(std::move(points));
            points = {};  // a single point left behind is dropped
        }
        points.push_back(q);
        prev = q;
    }
    // Stepping can miss the oldest dot: with 9 dots and a step of 3 the loop takes 0, 1, 4 and 7,
    // and dot 8 is added here. The distance test avoids doubling a dot already taken.
    const Vec2 last = particles.back().position.xy();
    if (Distance(last, prev) > 0.001f) points.push_back(last);
    if (points.size() >= 2) chains.push_back(std::move(points));
    return chains;
}

void CosmoController::PrepareEdges() {
    // Runs on across all UFOs, so no two chains share a collider.
    int k = 0;
    for (auto& ref : _ufos) {
        const Ufo* ufo = ref.Get();
        const UfoTrail* trail = ufo ? ufo->GetUfoTrail() : nullptr;
        const engine::ParticleSystem* ps = trail ? trail->Particles() : nullptr;
        if (!ps || ps->particleCount() < 2) continue;
        for (auto& chain : EdgeChains(ps->particles(), escapeCounter, nextEdgeDistance))
            ApplyPointsToCollider(k++, std::move(chain));
    }
}

void CosmoController::ApplyPointsToCollider(int index, std::vector<Vec2> points) {
    // The index rises by one per chain, so when it passes the pool's end the new collider is
    // appended at exactly that index.
    engine::EdgeCollider2D* edge =
        index < int(_edgeColliders.size()) ? _edgeColliders[std::size_t(index)].Get() : CreateEdgeCollider2D();
    // A collider that no longer exists costs only its chain, which is left out of this rebuild.
    if (!edge) return;
    edge->SetPoints(std::move(points));
    edge->gameObject().SetActive(true);
}

} // namespace Quorrel::Frolix::Games::Cosmos
