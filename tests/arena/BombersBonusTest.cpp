// Bombers' pickups and ice blocks on an empty field.
#include <string>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "games/arena/bombers/Bonus.h"
#include "games/arena/bombers/Ice.h"
#include "tests/arena/BombersFixture.h"

namespace arena {
namespace {

using Games::Bomber::Bonus;
using Games::Bomber::Ice;

class BombersBonusTest : public BombersTest {
protected:
    // A pickup of this kind on a cell, fully grown.
    static Bonus& Show(Cell cell, BonusType type) {
        auto& level = Level();
        Bonus* bonus = level.GetBonus();
        bonus->Spawn({level.CalculateNearestGridPosition(cell), 0}, type);
        return *bonus;
    }
    static Ice* IceAt(Cell cell) { return dynamic_cast<Ice*>(Level().OccupantAt(cell)); }
    // Four people: Blue picks, the others are its rivals.
    bool FourOnEmptyField() {
        if (!PlayBombers({false, false, false, false})) return false;
        ClearMap();
        for (Players p : {Players::Blue, Players::Green, Players::Red, Players::Pink}) PutAway(p);
        return true;
    }
};

TEST_F(BombersBonusTest, EachKindGivesItsEffectMarksTheGridAndHasItsVoiceThreshold) {
    ASSERT_TRUE(EmptyField());
    auto& level = Level();
    Bomber& blue = PawnOf(Players::Blue);
    struct Row {
        BonusType type;
        bool flagged;
        int threshold;
    };
    const std::vector<Row> rows = {{BonusType::Power, true, 91},  {BonusType::Bomb, true, 91},
                                   {BonusType::Push, true, 76},   {BonusType::SpeedUp, true, 76},
                                   {BonusType::SpeedDown, false, 26}, {BonusType::Ice, true, 51},
                                   {BonusType::Triple, true, 26}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.type));
        const Cell cell{4, 4};
        level._gridIsDirty = false;
        Bonus& bonus = Show(cell, r.type);
        EXPECT_EQ(level.GridAt(cell).bonus, r.flagged);
        EXPECT_TRUE(level._gridIsDirty);
        EXPECT_EQ(Bonus::VoiceThreshold(r.type), r.threshold);
        const int reach = blue.ExplosionLength(), bombs = blue.BombMax();
        const float speed = blue.Speed();
        const bool push = blue.CanPush();
        level._gridIsDirty = false;
        bonus.Apply(blue);
        EXPECT_FALSE(bonus.IsActive());
        EXPECT_FALSE(level.GridAt(cell).bonus);
        EXPECT_TRUE(level._gridIsDirty);
        EXPECT_EQ(blue.ExplosionLength(), reach + (r.type == BonusType::Power));
        EXPECT_EQ(blue.BombMax(), bombs + (r.type == BonusType::Bomb));
        EXPECT_EQ(blue.CanPush(), push || r.type == BonusType::Push);
        const float dv = r.type == BonusType::SpeedUp ? 0.5f : r.type == BonusType::SpeedDown ? -0.5f : 0;
        EXPECT_FLOAT_EQ(blue.Speed(), speed + dv);
    }
    // Taking one of two pickups on a cell clears the flag for both.
    Show({6, 6}, BonusType::Power);
    Bonus& second = Show({6, 6}, BonusType::Bomb);
    second.Apply(blue);
    EXPECT_FALSE(level.GridAt({6, 6}).bonus);
}

TEST_F(BombersBonusTest, TwoPawnsEnteringOnePickupInOneStepTakeItOnce) {
    ASSERT_TRUE(EmptyField());
    Bomber& blue = PawnOf(Players::Blue);
    Bomber& green = PawnOf(Players::Green);
    Show({4, 4}, BonusType::Power);
    Frames(20);  // grown in
    Put(Players::Blue, {4, 4});
    Put(Players::Green, {4, 4});
    Frames(3);
    EXPECT_EQ(blue.ExplosionLength() + green.ExplosionLength(), 2 + 2 + 1);
}

