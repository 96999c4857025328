/*
 * Loads a leaderboard for a chosen time span and shows it as a podium followed by a scrolling
 * list. Show and NextTimeSpan both lead to PreloadLeaders, which hides the list, shows the spinner
 * and starts the Preload routine; that routine turns the answer into _data, reloads the list and
 * fades it in. The list then asks this screen for row count, height and view, and rows get their
 * content in CellViewVisibilityChanged. Data index 0 is the podium with entries 0 to 2, and each
 * later row n shows entry n + 2. A load is dropped through its cancellation token, checked after
 * every wait.
 */
#include "ui/screens/ScreenLeaders.h"

#include <exception>

#include "engine/base/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "services/ToolsManager.h"
#include "ui/ScreenManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupMessage.h"
#include "ui/screens/RoadLayout.h"
#include "ui/widgets/StepRotator.h"

namespace Quorrel::Frolix::UI::Screens {

using MobileTools::GameServicesManager;
using MobileTools::ToolsManager;

// The screen is the list's data source, which has to be set before Preload calls ReloadData.
void ScreenLeaders::Initialize() {
    Screen::Initialize();
    if (scroller) scroller->SetDataSource(this);
}

void ScreenLeaders::Show(bool immediate) {
    Screen::Show(immediate);
    // The span chosen last is read back from the preferences, with all time as the default. It
    // must be known before the label is set and the load starts, as both use _timeSpan.
    _timeSpan = static_cast<TimeSpan>(engine::Preferences::GetInt(CurrentTimeSpan, int(TimeSpan::AllTime)));
    ApplyTimeSpan();
    PreloadLeaders(false);
}

void ScreenLeaders::Hide(bool immediate) {
    Screen::Hide(immediate);
    // Drops the row callbacks, so a hidden screen no longer fills or clears rows. Preload sets
    // them again after each successful load.
    if (scroller) {
        scroller->cellViewVisibilityChanged = nullptr;
        scroller->cellViewWillRecycle = nullptr;
    }
}

// The cycle is daily, weekly, all time, then daily again. Weekly falls under default, and so would
// an unknown stored number, which puts the cycle back on a known span.
ScreenLeaders::TimeSpan ScreenLeaders::Next(TimeSpan span) {
    switch (span) {
    case TimeSpan::Daily: return TimeSpan::Weekly;
    case TimeSpan::AllTime: return TimeSpan::Daily;
    default: return TimeSpan::AllTime;
    }
}

// The sprite numbers fix the order of calendarSprites: daily, weekly, all time. Any value other
// than the first two shows as all time. If the sprite list is too short, the picture stays as it
// was while the text still changes.
void ScreenLeaders::ApplyTimeSpan() {
    int sprite = 2;
    const General::Common::LocalizedString* label = &allTimeLocalizedString;
    if (_timeSpan == TimeSpan::Daily) {
        sprite = 0;
        label = &dailyLocalizedString;
    } else if (_timeSpan == TimeSpan::Weekly) {
        sprite = 1;
        label = &weeklyLocalizedString;
    }
    if (calendarLabel) calendarLabel->SetText(label->Local());
    if (calendarImage && sprite < int(calendarSprites.size())) calendarImage->SetSpriteName(calendarSprites[sprite]);
}

void ScreenLeaders::NextTimeSpan() {
    // The old load is cancelled before the span changes, so scores of the former span cannot
    // appear under the new label.
    CancelLoad();
    _timeSpan = Next(_timeSpan);
    ApplyTimeSpan();
    engine::Preferences::SetInt(CurrentTimeSpan, int(_timeSpan));
    // True skips the half-second wait of a normal show, so a tap on the calendar starts loading at
    // once.
    PreloadLeaders(true);
}

// Does not stop the routine itself: the routine holds a copy of the token and leaves at its next
// check. Calling this with no load running does nothing, so callers need not ask first.
void ScreenLeaders::CancelLoad() {
    if (_preloadCancellation) _preloadCancellation->Cancel();
    _preloadCancellation.reset();
}

void ScreenLeaders::Back() {
    // Cancelling first keeps a late failure from opening its message over the main screen.
    CancelLoad();
    if (auto* screens = ScreenManager::Existing()) screens->Show("main");
}

// Switches a transition to its end state without animation. The state is recorded together with
// alpha, canvas and raycaster so that a later TransitionShow starts from what is really on screen.
// Parts the transition does not have are skipped.
void ScreenLeaders::SetVisibilitySelf(Transition& transition, bool isVisible) {
    transition.SetState(isVisible ? Transition::State::Shown : Transition::State::Hidden);
    if (transition.UsesFade())
        if (auto* group = transition.Group()) {
            group->alpha = isVisible ? 1.f : 0.f;
            group->interactable = isVisible;
            group->blocksRaycasts = isVisible;
        }
    if (auto* canvas = transition.OwnCanvas()) canvas->SetEnabled(isVisible);
    if (auto* raycaster = transition.Raycaster()) raycaster->SetEnabled(isVisible);
}

// Keeps the order of the answer and puts null where a leader has no profile or the rank -1,
// instead of leaving the entry out. That way the following leaders keep their index, and with it
// their podium place or row.
std::vector<std::shared_ptr<LeaderData>> ScreenLeaders::MakeData(const std::vector<Leader>& leaders) {
    std::vector<std::shared_ptr<LeaderData>> data;
    for (const auto& leader : leaders) {
        if (!leader.Profile || leader.Rank == -1) {
            data.push_back(nullptr);
            continue;
        }
        auto profile = std::make_shared<LeaderProfile>();
        profile->id = leader.Profile->id;
        profile->userName = leader.Profile->userName;
        data.push_back(std::make_shared<LeaderData>(LeaderData{std::move(profile), leader.Rank, leader.Score}));
    }
    // The podium always has three places.
    while (!data.empty() && data.size() < 3) data.push_back(nullptr);
    return data;
}

// The list is hidden and the spinner shown before the routine starts, so old scores are never seen
// while new ones load. Each load gets a fresh token, because the former one stays cancelled.
void ScreenLeaders::PreloadLeaders(bool refresh) {
    if (preLoaderCanvasGroup) preLoaderCanvasGroup->alpha = 1;
    SetVisibilitySelf(scrollViewTransition, false);
    CancelLoad();
    engine::CancellationToken token;
    _preloadCancellation = token;
    _loading = StartRoutine(Preload(refresh, token));
}

// The way out after a failed load: a message that returns to the main screen when it closes, or
// the return at once if there is no popup manager.
void ScreenLeaders::ShowFailure() {
    auto* popups = Popup::PopupManager::Existing();
    if (!popups) {
        Back();
        return;
    }
    Popup::PopupMessage::MessageData message;
    message.type = Popup::PopupMessage::Type::Message;
    message.header = oopsLocalizedString.Local();
    message.description = messageLocalizedString.Local();
    // The message may close after this screen is gone, so the callback holds a reference it can
    // test instead of a bare this.
    engine::Ref<ScreenLeaders> self(this);
    popups->Show("message", {message}, [self](bool, const std::optional<Popup::Values>&) {
        if (self) self->Back();
    });
}

engine::Routine ScreenLeaders::Preload(bool refresh, engine::CancellationToken token) {
    // Only a plain show waits; a change of span passes refresh as true.
    if (!refresh) co_await engine::RealSeconds(0.5f);
    if (token.IsCancelled()) co_return;

    // The answer starts as failed. An exception without any text leaves error empty, and this
    // start value still leads to the failure message below.
    GameServicesManager::LeaderboardResult answer{false, {}};
    std::string error;
    try {
        auto* services = GameServicesManager::Instance();
        if (!services) throw std::runtime_error("no game services");
        auto load = services->LoadLeaderboard(_timeSpan, GameServicesManager::Scope::Global, Count);
        answer = co_await load;
    } catch (const std::exception& e) {
        // The error is only noted here and dealt with after the token check, so a load that was
        // cancelled and then failed ends without a message.
        error = e.what();
    }
    // Screen or span may have changed during the wait. From here on the routine does not wait
    // again, so this check covers the rest.
    if (token.IsCancelled()) co_return;
    if (!error.empty()) {
        ToolsManager::LogWarning("ScreenLeaders", "PreloadLeaders is error: " + error);
        ShowFailure();
        co_return;
    }
    if (!answer.first || answer.second.empty()) {
        ToolsManager::LogWarning("ScreenLeaders", "PreloadLeaders is empty!");
        ShowFailure();
        co_return;
    }
    // Has to be replaced before ReloadData, since count, height and view of every row are worked
    // out from _data.
    _data = MakeData(answer.second);
    if (!scroller) co_return;
    engine::Ref<ScreenLeaders> self(this);
    // Set before the reload, because rows come out of GetRowView without content and depend on
    // this callback to be filled.
    scroller->cellViewVisibilityChanged = [self](engine::ui::RecycledRow& row) {
        if (self) self->CellViewVisibilityChanged(row);
    };
    scroller->cellViewWillRecycle = [self](engine::ui::RecycledRow& row) {
        if (self) self->CellViewWillRecycle(row);
    };
    scroller->ReloadData(0);
    auto seq = engine::Tween::NewSequence();
    if (preLoaderCanvasGroup)
        seq.Append(engine::Tween::Fade(preLoaderCanvasGroup.Get(), 0, fadeDuration).SetEase(engine::Ease::Linear));
    // Join runs the list's fade alongside the spinner's, so one replaces the other without an
    // empty moment.
    seq.Join(TransitionShow(scrollViewTransition));
    seq.SetUnscaled().SetLink(&gameObject());
}

// Null for an index outside the data as well as for an entry without a usable leader. Callers can
// thus ask for places 0 to 2 or for row + 2 without a range check.
std::shared_ptr<LeaderData> ScreenLeaders::Entry(int index) const {
    return index >= 0 && index < int(_data.size()) ? _data[index] : nullptr;
}

// Three entries share the podium row, so the count is the size less two: 10 entries give 8 rows,
// and row 7 shows entry 9. Up to three entries, or none, give the podium alone.
int ScreenLeaders::GetNumberOfRows(engine::ui::RecycledList&) {
    if (_data.size() < 4) return 1;
    return int(_data.size()) - 2;
}

// Has to make the same choice as GetRowView: a height for a single row with the view of a space
// row would leave a wrong gap in the list.
float ScreenLeaders::GetRowSize(engine::ui::RecycledList&, int dataIndex) {
    if (dataIndex == 0) return TopRowHeight;
    return Entry(dataIndex + 2) ? SingleRowHeight : SpaceRowHeight;
}

// Fills a row when it becomes active and clears its pictures when it stops being so. Rows are
// reused for other entries, so the content is set anew each time. Space rows match neither cast
// and need nothing.
void ScreenLeaders::CellViewVisibilityChanged(engine::ui::RecycledRow& row) {
    if (auto* top = dynamic_cast<LeaderTopRow*>(&row)) {
        if (row.active) top->SetData(Entry(0), Entry(1), Entry(2));
        else top->ClearImage();
    } else if (auto* single = dynamic_cast<LeaderSingleRow*>(&row)) {
        if (row.active) single->SetData(Entry(row.rowIndex + 2));
        else single->ClearImage();
    }
}

// Passes the list's notice on to the row types that hold content; a space row has none.
void ScreenLeaders::CellViewWillRecycle(engine::ui::RecycledRow& row) {
    if (auto* top = dynamic_cast<LeaderTopRow*>(&row)) top->WillRecycle();
    else if (auto* single = dynamic_cast<LeaderSingleRow*>(&row)) single->WillRecycle();
}

// ---- Layout ------------------------------------------------------------------------------------

namespace {

using engine::Color;
using engine::Vec2;
using Dir = Screen::TransitionInfo::Move;
using namespace Road;

constexpr float kListWidth = 1400;
constexpr Color kGold{1.f, 0.784f, 0.239f, 1};
constexpr Color kSilver{0.78f, 0.82f, 0.88f, 1};
constexpr Color kBronze{0.85f, 0.56f, 0.33f, 1};
// Behind a picture: dark enough for the white empty-profile figure to read.
constexpr Color kPictureBack{0.58f, 0.65f, 0.80f, 1};

// The figure "icon/user" is set from the start, so a place without a loaded picture is not blank.
// It ignores touches, leaving them to what lies behind.
ProfileIcon* Picture(engine::ui::RectTransform* rect) {
    auto* icon = rect->gameObject().AddComponent<ProfileIcon>();
    icon->SetSpriteName("icon/user");
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    return icon;
}

// One place of the podium: the picture on a round frame, the name and the score on a pedestal.
LeaderTopRow::LeaderInfo BuildPlace(engine::Transform* row, const std::string& name, float x, float pedestal,
                                    Color color, float pictureSize) {
    LeaderTopRow::LeaderInfo info;
    // All heights are counted from the bottom of the place, so pedestals of different height stand
    // on one line. For a pedestal of 210 the name starts at 224 and ends at 278, just under the
    // frame at 282; a frame of 180 then ends at 462, inside the 490. A taller pedestal or picture
    // has to keep within that.
    auto* place = F::Rect(name, row, {0.5f, 0}, {x, 0}, {400, 490}, {0.5f, 0});
    info.go = &place->gameObject();
    auto* block = F::Rect("Pedestal", place, F::Bottom, {0, 10}, {360, pedestal}, {0.5f, 0});
    F::Image(block, "ui/panel", color)->raycastTarget = false;
    auto* cup = F::Rect("Cup", block, F::Top, {0, -14}, {60, 60}, {0.5f, 1});
    F::Image(cup, "icon/cup")->raycastTarget = false;
    auto* score = F::Rect("Score", block, F::Bottom, {0, 10}, {340, 60}, {0.5f, 0});
    info.scoreLabel = F::Label(score, "", 44, F::Ink, engine::HAlign::Center, engine::VAlign::Middle, true);
    // The place's colour rings the picture.
    auto* frame = F::Rect("Frame", place, F::Bottom, {0, 10 + pedestal + 62}, {pictureSize + 20, pictureSize + 20},
                          {0.5f, 0});
    F::Image(frame, "shape/circle", color)->raycastTarget = false;
    auto* inner = F::Rect("Inner", frame, F::Center, {0, 0}, {pictureSize, pictureSize});
    F::Image(inner, "shape/circle", kPictureBack)->raycastTarget = false;
    auto* picture = F::Rect("Picture", inner, F::Center, {0, 0}, {pictureSize * 0.86f, pictureSize * 0.86f});
    info.iconImage = Picture(picture);
    auto* nick = F::Rect("Nick", place, F::Bottom, {0, 10 + pedestal + 4}, {390, 54}, {0.5f, 0});
    info.nickLabel = F::Label(nick, "", 38, Color::White(), engine::HAlign::Center, engine::VAlign::Middle, true);
    nick->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -3};
    return info;
}

LeaderTopRow* BuildTopRow(engine::Transform& parent) {
    auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("LeaderTopRow", &parent);
    auto* row = go->AddComponent<LeaderTopRow>();
    auto* t = &go->transform();
    // Second stands left, third right and first in the middle. Places 400 wide and 420 apart leave
    // 20 between them. The pedestals of 210, 175 and 150 and the larger first picture show the
    // order.
    row->leaderInfo2Nd = BuildPlace(t, "Second", -420, 175, kSilver, 130);
    row->leaderInfo3Rd = BuildPlace(t, "Third", 420, 150, kBronze, 130);
    row->leaderInfo1St = BuildPlace(t, "First", 0, 210, kGold, 160);
    return row;
}

LeaderSingleRow* BuildSingleRow(engine::Transform& parent) {
    auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("LeaderSingleRow", &parent);
    auto* rect = go->transformAs<engine::ui::RectTransform>();
    auto* row = go->AddComponent<LeaderSingleRow>();
    auto* card = F::Stretch("Card", rect);
    // The card is inset by 8 at top and bottom, which makes a gap of 16 between neighbouring cards
    // although the rows themselves touch.
    card->SetOffsetMin({10, 8});
    card->SetOffsetMax({-10, -8});
    row->panelImages.emplace_back(F::Image(card, "ui/panel"));
    auto* rank = F::Rect("Rank", card, {0, 0.5f}, {100, 0}, {170, 80});
    row->rankLabel = F::Label(rank, "", 44, F::Ink, engine::HAlign::Center, engine::VAlign::Middle, true);
    auto* frame = F::Rect("Frame", card, {0, 0.5f}, {250, 0}, {92, 92});
    F::Image(frame, "shape/circle", kPictureBack)->raycastTarget = false;
    auto* picture = F::Rect("Picture", frame, F::Center, {0, 0}, {80, 80});
    row->iconImage = Picture(picture);
    auto* nick = F::Rect("Nick", card, {0, 0.5f}, {320, 0}, {650, 80}, {0, 0.5f});
    row->nickLabel = F::Label(nick, "", 40, F::Ink, engine::HAlign::Left, engine::VAlign::Middle, true);
    auto* score = F::Rect("Score", card, {1, 0.5f}, {-40, 0}, {360, 80}, {1, 0.5f});
    row->scoreLabel = F::Label(score, "", 44, F::Ink, engine::HAlign::Right, engine::VAlign::Middle, true);
    return row;
}

// Has no graphics: it only keeps the place of an entry that MakeData left null.
LeaderSpaceRow* BuildSpaceRow(engine::Transform& parent) {
    auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("LeaderSpaceRow", &parent);
    return go->AddComponent<LeaderSpaceRow>();
}

} // namespace

