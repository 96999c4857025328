/*
 * Lets the player browse groups of characters, preview the looks of a group, and buy a look or put
 * it to use. Show fills the row of groups and opens the remembered one; a tap on a group starts a
 * coroutine that folds the circle of looks, refills it and unfolds it. Every selection ends in
 * SelectSmallFace, which updates the frame, the preview and the button. The selected group and
 * look ids are the shared state on which OnClickCharacter acts. Faces are pooled, and an inactive
 * one is free for reuse, so a refill first switches them all off.
 */
#include "ui/screens/ScreenWardrobe.h"

#include <algorithm>
#include <cmath>

#include "core/AchievementEvents.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "core/ScoreType.h"
#include "engine/base/Preferences.h"
#include "engine/core/Time.h"
#include "ui/ScreenManager.h"
#include "ui/UISound.h"
#include "ui/screens/EconomyScreens.h"
#include "ui/screens/RoadLayout.h"
#include "ui/screens/ScreenShop.h"
#include "ui/screens/WardrobePreview.h"

namespace Quorrel::Frolix::UI::Screens {

using engine::Color;
using engine::Ref;
using engine::Vec2;
using General::Common::AchievementEvents;
using General::Common::DataManager;
using General::Common::GameManager;
using General::Common::SaveManager;
using General::Common::SoundType;
using General::Common::VibrationType;
using General::Data::Character;
using General::Data::CharactersData;
using namespace Road;
using Dir = Screen::TransitionInfo::Move;

namespace {

// Null both without a data manager and without a catalogue; the callers test for it.
const CharactersData* Catalogue() {
    auto* data = DataManager::Existing();
    return data ? data->GetCharacters() : nullptr;
}

// Bought for good, or free; looks borrowed for a run do not count here.
bool Owned(const Character& look) {
    // A free look is owned without having an entry in the opened list.
    if (look.cost == 0) return true;
    const auto& opened = SaveManager::Personal().opened;
    return std::find(opened.begin(), opened.end(), look.id) != opened.end();
}

// The group's look in use: the pick, else the default, else the first look that exists.
const Character* CurrentLook(const CharactersData& data, const std::string& groupId) {
    if (const Character* c = data.GetCharacterByGroup(groupId)) return c;
    if (const Character* c = data.GetDefaultCharacterByGroup(groupId)) return c;
    // Null is left only when the group yields no looks at all.
    const auto looks = data.GetCharactersByGroup(groupId);
    return looks.empty() ? nullptr : looks.front();
}

} // namespace

// ---- Radial layout -----------------------------------------------------------------------------

void RadialLayoutGroup::SetRatio(float ratio) {
    // Ratio 1 spreads the children by the full angle, and ratio 0 puts them all on one point at
    // startAngle. The children are moved at once, so an animation can call this every frame
    // without waiting for a layout pass.
    _ration = ratio;
    ArrangeElements();
}

// Both passes place the children in full. The positions depend on the fields and the active
// children, not on measured sizes, so the second pass arrives at the same result.
void RadialLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    ArrangeElements();
}

void RadialLayoutGroup::CalculateLayoutInputVertical() { ArrangeElements(); }

void RadialLayoutGroup::ArrangeElements() {
    auto& rt = rectTransform();
    std::vector<engine::ui::RectTransform*> children;
    for (int i = 0; i < rt.childCount(); ++i) {
        auto* child = dynamic_cast<engine::ui::RectTransform*>(rt.GetChild(i));
        // Inactive children are left out of the count, so pooled faces that are not in use leave
        // no gaps in the fan.
        if (child && child->gameObject().activeInHierarchy()) children.push_back(child);
    }
    const int n = int(children.size());
    if (n == 0) return;
    const float step = angleBetweenElements * _ration;
    const float signedStep = clockwise ? step : -step;
    float start = startAngle;
    // Centres the fan on startAngle. Four children with a step of 24, counter-clockwise, have a
    // signed step of -24 and start at 0 + 36, which gives 36, 12, -12 and -36 degrees. At ratio
    // 0.5 the same four stand at 18, 6, -6 and -18. Without alternateDirection the first child
    // stays on startAngle and the rest follow to one side.
    if (n > 1 && alternateDirection) start -= signedStep * float(n - 1) / 2;
    constexpr float kRadians = 0.017453292519943295f;
    for (int k = 0; k < n; ++k) {
        const float a = (start + signedStep * float(k)) * kRadians;
        // With a distance of 420, the child at 36 degrees lands at about (340, 247).
        children[k]->SetAnchoredPosition({distanceFromCenter * std::cos(a), distanceFromCenter * std::sin(a)});
    }
}

