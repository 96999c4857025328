#pragma once
// What the two follow rigs share: the designer values, the driving from the chosen engine
// callback, the eased (or instant) follow step and the fading shake. Each rig says how it finds
// the size and point it wants to show.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Singleton.h"
#include "core/camera/Bounds2D.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Quorrel::Framework {

template <class T>
class CameraRig : public Singleton<T> {
public:
    enum class UpdateType : int { Off = 0, Update = 1, LateUpdate = 2, FixedUpdate = 3 };
    enum class MoveAxis : int { AxisX = 0, AxisY = 1, Full = 2 };

    // Designer-set.
    engine::Ref<engine::Transform> body;  // the rig that moves; the camera sits on or under it
    engine::Ref<engine::Camera> cam;
    UpdateType updateType = UpdateType::Update;
    MoveAxis moveAxis = MoveAxis::Full;
    float speed = 3;   // approach rate per second of position and size
    float radius = 2;  // half-size of the square kept in view around each target
    MinMax minMaxSize;
    bool useLimit = true;
    Limit limit;
    bool useOnlyShake = false;
    bool useLockedPosition = false;
    float lockedSize = 5;
    engine::Vec3 lockedPosition{};
    bool isShaking = false;
    float shakeFactor = 3;
    float shakeTimer = 0.2f;
    float shakeSmoothness = 5;

    engine::Transform* Body() const { return body.Get(); }
    engine::Camera* Cam() const { return cam.Get(); }
    float SizeHeight() const { return cam ? cam->orthographicSize : 0; }
    float SizeWidth() const { return cam ? cam->orthographicSize * cam->aspect() : 0; }
    float Radius() const { return radius; }
    void SetRadius(float r) { radius = r; }
    float Speed() const { return speed; }
    void SetSpeed(float s) { speed = s; }
    bool UseLocked() const { return useLockedPosition; }
    void SetUseLocked(bool locked) { useLockedPosition = locked; }
    float LockedSize() const { return lockedSize; }
    void SetLockedSize(float size) { lockedSize = size; }
    engine::Vec3 LockedPosition() const { return lockedPosition; }
    void SetLockedPosition(engine::Vec3 p) { lockedPosition = p; }
    bool Instant() const { return _instant; }
    void SetInstant(bool instant) { _instant = instant; }

    // A running shake starts over.
    void Shake(float factor, float duration) {
        shakeFactor = factor;
        shakeTimer = duration;
        _actualShakeTimer = duration;
        isShaking = true;
    }

    void Update() override {
        if (updateType == UpdateType::Update) Act(engine::Time::deltaTime());
    }
    void LateUpdate() override {
        if (updateType == UpdateType::LateUpdate) Act(engine::Time::deltaTime());
    }
    void FixedUpdate() override {
        if (updateType == UpdateType::FixedUpdate) Act(engine::Time::fixedDeltaTime());
    }

    // One step: follow (unless only shaking), then shake.
    void Act(float dt) {
        if (!useOnlyShake) Follow(dt);
        ShakeUpdate(dt);
    }

    void Follow(float dt) {
        auto* b = body.Get();
        auto* c = cam.Get();
        if (!b || !c || !HasTargets()) return;
        float size = c->orthographicSize;
        engine::Vec3 position = b->position();
        const float startSize = size;
        const engine::Vec3 start = position;
        if (!Calculate(size, position)) return;
        if (_instant) {
            _instant = false;
            c->orthographicSize = size;
            b->SetPosition(position);
            return;
        }
        const float t = std::clamp(speed * dt, 0.0f, 1.0f);
        c->orthographicSize = startSize + (size - startSize) * t;
        b->SetPosition(start + (position - start) * t);
    }

