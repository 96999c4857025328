// Memory as played: cards turned by taps through their colliders, pairs keeping the turn,
// mismatches passing it while the cards turn back, a card turned again during its unflip, the
// last pair ending play, and whole games of bots headless.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "TableFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/memory/Card.h"
#include "games/table/memory/Memory.h"

using namespace table_test;
using Games::Memory::Card;
using Games::Memory::Memory;

namespace {

// Each test seats its players first, then calls Load and plays by TapCard and Run, so animations
// and rules advance only as the test lets time pass.
class MemoryLevelTest : public TableTest {
protected:
    Memory* Load() {
        // A frame runs between building the scene and looking the level up, and play starts only
        // after that. When the level found is not a Memory the result is null, so a test that goes
        // on to use it has to have a real one.
        LoadScene("Memory", &Games::Memory::BuildMemory);
        Frame();
        auto* level = dynamic_cast<Memory*>(Games::Level::Existing());
        if (level) level->StartGame();
        return level;
    }
    // A person's tap on a card; true when the card began to turn.
    static bool TapCard(Memory* level, int idx) {
        // No frame runs between the two readings, so the match count has to rise inside the Touch
        // call itself for the tap to count as taken.
        const int before = level->MatchCount();
        level->Touch(level->CardAt(idx)->transform().position().xy());
        return level->MatchCount() > before;
    }
    // The other card of idx's face, and a card of another face.
    static int PartnerOf(const Memory* level, int idx) {
        // Faces are read from the board, so the tests can follow any deal without knowing it. The
        // search returns -1 when idx has no partner.
        for (int i = 0; i < level->CardCount(); ++i)
            if (i != idx && level->Board()->Face(i) == level->Board()->Face(idx)) return i;
        return -1;
    }
    // Matched cards are skipped because they can no longer be turned. Indices start at 0, so the
    // default notThis of -1 leaves nothing out.
    static int OtherFace(const Memory* level, int idx, int notThis = -1) {
        for (int i = 0; i < level->CardCount(); ++i)
            if (i != notThis && level->Board()->Face(i) != level->Board()->Face(idx) && !level->Board()->IsOpened(i))
                return i;
        return -1;
    }
    // Comes to about 0.333 s, so a Run of this length carries a card past the end of its turn.
    static constexpr double kTurn = 0.3 + 2.0 / 60;  // a card's turn and a frame or two
};

TEST_F(MemoryLevelTest, TheSceneDealsTwentyCardsWithEveryFaceOnTwo) {
    Seat(Players::Blue, false);
    auto* level = Load();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->DataError().empty());
    ASSERT_EQ(level->CardCount(), 20);
    // Counted by the name each card shows: twenty cards under ten names, two to a name, leave no
    // card without a partner.
    std::map<std::string, int> faces;
    for (int i = 0; i < level->CardCount(); ++i) {
        EXPECT_EQ(level->CardAt(i)->Idx(), i);
        EXPECT_FALSE(level->CardAt(i)->FaceUp());
        ++faces[level->CardAt(i)->Fruit()];
    }
    EXPECT_EQ(faces.size(), 10u);
    for (const auto& [face, n] : faces) EXPECT_EQ(n, 2) << face;
    // Row 0 on top, column 0 on the left.
    EXPECT_LT(level->CardAt(0)->transform().position().x, level->CardAt(1)->transform().position().x);
    // World y grows upwards, so the greater y of card 0 puts it above card 5, which lies in a
    // lower row.
    EXPECT_GT(level->CardAt(0)->transform().position().y, level->CardAt(5)->transform().position().y);
}

TEST_F(MemoryLevelTest, APairKeepsTheTurnAndAMismatchPassesItAtOnce) {
    // Both seats are people, so no bot turns a card between the scripted taps.
    Seat(Players::Blue, false);
    Seat(Players::Green, false);
    auto* level = Load();
    ASSERT_EQ(level->Current(), 0);

    const int a = 0, b = PartnerOf(level, 0);
    EXPECT_TRUE(TapCard(level, a));
    // The refusal must leave no trace on the card, as the same tap has to succeed once the first
    // turn is over.
    EXPECT_FALSE(TapCard(level, b)) << "while the first card turns";
    Run(kTurn);
    EXPECT_TRUE(level->CardAt(a)->FaceUp());
    EXPECT_FALSE(TapCard(level, a)) << "the card turned this turn";
    EXPECT_TRUE(TapCard(level, b));
    Run(kTurn);
    EXPECT_EQ(level->SeatAt(0).score, 1);
    EXPECT_EQ(level->Current(), 0) << "a pair keeps the turn";
    EXPECT_FALSE(TapCard(level, a)) << "a matched card";
    level->Touch({0, 30});  // off the board
    // Empty for two reasons: the pair was cleared when it scored, and the touch beside the board
    // added nothing.
    EXPECT_TRUE(level->Board()->Active().empty());

    // With a and its partner matched, c is the first card still in play, and d is another such
    // card with a different face, which makes the mismatch certain.
    const int c = OtherFace(level, a), d = OtherFace(level, c, a);
    ASSERT_NE(level->Board()->Face(c), level->Board()->Face(d));
    EXPECT_TRUE(TapCard(level, c));
    Run(kTurn);
    EXPECT_TRUE(TapCard(level, d));
    Run(kTurn);
    // Read as soon as the second card has turned: the turn moves on without waiting for the two
    // cards to close again.
    EXPECT_EQ(level->Current(), 1) << "a mismatch passes the turn";
    EXPECT_TRUE(level->CardAt(c)->IsAnimating()) << "while the cards still turn back";
    // One more second is enough for both cards to turn back.
    Run(1);
    EXPECT_FALSE(level->CardAt(c)->FaceUp());
    EXPECT_FALSE(level->CardAt(d)->FaceUp());
    EXPECT_EQ(level->SeatAt(1).score, 0);
}

