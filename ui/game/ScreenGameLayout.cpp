// The in-game layer's layout on the 1920 x 1080 canvas. Each seat owns a corner: Blue the lower
// right, Green the lower left, Red the upper left, Pink the upper right (the hand comes from the
// same corners). A seat's joystick area is a large block at its corner so a thumb finds it
// without looking; its flag and score label sit along its screen edge, turned to face the
// player on the far side for the upper seats. The pause button sits at the top centre, between
// the upper seats, where no seat's thumb rests.
#include <string>

#include "core/Global.h"
#include "engine/base/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Image.h"
#include "ui/UIFactory.h"
#include "ui/game/ScreenGame.h"

namespace Quorrel::Frolix::UI::Screens {

namespace {

using engine::Color;
using engine::Ease;
using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;
using F = UI::UIFactory;
using General::Enums::Global;
using General::Enums::Players;
using Type = Screen::TransitionInfo::Type;
using StepType = ScreenGame::AnimationInfo::Type;

// Seat geometry, in reference pixels measured inwards from the seat's corner.
constexpr Vec2 kTouchArea{720, 500};      // the joystick's touch area
constexpr float kBaseSize = 300;          // the ring that jumps under the thumb
constexpr Vec2 kBaseRest{250, 320};       // the ring's centre at rest
constexpr Vec2 kFlagAt{190, 85};
constexpr Vec2 kFlagSize{300, 130};
constexpr Vec2 kScoreAt{480, 75};
constexpr Vec2 kScoreSize{220, 100};

struct SeatLook {
    Players player;
    Vec2 corner;          // anchor of the seat's corner
    const char* knob;     // the knob: a seat-coloured disc
    const char* face;     // a face until the minigame sets the seat's own
};

constexpr SeatLook kSeats[] = {
    {Players::Blue, {1, 0}, "ui/seat_blue", "face/dino-green"},
    {Players::Green, {0, 0}, "ui/seat_green", "face/frog-green"},
    {Players::Red, {0, 1}, "ui/seat_red", "face/fox-red"},
    {Players::Pink, {1, 1}, "ui/seat_pink", "face/bunny-pink"},
};

// A point `inwards` from the corner, in the corner-anchored space.
Vec2 Inwards(Vec2 corner, Vec2 inwards) {
    return {corner.x > 0.5f ? -inwards.x : inwards.x, corner.y > 0.5f ? -inwards.y : inwards.y};
}

Screen::TransitionInfo Fade(float duration, float delay = 0, Ease ease = Ease::OutQuad) {
    Screen::TransitionInfo info;
    info.animationType = Type::Fade;
    info.animationDuration = duration;
    info.animationDelay = delay;
    info.animationEase = ease;
    return info;
}

Screen::TransitionInfo MoveFrom(Vec2 from, Vec2 to, float duration, float delay, Ease ease) {
    Screen::TransitionInfo info;
    info.animationType = Type::Move;
    info.animationMoveFrom = from;
    info.animationMoveTo = to;
    info.animationDuration = duration;
    info.animationDelay = delay;
    info.animationEase = ease;
    return info;
}

engine::LocalText Text(const char* key) { return {"UI", key}; }

engine::ui::Image* Decor(RectTransform* rect, const std::string& sprite, Color color = Color::White()) {
    auto* image = F::Image(rect, sprite, color);
    image->raycastTarget = false;
    return image;
}

// A button with a picture, an icon and a caption under it; the whole picture takes the tap.
engine::ui::Button* IconButton(const std::string& name, engine::Transform* parent, Vec2 at, Vec2 size,
                               const char* sprite, const char* iconSprite, engine::LocalText caption) {
    auto* rect = F::Rect(name, parent, F::Center, at, size);
    F::Image(rect, sprite);
    auto* button = rect->gameObject().AddComponent<engine::ui::Button>();
    const float iconSide = std::min(size.x, size.y) * 0.62f;
    Decor(F::Rect("Icon", rect, F::Center, {0, 4}, {iconSide, iconSide}), iconSprite);
    if (!caption.empty()) {
        auto* label = F::Rect("Caption", rect, F::Bottom, {0, -16}, {size.x + 80, 60}, {0.5f, 1});
        F::Label(label, caption, 40, F::Ink, engine::HAlign::Center, engine::VAlign::Middle, true);
    }
    return button;
}

void BuildSeat(ScreenGame& screen, engine::Transform* layer, const SeatLook& look) {
    const Color seat = Global::ColorOf(look.player);
    const bool upper = look.corner.y > 0.5f;
    const std::string colour(General::Enums::PlayersName(look.player));
    auto* root = F::Stretch("Seat" + colour, layer);

    ScreenGame::PlayerData data;
    data.player = look.player;

    // Joystick: the invisible area is the touch target; the ring and the knob jump inside it.
    auto* area = F::Rect("Joystick", root, look.corner, {0, 0}, kTouchArea, look.corner);
    auto* side = area->gameObject().AddComponent<engine::ui::InvisibleGraphic>();
    auto* joystick = area->gameObject().AddComponent<UI::Joystick>();
    joystick->player = look.player;
    joystick->sideRT = area;
    joystick->side = side;
    const Vec2 restCentre = Inwards(look.corner, kBaseRest);
    joystick->containerPosition = restCentre - Vec2{kBaseSize / 2, kBaseSize / 2};
    auto* base = F::Rect("Base", area, look.corner, joystick->containerPosition, {kBaseSize, kBaseSize}, {0, 0});
    joystick->containerRT = base;
    joystick->container = Decor(base, "joystick/base");
    auto* knob = F::Rect("Knob", base, F::Center, {0, 0}, {140, 140});
    joystick->stickRT = knob;
    joystick->stick = Decor(knob, look.knob);
    auto* icon = F::Rect("Icon", knob, F::Center, {0, 0}, {110, 110});
    joystick->iconRT = icon;
    joystick->icon = Decor(icon, "shape/ring");
    joystick->SetType(General::Enums::JoystickType::None);
    data.joystick = joystick;
    data.joystickTransition = Screen::Transition(&area->gameObject(), Fade(0.25f), Fade(0.2f, 0, Ease::InQuad));

    // Flag: the seat's face and its count on a seat-coloured pill.
    auto* flagRect = F::Rect("Flag", root, look.corner, Inwards(look.corner, kFlagAt), kFlagSize);
    if (upper) flagRect->SetRotation(180);
    Decor(F::Rect("Shadow", flagRect, F::Center, {0, -8}, kFlagSize + Vec2{10, 10}), "ui/shadow");
    Decor(F::Stretch("Panel", flagRect), "ui/button_white", seat);
    auto* faceFrame = F::Rect("FaceFrame", flagRect, {0, 0.5f}, {14, 0}, {112, 112}, {0, 0.5f});
    Decor(faceFrame, "ui/face_hole");
    auto* faceRect = F::Rect("Face", faceFrame, F::Center, {0, 0}, {96, 96});
    auto* flag = flagRect->gameObject().AddComponent<UI::Flag>();
    flag->icon = Decor(faceRect, "");
    flag->SetFace(look.face);
    auto* countRect = F::Rect("Count", flagRect, {1, 0.5f}, {-24, 0}, {150, 110}, {1, 0.5f});
    flag->countRT = countRect;
    flag->count = F::Label(countRect, "0", 76, Color::White(), engine::HAlign::Center, engine::VAlign::Middle, true);
    countRect->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -4};
    flag->punch.animationType = UI::Flag::AnimationInfo::Type::Scale;
    flag->punch.animationDuration = 0.35f;
    flag->punch.animationVibration = 6;
    flag->punch.animationElasticity = 0.5f;
    flag->punch.animationValue = {0.35f, 0.35f, 0};
    data.flag = flag;
    data.flagTransition = Screen::Transition(&flagRect->gameObject(), Fade(0.3f), Fade(0.2f, 0, Ease::InQuad));

