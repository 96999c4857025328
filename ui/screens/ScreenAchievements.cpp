/*
 * Shows achievement progress as a scrolling list of rows that grow and shrink in place. Show
 * builds the sorted records and reloads the list, which then asks for counts, heights and rows
 * through the source methods. A row's animation reports through TweenStart, TweenUpdated and
 * TweenEnd, in that order: meanwhile the rows below are shifted by hand, and the end flips the
 * animated record's expanded flag and reloads with the new heights. These calls share _data,
 * _animating and _collapseOnTop, and they index into _data, so refilling it calls for a reload.
 */
#include "ui/screens/ScreenAchievements.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "ui/ScreenManager.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Screens {

using General::Common::AchievementsManager;
using General::Common::AchievementStatus;

namespace {
// The lower number sorts first. A value outside the three enumerators falls through to 3 and is
// listed with the locked ones.
int StatusPriority(AchievementStatus status) {
    switch (status) {
    case AchievementStatus::Unlocked: return 1;
    case AchievementStatus::Collected: return 2;
    case AchievementStatus::Locked: return 3;
    }
    return 3;
}
} // namespace

void ScreenAchievements::Initialize() {
    Screen::Initialize();
    if (scroller) scroller->SetDataSource(this);
}

// Without a save, each record is made with null progress. Within one status the higher progress
// comes first, and the stable sort keeps catalogue order for ties: locked 0.2, unlocked 0.5,
// locked 0.8 becomes unlocked 0.5, locked 0.8, locked 0.2.
std::vector<std::shared_ptr<AchievementData>> ScreenAchievements::BuildData(
    const General::Data::AchievementsData& catalogue, AchievementsManager::AchievementsSave* save) {
    std::vector<std::shared_ptr<AchievementData>> data;
    for (const auto& info : catalogue.AchievementInfos())
        data.push_back(std::make_shared<AchievementData>(AchievementData::Make(info, save ? save->Get(info.id) : nullptr)));
    std::stable_sort(data.begin(), data.end(), [](const auto& a, const auto& b) {
        const int pa = StatusPriority(a->status), pb = StatusPriority(b->status);
        if (pa != pb) return pa < pb;
        return a->progress > b->progress;
    });
    return data;
}

void ScreenAchievements::Show(bool immediate) {
    Screen::Show(immediate);
    // The records are rebuilt on each show, so progress made meanwhile appears and leftovers of an
    // animation cut short are dropped. With no manager or catalogue _data stays empty, and the
    // reload below still runs so that the list matches it.
    _data.clear();
    _collapseOnTop = false;
    _animating = -1;
    auto* manager = AchievementsManager::Existing();
    if (const auto* catalogue = manager ? manager->GetAchievementsData() : nullptr)
        _data = BuildData(*catalogue, manager->GetAchievementsSave());
    if (scroller) {
        scroller->lookAheadAfter = AchievementRow::CollapsedHeight;
        scroller->ReloadData(0);
    }
}

void ScreenAchievements::Back() {
    if (auto* screens = ScreenManager::Existing()) screens->Show("main");
}

// Null means the record has no row at present, for instance because it is scrolled out of view.
// TweenStart uses this to tell a row it can collapse from one of which just the record is left to
// change.
AchievementRow* ScreenAchievements::RowOf(int index) const {
    if (!scroller) return nullptr;
    return dynamic_cast<AchievementRow*>(scroller->GetRowAtDataIndex(index));
}

void ScreenAchievements::TweenStart(int index, bool expanding) {
    _collapseOnTop = false;
    _animating = index;
    if (!scroller || index < 0 || index >= int(_data.size())) return;
    // A collapse leaves no other row to close, so it ends here once the spacer has grown. A
    // negative minimum height counts as zero before the addition.
    if (!expanding) {
        auto& spacer = scroller->trailingSpacer();
        spacer.SetMinHeight(std::max(0.f, spacer.minHeightValue) + _data[index]->HeightDifference());
        spacer.gameObject().SetActive(true);
        return;
    }
    // At most one other record is expanded, so the loop stops at the first one found. If it has a
    // row, that row is told to collapse. If it has none and lies above the tapped one,
    // _collapseOnTop is set, because the content over the tapped row gets shorter and TweenEnd has
    // to correct the scroll position.
    for (int i = 0; i < int(_data.size()); ++i) {
        if (i == index || !_data[i]->expanded) continue;
        if (auto* row = RowOf(i)) row->Expanded(false);
        else if (i < index) _collapseOnTop = true;
        _data[i]->expanded = false;
        break;
    }
}

