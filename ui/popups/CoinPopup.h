#pragma once
// Base of the two popups that pay coins by flying them to the opener's counter (the daily
// reward and the rewarded coins). Their own close replaces Hide: the close callback gets the
// coins at once, the coins fly, and only then do the backdrop and the panel leave. The opener's
// coins panel, lent to the popup while it is up, goes back on every way out.
#include "engine/ui/Button.h"
#include "ui/popup/Popup.h"
#include "ui/popups/CoinFlight.h"

namespace Quorrel::Frolix::UI::Popup {

class CoinPopup : public Popup {
public:
    // Designer-set.
    CoinFlight flight;
    engine::Ref<engine::ui::Button> pickButton;

    void Initialize() override;
    void OnHiding() override;
    void OnDestroy() override;

    // True from the start of the coins' flight.
    bool IsFlying() const { return _flying; }

protected:
    // Lends the opener's panel to the popup's layer.
    void BorrowPanel(engine::ui::RectTransform* panel, engine::Transform* parent, int siblingIndex);
    // The popup's own close: false, changing nothing, when it is hidden or hiding already.
    bool CloseWithFlight(engine::ui::RectTransform* from, engine::ui::RectTransform* to, int endCount, int count,
                         engine::Ref<engine::ui::Text> label);
    // Switches the popup's buttons for the flight.
    virtual void SetButtonsInteractable(bool on);

private:
    void FinishFlight();

    CoinFlight::BorrowedPanel _panel;
    engine::Sequence _flightSequence;
    engine::Ref<engine::ui::Text> _label;
    int _finalCount = 0;
    bool _flying = false;
    bool _finished = false;
};

} // namespace Quorrel::Frolix::UI::Popup
