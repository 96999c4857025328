// The Mathematics scene: the camera, the centre display with the question in two copies (the
// upper one turned to the far side), and one pin pad with its bot per colour in the seat's
// corner, turned to face the seat like the in-game screen's labels.
#include <string>

#include "core/level/LevelRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshRenderer.h"
#include "games/table/mathematics/Mathematics.h"

namespace Quorrel::Frolix::Games::Mathematics {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// World layout: the camera shows 19.2 x 10.8 units around the origin.
constexpr float kOrthoSize = 5.4f;
constexpr Vec2 kPadCentre{6.3f, 2.35f};  // from the origin towards the seat's corner
constexpr float kButtonSize = 1.5f;  // the sprites are drawn at 100 pixels a unit
constexpr float kButtonGap = 0.2f;
constexpr float kLightAt = 1.75f;        // above the buttons, towards the middle of the screen
constexpr float kShadowDrop = 0.08f;
constexpr float kQuestionAt = 1.25f;     // each copy's distance from the divider
constexpr float kQuestionSize = 0.85f;
constexpr float kTimerSize = 1.7f;
constexpr float kLineWidth = 5.8f;
constexpr float kLineHeight = 0.12f;
constexpr float kAnswerSize = 0.6f;

const Color kBackground = Color::FromRGBA8(46, 52, 79);
const Color kInk = Color::FromRGBA8(43, 45, 66);

// An easy bot presses 10 to 25 s after the answers and is right about three times in ten:
// three problems let four of them finish in about three minutes (nineteen games in twenty
// within five), with a countdown that stays readable.
constexpr int kProblemWinCount = 3;
constexpr float kTickTime = 0.6f;

struct SeatPlace {
    Players player;
    Vec2 direction;  // towards the seat's corner
    bool upper;      // faces the far side
};
constexpr SeatPlace kSeats[] = {
    {Players::Blue, {1, -1}, false},
    {Players::Green, {-1, -1}, false},
    {Players::Red, {-1, 1}, true},
    {Players::Pink, {1, 1}, true},
};

// Sprites are drawn at their own size (sized for this layout); only the divider, whose width
// follows the question's fade, is sliced.
engine::SpriteRenderer* Sprite(GameObject* go, const std::string& name, int order, Color color = Color::White()) {
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetSpriteName(name);
    sr->sortingOrder = order;
    sr->color = color;
    return sr;
}

engine::TextMeshRenderer* Label(GameObject* go, float size, int order, Color color) {
    auto* t = go->AddComponent<engine::TextMeshRenderer>();
    t->fontSize = size;
    t->bold = true;
    t->sortingOrder = order;
    t->color = color;
    return t;
}

GameObject* Child(const std::string& name, Transform* parent, Vec2 at) {
    auto* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition({at.x, at.y, 0});
    return go;
}

void BuildDisplay(Mathematics& game) {
    auto* display = Child("Display", nullptr, {0, 0});
    Sprite(display, "game/math_display", 0);

    auto& info = game.screenInfo;
    auto* timer = Child("Timer", &display->transform(), {0, 0});
    info.timerText = Label(timer, kTimerSize, 3, kInk);
    info.timerTextBody = &timer->transform();

    auto* bottom = Child("Bottom", &display->transform(), {0, -kQuestionAt});
    info.bottomText = Label(bottom, kQuestionSize, 2, kInk);
    auto* top = Child("Top", &display->transform(), {0, kQuestionAt});
    top->transform().SetLocalEulerAngles({0, 0, 180});
    info.topText = Label(top, kQuestionSize, 2, kInk);

    auto* line = Child("Line", &display->transform(), {0, 0});
    info.line = Sprite(line, "game/math_line", 1);
    info.line->drawMode = engine::SpriteDrawMode::Sliced;
    info.line->SetSize({kLineWidth, kLineHeight});
    info.lineWidth = kLineWidth;
    info.tickTime = kTickTime;
    info.Animate(0);
}

void BuildSeat(Mathematics& game, const SeatPlace& place) {
    const std::string name = std::string("Pad") + std::to_string(int(place.player));
    auto* root = Child(name, nullptr, {kPadCentre.x * place.direction.x, kPadCentre.y * place.direction.y});
    if (place.upper) root->transform().SetLocalEulerAngles({0, 0, 180});
    Sprite(root, "game/math_pad", 0);

    auto* pad = root->AddComponent<PinPad>();
    pad->player = place.player;
    auto* light = Child("Light", &root->transform(), {0, kLightAt});
    pad->lightDi = Sprite(light, "game/math_light", 1, game.disabledColor);

    const float step = (kButtonSize + kButtonGap) / 2;
    const Vec2 cells[PinPad::ButtonCount] = {{-step, step}, {step, step}, {-step, -step}, {step, -step}};
    for (int i = 0; i < PinPad::ButtonCount; ++i) {
        const Vec2 at{cells[i].x, cells[i].y - 0.25f};
        auto* shadowGo = Child("Shadow" + std::to_string(i), &root->transform(), {at.x, at.y - kShadowDrop});
        auto* shadow = Sprite(shadowGo, "game/math_shadow", 1);
        auto* go = Child("Button" + std::to_string(i), &root->transform(), at);
        auto* button = go->AddComponent<PinPadButton>();
        button->mainSpriteRenderer = Sprite(go, "game/math_button", 2);
        button->shadowSpriteRenderer = shadow;
        auto* collider = go->AddComponent<engine::BoxCollider2D>();
        collider->SetSize({kButtonSize, kButtonSize});
        button->boxCollider2D = collider;
        auto* labelGo = Child("Label", &go->transform(), {0, 0});
        button->label = Label(labelGo, kAnswerSize, 3, kInk);
        pad->buttons.push_back(button);
    }
    game.pinPads.push_back(pad);

    auto* bot = root->AddComponent<PinPadAI>();
    bot->player = place.player;
    bot->pinPad = pad;
    game.pinPadAis.push_back(bot);
}

} // namespace

