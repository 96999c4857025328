// The Bombers map variants in the whole app: each variant's scene as the level plays it, with
// its belts, buttons, magnets, planets, listed cells and labyrinth walls.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "games/arena/Swimmer.h"
#include "games/arena/bombers/BombersVariants.h"
#include "games/arena/bombers/Ice.h"
#include "tests/arena/BombersFixture.h"

namespace arena {
namespace {

using Games::Bomber::Belt;
using Games::Bomber::BeltButton;
using Games::Bomber::BeltPanic;
using Games::Bomber::BombersConveyor;
using Games::Bomber::BombersLabyrinth;
using Games::Bomber::BombersLava;
using Games::Bomber::BombersMagnetic;
using Games::Bomber::BombersPanic;
using Games::Bomber::CellLists;
using Games::Bomber::Ice;
using Games::Bomber::ListedCells;
using Games::Bomber::Magnet;
using Games::Bomber::Planets;

// The Lava scene with its list emptied before the map is built.
constexpr const char* EmptyLavaId = "BombersLavaEmpty";
void BuildEmptyLava(engine::Scene& scene) {
    Games::Bomber::BuildBombersLava(scene);
    // The list has to be emptied here, after the normal builder has made the level and before the
    // map reads it. If the running level isn't a BombersLava, the cast gives null and nothing
    // changes.
    if (auto* level = dynamic_cast<BombersLava*>(Bombers::Running())) level->blockPositions.clear();
}

// Runs each variant's real scene through the app and then strips it down, so that a test can place
// its own pawns, bombs and bricks on a known grid. Tests call PlayScene first, since the other
// helpers work on the running map.
class BombersVariantsTest : public BombersTest {
protected:
    void SetUp() override {
        BombersTest::SetUp();
        // Registered for each test and removed again in TearDown, before the base class takes its
        // own part down, so the extra scene doesn't leak into other tests.
        Games::LevelRegistry::Register(EmptyLavaId, {{EmptyLavaId, &BuildEmptyLava}});
    }
    void TearDown() override {
        Games::LevelRegistry::Unregister(EmptyLavaId);
        BombersTest::TearDown();
    }
    // The variant's scene, entered under its scene name, played by people; after the first refresh.
    template <class L>
    L* PlayScene(const std::string& scene, int people = 2) {
        // Gives null when loading, readying up or reaching the Running state fails, and also when
        // the running level isn't an L. Callers therefore assert the pointer before using it.
        auto* m = Load(std::vector<bool>(std::size_t(people), false), true, scene);
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        if (!RunUntil([] { return Map().State() == MatchState::Running; }, 15)) return nullptr;
        Frames(1);
        return dynamic_cast<L*>(&Map());
    }
    // Only the ring stays, the pawns put aside.
    static void Emptied(int people = 2) {
        ClearMap();
        // Seats are turned into colours by number, so the first `people` colours must be the ones
        // that PlayScene seated. Both default to two.
        for (int i = 0; i < people; ++i) PutAway(Players(i));
        Frames(1);
    }
    // Empties the map but for one magnet.
    static void ClearAllBut(Magnet* magnet) {
        // The magnet is taken off its cell before the map is cleared and booked again afterwards,
        // so that clearing doesn't find it through the grid.
        Map().ClearOccupant(magnet->Position());
        ClearMap();
        Map().SetOccupant(magnet->Position(), magnet, magnet);
    }
    static engine::Vec2 At(Cell cell) { return Map().CalculateNearestGridPosition(cell); }
    static engine::Vec2 PositionOf(Players colour) { return PawnOf(colour).RigidBody()->position(); }
};

// ---- Belts. ----

TEST_F(BombersVariantsTest, ConveyorBeltsCarryWhatRestsOnThemAndNothingMoving) {
    auto* level = PlayScene<BombersConveyor>("BombersConveyor");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->belts.size(), 2u);
    EXPECT_TRUE(level->belts[0]->Initialized());
    Emptied();

