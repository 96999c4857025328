// The Scrabble scene: a field of 26 letter stones in four rows, walls round it, one scrabbler
// and one bot per seat colour in the field's corners, the navigation surface over the field and
// a fixed camera.
#include "games/steering/scrabble/ScrabbleScene.h"

#include <string>

#include "core/Global.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TextMeshRenderer.h"
#include "games/steering/scrabble/Scrabble.h"
#include "games/steering/scrabble/ScrabbleTuning.h"
#include "games/survival/WalkerScene.h"

namespace Quorrel::Frolix::Games::Scrabble {

namespace {

using General::Common::AddNavAgent;
using General::Common::AddSizedSprite;
using General::Common::SceneChild;
using General::Enums::AllPlayers;
using namespace Tuning;

// The same string names the level object, fills its id, heads both localized strings and registers
// the builder, so a rename reaches all of them.
constexpr const char* LevelId = "Scrabble";
// Drawing order, back to front.
constexpr int FloorOrder = -200, StoneOrder = -100, LetterOrder = -90, ShadowOrder = -50;
constexpr float WallThickness = 1;

// The trigger and the Letter sit on the root, while the picture and the text hang under "Stone
// Body". Scaling or moving that child therefore changes how the stone looks and leaves the area
// that detects a character as it was.
Letter* MakeStone(engine::Vec2 at, int index) {
    auto* go = engine::GameObject::Create("Stone " + std::to_string(index));
    go->transform().SetPosition({at.x, at.y, 0});
    auto* trigger = go->AddComponent<engine::BoxCollider2D>();
    trigger->SetSize({StoneSize, StoneSize});
    // A trigger reports the characters that enter it without blocking them, so they can run across
    // the stones.
    trigger->SetTrigger(true);
    auto* stone = go->AddComponent<Letter>();
    stone->body = &go->transform();
    stone->boxCollider = trigger;
    auto* pressed = SceneChild("Stone Body", &go->transform());
    pressed->transform().SetLocalScale(stone->normalSize);
    stone->stoneBody = &pressed->transform();
    auto* look = SceneChild("Look", &pressed->transform());
    stone->stoneSpriteRenderer = AddSizedSprite(look, "scrabble/stone_0", {StoneSize, StoneSize}, {128, 128}, StoneOrder);
    stone->stoneSprites = {"scrabble/stone_0", "scrabble/stone_1", "scrabble/stone_2"};
    auto* turn = SceneChild("Text Body", &pressed->transform());
    stone->textBody = &turn->transform();
    auto* text = turn->AddComponent<engine::TextMeshRenderer>();
    text->fontSize = StoneSize * 0.6f;
    text->bold = true;
    text->richText = false;
    text->color = engine::Color::FromRGBA8(62, 39, 35);
    text->sortingOrder = LetterOrder;
    stone->text = text;
    return stone;
}

// `at` is the centre of the wall, so a caller adds half the thickness to put the inner face on the
// field's edge. No sprite is added: the wall only collides.
void MakeWall(engine::Vec2 at, engine::Vec2 size) {
    auto* wall = engine::GameObject::Create("Wall");
    wall->transform().SetPosition({at.x, at.y, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize(size);
}

} // namespace

// The order matters: the level comes first because the stones, pawns and bots are appended to its
// lists, and the navigation surface is built before the bots, whose agents are given it.
void BuildScrabble(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above: nothing falls

    auto* levelGo = engine::GameObject::Create(LevelId);
    auto* level = levelGo->AddComponent<Scrabble>();
    level->id = LevelId;
    level->musicData = {General::Common::MusicType::Fast, 0.6f};
    level->resultDescending = false;  // the smallest finish time ranks first
    level->resultText = {LevelId, "result"};
    level->loserString = {LevelId, "loser"};
    level->wordsTextAsset = "words/scrabble.txt";
    level->wordsCount = WordsCount;
    level->wordsRange = WordsRange;
    level->dieCount = 0;  // nobody goes out in a race
    // Each seat flashes in its own global colour; the entries follow the order of AllPlayers.
    for (Players colour : AllPlayers) level->colorsData.push_back({colour, General::Enums::Global::ColorOf(colour)});

    Framework::OrthoGameBounds::CreateMainCamera(ViewSize, engine::Color::FromRGBA8(121, 85, 61));

    auto* floor = engine::GameObject::Create("Floor");
    AddSizedSprite(floor, "scrabble/floor", {FieldWidth, FieldHeight}, {192, 108}, FloorOrder);
    const float halfW = FieldWidth / 2, halfH = FieldHeight / 2;
    // The top and bottom walls reach one thickness past the field at each end, 21.2 wide for a
    // field of 19.2, and so close the corners that the side walls, only as high as the field,
    // leave open. The top wall's centre is at y = 5.9 and its inner face at 5.4.
    MakeWall({0, halfH + WallThickness / 2}, {FieldWidth + 2 * WallThickness, WallThickness});
    MakeWall({0, -halfH - WallThickness / 2}, {FieldWidth + 2 * WallThickness, WallThickness});
    MakeWall({halfW + WallThickness / 2, 0}, {WallThickness, FieldHeight});
    MakeWall({-halfW - WallThickness / 2, 0}, {WallThickness, FieldHeight});

    // Rows from the top; each row centred across the field.
    int index = 0;
    for (int row = 0; row < 4; ++row) {
        // The offsets 1.5, 0.5, -0.5 and -1.5 put the rows at y = 3.6, 1.2, -1.2 and -3.6, evenly
        // about the centre line.
        const float y = StoneStepY * (1.5f - float(row));
        const int n = RowStones[row];
        for (int i = 0; i < n; ++i) {
            // Seven stones run from x = -7.8 to 7.8 and six from -6.5 to 6.5, so neighbouring rows
            // are shifted by half a step of 1.3.
            const float x = StoneStepX * (float(i) - float(n - 1) / 2);
            // The running index counts across rows, left to right and top to bottom, so a stone's
            // number is also its place in `letters`, 0 to 25.
            level->letters.emplace_back(MakeStone({x, y}, index++));
        }
    }

    auto* navGo = engine::GameObject::Create("Field Surface");
    auto* surface = navGo->AddComponent<engine::NavSurface>();
    // The lower left corner, then the size. All the settings are filled in before BuildNow, which
    // builds from them.
    surface->bounds = {-halfW, -halfH, FieldWidth, FieldHeight};
    surface->cellSize = NavCell;
    surface->agentRadius = ScrabblerRadius;
    surface->collectObjects = false;  // the stones are walked over; the walls stand outside
    surface->BuildNow();

    for (int i = 0; i < 4; ++i) {
        // Colour and start corner are paired by index alone, so StartPoints must keep the order of
        // AllPlayers.
        const Players colour = AllPlayers[std::size_t(i)];
        const std::string name(General::Enums::PlayersName(colour));
        auto* scrabbler = Survival::AddWalker<Scrabbler>("Scrabbler " + name, colour, StartPoints[i], ScrabblerRadius,
                                                         ScrabblerSpeed);
        auto& go = scrabbler->gameObject();
        // These are the values while running; Scrabbler::Finish doubles both for the final glide.
        scrabbler->RigidBody2D()->SetDrag(ScrabblerDrag);
        scrabbler->RigidBody2D()->SetAngularDrag(ScrabblerAngularDrag);
        // The look is a child so that its scale of 0.9 leaves the collider on the character itself
        // untouched.
        auto* look = SceneChild("Body", &go.transform());
        look->transform().SetLocalScale({LookScale, LookScale, 1});
        scrabbler->body = &look->transform();
        Survival::AddWalkerShadow(scrabbler, "scrabble/shadow", {0.8f, 0.5f}, {96, 64}, ShadowOrder, ShadowOffset);
        level->pawns.emplace_back(scrabbler);

        // The bot and its agent live on an object of their own, apart from the character: the
        // agent plans the path and the bot passes only a direction on to the scrabbler.
        auto* botGo = engine::GameObject::Create("ScrabblerAI " + name);
        auto* bot = botGo->AddComponent<ScrabblerAI>();
        bot->player = colour;
        bot->scrabbler = scrabbler;
        bot->agent = AddNavAgent(botGo, surface, ScrabblerSpeed, BotStoppingDistance);
        level->bots.emplace_back(bot);
    }
    // The characters pass through one another: the agents do not steer round each other, and
    // two walking head-on along one lane would otherwise push against each other for good.
    for (std::size_t a = 0; a < level->pawns.size(); ++a)
        for (std::size_t b = a + 1; b < level->pawns.size(); ++b)
            engine::Physics2D::IgnoreCollision(*level->pawns[a]->GetComponent<engine::Collider2D>(),
                                               *level->pawns[b]->GetComponent<engine::Collider2D>());
}

// A static object, so its constructor registers the builder under LevelId during static
// initialisation.
static LevelRegistrar reg(LevelId, {{LevelId, &BuildScrabble}});

} // namespace Quorrel::Frolix::Games::Scrabble
