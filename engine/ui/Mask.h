#pragma once
// Clipping: children of a mask are drawn only inside the mask's rectangle (its bounding box on
// screen) and take pointers only there. Mask also decides whether its own graphic shows;
// RectMask2D clips without a graphic.
#include "engine/core/Behaviour.h"

namespace engine::ui {

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
};

class RectMask2D : public Behaviour {};

} // namespace engine::ui