    // Row 2 runs right. A standing pawn rides; a pawn walking up across it keeps its column.
    Put(Players::Blue, {2, 2});
    // Green starts one row below the belt and is dragged upwards, so it crosses row 2 during the
    // 30 frames while Blue just stands on it.
    Put(Players::Green, {8, 1});
    auto* joystick = PawnOf(Players::Green).GetJoystick();
    ASSERT_TRUE(joystick);
    joystick->OnDownEvent.Invoke();
    joystick->OnDragEvent.Invoke({0, 1});
    Frames(30);  // half a second: about 0.75 units, less the step or two before the contact
    // The tolerance accepts 0.62 to 0.78 units, which covers the full 0.75 and the few steps lost
    // before contact.
    EXPECT_NEAR(PositionOf(Players::Blue).x - At({2, 2}).x, 0.7f, 0.08f);
    EXPECT_NEAR(PositionOf(Players::Green).x, At({8, 1}).x, 0.01f);
    // Shows that Green really got beyond the middle of the belt's row; without this, the unchanged
    // column would also hold for a pawn that never reached the belt.
    EXPECT_GT(PositionOf(Players::Green).y, At({8, 2}).y);
    joystick->OnUpEvent.Invoke();
    PutAway(Players::Blue);
    PutAway(Players::Green);

    // A resting bomb rides and is booked on the cells it reaches; in front of a brick it stops
    // in its cell's middle and the brick stays.
    auto bombs = Lay("..o...b......", 2);
    // A character's place in the laid row is its column, so the bomb starts in column 2 and the
    // brick stands in column 6.
    Frames(80);  // about two cells
    EXPECT_EQ(bombs[0]->Grid(), (Cell{4, 2}));
    EXPECT_EQ(level->OccupantAt({4, 2}), bombs[0]);
    EXPECT_FALSE(level->OccupantAt({2, 2}));
    // That makes 150 frames, or 2.5 seconds. At about 1.5 units a second the bomb would have gone
    // some 3.75 cells, beyond column 5, so its rest in the middle of that cell is due to the brick
    // in column 6.
    Frames(70);  // a little short of the fuse
    EXPECT_EQ(bombs[0]->Grid(), (Cell{5, 2}));
    EXPECT_NEAR(bombs[0]->Rigidbody()->position().x, At({5, 2}).x, 0.001f);
    EXPECT_TRUE(dynamic_cast<Brick*>(level->OccupantAt({6, 2})));
    // The bomb is switched off before its fuse runs out, so no blast disturbs what follows and the
    // pool can hand it out again.
    bombs[0]->gameObject().SetActive(false);
    ClearMap();

