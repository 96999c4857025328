// The Collapse scene: a 7 x 7 grid of cells in the middle of the screen, the chip pool under it,
// and the camera.
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/collapse/Chip.h"
#include "games/table/collapse/Collapse.h"
#include "games/table/collapse/CollapseScene.h"

namespace Quorrel::Frolix::Games::Collapse {

namespace {

// The view is 10.8 units high (100 pixels a unit on the 1920 x 1080 screen).
constexpr float kViewHalfHeight = 5.4f;
// Cells 1.1 units wide, 0.1 apart: the 7 x 7 board is 8.5 units square, clear of the seat flags
// in the screen's corners.
constexpr float kDistance = 1.2f;
constexpr float kCellSize = 1.1f;
constexpr float kCellPixels = 120;  // game/collapse_cell at 100 pixels a unit
// Half a unit below the middle, so the pause and skip buttons at the top centre stay clear of
// the first row.
constexpr float kFieldYCenter = -0.5f;
constexpr float kChipSize = 0.88f;
constexpr float kChipPixels = 96;  // game/collapse_chip
constexpr float kDotSize = 0.24f;
constexpr float kDotPixels = 26;   // game/collapse_dot

Chip* MakeChip(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Chip", parent);
    auto* chip = go->AddComponent<Chip>();
    auto* bodyGo = engine::GameObject::Create("Body", &go->transform());
    // The dots are children of the body, so they are sized in its units.
    const float body = kChipSize * 100 / kChipPixels;
    bodyGo->transform().SetLocalScale({body, body, 1});
    auto* main = bodyGo->AddComponent<engine::SpriteRenderer>();
    main->SetSpriteName("game/collapse_chip");
    chip->main = main;
    chip->body = &bodyGo->transform();
    for (int i = 0; i < 4; ++i) {
        auto* dotGo = engine::GameObject::Create("Dot " + std::to_string(i), &bodyGo->transform());
        auto* dot = dotGo->AddComponent<engine::SpriteRenderer>();
        dot->SetSpriteName("game/collapse_dot");
        const float dotScale = kDotSize * 100 / kDotPixels / body;
        dotGo->transform().SetLocalScale({dotScale, dotScale, 1});
        chip->dots[std::size_t(i)] = dot;
        chip->bodies[std::size_t(i)] = &dotGo->transform();
    }
    chip->colorClear = {1, 1, 1, 0};  // a hidden dot is not drawn
    // Dots sit a quarter of the chip's width from its centre, inside its rim (body units).
    chip->localDistance = 0.22f / body;
    // A tenth of the chip's size: the default 0.01 is a punch nobody sees.
    chip->punchVector = {0.1f, 0.1f, 0};
    // A quarter quicker than the defaults (0.2 and 0.3): late in a game one tap sets off chains
    // of a dozen bursts, and they are what makes a game long.
    chip->timeAction = 0.15f;
    chip->timeFly = 0.22f;
    return chip;
}

engine::SpriteRenderer* MakeSquad(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Squad", parent);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSpriteName("game/collapse_cell");
    sprite->sortingOrder = 0;
    go->transform().SetLocalScale({kCellSize * 100 / kCellPixels, kCellSize * 100 / kCellPixels, 1});
    // The tap area covers the gaps too, so a tap between two cells still reaches one of them.
    go->AddComponent<engine::BoxCollider2D>()->SetSize(
        {kDistance * kCellPixels / (kCellSize * 100), kDistance * kCellPixels / (kCellSize * 100)});
    return sprite;
}

} // namespace

void BuildCollapse(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});

    Framework::OrthoGameBounds::CreateMainCamera(kViewHalfHeight, engine::Color::FromRGBA8(46, 64, 87));

    auto* board = engine::GameObject::Create("Board");
    auto* squads = engine::GameObject::Create("Squads", &board->transform());
    auto* chips = engine::GameObject::Create("Chips", &board->transform());

    auto* levelGo = engine::GameObject::Create("Collapse");
    auto* level = levelGo->AddComponent<Collapse>();
    level->id = "Collapse";
    level->musicData = {General::Common::MusicType::Table, 0.6f};
    level->resultDescending = false;  // seats rank by their finishing rank
    level->resultText = {"Collapse", "result"};
    level->chip = &MakeChip;
    level->chipParent = &chips->transform();
    level->squad = &MakeSquad;
    level->squadParent = &squads->transform();

    auto& k = level->constants;
    k.normal = engine::Color::FromRGBA8(233, 228, 218);
    k.selected = engine::Color::FromRGBA8(255, 246, 204);
    // 7 x 7 is the smallest board on which four seats mostly find first cells off the border and
    // apart; every added row or column makes a game of four longer by about a fifth.
    k.rows = 7;
    k.columns = 7;
    k.scale = 1;
    k.distance = kDistance;
    k.fieldYCenter = kFieldYCenter;
    // With the hand's 0.35 s a bot's tap comes about 0.65 s into its turn. Four bots play a game
    // in about 2.3 minutes (Easy, median) to 3.6 (Hard); Medium bots, which rarely burst a chip
    // of their own, take about 5.
    k.aiDelay = 0.3f;
    k.NO_OWNER = -1;
}

static LevelRegistrar reg("Collapse", {{"Collapse", &BuildCollapse}});

} // namespace Quorrel::Frolix::Games::Collapse
