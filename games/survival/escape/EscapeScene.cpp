// The Escape scene: the field between two walls, the harvester on the left, one walker and one
// bot per seat colour, the strip, bale and burst templates, and the camera that trails the
// harvester.
#include "games/survival/escape/EscapeScene.h"

#include <string>

#include "core/Global.h"
#include "core/camera/CameraFollow.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/level/LevelRegistry.h"
#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "games/survival/escape/Escape.h"
#include "games/survival/escape/EscapeTuning.h"
#include "games/survival/WalkerScene.h"

namespace Quorrel::Frolix::Games::Escape {

namespace {

using General::Common::AddSizedSprite;
using General::Enums::AllPlayers;
using General::Enums::Players;
using namespace Tuning;

// Drawing order, back to front.
constexpr int BedShadowOrder = -120, BedOrder = -110, HayShadowOrder = -60, HayOrder = -50, BurstOrder = -40,
              WalkerShadowOrder = -20, HarvesterOrder = 1000, BladesOrder = 1010, DieOrder = 1100;
// Where the play starts: the harvester in the left quarter, the walkers a little ahead of it.
constexpr float StartCameraX = 0;
// CameraUpdate aims at the harvester's place plus CamOffset. Starting the harvester at minus that
// offset makes the target equal the camera's own x, so the view does not slide when play begins:
// an offset of 6 puts the harvester at -6.
constexpr float HarvesterX = StartCameraX - CamOffset.x;
constexpr float WalkerStartX = StartCameraX + 1.4f;  // a lead of 8: the harvester starts at about their pace
constexpr float WallThickness = 1;
// The walls run far beyond what the fastest match reaches in the longest run.
constexpr float WallLength = 20000;

engine::GameObject* Child(const std::string& name, engine::Transform* parent, engine::Vec2 at = {}) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition({at.x, at.y, 0});
    return go;
}

// Twelve bale places in three columns of four.
std::vector<engine::Vec2> BalePlaces() {
    // Line::Show draws places without repeats, so twelve is the most bales a strip can get,
    // whatever its tier asks for. The closest neighbours are 2.6 apart, and a jitter of up to 0.15
    // on both still leaves 2.3 between their centres.
    std::vector<engine::Vec2> points;
    for (float x : {-3.4f, 0.f, 3.4f})
        for (float y : {-3.9f, -1.3f, 1.3f, 3.9f}) points.push_back({x, y});
    return points;
}

// Template for the level's strip pool. The strip's level is not set here: the pool's set-up step
// in Escape::BuildPools gives it, and without it Show lays no bales.
engine::GameObject* MakeLine(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Line", parent);
    auto* line = go->AddComponent<Line>();
    line->body = &go->transform();
    const float bedWidth = LineSize / BedsPerLine;
    for (int i = 0; i < BedsPerLine; ++i) {
        // Beds sit in the middle of equal slots, counted from the strip's left edge: four beds on
        // a strip 8 wide would stand at -3, -1, 1 and 3.
        const float x = -LineSize / 2 + bedWidth * (float(i) + 0.5f);
        auto* shadow = Child("Bed Shadow", &go->transform(), {x + 0.06f, -0.06f});
        auto* back = AddSizedSprite(shadow, "escape/bed_0", {bedWidth, 2 * ViewHalfHeight}, {64, 256}, BedShadowOrder);
        back->color = engine::Color{0.55f, 0.45f, 0.25f, 1};
        auto* bed = Child("Bed", &go->transform(), {x, 0});
        // The bed is 0.12 narrower than its shadow, and the shadow is shifted right by 0.06. Their
        // left edges therefore meet, and a dark band 0.12 wide shows on the right.
        auto* main = AddSizedSprite(bed, "escape/bed_0", {bedWidth - 0.12f, 2 * ViewHalfHeight}, {64, 256}, BedOrder);
        // Bed and shadow are kept as a pair because SetSprite gives both the same picture, so the
        // shadow keeps the outline of its bed.
        line->beds.push_back({main, back});
    }
    line->sprites = {"escape/bed_0", "escape/bed_1", "escape/bed_2"};
    line->hayCount = HayRanges;
    line->points = BalePlaces();
    return go;
}

// Template for a bale: a root that carries the Hay component, with the standing bale and the burst
// as two children. Hay::Hoop swaps the children and leaves the root active, since the root's own
// routine must still run to free the bale.
engine::GameObject* MakeHay(engine::Transform* parent) {
    auto* root = engine::GameObject::Create("Hay", parent);
    auto* hay = root->AddComponent<Hay>();
    hay->body = &root->transform();
    auto* visible = Child("Bale", &root->transform());
    visible->SetTag("Obstacle");
    // The collider sits on the part that Hoop switches off, so a burst bale stops being an
    // obstacle at once.
    visible->AddComponent<engine::CircleCollider2D>()->SetRadius(HayRadius);
    auto* main = Child("Main", &visible->transform());
    AddSizedSprite(main, "escape/bale", {2 * HayRadius + 0.1f, 2 * HayRadius + 0.1f}, {96, 96}, HayOrder);
    auto* shadow = Child("Shadow", &visible->transform());
    AddSizedSprite(shadow, "escape/shadow", {2 * HayRadius + 0.2f, 2 * HayRadius}, {96, 64}, HayShadowOrder);
    auto* burst = Child("Burst", &root->transform());
    auto* particles = burst->AddComponent<engine::ParticleSystem>();
    particles->sortingOrder = BurstOrder;
    particles->main.loop = false;
    particles->main.duration = 0.5f;
    // The particles must wait for Hoop, which switches their part on and then calls Play.
    particles->main.playOnAwake = false;
    particles->main.startLifetime = {0.4f, 0.8f};
    particles->main.startSpeed = {2, 5};
    particles->main.startSize = {0.12f, 0.28f};
    particles->main.startColor = {engine::Color{0.95f, 0.82f, 0.35f, 1}, engine::Color{0.8f, 0.6f, 0.2f, 1}};
    particles->main.simulationSpace = engine::ParticleSimulationSpace::World;
    // With no steady rate, the grains come from the burst alone, in one puff instead of a stream.
    particles->emission.rateOverTime = 0;
    particles->emission.bursts = {{0, {18, 26}, 1, 0.01f, 1}};
    particles->shape.shapeType = engine::ParticleShapeType::Circle;
    particles->shape.radius = HayRadius;
    burst->SetActive(false);
    hay->go = visible;
    hay->main = &main->transform();
    hay->shadow = &shadow->transform();
    // Right and down in world units. The shadow is a child of the turning bale, so Hay::Update
    // sets its position anew from this offset.
    hay->offset = {0.12f, -0.16f};
    hay->pa = burst;
    hay->particles = particles;
    return root;
}

engine::GameObject* MakeDie(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Die", parent);
    auto* effect = go->AddComponent<DieEffect>();
    effect->body = &go->transform();
    auto* look = Child("Look", &go->transform());
    // Drawn above the harvester and its blades, which would otherwise cover the spot where a
    // character was caught.
    AddSizedSprite(look, "escape/burst", {2.2f, 2.2f}, {128, 128}, DieOrder);
    return go;
}

void MakeWall(float y) {
    auto* wall = engine::GameObject::Create("Wall");
    // The box is placed by its centre: 20000 / 2 - 100 = 9900, so the wall runs from -100, behind
    // the start, to 19900.
    wall->transform().SetPosition({WallLength / 2 - 100, y, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({WallLength, WallThickness});
}

Harvester* MakeHarvester() {
    auto* go = engine::GameObject::Create("Harvester");
    go->transform().SetPosition({HarvesterX, 0, 0});
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    // A kinematic body goes where the code moves it and is not pushed back by what it meets.
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* trigger = go->AddComponent<engine::BoxCollider2D>();
    // As tall as the field, so nobody slips by, and reaching the front teeth of the discs, so a
    // character that touches them is caught.
    trigger->SetSize({HarvesterWidth + BladesReach, 2 * ViewHalfHeight});
    // Half the added reach as offset keeps the rear edge on the harvester and puts the whole gain
    // in front: a width of 4 and a reach of 1 cover -2 to 3.
    trigger->SetOffset({BladesReach / 2, 0});
    // As a trigger the box reports touches without shoving the characters ahead of it.
    trigger->SetTrigger(true);
    auto* look = Child("Look", &go->transform());
    AddSizedSprite(look, "escape/harvester", {HarvesterWidth + 1.2f, 2 * ViewHalfHeight + 0.6f}, {128, 512}, HarvesterOrder);
    // The picture is 1.2 wider than the harvester; moved back by half of that, its front edge
    // stays at HarvesterWidth / 2, where the discs are mounted, and the excess hangs out behind.
    look->transform().SetLocalPosition({-0.6f, 0, 0});
    auto* harvester = go->AddComponent<Harvester>();
    harvester->body = &go->transform();
    harvester->rigidBody2D = rb;
    harvester->movingSpeed = MovingSpeed;
    harvester->speedDistance = SpeedDistance;
    harvester->speedRatio = SpeedRatio;
    harvester->axis = Axis::Z;
    harvester->bladesSpeed = BladesSpeed;
    // Five cutting discs along the front; the middle one is the harvester's own, the others turn
    // by themselves.
    for (int i = -2; i <= 2; ++i) {
        // The discs' centres lie on the front edge, 2.16 apart, from -4.32 to 4.32.
        auto* disc = Child(i == 0 ? "Blades" : "Disc", &go->transform(), {HarvesterWidth / 2, float(i) * 2.16f});
        AddSizedSprite(disc, "escape/blades", {2 * BladesReach + 0.3f, 2 * BladesReach + 0.3f}, {96, 96}, BladesOrder);
        if (i == 0) harvester->blades = &disc->transform();
        else {
            auto* b = disc->AddComponent<Blades>();
            b->axis = Axis::Z;
            b->body = &disc->transform();
            // Neighbouring discs turn opposite ways: i = -1 and 1 leave a remainder other than
            // zero and get the negative speed, i = -2 and 2 the positive one.
            b->speed = BladesSpeed * (i % 2 ? -1.f : 1.f);
        }
    }
    return harvester;
}

} // namespace

// Creates the level component and the objects its fields refer to. Strips and bales are handed
// over as functions with a parent transform; Escape::BuildPools makes the actual copies from them
// later.
void BuildEscape(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});  // seen from above: nothing falls

