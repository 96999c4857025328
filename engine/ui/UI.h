#pragma once
// The UI toolkit, namespace engine::ui (engine::Image is a picture of engine/render, so the
// toolkit's own Image, Text and Canvas live one level down).
//
// Conventions:
// - UI units are reference pixels of a 1920 x 1080 canvas, y up; a root canvas scales them to
//   the screen (Canvas::matchWidthOrHeight, default 0.5).
// - Screen points are pixels with the origin top-left and y down, as pointer input reports
//   them; every conversion takes an EventCamera, null for screen-space overlay canvases.
// - Objects of the UI are made with GameObject::CreateWith<RectTransform>(name, parent).
// - Each frame: Input phase: root canvases follow the screen, a layout pass, pointer events.
//   Tweens phase: cross-fades of selectable and toggle graphics (unscaled time). Render phase:
//   canvases and layout again, then every canvas is drawn onto Graphics::canvas() when that
//   frame is drawn (after the world's renderers).
// - Pointer events: per finger id; drag threshold 10 reference pixels; a finger is captured by
//   what it pressed; on release: up, click, drop, end drag.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Effects.h"
#include "engine/ui/EventCamera.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