    // Score: a white pill with the seat's number in its colour.
    auto* scoreRect = F::Rect("Scores", root, look.corner, Inwards(look.corner, kScoreAt), kScoreSize);
    if (upper) scoreRect->SetRotation(180);
    // The label is the pill's first child: extra score rows a minigame adds come after it.
    Decor(scoreRect, "ui/button_white");
    auto* scoreText = F::Rect("Text", scoreRect, F::Center, {0, 2}, kScoreSize - Vec2{20, 10});
    data.scores = F::Label(scoreText, "0", 64, seat, engine::HAlign::Center, engine::VAlign::Middle, true);
    data.scoresTransition = Screen::Transition(&scoreRect->gameObject(), Fade(0.3f), Fade(0.2f, 0, Ease::InQuad));

    screen.playerData.push_back(std::move(data));
}

// One countdown step: a number that pops up from nothing and shrinks away.
ScreenGame::AnimationInfo CountStep(RectTransform* rt, bool isEvent) {
    ScreenGame::AnimationInfo step;
    step.rectTransform = rt;
    step.animationType = StepType::Scale;
    step.animationDuration = 0.8f;
    step.animationVibration = 1;
    step.animationElasticity = 0;
    step.animationStartValue = {0, 0, 1};
    step.animationValue = {1.2f, 1.2f, 0};
    step.animationEase = Ease::OutQuad;
    step.isEvent = isEvent;
    return step;
}

} // namespace

