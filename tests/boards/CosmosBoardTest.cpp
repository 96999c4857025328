// The Cosmos board: its rules as plain data, its pieces in a bare world, and the board played
// through the real app by bots and by a person, from fresh starts and from edited board states.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/camera/CameraFollow.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "puzzles/cosmos/Cosmo.h"
#include "puzzles/cosmos/CosmosRules.h"
#include "puzzles/cosmos/CosmosScene.h"
#include "engine/base/Assets.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/support/BoardRun.h"
#include "tests/support/HeadlessCanvas.h"

namespace Quorrel::Frolix::Testing {
namespace {

using General::Common::DataManager;
using General::Common::PuzzleHaresAndCarrots;
using Puzzles::Cosmos::Cosmo;
using Puzzles::Cosmos::MoveAction;
using Puzzles::Cosmos::StepsCount;
namespace Rules = Puzzles::Cosmos::CosmosRules;
using Character = PuzzleHaresAndCarrots::Character;

// This constant is both the last platform number and the size basis of the occupancy rows below.
// The parts test passes it as the number of the ship component, a type of the same name that has
// to be spelled with its namespace.
constexpr int Ship = 20;  // the row of the rules' tables
// The authored deck: 13 cards a pass.
const std::map<int, int> AuthoredDeck = {{1, 2}, {2, 3}, {3, 2}, {4, 1}, {5, 3}, {6, 2}};

// Occupancy is indexed directly by platform number, so the row has one slot more than there are
// platforms and slot 0 stands for the asteroid. Row({4}) gives 21 flags with just index 4 set. A
// number above the platform count would write past the end.
std::vector<bool> Row(std::initializer_list<int> occupied, int platforms = Ship) {
    std::vector<bool> row(std::size_t(platforms + 1), false);
    for (int n : occupied) row[std::size_t(n)] = true;
    return row;
}

TEST(CosmosRulesTest, AMoveCountsFreePlatformsAndEndsInTheShipAtTheLatest) {
    // The path lists each platform passed, including occupied ones, while steps are spent on free
    // ones alone. The target is the last entry of that path.
    struct Case {
        const char* name;
        int position, steps;
        std::vector<bool> occupied;
        std::vector<int> path;
    };
    // In the first case, from 3 with 2 steps, platform 4 is entered but not counted, 5 spends the
    // first step and 6 the second. From 18 with 3 steps the path stops at 20 with one step
    // unspent, because nothing lies beyond the ship.
    const std::vector<Case> cases = {
        {"a 2 past an occupied platform ends two free ones on", 3, 2, Row({4}), {4, 5, 6}},
        {"from the asteroid, hopping two", 0, 1, Row({1, 2}), {1, 2, 3}},
        {"a 3 from near the end goes into the ship", 18, 3, Row({}), {19, 20}},
        {"the numbers run out on occupied ones: the ship all the same", 17, 2, Row({18, 19, 20}), {18, 19, 20}},
        {"an open trap with nobody on it counts as free", 2, 3, Row({}), {3, 4, 5}},
        {"from the ship nowhere", Ship, 1, Row({}), {}},
        {"no steps, no path", 5, 0, Row({}), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rules::Path(c.position, c.steps, c.occupied), c.path) << c.name;
        // An empty path has no last entry, so the target is 0 there. That is also the asteroid's
        // number, which no move can end on, so 0 can mean "no target".
        EXPECT_EQ(Rules::Target(c.position, c.steps, c.occupied), c.path.empty() ? 0 : c.path.back()) << c.name;
    }
}

TEST(CosmosRulesTest, FacesThreeAndFourChangeTheTrapAndTheOthersMove) {
    // The face is not the step count: 5 moves three platforms and 6 moves one. The faces 0 and 7
    // are off the die and fall back to a single step rather than failing.
    const std::vector<std::pair<int, MoveAction>> faces = {
        {1, MoveAction::One}, {2, MoveAction::Two},   {3, MoveAction::Broke}, {4, MoveAction::Broke},
        {5, MoveAction::Three}, {6, MoveAction::One}, {0, MoveAction::One},   {7, MoveAction::One}};
    for (const auto& [face, action] : faces) EXPECT_EQ(Rules::ActionFromSteps(face), action) << face;
    EXPECT_EQ(Rules::StepsOf(MoveAction::Three), 3);
    // A trap card moves nobody, so its step count has to be 0, which by the path rule above gives
    // an empty path.
    EXPECT_EQ(Rules::StepsOf(MoveAction::Broke), 0);
}

TEST(CosmosRulesTest, TheDeckHoldsEachFaceAsListedAndAnEmptyRecipeOneOfEach) {
    std::string problem;
    // Each pair is a face and how many cards of it to add. Cards come out in the order of the
    // recipe: three 1s, two 2s and one 3, with the pairs {9, 4} and {4, 0} dropped without a
    // reported problem.
    auto deck = Rules::Deck({{1, 3}, {2, 2}, {3, 1}, {9, 4}, {4, 0}}, &problem);
    EXPECT_EQ(deck, (std::vector<int>{1, 1, 1, 2, 2, 3})) << "a face outside 1-6 and a count of 0 add nothing";
    EXPECT_TRUE(problem.empty());
    // A recipe can be empty in two ways: it has no entries, or each of its entries is dropped, as
    // {2, 0} is for its count and {8, 3} for its face. Both fall back to one card of each face.
    for (const std::vector<StepsCount>& empty : {std::vector<StepsCount>{}, std::vector<StepsCount>{{2, 0}, {8, 3}}}) {
        // Cleared on each pass, since a message left from the first recipe would otherwise satisfy
        // the check for the second.
        problem.clear();
        EXPECT_EQ(Rules::Deck(empty, &problem), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_NE(problem.find("no card"), std::string::npos);
    }
}

TEST(CosmosRulesTest, EasyWalksTheSequenceAndTheOthersDrawAnotherTrap) {
    const std::vector<int> sequence = {4, 0, 8, 12, 0, 16, 8, 4, 0, 12};
    // Stands in the place of the random draw and fails the test when called. The return value is
    // there just to complete the signature.
    const auto never = [](int) -> int { ADD_FAILURE() << "Easy draws nothing"; return 0; };
    // Starting at 8 in a sequence of ten, the four calls read indexes 8, 9, 0 and 1, giving 0, 12,
    // 4 and 0. The counter itself is not wrapped, it runs on to 12, and the remainder is taken at
    // the lookup.
    int round = 8;
    std::vector<int> walked;
    for (int i = 0; i < 4; ++i) walked.push_back(Rules::NextOpenPlatform(Difficult::Easy, sequence, round, 4, never));
    EXPECT_EQ(walked, (std::vector<int>{0, 12, 4, 0})) << "wrapping round; a 0 opens nothing";
    EXPECT_EQ(round, 12);
    // In C++ the remainder of -3 by 10 is -3, which is no valid index, so the lookup has to shift
    // it up to 7. The sequence holds 4 there.
    round = -3;
    EXPECT_EQ(Rules::NextOpenPlatform(Difficult::Easy, sequence, round, 0, never), 4) << "a negative position's remainder, 7";
    round = 5;
    EXPECT_EQ(Rules::NextOpenPlatform(Difficult::Easy, {4}, round, 4, never), 4) << "Easy may reopen the trap it closed";
    EXPECT_EQ(Rules::NextOpenPlatform(Difficult::Easy, {}, round, 4, never), 0);

    for (Difficult d : {Difficult::Medium, Difficult::Hard}) {
        int previous = 8;
        for (int draw = 0; draw < 40; ++draw) {
            int unused = 0;
            // The draw gets the number of candidates and must return an index below it. Taking the
            // loop counter modulo that number walks through the candidates in turn, so the test
            // covers many picks without real randomness.
            const int next = Rules::NextOpenPlatform(d, sequence, unused, previous, [&](int count) { return draw % count; });
            EXPECT_NE(next, previous);
            EXPECT_NE(next, 0);
            // Each result is the closed trap of the next draw, so the "not the same again" rule is
            // checked along a chain and not just against the starting 8.
            previous = next;
        }
        int unused = 0;
        // With 4 just closed, the zeros and both 4s drop out and no candidate is left. The answer
        // is then 0, which opens nothing, and the draw must not be asked to choose among zero
        // candidates.
        EXPECT_EQ(Rules::NextOpenPlatform(d, {4, 0, 4}, unused, 4, [](int) { return 0; }), 0) << "no candidate, no trap";
        EXPECT_EQ(Rules::NextOpenPlatform(d, {}, unused, 0, [](int) { return 0; }), 0);
    }
}

TEST(CosmosRulesTest, TheSequenceCheckFindsWhatKeepsItFromWorking) {
    const std::vector<int> broken = {4, 8, 12, 16};
    struct Case {
        std::vector<int> sequence;
        Difficult difficulty;
        std::string problem;  // empty: sound
    };
    // The same sequence {4, 0, 4} is sound on Easy, which may reopen a trap, and not on Medium,
    // which needs a second trap to switch to. Platform 5 is reported because it is not in the list
    // of platforms that can break.
    const std::vector<Case> cases = {
        {{4, 0, 8}, Difficult::Hard, ""},
        {{}, Difficult::Easy, "empty"},
        {{4, 0, 4}, Difficult::Easy, ""},
        {{4, 0, 4}, Difficult::Medium, "Medium and Hard need two"},
        {{0}, Difficult::Hard, "Medium and Hard need two"},
        {{4, 5}, Difficult::Easy, "names 5"},
    };
    for (const auto& c : cases) {
        const auto problems = Rules::SequenceProblems(c.sequence, broken, c.difficulty);
        if (c.problem.empty()) {
            // The streamed message is evaluated only when the expectation fails, and then the list
            // is not empty, so calling front() here is valid.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_FALSE(problems.empty()) << c.problem;
            // Only the first problem is compared, and by a fragment of its text, so rewording a
            // message keeps the test passing as long as the fragment stays.
            EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
        }
    }
}

TEST(CosmosRulesTest, ATrapKillsTheFirstLivingCosmonautOnItWhateverItsSeat) {
    Character blue{3, false}, greenDead{9, true}, green{9, false};
    // The result is an index into the list handed in, not a platform or a colour. Index 1 stands
    // on 9 too but is already dead, so the search goes on to index 2. When nobody living stands on
    // the platform the answer is -1.
    EXPECT_EQ(Rules::Victim({&blue, &greenDead, &green}, 9), 2);
    EXPECT_EQ(Rules::Victim({&blue, &green}, 4), -1);
    EXPECT_EQ(Rules::Victim({&blue}, 0), -1);
}

TEST(CosmosRulesTest, RanksGoByTheWinThenTheBestLivingCosmonaut) {
    using Seat = General::Common::Puzzle::Player;
    struct Case {
        const char* name;
        std::vector<std::pair<bool, std::vector<Character>>> seats;
        std::vector<int> ranks;
    };
    // Ranks count down from the number of seats, and a tie uses up one rank, not several: with
    // four seats the winner gets 4, the two with a living front on 7 share 3, and the last gets 2
    // rather than 1. The dead cosmonaut on 15 does not lift its seat above the other 7.
    const std::vector<Case> cases = {
        {"two seats: the winner 2, the other 1", {{true, {{20, false}}}, {false, {{19, false}}}}, {2, 1}},
        {"equal fronts share; a dead one counts nothing",
         {{true, {{20, false}}}, {false, {{7, false}, {15, true}}}, {false, {{7, false}}}, {false, {{2, false}}}},
         {4, 3, 3, 2}},
        {"nobody living, nobody won: one group", {{false, {{0, true}}}, {false, {{0, true}}}}, {2, 2}},
    };
    for (const auto& c : cases) {
        // Sized once before the keys are built, because the keys hold pointers to these elements
        // and the ranks are written back through them. Growing the vector afterwards could move
        // the seats and leave the pointers dangling.
        std::vector<Seat> seats(c.seats.size());
        std::vector<std::pair<Seat*, std::vector<int>>> keys;
        for (std::size_t i = 0; i < seats.size(); ++i)
            keys.push_back({&seats[i], Rules::RankKeys(c.seats[i].first, c.seats[i].second)});
        Puzzles::Map::AssignRanks(keys);
        std::vector<int> ranks;
        for (const auto& s : seats) ranks.push_back(s.rank);
        EXPECT_EQ(ranks, c.ranks) << c.name;
    }
}

TEST(CosmosRulesTest, TheBotAvoidsTheTrapExceptOnEasy) {
    struct Case {
        const char* name;
        Difficult difficulty;
        // Entry i tells whether moving cosmonaut i would end in the open trap, and entry 0 is the
        // one selected by default.
        std::vector<bool> lands;
        // The cosmonauts looked at after the default one, in order. The default is not listed, so
        // an immediately accepted move leaves this empty.
        std::vector<int> shown;
        int mover;
    };
    // For {true, true, false, false} on Hard, 0 would land in the trap, 1 is shown and would too,
    // 2 is shown and would not, so 2 moves and 3 is never looked at. When all would land in it the
    // search ends on the last one, which moves anyway.
    const std::vector<Case> cases = {
        {"a safe move is taken", Difficult::Hard, {false, true}, {}, 0},
        {"Easy walks into the trap", Difficult::Easy, {true, false}, {}, 0},
        {"Hard looks at each until a safe one", Difficult::Hard, {true, true, false, false}, {1, 2}, 2},
        {"Medium too", Difficult::Medium, {true, false}, {1}, 1},
        {"every one lands in it: the last looked at walks in", Difficult::Hard, {true, true, true}, {1, 2}, 2},
        {"no other cosmonaut", Difficult::Hard, {true}, {}, 0},
    };
    for (const auto& c : cases) {
        const auto choice = Rules::ChooseCosmonaut(c.difficulty, c.lands);
        EXPECT_EQ(choice.shown, c.shown) << c.name;
        EXPECT_EQ(choice.mover, c.mover) << c.name;
    }
}

TEST(CosmosRulesTest, ALoadedStateIsMendedAndEachChangeTold) {
    PuzzleHaresAndCarrots state("cosmos", false);
    state.players.resize(2);
    state.players[0].player = Players::Blue;
    // The four entries cover a position past the ship, a valid one, a negative one and a dead
    // cosmonaut still holding a platform. The last keeps its dead flag and loses just its
    // position.
    state.players[0].characters = {{99, false}, {5, false}, {-2, false}, {7, true}};
    state.players[1].player = Players::Green;
    state.players[1].characters = {{5, false}, {20, false}, {0, false}, {0, false}};
    state.openPlatform = 5;
    state.openPlatformRound = -3;
    // The list of platforms that can open does not contain 5, so that open trap is closed, and the
    // sequence length of 10 turns the position -3 into 7.
    const auto changes = Rules::Repair(state, Ship, {4, 8, 12, 16}, 10);
    // Six values differ after the repair but five changes are told, so this size is not a plain
    // count of altered fields. A new repair rule has to decide on its own whether it adds a
    // message.
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_EQ(state.players[0].characters, (std::vector<Character>{{0, false}, {5, false}, {0, false}, {0, true}}));
    // Platform 5 can hold one cosmonaut. The seats are worked through in order, so Blue keeps the
    // place and Green's goes back to the asteroid. The asteroid itself may hold several, as the
    // two zeros of Green show.
    EXPECT_EQ(state.players[1].characters[0], (Character{0, false})) << "the second on platform 5 starts again";
    EXPECT_EQ(state.players[1].characters[1], (Character{20, false}));
    EXPECT_EQ(state.openPlatform, 0);
    EXPECT_EQ(state.openPlatformRound, 7);
    // A repair has to reach a sound state in one pass, so running it on its own result must report
    // nothing. Otherwise each load would log fresh changes.
    EXPECT_TRUE(Rules::Repair(state, Ship, {4, 8, 12, 16}, 10).empty()) << "a sound state stays as it is";
}

// ---- the pieces in a bare world -----------------------------------------------------------------

class CosmosPartsTest : public ::testing::Test {
protected:
    // The world is shared by the whole process, so it is emptied before the test as well as after
    // it. Objects left by one test would otherwise be ticked in the next.
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
    // The callback runs before the tick, so it sees the state left by the frame before. Steps are
    // a fixed sixtieth of a second, which lets the tests below count frames instead of waiting for
    // real time.
    static void Frames(int n, const std::function<void()>& each = {}) {
        for (int i = 0; i < n; ++i) {
            if (each) each();
            engine::World::Tick(1.0 / 60.0);
        }
    }
    // Builds a platform by hand with the references the component reads: its body, its light and a
    // tap collider. The returned pointer is not owned by the caller, and the tests never delete
    // it.
    template <class T> static T* Make(engine::Vec2 at, int number) {
        auto* go = engine::GameObject::Create("Platform " + std::to_string(number));
        go->transform().SetPosition({at.x, at.y, 0});
        go->SetTag(Puzzles::Cosmos::Platform::TapTag);
        auto* p = go->AddComponent<T>();
        p->number = number;
        p->body = &go->transform();
        auto* light = engine::GameObject::Create("Light", &go->transform());
        p->lightRenderer = light->AddComponent<engine::SpriteRenderer>();
        // The light starts fully transparent, so any alpha seen later comes from a fade the test
        // has started.
        p->lightRenderer->color = {1, 1, 1, 0};
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.55f);
        c->SetTrigger(true);
        return p;
    }
};

TEST_F(CosmosPartsTest, ALightFadeReplacedAtOnceEndsFullyLitAndStopsDark) {
    auto* p = Make<Puzzles::Cosmos::Platform>({0, 0}, 1);
    p->StartLight({1, 0, 0, 0.25f});
    Frames(3);
    // Three frames into the red fade a blue one replaces it. If the first fade kept running it
    // would go on writing its own colour and pull the alpha towards 0.25, which the exact checks
    // on alpha and blue would catch.
    p->StartLight({0, 0, 1, 0.75f});
    Frames(20);
    EXPECT_FLOAT_EQ(p->lightRenderer->color.a, 0.75f);
    EXPECT_FLOAT_EQ(p->lightRenderer->color.b, 1.f);
    p->StopLight();
    // Three frames after the stop the light must still be partly lit, which shows that it fades
    // rather than switches off. Twenty more frames, a third of a second, are enough for it to go
    // dark.
    Frames(3);
    EXPECT_GT(p->lightRenderer->color.a, 0.f);
    Frames(20);
    EXPECT_FLOAT_EQ(p->lightRenderer->color.a, 0.f);
}

TEST_F(CosmosPartsTest, ATrapOpensApartClosesAndAReopeningWinsOverTheClosing) {
    auto* trap = Make<Puzzles::Cosmos::PlatformBroken>({0, 0}, 4);
    auto* part = engine::GameObject::Create("Part", &trap->transform());
    // The part is turned so that its own up axis is not the world's. It has to slide along its own
    // axis, and an unturned part could not tell the two apart.
    part->transform().SetLocalEulerAngles({0, 0, 90});
    trap->parts.emplace_back(&part->transform());
    const engine::Vec2 up = part->transform().up();
    trap->StartOpen(0);
    // Checked before any tick: the trap counts as open as soon as opening begins, not when its
    // parts have arrived. Closing behaves the same way further down.
    EXPECT_TRUE(trap->Opened());
    Frames(2);
    EXPECT_NEAR(part->transform().localPosition().x, -up.x, 1e-5f);
    EXPECT_NEAR(part->transform().localPosition().y, -up.y, 1e-5f);
    // Closing and opening are started in the same frame and run on the same parts. The later call
    // has to cancel the earlier, or the two would fight over the position and the closing one
    // could finish last.
    trap->StartClose(1);
    trap->StartOpen(1);  // the same trap closed and opened in one trap change
    // Seventy frames are about 1.17 seconds, past the 1 given to both calls, so a closing that had
    // survived would be done by now.
    Frames(70);
    EXPECT_TRUE(trap->Opened());
    EXPECT_NEAR(part->transform().localPosition().x, -up.x, 1e-5f);
    trap->StartClose(0.5f);
    EXPECT_FALSE(trap->Opened());
    Frames(40);
    EXPECT_NEAR(part->transform().localPosition().x, 0, 1e-5f);
}

TEST_F(CosmosPartsTest, TheShipClosesItsDoorAndFliesFasterEachFrameUpToItsTop) {
    auto* ship = Make<Puzzles::Cosmos::Ship>({0, 0}, Ship);
    auto* door = engine::GameObject::Create("Door", &ship->transform());
    ship->doorBody = &door->transform();
    ship->closeDoorDuration = 0.5f;
    auto* hull = ship->gameObject().AddComponent<engine::SpriteRenderer>();
    // The hull begins clipped by the mask of its bay. The mask has to be lifted once the door is
    // shut, as the ship then flies out of the masked area and would vanish.
    hull->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
    ship->bodyRenderer = hull;
    ship->FinishFly();
    // The door takes 0.5 seconds, which is 30 frames, and the three extra frames leave room for
    // the steps that follow it.
    Frames(33);
    EXPECT_FALSE(door->activeSelf());
    EXPECT_EQ(hull->maskInteraction, engine::SpriteMaskInteraction::None);
    float last = 0, lastY = 0;
    int rising = 0;
    bool first = true;
    // The callback compares states one tick apart, so the first call can only store values. The
    // position step is matched against the speed after the tick: one gain is 2.5 / 60, about
    // 0.042, far above the tolerance, so the speed has to be raised before the ship is moved.
    Frames(300, [&] {
        const float y = ship->transform().position().y;
        const float speed = ship->FlySpeed();
        if (!first) {
            if (speed > last) ++rising;
            EXPECT_LE(speed, 10.f);
            EXPECT_NEAR(y - lastY, speed, 1e-3f) << "a step of the whole speed each frame, whatever the frame time";
        }
        first = false;
        last = speed;
        lastY = y;
    });
    EXPECT_FLOAT_EQ(ship->FlySpeed(), 10.f);
    EXPECT_GT(rising, 200) << "2.5 a second added each frame: 240 frames to the top";
}

TEST_F(CosmosPartsTest, ACosmonautHopsOverOccupiedAndOpenPlatformsButNotOntoItsTarget) {
    using Puzzles::Cosmos::Cosmoser;
    auto* walker = Cosmoser::Create(nullptr, Players::Blue, {0, 0}, -90);
    // This cosmonaut stands three units off the line of the walk. The hop over platform 1
    // therefore comes from the occupant registered on the platform, not from a body in the way.
    auto* other = Cosmoser::Create(nullptr, Players::Green, {1.5f, 3}, -90);
    auto* occupied = Make<Puzzles::Cosmos::Platform>({1.5f, 0}, 1);
    occupied->AddCosmoser(*other);
    auto* trap = Make<Puzzles::Cosmos::PlatformBroken>({3, 0}, 2);
    trap->StartOpen(0);
    auto* target = Make<Puzzles::Cosmos::Platform>({4.5f, 0}, 3);
    // The walker is registered on its target before it sets off, so the target counts as occupied
    // during the walk. The walker still must not hop there.
    target->AddCosmoser(*walker);
    Frames(2);
    walker->MoveTo({4.5f, 0}, -90);
    EXPECT_TRUE(walker->RendersUpper());
    std::vector<float> hopsAt;  // where each hop began
    float left = 0;
    // The walker is driven by hand, as no board is there to call it. Updates stop once it reports
    // completion, so the checks afterwards see the state it left itself in.
    Frames(240, [&] {
        if (!walker->IsCompleted()) {
            walker->OnUpdate(1.f / 60);
            walker->OnFixedUpdate(1.f / 60);
        }
        // The remaining hop time falls during a hop, so a rise from one frame to the next marks
        // the start of a new one. That is how the hops are counted without an event from the
        // walker.
        if (walker->JumpLeft() > left) hopsAt.push_back(walker->Body()->position().x);
        left = walker->JumpLeft();
    });
    EXPECT_TRUE(walker->IsCompleted());
    ASSERT_EQ(hopsAt.size(), 2u) << "one hop over the occupied platform, one over the open trap";
    EXPECT_NEAR(hopsAt[0], 1.5f, 1.f);
    EXPECT_NEAR(hopsAt[1], 3.f, 1.f);
    EXPECT_FALSE(walker->Jumping()) << "no hop on the target";
    EXPECT_FALSE(walker->RendersUpper()) << "drawn as a standing one again";
}

TEST_F(CosmosPartsTest, ADyingCosmonautSlidesIntoThePointShrinkingAndLeaves) {
    using Puzzles::Cosmos::Cosmoser;
    auto* c = Cosmoser::Create(nullptr, Players::Red, {0, 0}, 0);
    c->SetActive(true);
    c->StartRoutine(c->Die({2, 1, 0}));
    // The cosmonaut stops being active as soon as the routine starts, before any frame has passed,
    // so nothing can select it while it is still shrinking in view.
    EXPECT_FALSE(c->Active());
    // Half a second is half of the way: the scale is 0.5 and x is 1 on the way to 2. The next 35
    // frames bring the total to 65, just past the full second.
    Frames(30);
    EXPECT_NEAR(c->Body()->localScale().x, 0.5f, 0.05f);
    EXPECT_NEAR(c->Body()->position().x, 1.f, 0.1f);
    Frames(35);
    EXPECT_FALSE(c->gameObject().activeSelf());
    EXPECT_NEAR(c->Body()->position().x, 2.f, 1e-3f);
    EXPECT_NEAR(c->Body()->localScale().x, 0.f, 1e-3f);
}

TEST_F(CosmosPartsTest, PlanetsFillTheirCellsAndWrapRound) {
    // The column count is the square root of the number of planets, rounded up: 5 needs 3, 9 fits
    // 3 exactly and 10 needs 4.
    EXPECT_EQ(Puzzles::Cosmos::Planets::Columns(5), 3);
    EXPECT_EQ(Puzzles::Cosmos::Planets::Columns(9), 3);
    EXPECT_EQ(Puzzles::Cosmos::Planets::Columns(10), 4);
    auto* go = engine::GameObject::Create("Planets");
    auto* planets = go->AddComponent<Puzzles::Cosmos::Planets>();
    planets->planetsParent = &go->transform();
    planets->backgroundSize = {60, 30};
    for (int i = 0; i < 5; ++i)
        planets->planetData.push_back({"shape/circle", engine::Gradient::TwoColors({1, 0, 0, 1}, {0, 0, 1, 1}), {0.2f, 2}, {1, 1}});
    planets->Initialize();
    ASSERT_EQ(planets->Made().size(), 5u);
    // Cells of 20 x 10: record 4 is column 1 of row 1, within its cell's left-lower quarter.
    const auto p4 = planets->Made()[4].transform->localPosition();
    EXPECT_GE(p4.x, -20.f);
    EXPECT_LE(p4.x, -10.f);
    EXPECT_GE(p4.y, -10.f);
    EXPECT_LE(p4.y, -5.f);
    for (const auto& p : planets->Made()) {
        EXPECT_LE(p.transform->localScale().x, 1.f) << "sizes are clamped to 1";
        EXPECT_NEAR(p.velocity.Length(), 1.f, 1e-4f);
    }
    auto& first = planets->Made()[0];
    first.transform->SetLocalPosition({29.9f, 0, 0});
    first.velocity = {1, 0};
    // The planet moves from 29.9 to 30.1, past the half width of 30, and is put back by the full
    // width of 60, so it lands on -29.9. The overshoot is kept and it does not snap to the edge
    // itself.
    planets->MovePlanets(0.2f);
    EXPECT_NEAR(first.transform->localPosition().x, -29.9f, 1e-4f) << "past the right edge, back at the left";
}

// ---- the board through the app ------------------------------------------------------------------

Cosmo* Board() { return dynamic_cast<Cosmo*>(Puzzles::Map::Existing()); }

// Returns null when there is no game manager or no challenge yet, and also when the running puzzle
// is of another type. The frame callbacks run from early on, so they have to check for it.
PuzzleHaresAndCarrots* State() {
    auto* m = GameManager::Existing();
    auto* c = m ? m->GetChallenge() : nullptr;
    return c ? dynamic_cast<PuzzleHaresAndCarrots*>(c->puzzle.get()) : nullptr;
}

// The record refuses play without minigames; the tests set that mode directly.
void AllowWithoutMiniGames() {
    // Works on a copy of the whole list and sets it back, so the change goes through the data
    // manager. It has to run after the boot, when that manager exists.
    auto puzzles = *DataManager::Existing()->GetPuzzles();
    for (auto& p : puzzles.puzzles)
        if (p.id == "cosmos") p.canPlayWithoutMiniGames = true;
    DataManager::Existing()->SetPuzzles(puzzles);
}

// The two modes need different preparation: without minigames the board's record must be changed
// after the boot, and with them at least one level has to be named.
BoardRun::Request CosmosRequest(int players, Difficult difficulty, bool withoutMiniGames) {
    BoardRun::Request r;
    r.board = "CosmosBoard";
    r.players = players;
    r.difficulty = difficulty;
    r.withoutMiniGames = withoutMiniGames;
    if (withoutMiniGames) r.afterBoot = &AllowWithoutMiniGames;
    else r.levels = {"TicTacToe"};
    return r;
}

// Hands out a reference, so edits go straight into the board state. After a failed search it still
// returns the first seat to keep the reference valid, which needs a list that is not empty.
PuzzleHaresAndCarrots::PlayerHaresAndCarrots& SeatOf(PuzzleHaresAndCarrots& s, Players colour) {
    for (auto& p : s.players)
        if (p.player == colour) return p;
    ADD_FAILURE() << "no such seat";
    return s.players.front();
}

// Edits the board state once it is prepared, before the board is built from it.
std::function<void()> BeforeBuild(std::function<void(PuzzleHaresAndCarrots&)> edit, std::function<void()> then = {}) {
    // The flag is shared because std::function copies its target. With a plain bool inside the
    // lambda each copy would have its own, and a copied callback could apply the edit a second
    // time.
    auto done = std::make_shared<bool>(false);
    return [edit = std::move(edit), then = std::move(then), done] {
        if (!*done)
            if (auto* s = State(); s && !s->players.empty() && !Puzzles::Map::Existing()) {
                // The edit fits in the short time when the seats are filled but no board object
                // exists yet. Earlier there is nothing to edit, and later the pieces have already
                // been placed from the old values.
                edit(*s);
                *done = true;
            }
        // The second callback waits for the edit, then runs in each frame from that one on,
        // including frames in which the board is still missing. It therefore has to check for the
        // board itself.
        if (*done && then) then();
    };
}

// Where a finger taps a world point; it must be on the screen.
engine::Vec2 ScreenOf(engine::Vec2 world) {
    auto* board = Board();
    auto* camera = board && board->boardCamera ? board->boardCamera.Get() : engine::Camera::main();
    const auto at = camera->WorldToScreenPoint(world);
    // A point off the screen is reported as a failure but still returned, so the run goes on and
    // the message names the world position that could not be tapped.
    EXPECT_TRUE(at.x > 0 && at.x < 1920 && at.y > 0 && at.y < 1080) << world.x << ", " << world.y << " is off the screen";
    return at;
}

struct Sweep {
    int players;
    Difficult difficulty;
    bool withoutMiniGames;
};

class CosmosBotsTest : public BoardRunTest, public ::testing::WithParamInterface<Sweep> {};

// Bots to the podium: one winner in the ship ranked first, the same game twice per seed; on the
// way a walking cosmonaut draws above the standing ones and the backdrop keeps within its bounds.
TEST_P(CosmosBotsTest, BotsReachTheShipAndThePodium) {
    const auto& sweep = GetParam();
    auto r = CosmosRequest(sweep.players, sweep.difficulty, sweep.withoutMiniGames);
    r.seed = 3;
    bool sawRaised = false, sawLowered = false;
    float furthest = 0;
    r.onFrame = [&] {
        auto* board = Board();
        if (!board || !board->IsStarted()) return;
        for (const auto& e : board->ActivePlayers()) {
            // The walker may not exist yet and its picture may be missing, so both are checked
            // before the renderers are read. Hidden cosmonauts are left out, as the winner goes
            // inactive with the ship.
            auto* avatar = e.cosmoser->walker ? e.cosmoser->walker->GetAvatar() : nullptr;
            if (!avatar || !avatar->Body() || !e.cosmoser->gameObject().activeSelf()) continue;
            const auto renderers = avatar->Body()->gameObject().GetComponentsInChildren<engine::Renderer>(true);
            if (renderers.empty()) continue;
            // The raise for walking is added to the sorting order, so an order at or above that
            // amount marks a raised cosmonaut. The first renderer is taken to speak for the whole
            // picture.
            const bool raised = renderers.front()->sortingOrder >= Puzzles::Cosmos::Cosmoser::WalkingRaise;
            if (e.cosmoser->IsCompleted()) sawLowered = sawLowered || !raised;
            else sawRaised = sawRaised || raised;
            EXPECT_EQ(raised, e.cosmoser->RendersUpper());
        }
        for (auto* layer : {board->planets->Body(), board->starsBody.Get(), board->smokeBody.Get()}) {
            const auto p = layer->position();
            EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 5.f + 1e-4f);
            // Being within the bound would also hold for a layer that never moves. Recording the
            // furthest offset lets the check at the end show that the bound was really reached.
            furthest = std::max(furthest, std::abs(p.x));
        }
    };
    const auto first = BoardRun::Play(r);
    ASSERT_EQ(first.exitCode, 0) << first.error;
    EXPECT_EQ(first.out["prize"], 200);
    EXPECT_FALSE(first.saveLeft);
    // The list of played minigames must be empty exactly in the mode without them, so this one
    // line covers both kinds of sweep.
    EXPECT_EQ(first.out["minigames"].empty(), sweep.withoutMiniGames);
    int winners = 0;
    for (const auto& seat : first.out["seats"])
        if (seat["win"].get<bool>()) {
            ++winners;
            EXPECT_EQ(seat["rank"], sweep.players);
        }
    EXPECT_EQ(winners, 1) << first.json;
    EXPECT_TRUE(sawRaised);
    EXPECT_TRUE(sawLowered);
    EXPECT_FLOAT_EQ(furthest, 5.f) << "the smoke layer, following the camera far along, stops at the bound";
    // The second run goes without the watcher and must still give the same result text, which also
    // shows that watching the board does not influence the game.
    r.onFrame = nullptr;
    EXPECT_EQ(BoardRun::Play(r).json, first.json) << "one seed, one game";
}

INSTANTIATE_TEST_SUITE_P(Cosmos, CosmosBotsTest,
                         ::testing::Values(Sweep{4, Difficult::Hard, true}, Sweep{2, Difficult::Easy, true},
                                           Sweep{3, Difficult::Medium, false}));

class CosmosBoardTest : public BoardRunTest {};

TEST_F(CosmosBoardTest, WithoutMinigamesIsRefusedByTheRecord) {
    auto r = CosmosRequest(3, Difficult::Medium, true);
    // Drops the step that changes the record, so the request meets the board's own setting and is
    // turned down with exit code 2.
    r.afterBoot = nullptr;
    const auto out = BoardRun::Play(r);
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_EQ(out.error, "--without-minigames: the board 'CosmosBoard' is played with minigames only");
}

// The deck is part of the board state: every pass of 13 cards holds each face as often as the
// recipe lists it, over minigames, a quit and the resume.
TEST_F(CosmosBoardTest, EachDeckPassGivesEveryFaceAsListedAcrossMinigamesAndAResume) {
    std::vector<int> drawn;
    std::vector<int> last;
    bool seen = false;
    const auto watch = [&] {
        auto* s = State();
        if (!s || !Board() || !Board()->IsReady()) return;
        // The first sight of a deck is only a starting point and counts as no draw. The flag is
        // cleared before the resume for the same reason, while the list of drawn cards runs on
        // across both runs.
        if (!seen) {
            seen = true;
            last = s->steps;
            return;
        }
        if (s->steps == last) return;
        // An ordinary draw takes the front card, so the new deck equals the old one without its
        // first entry: from {5, 1, 2} to {1, 2} the drawn card is 5. Anything else is taken as a
        // reshuffle.
        if (!last.empty() && std::equal(s->steps.begin(), s->steps.end(), last.begin() + 1) &&
            s->steps.size() + 1 == last.size()) {
            drawn.push_back(last.front());
        } else {
            // A new pass: the drawn card is the one the full deck misses.
            auto counts = AuthoredDeck;
            // The first card of a new pass is never seen in the deck, as it is dealt in the same
            // change. Subtracting the remaining cards from the full recipe leaves 1 for the
            // missing face and 0 for the others.
            for (int c : s->steps) --counts[c];
            for (auto& [face, left] : counts)
                if (left == 1) drawn.push_back(face);
        }
        last = s->steps;
    };
    auto r = CosmosRequest(4, Difficult::Hard, false);
    r.seed = 2;
    r.quitAfter = 90;
    r.onFrame = watch;
    const auto stopped = BoardRun::Play(r);
    ASSERT_EQ(stopped.exitCode, 0) << stopped.error;
    ASSERT_TRUE(stopped.saveLeft);
    // The resume names no players or difficulty, and its seed differs from the first run's, so a
    // pass that is cut in two by the quit can only come out right if the remaining cards were
    // saved.
    BoardRun::Request again;
    again.board = "CosmosBoard";
    again.resume = true;
    again.withoutMiniGames = false;
    again.seed = 9;
    seen = false;
    again.onFrame = watch;
    const auto resumed = BoardRun::Play(again);
    ASSERT_EQ(resumed.exitCode, 0) << resumed.error;
    ASSERT_GE(drawn.size(), 26u) << "two passes at least";
    // Only full passes of 13 are compared. The cards of a last, unfinished pass are left out,
    // since their counts cannot match the recipe yet.
    for (std::size_t pass = 0; pass + 13 <= drawn.size(); pass += 13) {
        std::map<int, int> counts;
        for (std::size_t i = pass; i < pass + 13; ++i) ++counts[drawn[i]];
        EXPECT_EQ(counts, AuthoredDeck) << "pass from card " << pass;
    }
}

// Blue's 3 opens trap 8 under Green's front cosmonaut: it dies, and Green, whose default
// cosmonaut it was, sits this round out; its next one plays from the next round.
TEST_F(CosmosBoardTest, ATrapKillsAnotherSeatsCosmonautAndPassesThatSeatOverThisRound) {
    auto r = CosmosRequest(2, Difficult::Easy, true);
    r.maxSeconds = 40;
    std::vector<std::pair<int, int>> dice;  // round, colour of each roll
    bool trapOpen = false, victimGone = false;
    r.onFrame = BeforeBuild(
        [](PuzzleHaresAndCarrots& s) {
            // The deck is dealt from the front, so Blue's first card is the 3 that opens a trap.
            // The single steps after it keep the following turns simple.
            s.steps = {3, 1, 1, 1, 1, 1};
            s.openPlatformRound = 2;  // the sequence's 8
            s.openPlatform = 0;
            SeatOf(s, Players::Green).characters[0].position = 8;
        },
        [&] {
            auto* board = Board();
            auto* s = State();
            if (!board || !s || !board->IsStarted()) return;
            // The state lasts for many frames, so a roll is recorded only when the round or the
            // colour differs from the last entry.
            if (board->GetState() == Cosmo::State::WaitDice &&
                (dice.empty() || dice.back() != std::pair{s->currentRound, board->ActivePlayerIndex()}))
                dice.emplace_back(s->currentRound, board->ActivePlayerIndex());
            auto* trap = dynamic_cast<Puzzles::Cosmos::PlatformBroken*>(board->PlatformOf(8));
            trapOpen = trapOpen || (trap && trap->Opened() && s->openPlatform == 8);
            // The victim is found by the address of its character record, because four cosmonauts
            // share the colour. Its object must go inactive, not just be marked dead in the state.
            if (SeatOf(*s, Players::Green).characters[0].dead)
                for (const auto& e : board->ActivePlayers())
                    if (e.character == &SeatOf(*s, Players::Green).characters[0])
                        victimGone = victimGone || !e.cosmoser->gameObject().activeSelf();
        });
    BoardRun::Play(r);
    ASSERT_GE(dice.size(), 3u);
    EXPECT_EQ(dice[0], (std::pair{1, int(Players::Blue)}));
    EXPECT_EQ(dice[1], (std::pair{2, int(Players::Blue)})) << "Green rolled nothing in round 1";
    EXPECT_EQ(dice[2], (std::pair{2, int(Players::Green)}));
    EXPECT_TRUE(trapOpen);
    EXPECT_TRUE(victimGone);
}

// Blue's front cosmonaut would land in the open trap 4: bots of Medium and Hard switch to
// another cosmonaut (showing it first), Easy's walks in.
TEST_F(CosmosBoardTest, TheBotSwitchesAwayFromTheTrapExceptOnEasy) {
    for (Difficult d : {Difficult::Easy, Difficult::Medium, Difficult::Hard}) {
        SCOPED_TRACE(General::Enums::DifficultLabel(d));
        auto r = CosmosRequest(2, d, true);
        r.maxSeconds = 12;
        int waitFrames = 0;
        std::vector<Character> after;
        r.onFrame = BeforeBuild(
            [](PuzzleHaresAndCarrots& s) {
                // Blue's first card is one step, which takes the cosmonaut from 3 straight into
                // the open trap on 4. The other three stand on the asteroid and would reach the
                // free platform 1.
                s.steps = {1, 1, 1, 1};
                s.openPlatform = 4;
                SeatOf(s, Players::Blue).characters[0].position = 3;
            },
            [&] {
                auto* board = Board();
                auto* s = State();
                if (!board || !s || !after.empty()) return;
                if (board->GetState() == Cosmo::State::WaitMove && board->ActivePlayerIndex() == int(Players::Blue))
                    ++waitFrames;
                // The turn passing to Green marks the end of Blue's move. The positions are copied
                // at that first moment, as later turns would change them.
                if (board->ActivePlayerIndex() == int(Players::Green)) after = SeatOf(*s, Players::Blue).characters;
            });
        BoardRun::Play(r);
        ASSERT_EQ(after.size(), 4u);
        if (d == Difficult::Easy) {
            EXPECT_TRUE(after[0].dead);
            // The two frame counts tell the behaviours apart: Easy goes almost at once, while the
            // others stay in the waiting state for as long as the camera shows the second
            // cosmonaut.
            EXPECT_LT(waitFrames, 60);
        } else {
            EXPECT_EQ(after[0], (Character{3, false}));
            EXPECT_EQ(after[1].position, 1) << "the next cosmonaut moved instead";
            EXPECT_GE(waitFrames, 100) << "it showed the other one for the camera delay";
        }
    }
}

// A person's taps: the selected cosmonaut and an unlit platform do nothing, another own
// cosmonaut becomes the selection, and a tap on Green's cosmonaut standing on a lit platform
// confirms the move, which goes to the path's end.
TEST_F(CosmosBoardTest, APersonTapsACosmonautAndAnyLitPlatform) {
    auto r = CosmosRequest(2, Difficult::Hard, true);
    r.people = {Players::Blue};
    r.maxSeconds = 20;
    std::vector<float> alphas;
    int step = 0, wait = 0;
    const Puzzles::Cosmos::Cosmoser* firstSelected = nullptr;
    bool selectionKept = false, selectionMoved = false;
    std::vector<Character> after;
    r.onFrame = BeforeBuild(
        [](PuzzleHaresAndCarrots& s) {
            // Blue's 2 starts on the asteroid with Green standing on 1, so the path is 1, 2, 3 and
            // ends on 3. Platform 1 is lit although it is passed over.
            s.steps = {2, 1, 1, 1};
            s.openPlatform = 0;
            SeatOf(s, Players::Green).characters[0].position = 1;
        },
        [&] {
            auto* board = Board();
            auto* s = State();
            if (board && s && after.empty() && board->ActivePlayerIndex() == int(Players::Green))
                after = SeatOf(*s, Players::Blue).characters;
        });
    r.mapTap = [&]() -> std::optional<engine::Vec2> {
        auto* board = Board();
        // Frames are counted only while a cosmonaut is selected, and each tap waits for 30 of
        // them, so the board has time to react to the last tap and to bring the lights up.
        if (!board || !board->Selected() || ++wait < 30) return std::nullopt;
        wait = 0;
        const auto* chosen = board->Selected();
        // Each tap is judged at the start of the next step, after the wait, so the order of the
        // cases matters: the second reads the result of the first, and the fourth that of the
        // third.
        switch (step++) {
        case 0:
            for (auto* p : board->SelectedPath()) alphas.push_back(p->lightRenderer->color.a);
            firstSelected = chosen->cosmoser;
            return ScreenOf(chosen->cosmoser->Point());
        case 1:
            selectionKept = board->Selected()->cosmoser == firstSelected;
            return ScreenOf(board->PlatformOf(4)->Position());  // on screen, not lit
        case 2:
            for (const auto& e : board->ActivePlayers())
                if (e.cosmoser->Player() == Players::Blue && e.cosmoser != firstSelected)
                    return ScreenOf(e.cosmoser->Point());
            return std::nullopt;
        case 3:
            selectionMoved = board->Selected()->cosmoser != firstSelected;
            EXPECT_EQ(board->GetState(), Cosmo::State::WaitMove);
            return ScreenOf(board->PlatformOf(1)->Position());
        default: return std::nullopt;
        }
    };
    const auto out = BoardRun::Play(r);
    SCOPED_TRACE(out.error + " taps " + std::to_string(out.mapTaps) + " die " + std::to_string(out.dieTaps));
    ASSERT_EQ(alphas.size(), 3u) << "platform 1 is hopped over: three lit";
    // Platforms on the way glow at 0.25 and the last one at 0.75, which marks where the move ends.
    EXPECT_NEAR(alphas[0], 0.25f, 1e-4f);
    EXPECT_NEAR(alphas[1], 0.25f, 1e-4f);
    EXPECT_NEAR(alphas[2], 0.75f, 1e-4f);
    EXPECT_TRUE(selectionKept);
    EXPECT_TRUE(selectionMoved);
    EXPECT_GE(step, 4) << "four taps, the last confirmed the move";
    ASSERT_EQ(after.size(), 4u);
    // Counts over all four instead of naming one, since the moved cosmonaut is the one picked by
    // the third tap and its place in the list does not matter here.
    int onThree = 0;
    for (const auto& c : after) onThree += c.position == 3;
    EXPECT_EQ(onThree, 1) << "the move went to the end of the path";
}

// The road a player takes: a person on Blue beside three bots, Race between the rounds (the person's
// finger runs it), the die tapped and the end of each lit path, from the main menu to Home.
TEST_F(CosmosBoardTest, APersonAndThreeBotsWithRaceBetweenRounds) {
    auto r = CosmosRequest(4, Difficult::Hard, false);
    r.people = {Players::Blue};
    r.levels = {"Race"};
    r.seed = 6;
    r.onFrame = BoardRun::RunsRace(Players::Blue);
    int wait = 0;
    r.mapTap = [&]() -> std::optional<engine::Vec2> {
        auto* board = Board();
        // Besides a selection this needs a lit path, since its last platform is the one tapped.
        // The pause of 20 frames keeps one turn from being tapped again in each frame.
        if (!board || !board->Selected() || board->SelectedPath().empty() || ++wait < 20) return std::nullopt;
        wait = 0;
        return ScreenOf(board->SelectedPath().back()->Position());
    };
    const auto out = BoardRun::Play(r);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    EXPECT_GT(out.dieTaps, 3);
    EXPECT_GT(out.mapTaps, 3);
    EXPECT_FALSE(out.out["minigames"].empty());
    EXPECT_FALSE(out.saveLeft);
    EXPECT_EQ(out.out["seats"][0]["bot"], false);
}

// Every walk keeps to the row, from an asteroid to the first platforms as from platform to
// platform and onto the ship, and ends on its platform by walking, never by the stall guard.
// The board is rebuilt after each minigame, so walks start from the rebuilt row too.
TEST_F(CosmosBoardTest, CosmonautsWalkAlongTheRowAndStandOnTheirPlatforms) {
    auto r = CosmosRequest(4, Difficult::Hard, false);
    r.seed = 2;
    std::map<const Puzzles::Cosmos::Cosmoser*, engine::Vec2> walkFrom;
    float widest = 0, farthestStanding = 0;
    int stalls = 0, walks = 0, shipWalks = 0;
    r.onFrame = [&] {
        auto* board = Board();
        if (!board || !board->IsStarted()) return;
        for (const auto& e : board->ActivePlayers()) {
            // The winner leaves with the ship, hidden aboard.
            if (!e.Alive() || !e.cosmoser->walker || !e.cosmoser->gameObject().activeSelf()) continue;
            const auto& walker = *e.cosmoser->walker;
            stalls = std::max(stalls, walker.Stalls());
            const auto p = e.cosmoser->Body()->position();
            const engine::Vec2 here{p.x, p.y};
            if (!walker.IsCompleted()) {
                // Off the straight line from where the walk began to its platform, at most this far.
                auto [it, began] = walkFrom.try_emplace(e.cosmoser, here);
                // The insertion succeeds only in the first frame of a walk, so the stored point
                // stays the start of that walk and the walk is counted once.
                if (began) {
                    ++walks;
                    if (board->PlatformOf(Puzzles::Cosmos::ShipNumber)->Position() == walker.Point()) ++shipWalks;
                }
                // The position is projected on the line from start to goal, with t held between 0
                // and 1. From (0, 0) to (2, 0), a cosmonaut at (1, 0.3) gives t = 0.5 and is 0.3
                // off. The small lower limit avoids a division by zero when start and goal
                // coincide.
                const engine::Vec2 a = it->second, b = walker.Point(), ab = b - a;
                const float t = std::clamp(engine::Vec2::Dot(here - a, ab) / std::max(ab.SqrLength(), 1e-6f), 0.f, 1.f);
                widest = std::max(widest, engine::Vec2::Distance(here, a + ab * t));
                continue;
            }
            // Forgetting the start when the walk is over lets the next walk of the same cosmonaut
            // store a new one. Otherwise it would be measured from where an earlier walk began.
            walkFrom.erase(e.cosmoser);
            const auto* platform = board->PlatformOf(e.character->position);
            // The distance is taken only where the platform itself names this cosmonaut as its
            // occupant, so a position number alone is not enough to be measured.
            if (platform && platform->GetCosmoser() == e.cosmoser)
                farthestStanding = std::max(farthestStanding, engine::Vec2::Distance(here, platform->Position()));
        }
    };
    const auto out = BoardRun::Play(r);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    EXPECT_GT(walks, 20);
    EXPECT_GE(shipWalks, 1) << "the winner walked into the ship";
    EXPECT_EQ(stalls, 0) << "a walk was ended by the stall guard";
    EXPECT_LT(widest, 0.5f) << "a walk left the row";
    EXPECT_LT(farthestStanding, 0.06f) << "a cosmonaut stands off its platform";
}

// Loaded values that do not fit the board are mended and logged, and the board plays on.
TEST_F(CosmosBoardTest, ABoardStateThatDoesNotFitIsMendedAndPlaysOn) {
    std::vector<std::string> errors;
    // The sink keeps error lines that mention mending and ignores other errors. It writes into a
    // local vector, so it must not outlive this test.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("mended") != std::string_view::npos) errors.emplace_back(line);
    });
    auto r = CosmosRequest(2, Difficult::Easy, true);
    bool checked = false;
    r.onFrame = BeforeBuild(
        [](PuzzleHaresAndCarrots& s) {
            SeatOf(s, Players::Blue).characters[0].position = 99;
            SeatOf(s, Players::Blue).characters[1].position = 5;
            SeatOf(s, Players::Green).characters[0].position = 5;
            s.openPlatform = 5;
            s.openPlatformRound = -3;
        },
        [&] {
            auto* board = Board();
            if (checked || !board || !board->IsReady()) return;
            checked = true;
            auto& s = *State();
            EXPECT_EQ(SeatOf(s, Players::Blue).characters[0].position, 0);
            EXPECT_EQ(SeatOf(s, Players::Green).characters[0].position, 0);
            EXPECT_EQ(board->PlatformOf(5)->GetCosmoser(), board->ActivePlayers().front().cosmoser)
                << "Blue's front cosmonaut stands on 5";
            EXPECT_EQ(s.openPlatform, 0);
            EXPECT_EQ(s.openPlatformRound, 7);
        });
    const auto out = BoardRun::Play(r);
    // Removed before the assertion below, because a failing ASSERT returns from the test at once
    // and would leave the log writing to a destroyed vector.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    EXPECT_TRUE(checked);
    // Four lines for four mended values: Blue's 99, Green's second place on 5, the open platform 5
    // and the sequence position -3.
    EXPECT_EQ(errors.size(), 4u);
}