// ---- Faces -------------------------------------------------------------------------------------

void WardrobeFaceBase::ShowLook() {
    // Ownership is worked out here and then kept, so faces have to be prepared again after a
    // purchase to lose the lock and the effect.
    _available = Owned(_character);
    if (faceImage) {
        faceImage->SetSpriteName(_character.icon);
        faceImage->Refresh();
    }
    if (locked) locked->SetActive(!_available);
    if (uiEffect) uiEffect->SetEffectFactor(_available ? 0.f : 1.f);
}

void WardrobeFaceBase::Punch() {
    if (rectTransform) Widgets::TapPunch::Play(*rectTransform, animations);
}

void WardrobeFace::Prepare(const std::string& groupId, std::function<void(const std::string&)> onClick,
                           ScreenWardrobe* screen) {
    _groupId = groupId;
    _onClick = std::move(onClick);
    _screenWardrobe = screen;
    // Cleared first, because a reused face would otherwise keep the look of its former group when
    // none is found. The look is held as a copy, not as a pointer into the catalogue.
    _character = {};
    if (const auto* data = Catalogue())
        if (const Character* look = CurrentLook(*data, groupId)) _character = *look;
    Prepare();
}

void WardrobeFace::Prepare() { ShowLook(); }

void WardrobeFace::OnPointerClick(engine::ui::PointerEventData&) {
    // A tap on the open group would only fold and unfold the same looks. OpenGroup sets the id
    // before the animation starts, so a second tap during the fold is ignored too.
    if (_screenWardrobe && _screenWardrobe->SelectedGroupId() == _groupId) return;
    if (_onClick) _onClick(_groupId);
    Punch();
}

// Unlike a group face, this one is told which look to show. The fields are set before the inner
// Prepare, which reads the group and the look from them.
void WardrobeSmallFace::Prepare(const std::string& groupId, const Character& character,
                                std::function<void(const Character&)> onClick, ScreenWardrobe* screen) {
    _groupId = groupId;
    _character = character;
    _onClick = std::move(onClick);
    _screenWardrobe = screen;
    Prepare();
}

void WardrobeSmallFace::Prepare() {
    ShowLook();
    const auto* data = Catalogue();
    const Character* current = data ? CurrentLook(*data, _groupId) : nullptr;
    // The check mark belongs to the look the group uses, and only if it is owned. The look being
    // viewed is marked separately, by the "looked" frame that SelectSmallFace switches.
    _selected = _available && current && current->id == _character.id;
    if (selected) selected->SetActive(_selected);
}

void WardrobeSmallFace::OnPointerClick(engine::ui::PointerEventData&) {
    // Compared with the look being viewed, not the one in use, so the look in use can still be
    // tapped after viewing another.
    if (_screenWardrobe && _screenWardrobe->SelectedCharacterId() == _character.id) return;
    if (_onClick) _onClick(_character);
    Punch();
}

// ---- Screen ------------------------------------------------------------------------------------

void ScreenWardrobe::Show(bool immediate) {
    Screen::Show(immediate);
    // Made ready before a group is opened, since SelectSmallFace reaches the preview through
    // Instance and skips it when there is none.
    if (auto* preview = WardrobeCharacterPreview::Ensure()) {
        preview->Activate();
        if (previewImage) previewImage->texture = WardrobeCharacterPreview::Texture();
    }
    PrepareFaces();
    const auto* data = Catalogue();
    if (!data || data->Groups().empty()) return;
    // A stored group that the catalogue no longer has opens the first group instead.
    std::string groupId;
    if (engine::Preferences::HasKey(LastSelectedGroupIdPrefName))
        groupId = engine::Preferences::GetString(LastSelectedGroupIdPrefName);
    if (!data->GetCharacterGroup(groupId)) groupId = data->Groups().front().id;
    SelectFaceInstant(groupId);
}

