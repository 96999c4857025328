/*
 * Sizes and places the children of a rectangle in rows, columns, grids or circles, and fits a
 * rectangle to its own content. The horizontal input step collects the children that take part,
 * and the later steps of the pass reuse that list, so it has to run first. Input steps turn the
 * children's sizes into totals for the group; the set steps then read the group's actual size and
 * write the children's rectangles. Positions are computed as distances from the left and top
 * edges, and one shared helper converts them to anchored positions. The circular layout differs:
 * it gathers its own children and moves them during the input steps.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"

namespace engine::ui {
namespace {
// Returns a reference so that a caller can write one component and leave the other axis as it was.
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
} // namespace

RectTransform& LayoutGroup::rectTransform() const {
    auto* rt = gameObject().transformAs<RectTransform>();
    if (!rt) throw std::logic_error("Layout groups need a RectTransform");
    return *rt;
}

// Rebuilds the list in sibling order, leaving out inactive children and those that ignore layout.
// The list holds plain pointers, so it must be refreshed in each pass before other steps read it.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    for (auto* c : rectTransform().children()) {
        auto* rt = dynamic_cast<RectTransform*>(c);
        if (!rt || !rt->gameObject().activeInHierarchy() || LayoutUtility::IgnoresLayout(*rt)) continue;
        _rectChildren.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

// The alignment value counts across three columns, then down three rows, so the remainder gives
// the horizontal share and the quotient the vertical one. Value 5 gives 5 % 3 = 2, so 1.0 (right),
// and 5 / 3 = 1, so 0.5 (middle).
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = int(childAlignment);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// Distance from the left or top edge to the content. With width 200, padding 10 on both sides and
// content 100, the surplus is 80, and centring gives 10 + 40 = 50. If the content is too large the
// surplus is negative, and centred content overhangs both ends.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = Get(rectTransform().size(), axis);
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Pins both anchors to the parent's top-left corner, so the size delta is the child's size and the
// position is measured from that corner. Since y points up, distances down become negative: pos
// 10, size 40 and pivot y 0.5 give -10 - 20 = -30. The other axis keeps its size delta and
// position as read after the anchors change.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    child.SetAnchors({0, 1}, {0, 1});
    Vec2 sd = child.sizeDelta();
    At(sd, axis) = size;
    child.SetSizeDelta(sd);
    Vec2 ap = child.anchoredPosition();
    const Vec2 pivot = child.pivot();
    At(ap, axis) = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
    child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
    SetChildAlongAxis(child, axis, pos, Get(child.sizeDelta(), axis));
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so it neither shrinks nor grows.
    if (!controlSize) {
        min = Get(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives each child a weight of at least 1, even one whose own size stays
    // fixed; its slot grows instead.
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the group: the width of a vertical group or the height of a
    // horizontal one. Across, the largest child decides the total; along, the children add up.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (auto* child : _rectChildren) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, including the last. Three children of 50 with spacing
    // 10 and padding 20 make 200, less 10 for the extra gap, so 190.
    if (!alongOtherAxis && !_rectChildren.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred at or above minimum, which SetChildrenAlongAxis relies on when it divides by
    // their difference.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Get(rectTransform().size(), axis);
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const int n = int(_rectChildren.size());
    // Reversal changes only the order of placement; the collected list stays as it is.
    auto childAt = [&](int i) -> RectTransform& { return *_rectChildren[std::size_t(reverseArrangement ? n - 1 - i : i)]; };
    if (alongOtherAxis) {
        const float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (int i = 0; i < n; ++i) {
            RectTransform& child = childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child takes the whole inner size, others stop at their preferred size,
            // and none goes below its minimum. With inner size 180, minimum 20 and preferred 100,
            // the result is 100, or 180 if flexible. The inner max keeps the upper bound from
            // falling below the lower one, which std::clamp requires.
            const float requiredSpace = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float startOffset = GetStartOffset(axis, requiredSpace);
            if (controlSize) {
                SetChildAlongAxis(child, axis, startOffset, requiredSpace);
            } else {
                const float offsetInCell = (requiredSpace - Get(child.sizeDelta(), axis)) * alignmentOnAxis;
                SetChildAlongAxis(child, axis, startOffset + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    const float surplusSpace = size - totalPreferred(axis);
    // Space beyond the preferred total either shifts the children as one block by the alignment,
    // or, if some are flexible, is shared by weight. A surplus of 60 with weights 1 and 2 gives a
    // multiplier of 20, so they grow by 20 and 40. Padding is taken off the total first because
    // GetStartOffset adds it again.
    if (surplusSpace > 0) {
        if (totalFlexible(axis) == 0)
            pos = GetStartOffset(axis, totalPreferred(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (totalFlexible(axis) > 0)
            itemFlexibleMultiplier = surplusSpace / totalFlexible(axis);
    }
    // Places all children at the same fraction between minimum and preferred. Size 150 with totals
    // 100 and 200 gives 0.5. When the totals are equal it stays 0, which avoids dividing by zero.
    float minMaxLerp = 0;
    if (totalMin(axis) != totalPreferred(axis))
        minMaxLerp = std::clamp((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)), 0.f, 1.f);
    for (int i = 0; i < n; ++i) {
        RectTransform& child = childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - Get(child.sizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the slot, not by the child's own size, so a fixed-size child keeps the extra
        // room its slot was given.
        pos += childSize + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call fills the child list that CalcAlongAxis sums, so it must come first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
    const int n = int(_rectChildren.size());
    const Vec2 size = rectTransform().size();
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        // Integer division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        columns = count;
        rows = (n + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = (n + rows - 1) / rows;
    } else {
        // One spacing is added because a row has one gap fewer than cells: width 320 with cells of
        // 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps a rounding error from
        // losing a column that fits exactly.
        columns = std::max(1, int(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = std::max(1, int(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
        // The count along the start axis comes from the space; the other follows from the number
        // of children, even if that overflows the rectangle.
        if (startAxis == Axis::Horizontal) rows = std::max(1, (n + columns - 1) / columns);
        else columns = std::max(1, (n + rows - 1) / rows);
    }
    // No more columns than children, so a short single row is aligned by the width it really uses.
    columns = std::max(1, std::min(columns, std::max(1, n)));
    rows = std::max(1, rows);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = int(_rectChildren.size());
    // Without a constraint the minimum is one column and the preferred shape is roughly square: 7
    // children ask for 3 columns.
    int minColumns = 1, preferredColumns = int(std::ceil(std::sqrt(float(n))));
    if (constraint == Constraint::FixedColumnCount) minColumns = preferredColumns = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount)
        minColumns = preferredColumns = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    preferredColumns = std::max(1, preferredColumns);
    SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * float(minColumns) - spacing.x,
                          padding.horizontal() + (cellSize.x + spacing.x) * float(preferredColumns) - spacing.x, -1, 0);
}

// Runs after the horizontal controllers, so the column count can use the width set in this pass.
// Minimum and preferred are equal, and -1 leaves flexible height unanswered.
void GridLayoutGroup::CalculateLayoutInputVertical() {
    int columns, rows;
    CellCounts(columns, rows);
    const float space = padding.vertical() + (cellSize.y + spacing.y) * float(rows) - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

// Both axes are placed in SetLayoutVertical, because the cell counts may depend on the group's
// height as well as its width.
void GridLayoutGroup::SetLayoutHorizontal() {}

void GridLayoutGroup::SetLayoutVertical() {
    int columns, rows;
    CellCounts(columns, rows);
    const float reqX = float(columns) * cellSize.x + float(columns - 1) * spacing.x;
    const float reqY = float(rows) * cellSize.y + float(rows - 1) * spacing.y;
    const float startX = GetStartOffset(0, reqX), startY = GetStartOffset(1, reqY);
    for (std::size_t i = 0; i < _rectChildren.size(); ++i) {
        const int k = int(i);
        int x, y;
        // With 3 columns, child 5 lands in column 2, row 1; filling downwards with 3 rows, it
        // lands in column 1, row 2.
        if (startAxis == Axis::Horizontal) {
            x = k % columns;
            y = k / columns;
        } else {
            x = k / rows;
            y = k % rows;
        }
        SetChildAlongAxis(*_rectChildren[i], 0, startX + (cellSize.x + spacing.x) * float(x), cellSize.x);
        SetChildAlongAxis(*_rectChildren[i], 1, startY + (cellSize.y + spacing.y) * float(y), cellSize.y);
    }
}

void RadialLayout::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    ArrangeElements();
}

void RadialLayout::CalculateLayoutInputVertical() { ArrangeElements(); }

// Uses its own child list, so children that ignore layout are placed too. Only the anchored
// position changes; sizes and anchors stay as they are.
void RadialLayout::ArrangeElements() {
    std::vector<RectTransform*> kids;
    for (auto* c : rectTransform().children())
        if (auto* rt = dynamic_cast<RectTransform*>(c); rt && rt->gameObject().activeInHierarchy()) kids.push_back(rt);
    const int n = int(kids.size());
    if (n == 0) return;
    const float step = angleBetweenElements * _ratio;
    const float signedStep = clockwise ? step : -step;
    float start = startAngle;
    // Moves the start back by half the total arc so that the children spread evenly around
    // startAngle. Three children with a signed step of 30 and a start of 90 land at 60, 90 and
    // 120.
    if (n > 1 && alternateDirection) start -= signedStep * float(n - 1) / 2;
    constexpr float kDegToRad = 3.14159265358979f / 180.f;
    for (int k = 0; k < n; ++k) {
        const float a = (start + signedStep * float(k)) * kDegToRad;
        kids[std::size_t(k)]->SetAnchoredPosition({distanceFromCenter * std::cos(a), distanceFromCenter * std::sin(a)});
    }
}

// The size comes from the layout elements on this same object, such as a layout group's totals, so
// the input step for the axis must have run before.
void ContentSizeFitter::Fit(int axis, FitMode mode) {
    if (mode == FitMode::Unconstrained) return;
    auto* rt = gameObject().transformAs<RectTransform>();
    if (!rt) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0, horizontalFit); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1, verticalFit); }

} // namespace engine::ui
