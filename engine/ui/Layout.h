#pragma once
// The layout system. Elements answer minimum, preferred and flexible sizes (ILayoutElement);
// controllers (layout groups, size fitters) set the sizes and positions of rectangles
// (ILayoutController). A pass runs, for each canvas tree: horizontal inputs bottom-up,
// horizontal controllers top-down, then the same vertically. The UI runs a pass before pointer
// events and before drawing each frame; ForceRebuildLayoutImmediate runs one at once.
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    // -1 means "no answer" for every size.
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    // Among the elements of one object, the answers of the highest priority win.
    virtual int layoutPriority() const = 0;
};

// Every controller is listed while it lives, so a rebuild can tell at a glance that a tree has none.
class ILayoutController {
public:
    ILayoutController();
    ILayoutController(const ILayoutController&) : ILayoutController() {}
    ILayoutController& operator=(const ILayoutController&) { return *this; }
    virtual ~ILayoutController();
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

// Designer-set sizes for one element; values below 0 are "not set".
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;
    bool ignoreLayoutValue = false;
    int layoutPriorityValue = 1;

    void SetMinWidth(float v) { minWidthValue = v; }
    void SetMinHeight(float v) { minHeightValue = v; }
    void SetPreferredWidth(float v) { preferredWidthValue = v; }
    void SetPreferredHeight(float v) { preferredHeightValue = v; }
    void SetFlexibleWidth(float v) { flexibleWidthValue = v; }
    void SetFlexibleHeight(float v) { flexibleHeightValue = v; }
    void SetIgnoreLayout(bool v) { ignoreLayoutValue = v; }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return layoutPriorityValue; }
    bool ignoreLayout() const override { return ignoreLayoutValue; }
};

class LayoutUtility {
public:
    // axis 0 = width, 1 = height. Minimum: 0 when no element answers; preferred: at least the
    // minimum; flexible: 0 when no element answers.
    static float GetMinSize(const RectTransform& rt, int axis);
    static float GetPreferredSize(const RectTransform& rt, int axis);
    static float GetFlexibleSize(const RectTransform& rt, int axis);
    static bool IgnoresLayout(const RectTransform& rt);
};

class LayoutRebuilder {
public:
    // A full pass over the canvas tree that holds `rt` (or `rt`'s own tree without a canvas).
    static void ForceRebuildLayoutImmediate(RectTransform& rt);
    // A full pass over one tree from its root; whether any controller ran.
    static bool RebuildTree(Transform& root);
    // Kept for the call shape of screen code; the UI rebuilds every frame.
    static void MarkLayoutForRebuild(RectTransform&) {}
};

} // namespace engine::ui