void ScreenWardrobe::Hide(bool immediate) {
    Screen::Hide(immediate);
    // An opening cut short by the hide would leave the circle folded for the next visit.
    _prepareSmallFaceRoutine.Stop();
    if (smallFaceLayoutGroup) smallFaceLayoutGroup->SetRatio(1);
    // With no group selected OnClickCharacter returns at once, so a late tap on the button buys
    // nothing.
    _selectedGroupId.clear();
    _selectedCharacterId.clear();
    if (auto* preview = WardrobeCharacterPreview::Instance()) preview->Deactivate();
}

void ScreenWardrobe::Back() {
    if (auto* screens = ScreenManager::Existing()) screens->Show("main");
}

void ScreenWardrobe::OnClickPreview() {
    auto* preview = WardrobeCharacterPreview::Instance();
    if (!preview) return;
    preview->Jump();
    UISound::Vibrate(VibrationType::Tap);
}

void ScreenWardrobe::OnDragPreview(float angle) {
    if (auto* preview = WardrobeCharacterPreview::Instance()) preview->Rotate(angle);
}

void ScreenWardrobe::PrepareFaces() {
    // Switching the faces off hands them back to the pool. GetWardrobeFace then gives them out
    // from the front, so the first group gets the first face again and the row keeps its order.
    for (auto& face : _faces)
        if (face) face->gameObject().SetActive(false);
    const auto* data = Catalogue();
    if (!data) return;
    Ref<ScreenWardrobe> self(this);
    for (const auto& group : data->Groups())
        if (auto* face = GetWardrobeFace())
            face->Prepare(group.id, [self](const std::string& id) { if (self) self->SelectFace(id); }, this);
}

// Marks the group as open and remembers it for the next Show. It does not touch the circle, so the
// callers refill that themselves.
void ScreenWardrobe::OpenGroup(const std::string& groupId) {
    _selectedGroupId = groupId;
    engine::Preferences::SetString(LastSelectedGroupIdPrefName, groupId);
}

// A reused face still has its old "looked" frame, because Prepare does not touch it.
// SelectSmallFace has to follow a fill to set the frames right.
void ScreenWardrobe::FillSmallFaces(const std::string& groupId) {
    for (auto& face : _smallFaces)
        if (face) face->gameObject().SetActive(false);
    const auto* data = Catalogue();
    if (!data) return;
    Ref<ScreenWardrobe> self(this);
    for (const Character* look : data->GetCharactersByGroup(groupId))
        if (auto* face = GetWardrobeSmallFace())
            face->Prepare(groupId, *look, [self](const Character& c) { if (self) self->SelectSmallFace(c); }, this);
}

// Opens a group without the folding, for Show and for a change among owned looks. A group without
// looks leaves the circle empty and the preview and button as they were.
void ScreenWardrobe::SelectFaceInstant(const std::string& groupId) {
    const auto* data = Catalogue();
    const Character* current = data ? CurrentLook(*data, groupId) : nullptr;
    OpenGroup(groupId);
    FillSmallFaces(groupId);
    if (current) SelectSmallFace(*current);
}

// Used after a purchase: the caller names the look to view instead of having it worked out from
// the group.
void ScreenWardrobe::SelectFaceInstant(const std::string& groupId, const Character& selectedCharacter) {
    OpenGroup(groupId);
    FillSmallFaces(groupId);
    SelectSmallFace(selectedCharacter);
}

void ScreenWardrobe::SelectFace(const std::string& groupId) {
    OpenGroup(groupId);
    // Stops a run still under way, or two coroutines would drive the ratio of the same circle.
    _prepareSmallFaceRoutine.Stop();
    _prepareSmallFaceRoutine = StartRoutine(SelectFaceAsync(groupId));
}

