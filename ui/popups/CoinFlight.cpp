/*
 * Flies a stream of coins from one rectangle to another on a sequence the caller supplies, raising
 * a counter label as each coin lands. The template must be registered before MakeCoins fills the
 * coin list, and Fly and Length work from however many coins that produced. Park switches the
 * coins off again. A separate helper lifts a panel in front of a popup and later puts it back
 * where it was.
 */
#include "ui/popups/CoinFlight.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "ui/UIFactory.h"
#include "ui/UISound.h"

namespace Quorrel::Frolix::UI::Popup {

using engine::Tween;
using engine::Vec2;
using engine::ui::RectTransform;
using General::Common::SoundType;

namespace {

Vec2 WorldCentre(const RectTransform& rt) {
    // Corners 0 and 2 are opposite, so their midpoint is the centre wherever the pivot lies: (0,
    // 0) and (4, 2) give (2, 1).
    const auto corners = rt.GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

} // namespace

void CoinFlight::BorrowedPanel::Borrow(RectTransform* panel, engine::Transform* parent, int siblingIndex,
                                       RectTransform& popup) {
    // A second Borrow before Restore is ignored; otherwise it would overwrite the saved home with
    // the borrowed place.
    if (!panel || _borrowed || !popup.parent()) return;
    _panel = panel;
    _parent = parent;
    _index = siblingIndex;
    // Read before the panel changes parent, because an anchored position is relative to the
    // parent.
    _anchored = panel->anchoredPosition();
    _borrowed = true;
    panel->SetParent(popup.parent(), true);
    panel->SetSiblingIndex(popup.GetSiblingIndex() + 1);
}

void CoinFlight::BorrowedPanel::Restore() {
    if (!_borrowed) return;
    _borrowed = false;
    // Nothing is moved out of a tree that is being destroyed.
    auto* panel = _panel.Get();
    if (!panel || panel->gameObject().IsDestroying()) return;
    if (auto* parent = _parent.Get(); parent && !parent->gameObject().IsDestroying()) {
        panel->SetParent(parent, false);
        panel->SetSiblingIndex(_index);
        panel->SetAnchoredPosition(_anchored);
    } else {
        // With its old parent gone the panel has no place to return to, and would otherwise stay
        // behind beside the popup.
        engine::World::Destroy(&panel->gameObject());
    }
}

void CoinFlight::MakeCoins(RectTransform* parent) {
    _coins.clear();
    // Without a parent or a registered template the list stays empty, and Length and Fly then
    // return 0.
    if (!parent || !engine::Templates::IsRegistered(CoinTemplateKey)) return;
    for (int i = 0; i < CoinCount; ++i) {
        auto* go = engine::Templates::Instantiate(CoinTemplateKey, parent);
        if (!go) continue;
        go->SetActive(false);
        _coins.push_back({go, go->transformAs<RectTransform>(), go->GetComponent<engine::ui::Image>()});
    }
}

float CoinFlight::Length() const {
    if (_coins.empty()) return 0;
    // Start time of the last coin plus its flight. With delayTime 1, flyTime 0.5 and 5 coins: 0.2
    // * 4 + 0.5 = 1.3.
    return delayTime / float(_coins.size()) * float(_coins.size() - 1) + flyTime;
}

float CoinFlight::Fly(engine::Sequence& sequence, RectTransform& from, RectTransform& to, int startCount, int count,
                      engine::Ref<engine::ui::Text> label) {
    const int n = int(_coins.size());
    if (n == 0) return 0;
    // The landing callbacks run after Fly has returned and all add to one total, hence the shared
    // counter. From 100, with a count of 50 and 10 coins, the label goes 105, 110 and so on.
    auto running = std::make_shared<int>(startCount);
    const int step = count / n;
    bool placed = false;
    Vec2 start{}, target{};
    for (int i = 0; i < n; ++i) {
        const Coin& coin = _coins[std::size_t(n - 1 - i)];
        auto* rt = coin.rt.Get();
        // A missing coin leaves its time slot empty; the others keep theirs.
        if (!rt) continue;
        if (!placed) {
            // Both ends in the coins' own space, once: the icon does not move during the flight.
            auto* space = rt->parent();
            start = space ? space->InverseTransformPoint(WorldCentre(from)) : WorldCentre(from);
            target = space ? space->InverseTransformPoint(WorldCentre(to)) : WorldCentre(to);
            placed = true;
        }
        coin.go->SetActive(true);
        // Landing disables only the image, not the object, so a further flight has to enable it
        // again.
        if (coin.img) coin.img->SetEnabled(true);
        rt->SetLocalPosition({start.x, start.y, rt->localPosition().z});
        rt->SetSizeDelta(from.size());
        // Starts are spread evenly: delayTime 1 with 5 coins gives 0, 0.2, 0.4, 0.6 and 0.8.
        const float t = delayTime / float(n) * float(i);
        const Vec2 endSize = to.size();
        sequence.InsertCallback(t, [] { UISound::Play(SoundType::Flip, 1); });
        sequence.Insert(t, Tween::LocalJump(rt, {target.x, target.y, rt->localPosition().z}, jumpHeight, 1, flyTime)
                               .SetEase(engine::Ease::Linear));
        sequence.Insert(t, Tween::SizeDelta(rt, endSize, flyTime).SetEase(engine::Ease::Linear));
        engine::Ref<engine::ui::Image> img = coin.img;
        sequence.InsertCallback(t + flyTime, [running, step, label, img] {
            *running += step;
            if (label) label->SetText(std::to_string(*running));
            if (img) img->SetEnabled(false);
            UISound::Play(SoundType::Coin, 1);
        });
    }
    return Length();
}

void CoinFlight::Park() {
    // Objects already being destroyed are left alone.
    for (auto& coin : _coins)
        if (coin.go && !coin.go->IsDestroying()) coin.go->SetActive(false);
}

engine::GameObject* CoinFlight::BuildCoin(engine::Transform* parent) {
    auto* rt = UIFactory::Rect("Coin", parent, UIFactory::Center, {0, 0}, {90, 90});
    auto* image = UIFactory::Image(rt, "icon/coin");
    // A coin passing over a control must not take its pointer input.
    image->raycastTarget = false;
    // Fly tweens the size between two rectangles that may differ in shape; this keeps the
    // picture's proportions.
    image->preserveAspect = true;
    return &rt->gameObject();
}

void CoinFlight::RegisterTemplate() { engine::Templates::Register(CoinTemplateKey, &CoinFlight::BuildCoin); }

} // namespace Quorrel::Frolix::UI::Popup
