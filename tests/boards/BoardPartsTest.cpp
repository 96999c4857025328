// The board spine's parts on their own: the die, the board screen's states, the camera drag and
// return, the final ranking, the slot table and the walker.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "core/camera/CameraFollow.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "puzzles/BoardSlots.h"
#include "puzzles/BoardWalker.h"
#include "puzzles/DiceController.h"
#include "puzzles/Map.h"
#include "puzzles/ScreenPuzzle.h"
#include "puzzles/Selector.h"
#include "core/data/PuzzlesData.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/core/CoreTest.h"

namespace Quorrel::Frolix {
namespace {

using Dice::DiceController;
using engine::Vec2;
using engine::Vec3;
using General::Enums::Players;
using UI::Screens::ScreenPuzzle;

using BoardPartsTest = CoreTest;

// Initialize runs before the die is handed out, so a test can roll it straight away.
DiceController* MakeDie() {
    auto* die = DiceController::Create(nullptr);
    die->Initialize(0);
    return die;
}

TEST_F(BoardPartsTest, EveryOneOfTheTwentyFourSidesShowsItsFaceEachTurnedAQuarter) {
    for (int face = 0; face < 6; ++face) {
        std::vector<Vec3> ups;
        for (int o = 0; o < 4; ++o) {
            // The table is read as [face][orientation] with faces counted from 0, which is why the
            // messages print face + 1.
            const auto angles = DiceController::Sides()[face][o];
            EXPECT_EQ(DiceController::FacingFace(angles), face) << "face " << face + 1 << ", orientation " << o;
            // A direction across the face: the four orientations turn it four ways.
            const Vec3 n = DiceController::FaceNormal(face);
            // The probe must not lie along the normal, since turning about the normal would leave
            // it where it is and all four results would match. A normal along x therefore takes
            // the y axis, and the others take x.
            ups.push_back(DiceController::Rotate(angles, std::fabs(n.x) > 0.5f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}));
        }
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                const Vec3 d{ups[a].x - ups[b].x, ups[a].y - ups[b].y, ups[a].z - ups[b].z};
                // This is a squared distance. Unit vectors a quarter turn apart give 2, opposite
                // ones give 4 and equal ones give 0, so 0.5 tells them apart despite rounding.
                EXPECT_GT(d.x * d.x + d.y * d.y + d.z * d.z, 0.5f) << "face " << face + 1 << ": orientations differ";
            }
    }
    // Opposite faces add up to seven.
    for (int face = 0; face < 6; ++face) {
        const Vec3 n = DiceController::FaceNormal(face), m = DiceController::FaceNormal(5 - face);
        // Index face carries the value face + 1 and index 5 - face carries 6 - face, which makes
        // seven. Opposite normals cancel, so their summed components come to zero.
        EXPECT_FLOAT_EQ(n.x + m.x + n.y + m.y + n.z + m.z, 0.f);
    }
}

TEST_F(BoardPartsTest, ARollOfSixEndsOnFaceFiveWithTwoWholeTurnsAboutOneAxis) {
    auto* die = MakeDie();
    std::vector<int> results;
    for (int roll = 0; roll < 20; ++roll) {
        // The start angles have to be read before StartSpin, because the travel is measured from
        // them.
        const auto before = die->GetAngles();
        // The face index comes back at once, while the callback delivers the same index when the
        // spin ends. Side 6 is index 5.
        const int face = die->StartSpin(6, [&](int f) { results.push_back(f); });
        EXPECT_EQ(face, 5);
        // A refused roll returns -1. If its callback ran after all, it would leave a 101 in
        // results and break the comparison after the loop.
        EXPECT_EQ(die->StartSpin(2, [&](int f) { results.push_back(100 + f); }), -1) << "a second roll is refused";
        const auto end = die->EndAngles();
        // The start is brought into 0 to 360 first, so that turns left over from earlier rolls do
        // not count: a start of 450 becomes 90, and -90 becomes 270.
        const Vec3 turned{end.x - std::fmod(before.x + 360.f, 360.f), end.y - std::fmod(before.y + 360.f, 360.f),
                          end.z - std::fmod(before.z + 360.f, 360.f)};
        int spunAxes = 0;
        // Two turns are 720 degrees, but the resting angle may lie up to almost a full turn below
        // the start. From 270 to 720 + 0 the travel is 450, still over the limit of 360, while an
        // axis without whole turns stays under it.
        for (float d : {turned.x, turned.y, turned.z}) spunAxes += std::fabs(d) >= 720.f - 360.f;
        EXPECT_EQ(spunAxes, 1) << "whole turns about exactly one axis";
        // The wait has to outlast the roll, or the next pass would find the die still spinning and
        // be refused.
        Frames(140);  // the roll lasts 2 s
        EXPECT_FALSE(die->IsSpinning());
        EXPECT_EQ(DiceController::FacingFace(die->GetAngles()), 5);
    }
    EXPECT_EQ(results, std::vector<int>(20, 5));
    // Only 0 and 1-6 are meant; a larger side rests on six rather than past the table.
    EXPECT_EQ(die->SetSide(9), 5);
    EXPECT_EQ(DiceController::FacingFace(die->GetAngles()), 5);
}