// No seat with a living cosmonaut: the board ends at once, everyone in one group, in both modes.
TEST_F(CosmosBoardTest, ABoardWhereEveryCosmonautIsDeadEnds) {
    for (const bool without : {true, false}) {
        SCOPED_TRACE(without);
        auto r = CosmosRequest(3, Difficult::Medium, without);
        r.maxSeconds = 120;
        r.onFrame = BeforeBuild([](PuzzleHaresAndCarrots& s) {
            for (auto& p : s.players)
                for (auto& c : p.characters) c = {0, true};
        });
        const auto out = BoardRun::Play(r);
        ASSERT_EQ(out.exitCode, 0) << out.error;
        EXPECT_EQ(out.out["prize"], 200);
        EXPECT_LE(out.out["rounds"].get<int>(), 1);
        for (const auto& seat : out.out["seats"]) {
            EXPECT_FALSE(seat["win"].get<bool>());
            // With no winner and nobody living all three seats have equal keys, so they share the
            // top rank, which is the number of seats.
            EXPECT_EQ(seat["rank"], 3);
        }
    }
}

// A seat whose only living cosmonaut has nowhere to go (it stands in the ship without having
// won) ends its turn without a move, logged, and the board goes on to its end.
TEST_F(CosmosBoardTest, ATurnWithoutATargetEndsWithoutAMove) {
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("no platform to go to") != std::string_view::npos)
            errors.emplace_back(line);
    });
    auto r = CosmosRequest(2, Difficult::Hard, true);
    r.onFrame = BeforeBuild([](PuzzleHaresAndCarrots& s) {
        s.steps = {1, 1, 2, 2};
        auto& blue = SeatOf(s, Players::Blue);
        // The one living cosmonaut already stands at the end of the row, so its path is empty for
        // any card. The dead ones cannot be chosen in its place, which leaves Blue without a move.
        blue.characters = {{Puzzles::Cosmos::ShipNumber, false}, {0, true}, {0, true}, {0, true}};
    });
    const auto out = BoardRun::Play(r);
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    // An ASSERT, since the next line reads the first entry and would go out of bounds on an empty
    // list.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Blue"), std::string::npos) << errors[0];
}

