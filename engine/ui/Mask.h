#pragma once
// Clipping: children of a mask are drawn only inside the mask's rectangle (its bounding box on
// screen) and take pointers only there. Mask also decides whether its own graphic shows;
// RectMask2D clips without a graphic.
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class Mask : public UIBehaviour {
public:
    Mask() : UIBehaviour(Kind::Mask) {}
    bool showMaskGraphic = true;
};

class RectMask2D : public UIBehaviour {
public:
    RectMask2D() : UIBehaviour(Kind::RectMask2D) {}
};

} // namespace engine::ui
