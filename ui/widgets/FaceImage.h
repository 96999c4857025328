#pragma once
// The character face image: sized from its sprite, so faces of different sprite sizes keep
// their relative sizes and centre on the sprite's own pivot.
#include "engine/ui/Image.h"

namespace Quorrel::Frolix::UI::Widgets {

class FaceImage : public engine::ui::Image {
public:
    float ratio = 0.51282054f;
    float Ratio() const { return ratio; }

    // The sprite's pixels per unit against the canvas's 100 reference pixels per unit.
    float pixelsPerUnit() const;
    // Fits the rectangle to the sprite; nothing without one.
    void Refresh();
};

} // namespace Quorrel::Frolix::UI::Widgets
