#pragma once
// The pieces of the Cosmos board: the cosmonaut on the shared walker (an idle pose, hops over
// the platforms it passes, a death that slides it into the trap), the numbered platforms that
// hold one cosmonaut and light up as a move's path, the broken platform that opens as the trap,
// the ship that takes the winner away, and the drifting planets of the backdrop.
#include <string>
#include <vector>

#include "core/Players.h"
#include "core/avatar/Animator.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Gradient.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/BoardWalker.h"

namespace Quorrel::Frolix::Puzzles::Cosmos {

using General::Enums::Players;
class Platform;

// A seat's cosmonaut: its tap target tagged "Player" is its walker's body.
class Cosmoser : public engine::Behaviour {
public:
    static constexpr const char* TapTag = "Player";
    // Sorting steps a walking cosmonaut is raised by, above every standing one.
    static constexpr int WalkingRaise = 2000;

    // Designer-set.
    engine::Ref<BoardWalker> walker;
    float dieDuration = 1;
    float jumpDuration = 0.5f;

    Players Player() const { return walker ? walker->player : Players::Blue; }
    engine::Transform* Body() const { return walker ? walker->Body() : &const_cast<Cosmoser*>(this)->transform(); }
    engine::Vec2 Point() const { return walker ? walker->Point() : engine::Vec2{}; }
    float Rotation() const { return walker ? walker->Rotation() : 0.f; }
    bool IsMoving() const { return walker && walker->IsMoving(); }
    bool IsCompleted() const { return !walker || walker->IsCompleted(); }
    bool Active() const { return _active; }
    void SetActive(bool active);
    bool Jumping() const { return _jumpingTimer > 0; }
    float JumpLeft() const { return _jumpingTimer; }
    bool RendersUpper() const { return _rendersUpper; }

    // Loads the look where the scene put the cosmonaut; it stands idle until it is Active.
    engine::Routine Init(std::string playerId);
    void PlaceTo(engine::Vec2 point, float rotation);
    void MoveTo(engine::Vec2 point, float rotation);
    void Win();
    void ActivateAgent();
    void StartJump();
    void EndJump();
    void OnUpdate(float deltaTime);
    void OnFixedUpdate(float deltaTime);
    // Slides into `point`, shrinking and freezing, then leaves the board for good.
    engine::Routine Die(engine::Vec3 point);
    // Off, with its shadow.
    void Hide();

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // A cosmonaut with its walker, shadow and tap collider under `parent` at `at`.
    static Cosmoser* Create(engine::Transform* parent, Players player, engine::Vec2 at, float rotation);

private:
    General::Common::Animator* AnimatorOf() const;
    void RaiseSprites(int by);
    // The walker's arrival: shadow, hop and sorting as when standing.
    void Arrived();

    bool _active = false;
    bool _rendersUpper = false;
    float _jumpingTimer = 0;
};

// One numbered place of the row; it holds at most one cosmonaut.
class Platform : public engine::Behaviour {
public:
    static constexpr const char* TapTag = "TapJump";

    // Designer-set.
    engine::Ref<engine::Transform> body;
    float direction = 0;
    int number = 0;
    engine::Ref<engine::SpriteRenderer> lightRenderer;
    float transitionDuration = 0.25f;

    int Number() const { return number; }
    engine::Transform* Body() const { return body ? body.Get() : &const_cast<Platform*>(this)->transform(); }
    engine::Vec2 Position() const;
    float Direction() const { return direction; }
    Cosmoser* GetCosmoser() const { return _cosmoser.Get(); }

    bool AddCosmoser(Cosmoser& cosmoser);
    // Frees the platform when its occupant is of the same seat colour.
    bool RemoveCosmoser(const Cosmoser& cosmoser);
    void Clear() { _cosmoser = {}; }
    // A new fade replaces the running one.
    virtual void StartLight(engine::Color color);
    virtual void StopLight();
    engine::Routine LightAnimation(engine::Color color, bool isOn);

private:
    engine::Ref<Cosmoser> _cosmoser;
    engine::RoutineHandle _lightAnimation;
};

// A platform that can open as the trap: its parts slide apart.
class PlatformBroken : public Platform {
public:
    std::vector<engine::Ref<engine::Transform>> parts;

    bool Opened() const { return _opened; }
    engine::Routine Open(float duration);
    engine::Routine Close(float duration);
    // Started on the platform itself; an opening or closing replaces the one under way, so the
    // same trap closed and opened at once ends open.
    void StartOpen(float duration);
    void StartClose(float duration);

private:
    void SetParts(float a);
    bool _opened = false;
    engine::RoutineHandle _animation;
};

// The last platform and the goal: closes its door and flies off with the winner.
class Ship : public Platform {
public:
    engine::Ref<engine::Transform> doorBody;
    engine::Vec3 closeDoorScale{0, 1, 1};
    float closeDoorDuration = 0.5f;
    float flyMaxSpeed = 10;       // units per frame
    float flyAcceleration = 2.5f;  // per second, added each frame
    engine::Ref<engine::SpriteRenderer> bodyRenderer;

    void StartLight(engine::Color) override {}
    void StopLight() override {}
    void FinishFly();
    engine::Routine FinishFlyAsync();
    float FlySpeed() const { return _speed; }
    bool Flying() const { return _flying; }

private:
    float _speed = 0;
    bool _flying = false;
};

// The drifting planets of the backdrop, spread over a grid of cells and wrapping round inside
// a rectangle centred on their parent.
class Planets : public engine::Behaviour {
public:
    struct PlanetData {
        std::string sprite;
        engine::Gradient color;
        engine::Vec2 minMaxSize{0.5f, 1};
        engine::Vec2 minMaxSpeed{0.1f, 0.3f};
    };
    struct Planet {
        engine::Ref<engine::Transform> transform;
        engine::Vec2 velocity{};
    };

    // Designer-set.
    engine::Ref<engine::Transform> planetsParent;
    std::vector<PlanetData> planetData;
    engine::Vec2 backgroundSize{64, 36};

    engine::Transform* Body() const { return planetsParent ? planetsParent.Get() : &const_cast<Planets*>(this)->transform(); }
    bool Initialized() const { return _initialized; }
    std::vector<Planet>& Made() { return _planets; }
    void Initialize();
    void MovePlanets(float deltaTime);
    // The cell grid: columns for `records` records, and the cell's size.
    static int Columns(int records);

private:
    bool _initialized = false;
    std::vector<Planet> _planets;
};

} // namespace Quorrel::Frolix::Puzzles::Cosmos