    auto* levelGo = engine::GameObject::Create("Escape");
    auto* escape = levelGo->AddComponent<Escape>();
    escape->id = "Escape";
    escape->musicData = {General::Common::MusicType::Fast, 0.6f};
    escape->resultDescending = true;  // the longest time ranks first
    escape->winnerString = {"Escape", "winner"};
    escape->resultText = {"Escape", "result"};

    auto* rigGo = engine::GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({StartCameraX, 0, 0});
    auto* cam = Framework::OrthoGameBounds::CreateMainCamera(ViewHalfHeight, engine::Color::FromRGBA8(120, 170, 70));
    // The camera hangs under the rig, so CameraUpdate can move the rig's body alone and the camera
    // keeps its place relative to it.
    cam->transform().SetParent(&rigGo->transform(), true);
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    rig->updateType = Framework::CameraFollow::UpdateType::Off;  // the level moves it after the frame
    rig->useLimit = false;

    escape->harvester = MakeHarvester();
    escape->camSpeed = CamSpeed;
    escape->camOffset = CamOffset;
    // Moving the centre out by half the thickness puts the wall's inner face exactly on the edge
    // of the view.
    MakeWall(ViewHalfHeight + WallThickness / 2);
    MakeWall(-ViewHalfHeight - WallThickness / 2);