void ScreenAchievements::TweenUpdated(float, float delta) {
    if (!scroller) return;
    // A negative delta means the row is shrinking. The spacer grows by the same amount to keep the
    // content from getting shorter under the scroll position: with a minimum of -1 and a delta of
    // -12 it becomes 12.
    if (delta < 0) {
        auto& spacer = scroller->trailingSpacer();
        spacer.SetMinHeight(std::max(0.f, spacer.minHeightValue) - delta);
        spacer.gameObject().SetActive(true);
    }
    // The rows below the animated one move with its edge until the list is reloaded.
    for (auto* row : scroller->activeRows())
        if (row->dataIndex > _animating) {
            auto& rt = row->rectTransform();
            rt.SetAnchoredPosition(rt.anchoredPosition() - engine::Vec2{0, delta});
        }
}

void ScreenAchievements::TweenEnd(int index, int) {
    if (!scroller || index < 0 || index >= int(_data.size())) return;
    // The flag flips here and not in TweenStart, so GetRowSize goes on reporting the old height
    // until the animation is over.
    _data[index]->expanded = !_data[index]->expanded;
    // The position is read before the reload, which goes back to the top, and is restored
    // afterwards. If a row above closed out of sight, the height difference is taken off: 900 with
    // a difference of 120 becomes 780.
    _clickPosition = scroller->ScrollPosition() - (_collapseOnTop ? _data[index]->HeightDifference() : 0);
    _animating = -1;
    scroller->ReloadData(0);
    scroller->SetScrollPosition(_clickPosition);
}

int ScreenAchievements::GetNumberOfRows(engine::ui::RecycledList&) { return int(_data.size()); }

float ScreenAchievements::GetRowSize(engine::ui::RecycledList&, int dataIndex) {
    if (dataIndex < 0 || dataIndex >= int(_data.size())) return AchievementRow::CollapsedHeight;
    return _data[dataIndex]->Height();
}

// ---- Layout ------------------------------------------------------------------------------------