// Each kind of row has its own name, so a reused view always has the type that
// CellViewVisibilityChanged expects. The row comes back without data; only its kind is decided
// here.
engine::ui::RecycledRow* ScreenLeaders::GetRowView(engine::ui::RecycledList& list, int dataIndex, int) {
    if (dataIndex == 0) return list.GetRow("leader-top", [](engine::Transform& p) -> engine::ui::RecycledRow* {
        return BuildTopRow(p);
    });
    if (Entry(dataIndex + 2))
        return list.GetRow("leader-single", [](engine::Transform& p) -> engine::ui::RecycledRow* {
            return BuildSingleRow(p);
        });
    return list.GetRow("leader-space", [](engine::Transform& p) -> engine::ui::RecycledRow* { return BuildSpaceRow(p); });
}

engine::GameObject* ScreenLeaders::Build(engine::Transform* parent) {
    auto* root = F::Stretch("ScreenLeaders", parent);
    auto* screen = root->gameObject().AddComponent<ScreenLeaders>();
    screen->id = "leaders";

    auto* backdrop = F::Stretch("Backdrop", root);
    // Backdrop and header go into the shared transitions and move with the screen; the list is
    // kept out of them.
    F::Image(backdrop, "", F::Night.WithAlpha(0.94f));
    screen->transitions.emplace_back(&backdrop->gameObject(), Fade(0.25f), Fade(0.25f, 0.1f));

    auto* top = F::Rect("Header", root, F::Top, {0, 0}, {1920, 180}, {0.5f, 1});
    Title(top, Text(Strings, "title"), {0, -36});
    auto* back = RoundButton("Back", top, {0, 1}, {120, -96}, 130, "icon/back");
    Bind(back, screen, [](ScreenLeaders& s) { s.Back(); });
    // The calendar button names the span shown and switches to the next.
    auto* calendar = F::Rect("Calendar", top, {1, 1}, {-230, -96}, {380, 130});
    F::Image(calendar, "ui/button_blue");
    auto* calendarButton = calendar->gameObject().AddComponent<Widgets::PunchButton>();
    calendarButton->transition = engine::ui::Selectable::Transition::None;
    Bind(calendarButton, screen, [](ScreenLeaders& s) { s.NextTimeSpan(); });
    auto* calendarIcon = F::Rect("Icon", calendar, {0, 0.5f}, {70, 4}, {84, 84});
    screen->calendarImage = F::Image(calendarIcon, "ScreenLeaders/calendar_all");
    // Touches on the icon go through to the button beneath it.
    screen->calendarImage->raycastTarget = false;
    auto* calendarText = F::Rect("Label", calendar, {0, 0.5f}, {120, 4}, {240, 100}, {0, 0.5f});
    // Empty until Show, where ApplyTimeSpan writes the name of the span.
    screen->calendarLabel = F::Label(calendarText, "", 40, Color::White(), engine::HAlign::Center,
                                     engine::VAlign::Middle, true);
    calendarText->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -3};
    screen->transitions.emplace_back(&top->gameObject(), Swipe(Dir::Down, 0.35f, 0.05f),
                                     Swipe(Dir::Up, 0.25f, 0, engine::Ease::InQuad));

    auto* view = F::Rect("List", root, F::Center, {0, -85}, {kListWidth, 880});
    view->gameObject().AddComponent<engine::ui::RectMask2D>();
    // Draws nothing, but gives the view a surface for touches, so a drag can also begin in a gap
    // between cards.
    view->gameObject().AddComponent<engine::ui::InvisibleGraphic>();
    auto* content = F::Rect("Content", view, F::Top, {0, 0}, {0, 0}, {0.5f, 1});
    // The content spans the full width of the view and hangs from its top edge, so it grows
    // downwards with the rows.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetSizeDelta({0, 0});
    auto* scroll = view->gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->viewport = view;
    scroll->horizontal = false;
    auto* list = view->gameObject().AddComponent<engine::ui::RecycledList>();
    list->scrollRect = scroll;
    list->lookAheadAfter = SingleRowHeight;
    screen->scroller = list;
    // The list comes in once the scores are there; the screen's own show leaves it alone.
    screen->scrollViewTransition = Transition(&view->gameObject(), Fade(0.2f), Fade(0.15f));

    auto* loader = F::Rect("PreLoader", root, F::Center, {0, -85}, {160, 160});
    screen->preLoaderCanvasGroup = loader->gameObject().AddComponent<engine::ui::CanvasGroup>();
    // The loader lies over the middle of the list and is only faded to alpha 0, not switched off,
    // so it must not catch touches meant for the rows.
    screen->preLoaderCanvasGroup->blocksRaycasts = false;
    auto* spinner = F::Rect("Spinner", loader, F::Center, {0, 0}, {140, 140});
    F::Image(spinner, "ScreenLeaders/loader")->raycastTarget = false;
    auto* rotator = loader->gameObject().AddComponent<Widgets::StepRotator>();
    rotator->body = spinner;
    // Twelve steps of 30 make a full turn; at 0.08 each that takes 0.96 seconds.
    rotator->step = -30;
    rotator->time = 0.08f;
    return &root->gameObject();
}

// Ties TemplateKey to Build, so this has to run before the screen is asked for by that key.
void ScreenLeaders::RegisterTemplate() { engine::Templates::Register(TemplateKey, &ScreenLeaders::Build); }

} // namespace Quorrel::Frolix::UI::Screens