// A headless picture on 1920 x 1080: the backdrop, the row with the open trap 16, the ship and
// cosmonauts of four seats spread along the row. Written into the test's data folder, or into
// FROLIX_SCREENSHOT_DIR when that is set.
TEST_F(CosmosBoardTest, TheBoardPictureShowsTheRowTheTrapAndTheShip) {
    std::unique_ptr<engine::test::HeadlessCanvas> surface;
    int frames = 0;
    bool saved = false;
    engine::Color trapCentre{}, hull{};
    auto r = CosmosRequest(4, Difficult::Hard, true);
    r.maxSeconds = 10;
    r.onFrame = BeforeBuild(
        [&](PuzzleHaresAndCarrots& s) {
            surface = std::make_unique<engine::test::HeadlessCanvas>(1920, 1080);
            engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
            engine::Input::SetScreenSize({1920, 1080});
            s.openPlatform = 16;
            const std::pair<Players, int> fronts[] = {
                {Players::Blue, Puzzles::Cosmos::ShipNumber - 1}, {Players::Green, 14}, {Players::Red, 19}, {Players::Pink, 11}};
            for (const auto& [colour, at] : fronts) SeatOf(s, colour).characters[0].position = at;
        },
        [&] {
            auto* board = Board();
            // The counter is the last condition, so it advances only in frames where the board is
            // ready. The picture is then taken a fixed number of frames after that, however long
            // loading took.
            if (saved || !board || !board->IsReady() || ++frames < 40) return;
            // The frame is requested one step before it is read. Saving in the same callback would
            // come before the requested frame has been drawn.
            if (frames == 40) (*surface)->RequestFrame();
            if (frames == 41) {
                saved = (*surface)->SavePNG(engine::test::HeadlessCanvas::Out("cosmos_board.png").string());
                auto* camera = board->boardCamera.Get();
                const auto at = camera->WorldToScreenPoint(board->PlatformOf(16)->Position());
                trapCentre = (*surface)->ReadPixel(int(at.x), int(at.y));
                // The platform's position lies at the foot of the ship, so the sample point is
                // moved up by 0.9 to fall on the hull.
                const auto ship = camera->WorldToScreenPoint(board->PlatformOf(Puzzles::Cosmos::ShipNumber)->Position() + engine::Vec2{0, 0.9f});
                hull = (*surface)->ReadPixel(int(ship.x), int(ship.y));
            }
        });
    BoardRun::Play(r);
    surface.reset();
    ASSERT_TRUE(saved);
    // The three channels are added up, so black is 0 and white is 3. The hole must stay below 0.6
    // and the hull above 2.4, which leaves room for blending and smoothing at the sampled pixels.
    EXPECT_LT(trapCentre.r + trapCentre.g + trapCentre.b, 0.6f) << "the open trap shows its dark hole";
    EXPECT_GT(hull.r + hull.g + hull.b, 2.4f) << "the ship's white hull stands in its bay";
}

} // namespace
} // namespace Quorrel::Frolix::Testing
