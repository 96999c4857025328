#pragma once
// Text in the world: `fontSize` is the em size in world units; the text sits in a box of
// `boxSize` (world units; zero = as large as the text) centred on the transform, aligned in it.
// The font is the renderer's own, else the locale's (LocalizedFont), else DejaVu Sans.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace engine {

class TextMeshRenderer : public Renderer {
public:
    std::string text;
    float fontSize = 1;
    HAlign alignment = HAlign::Center;
    VAlign verticalAlignment = VAlign::Middle;
    Vec2 boxSize{};            // zero: the text's own size, no wrapping
    bool richText = true;
    bool bold = false;
    std::shared_ptr<Font> font;

    void SetText(std::string t) { text = std::move(t); }
    // The style the text is laid out with.
    TextStyle Style() const;
    // The box in local units (centred on the origin).
    Rect LocalBox() const;

    void Draw(RenderContext& ctx) override;
    bool GetWorldBounds(Rect& out) const override;
    bool HasContent() const override { return !text.empty(); }
};

} // namespace engine