TEST_F(BoardPartsTest, FairRollsShowEveryFaceAlikeAndAnInactiveDieNeverCallsBack) {
    auto* die = MakeDie();
    // An inactive die still draws and returns a face but does not stay busy, so thousands of rolls
    // can follow one another without a frame between them.
    die->gameObject().SetActive(false);
    std::map<int, int> counts;
    int callbacks = 0;
    // Sides 0 and -1 both ask for a fair roll, and the loop alternates between them.
    for (int i = 0; i < 6000; ++i) ++counts[die->StartSpin(i % 2 ? -1 : 0, [&](int) { ++callbacks; })];
    Frames(10);
    EXPECT_EQ(callbacks, 0);
    // A refused roll would add -1 as a seventh key, so six keys also show that no roll was turned
    // down.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [face, n] : counts) {
        EXPECT_GE(face, 0);
        EXPECT_LE(face, 5);
        // Each face is expected 6000 / 6 = 1000 times with a standard deviation of about 29, so a
        // margin of 150 is over five deviations wide.
        EXPECT_NEAR(n, 1000, 150) << "face " << face;
    }
}

// A screen with its die, outside any scene flow.
ScreenPuzzle* MakeScreen() {
    auto* go = ScreenPuzzle::Build(nullptr);
    auto* screen = go->GetComponent<ScreenPuzzle>();
    // No scene flow runs here, so the screen has to be initialised by hand before use.
    screen->Initialize();
    return screen;
}

TEST_F(BoardPartsTest, PauseReturnsToThePreviousStateAndPlayHomeResumeOnce) {
    auto* screen = MakeScreen();
    std::vector<bool> pauses;
    screen->OnPause.Subscribe([&](bool p) { pauses.push_back(p); });
    screen->ShowDice(Players::Red, true, false);
    screen->ShowDice(Players::Red, true, false);
    EXPECT_EQ(screen->ActiveDices().size(), 2u) << "shown twice, listed twice";
    // One hide takes out one entry, so shows and hides have to be paired for the list to empty.
    screen->HideDice(Players::Red, true);
    EXPECT_EQ(screen->ActiveDices().size(), 1u);
    // This is the state that a later resume has to bring back.
    screen->SetState(ScreenPuzzle::State::PlayerDice);

    screen->Pause(false);
    EXPECT_TRUE(pauses.empty()) << "a resume outside the pause does nothing";
    screen->Pause(true);
    screen->Pause(true);
    EXPECT_EQ(pauses, std::vector<bool>{true}) << "two pauses pause once";
    EXPECT_EQ(screen->CurrentState(), ScreenPuzzle::State::Pause);
    screen->Pause(false);
    EXPECT_EQ(screen->CurrentState(), ScreenPuzzle::State::PlayerDice);
    // The list of shown dice comes through a pause and resume unchanged.
    EXPECT_EQ(screen->ActiveDices().size(), 1u);

    screen->Pause(true);
    screen->Play();
    // After the first Play, neither a second Play nor Home raises another event until the screen
    // is shown again.
    screen->Play();
    screen->Home();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false})) << "Play resumes time, once per showing";
    screen->Show(true);
    // Entering the pause through SetState raises no event of its own: four entries stood before,
    // and the fifth is the false raised by Home.
    screen->SetState(ScreenPuzzle::State::Pause);
    screen->Home();
    EXPECT_EQ(pauses.back(), false);
    EXPECT_EQ(pauses.size(), 5u) << "a new showing acts again";
}