// The id is taken by value because the coroutine runs on over many frames, when the caller's
// string may be gone. It uses half the duration to fold and half to unfold, and changes the looks
// in between, while they all lie on one point.
engine::Routine ScreenWardrobe::SelectFaceAsync(std::string groupId) {
    const float half = smallFaceAnimateDuration * 0.5f;
    auto* layout = smallFaceLayoutGroup.Get();
    if (layout) {
        // Folding starts from the present ratio, so an unfolding that was cut short at 0.6 goes
        // back from 0.6, passing 0.3 halfway, instead of jumping to 1 first.
        const float r0 = layout->Ratio();
        for (float t = 0; t <= half;) {
            // Unscaled time keeps the animation moving at its own pace when game time is slowed or
            // stopped. The last step may overshoot the half, which the clamp catches. A zero
            // duration still takes one pass, and the test on half avoids dividing by zero.
            t += engine::Time::unscaledDeltaTime();
            layout->SetRatio(r0 + std::clamp(half > 0 ? t / half : 1.f, 0.f, 1.f) * (0 - r0));
            co_await engine::NextFrame();
        }
        layout->SetRatio(0);
    }
    co_await engine::NextFrame();

    // Looked up after the waits, so the looks and the current pick are those of this moment and
    // not of the tap.
    const auto* data = Catalogue();
    const Character* current = data ? CurrentLook(*data, groupId) : nullptr;
    FillSmallFaces(groupId);
    if (current) SelectSmallFace(*current);
    // A single child stands at startAngle whatever the ratio is, so there is nothing to unfold.
    // The ratio then stays at 0, and the next fold starts from there.
    if (!data || data->GetCharactersByGroup(groupId).size() < 2) co_return;

    // Fetched again through the Ref, because the layout may have gone while the coroutine was
    // waiting.
    layout = smallFaceLayoutGroup.Get();
    if (!layout) co_return;
    for (float t = 0; t <= half;) {
        t += engine::Time::unscaledDeltaTime();
        layout->SetRatio(std::clamp(half > 0 ? t / half : 1.f, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    layout->SetRatio(1);
}

// Viewing a look changes neither the group's pick nor the save record; that takes a press of the
// button. The id is set first, so a further tap on the same face is ignored.
void ScreenWardrobe::SelectSmallFace(const Character& character) {
    _selectedCharacterId = character.id;
    for (auto& face : _smallFaces)
        if (face && face->looked) face->looked->SetActive(face->Look().id == character.id);
    if (auto* preview = WardrobeCharacterPreview::Instance()) preview->SetCharacter(character);
    RefreshView(character);
}

// Chooses between two buttons that share one place: the price for a look not owned, the pick for
// an owned one. It reads the coins and the group's current look anew, so it has to run after
// either changes.
void ScreenWardrobe::RefreshView(const Character& character) {
    if (coins) coins->SetText(std::to_string(SaveManager::Personal().coins));
    const auto* data = Catalogue();
    const Character* current = data ? CurrentLook(*data, _selectedGroupId) : nullptr;
    const bool owned = character.cost == 0 || Owned(character);
    if (!owned) {
        if (buyButtonGo) buyButtonGo->SetActive(true);
        if (selectButtonGo) selectButtonGo->SetActive(false);
        // A look that costs too much only changes the colours. The button stays usable, because
        // pressing it then leads to the shop.
        const bool afford = SaveManager::Personal().coins >= character.cost;
        if (buyButtonText) {
            buyButtonText->SetText(std::to_string(character.cost));
            buyButtonText->color = afford ? buyButtonNormalColorText : buyButtonDisableColorText;
        }
        if (buyButton)
            if (auto* image = buyButton->gameObject().GetComponent<engine::ui::Image>())
                image->color = afford ? buyButtonNormalColor : buyButtonDisableColor;
        return;
    }
    if (buyButtonGo) buyButtonGo->SetActive(false);
    if (selectButtonGo) selectButtonGo->SetActive(true);
    // The look in use gets the disabled colour and the "selected" caption, but the button is not
    // switched off; OnClickCharacter ignores the press.
    const bool isCurrent = current && current->id == character.id;
    if (selectButton)
        if (auto* image = selectButton->gameObject().GetComponent<engine::ui::Image>())
            image->color = isCurrent ? selectButtonDisableColor : selectButtonNormalColor;
    if (selectButtonText)
        selectButtonText->SetText(isCurrent ? selectedLocalizedString.Local() : selectLocalizedString.Local());
}

// Handles both buttons and decides by ownership, not by which one was pressed. An owned look is
// put to use, a look within the player's means is bought and put to use in one step, and any other
// sends the player to the shop.
void ScreenWardrobe::OnClickCharacter() {
    const auto* data = Catalogue();
    if (!data || _selectedGroupId.empty()) return;
    const Character* found = data->GetCharacter(_selectedCharacterId);
    if (!found) return;
    const Character look = *found;
    // The id in use is noted before the pick changes, because the seat search below needs the old
    // one.
    const Character* currentPtr = CurrentLook(*data, _selectedGroupId);
    const std::string currentId = currentPtr ? currentPtr->id : std::string();
    const bool owned = Owned(look);
    if (owned && look.id == currentId) return;
    UISound::Vibrate(VibrationType::Tap);

    auto& personal = SaveManager::Personal();
    if (!owned && personal.coins < look.cost) {
        // The shop's back button reads this name, so it is set before the shop is shown. Nothing
        // has been spent or changed at this point.
        ScreenShop::BackScreen = "wardrobe";
        if (auto* screens = ScreenManager::Existing()) screens->Show("shop");
        return;
    }
    if (!owned) {
        // Reached only with enough coins: 500 with a price of 300 leaves 200. Adding the id to the
        // opened list is what makes Owned return true, so both happen before any face is prepared
        // again.
        personal.coins = std::max(0, personal.coins - look.cost);
        personal.opened.push_back(look.id);
        AchievementEvents::CoinsChanged(personal.coins);
        AchievementEvents::CharactersOpenedChanged(int(personal.opened.size()));
        UISound::Play(SoundType::Good, 1);
    }
    // A person seated with this group's look keeps the seat with the new look.
    if (auto* manager = GameManager::Existing())
        if (auto* challenge = manager->GetChallenge())
            for (auto& player : challenge->players)
                if (player.id == currentId) {
                    player.id = look.id;
                    // Only the first seat with the old id is changed.
                    break;
                }
    // Has to come before the faces are rebuilt: they take their icon, check mark and caption from
    // the group's pick and would otherwise show the old look.
    data->SetCharacterToGroup(_selectedGroupId, look.id);
    engine::Preferences::Save();
    PrepareFaces();
    // A copy, because OpenGroup assigns to _selectedGroupId while reading its argument by
    // reference.
    const std::string groupId = _selectedGroupId;
    // Changing to a look already owned spends nothing and opens nothing, so it ends without a
    // score or a purchase event.
    if (owned) {
        SelectFaceInstant(groupId);
        return;
    }
    SelectFaceInstant(groupId, look);
    // Added ahead of the save, so the score is written together with the purchase.
    personal.AddScore(General::Common::ScoreType::Character);
    // The paid coins and the new look reach the disk together, so a crash loses neither.
    if (auto* saves = SaveManager::Instance()) saves->SavePersonal();
    EconomyServices::Track("buy_character", {{"id", look.id}, {"cost", double(look.cost)}});
}

// Hands out the first free face or builds another, so the pool grows to the largest number needed
// and no further. The face comes back active, which marks it as taken, but with its former
// contents, so Prepare has to follow. Null means that the template or the parent is not set, or
// that the template made no such face.
WardrobeFace* ScreenWardrobe::GetWardrobeFace() {
    for (auto& face : _faces)
        if (face && !face->gameObject().activeSelf()) {
            face->gameObject().SetActive(true);
            return face.Get();
        }
    if (!faceTemplate || !faceParent) return nullptr;
    auto* go = faceTemplate(faceParent.Get());
    auto* face = go ? go->GetComponent<WardrobeFace>() : nullptr;
    if (!face) return nullptr;
    go->SetActive(true);
    _faces.emplace_back(face);
    return face;
}

// The same pool for the looks. A face is judged by activeSelf, its own flag; activeInHierarchy
// would call every face free while a parent is inactive, and one face would be handed out again
// and again.
WardrobeSmallFace* ScreenWardrobe::GetWardrobeSmallFace() {
    for (auto& face : _smallFaces)
        if (face && !face->gameObject().activeSelf()) {
            face->gameObject().SetActive(true);
            return face.Get();
        }
    if (!smallFaceTemplate || !smallFaceParent) return nullptr;
    auto* go = smallFaceTemplate(smallFaceParent.Get());
    auto* face = go ? go->GetComponent<WardrobeSmallFace>() : nullptr;
    if (!face) return nullptr;
    go->SetActive(true);
    _smallFaces.emplace_back(face);
    return face;
}

// ---- Layout ------------------------------------------------------------------------------------

namespace {

constexpr float kFace = 140;       // a big face in the row
constexpr float kFaceSpace = 24;
constexpr float kSmallFace = 150;  // a look on the circle
constexpr Vec2 kPreviewAt{-150, 30};
constexpr float kPreviewShown = 460;  // the 512 px picture, shown a touch smaller

// Common to both face kinds: the disc that takes the pointer, the face, the lock.
template <class T> T* MakeFace(const std::string& name, engine::Transform* parent, float size) {
    auto* rect = F::Rect(name, parent, F::Center, {0, 0}, {size, size});
    F::Image(rect, "ui/face_hole");
    auto* face = rect->gameObject().AddComponent<T>();
    face->rectTransform = rect;
    auto* iconRect = F::Rect("Icon", rect, F::Center, {0, 0}, {size, size});
    auto* icon = iconRect->gameObject().AddComponent<Widgets::FaceImage>();
    // A face of 150 gives 150 / 128, about 1.17, and one of 140 about 1.09.
    icon->ratio = size / 128.f;  // face sprites are 128 px across
    icon->raycastTarget = false;
    face->faceImage = icon;
    face->uiEffect = iconRect->gameObject().AddComponent<engine::ui::UIEffect>();
    // Anchored to the lower right corner and moved inwards. For a face of 150 the lock is 63
    // across, with its centre 27 from both edges.
    auto* lockRect = F::Rect("Locked", rect, {1, 0}, {-size * 0.18f, size * 0.18f}, {size * 0.42f, size * 0.42f});
    F::Image(lockRect, "icon/lock")->raycastTarget = false;
    face->locked = &lockRect->gameObject();
    return face;
}

engine::GameObject* BuildFace(engine::Transform* parent) {
    auto* face = MakeFace<WardrobeFace>("Face", parent, kFace);
    return &face->gameObject();
}

engine::GameObject* BuildSmallFace(engine::Transform* parent) {
    auto* face = MakeFace<WardrobeSmallFace>("SmallFace", parent, kSmallFace);
    // The check mark takes the upper right corner, clear of the lock: 60 across, with its centre
    // 24 in from both edges.
    auto* mark = F::Rect("Selected", face->rectTransform.Get(), {1, 1}, {-kSmallFace * 0.16f, -kSmallFace * 0.16f},
                         {kSmallFace * 0.4f, kSmallFace * 0.4f});
    F::Image(mark, "icon/check")->raycastTarget = false;
    face->selected = &mark->gameObject();
    auto* frame = F::Rect("Looked", face->rectTransform.Get(), F::Center, {0, 0}, {kSmallFace + 20, kSmallFace + 20});
    F::Image(frame, "ui/frame", F::Gold)->raycastTarget = false;
    // Starts hidden; only SelectSmallFace shows it, for the look being viewed.
    frame->gameObject().SetActive(false);
    face->looked = &frame->gameObject();
    return &face->gameObject();
}

} // namespace

engine::GameObject* ScreenWardrobe::Build(engine::Transform* parent) {
    auto* root = F::Stretch("ScreenWardrobe", parent);
    auto* screen = root->gameObject().AddComponent<ScreenWardrobe>();
    screen->id = "wardrobe";

    auto* backdrop = F::Stretch("Backdrop", root);
    F::Image(backdrop, "", F::Night.WithAlpha(0.94f));
    screen->transitions.emplace_back(&backdrop->gameObject(), Fade(0.25f), Fade(0.25f, 0.1f));

    auto* header = F::Rect("Header", root, F::Top, {0, 0}, {1920, 200}, {0.5f, 1});
    Title(header, Text(Strings, "title"), {0, -40});
    auto* back = RoundButton("Back", header, {0, 1}, {120, -100}, 130, "icon/back");
    Bind(back, screen, [](ScreenWardrobe& s) { s.Back(); });
    auto* pane = F::Rect("CoinsPane", header, {1, 1}, {-40, -45}, {360, 110}, {1, 1});
    F::Image(pane, "ui/panel_dark");
    auto* coinIcon = F::Rect("Coin", pane, {0, 0.5f}, {62, 0}, {96, 96});
    F::Image(coinIcon, "icon/coin")->raycastTarget = false;
    auto* coinsLabel = F::Rect("Count", pane, {0, 0.5f}, {124, 0}, {210, 90}, {0, 0.5f});
    screen->coins = F::Label(coinsLabel, "0", 60, F::Gold, engine::HAlign::Left, engine::VAlign::Middle, true);
    screen->transitions.emplace_back(&header->gameObject(), Swipe(Dir::Down, 0.35f, 0.05f),
                                     Swipe(Dir::Up, 0.25f, 0, engine::Ease::InQuad));

    // The preview in its frame, the looks fanned out on its right.
    auto* stage = F::Rect("Stage", root, F::Center, kPreviewAt, {kPreviewShown + 40, kPreviewShown + 40});
    F::Image(stage, "ui/panel_dark")->raycastTarget = false;
    auto* picture = F::Rect("Preview", stage, F::Center, {0, 0}, {kPreviewShown, kPreviewShown});
    auto* raw = picture->gameObject().AddComponent<engine::ui::RawImage>();
    screen->previewImage = raw;
    auto* input = picture->gameObject().AddComponent<WardrobePreviewInput>();
    input->body = picture;
    // The preview's handlers hold a Ref, so input that arrives after the screen is gone is
    // dropped.
    Ref<ScreenWardrobe> self(screen);
    input->onClickedEvent.Subscribe([self] { if (self) self->OnClickPreview(); });
    input->onDragEvent.Subscribe([self](float angle) { if (self) self->OnDragPreview(angle); });

    // A point without size in the middle of the stage. The faces are anchored to its centre, so
    // the layout's distances count from the middle of the preview.
    auto* circle = F::Rect("Looks", stage, F::Center, {0, 0}, {0, 0});
    auto* radial = circle->gameObject().AddComponent<RadialLayoutGroup>();
    // Four looks fan out 72 degrees, clear of the title and of the button.
    radial->distanceFromCenter = 420;
    // The outermost of four looks stands at x 340. Half a face, 75, puts its inner edge at 265,
    // just outside the frame, whose half width is 250.
    radial->angleBetweenElements = 24;
    radial->startAngle = 0;
    radial->clockwise = false;  // the first look on top
    radial->alternateDirection = true;
    screen->smallFaceLayoutGroup = radial;
    screen->smallFaceParent = circle;
    // GetWardrobeSmallFace calls this builder when the pool has no free face; without it or the
    // parent above, the circle stays empty.
    screen->smallFaceTemplate = &BuildSmallFace;
    screen->transitions.emplace_back(&stage->gameObject(), Fade(0.3f, 0.1f), Fade(0.2f));

    // One button under the preview: the price to buy, or the pick.
    auto* actions = F::Rect("Actions", root, F::Center, {kPreviewAt.x - 20, -300}, {400, 120});
    auto* buy = LabelButton("Buy", actions, F::Center, {0, 0}, {400, 120}, "ui/button_yellow", "0", "icon/coin", 60);
    screen->buyButtonGo = &buy->gameObject();
    screen->buyButton = buy;
    screen->buyButtonText = buy->transform().Find("Label")->gameObject().GetComponent<engine::ui::Text>();
    Bind(buy, screen, [](ScreenWardrobe& s) { s.OnClickCharacter(); });
    // Lies exactly over the buy button. Both are active as built, and RefreshView shows one and
    // hides the other.
    auto* pick = LabelButton("Pick", actions, F::Center, {0, 0}, {400, 120}, "ui/button_green",
                             Text(Strings, "select"), nullptr, 56);
    screen->selectButtonGo = &pick->gameObject();
    screen->selectButton = pick;
    screen->selectButtonText = pick->transform().Find("Label")->gameObject().GetComponent<engine::ui::Text>();
    Bind(pick, screen, [](ScreenWardrobe& s) { s.OnClickCharacter(); });
    screen->transitions.push_back(RisingButton(actions));

    // The groups in a row along the bottom.
    auto* row = F::Rect("Groups", root, F::Bottom, {0, 30}, {1880, kFace + 20}, {0.5f, 0});
    auto* layout = row->gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->spacing = kFaceSpace;
    layout->childAlignment = engine::ui::TextAnchor::MiddleCenter;
    // The layout leaves the faces at the size MakeFace gave them. Eleven faces take 11 x 140 + 10
    // x 24 = 1780 of the row's 1880; a twelfth would need 1944.
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    screen->faceParent = row;
    screen->faceTemplate = &BuildFace;
    screen->transitions.emplace_back(&row->gameObject(), Swipe(Dir::Down, 0.35f, 0.1f),
                                     Swipe(Dir::Down, 0.25f, 0, engine::Ease::InQuad));
    return &root->gameObject();
}

void ScreenWardrobe::RegisterTemplate() { engine::Templates::Register(TemplateKey, &ScreenWardrobe::Build); }

} // namespace Quorrel::Frolix::UI::Screens
