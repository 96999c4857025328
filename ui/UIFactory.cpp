/*
 * Creates child objects with a rectangle transform and puts graphics on them. Rect and Stretch
 * return the new rectangle, which the caller passes to Image or Label to add the visible
 * component. Nothing is looked up or reused, so a second call with the same name makes a second
 * object.
 */
#include "ui/UIFactory.h"

namespace Quorrel::Frolix::UI {

using engine::ui::RectTransform;

RectTransform* UIFactory::Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot) {
    auto* go = engine::GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = go->transformAs<RectTransform>();
    // With both anchors on one point the size delta is the rectangle's full size, whatever the
    // parent measures.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* UIFactory::Stretch(const std::string& name, engine::Transform* parent, float inset) {
    auto* go = engine::GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = go->transformAs<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    // The anchors span the parent, so the size delta is the difference from its size: an inset of
    // 10 gives -20 on each axis, 10 per side.
    rt->SetSizeDelta({-2 * inset, -2 * inset});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

engine::ui::Image* UIFactory::Image(RectTransform* rect, const std::string& sprite, engine::Color color) {
    auto* image = rect->gameObject().AddComponent<engine::ui::Image>();
    image->color = color;
    if (!sprite.empty()) {
        image->SetSpriteName(sprite);
        // The border can be read only once the sprite is set; without one the image keeps its
        // default type.
        if (!image->sprite().GetBorder().IsZero()) image->type = engine::ui::Image::Type::Sliced;
    }
    return image;
}

engine::ui::Text* UIFactory::Label(RectTransform* rect, engine::LocalText text, float size, engine::Color color,
                                   engine::HAlign align, engine::VAlign valign, bool bold) {
    auto* label = rect->gameObject().AddComponent<engine::ui::Text>();
    label->SetText(std::move(text));
    label->fontSize = size;
    label->color = color;
    label->alignment = align;
    label->verticalAlignment = valign;
    label->bold = bold;
    // Pointer events pass through the text to the graphic under it.
    label->raycastTarget = false;
    return label;
}

} // namespace Quorrel::Frolix::UI
