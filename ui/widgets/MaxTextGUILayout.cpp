/*
 * Answers the layout's size queries from the label's current text and the caps, and requests a
 * rebuild when a setting changes. A text 240 wide under a cap of 180 reports 180; without a label
 * the cap itself is the size.
 */
#include "ui/widgets/MaxTextGUILayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::UI::Widgets {

namespace {
// A cap of -1 answers -1: no preference, whatever the text says.
float Capped(float preferred, float cap, bool hasLabel) { return hasLabel ? std::min(preferred, cap) : cap; }
} // namespace

float MaxTextGUILayout::preferredWidth() const {
    return Capped(textLabel ? textLabel->preferredWidth() : 0.f, maxPreferredWidth, bool(textLabel));
}

float MaxTextGUILayout::preferredHeight() const {
    return Capped(textLabel ? textLabel->preferredHeight() : 0.f, maxPreferredHeight, bool(textLabel));
}

void MaxTextGUILayout::SetDirty() {
    // Changes made while disabled request nothing; OnEnable marks the layout later.
    if (!isActiveAndEnabled()) return;
    if (auto* rt = gameObject().transformAs<engine::ui::RectTransform>()) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

} // namespace Quorrel::Frolix::UI::Widgets
