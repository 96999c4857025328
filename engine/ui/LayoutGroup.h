#pragma once
// Layout groups: they size and place their active children that do not ignore layout.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    RectTransform& rectTransform() const;
    // Children taking part in the layout (collected by the horizontal input pass).
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }

    void CalculateLayoutInputHorizontal() override;  // collects the children
    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }
    int layoutPriority() const override { return 0; }

protected:
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;
    float totalMin(int axis) const { return _totalMin[axis]; }
    float totalPreferred(int axis) const { return _totalPreferred[axis]; }
    float totalFlexible(int axis) const { return _totalFlexible[axis]; }
    std::vector<RectTransform*> _rectChildren;

private:
    float _totalMin[2] = {0, 0}, _totalPreferred[2] = {0, 0}, _totalFlexible[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Fixed-size cells filled row by row (or column by column), from the upper-left corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void CellCounts(int& columns, int& rows) const;
};

// Children on a circle: the k-th active child at distanceFromCenter * (cos a, sin a), with
// a = start + signed step * k, the step being angleBetweenElements * Ratio (negative when not
// clockwise). alternateDirection centres the fan on startAngle. Ratio 0 stacks every child on
// one point, 1 spreads them by the full angle.
class RadialLayout : public LayoutGroup {
public:
    float distanceFromCenter = 100;
    float angleBetweenElements = 30;
    float startAngle = 0;
    bool clockwise = true;
    bool alternateDirection = false;

    float Ratio() const { return _ratio; }
    void SetRatio(float r) { _ratio = r; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}
    void ArrangeElements();

private:
    float _ratio = 1;
};

// Sizes its own rectangle to the preferred (or minimum) size of its layout elements.
class ContentSizeFitter : public UIBehaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void Fit(int axis, FitMode mode);
};

} // namespace engine::ui