    // A sliding bomb keeps its slide. (It is the carried bomb again, from the pool: the belt's
    // last move does not follow it to its new cell.)
    auto slid = Lay("........o....", 2);
    EXPECT_EQ(slid[0], bombs[0]);
    Frames(1);
    slid[0]->Push({0, 1}, 4);
    // In ten frames the belt would carry a resting bomb about 0.25 units sideways, far more than
    // the 0.001 allowed below.
    Frames(10);
    EXPECT_NEAR(slid[0]->Rigidbody()->position().x, At({8, 2}).x, 0.001f);
    slid[0]->Stop();
    slid[0]->gameObject().SetActive(false);
    ClearMap();
}

TEST_F(BombersVariantsTest, ABombUnderAnIceBlockOnABeltStaysAndTheBlockStays) {
    auto* level = PlayScene<BombersConveyor>("BombersConveyor");
    ASSERT_TRUE(level);
    Emptied();
    Put(Players::Green, {4, 2});
    auto bombs = Lay("....o........", 2, Players::Green);
    Ice* ice = level->GetIce();
    ASSERT_TRUE(ice);
    // Pawn, bomb and ice share one cell. The block takes over the booking from the bomb, as the
    // next check shows, so the grid names the ice while the bomb lies under it.
    ice->Spawn({At({4, 2}), 0}, {&PawnOf(Players::Green)}, bombs[0]);
    ASSERT_EQ(level->OccupantAt({4, 2}), ice);
    // A full second, in which the belt would move a free bomb about 1.5 units.
    Frames(60);
    EXPECT_NEAR(bombs[0]->Rigidbody()->position().x, At({4, 2}).x, 0.001f);
    EXPECT_EQ(level->OccupantAt({4, 2}), ice);
    EXPECT_TRUE(ice->IsActive());
    EXPECT_NEAR(PositionOf(Players::Green).x, At({4, 2}).x, 0.001f);  // frozen: not carried either
}

TEST_F(BombersVariantsTest, PanicBeltsFlipWithTheirDirectionAndButtonsReverseOnlyWhenPressedFromFree) {
    auto* level = PlayScene<BombersPanic>("BombersPanic");
    ASSERT_TRUE(level);
    for (const auto& belt : level->belts) {
        ASSERT_TRUE(belt->spriteRenderer);
        // The sprite is flipped just for belts that run down; the other directions leave it as
        // drawn.
        EXPECT_EQ(belt->spriteRenderer->flipX, belt->direction.y == -1);
    }
    // The steps below need a belt that starts out running down. The second ChangeDirection puts it
    // back, so the loop is whole again before the buttons are tried.
    BeltPanic& down = *level->belts[2];
    ASSERT_EQ(down.direction, (engine::Vec2i{0, -1}));
    down.ChangeDirection();
    EXPECT_EQ(down.direction, (engine::Vec2i{0, 1}));
    EXPECT_FALSE(down.spriteRenderer->flipX);
    down.ChangeDirection();
    EXPECT_TRUE(down.spriteRenderer->flipX);

    Emptied();
    const BeltPanic& first = *level->belts[0];  // the left loop's up-running column
    const auto direction = first.direction;
    const Cell button{1, 5};
    // Tells only whether the belt now differs from its starting direction, not how often it
    // turned: 1 after an odd number of reversals, 0 after an even number. The last check expects 0
    // because the second reversal restores the start.
    const auto reversals = [&] { return first.direction == direction ? 0 : 1; };
    Put(Players::Blue, button);
    Frames(2);
    EXPECT_EQ(reversals(), 1);
    // Green joins while Blue still holds the button, then they leave one after the other, so the
    // button becomes free only with Green's departure.
    Put(Players::Green, button);
    Frames(2);
    EXPECT_EQ(reversals(), 1);  // already held: no second reversal
    PutAway(Players::Blue);
    Frames(2);
    EXPECT_EQ(reversals(), 1);  // leaving never reverses
    PutAway(Players::Green);
    Frames(2);
    EXPECT_EQ(reversals(), 1);
    Put(Players::Blue, button);
    Frames(2);
    EXPECT_EQ(reversals(), 0);  // free to pressed again
}

// ---- Magnets. ----

TEST_F(BombersVariantsTest, AMagnetFacesItsFirstDrawsAndTurnsOneStepWhenHit) {
    auto* level = PlayScene<BombersMagnetic>("BombersMagnetic");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->Magnets().size(), 4u);
    Emptied();
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine::Random::Seed(seed);
        // Foretells the magnet's draws: the same seed is set again before CreateMagnet, which must
        // take the direction first and the turning sense second. An extra draw ahead of these, or
        // a swapped order, breaks the match.
        const int direction = engine::Random::Range(0, 4);
        const bool clockwise = engine::Random::Range(0, 10) % 2 == 0;
        engine::Random::Seed(seed);
        Magnet* magnet = level->CreateMagnet({6, 5});
        ASSERT_TRUE(magnet);
        EXPECT_EQ(magnet->DirectionIndex(), direction);
        EXPECT_EQ(magnet->Clockwise(), clockwise);
        const Cell d = magnet->Direction();
        // Degrees from radians, less 90 because an unturned magnet faces up: direction (0, 1)
        // gives 90 - 90 = 0, and (1, 0) gives -90.
        const float angle = std::atan2(float(d.y), float(d.x)) * 57.29578f - 90;
        // The remainder folds the difference into -180 to 180, so 270 and -90 count as the same
        // angle.
        EXPECT_NEAR(std::remainder(magnet->Body()->rotationZ() - angle, 360.f), 0, 0.01f);
        magnet->Destroy();
        EXPECT_TRUE(magnet->Rotating());
        // The index changes at once, while the body is still turning. Adding 3 modulo 4 steps back
        // by one without going negative: from 0 an anticlockwise magnet goes to 3.
        EXPECT_EQ(magnet->DirectionIndex(), (direction + (clockwise ? 1 : 3)) % 4);
        Frames(30);
        EXPECT_FALSE(magnet->Rotating());
        const Cell e = magnet->Direction();
        const float turned = std::atan2(float(e.y), float(e.x)) * 57.29578f - 90;
        EXPECT_NEAR(std::remainder(magnet->Body()->rotationZ() - turned, 360.f), 0, 0.01f);
        magnet->gameObject().SetActive(false);
        // The next seed puts its magnet in the same cell, so this one is switched off and its
        // booking removed.
        level->ClearOccupant({6, 5});
    }
}