namespace {

using engine::Color;
using engine::Vec2;
using Dir = Screen::TransitionInfo::Move;
using namespace Road;

constexpr float kRowWidth = 1500;  // the list's width; rows are inset 10 on each side
// Used both when the row is built and when GetRowView resizes the description, so the two widths
// stay equal.
constexpr float kDescriptionWidth = 1000;

// The factory GetRowView passes to the list. It creates the parts and fills the row's references
// but sets no achievement; that is left to SetData, as the same row can serve many records.
AchievementRow* BuildRow(engine::Transform& parent) {
    auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("AchievementRow", &parent);
    auto* rect = go->transformAs<engine::ui::RectTransform>();
    rect->SetSizeDelta({0, AchievementRow::CollapsedHeight});
    auto* row = go->AddComponent<AchievementRow>();
    go->AddComponent<engine::ui::LayoutElement>();
    // The description below the strip shows only as far as the row has grown.
    go->AddComponent<engine::ui::RectMask2D>();

    // The card fills the row but for a gap under it.
    auto* card = F::Stretch("Card", rect);
    card->SetOffsetMin({10, 8});
    card->SetOffsetMax({-10, -8});
    auto* panel = F::Image(card, "ui/panel");
    row->panelImages.emplace_back(panel);
    auto* tap = card->gameObject().AddComponent<engine::ui::Button>();
    tap->transition = engine::ui::Selectable::Transition::None;
    tap->targetGraphic = panel;
    Bind(tap, row, [](AchievementRow& r) { r.OnSelect(); });

    // The top strip keeps its height when the row grows: everything of the collapsed row hangs
    // from the card's top edge.
    // A round backing keeps white icons readable on the paper card.
    auto* iconBack = F::Rect("IconBack", card, {0, 1}, {62, -52}, {92, 92});
    F::Image(iconBack, "shape/circle", Color{0.36f, 0.55f, 0.86f, 1})->raycastTarget = false;
    auto* icon = F::Rect("Icon", iconBack, F::Center, {0, 0}, {64, 64});
    row->iconImage = F::Image(icon, "icon/star");
    row->iconImage->preserveAspect = true;
    row->iconImage->raycastTarget = false;

    auto* name = F::Rect("Name", card, {0, 1}, {120, -10}, {700, 52}, {0, 1});
    row->nameLabel = F::Label(name, "", 40, F::Ink, engine::HAlign::Left, engine::VAlign::Middle, true);
    auto* barBack = F::Rect("ProgressBack", card, {0, 1}, {120, -70}, {620, 24}, {0, 1});
    F::Image(barBack, "ui/bar_back")->raycastTarget = false;
    // The inset of 3 on each side leaves a fill of 614 x 18 inside the 620 x 24 backing. Filled
    // and Horizontal let progress be shown by the fill amount without resizing the rectangle.
    auto* barFill = F::Stretch("ProgressFill", barBack, 3);
    row->progressBar = F::Image(barFill, "ui/bar_fill", Color{0.33f, 0.76f, 0.36f, 1});
    row->progressBar->type = engine::ui::Image::Type::Filled;
    row->progressBar->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    row->progressBar->raycastTarget = false;

    auto* arrow = F::Rect("Arrow", card, {0, 1}, {790, -52}, {44, 44});
    F::Image(arrow, "icon/next", F::InkSoft)->raycastTarget = false;
    row->arrowRectTransform = arrow;

    auto* coin = F::Rect("Coin", card, {1, 1}, {-430, -52}, {60, 60});
    F::Image(coin, "icon/coin")->raycastTarget = false;
    row->coinEffect = coin->gameObject().AddComponent<engine::ui::UIEffect>();
    // Anchored right but with its pivot at the left, so the number grows away from the coin. The
    // coin ends at -400, the prize spans -392 to -242 and the Collect button begins at -240.
    auto* prize = F::Rect("Prize", card, {1, 1}, {-392, -52}, {150, 60}, {0, 0.5f});
    row->prizeLabel = F::Label(prize, "0", 44, F::Ink, engine::HAlign::Left, engine::VAlign::Middle, true);

    auto* collect = LabelButton("Collect", card, {1, 1}, {-130, -52}, {220, 84}, "ui/button_green",
                                Text(ScreenAchievements::Strings, "collect"), nullptr, 38);
    row->collectButtonGo = &collect->gameObject();
    row->collectButton = collect;
    row->collectButtonImage = collect->GetComponent<engine::ui::Image>();
    Bind(collect, row, [](AchievementRow& r) { r.OnCollect(); });

    auto* collected = F::Rect("Collected", card, {1, 1}, {-130, -52}, {220, 84});
    F::Image(collected, "ui/button_white", Color{0.84f, 0.95f, 0.84f, 1})->raycastTarget = false;
    auto* check = F::Rect("Check", collected, {0, 0.5f}, {40, 0}, {48, 48});
    F::Image(check, "icon/check")->raycastTarget = false;
    auto* done = F::Rect("Label", collected, F::Center, {24, 0}, {150, 70});
    F::Label(done, Text(ScreenAchievements::Strings, "collected"), 32, F::Ink, engine::HAlign::Center,
             engine::VAlign::Middle, true);
    row->collectedPanelGo = &collected->gameObject();
    row->collectedRectTransform = collected;
    // This panel covers the same 220 x 84 box as the Collect button, so it starts hidden to keep a
    // fresh row from showing both.
    collected->gameObject().SetActive(false);

    // The full description shows under the strip once the row is taller.
    auto* description = F::Rect("Description", card, {0, 1}, {120, -AchievementRow::CollapsedHeight + 10},
                                {kDescriptionWidth, 200}, {0, 1});
    row->descriptionLabel = F::Label(description, "", 34, F::InkSoft, engine::HAlign::Left, engine::VAlign::Top);
    row->descriptionLabel->raycastTarget = false;
    return row;
}

} // namespace