TEST_F(BoardPartsTest, ABoardTheCatalogueLacksShowsEmptyTextsAndARollWithoutCallbackWarns) {
    auto* screen = MakeScreen();
    // An old text is planted so that the check fails if Show merely leaves the label alone.
    screen->label->SetText("stale");
    engine::Log::ResetCounts();
    screen->Show(true);
    EXPECT_EQ(screen->label->text(), "");
    EXPECT_EQ(screen->description->text(), "");
    EXPECT_GE(engine::Log::Count(engine::LogLevel::Warning), 1);

    // Show has already logged warnings, so the roll is measured against this count and must add
    // exactly one.
    const int before = engine::Log::Count(engine::LogLevel::Warning);
    screen->OnDice(Players::Blue);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), before + 1);
    EXPECT_TRUE(screen->GetDiceController()->IsSpinning()) << "the die rolls all the same";
}

// The least of a board, for the camera helpers.
class CameraBoard : public Puzzles::Map {
public:
    General::Common::Puzzle* GetPuzzle() override { return nullptr; }
    // The co_return makes this a coroutine that finishes as soon as it runs; without it the
    // function would have to return a Routine value.
    engine::Routine CreatePuzzle() override { co_return; }
    void SkipMove() override {}
};

TEST_F(BoardPartsTest, TheCameraReturnsAfterItsTimeAndTenTimesLaterWhileAMoveIsChosen) {
    auto* rigGo = engine::GameObject::Create("rig");
    auto* camera = rigGo->AddComponent<engine::Camera>();
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = camera;
    auto* board = engine::GameObject::Create("board")->AddComponent<CameraBoard>();
    // The same board and rig serve both passes, so the second also shows that a finished return
    // leaves the drag usable again.
    for (const bool slow : {false, true}) {
        board->BeginCameraDrag();
        board->CameraDrag({1, 0.5f});
        board->EndCameraDrag();
        EXPECT_TRUE(rig->UseLocked());
        // A drag with x = 1 locks the camera at x = 2 in both passes, so the second drag does not
        // add to the first.
        EXPECT_FLOAT_EQ(rig->LockedPosition().x, 2);
        int frames = 0;
        // The cap lies well above the 900 frames of the slow case and ends the loop if the camera
        // stays locked.
        while (rig->UseLocked() && frames < 2000) {
            board->TickCameraReturn(1.f / 60.f, slow);
            ++frames;
        }
        // At 60 frames a second 1.5 s is 90 frames and 15 s is 900; the one frame of slack covers
        // rounding in the summed time.
        EXPECT_NEAR(frames, slow ? 900 : 90, 1) << (slow ? "15 s while a move is chosen" : "1.5 s");
    }
}

TEST_F(BoardPartsTest, RanksGiveTheBestGroupTheSeatCountAndOneLessPerGroup) {
    General::Common::Puzzle::Player a, b, c, d;
    // Players with equal pairs share a group. The rank falls by one per group and not per player,
    // so after the two at 3 the last one gets 2, not 1.
    Puzzles::Map::AssignRanks({{&a, {1, 10}}, {&b, {0, 7}}, {&c, {0, 7}}, {&d, {0, 3}}});
    EXPECT_EQ(std::vector<int>({a.rank, b.rank, c.rank, d.rank}), std::vector<int>({4, 3, 3, 2}));
}

TEST_F(BoardPartsTest, SlotsStandRoundTheSpotTurnedByItsDirection) {
    // A lone slot is the spot itself; the radius of 0.3 plays no part.
    const auto one = Puzzles::SlotPoints({1, 1}, 0.3f, 0, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], Vec2(1, 1));
    // Direction 0 points up and positive angles turn counterclockwise, so 90 degrees carries the
    // first slot from (0, 0.3) to (-0.3, 0).
    const auto four = Puzzles::SlotPoints({0, 0}, 0.3f, 90, 4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_NEAR(four[0].x, -0.3f, 1e-5f);  // the direction's slot first
    EXPECT_NEAR(four[0].y, 0.f, 1e-5f);
    EXPECT_NEAR(four[3].x, 0.3f, 1e-5f);   // and the opposite one last
}

