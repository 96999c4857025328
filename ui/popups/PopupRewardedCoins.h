#pragma once
// The popup "rewarded-coins": announces coins and flies them to the opener's counter. For the
// coins of earlier games it offers to double them by a rewarded advert. Input:
// [shared_ptr<CoinsData>], a record the popup updates (its count is doubled once the advert
// grants). Output: [int coins granted], when the coins start to fly.
#include <functional>
#include <memory>
#include <vector>

#include "core/utils/LocalizedString.h"
#include "engine/base/Event.h"
#include "ui/popups/CoinPopup.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupRewardedCoins : public CoinPopup {
public:
    static constexpr const char* TemplateKey = "popups/rewarded-coins";

    enum class Type : int { RewardFromGame = 0, RewardFromAds = 1 };

    struct CoinsData {
        Type type = Type::RewardFromGame;
        int count = 0;     // announced; doubled in place when the advert grants
        int endCount = 0;  // the opener's balance before these coins
        engine::Ref<engine::ui::Text> countText;
        engine::Ref<engine::ui::RectTransform> coinsRect;
        engine::Ref<engine::ui::RectTransform> coinsPanelRect;
        engine::Ref<engine::Transform> coinsPanelRectParent;
        int coinsPanelRectIndex = 0;
    };

    struct LocalizedMessage {
        Type type = Type::RewardFromGame;
        General::Common::LocalizedString header;
        General::Common::LocalizedString description;  // integer variable "coin"
    };

    // The rewarded advert; the advertising manager's unless a test plugs its own.
    struct RewardAdvert {
        std::function<bool()> isLoaded;
        // Shows it; `granted` may run later, after this popup is gone. False when refused.
        std::function<bool(std::function<void()> granted)> show;
    };
    static inline RewardAdvert advert;

    // Designer-set.
    engine::Ref<engine::ui::RectTransform> coinRect;  // where the coins start
    engine::Ref<engine::ui::Text> count;
    engine::Ref<engine::GameObject> adsButtonGo;
    engine::Ref<engine::ui::Button> adsButton;
    std::vector<LocalizedMessage> localizedMessages;
    engine::Ref<engine::ui::Text> headerText;
    engine::Ref<engine::ui::Text> messageText;

    // The label's steps while doubling `count`: ten rounds of count / 10, then 2 x count.
    static std::vector<int> DoublingSteps(int count);

    void OnShowing(const Values& inData) override;
    void OnHiding() override;
    void OnDestroy() override;
    // The pick button.
    void Pick();
    // The advert button.
    void Reward();
    // The rewarded advert is ready again.
    void OnRewardAdLoaded();

    const std::shared_ptr<CoinsData>& Data() const { return _coinsData; }
    bool IsDoubling() const { return _doubling; }

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

protected:
    void SetButtonsInteractable(bool on) override;

private:
    // What the advert's grant finds when it comes: the record, and whether its coins were paid.
    struct Grant {
        std::shared_ptr<CoinsData> data;
        bool paid = false;
    };
    void PlayDoubling(int from);
    void Unsubscribe();

    std::shared_ptr<CoinsData> _coinsData;
    std::shared_ptr<Grant> _grant;
    engine::Sequence _doubleSequence;
    engine::Subscription _loadedSub = 0;
    bool _doubling = false;
};

} // namespace Quorrel::Frolix::UI::Popup
