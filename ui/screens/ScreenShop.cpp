/*
 * Runs a horizontal list of two rows, a free-coins card and a spacer, and pays out the coins an
 * advert earns. Show rebuilds the row data and then reloads the list, which asks back through the
 * three row methods, so the data has to be in place before the reload. The card reports its reward
 * through the callback it gets in GetRowView; OnAdsReward credits the wallet first and only then
 * turns to showing it. Build creates the objects and fills the references that the other methods
 * test before use.
 */
#include "ui/screens/ScreenShop.h"

#include <algorithm>

#include "core/SaveManager.h"
#include "engine/core/Scene.h"
#include "ui/ScreenManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/CoinWallet.h"
#include "ui/popups/PopupRewardedCoins.h"
#include "ui/screens/RoadLayout.h"
#include "ui/screens/ShopFreeCoinsItem.h"

namespace Quorrel::Frolix::UI::Screens {

using engine::Ref;
using engine::Vec2;
using General::Common::SaveManager;
using Popup::CoinWallet;
using Popup::PopupRewardedCoins;
using namespace Road;
using Dir = Screen::TransitionInfo::Move;

// Makes this screen the list's source, so a reload asks it for the row count, the sizes and the
// views.
void ScreenShop::Initialize() {
    Screen::Initialize();
    if (list) list->SetDataSource(this);
}

void ScreenShop::Show(bool immediate) {
    Screen::Show(immediate);
    if (coins) coins->SetText(std::to_string(SaveManager::Personal().coins));
    // Emptied first, or a second visit would show the rows twice.
    _data.clear();
    _data.push_back(freeCoinsItem);
    _data.push_back(spaceItem);
    if (!list) return;
    // Rows that do not fill the view sit in its middle.
    float rows = 0;
    for (int i = 0; i < int(_data.size()); ++i) rows += GetRowSize(*list, i);
    // With the default sizes the rows take 420 + 50 = 470, so a view 1760 long gets (1760 - 470) /
    // 2 = 645 in front. Rows longer than the view would give a negative number, which becomes 0.
    list->paddingStart = std::max(0.f, (list->ViewSize() - rows) / 2);
    list->ReloadData(0);
}

void ScreenShop::Back() {
    // Copied before the reset below, which would otherwise lose the target. An empty name counts
    // as the main screen.
    const std::string back = BackScreen.empty() ? "main" : BackScreen;
    // Openers other than the main screen name themselves each time; the main screen does not.
    BackScreen = "main";
    if (auto* screens = ScreenManager::Existing()) screens->Show(back);
}

void ScreenShop::OnAdsReward(int coinCount) {
    // Read ahead of the credit, because the popup is handed the old balance: with 250 coins and a
    // reward of 100 it gets count 100 and endCount 250.
    const int before = SaveManager::Personal().coins;
    // Credited before anything is shown, so the coins do not depend on a popup manager being
    // there.
    CoinWallet::Credit(coinCount);
    auto data = std::make_shared<PopupRewardedCoins::CoinsData>();
    data->type = PopupRewardedCoins::Type::RewardFromAds;
    data->count = coinCount;
    data->endCount = before;
    data->countText = coins;
    data->coinsRect = coinsRT;
    data->coinsPanelRect = coinsPaneRT;
    if (coinsPaneRT) {
        // The parent and the sibling index together describe the pane's place in the hierarchy,
        // which is what putting it back after a move would take.
        data->coinsPanelRectParent = coinsPaneRT->parent();
        data->coinsPanelRectIndex = coinsPaneRT->GetSiblingIndex();
    }
    // With a popup manager the label is left alone here and goes along as countText; without one
    // it is written directly.
    if (auto* popups = Popup::PopupManager::Existing()) popups->Show("rewarded-coins", {data});
    else if (coins) coins->SetText(std::to_string(SaveManager::Personal().coins));
}

int ScreenShop::GetNumberOfRows(engine::ui::RecycledList&) { return int(_data.size()); }

float ScreenShop::GetRowSize(engine::ui::RecycledList&, int dataIndex) {
    // An index outside the data counts as a content row. The list runs sideways, so the sizes are
    // widths.
    const bool space = dataIndex >= 0 && dataIndex < int(_data.size()) && _data[dataIndex]->type == ItemType::Space;
    return space ? spaceWidth : defaultWidth;
}

// ---- Layout ------------------------------------------------------------------------------------

namespace {

constexpr Vec2 kCard{400, 560};
constexpr engine::Color kAmount{0.702f, 0.361f, 0.f, 1};  // #B35C00

// The factory the list calls for a free-coins row. The amount "0" and the empty button caption are
// only starting values. The identifier has to be the one GetRowView asks for.
engine::ui::RecycledRow* MakeFreeCoinsRow(engine::Transform& parent) {
    auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("FreeCoins", &parent);
    auto* row = go->AddComponent<ShopFreeCoinsItem>();
    row->cellIdentifier = ShopFreeCoinsItem::CellIdentifier;
    auto* card = F::Rect("Card", &go->transform(), F::Center, {0, 0}, kCard);
    auto* shadow = F::Rect("Shadow", card, F::Center, {0, -14}, {kCard.x + 16, kCard.y + 12});
    // The decorations ignore the pointer, which leaves the watch button to receive it.
    F::Image(shadow, "ui/shadow")->raycastTarget = false;
    F::Image(F::Stretch("Paper", card), "ui/panel")->raycastTarget = false;
    auto* ribbon = F::Rect("Title", card, F::Top, {0, 20}, {360, 100}, {0.5f, 1});
    F::Image(ribbon, "ui/button_blue")->raycastTarget = false;
    auto* title = F::Stretch("Text", ribbon);
    title->SetOffsetMin({20, 8});
    title->SetOffsetMax({-20, -4});
    F::Label(title, Text(ScreenShop::Strings, "free_coins"), 44, engine::Color::White(), engine::HAlign::Center,
             engine::VAlign::Middle, true)
        ->raycastTarget = false;
    title->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -3};