TEST_F(BombersVariantsTest, AMagnetPullsTheFirstRestingBombWithAFreeCellBetween) {
    auto* level = PlayScene<BombersMagnetic>("BombersMagnetic");
    ASSERT_TRUE(level);
    Emptied();
    // The scene's own magnets are switched off so that a pull can come only from the one made
    // here.
    for (const auto& m : level->Magnets()) m->gameObject().SetActive(false);
    engine::Random::Seed(1);
    Magnet* magnet = level->CreateMagnet({6, 5});
    ASSERT_TRUE(magnet);
    const Cell d = magnet->Direction();
    // Counts cells from the magnet along its facing: 1 is the neighbour, 2 leaves one cell
    // between. The cases thus hold for whichever direction the seed draws.
    const auto cell = [&](int steps) { return Cell{6 + d.x * steps, 5 + d.y * steps}; };
    const auto bombAt = [&](int steps) {
        Bomb* bomb = level->GetBomb();
        bomb->Spawn(cell(steps), PawnOf(Players::Blue), nullptr);
        return bomb;
    };
    const auto brickAt = [&](int steps) {
        const Cell c = cell(steps);
        auto* brick = level->CreateBrick(c.x, c.y, {level->CalculateNearestGridPosition(0, 0), 0});
        level->SetOccupant(c, brick, brick);
    };
    const engine::Vec2 towards{float(-d.x), float(-d.y)};

    // One free cell between: pulled until it rests next to the magnet.
    Bomb* pulled = bombAt(2);
    Frames(2);
    EXPECT_TRUE(pulled->IsPunched());
    // The dot product with the unit vector pointing back at the magnet is positive only when the
    // bomb moves nearer.
    EXPECT_GT(pulled->Rigidbody()->velocity().x * towards.x + pulled->Rigidbody()->velocity().y * towards.y, 0);
    ASSERT_TRUE(RunUntil([&] { return !pulled->IsPunched(); }, 2));
    EXPECT_EQ(pulled->Grid(), cell(1));
    pulled->gameObject().SetActive(false);
    ClearAllBut(magnet);

    // Adjacent, behind a brick, or already sliding: no pull.
    struct Case {
        const char* name;
        int bombSteps;
        int brickSteps;  // 0: none
        bool sliding;
    };
    for (const Case& c : {Case{"adjacent", 1, 0, false}, Case{"behind a brick", 3, 2, false}, Case{"sliding", 2, 0, true}}) {
        SCOPED_TRACE(c.name);
        if (c.brickSteps) brickAt(c.brickSteps);
        Bomb* bomb = bombAt(c.bombSteps);
        // Swapping the components turns the facing by a right angle: (0, 1) becomes (1, 0). The
        // push is so slow that the bomb counts as sliding yet stays in its cell, and the speed
        // measured along the facing remains near zero.
        if (c.sliding) bomb->Push({d.y, d.x}, 0.001f);  // sideways, barely moving
        level->GridDirty(false);
        Frames(2);
        const auto v = bomb->Rigidbody()->velocity();
        EXPECT_LT(std::abs(v.x * towards.x + v.y * towards.y), 0.01f);
        // Bombs come from a pool, so the slide is ended before this one is put back, or the next
        // case might start with a moving bomb.
        bomb->Stop();
        bomb->gameObject().SetActive(false);
        ClearAllBut(magnet);
    }

    // While it turns it pulls nothing; after the turn it looks along its new facing.
    magnet->Destroy();
    // Read after the hit, this is already the new facing, although the magnet is still turning
    // towards it.
    const Cell e = magnet->Direction();
    Bomb* waiting = level->GetBomb();
    waiting->Spawn({6 + e.x * 2, 5 + e.y * 2}, PawnOf(Players::Blue), nullptr);
    Frames(1);
    EXPECT_FALSE(waiting->IsPunched());
    // The pull may begin only once the turn is over, which the check after this confirms on the
    // same frame.
    ASSERT_TRUE(RunUntil([&] { return waiting->IsPunched(); }, 1));
    EXPECT_FALSE(magnet->Rotating());
}

