// Bombers' grid, map, bombs, pawn and level rules in the running app.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/audio/SoundType.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SortingLayers.h"
#include "tests/arena/BombersFixture.h"

namespace arena {
namespace {

using General::Common::SoundType;

TEST_F(BombersTest, CellsRoundHalfToEvenAndOutsideReadsAsAWallNeverWritten) {
    ASSERT_TRUE(PlayBombers({false, false}));
    auto& level = Level();
    ASSERT_EQ(level.Width(), 13);
    EXPECT_EQ(level.CalculateNearestGrid({0.5f, 0}).x, 6);
    EXPECT_EQ(level.CalculateNearestGrid({1.5f, 0}).x, 8);
    EXPECT_FLOAT_EQ(level.CalculateNearestGridPosition(6, 5).x, 0);
    EXPECT_FLOAT_EQ(level.CalculateNearestGridPosition(6, 5).y, 0);
    // Not clamped: a position past the edge gives a cell outside.
    EXPECT_EQ(level.CalculateNearestGrid({-7.f, 0}).x, -1);
    EXPECT_EQ(level.CalculateNearestGrid({-7.5f, 0}).x, -2);  // -1.5 rounds to even
    EXPECT_EQ(level.CalculateNearestGrid({0, 6}).y, 11);
    for (const Cell outside : {Cell{-1, 0}, Cell{13, 3}, Cell{4, -1}, Cell{4, 11}}) {
        auto* wall = level.OccupantAt(outside);
        ASSERT_TRUE(wall);
        EXPECT_FALSE(wall->CanDestroy());
        EXPECT_FALSE(level.GridAt(outside).walkable);
        level.ClearOccupant(outside);  // dropped
        EXPECT_TRUE(level.OccupantAt(outside));
    }
}

TEST_F(BombersTest, TheDangerMapFollowsTheBombsAsTheyLie) {
    ASSERT_TRUE(EmptyField());
    auto& level = Level();
    struct Case {
        const char* name;
        std::string row;
        int reachAfter;  // the owner's reach at the refresh
        std::string danger;
    };
    const std::vector<Case> cases = {
        {"a brick to the left stops the ray before it", "..bo.........", 2, "...xxx......."},
        {"a wall to the left", "..#o.........", 2, "...xxx......."},
        {"two bombs, one free cell between", "..o.o........", 2, "xxxxxxx......"},
        {"a reach raised after laying counts", "......o......", 3, "...xxxxxxx..."},
        {"the edge ends a ray", "o............", 2, "xxx.........."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearMap();
        PawnOf(Players::Blue).SetExplosionLength(2);
        const auto bombs = Lay(c.row, 4);
        PawnOf(Players::Blue).SetExplosionLength(c.reachAfter);
        Frames(1);  // the level's refresh, once a frame
        EXPECT_EQ(DangerRow(4), c.danger);
        for (Bomb* b : bombs) b->gameObject().SetActive(false);
    }
    // The column of a lone bomb in an open field, and a stale mark cleared once it is gone.
    ClearMap();
    PawnOf(Players::Blue).SetExplosionLength(2);
    auto bombs = Lay("......o......", 5);
    Frames(1);
    EXPECT_EQ(DangerColumn(6), "...xxxxx...");
    bombs[0]->gameObject().SetActive(false);
    level.ClearOccupant({6, 5});
    level.GridDirty(false);
    Frames(1);
    EXPECT_EQ(DangerColumn(6), "...........");
    EXPECT_EQ(DangerRow(5), ".............");
    // The occupant summary and the bots' copies are people-free here: no copies at all.
    EXPECT_FALSE(level.WithAIs());
    EXPECT_EQ(level.NativeGrid(), nullptr);
}

TEST_F(BombersTest, TheBlastWalksItsCrossAndChainsDepthFirst) {
    ASSERT_TRUE(EmptyField());
    auto& level = Level();
    Bomber& blue = PawnOf(Players::Blue);
    blue.SetExplosionLength(2);

    // An open cross: two cells each way; the lines reach 2 + startAdd and 2 + endAdd.
    int callbacks = 0;
    auto open = Lay("......o......", 5, Players::Blue, [&] { ++callbacks; });
    EXPECT_EQ(open[0]->GetExplosionLength({-1, 0}), 2);
    EXPECT_EQ(open[0]->GetExplosionLength({0, 1}), 2);
    const int before = level.BoomFrames();
    open[0]->Destroy();
    open[0]->Destroy();  // a second Destroy does nothing
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(level.OccupantAt({6, 5}));
    Frames(2);
    EXPECT_EQ(level.BoomFrames(), before + 1);

    // A brick to the left: L = 1, the brick breaks, the cell beyond is untouched; a wall: L = 0.
    ClearMap();
    Lay("....bb.......", 5);
    auto nextToBrick = Lay("......o......", 5);
    Brick* near = dynamic_cast<Brick*>(level.OccupantAt({5, 5}));
    ASSERT_TRUE(near);
    EXPECT_EQ(nextToBrick[0]->GetExplosionLength({-1, 0}), 1);
    EXPECT_FALSE(near->gameObject().activeSelf());
    EXPECT_FALSE(level.OccupantAt({5, 5}));
    EXPECT_TRUE(dynamic_cast<Brick*>(level.OccupantAt({4, 5})));
    nextToBrick[0]->gameObject().SetActive(false);
    ClearMap();
    Lay(".....#.......", 5);
    auto nextToWall = Lay("......o......", 5);
    EXPECT_EQ(nextToWall[0]->GetExplosionLength({-1, 0}), 0);
    EXPECT_TRUE(level.OccupantAt({5, 5}));
    nextToWall[0]->gameObject().SetActive(false);

    // A chain: B goes off whole inside A's right ray (its callback first), and the brick that
    // B broke on its way is gone before A's ray goes on.
    ClearMap();
    std::vector<char> order;
    auto a = Lay("...o........", 5, Players::Blue, [&] { order.push_back('A'); });
    auto b = Lay("....o.......", 5, Players::Blue, [&] { order.push_back('B'); });
    Lay("......b......", 5);
    const int booms = level.BoomFrames();
    a[0]->Destroy();
    EXPECT_EQ(std::string(order.begin(), order.end()), "BA");
    Frames(1);
    EXPECT_EQ(level.BoomFrames(), booms + 1);  // two blasts, one sound
    EXPECT_FALSE(level.OccupantAt({6, 5}));
    EXPECT_FALSE(b[0]->IsActive());

    // The reach has no upper bound: a long one runs to the edge.
    ClearMap();
    blue.SetExplosionLength(20);
    auto far = Lay("......o......", 5);
    EXPECT_EQ(far[0]->GetExplosionLength({-1, 0}), 6);
    EXPECT_EQ(far[0]->GetExplosionLength({0, 1}), 5);
    far[0]->gameObject().SetActive(false);
    blue.SetExplosionLength(2);

    // The lines of the effect span the open cross.
    ClearMap();
    auto shown = Lay("......o......", 5);
    shown[0]->Destroy();
    Games::Bomber::BombExplosionEffect* effect = nullptr;
    for (auto& e : level.poolsParent->children())
        if (auto* fx = e->gameObject().GetComponent<Games::Bomber::BombExplosionEffect>(); fx && fx->IsActive()) effect = fx;
    ASSERT_TRUE(effect);
    Frames(1);
    EXPECT_FLOAT_EQ(effect->horizontalLine.body->localPosition().x, -2.5f);
    EXPECT_FLOAT_EQ(effect->verticalLine.body->localPosition().y, 2.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(effect->horizontalLine.body->localPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(effect->verticalLine.body->localPosition().y, -2.5f);
}

TEST_F(BombersTest, TheMapHasItsRingPillarsLayeredBricksAndFreeCorners) {
    ASSERT_TRUE(PlayBombers({false, false}));
    auto& level = Level();
    int pillars = 0, bricks = 0;
    for (int x = 0; x < 13; ++x)
        for (int y = 0; y < 11; ++y) {
            auto* occupant = level.OccupantAt({x, y});
            if (level.IsPlayerStartOrAdjacent(x, y)) {
                EXPECT_FALSE(occupant) << x << "," << y;
            }
            if (dynamic_cast<Brick*>(occupant)) ++bricks;
            else if (dynamic_cast<Block*>(occupant)) ++pillars;
        }
    EXPECT_EQ(pillars, 30);
    // A quarter of the 101 free cells stay open, by the draw.
    EXPECT_GT(bricks, 55);
    EXPECT_LT(bricks, 95);
    // The ring: 15 x 13 minus the inside.
    EXPECT_EQ(int(level.blocksParent->children().size()), 15 * 13 - 13 * 11 + 30);

    // Without the draw every free cell gets a brick.
    ClearMap();
    level.useRandom = false;
    level.GenerateBricks();
    bricks = 0;
    int starts = 0;
    for (int x = 0; x < 13; ++x)
        for (int y = 0; y < 11; ++y) {
            bricks += dynamic_cast<Brick*>(level.OccupantAt({x, y})) != nullptr;
            starts += level.IsPlayerStartOrAdjacent(x, y);
        }
    EXPECT_EQ(bricks, 101);
    EXPECT_EQ(starts, 12);

    // The layers are drawn back to front: lower faces, then the tops and pawns, then flights.
    EXPECT_LT(engine::SortingLayers::IndexOf("Ground"), engine::SortingLayers::IndexOf("Down"));
    EXPECT_LT(engine::SortingLayers::IndexOf("Middle"), engine::SortingLayers::IndexOf("Default"));
    EXPECT_LT(engine::SortingLayers::IndexOf("Default"), engine::SortingLayers::IndexOf("Flight"));
    // Three layers without the middle shading, four with it.
    const auto origin = engine::Vec3{level.CalculateNearestGridPosition(0, 0), 0};
    for (bool useDouble : {false, true}) {
        level.useDouble = useDouble;
        Brick* brick = level.CreateBrick(3, 3, origin);
        std::vector<engine::SpriteRenderer*> layers;
        brick->gameObject().GetComponentsInChildren(layers, true);
        EXPECT_EQ(int(layers.size()), useDouble ? 4 : 3);
        for (auto* r : layers)
            if (r->gameObject().Name() == "Down") {
                EXPECT_EQ(r->sortingLayerName, "Down");
                EXPECT_EQ(r->color.r, brick->backColor.r);
            }
    }
}

TEST_F(BombersTest, PickupsAreDrawnByWeightAndSpawnedOnFreeCellsOnceTheBricksAreGone) {
    ASSERT_TRUE(PlayBombers({false, false}));
    auto& level = Level();
    // Weighted draws.
    level.bonusWeights = {{BonusType::Power, 1}, {BonusType::None, 1}};
    int power = 0;
    for (int i = 0; i < 4000; ++i) power += level.GetBonusType() == BonusType::Power;
    EXPECT_NEAR(power / 4000.0, 0.5, 0.04);
    level.bonusWeights = {{BonusType::Bomb, 0}, {BonusType::Power, 0}};
    EXPECT_EQ(level.GetBonusType(), BonusType::Bomb);  // r = 0 ends at the first row
    level.bonusWeights = {};
    EXPECT_EQ(level.GetBonusType(), BonusType::Power);

    // No brick left: the next refresh sets the spawner off in that same tick, away from pawns,
    // those that went out included; a cell with a pickup may get another.
    level.bonusWeights = {{BonusType::SpeedUp, 1}};
    ClearMap();
    Put(Players::Blue, {0, 0});
    Put(Players::Green, {12, 10});
    EXPECT_TRUE(level.shown.empty());
    level.GridDirty(false);
    Frames(1);
    EXPECT_TRUE(level.NoBricks());
    ASSERT_EQ(level.shown.size(), 1u);
    for (Players c : {Players::Blue, Players::Green})
        EXPECT_GT(engine::Vec2::Distance(level.shown[0].at.xy(), PawnOf(c).Body()->position().xy()), level.bonusMinDistance);
    EXPECT_GE(level._nextBonusSpawn, 2);
    EXPECT_LE(level._nextBonusSpawn, 10);
    // Candidates: only cells farther than the distance from every pawn.
    level.bonusMinDistance = 30;
    level._nextBonusSpawn = 0;
    level.BonusControl(0.01f);
    EXPECT_EQ(level.shown.size(), 1u);
    // A cell that holds a pickup already still counts as free.
    level.bonusMinDistance = 3;
    for (int x = 0; x < level.Width(); ++x)
        for (int y = 0; y < level.Height(); ++y) level.MutableGridAt({x, y})->bonus = true;
    level._nextBonusSpawn = 0;
    level.BonusControl(0.01f);
    ASSERT_EQ(level.shown.size(), 2u);
    // A broken brick draws once.
    Lay("....b........", 5);
    dynamic_cast<Brick*>(level.OccupantAt({4, 5}))->Destroy();
    EXPECT_EQ(level.shown.size(), 3u);
}

TEST_F(BombersTest, BombsLieTheirFuseOutInGameTimeAndOnlyTheNearestWalksOff) {
    ASSERT_TRUE(PlayBombers({false, false}));
    auto& level = Level();
    ClearMap();
    Put(Players::Blue, {4, 4});
    Put(Players::Green, {8, 8});
    Frames(1);
    // Green stands a little off the centre of Blue's cell: both are in it, Blue is nearer.
    PawnOf(Players::Green).RigidBody()->SetPosition(level.CalculateNearestGridPosition(4, 4) + engine::Vec2{0.3f, 0});
    engine::Physics2D::SyncTransforms();
    auto bombs = Lay("....o........", 4);
    ASSERT_TRUE(bombs[0]->IgnoredPlayer());
    EXPECT_EQ(bombs[0]->IgnoredPlayer()->player, Players::Blue);
    Frames(10);
    // Green was pushed out of the bomb at once; Blue may still overlap it.
    const auto bombAt = bombs[0]->Rigidbody()->position();
    EXPECT_GT(engine::Vec2::Distance(PawnOf(Players::Green).RigidBody()->position(), bombAt), 0.7f);
    ASSERT_TRUE(bombs[0]->IgnoredPlayer());
    EXPECT_LT(engine::Vec2::Distance(PawnOf(Players::Blue).RigidBody()->position(), bombAt), 0.75f);

    // A pause holds the fuse.
    Screen()->Pause(true);
    Frames(400);
    EXPECT_TRUE(bombs[0]->IsActive());
    Screen()->Pause(false);
    PutAway(Players::Blue);
    PutAway(Players::Green);
    ASSERT_TRUE(RunUntil([&] { return !bombs[0]->IsActive(); }, 10));
}

TEST_F(BombersTest, ThrownSlidPulledAndCarriedBombsBookOnlyFreeCells) {
    ASSERT_TRUE(EmptyField());
    auto& level = Level();
    Bomber& blue = PawnOf(Players::Blue);

    // A throw onto an occupied cell explodes on landing; onto a free one it lies with a new fuse.
    Lay("........b....", 2);
    Bomb* thrown = level.GetBomb();
    thrown->Fly({2, 2}, {8, 2}, blue);
    EXPECT_FALSE(level.OccupantAt({2, 2}));
    ASSERT_TRUE(RunUntil([&] { return !thrown->IsActive(); }, 3));
    EXPECT_FALSE(level.OccupantAt({8, 2}));  // the brick broke
    thrown = level.GetBomb();
    thrown->Fly({2, 2}, {6, 2}, blue);
    Screen()->Pause(true);
    Frames(60);
    EXPECT_TRUE(thrown->IsFlying());  // a pause holds the flight too
    Screen()->Pause(false);
    ASSERT_TRUE(RunUntil([&] { return !thrown->IsFlying(); }, 10));
    EXPECT_TRUE(thrown->IsActive());
    EXPECT_EQ(level.OccupantAt({6, 2}), thrown);
    thrown->gameObject().SetActive(false);
    level.ClearOccupant({6, 2});

    // A slide books the next cell only when it is free; else the bomb stays booked where it was.
    auto slid = Lay("...o.........", 6);
    Lay("....b........", 6);
    slid[0]->Push({1, 0}, 5);
    slid[0]->Rigidbody()->SetPosition(level.CalculateNearestGridPosition(4, 6));
    slid[0]->FixedUpdate();
    EXPECT_EQ(level.OccupantAt({3, 6}), slid[0]);
    EXPECT_EQ(slid[0]->Grid(), (Cell{3, 6}));
    level.ClearOccupant({3, 6});  // something else took the old cell over: it is not cleared by the move
    Lay("...b.........", 6);
    dynamic_cast<Brick*>(level.OccupantAt({4, 6}))->gameObject().SetActive(false);
    level.ClearOccupant({4, 6});
    slid[0]->FixedUpdate();
    EXPECT_EQ(level.OccupantAt({4, 6}), slid[0]);
    EXPECT_TRUE(dynamic_cast<Brick*>(level.OccupantAt({3, 6})));
    slid[0]->Stop();
    slid[0]->gameObject().SetActive(false);

    // Magnets: one report pulls; of distances 1 and 2 the nearer pulls; two equal ones cancel.
    struct Case {
        std::vector<Games::Bomber::MagnetInfo> reports;
        engine::Vec2 velocity;
    };
    const std::vector<Case> cases = {
        {{{{1, 0}, 2}}, {8, 0}},
        {{{{0, 1}, 1}, {{1, 0}, 2}}, {0, 8}},
        {{{{0, 1}, 2}, {{0, -1}, 2}}, {0, 0}},
    };
    for (const auto& c : cases) {
        ClearMap();
        auto pulled = Lay("......o......", 5);
        for (const auto& r : c.reports) pulled[0]->AddMagnet(r);
        EXPECT_EQ(pulled[0]->Rigidbody()->velocity(), engine::Vec2{});
        Frames(1);
        EXPECT_EQ(pulled[0]->Rigidbody()->velocity(), c.velocity);
        pulled[0]->Stop();
        pulled[0]->gameObject().SetActive(false);
    }
}

TEST_F(BombersTest, AnObstacleTheGridDoesNotKnowIsWarnedAboutAndDeactivated) {
    ASSERT_TRUE(EmptyField());
    auto& level = Level();
    level.RefreshGrid();
    Brick* stray = level.CreateBrick(5, 5, {level.CalculateNearestGridPosition(0, 0), 0});  // never recorded
    auto bombs = Lay("....o........", 5);
    engine::Collision2D touch;
    touch.collider = stray->collider2d.Get();
    bombs[0]->OnCollisionEnter2D(touch);
    EXPECT_FALSE(stray->gameObject().activeSelf());
    EXPECT_TRUE(Logged("Have IDestroy object at empty grid position!"));
}

TEST_F(BombersTest, ThePawnWalksPastItsDeadZoneAndLaysBombsWithinItsLimit) {
    ASSERT_TRUE(EmptyField());
    auto& level = Level();
    Put(Players::Blue, {6, 4});
    Bomber& blue = PawnOf(Players::Blue);
    auto* joystick = blue.GetJoystick();
    ASSERT_TRUE(joystick);
    EXPECT_EQ(joystick->Type(), General::Enums::JoystickType::Drag);

    joystick->OnDownEvent.Invoke();
    joystick->OnDragEvent.Invoke({0.05f, 0});
    Frames(10);
    EXPECT_FALSE(blue.IsMoving());
    EXPECT_FALSE(blue.GetAvatar()->GetAnimator()->parameters.GetBool("Run"));
    joystick->OnDragEvent.Invoke({0.2f, 0});
    Frames(3);
    EXPECT_TRUE(blue.IsMoving());
    EXPECT_NEAR(blue.RigidBody()->velocity().x, 4, 0.01f);  // full speed past the dead zone
    EXPECT_TRUE(blue.GetAvatar()->GetAnimator()->parameters.GetBool("Run"));
    // Facing right: the up axis points right.
    EXPECT_NEAR(blue.transform().up().x, 1, 0.01f);
    // A tap: the down clears the walk, the click lays a bomb on the pawn's cell.
    joystick->OnUpEvent.Invoke();
    Put(Players::Blue, {6, 4});
    joystick->OnDownEvent.Invoke();
    EXPECT_EQ(blue.Direction(), engine::Vec2{});
    joystick->OnUpEvent.Invoke();
    joystick->OnClickEvent.Invoke();
    EXPECT_EQ(blue.BombCount(), 1);
    ASSERT_TRUE(dynamic_cast<Bomb*>(level.OccupantAt({6, 4})));
    // Standing on it, and at the limit: nothing more.
    blue.SetBombMax(2);
    blue.Click();
    EXPECT_EQ(blue.BombCount(), 1);
    blue.SetBombMax(1);
    Put(Players::Blue, {6, 6});
    blue.Click();
    EXPECT_EQ(blue.BombCount(), 1);
    // After the explosion the count is back and the next tap lays again.
    PutAway(Players::Blue);
    ASSERT_TRUE(RunUntil([&] { return blue.BombCount() == 0; }, 5));
    Put(Players::Blue, {6, 6});
    blue.Click();
    EXPECT_EQ(blue.BombCount(), 1);

    // Speed pickups clamp to 1 .. 2 x speed; kicks go at speed + 1 per push, at most 10.
    for (auto [set, expect] : std::vector<std::pair<float, float>>{{3, 3}, {0.2f, 1}, {8, 8}, {12, 8}}) {
        blue.SetSpeed(set);
        EXPECT_FLOAT_EQ(blue.Speed(), expect);
    }
    blue.SetSpeed(2);
    EXPECT_NEAR(blue.GetAvatar()->GetAnimator()->parameters.GetFloat("RunSpeed"), 0.5f, 0.001f);
    std::vector<float> kicks;
    for (int i = 0; i < 8; ++i) {
        blue.SetCanPush(true);
        kicks.push_back(blue.KickSpeed());
    }
    EXPECT_EQ(kicks, (std::vector<float>{5, 6, 7, 8, 9, 10, 10, 10}));
    for (int i = 0; i < 10; ++i) blue.SetCanPush(false);
    EXPECT_FALSE(blue.CanPush());

    EXPECT_EQ(Bomber::DeathVoice(Players::Blue, Players::Blue), SoundType::VoiceOh);
    EXPECT_EQ(Bomber::DeathVoice(Players::Blue, Players::Red), SoundType::VoiceNo);
}

TEST_F(BombersTest, APawnKicksOnlyItsOwnBombsItFaces) {
    ASSERT_TRUE(EmptyField());
    auto& level = Level();
    Bomber& blue = PawnOf(Players::Blue);
    blue.SetCanPush(true);
    auto own = Lay("......o......", 4);
    auto rival = Lay("......o......", 8, Players::Green);
    // Walk right into the own bomb from its left: it slides away at 5.
    Put(Players::Blue, {4, 4});
    blue.SetDirection({1, 0});
    ASSERT_TRUE(RunUntil([&] { return own[0]->IsPunched(); }, 2));
    EXPECT_NEAR(own[0]->Rigidbody()->velocity().x, 5, 0.01f);
    EXPECT_TRUE(blue.IsPunching());
    // A contact with an own bomb behind the pawn kicks nothing and raises no events; without
    // the push ability the same contact is an ordinary touch.
    own[0]->Stop();
    blue.SetDirection({-1, 0});
    Frames(12);  // the kick pose is over; it faces left
    blue.SetDirection({});
    ASSERT_NEAR(blue.transform().up().x, -1, 0.01f);
    Put(Players::Blue, own[0]->Grid() + Cell{-1, 0});  // the bomb on its right, behind it
    int refreshes = 0;
    blue.OnForceRefresh.Subscribe([&refreshes] { ++refreshes; });
    engine::Collision2D touch;
    touch.collider = own[0]->collider2d.Get();
    blue.OnCollisionEnter2D(touch);
    EXPECT_FALSE(own[0]->IsPunched());
    EXPECT_EQ(refreshes, 0);
    blue.SetCanPush(false);
    blue.OnCollisionEnter2D(touch);
    EXPECT_EQ(refreshes, 1);
    blue.SetCanPush(true);

    // The rival's bomb stops the pawn and never moves.
    blue.SetDirection({});
    Put(Players::Blue, {4, 8});
    blue.SetDirection({1, 0});
    Frames(60);
    EXPECT_FALSE(rival[0]->IsPunched());
    EXPECT_LT(blue.RigidBody()->position().x, level.CalculateNearestGridPosition(6, 8).x - 0.6f);
}

TEST_F(BombersTest, OutsCreditKillsShareOneBlastsTimeAndRankByTimeThenKills) {
    // Three people: Red's bomb catches Blue and Green in one blast, and Red with them.
    auto* m = PlayBombers({false, false, false});
    ASSERT_TRUE(m);
    auto& level = Level();
    ClearMap();
    Put(Players::Blue, {5, 5});
    Put(Players::Green, {7, 5});
    Put(Players::Red, {6, 3});
    Frames(30);
    auto bombs = Lay("......o......", 5, Players::Red);
    PawnOf(Players::Red).SetExplosionLength(2);
    bombs[0]->Destroy();
    for (const auto& seat : level.Seats()) EXPECT_TRUE(seat.dead);
    EXPECT_EQ(level.FindSeat(Players::Red)->kills, 3);  // its own out counts too
    EXPECT_FLOAT_EQ(level.FindSeat(Players::Blue)->time, level.FindSeat(Players::Red)->time);
    EXPECT_FALSE(PawnOf(Players::Blue).gameObject().activeSelf());
    RunToHandOver(m);
    ASSERT_EQ(Games(m), 1u);
    const Game& game = LastGame(m);
    EXPECT_EQ(RankOf(game, Players::Red), 0);  // more kills at the same time
    EXPECT_EQ(RankOf(game, Players::Blue), 1);
    EXPECT_EQ(RankOf(game, Players::Green), 1);
}

TEST_F(BombersTest, TheLastSeatStandingWinsAndALateFuseBooksNothing) {
    auto* m = PlayBombers({false, false});
    ASSERT_TRUE(m);
    auto& level = Level();
    ClearMap();
    Put(Players::Blue, {2, 2});
    Put(Players::Green, {10, 8});
    Frames(30);
    // Blue goes out; a bomb of Green's still lies by Green when the match ends.
    auto late = Lay("..........o..", 8, Players::Green);
    auto first = Lay("..o..........", 2, Players::Blue);
    first[0]->Destroy();
    // A dead pawn's stale tap, as its joystick fades out, is refused.
    PawnOf(Players::Blue).Click();
    EXPECT_EQ(PawnOf(Players::Blue).BombCount(), 0);
    Frames(1);
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Ended; }, 3));
    const auto& green = *level.FindSeat(Players::Green);
    EXPECT_FALSE(green.dead);
    EXPECT_FLOAT_EQ(green.time, level.Timer() + 100);
    late[0]->Destroy();
    EXPECT_FALSE(green.dead);  // booked nothing
    EXPECT_TRUE(PawnOf(Players::Green).Dead());
    EXPECT_FALSE(PawnOf(Players::Green).gameObject().activeSelf());
    EXPECT_FALSE(Screen()->IsSkipShowed());
    RunToHandOver(m);
    ASSERT_EQ(Games(m), 1u);
    const Game& game = LastGame(m);
    EXPECT_EQ(RankOf(game, Players::Green), 0);
    EXPECT_EQ(RankOf(game, Players::Blue), 1);
    EXPECT_EQ(game.FindPlayer(Players::Green)->result, "Winner!");
}

TEST_F(BombersTest, BotsAreStoppedBeforeTheCopiesGoAtTheEndAndAtDestruction) {
    // A person and two bots: the copies exist; at the end the bots stop while they still do.
    auto* m = PlayBombers({false, true, true});
    ASSERT_TRUE(m);
    auto& level = Level();
    ASSERT_TRUE(level.WithAIs());
    ASSERT_TRUE(level.NativeGrid());
    EXPECT_EQ(level.NativeGrid()->size(), 13u * 11u);
    // Cell (x, y) at y W + x.
    EXPECT_EQ((*level.NativeGrid())[std::size_t(1 * 13 + 1)].walkable, level.GridAt({1, 1}).walkable);
    EXPECT_FALSE((*level.NativeDestroyGrid())[std::size_t(1 * 13 + 1)].nullable);  // a pillar
    level.EndGame(0.1f);
    for (Players c : {Players::Green, Players::Red}) {
        auto* bot = dynamic_cast<TestBomberAI*>(level.FindBot(c));
        EXPECT_EQ(bot->stops, 1);
        EXPECT_TRUE(bot->copiesAtStop);
    }
    EXPECT_EQ(level.NativeGrid(), nullptr);
    level.Dispose();  // again: nothing
    RunToHandOver(m);
}

TEST_F(BombersTest, ALevelDestroyedMidMatchStopsItsBotsBeforeFreeingTheCopies) {
    ASSERT_TRUE(PlayBombers({false, true}));
    auto* bot = dynamic_cast<TestBomberAI*>(Level().FindBot(Players::Green));
    ASSERT_TRUE(bot);
    engine::Ref<TestBomberAI> kept(bot);
    engine::World::Destroy(&Level().gameObject());
    Frames(1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->stops, 1);
    EXPECT_TRUE(kept->copiesAtStop);
}

TEST_F(BombersTest, BadSceneDataIsLoggedAndPlaysOnSafely) {
    // A speed below the lowest is raised; a seat without its bot takes no part.
    TestBombers::pawnSpeed = 0.3f;
    TestBombers::withoutGreenBot = true;
    ASSERT_TRUE(PlayBombers({false, false, false}));
    EXPECT_TRUE(Logged("speed 0.3 is below 0.5"));
    EXPECT_TRUE(Logged("the Green seat cannot play"));
    EXPECT_FLOAT_EQ(PawnOf(Players::Blue).speed, 0.5f);
    EXPECT_EQ(Level().Seats().size(), 2u);
    EXPECT_FALSE(Level().FindSeat(Players::Green));

    // An error in the refresh stops it, is logged and reported; play goes on.
    class Faulty : public engine::Behaviour, public Games::Bomber::IDestroy {
    public:
        engine::GameObject* Object() override { return &gameObject(); }
        bool CanDestroy() const override { throw std::runtime_error("broken occupant"); }
        void Destroy() override {}
    };
    auto* faulty = engine::GameObject::Create("Faulty")->AddComponent<Faulty>();
    Level().SetOccupant({4, 4}, faulty, faulty);
    Level().RefreshGrid();
    EXPECT_TRUE(Logged("Have error in PrepareMainGrids! Message: broken occupant"));
    EXPECT_FALSE(Level().NoBricks());
    // An occupant whose object is gone reads as empty.
    engine::World::Destroy(&faulty->gameObject());
    Frames(1);
    EXPECT_FALSE(Level().OccupantAt({4, 4}));
}

} // namespace
} // namespace arena
