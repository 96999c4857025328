/*
 * Offers the layout system a text's preferred size limited by two caps, with the minimums,
 * priority and ignore flag taken straight from fields. The setters store through SetStruct and
 * mark the layout for a rebuild only when a value really changes. Writing the public fields
 * directly skips that rebuild request.
 */
#pragma once
// A layout element that caps a text's preferred size (a label that grows with its text up to a
// limit, then wraps).
#include "engine/core/Behaviour.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace Quorrel::Frolix::UI::Widgets {

class MaxTextGUILayout : public engine::Behaviour, public engine::ui::ILayoutElement, public engine::ui::ILayoutIgnorer {
public:
    float minWidthInspector = -1;
    float minHeightInspector = -1;
    bool ignoreLayoutInspector = false;
    int layoutPriorityInspector = 1;
    engine::Ref<engine::ui::Text> textLabel;
    float maxPreferredWidth = -1;
    float maxPreferredHeight = -1;

    // Nothing to prepare: the preferred sizes are worked out anew at each query.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return minWidthInspector; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return minHeightInspector; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return layoutPriorityInspector; }
    bool ignoreLayout() const override { return ignoreLayoutInspector; }

    void SetMinWidth(float v) { if (SetStruct(minWidthInspector, v)) SetDirty(); }
    void SetMinHeight(float v) { if (SetStruct(minHeightInspector, v)) SetDirty(); }
    // Moves the cap, not a fixed width: with a label, shorter text still reports its own smaller
    // width. A negative cap such as -1 wins the minimum and so switches the preference off.
    void SetPreferredWidth(float v) { if (SetStruct(maxPreferredWidth, v)) SetDirty(); }
    void SetPreferredHeight(float v) { if (SetStruct(maxPreferredHeight, v)) SetDirty(); }
    void SetLayoutPriority(int v) { if (SetStruct(layoutPriorityInspector, v)) SetDirty(); }
    void SetIgnoreLayout(bool v) { if (SetStruct(ignoreLayoutInspector, v)) SetDirty(); }

    // Stores the new value when it differs; true when it did.
    template <class T> static bool SetStruct(T& current, T value) {
        // Equal values stop here, so setting the same size repeatedly costs no layout rebuild.
        if (current == value) return false;
        current = value;
        return true;
    }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void SetDirty();
};

} // namespace Quorrel::Frolix::UI::Widgets