    // A small pile of coins with the amount under it.
    const Vec2 pile[] = {{-60, 100}, {60, 100}, {0, 140}};
    for (int i = 0; i < 3; ++i) {
        auto* coin = F::Rect("Coin" + std::to_string(i), card, F::Center, pile[i], {150, 150});
        F::Image(coin, "icon/coin")->raycastTarget = false;
    }
    auto* count = F::Rect("Count", card, F::Center, {0, -20}, {360, 100});
    // Dark amber, so the amount reads on the cream paper.
    row->countText = F::Label(count, "0", 80, kAmount, engine::HAlign::Center, engine::VAlign::Middle, true);
    row->countText->raycastTarget = false;
    count->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -4};

    auto* watch = LabelButton("Watch", card, F::Bottom, {0, 110}, {360, 130}, "ui/button_yellow", "", "icon/video", 40);
    row->watchButton = watch;
    // Found by name, so "Label" has to match the name LabelButton gives its caption.
    row->watchButtonText = watch->transform().Find("Label")->gameObject().GetComponent<engine::ui::Text>();
    // The handler keeps a Ref and tests it, so a click that comes after the row is gone does
    // nothing.
    Ref<ShopFreeCoinsItem> self(row);
    watch->onClick.Subscribe([self] {
        if (self) self->OnWatch();
    });
    return row;
}

engine::ui::RecycledRow* MakeSpaceRow(engine::Transform& parent) {
    auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("Space", &parent);
    auto* row = go->AddComponent<ShopSpaceItem>();
    row->cellIdentifier = ShopSpaceItem::CellIdentifier;
    return row;
}

} // namespace

engine::ui::RecycledRow* ScreenShop::GetRowView(engine::ui::RecycledList& rows, int dataIndex, int) {
    // The conditional makes a temporary shared_ptr, and the reference extends its life to the end
    // of the method. An index outside the data gives null and ends in a spacer row.
    const auto& item = dataIndex >= 0 && dataIndex < int(_data.size()) ? _data[dataIndex] : nullptr;
    if (item && item->type == ItemType::FreeCoins) {
        // The cast holds because rows under this identifier are made by MakeFreeCoinsRow; another
        // factory under the same identifier would break it.
        auto* row = static_cast<ShopFreeCoinsItem*>(rows.GetRow(ShopFreeCoinsItem::CellIdentifier, &MakeFreeCoinsRow));
        Ref<ScreenShop> self(this);
        row->SetItem(std::static_pointer_cast<FreeCoinsItem>(item), [self](int count) {
            // The coins are the player's whether or not the shop is still there to show them.
            if (self) self->OnAdsReward(count);
            else CoinWallet::Credit(count);
        });
        return row;
    }
    return rows.GetRow(ShopSpaceItem::CellIdentifier, &MakeSpaceRow);
}

engine::GameObject* ScreenShop::Build(engine::Transform* parent) {
    auto* root = F::Stretch("ScreenShop", parent);
    auto* screen = root->gameObject().AddComponent<ScreenShop>();
    screen->id = "shop";

    auto* backdrop = F::Stretch("Backdrop", root);
    F::Image(backdrop, "", F::Night.WithAlpha(0.94f));
    screen->transitions.emplace_back(&backdrop->gameObject(), Fade(0.25f), Fade(0.25f, 0.1f));

    auto* header = F::Rect("Header", root, F::Top, {0, 0}, {1920, 200}, {0.5f, 1});
    Title(header, Text(Strings, "title"), {0, -40});
    auto* back = RoundButton("Back", header, {0, 1}, {120, -100}, 130, "icon/back");
    Bind(back, screen, [](ScreenShop& s) { s.Back(); });
    auto* pane = F::Rect("CoinsPane", header, {1, 1}, {-40, -45}, {360, 110}, {1, 1});
    F::Image(pane, "ui/panel_dark");
    auto* coinIcon = F::Rect("Coin", pane, {0, 0.5f}, {62, 0}, {96, 96});
    F::Image(coinIcon, "icon/coin")->raycastTarget = false;
    auto* coinsLabel = F::Rect("Count", pane, {0, 0.5f}, {124, 0}, {210, 90}, {0, 0.5f});
    screen->coins = F::Label(coinsLabel, "0", 60, F::Gold, engine::HAlign::Left, engine::VAlign::Middle, true);
    // The pane and its coin icon are kept for OnAdsReward, which passes them on to the popup.
    screen->coinsPaneRT = pane;
    screen->coinsRT = coinIcon;
    screen->transitions.emplace_back(&header->gameObject(), Swipe(Dir::Down, 0.35f, 0.05f),
                                     Swipe(Dir::Up, 0.25f, 0, engine::Ease::InQuad));

    // The offers run left to right across the middle.
    auto* rows = HorizontalList(root, {0, -60}, {1760, 640});
    screen->list = rows;
    screen->transitions.emplace_back(&rows->gameObject(), Fade(0.3f, 0.1f), Fade(0.2f));
    return &root->gameObject();
}

void ScreenShop::RegisterTemplate() { engine::Templates::Register(TemplateKey, &ScreenShop::Build); }

} // namespace Quorrel::Frolix::UI::Screens