// ---- Planets. ----

TEST_F(BombersVariantsTest, PlanetsSpreadOverTheViewSortBySizeWrapAtBothEdgesAndFreezeWithTime) {
    struct Order {
        float size;
        int order;
    };
    // The order is -200 plus 100 times the size, so larger planets lie in front. Halves go to the
    // even number: 0.125 gives -187.5 and so -188, while 0.375 gives -162.5 and so -162.
    for (const Order o : {Order{1, -100}, Order{0, -200}, Order{0.5f, -150}, Order{0.125f, -188}, Order{0.375f, -162}})
        EXPECT_EQ(Planets::SortingOrder(o.size), o.order) << o.size;

    auto* level = PlayScene<BombersPanic>("BombersPanic");
    ASSERT_TRUE(level);
    Planets& planets = *level->planets;
    ASSERT_TRUE(planets.Initialized());
    ASSERT_EQ(planets.All().size(), 5u);
    const engine::Camera& camera = *engine::Camera::main();
    const engine::Vec2 size = planets.BackgroundSize();
    // The orthographic size is half the view's height, hence the factor 2; the width follows from
    // the aspect. The edge offset is added once to each side length, so half of it lies beyond
    // each edge.
    EXPECT_NEAR(size.y, planets.edgeOffset + 2 * camera.orthographicSize, 1e-4f);
    EXPECT_NEAR(size.x, planets.edgeOffset + 2 * camera.orthographicSize * camera.aspect(), 1e-4f);
    for (const auto& p : planets.All()) {
        const auto at = p.transform->localPosition();
        EXPECT_LE(std::abs(at.x), size.x / 2 + 1e-4f);
        EXPECT_LE(std::abs(at.y), size.y / 2 + 1e-4f);
        const float s = p.transform->localScale().x;
        EXPECT_EQ(p.transform->gameObject().GetComponent<engine::SpriteRenderer>()->sortingOrder, Planets::SortingOrder(s));
    }

    // Past the right edge it comes in at the left, past the bottom at the top.
    const auto& planet = planets.All()[0];
    // Both limits are passed in one step, so a single frame has to wrap x and y independently. The
    // 0.1 margins below leave room for that frame's drift.
    planet.transform->SetLocalPosition({size.x / 2 + 0.01f, -size.y / 2 - 0.01f, 0});
    Frames(1);
    const auto wrapped = planet.transform->localPosition();
    EXPECT_LT(wrapped.x, -size.x / 2 + 0.1f);
    EXPECT_GT(wrapped.y, size.y / 2 - 0.1f);

    // With the time scale at 0 the frames still run, but the planets must not move. It is set back
    // to 1 to show that they go on from where they stood.
    engine::Time::SetTimeScale(0);
    const auto still = planet.transform->localPosition();
    Frames(30);
    EXPECT_EQ(planet.transform->localPosition().x, still.x);
    EXPECT_EQ(planet.transform->localPosition().y, still.y);
    engine::Time::SetTimeScale(1);
    Frames(30);
    EXPECT_NE(planet.transform->localPosition().x, still.x);
}