std::vector<OperationData> OperationsTable() {
    using D = Difficult;
    // Easy plays only additions and subtractions; its products and quotients stay in the small
    // table for a game that asks for them. Factors start at 2: a product of 0 or 1 leaves no
    // room for three false answers above 0.
    return {
        {Operation::Addition,
         {{D::Easy, {1, 10}, {1, 10}}, {D::Medium, {5, 50}, {5, 50}}, {D::Hard, {20, 99}, {20, 99}}}},
        {Operation::Subtraction,
         {{D::Easy, {2, 15}, {1, 10}}, {D::Medium, {10, 60}, {5, 40}}, {D::Hard, {30, 99}, {10, 99}}}},
        {Operation::Multiplication,
         {{D::Easy, {2, 5}, {2, 5}}, {D::Medium, {2, 9}, {2, 9}}, {D::Hard, {3, 12}, {3, 15}}}},
        {Operation::Division,
         {{D::Easy, {1, 5}, {1, 5}}, {D::Medium, {2, 9}, {2, 9}}, {D::Hard, {2, 12}, {2, 12}}}},
    };
}

void BuildMathematics(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});

    auto* cameraGo = GameObject::Create("Main Camera");
    cameraGo->SetTag("MainCamera");
    cameraGo->transform().SetPosition({0, 0, -10});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->orthographicSize = kOrthoSize;
    camera->backgroundColor = kBackground;

    auto* levelGo = GameObject::Create("Mathematics");
    auto* game = levelGo->AddComponent<Mathematics>();
    game->id = "Mathematics";
    game->musicData = {General::Common::MusicType::Table, 0.6f};
    game->resultDescending = true;
    game->problemWinCount = kProblemWinCount;
    game->operationsData = OperationsTable();

    BuildDisplay(*game);
    for (const auto& place : kSeats) BuildSeat(*game, place);
}

static LevelRegistrar reg("Mathematics", {{"Mathematics", &BuildMathematics}});

} // namespace Quorrel::Frolix::Games::Mathematics
