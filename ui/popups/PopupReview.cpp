/*
 * Lets the player light one to five stars and closes with a bool that says whether the count
 * reached the minimum. OnShowing clears the stars and disables the rate button; OnStar animates
 * the difference between the old and new count and enables it; OnRate turns the count into the
 * output. The lit stars always form an unbroken run from the first one.
 */
#include "ui/popups/PopupReview.h"

#include <string>

#include "engine/core/Scene.h"
#include "ui/UISound.h"
#include "ui/popups/PopupLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using engine::Tween;
using F = UIFactory;
using General::Common::SoundType;

// Star effects are set directly, without animation. The rate button stays off until a star is
// tapped, so the button cannot report a count of zero.
void PopupReview::OnShowing(const Values&) {
    for (auto& star : stars) {
        star.IsActive = false;
        if (star.effect) star.effect->SetEffectFactor(1);
    }
    _starCount = 0;
    if (rateButton) rateButton->SetInteractable(false);
}

void PopupReview::OnStar(int count) {
    // Tapping the same star again neither clears it nor replays the sound.
    if (count == _starCount) return;
    _starCount = count;
    if (rateButton) rateButton->SetInteractable(true);
    // A running change finishes first, so no star is left half lit.
    _sequence.Kill(true);
    _sequence = Tween::NewSequence();
    SoundType sound = SoundType::Good;
    bool changed = false;
    for (int i = 0; i < int(stars.size()); ++i) {
        auto& star = stars[std::size_t(i)];
        const bool lit = i < count;
        // Only stars whose state changes are animated. Going from 2 to 4, the third and fourth run
        // the effect from 1 to 0; going back to 2, the same two run it from 0 to 1. All tweens
        // start at 0, so they play together.
        if (lit != star.IsActive && star.effect && star.body) {
            engine::Ref<engine::ui::UIEffect> effect = star.effect;
            const float from = lit ? 1.f : 0.f;
            _sequence.Insert(0, Tween::Float(from, 1.f - from, punchDuration, [effect](float v) {
                if (effect) effect->SetEffectFactor(v);
            }));
            _sequence.Insert(0, Tween::PunchScale(star.body.Get(), lit ? upPunchScale : downPunchScale, punchDuration, 5,
                                                  0.5f));
            // Within one call the changed stars all go the same way, so overwriting the sound at
            // each of them is harmless.
            sound = lit ? SoundType::Good : SoundType::Bad;
            changed = true;
        }
        star.IsActive = lit;
    }
    // Unscaled time keeps the stars moving while game time is paused, and the link ends the
    // sequence with this object.
    _sequence.SetUnscaled().SetLink(&gameObject()).Play();
    if (changed) UISound::Play(sound, 1);
}

// With the default minimum of 4, four or five stars give true and three give false.
void PopupReview::OnRate() { Hide(false, Values{_starCount >= minReviewStarCount}, false); }

engine::GameObject* PopupReview::Build(engine::Transform* parent) {
    auto* popup = PopupLayout::Root<PopupReview>(parent, "review", "PopupReview");
    engine::Ref<PopupReview> self(popup);
    auto* backdrop = PopupLayout::AddBackdrop(*popup);
    backdrop->onClick.Subscribe([self] {
        if (self) self->Hide(true);
    });
    auto* panel = PopupLayout::AddPanel(*popup, {1200, 680});
    PopupLayout::AddTitle(panel, PopupLayout::Text("PopupReview", "title"), 760);
    PopupLayout::AddText(panel, {0, 170}, {1060, 130}, PopupLayout::Text("PopupReview", "description"), 44);
    for (int i = 0; i < 5; ++i) {
        // The five centres lie at -400, -200, 0, 200 and 400.
        auto* body = F::Rect("Star" + std::to_string(i + 1), panel, F::Center, {-400.f + 200.f * float(i), 0}, {170, 170});
        auto* image = F::Image(body, "icon/star");
        auto* button = body->gameObject().AddComponent<engine::ui::Button>();
        button->targetGraphic = image;
        button->onClick.Subscribe([self, i] {
            if (self) self->OnStar(i + 1);
        });
        Star star;
        star.body = body;
        star.effect = body->gameObject().AddComponent<engine::ui::UIEffect>();
        star.effect->SetEffectFactor(1);
        popup->stars.push_back(star);
    }
    popup->rateButton = PopupLayout::AddButton(panel, "Rate", {0, -220}, {480, 130}, "ui/button_green",
                                               PopupLayout::Text("PopupReview", "rate"), "icon/star", [self] {
                                                   if (self) self->OnRate();
                                               });
    return &popup->gameObject();
}

void PopupReview::RegisterTemplate() { engine::Templates::Register(TemplateKey, &PopupReview::Build); }

} // namespace Quorrel::Frolix::UI::Popup
