#pragma once
// The coin flight of the coin popups: ten coins jump one after another from the popup to the
// opener's coin icon while the opener's counter counts up; and the opener's coins panel, lent
// to the popup's layer for that time so it shows above the backdrop and given back on every
// way out (a close, the end of the flight, the popup's destruction).
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quorrel::Frolix::UI::Popup {

class CoinFlight {
public:
    static constexpr const char* CoinTemplateKey = "ui/flying-coin";
    static constexpr int CoinCount = 10;

    struct Coin {
        engine::Ref<engine::GameObject> go;
        engine::Ref<engine::ui::RectTransform> rt;
        engine::Ref<engine::ui::Image> img;
    };

    // The opener's coins panel while the popup borrows it.
    class BorrowedPanel {
    public:
        // Moves the panel in front of the popup (a sibling of it), keeping it where it is on screen.
        // It is not put under the popup itself: the popup's destruction would take it along.
        void Borrow(engine::ui::RectTransform* panel, engine::Transform* parent, int siblingIndex,
                    engine::ui::RectTransform& popup);
        // Back to its parent and place; a panel whose screen is gone goes with the popup. Once only.
        void Restore();
        bool IsBorrowed() const { return _borrowed; }

    private:
        engine::Ref<engine::ui::RectTransform> _panel;
        engine::Ref<engine::Transform> _parent;
        int _index = 0;
        engine::Vec2 _anchored{};
        bool _borrowed = false;
    };

    // Designer-set.
    float delayTime = 1;    // spread of the launches, seconds
    float flyTime = 0.25f;  // one coin's flight
    float jumpHeight = 120;

    // Makes the coins under `parent`, switched off. A template that is not registered makes none.
    void MakeCoins(engine::ui::RectTransform* parent);
    const std::vector<Coin>& Coins() const { return _coins; }

    // Joins the flight into `sequence` from `from` to `to`: the counter starts at `startCount`
    // and grows by count / coins at each landing. Returns the flight's length in seconds.
    float Fly(engine::Sequence& sequence, engine::ui::RectTransform& from, engine::ui::RectTransform& to,
              int startCount, int count, engine::Ref<engine::ui::Text> label);
    // The flight's length for the coins there are.
    float Length() const;
    // Every coin off.
    void Park();

    // The flying coin's template: a gold coin with its shine.
    static engine::GameObject* BuildCoin(engine::Transform* parent);
    static void RegisterTemplate();

private:
    std::vector<Coin> _coins;
};

} // namespace Quorrel::Frolix::UI::Popup