// ---- Listed cells and the maps. ----

TEST_F(BombersVariantsTest, BadListedCellsAreLoggedAndSkipped) {
    auto* level = PlayScene<BombersMagnetic>("BombersMagnetic");
    ASSERT_TRUE(level);
    // One call of Check: the variant's `pillars` setting, whether the list is `solid`, the cells
    // given, those that must come back in order, and the text expected in the log.
    struct Case {
        const char* name;
        bool pillars;
        bool solid;
        std::vector<Cell> cells;
        std::vector<Cell> kept;
        const char* logged;  // null: nothing
    };
    const std::vector<Case> cases = {
        {"inside", true, true, {{2, 2}, {6, 4}}, {{2, 2}, {6, 4}}, nullptr},
        {"outside", false, false, {{13, 0}, {-1, 4}, {4, 4}}, {{4, 4}}, "cell [13, 0] lies outside the grid"},
        {"a start cell", false, true, {{1, 0}, {4, 4}}, {{4, 4}}, "cell [1, 0] is a start cell"},
        {"a start cell may be skipped", false, false, {{1, 0}}, {{1, 0}}, nullptr},
        {"a pillar", true, true, {{3, 3}}, {}, "cell [3, 3] is a pillar"},
        {"no pillars here", false, true, {{3, 3}}, {{3, 3}}, nullptr},
        {"twice", false, true, {{4, 4}, {4, 4}}, {{4, 4}}, "cell [4, 4] is listed twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        // Each case gets its own CellLists, because the object remembers solid cells between calls
        // and would report cell [4, 4] as a repeat in later cases.
        CellLists lists(*level, "BombersTestVariant", c.pillars);
        EXPECT_EQ(lists.Check("someCells", c.cells, c.solid), c.kept);
        // A case with a text only needs that line among those logged: "outside" names [13, 0] and
        // leaves the report for [-1, 4] unchecked. A null text demands an empty log.
        if (c.logged) {
            EXPECT_TRUE(Logged(std::string("BombersTestVariant: someCells ") + c.logged)) << (logged.empty() ? "" : logged[0]);
        } else {
            EXPECT_TRUE(logged.empty());
        }
    }
    // A cell in two solid lists of one variant is refused the second time.
    logged.clear();
    // The same object serves both lists here, since the repeat is noticed through what it kept
    // from the first call.
    CellLists lists(*level, "BombersTestVariant", true);
    lists.Check("magnetPositions", {{4, 4}}, true);
    EXPECT_TRUE(lists.Check("additionalBlockPositions", {{4, 4}}, true).empty());
    EXPECT_TRUE(Logged("additionalBlockPositions cell [4, 4] is listed twice"));
}

TEST_F(BombersVariantsTest, LabyrinthWallsTakeNoBrickAndTheStartsStayFree) {
    {
        auto* level = PlayScene<BombersLabyrinth>("BombersLabyrinth");
        ASSERT_TRUE(level);
        ASSERT_FALSE(level->AdditionalBlocks().empty());
        for (const Cell c : level->AdditionalBlocks()) {
            auto* block = dynamic_cast<Block*>(level->OccupantAt(c));
            // Two casts tell a wall from a brick: the occupant must be a Block and must not be a
            // Brick.
            ASSERT_TRUE(block) << c.x << "," << c.y;
            EXPECT_FALSE(dynamic_cast<Brick*>(block));
            EXPECT_FALSE(level->GridAt(c).walkable);
        }
        for (int x = 0; x < level->Width(); ++x)
            for (int y = 0; y < level->Height(); ++y)
                if (level->IsPlayerStartOrAdjacent(x, y)) {
                    // Walls and bricks are both ruled out, so every start cell and its neighbours
                    // must be wholly empty.
                    EXPECT_FALSE(level->OccupantAt({x, y})) << x << "," << y;
                }
    }
}

TEST_F(BombersVariantsTest, PanicKeepsItsSkippedCellsFreeAndItsOverlayShowsTheListsOnDemand) {
    {
        auto* level = PlayScene<BombersPanic>("BombersPanic");
        ASSERT_TRUE(level);
        for (const Cell c : level->skipPositions) EXPECT_FALSE(level->OccupantAt(c)) << c.x << "," << c.y;
        for (const Cell c : level->additionalBlockPositions) {
            auto* block = dynamic_cast<Block*>(level->OccupantAt(c));
            EXPECT_TRUE(block && !dynamic_cast<Brick*>(block));
        }
        // Fails only for a wall: an empty cell or a brick in [1, 1] passes.
        EXPECT_FALSE(dynamic_cast<Block*>(level->OccupantAt({1, 1})) && !dynamic_cast<Brick*>(level->OccupantAt({1, 1})));
        // The overlay is off in play; shown, it draws one square per listed cell.
        ListedCells& overlay = *level->listedCells;
        EXPECT_EQ(overlay.transform().childCount(), 0);
        overlay.Show(*level);
        // Shown twice on purpose: the count below must still be one square per cell, so a second
        // call may not add another set.
        overlay.Show(*level);
        EXPECT_EQ(overlay.transform().childCount(),
                  int(level->additionalBlockPositions.size() + level->skipPositions.size()));
        // The first child is a wall square, which ties the drawing order to the additional blocks
        // coming before the skipped cells.
        EXPECT_EQ(overlay.transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>()->color, ListedCells::Walls);
        EXPECT_FALSE(Logged("BombersPanic:"));  // the scene's own lists are sound
    }
}

TEST_F(BombersVariantsTest, LavaWithoutListedWallsHasNoInnerWalls) {
    {
        // Lava without listed walls has no inner walls at all, only bricks and free cells.
        auto* level = PlayScene<BombersLava>(EmptyLavaId);
        ASSERT_TRUE(level);
        for (int x = 0; x < level->Width(); ++x)
            for (int y = 0; y < level->Height(); ++y) {
                auto* occupant = level->OccupantAt({x, y});
                // Every cell of the grid is visited, so a single wall anywhere fails, with its
                // column and row in the message.
                EXPECT_TRUE(!occupant || dynamic_cast<Brick*>(occupant)) << x << "," << y;
            }
        EXPECT_TRUE(level->GridAt({1, 1}).walkable || dynamic_cast<Brick*>(level->OccupantAt({1, 1})));
    }
}

TEST_F(BombersVariantsTest, TheSharkSwimsByItselfAndHuntsNoOne) {
    auto* level = PlayScene<BombersLabyrinth>("BombersLabyrinth");
    ASSERT_TRUE(level);
    auto* shark = engine::World::FindObjectOfType<Games::Arena::Swimmer>();
    ASSERT_TRUE(shark);
    EXPECT_TRUE(shark->IsInitialized());
    const auto start = shark->Body()->position();
    // Two seconds of play. The distance is measured in a straight line from the start, so swimming
    // in a small circle back to it wouldn't pass.
    Frames(120);
    EXPECT_FALSE(shark->TargetsPrey());
    EXPECT_GT((shark->Body()->position() - start).Length(), 1);
}

} // namespace
} // namespace arena
