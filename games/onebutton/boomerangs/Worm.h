#pragma once
// A worm of Boomerangs: a column of segments on one of the worm lines, the head on top. It rises
// out of the ground at one side, crawls to the other while its segments sway, and sinks there.
// A boomerang that touches a crawling worm knocks off its lowest segment for a point and the
// segments above slide down; with two left, the next hit kills it and the head sinks.
#include <string>
#include <vector>

#include "core/Players.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/math/Curve.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "games/onebutton/boomerangs/BoomerangsTuning.h"

namespace Quorrel::Frolix::Games::Boomerangs {

class Boomerangs;
struct LineData;

// One segment's look: the sprite and its shadow under one object.
class WormPart : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> shadow;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    engine::GameObject& Go() const { return gameObject(); }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    engine::Transform* Shadow() const { return shadow.Get(); }
    bool IsActive() const { return gameObject().activeSelf(); }
    int SortOrder() const { return spriteRenderer ? spriteRenderer->sortingOrder : 0; }
    void SetSortOrder(int order) {
        if (auto* r = spriteRenderer.Get()) r->sortingOrder = order;
    }
};

class Worm : public engine::Behaviour {
public:
    // One segment slot, bottom first: its height and scale over the rise.
    struct Part {
        float shadowDistance = 0.2f;
        engine::Curve spawnPositionCurve = engine::Curve::Linear(0, -1, 1, 0);
        engine::Curve spawnScaleCurve = engine::Curve::Constant(0, 1, 1);
    };
    // The head's sinking when the worm dies.
    struct DiePart {
        float shadowDistance = 0.2f;
        engine::Curve diePositionCurve = engine::Curve::Linear(0, 0, 1, -1);
        engine::Curve dieScaleCurve = engine::Curve::Constant(0, 1, 1);
    };
    struct PartInfo {
        bool IsActive = true;  // not knocked off
        engine::Ref<WormPart> Worm;
        int PartIndex = 0;     // the slot whose curves it uses
        float Time = 0.5f;     // sway phase
    };

    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::ParticleSystem> dustParticleSystem;
    float dustEmissionCount = 20;
    engine::TemplateBuilder headPart;
    std::vector<engine::TemplateBuilder> parts;
    std::vector<Part> partsData;
    float spawnTime = 1;
    float destroyTime = 0.25f;
    DiePart diePart;
    float dieTime = 1;
    engine::Vec3 shadowOffset{-0.5f, 0.5f, 0};
    float shakeDistance = 0.1f;
    float shakeSpeed = 2;

    bool IsActive() const { return _isActive; }
    bool IsMoving() const { return _isMoving; }
    bool Busy() const { return _destroyPart; }
    LineDirection Direction() const { return _direction; }
    float Position() const { return Body()->position().x; }
    float MoveSpeed() const { return _moveSpeed; }
    const std::vector<PartInfo>& Parts() const { return _wormPartInfos; }
    int PartsLeft() const { return int(_wormPartInfos.size()) - _bottomIndex; }

    // Once, by the line set-up: the line's way and ends, and the segments built.
    void Init(Boomerangs& game, const LineData& line, engine::Vec2 moveSpeedRange);
    // Enters again at the line's start after `delay` seconds; nothing while it crawls.
    void Spawn(float delay);
    void MoveBody(float deltaTime);
    void ShakeParts(float deltaTime);

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    void Generate();
    void Clear();
    void SetDust(float rate);
    void PlaceShadow(const PartInfo& info, engine::Vec3 at, float distance);
    static engine::Routine Wait(float seconds);
    engine::Routine SpawnAsync(float delay);
    engine::Routine HideAsync();
    engine::Routine DestroyAsync(Players player, bool isReturning);
    engine::Routine MoveDestroyPart(engine::Ref<WormPart> part, engine::Vec3 bodyTo, engine::Vec3 shadowTo);
    engine::Routine DieAsync(bool isReturning);
    void KnockOff(PartInfo& info, bool isReturning);

    bool _isActive = false;
    std::vector<PartInfo> _wormPartInfos;
    engine::Vec2 _moveSpeedRange{2, 4};
    float _moveSpeed = 0;
    bool _isMoving = false;
    LineDirection _direction = LineDirection::Left;
    float _spawnPositionY = 0, _spawnPositionX = 0, _endPositionX = 0;
    int _bottomIndex = 0;
    bool _destroyPart = false;
    Boomerangs* _game = nullptr;
};

} // namespace Quorrel::Frolix::Games::Boomerangs