TEST_F(BoardPartsTest, AWalkerStopsAtItsSlotIsPlacedMidWalkAndNeverStallsATurn) {
    auto* walker = Puzzles::BoardWalker::Create(nullptr, Players::Green);
    walker->PlaceTo({0, 0}, 0);
    EXPECT_TRUE(walker->IsCompleted());

    walker->MoveTo({0.01f, 0}, 45);  // within the stopping distance
    // Arrival is noticed in OnUpdate, so even a target within reach needs one update before the
    // walk counts as completed.
    walker->OnUpdate(1.f / 60.f);
    EXPECT_TRUE(walker->IsCompleted());
    EXPECT_FALSE(walker->IsMoving());

    walker->MoveTo({4, 0}, 0);
    for (int i = 0; i < 5; ++i) walker->OnUpdate(1.f / 60.f);
    EXPECT_FALSE(walker->IsCompleted());
    // Placing a walker in mid-walk drops the old target and sets position and angle at once.
    walker->PlaceTo({-2, 1}, 90);
    EXPECT_TRUE(walker->IsCompleted());
    EXPECT_EQ(walker->Body()->position(), Vec3(-2, 1, 0));
    EXPECT_NEAR(walker->Body()->rotationZ(), 90, 1e-3);

    // Nothing moves the body (no physics steps): after three times the straight-line time plus
    // 2 s the walker is placed on its slot with a warning.
    engine::Log::ResetCounts();
    walker->MoveTo({2, 1}, 180);
    // The way from (-2, 1) to (2, 1) is 4 units long. At a speed of 2, for example, the allowance
    // would be 3 * 4 / 2 + 2 = 8 s.
    const float allowance = 3 * 4.f / walker->moveSpeed + Puzzles::BoardWalker::StallMargin;
    float t = 0;
    while (!walker->IsCompleted() && t < 60) {
        walker->OnUpdate(0.1f);
        t += 0.1f;
    }
    EXPECT_TRUE(walker->IsCompleted());
    // Time advances in steps of 0.1 s, so the walker may be placed up to one step late; 0.15
    // covers that and the rounding.
    EXPECT_NEAR(t, allowance, 0.15f);
    EXPECT_EQ(walker->Stalls(), 1);
    EXPECT_EQ(walker->Body()->position(), Vec3(2, 1, 0));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1);
}

TEST_F(BoardPartsTest, ABoardIdLeadsToTheRecordListingItsScene) {
    General::Data::PuzzlesData puzzles;
    General::Data::Puzzle ludo, island;
    ludo.id = "ludo";
    ludo.scenes = {"Ludo"};
    island.id = "island";
    island.scenes = {"IslandA", "IslandB"};
    puzzles.puzzles = {ludo, island};
    EXPECT_EQ(puzzles.GetIdByScene("Ludo"), "ludo");
    // Any scene in a record's list leads to its id, not just the first one.
    EXPECT_EQ(puzzles.GetIdByScene("IslandB"), "island");
    EXPECT_EQ(puzzles.GetIdByScene("Cosmos"), "");
}

TEST_F(BoardPartsTest, TheSelectorRingTurnsUnderTheSelectionAndHidesWhenUnselected) {
    auto* go = engine::GameObject::Create("selector");
    auto* selector = go->AddComponent<Puzzles::Selector>();
    selector->body = &go->transform();
    auto* arrowGo = engine::GameObject::Create("arrow", &go->transform());
    selector->arrows = {&arrowGo->transform()};
    auto* arrowSprite = arrowGo->AddComponent<engine::SpriteRenderer>();
    selector->arrowSpriteRenderers = {arrowSprite};
    // The curve rises evenly from 0 at time 0 to 0.5 at time 1.
    selector->arrowAnimationCurve = engine::Curve::Linear(0, 0, 1, 0.5f);
    selector->Select({2, 3, 0}, engine::Color::FromRGBA8(255, 0, 0));
    EXPECT_EQ(go->transform().position(), Vec3(2, 3, 0));
    EXPECT_EQ(arrowSprite->color, engine::Color::FromRGBA8(255, 0, 0));
    Frames(30);
    EXPECT_GT(std::fabs(go->transform().rotationZ()), 1.f) << "the ring turns";
    EXPECT_TRUE(selector->IsAnimating());
    selector->Unselect();
    // Unselect switches off the selector's own object, and the arrow beneath it goes with it.
    EXPECT_FALSE(go->activeSelf());
}

} // namespace
} // namespace Quorrel::Frolix
