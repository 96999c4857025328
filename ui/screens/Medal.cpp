/*
 * Switches a medal on or off and dresses it either with a sprite on image or with a colour on
 * step. The animated medal first takes its resting state through SetState, then hides the picture
 * and flies it in, so the sprite and size are ready before it shows.
 */
#include "ui/screens/Medal.h"

#include "core/audio/SoundType.h"
#include "engine/tween/Tween.h"
#include "ui/UISound.h"

namespace Quorrel::Frolix::UI::Screens {

void Medal::SetState(bool enable, const std::string& sprite) {
    gameObject().SetActive(enable);
    if (!image) return;
    // SetStateAnimate hides this object during its delay, so a plain refill has to switch it back
    // on.
    image->gameObject().SetActive(true);
    image->SetSpriteName(sprite);
    image->color = engine::Color::White();
    image->rectTransform().SetSizeDelta(medalSize);
}

void Medal::SetState(bool enable) { gameObject().SetActive(enable); }

void Medal::SetState(bool enable, engine::Color color) {
    gameObject().SetActive(enable);
    if (!step) return;
    step->gameObject().SetActive(true);
    step->color = color;
    step->rectTransform().SetSizeDelta(stepSize);
}

void MedalAnimated::SetStateAnimate(bool enable, const std::string& sprite, engine::ui::RectTransform* rt) {
    SetState(enable, sprite);
    // Without rt the medal stays as SetState left it, with no flight or sound.
    if (!rt || !image) return;
    auto* picture = &image->rectTransform();
    picture->gameObject().SetActive(false);
    engine::Ref<engine::ui::RectTransform> medal(picture);
    const engine::Vec2 offset = startOffset;
    const engine::Vec2 scale = startScale;
    auto sequence = engine::Tween::NewSequence();
    sequence.AppendInterval(delay);
    sequence.AppendCallback([medal, offset, scale] {
        // The picture may be destroyed during the delay.
        if (!medal) return;
        medal->gameObject().SetActive(true);
        medal->SetAnchoredPosition(offset);
        medal->SetLocalScale({scale.x, scale.y, 0});
    });
    sequence.Append(engine::Tween::Scale(picture, 1.f, duration));
    sequence.Join(engine::Tween::AnchorPos(picture, {0, 0}, duration).SetEase(engine::Ease::OutExpo));
    sequence.AppendCallback([] { UISound::Play(General::Common::SoundType::RatingOne, 1); });
    // The wobble is on rt, not on the medal, and starts once the 0.25 s flight is over.
    sequence.Append(engine::Tween::PunchRotation(rt, punch, duration, 20, 0.2f));
    sequence.SetUnscaled().SetLink(&picture->gameObject()).Play();
}

} // namespace Quorrel::Frolix::UI::Screens