// The cast relies on rows of the kind "achievement-row" coming from BuildRow alone. dataIndex must
// be below the count GetNumberOfRows returns. Record and callbacks are set again on each call,
// since a recycled row still holds those of its previous record.
engine::ui::RecycledRow* ScreenAchievements::GetRowView(engine::ui::RecycledList& list, int dataIndex, int) {
    auto* row = static_cast<AchievementRow*>(list.GetRow("achievement-row", &BuildRow));
    if (!row) return nullptr;
    engine::Ref<ScreenAchievements> self(this);
    row->SetData(
        _data[dataIndex], dataIndex,
        [self](int index, bool expanding) {
            if (self) self->TweenStart(index, expanding);
        },
        [self](float value, float delta) {
            if (self) self->TweenUpdated(value, delta);
        },
        [self](int index, int cellIndex) {
            if (self) self->TweenEnd(index, cellIndex);
        });
    // The description is clipped to the row; its box takes the whole text when expanded.
    if (row->descriptionLabel) {
        auto& rt = row->descriptionLabel->rectTransform();
        // The box is as tall as the space gained by expanding, but at least 40: a difference of 25
        // gives 40, one of 130 gives 130.
        rt.SetSizeDelta({kDescriptionWidth, std::max(40.f, _data[dataIndex]->HeightDifference())});
        row->descriptionLabel->gameObject().SetActive(true);
    }
    return row;
}

engine::GameObject* ScreenAchievements::Build(engine::Transform* parent) {
    auto* root = F::Stretch("ScreenAchievements", parent);
    auto* screen = root->gameObject().AddComponent<ScreenAchievements>();
    screen->id = "achievements";

    auto* backdrop = F::Stretch("Backdrop", root);
    F::Image(backdrop, "", F::Night.WithAlpha(0.94f));
    // The backdrop leaves last: its fade ends at 0.1 + 0.25 = 0.35, after the header at 0.25 and
    // the list at 0.2.
    screen->transitions.emplace_back(&backdrop->gameObject(), Fade(0.25f), Fade(0.25f, 0.1f));

    auto* top = F::Rect("Header", root, F::Top, {0, 0}, {1920, 180}, {0.5f, 1});
    Title(top, Text(Strings, "title"), {0, -36});
    auto* back = RoundButton("Back", top, {0, 1}, {120, -96}, 130, "icon/back");
    Bind(back, screen, [](ScreenAchievements& s) { s.Back(); });
    screen->transitions.emplace_back(&top->gameObject(), Swipe(Dir::Down, 0.35f, 0.05f),
                                     Swipe(Dir::Up, 0.25f, 0, engine::Ease::InQuad));

    auto* view = F::Rect("List", root, F::Center, {0, -80}, {kRowWidth, 860});
    view->gameObject().AddComponent<engine::ui::RectMask2D>();
    view->gameObject().AddComponent<engine::ui::InvisibleGraphic>();
    auto* content = F::Rect("Content", view, F::Top, {0, 0}, {0, 0}, {0.5f, 1});
    // Anchored across the top edge with no extra size, the content takes the view's width and
    // grows downward.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetSizeDelta({0, 0});
    auto* scroll = view->gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->viewport = view;
    scroll->horizontal = false;
    auto* list = view->gameObject().AddComponent<engine::ui::RecycledList>();
    list->scrollRect = scroll;
    list->lookAheadAfter = AchievementRow::CollapsedHeight;
    screen->scroller = list;
    screen->transitions.emplace_back(&view->gameObject(), Fade(0.3f, 0.1f), Fade(0.2f));
    return &root->gameObject();
}

void ScreenAchievements::RegisterTemplate() { engine::Templates::Register(TemplateKey, &ScreenAchievements::Build); }

} // namespace Quorrel::Frolix::UI::Screens
