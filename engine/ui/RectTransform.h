#pragma once
// A transform laid out as a rectangle inside its parent's rectangle: anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own) and an anchored position and size delta.
// Units are reference pixels of the canvas, y up. The local position of the Transform is kept
// in step, so moving the transform directly (tweens, SetPosition) moves the anchored position.
#include <array>

#include "engine/base/Types.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTargets.h"

namespace engine::ui {

class RectTransform : public Transform, public ITweenRect {
public:
    static constexpr ComponentFamily kFamily = ComponentFamily::UIRect;
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() { SetFamily(ComponentFamily::UIRect); }
    // The transform as a RectTransform, or null; no cast on the way.
    static RectTransform* Of(Transform& t) {
        return t.family() == ComponentFamily::UIRect ? static_cast<RectTransform*>(&t) : nullptr;
    }

    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    Vec2 anchoredPosition() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    // The element keeps its anchored position, so it moves on screen (as a designer expects).
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in local space: position is the lower-left corner relative to the pivot.
    Rect rect() const;
    Vec2 size() const { return rect().max() - rect().min(); }

    // Rotation about the screen axis, degrees; scale through the Transform.
    float rotation() const { return localEulerAngles().z; }
    void SetRotation(float degrees) { SetLocalEulerAngles({localEulerAngles().x, localEulerAngles().y, degrees}); }
    Vec2 scale() const { return localScale().xy(); }
    void SetScale(Vec2 s) { SetLocalScale({s.x, s.y, localScale().z}); }

    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    std::array<Vec2, 4> GetLocalCorners() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // As Transform::SetParent; without worldPositionStays the anchored position is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vec2 TweenAnchoredPosition() const override { return anchoredPosition(); }
    void SetTweenAnchoredPosition(Vec2 p) override { SetAnchoredPosition(p); }
    Vec2 TweenSizeDelta() const override { return sizeDelta(); }
    void SetTweenSizeDelta(Vec2 s) override { SetSizeDelta(s); }

    // The parent as a rect transform, or null.
    RectTransform* parentRect() const;
    // Bumped when the size of this rectangle changes (layout and lists compare it).
    unsigned sizeVersion() const { Sync(); return _sizeVersion; }

    // Where the running layout pass keeps this rectangle's answers, so looking them up is no search.
    struct LayoutStamp {
        unsigned pass = 0;
        std::size_t slot = 0;
    };
    LayoutStamp& layoutStamp() const { return _layoutStamp; }

protected:
    void OnParentChanged() override;

private:
    // Brings the local position and size in step with the parent's rectangle.
    void Sync() const;
    void Refresh(bool keepLocal) const;
    Vec2 ParentSize() const;
    Vec2 AnchorReference() const;  // where anchoredPosition (0, 0) puts the pivot, in parent space
    void SetPositionXY(Vec2 local) const;

    Vec2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f}, _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    mutable Vec2 _anchorRef{};
    mutable Vec2 _size{100, 100};
    mutable const Transform* _refParent = nullptr;
    mutable const Transform* _castParent = nullptr;
    mutable RectTransform* _parentRect = nullptr;
    mutable bool _synced = false;
    mutable unsigned _sizeVersion = 1;
    mutable LayoutStamp _layoutStamp;
};

} // namespace engine::ui