    void ShakeUpdate(float dt) {
        auto* b = body.Get();
        if (isShaking) {
            if (_actualShakeTimer >= 0) {
                _actualShakeTimer -= dt;
                _randomShakePosition = {engine::Random::Range(-shakeFactor, shakeFactor),
                                        engine::Random::Range(-shakeFactor, shakeFactor), 0};
                const float fade = shakeTimer > 0 ? _actualShakeTimer / shakeTimer : 0;
                if (b) b->SetLocalPosition(b->localPosition() + _randomShakePosition * fade * Step(dt));
            } else {
                isShaking = false;
                _actualShakeTimer = shakeTimer;
            }
        }
        AfterShake(dt);
    }

    // Writes the wanted size and point into the arguments; false (and they stay) when the rig
    // cannot tell.
    virtual bool Calculate(float& size, engine::Vec3& position) = 0;
    virtual bool HasTargets() const = 0;

    Bounds2D AverageBox() const { return _averageBox; }
    engine::Vec2 AveragePosition() const { return _averagePosition; }
    Bounds2D LimitBox() const { return _limitBox; }
    float ActualShakeTimer() const { return _actualShakeTimer; }

protected:
    float Step(float dt) const { return std::clamp(shakeSmoothness * dt, 0.0f, 1.0f); }
    virtual void AfterShake(float) {}

    // The view before limits: the locked one, or the mean of the points, grown by the square of
    // half-size radius around each, fitted into the size range. False with no point to look at.
    bool ViewOf(const std::vector<engine::Vec2>& points, float aspect, float& height, engine::Vec2& point) {
        if (useLockedPosition) {
            height = lockedSize;
            point = lockedPosition.xy();
            return true;
        }
        if (points.empty()) return false;
        engine::Vec2 sum{};
        for (auto p : points) sum += p;
        _averagePosition = sum * (1.0f / float(points.size()));
        Bounds2D box(_averagePosition, {0, 0});
        for (auto p : points) box.Encapsulate(Bounds2D(p, {radius * 2, radius * 2}));
        _averageBox = box;
        height = std::clamp(std::max(box.m_Extents.y, box.m_Extents.x / aspect), minMaxSize.min,
                            std::max(minMaxSize.min, minMaxSize.max));
        point = box.m_Center;
        return true;
    }

    // The box of the allowed view centres for a view of that half-height.
    Bounds2D LimitBoxFor(float height, float aspect) const {
        const float w = aspect * height;
        Bounds2D box;
        box.m_Center = {(limit.xMin + limit.xMax) * 0.5f, (limit.yMin + limit.yMax) * 0.5f};
        box.m_Extents = {(limit.xMax - limit.xMin) * 0.5f - w, (limit.yMax - limit.yMin) * 0.5f - height};
        return box;
    }
    // Alive and not on its way out (a destroyed object lingers to the end of its frame).
    template <class C> static bool IsAlive(const engine::Ref<C>& ref) {
        const C* c = ref.Get();
        return c && !c->IsDestroying() && !c->gameObject().IsDestroying();
    }
    // Keeps the view point inside the limit box for that half-height, when useLimit asks.
    void ApplyLimitBox(float height, float aspect, engine::Vec2& point) {
        _limitBox = LimitBoxFor(height, aspect);
        if (!useLimit) return;
        point.x = ClampLowFirst(point.x, _limitBox.min().x, _limitBox.max().x);
        point.y = ClampLowFirst(point.y, _limitBox.min().y, _limitBox.max().y);
    }
    // Lower bound first, then upper: an inverted range ends on its upper bound.
    static float ClampLowFirst(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
    // The view point written into position by the move axis; z stays.
    void WriteAxis(engine::Vec3& position, engine::Vec2 point) const {
        if (moveAxis != MoveAxis::AxisY) position.x = point.x;
        if (moveAxis != MoveAxis::AxisX) position.y = point.y;
    }

    Bounds2D _averageBox;
    engine::Vec2 _averagePosition{};
    Bounds2D _limitBox;
    float _actualShakeTimer = 0.2f;
    engine::Vec3 _randomShakePosition{};
    bool _instant = false;
};

} // namespace Quorrel::Framework
