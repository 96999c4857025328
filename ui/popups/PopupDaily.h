#pragma once
// The popup "daily-reward": a chain of five day panels, today's lit. Pick flies today's coins
// to the opener's counter and moves the chain on; a missed day starts it again at the first
// panel. Input: [int balance, Ref<Text> balance label, Ref<RectTransform> coins panel,
// Ref<RectTransform> coin icon]. Output: [int coins of the day], when the coins start to fly.
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Image.h"
#include "ui/popups/CoinPopup.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupDaily : public CoinPopup {
public:
    static constexpr const char* TemplateKey = "popups/daily-reward";
    static constexpr int Days = 5;

    struct DayPanel {
        int coinsCount = 0;
        engine::Ref<engine::ui::Image> panel;
        engine::Ref<engine::ui::Shadow> panelShadow;
        engine::Ref<engine::ui::UIEffect> coinsEffect;  // greys the coins of days to come
        engine::Ref<engine::GameObject> check;
        engine::Ref<engine::ui::RectTransform> coinSpawnRT;
    };

    // Designer-set.
    std::vector<DayPanel> dayPanels;
    engine::Color lockedColor{0.85f, 0.87f, 0.91f, 1};
    engine::Color nowColor{1.f, 0.784f, 0.239f, 1};
    engine::Color oldColor{0.55f, 0.80f, 0.55f, 1};

    // Today's place in the chain: the stored next day after a pick exactly yesterday, else 0.
    static int DayOf(engine::DateTime lastPicked, int storedDay, engine::DateTime today);

    void OnShowing(const Values& inData) override;
    // The pick button.
    void Pick();

    int Day() const { return _day; }
    int Count() const { return _count; }

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    int _day = 0;
    int _count = 0;
    int _endCount = 0;
    engine::Ref<engine::ui::Text> _countText;
    engine::Ref<engine::ui::RectTransform> _coinsRect;
};

} // namespace Quorrel::Frolix::UI::Popup