engine::GameObject* ScreenGame::Build(engine::Transform* parent) {
    auto* root = F::Stretch("ScreenGame", parent);
    auto* screen = root->gameObject().AddComponent<ScreenGame>();
    screen->id = "game";
    screen->useSafeArea = true;

    // The touch panel lies behind everything else, so seat controls and buttons take their
    // touches first; it is live only while a table game asks for it.
    auto* panelRect = F::Stretch("TouchPanel", root);
    auto* panelGraphic = panelRect->gameObject().AddComponent<engine::ui::InvisibleGraphic>();
    panelGraphic->raycastTarget = false;
    auto* panel = panelRect->gameObject().AddComponent<UI::TouchPanel>();
    panel->graphic = panelGraphic;
    panel->data = {
        {Players::Blue, {0.5f, 0}, {1, 0.5f}, {1, 0}},
        {Players::Green, {0, 0}, {0.5f, 0.5f}, {0, 0}},
        {Players::Red, {0, 0.5f}, {0.5f, 1}, {0, 1}},
        {Players::Pink, {0.5f, 0.5f}, {1, 1}, {1, 1}},
    };
    screen->touchPanel = panel;

    auto* seats = F::Stretch("Seats", root);
    for (const SeatLook& look : kSeats) BuildSeat(*screen, seats, look);

    engine::Ref<ScreenGame> self(screen);

    // Pause button: a dark round button at the top centre.
    auto* pauseRect = F::Rect("PauseButton", root, F::Top, {0, -30}, {130, 130}, {0.5f, 1});
    F::Image(pauseRect, "shape/circle", F::Ink.WithAlpha(0.7f));
    Decor(F::Rect("Icon", pauseRect, F::Center, {0, 0}, {84, 84}), "icon/pause");
    pauseRect->gameObject().AddComponent<engine::ui::Button>()->onClick.Subscribe([self] {
        if (self) self->Pause(true);
    });
    screen->pauseButtons.emplace_back(&pauseRect->gameObject(), Fade(0.25f), Fade(0.2f, 0, Ease::InQuad));

    // Skip button: in the pause button's place once only bots play on.
    // The caption keeps clear of the arrow at the right.
    auto* skipRect = F::Rect("SkipButton", root, F::Top, {0, -30}, {380, 120}, {0.5f, 1});
    F::Image(skipRect, "ui/button_yellow");
    auto* skipText = F::Rect("Text", skipRect, F::Center, {-46, 2}, {236, 100});
    F::Label(skipText, Text("game.skip"), 56, F::Ink, engine::HAlign::Center, engine::VAlign::Middle, true);
    Decor(F::Rect("Icon", skipRect, {1, 0.5f}, {-24, 0}, {80, 80}, {1, 0.5f}), "icon/next", F::Ink);
    skipRect->gameObject().AddComponent<engine::ui::Button>()->onClick.Subscribe([self] {
        if (self) self->Skip();
    });
    screen->skipButton = Transition(&skipRect->gameObject(), Fade(0.25f), Fade(0.2f, 0, Ease::InQuad));
    SetVisibility(screen->skipButton, false);

    // Countdown: 3, 2, 1 and GO pop up one after the other in the middle of the board; the
    // minigame's callback runs as GO appears.
    auto* counter = F::Stretch("Counter", root);
    const char* steps[] = {"3", "2", "1", nullptr};
    for (int i = 0; i < 4; ++i) {
        const bool go = steps[i] == nullptr;
        auto* rect = F::Rect(go ? "Go" : std::string("Count") + steps[i], counter, F::Center, {0, 0}, {900, 420});
        auto* label = F::Label(rect, go ? Text("game.go") : steps[i], go ? 220 : 300, go ? F::Gold : Color::White(),
                               engine::HAlign::Center, engine::VAlign::Middle, true);
        (void)label;
        auto* shadow = rect->gameObject().AddComponent<engine::ui::Shadow>();
        shadow->effectDistance = {0, -12};
        shadow->effectColor = {0, 0, 0, 0.45f};
        rect->SetScale({0, 0});
        screen->counters.push_back(CountStep(rect, go));
    }
    screen->countersTransition = Transition(&counter->gameObject(), Fade(0.15f), Fade(0.25f, 0, Ease::InQuad));

    // Message: a banner that pops in, rests and pops out; the callback runs as it leaves. The
    // pop in and the pop out scale two nested rectangles, since every step's start value is
    // set before the first one plays.
    auto* message = F::Stretch("Message", root);
    auto* popIn = F::Rect("PopIn", message, F::Center, {0, 60}, {1200, 330});
    auto* popOut = F::Stretch("PopOut", popIn);
    Decor(F::Rect("Shadow", popOut, F::Center, {0, -14}, {1220, 340}), "ui/shadow");
    Decor(F::Stretch("Panel", popOut), "ui/panel");
    auto* title = F::Rect("Title", popOut, F::Top, {0, -40}, {1100, 150}, {0.5f, 1});
    screen->messageTitle = F::Label(title, "", 110, F::Ink, engine::HAlign::Center, engine::VAlign::Middle, true);
    auto* subTitle = F::Rect("SubTitle", popOut, F::Bottom, {0, 40}, {1100, 90}, {0.5f, 0});
    screen->messageSubTitle = F::Label(subTitle, "", 56, F::InkSoft, engine::HAlign::Center, engine::VAlign::Middle);
    {
        AnimationInfo in;
        in.rectTransform = popIn;
        in.animationType = StepType::Scale;
        in.animationDuration = 0.35f;
        in.animationStartValue = {0, 0, 1};
        in.animationValue = {1, 1, 1};
        in.animationEase = Ease::OutBack;
        AnimationInfo rest;
        rest.animationDuration = 1.2f;
        AnimationInfo out;
        out.rectTransform = popOut;
        out.animationType = StepType::Scale;
        out.animationDuration = 0.3f;
        out.animationStartValue = {1, 1, 1};
        out.animationValue = {0, 0, 1};
        out.animationEase = Ease::InBack;
        out.isEvent = true;
        screen->messages = {in, rest, out};
    }
    screen->messageTransition = Transition(&message->gameObject(), Fade(0.15f), Fade(0.2f, 0, Ease::InQuad));

    // Pause controls: a shade over the board and a card that rises with the choices.
    auto* shade = F::Stretch("PauseShade", root);
    F::Image(shade, "", F::Night.WithAlpha(0.6f));
    screen->pauseControls.emplace_back(&shade->gameObject(), Fade(0.25f), Fade(0.2f, 0, Ease::InQuad));

    auto* card = F::Rect("PauseCard", root, F::Center, {0, 0}, {1000, 600});
    Decor(F::Rect("Shadow", card, F::Center, {0, -16}, {1020, 616}), "ui/shadow");
    Decor(F::Stretch("Panel", card), "ui/panel");
    auto* cardTitle = F::Rect("Title", card, F::Top, {0, -50}, {900, 130}, {0.5f, 1});
    F::Label(cardTitle, Text("game.pause"), 100, F::Ink, engine::HAlign::Center, engine::VAlign::Middle, true);
    IconButton("Home", card, {-300, -40}, {200, 150}, "ui/button_blue", "icon/home", Text("game.home"))
        ->onClick.Subscribe([self] {
            if (self) self->Home();
        });
    IconButton("Resume", card, {0, -30}, {280, 190}, "ui/button_green", "icon/play", Text("game.resume"))
        ->onClick.Subscribe([self] {
            if (self) self->Pause(false);
        });
    // Restarting during a board game would clear the board, so a board game gets its way back
    // to the board in the same place.
    auto* restart = IconButton("Restart", card, {300, -40}, {200, 150}, "ui/button_yellow", "icon/replay",
                               Text("game.restart"));
    restart->onClick.Subscribe([self] {
        if (self) self->Restart();
    });
    auto* board = IconButton("Board", card, {300, -40}, {200, 150}, "ui/button_pink", "icon/dice", Text("game.board"));
    board->onClick.Subscribe([self] {
        if (self) self->Puzzle();
    });
    board->gameObject().SetActive(false);
    screen->rightButtons = {engine::Ref<engine::GameObject>(&restart->gameObject()),
                            engine::Ref<engine::GameObject>(&board->gameObject())};
    screen->pauseControls.emplace_back(&card->gameObject(),
                                       MoveFrom({0, -1100}, {0, 0}, 0.45f, 0.05f, Ease::OutBack),
                                       MoveFrom({0, 0}, {0, -1100}, 0.3f, 0, Ease::InQuad));

    // A new screen rests hidden: the minigame shows the seat parts it uses, Pause the controls.
    for (auto& part : screen->pauseControls) SetVisibility(part, false);
    for (auto& data : screen->playerData) {
        SetVisibility(data.joystickTransition, false);
        SetVisibility(data.flagTransition, false);
        SetVisibility(data.scoresTransition, false);
    }

    return &root->gameObject();
}

} // namespace Quorrel::Frolix::UI::Screens
