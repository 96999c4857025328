#pragma once
// The screen "shop": the coin balance and a list whose row grants free coins for a rewarded
// advert, at most once per cool-down. Its back button returns to whichever screen opened it:
// the opener sets BackScreen first ("main", "wardrobe" or "characters").
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/RecycledList.h"
#include "engine/ui/Text.h"
#include "ui/Screen.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenShop : public Screen, public engine::ui::IRecycledListSource {
public:
    static constexpr const char* TemplateKey = "screens/shop";
    static constexpr const char* Strings = "ScreenShop";

    enum class ItemType : int { FreeCoins = 0, Space = 1 };

    struct Item {
        ItemType type = ItemType::Space;
        virtual ~Item() = default;
    };
    struct FreeCoinsItem : Item {
        int count = 100;  // coins per advert
        int delay = 30;   // minutes of cool-down after an advert
        FreeCoinsItem() { type = ItemType::FreeCoins; }
    };
    struct SpaceItem : Item {
        SpaceItem() { type = ItemType::Space; }
    };

    // The screen to go back to.
    static inline std::string BackScreen = "main";

    // Designer-set.
    engine::Ref<engine::ui::Text> coins;
    engine::Ref<engine::ui::RectTransform> coinsPaneRT;
    engine::Ref<engine::ui::RectTransform> coinsRT;
    engine::Ref<engine::ui::RecycledList> list;
    float defaultWidth = 420;  // a content row along the list
    float spaceWidth = 50;     // a spacer row
    std::shared_ptr<FreeCoinsItem> freeCoinsItem = std::make_shared<FreeCoinsItem>();
    std::shared_ptr<SpaceItem> spaceItem = std::make_shared<SpaceItem>();

    void Initialize() override;
    void Show(bool immediate) override;
    void Back();
    // The free-coins row's advert granted: credits the coins, then flies them in.
    void OnAdsReward(int coinCount);

    int GetNumberOfRows(engine::ui::RecycledList& list) override;
    float GetRowSize(engine::ui::RecycledList& list, int dataIndex) override;
    engine::ui::RecycledRow* GetRowView(engine::ui::RecycledList& list, int dataIndex, int rowIndex) override;

    const std::vector<std::shared_ptr<Item>>& Data() const { return _data; }

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    std::vector<std::shared_ptr<Item>> _data;
};

} // namespace Quorrel::Frolix::UI::Screens
