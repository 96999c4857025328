/*
 * Builds a full-screen advert out of plain UI objects, counts it down and reports once how it
 * ended. Present makes the object and stores the caller's callback, Update advances the clock, and
 * the end comes through Finish or, when the object is torn down, OnDestroy. Both take the callback
 * out of _done before calling it, so whichever comes second finds nothing to report. The reference
 * showing admits one advert at a time.
 */
#include "ui/AdvertPlaceholder.h"

#include <cmath>
#include <string>

#include "engine/base/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "ui/UIFactory.h"

namespace Quorrel::Frolix::UI {

namespace {
engine::Ref<AdvertPlaceholder> showing;
constexpr int kAboveEverything = 30000;
} // namespace

AdvertPlaceholder* AdvertPlaceholder::Showing() { return showing.Get(); }

void AdvertPlaceholder::Present(platform::AdKind kind, std::function<void(platform::ShowOutcome)> done) {
    using F = UIFactory;
    // One advert at a time: a second request while one shows ends at once as skipped.
    if (showing) {
        // The callback runs before Present returns, so the caller must be ready for its result by
        // then.
        if (done) done(platform::ShowOutcome::Skipped);
        return;
    }
    auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("Advert");
    engine::World::DontDestroyOnLoad(go);
    go->AddComponent<engine::ui::Canvas>()->sortingOrder = kAboveEverything;
    go->AddComponent<engine::ui::GraphicRaycaster>();
    auto* root = go->transformAs<engine::ui::RectTransform>();
    F::Image(F::Stretch("Sheet", root), "", F::Night);  // also takes every touch under it

    const bool rewarded = kind == platform::AdKind::Rewarded;
    auto* title = F::Rect("Title", root, F::Center, {0, 80}, {1400, 140});
    F::Label(title, engine::LocalText("Advert", rewarded ? "rewarded" : "interstitial"), 88, F::Gold,
             engine::HAlign::Center, engine::VAlign::Middle, true);
    auto* note = F::Rect("Note", root, F::Center, {0, -40}, {1400, 80});
    F::Label(note, engine::LocalText("Advert", "note"), 44, engine::Color::White());
    auto* count = F::Rect("Countdown", root, F::Top, {0, -120}, {400, 100}, {0.5f, 1});

    auto* placeholder = go->AddComponent<AdvertPlaceholder>();
    placeholder->_done = std::move(done);
    placeholder->_countdown = F::Label(count, "", 64, engine::Color::White());

    auto* close = F::Rect("Close", root, {1, 1}, {-60, -60}, {140, 140}, {1, 1});
    F::Image(close, "ui/button_round");
    F::Label(F::Stretch("X", close), "\u00D7", 96, F::Ink, engine::HAlign::Center, engine::VAlign::Middle, true);
    auto* button = close->gameObject().AddComponent<engine::ui::Button>();
    // The handler holds a Ref, so a click that arrives after the advert is gone does nothing.
    engine::Ref<AdvertPlaceholder> self(placeholder);
    button->onClick.Subscribe([self] {
        if (self) self->Close();
    });
    close->gameObject().SetActive(false);
    placeholder->_closeButton = &close->gameObject();
    showing = placeholder;
}

void AdvertPlaceholder::Update() {
    // Adverts run in real time: the game behind them may be paused.
    _elapsed += engine::Time::unscaledDeltaTime();
    // Rounds up, so with a duration of 5 the text reads 5 at 0.2 seconds and 1 at 4.9. The lower
    // bound of 0 keeps a long last frame from showing a negative number.
    if (auto* text = _countdown.Get()) text->SetText(std::to_string(int(std::ceil(std::max(0.f, duration - _elapsed)))));
    if (auto* close = _closeButton.Get(); close && !close->activeSelf() && _elapsed >= closeAfter) close->SetActive(true);
    if (_elapsed >= duration) Finish(platform::ShowOutcome::Completed);
}

// Checks the time itself because it is public and can be called while the button is still hidden.
// With the default times a call at 1.9 seconds is ignored and one at 3 ends as skipped.
void AdvertPlaceholder::Close() {
    if (_elapsed < closeAfter) return;
    Finish(_elapsed >= duration ? platform::ShowOutcome::Completed : platform::ShowOutcome::Skipped);
}

// The callback comes last, when showing is already clear, so it may call Present again and get a
// new advert.
void AdvertPlaceholder::Finish(platform::ShowOutcome how) {
    auto done = std::move(_done);
    // A moved-from std::function has an unspecified value; the explicit null is what tells
    // OnDestroy that the result has been taken.
    _done = nullptr;
    if (showing.Get() == this) showing = nullptr;
    engine::World::Destroy(&gameObject());
    if (done) done(how);
}

// Also runs for an advert that Finish ended. By then the callback may have presented another one,
// so showing is cleared only if it still points here.
void AdvertPlaceholder::OnDestroy() {
    // Torn down from outside (a world reset): the network still hears how it ended.
    if (showing.Get() == this) showing = nullptr;
    if (auto done = std::move(_done)) {
        _done = nullptr;
        done(platform::ShowOutcome::Skipped);
    }
}

} // namespace Quorrel::Frolix::UI
