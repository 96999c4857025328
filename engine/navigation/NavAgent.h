#pragma once
// A path planner for a pawn the game moves itself. It never writes a transform or a body: the
// game tells it where the pawn is (SetNextPosition) and reads desiredVelocity to steer.
//
// A path is planned when the destination is set, so remainingDistance and desiredVelocity hold
// in that same frame; it is planned again when the surface's data swaps, when the pawn leaves
// the corridor, or when the mask or costs change. A destination off the mesh plans to the
// nearest reachable point. Off the mesh, the agent's position stays at the nearest mesh point.
//
// Paths are planned whether the agent is enabled or not; a disabled agent only reports a zero
// desired velocity.
//
// Avoidance between agents is not simulated: avoidancePriority is stored for the game to read,
// but agents do not steer around each other (pawns collide through physics instead).
#include <array>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/navigation/NavAreas.h"

namespace engine {

class NavSurface;

class NavAgent : public Behaviour {
public:
    NavAgent();
    ~NavAgent() override;

    // The surface planned on; null: the first enabled surface with data.
    Ref<NavSurface> surface;
    float speed = 3.5f;
    float acceleration = 8.f;
    float angularSpeed = 120.f;
    float stoppingDistance = 0.f;
    int avoidancePriority = 50;
    // Kept for scene data; the agent never moves, turns or tilts anything.
    bool updatePosition = false, updateRotation = false, updateUpAxis = false;

    // Plans at once; false when there is no mesh or no path (the agent then has no path).
    bool SetDestination(Vec2 target);
    Vec2 destination() const { return _destination; }
    void ResetPath();
    bool hasPath() const;
    bool pathPartial() const { return _partial; }

    // Where the pawn is now (each frame); held at the nearest mesh point when off it.
    void SetNextPosition(Vec2 position);
    Vec2 nextPosition() const { return _position; }
    // Moves the agent to a point without walking; replans to the destination.
    bool Warp(Vec2 position);

    // Towards the next corner at `speed`; zero when stopped, disabled, without a path, or within
    // the stopping distance of the end.
    Vec2 desiredVelocity() const;
    // Along the path; 0 without one.
    float remainingDistance() const;
    // Corners from the agent's position to the end of the path.
    const std::vector<Vec2>& corners() const;
    Vec2 steeringTarget() const;

    bool isStopped() const { return _stopped; }
    void SetStopped(bool stopped) { _stopped = stopped; }
    void Stop() { _stopped = true; }
    void Resume() { _stopped = false; }

    int areaMask() const { return _areaMask; }
    void SetAreaMask(int mask);
    float GetAreaCost(int area) const;
    void SetAreaCost(int area, float cost);
    // The surface's agent radius.
    float radius() const;

    static const std::vector<NavAgent*>& All();

protected:
    void OnEnable() override;

private:
    struct Impl;
    NavSurface* Surface() const;
    void Sync() const;
    void Plan() const;
    void UpdateCorners() const;

    std::unique_ptr<Impl> _impl;
    Vec2 _destination{};
    mutable Vec2 _position{};
    bool _hasDestination = false;
    bool _positionKnown = false;
    mutable bool _partial = false;
    bool _stopped = false;
    int _areaMask = NavAreas::AllAreas;
    std::array<float, NavAreas::Count> _costs{};
    std::array<bool, NavAreas::Count> _ownCost{};
};

} // namespace engine
