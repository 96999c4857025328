// The Memory scene: 4 x 5 cards in the middle of the screen, clear of the seat flags in the
// corners and of the pause button, and the camera.
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/memory/Card.h"
#include "games/table/memory/Memory.h"

namespace Quorrel::Frolix::Games::Memory {

namespace {

// The view is 10.8 units high (100 pixels a unit on the 1920 x 1080 screen).
constexpr float kViewHalfHeight = 5.4f;
// A card is 1.4 x 2.0 units (game/card_back at 100 pixels a unit) before the board's scale.
constexpr engine::Vec2 kCardSize{1.4f, 2.0f};
// Cards at 0.9 with 0.25 units between them: the 4 x 5 board is 7.5 x 7.95 units, far from the
// flags in the corners.
constexpr float kScale = 0.9f;
constexpr float kDistanceX = 1.55f;
constexpr float kDistanceY = 2.05f;
// Below the pause button in the top middle of the screen: the top row ends 1.75 units under
// the top edge, the bottom row 1.05 above the bottom edge.
constexpr float kFieldYCenter = -0.35f;

Card* MakeCard(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Card", parent);
    auto* card = go->AddComponent<Card>();
    // The whole card takes the tap, whichever side shows.
    go->AddComponent<engine::BoxCollider2D>()->SetSize(kCardSize);

    auto* shadowGo = engine::GameObject::Create("Shadow", &go->transform());
    shadowGo->transform().SetLocalPosition({0.06f, -0.08f, 0});  // light from the upper left
    auto* shadow = shadowGo->AddComponent<engine::SpriteRenderer>();
    shadow->SetSpriteName("memory/card_shadow");
    shadow->sortingOrder = 0;

    auto* bodyGo = engine::GameObject::Create("Body", &go->transform());
    auto* back = bodyGo->AddComponent<engine::SpriteRenderer>();
    back->SetSpriteName("game/card_back");
    back->sortingOrder = 1;

    auto* faceGo = engine::GameObject::Create("Face", &bodyGo->transform());
    auto* face = faceGo->AddComponent<engine::SpriteRenderer>();
    face->sortingOrder = 1;
    face->flipX = true;  // the turned body draws mirrored; the face reads the right way round

    card->cardT = &bodyGo->transform();
    card->shadowT = &shadowGo->transform();
    card->cardR = face;
    card->backR = back;
    return card;
}

} // namespace

void BuildMemory(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});

    Framework::OrthoGameBounds::CreateMainCamera(kViewHalfHeight, engine::Color::FromRGBA8(46, 94, 78));  // a green card table

    auto* board = engine::GameObject::Create("Board");
    auto* cards = engine::GameObject::Create("Cards", &board->transform());

    auto* levelGo = engine::GameObject::Create("Memory");
    auto* level = levelGo->AddComponent<Memory>();
    level->id = "Memory";
    level->musicData = {General::Common::MusicType::Table, 0.6f};
    level->resultDescending = true;
    level->resultText = {"Memory", "result"};
    level->card = &MakeCard;
    level->cardParent = &cards->transform();
    // Twelve faces for ten pairs: the faces of a game vary from one game to the next.
    level->sprites = {"memory/apple",      "memory/orange", "memory/lemon",  "memory/cherry",
                      "memory/grapes",     "memory/pear",   "memory/watermelon", "memory/strawberry",
                      "memory/banana",     "memory/plum",   "memory/kiwi",   "memory/blueberry"};

    auto& k = level->constants;
    // 20 cards: four bots clear them in about two minutes (Easy longer, Hard shorter).
    k.rows = 4;
    k.columns = 5;
    k.scale = kScale;
    k.distanceX = kDistanceX;
    k.distanceY = kDistanceY;
    k.fieldYCenter = kFieldYCenter;
    // Long enough to follow which card a bot picks; with the hand's 0.35 s a bot's card takes
    // just over a second.
    k.aiDelay = 0.7f;
}

static LevelRegistrar reg("Memory", {{"Memory", &BuildMemory}});

} // namespace Quorrel::Frolix::Games::Memory
