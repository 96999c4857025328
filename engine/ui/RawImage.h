#pragma once
// Shows a render texture (a camera's picture), or a plain colour without one.
#include <memory>

#include "engine/render/Canvas2D.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<RenderTexture> texture;
    Rect uvRect{0, 0, 1, 1};  // part of the texture shown, 0..1 (y from the top)
    void Draw(const UIDrawContext& ctx) override;
};

} // namespace engine::ui