TEST_F(BombersBonusTest, IceFreezesRivalsInSharedBlocksSparesThePickerAndRenewsAHold) {
    ASSERT_TRUE(FourOnEmptyField());
    auto& level = Level();
    // Green and Red share a cell with the picker; Pink stands alone.
    Put(Players::Blue, {2, 2});
    Put(Players::Green, {2, 2});
    Put(Players::Red, {2, 2});
    Put(Players::Pink, {8, 6});
    Bonus& bonus = Show({2, 2}, BonusType::Ice);
    bonus.ApplyIce(PawnOf(Players::Blue));
    Ice* shared = IceAt({2, 2});
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->IcedBombers().size(), 2u);
    EXPECT_FALSE(PawnOf(Players::Blue).Iced());
    EXPECT_TRUE(PawnOf(Players::Green).Iced());
    EXPECT_TRUE(PawnOf(Players::Red).Iced());
    ASSERT_TRUE(IceAt({8, 6}));
    EXPECT_TRUE(PawnOf(Players::Pink).Iced());

    Frames(120);  // two seconds held
    EXPECT_GT(shared->Timer(), 1.9f);
    Show({2, 2}, BonusType::Ice).ApplyIce(PawnOf(Players::Blue));
    EXPECT_LT(shared->Timer(), 0.1f);  // started over
    EXPECT_EQ(shared->IcedBombers().size(), 2u);
    Frames(4 * 60);
    EXPECT_TRUE(shared->IsActive());
    EXPECT_TRUE(IceAt({8, 6}));  // every frozen rival's block starts over
    EXPECT_TRUE(PawnOf(Players::Pink).Iced());
    Frames(90);
    EXPECT_FALSE(shared->IsActive());
    EXPECT_FALSE(IceAt({8, 6}));
    EXPECT_FALSE(PawnOf(Players::Pink).Iced());
    EXPECT_FALSE(PawnOf(Players::Green).Iced());
    EXPECT_FALSE(level.OccupantAt({2, 2}));
}

TEST_F(BombersBonusTest, AFrozenRivalOnItsBombGoesOutAndTheBombExplodesOnce) {
    ASSERT_TRUE(FourOnEmptyField());
    auto& level = Level();
    Put(Players::Green, {4, 4});
    int explosions = 0;
    Lay("....o", 4, Players::Green, [&explosions] { ++explosions; });
    Show({0, 0}, BonusType::Ice).ApplyIce(PawnOf(Players::Blue));
    Ice* ice = IceAt({4, 4});
    ASSERT_TRUE(ice);
    const int booms = level.BoomFrames();
    RunUntil([&] { return explosions > 0; }, 4);
    Frames(10);
    EXPECT_EQ(explosions, 1);
    EXPECT_FALSE(ice->IsActive());
    EXPECT_TRUE(PawnOf(Players::Green).Dead());
    EXPECT_EQ(level.BoomFrames(), booms + 1);
}

TEST_F(BombersBonusTest, ABlastBreaksAFadingBlockAndPutsItsPawnOut) {
    ASSERT_TRUE(FourOnEmptyField());
    auto& level = Level();
    Put(Players::Green, {4, 4});
    Show({0, 0}, BonusType::Ice).ApplyIce(PawnOf(Players::Blue));
    Ice* ice = IceAt({4, 4});
    ASSERT_TRUE(ice);
    Frames(int(4.85f * 60));  // into the fade
    ASSERT_TRUE(ice->IsActive());
    auto bombs = Lay("......o", 4);
    bombs[0]->Destroy();
    EXPECT_FALSE(ice->IsActive());
    EXPECT_FALSE(level.OccupantAt({4, 4}));
    EXPECT_TRUE(PawnOf(Players::Green).Dead());
    EXPECT_FALSE(PawnOf(Players::Green).Iced());
}

TEST_F(BombersBonusTest, TripleLandsOnTheFirstFreeNeighbourElseOnTheOccupiedCell) {
    ASSERT_TRUE(FourOnEmptyField());
    auto& level = Level();
    // Green on a bomb with a brick to its left: the bomb goes up. Red on a bomb boxed in: it
    // lands on the bomb. Pink on a free cell: on Pink.
    Put(Players::Green, {4, 4});
    Lay("...bo", 4, Players::Green);
    Put(Players::Red, {8, 8});
    Lay("#######bob", 8, Players::Red);
    Lay("########b", 9);
    Lay("########b", 7);
    Put(Players::Pink, {10, 2});
    Show({0, 0}, BonusType::Triple).ApplyTriple(PawnOf(Players::Blue));
    // Thrown bombs land with a full fuse where they were aimed; the grid records them there.
    RunUntil([] { return false; }, 1.5);
    EXPECT_TRUE(dynamic_cast<Bomb*>(level.OccupantAt({4, 5})));
    EXPECT_TRUE(dynamic_cast<Bomb*>(level.OccupantAt({10, 2})));
    EXPECT_TRUE(PawnOf(Players::Red).Dead());  // landed on its bomb: both blew at once
}

} // namespace
} // namespace arena
