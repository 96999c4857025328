/*
 * Builds the whole user interface under one root object and registers the templates it is made
 * from. RegisterTemplates has to run before Build, because Build asks the template registry which
 * screens, popups and hand exist at that moment; a template registered later is not in the
 * managers' lists. Build creates the water layer first, then the screens, then the popups, as
 * siblings whose order is their drawing order. The two managers receive their lists while the root
 * is inactive and start when it is switched on again.
 */
#include "ui/UIRoot.h"

#include "puzzles/ScreenPuzzle.h"
#include "puzzles/ScreenPuzzles.h"

#include "core/water/WaterManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Effects.h"
#include "ui/UICamera.h"
#include "ui/UIFactory.h"
#include "ui/game/Hand.h"
#include "ui/game/ScreenGame.h"
#include "ui/screens/EconomyScreens.h"
#include "ui/screens/MainScreens.h"
#include "ui/screens/RecordsScreens.h"
#include "ui/screens/RoadScreens.h"
#include "ui/screens/ScreenLoading.h"
#include "ui/screens/WardrobeScreens.h"

namespace Quorrel::Frolix::UI {

using General::Common::WaterManager;
using SceneState = Screens::ScreenManager::SceneState;

std::vector<Screens::ScreenManager::ScreenData> UIRoot::DefaultScreens() {
    // An id may appear under several states: the loading screen is in each list, and the pedestal
    // serves both Game and Puzzle.
    const std::vector<std::pair<SceneState, std::vector<const char*>>> lists = {
        {SceneState::Loader, {"loading"}},
        {SceneState::Menu,
         {"loading", "main", "characters", "levels", "puzzles", "settings", "leaders", "achievements", "wardrobe", "shop"}},
        {SceneState::Game, {"loading", "game", "finishers", "pedestal"}},
        {SceneState::Puzzle, {"loading", "puzzle", "pedestal"}},
    };
    std::vector<Screens::ScreenManager::ScreenData> out;
    for (const auto& [state, ids] : lists) {
        Screens::ScreenManager::ScreenData data{state, {}};
        for (const char* id : ids)
            if (engine::Templates::IsRegistered(ScreenKey(id))) data.screenReferences.push_back({id, ScreenKey(id)});
        // A state is listed even when none of its ids has a registered template; its reference
        // list is then empty.
        out.push_back(std::move(data));
    }
    return out;
}

std::vector<Popup::PopupManager::PopupDataReference> UIRoot::DefaultPopups() {
    std::vector<Popup::PopupManager::PopupDataReference> out;
    for (const char* id : {"message", "message-app-update", "privacy", "review", "share", "daily-reward", "rewarded-coins",
                           "achievement", "character-open", "tutorial", "puzzle-mini-games", "tournament-continue",
                           "tournament-continue-puzzle", "tournament-cups"})
        if (engine::Templates::IsRegistered(PopupKey(id))) out.push_back({id, PopupKey(id)});
    return out;
}

namespace {

// The water sheet: the left half of a panel twice the screen's width, so that parked at
// x = W / 2 + L it is just off the right edge and at x = 0 it covers the screen.
void BuildWater(engine::ui::RectTransform* layer) {
    using F = UIFactory;
    // How far the leading edge and the crest reach beyond the sheet, in canvas units.
    constexpr float kEdge = 70, kCrest = 60;
    // Anchor and pivot both sit at the left middle, so the panel's x is the position of its left
    // edge on the layer.
    auto* panel = F::Rect("Water", layer, {0, 0.5f}, {0, 0}, {2 * 1920, 1080}, {0, 0.5f});
    auto* water = panel->gameObject().AddComponent<WaterManager>();
    water->rectTransform = panel;
    auto* sheet = F::Rect("Sheet", panel, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    // The left half of the 3840 wide panel is 1920. With the zero size delta below, the sheet
    // matches that half exactly and takes the panel's full height.
    sheet->SetAnchors({0, 0}, {0.5f, 1});
    sheet->SetSizeDelta({0, 0});
    F::Image(sheet, "ui/water")->raycastTarget = false;

    // The leading edge rolls like a wave front and the crest ripples along the top. The edge
    // rectangles measure the moves; the waves stay inside them and reach into the sheet, so no
    // gap opens between wave and sheet and a parked panel shows nothing on screen.
    const engine::Color surfaceBlue = engine::Color::FromRGBA8(0x3F, 0xA9, 0xF5);
    // The band's outer side is held back by the amplitude, to leave room for the wave's swing; its
    // inner side goes under the sheet by the overlap.
    constexpr float kAmplitude = 18, kOverlap = 40;
    // The right-hand pivot makes this rectangle grow outwards from the sheet's left edge. With the
    // panel parked at x = 1990 it spans 1920 to 1990, just past the right edge of the screen.
    auto* left = F::Rect("Left", sheet, {0, 0.5f}, {0, 0}, {kEdge, 1080}, {1, 0.5f});
    left->SetAnchors({0, 0}, {0, 1});
    left->SetSizeDelta({kEdge, 0});
    // 70 - 18 + 40 = 92.
    const float bandWidth = kEdge - kAmplitude + kOverlap;
    // The centre lies at 40 - 46 = -6 from the sheet's edge, so after the quarter turn the band
    // runs from -52 to 40. Adding the amplitude of 18 on the outside gives the 70 of the edge
    // rectangle. Changing one constant keeps this fit, because the others enter through the
    // formula.
    auto* front = F::Rect("Wave", left, {1, 0.5f}, {kOverlap - bandWidth / 2, 0}, {1080, bandWidth});
    // The quarter turn makes the 1080 length the band's height and its 92 thickness the horizontal
    // extent.
    front->SetRotation(90);
    F::Image(front, "", surfaceBlue)->raycastTarget = false;
    auto* frontWave = front->gameObject().AddComponent<engine::ui::UIWave>();
    frontWave->amplitude = kAmplitude;
    frontWave->wavelength = 360;
    water->rectLeft = left;

    auto* top = F::Rect("Top", sheet, {0.5f, 1}, {0, 0}, {0, kCrest}, {0.5f, 0});
    // Now stretched across the sheet's top edge, so the width follows the sheet and only the
    // height is fixed.
    top->SetAnchors({0, 1}, {1, 1});
    top->SetSizeDelta({0, kCrest});
    auto* crestBand = F::Stretch("Crest", top);
    // The crest runs from 40 below the sheet's top to 60 - 18 = 42 above it; the swing of 18 then
    // ends at the 60 of the top rectangle.
    crestBand->SetOffsetMin({0, -kOverlap});
    crestBand->SetOffsetMax({0, -kAmplitude});
    F::Image(crestBand, "", surfaceBlue)->raycastTarget = false;
    auto* crest = crestBand->gameObject().AddComponent<engine::ui::UIWave>();
    crest->amplitude = kAmplitude;
    crest->wavelength = 420;
    water->rectTop = top;

    using Move = WaterManager::Move;
    // The order matters: the subscriptions below pick the first two entries by index, so a new
    // move belongs at the end.
    const struct { Move move; float duration; engine::Ease ease; } moves[] = {
        {Move::LeftToRight, 0.6f, engine::Ease::InOutSine},
        {Move::RightToLeft, 0.6f, engine::Ease::InOutSine},
        {Move::BottomToUp, 0.5f, engine::Ease::OutQuad},
        {Move::UpToBottom, 0.5f, engine::Ease::InQuad},
    };
    for (const auto& m : moves) {
        WaterManager::TransitionInfo info;
        info.animationMove = m.move;
        info.animationDuration = m.duration;
        info.animationEase = m.ease;
        water->transitions.push_back(std::move(info));
    }
    // Covering the menu backdrop while the water stands over it.
    engine::Ref<WaterManager> self(water);
    // The backdrop goes off only when the right-to-left move has finished and comes on as soon as
    // the left-to-right move starts. The handlers hold a checked reference, so an event that
    // arrives after the manager is gone does nothing.
    water->transitions[1].onCompleteEvent.Subscribe([self] { if (self) self->BackGroundActive(false); });
    water->transitions[0].onStartEvent.Subscribe([self] { if (self) self->BackGroundActive(true); });
    // Parked off the right edge until the first move.
    panel->SetAnchoredPositionX(1920 + kEdge);
}

} // namespace

engine::GameObject* UIRoot::Build(engine::Transform* parent) {
    using F = UIFactory;
    auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("UI", parent);
    go->AddComponent<engine::ui::Canvas>();
    go->AddComponent<engine::ui::GraphicRaycaster>();
    // No camera is assigned here. Until one is, UICamera::main() is null and the UI converts its
    // points as an overlay.
    go->AddComponent<Screens::UICamera>();
    auto* root = go->transformAs<engine::ui::RectTransform>();

    BuildWater(F::Stretch("WaterLayer", root));

    auto* screens = F::Stretch("Screens", root);
    go->SetActive(false);  // the managers wake with their designer values in place
    auto* screenManager = screens->gameObject().AddComponent<Screens::ScreenManager>();
    screenManager->body = screens;
    screenManager->screensData = DefaultScreens();
    // Without a registered hand template the reference keeps its default value.
    if (engine::Templates::IsRegistered(HandTemplateKey)) screenManager->handAssetReference = HandTemplateKey;

    auto* popups = F::Stretch("Popups", root);
    auto* popupManager = popups->gameObject().AddComponent<Popup::PopupManager>();
    popupManager->body = popups;
    popupManager->popupsDataReference = DefaultPopups();
    go->SetActive(true);
    return go;
}

void UIRoot::RegisterTemplates() {
    Screens::ScreenLoading::RegisterTemplate();
    Screens::ScreenGame::RegisterTemplate();
    Hand::RegisterTemplate();
    Screens::RegisterMainScreenTemplates();
    Screens::RegisterRoadScreenTemplates();
    Screens::RegisterEconomyScreenTemplates();
    Screens::RegisterRecordsScreenTemplates();
    Screens::RegisterWardrobeTemplates();
    Screens::ScreenPuzzle::RegisterTemplate();
    Screens::ScreenPuzzles::RegisterTemplate();
    // Only the builder is stored here; the lists of screens and popups are put together when it
    // runs.
    engine::Templates::Register(TemplateKey, &UIRoot::Build);
}

} // namespace Quorrel::Frolix::UI