    escape->line = &MakeLine;
    escape->lineParent = &engine::GameObject::Create("Lines")->transform();
    escape->lineCount = 5;
    escape->lineSize = LineSize;
    escape->hay = &MakeHay;
    escape->hayParent = &engine::GameObject::Create("Hays")->transform();
    // Bales do not go away with their strip: they hang under a parent of their own, and Line::Hide
    // leaves them alone. Five full strips take 5 * 12 = 60, which leaves 40 for bales still
    // standing or waiting after a burst.
    escape->hayCount = 100;
    escape->diePrefab = &MakeDie;
    escape->dieParent = &engine::GameObject::Create("Dies")->transform();
    escape->dieCount = 1;

    for (int i = 0; i < 4; ++i) {
        const Players colour = AllPlayers[i];
        const std::string name(General::Enums::PlayersName(colour));
        // The four walkers start in one column at y = 3, 1, -1 and -3, evenly spread about the
        // middle line and equally far ahead of the harvester.
        auto* escaper = Survival::AddWalker<Escaper>("Escaper " + name, colour, {WalkerStartX, 3.f - 2.f * float(i)},
                                                     WalkerRadius, WalkerSpeed);
        Survival::AddWalkerShadow(escaper, "escape/shadow", {1.0f, 0.6f}, {96, 64}, WalkerShadowOrder, {0.05f, -0.4f});
        escape->pawns.emplace_back(escaper);

        auto* bot = engine::GameObject::Create("EscaperAI " + name)->AddComponent<EscaperAI>();
        bot->player = colour;
        bot->escaper = escaper;
        // Pawns and bots are added in the same pass, so the same index in both lists belongs to
        // the same colour.
        escape->bots.emplace_back(bot);
    }
}

// The constructor runs during static initialisation and enters BuildEscape under the scene's name;
// the scene itself is not built until that function is called.
static LevelRegistrar reg("Escape", {{"Escape", &BuildEscape}});

} // namespace Quorrel::Frolix::Games::Escape