TEST_F(MemoryLevelTest, ACardTurnedDuringItsUnflipEndsFaceUp) {
    Seat(Players::Blue, false);
    Seat(Players::Green, false);
    auto* level = Load();
    const int c = 0, d = OtherFace(level, 0);
    TapCard(level, c);
    Run(kTurn);
    TapCard(level, d);
    Run(kTurn);
    // Confirms that the two taps above, whose results are not checked, did end in a mismatch.
    ASSERT_EQ(level->Current(), 1);
    // Green at once takes the card that is still showing the mismatch, before it turns back.
    Run(0.1);
    // Guards the setup: if the card had already come to rest, the tap below would not overlap an
    // unflip and the test would prove nothing.
    ASSERT_TRUE(level->CardAt(c)->IsAnimating());
    EXPECT_TRUE(TapCard(level, c));
    Run(1.5);
    EXPECT_TRUE(level->CardAt(c)->FaceUp());
    // The remainder brings the angle into -180 to 180 and fabs drops the sign, so 180.0005 and
    // 179.9995 both count as half a turn.
    EXPECT_NEAR(std::fabs(std::remainder(level->CardAt(c)->cardT->localEulerAngles().y, 360.f)), 180, 1e-3);
    // Nobody tapped d again, so its own unflip must run through undisturbed by the new turn of c.
    EXPECT_FALSE(level->CardAt(d)->FaceUp());
}

TEST_F(MemoryLevelTest, TheLastPairEndsPlayOneSecondLaterWithNoFurtherTurn) {
    Seat(Players::Blue, false);
    Seat(Players::Green, true);
    auto* level = Load();
    std::vector<bool> done(20, false);
    // Blue takes the lowest unmatched card and then its partner. Every round is a pair, so Blue
    // keeps the turn for all ten and the bot never gets to upset the script.
    for (int i = 0; i < 20; ++i) {
        if (done[std::size_t(i)]) continue;
        const int p = PartnerOf(level, i);
        done[std::size_t(i)] = done[std::size_t(p)] = true;
        ASSERT_TRUE(TapCard(level, i));
        Run(kTurn);
        ASSERT_TRUE(TapCard(level, p));
        Run(kTurn);
    }
    EXPECT_TRUE(level->GameEnded());
    EXPECT_TRUE(level->IsEnded());
    EXPECT_EQ(level->Current(), 0);
    EXPECT_FALSE(level->LogicActive()) << "the bot got no turn";
    const auto& game = level->GetGame();
    EXPECT_EQ(game.FindPlayer(Players::Blue)->rank, 0);
    // All ten pairs went to Blue, so the number has to appear in the result text.
    EXPECT_NE(game.FindPlayer(Players::Blue)->result.find("10"), std::string::npos);
    EXPECT_EQ(game.FindPlayer(Players::Green)->rank, 1);
}

TEST_F(MemoryLevelTest, CardDataThatCannotEndIsRefusedAtLoad) {
    Seat(Players::Blue, true);
    // The level is made by hand instead of through Load, so that its data can be set before the
    // first frame, after which the error is read.
    auto* go = engine::GameObject::Create("Memory");
    auto* level = go->AddComponent<Memory>();
    level->id = "Memory";
    level->constants.rows = 3;
    level->constants.columns = 3;
    // Nine cards hold four pairs, so five faces would be plenty: the odd card count is the only
    // thing wrong here.
    level->sprites = {"a", "b", "c", "d", "e"};
    Frame();
    EXPECT_NE(level->DataError().find("odd"), std::string::npos);
    EXPECT_EQ(level->CardCount(), 0);
    level->StartGame();
    EXPECT_TRUE(level->IsEnded()) << "a game that cannot end is not started";
}

// The card on its own: the fault of a flip that starts while the unflip still runs.
TEST_F(MemoryLevelTest, AFlipCompletesARunningUnflipFirst) {
    // The body carries the back and is what turns, with the face as its child, so both sides move
    // together under a card that stays still.
    auto* go = engine::GameObject::Create("Card");
    auto* card = go->AddComponent<Card>();
    auto* body = engine::GameObject::Create("Body", &go->transform());
    auto* face = engine::GameObject::Create("Face", &body->transform())->AddComponent<engine::SpriteRenderer>();
    card->cardT = &body->transform();
    card->cardR = face;
    card->backR = body->AddComponent<engine::SpriteRenderer>();
    int flips = 0;
    card->Flip([&] { ++flips; });
    Run(0.5);
    ASSERT_TRUE(card->FaceUp());
    // The new flip comes in at three different moments of the unflip, as the outcome must not
    // depend on how far it had got.
    for (const double into : {0.1, 0.35, 0.55}) {
        SCOPED_TRACE(into);
        card->UnFlip(nullptr);
        Run(into);
        card->Flip([&] { ++flips; });
        Run(1);
        EXPECT_TRUE(card->FaceUp());
        EXPECT_TRUE(face->enabled());
        EXPECT_FALSE(card->backR->enabled());
        EXPECT_NEAR(body->transform().localScale().y, 1, 1e-3) << "no punch left half-way";
    }
    // The opening flip and one in each of the three rounds: every callback ran exactly once, even
    // when an unflip was cut into.
    EXPECT_EQ(flips, 4);
}

} // namespace
