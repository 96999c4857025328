// The level choice under fingers: ticks and the Play and Random swap in a tournament, the quick
// game's tap that starts at once (once, however fast the second tap), locked tiles.
#include <algorithm>

#include "RoadTest.h"
#include "ui/screens/ScreenLevels.h"

namespace road {
namespace {

using UI::Screens::ScreenLevels;
using S = ScreenLevels::ButtonState;

// Each test picks the bots first and then calls Open, because what the tiles allow depends on the
// people and bots at that moment.
class LevelScreenTest : public RoadTest {
protected:
    ScreenLevels* Open(Challenge::Type type, int people) {
        // The flag marks a game that one person can play alone. Only "solo" has it, which makes
        // the outcome of every single-player check certain.
        SetLevels({{"solo", true}, {"duo", false}, {"trio", false}});
        auto& challenge = NewChallenge(type);
        const char* looks[] = {"dino-green", "cat-ginger", "robot-steel", "alien-green"};
        // The seat number doubles as the player colour, and there are four looks, so people may be
        // at most 4.
        for (int i = 0; i < people; ++i) challenge.AddPlayer(looks[i], Players(i), false);
        screen = ScreenLevels::Build(Root())->GetComponent<ScreenLevels>();
        screen->Initialize();
        screen->Hide(true);
        screen->Show(false);
        Wait(0.6);
        return screen;
    }
    UI::Screens::LevelItem* Tile(const char* id) const { return screen->ItemOf(id); }
    bool Shown(const UI::Screens::Screen::Transition& t) const { return t.go->activeSelf(); }
    // A reference to the challenge's live list, so a test can write a choice into it as well as
    // read it.
    std::vector<std::string>& Levels() const { return manager->GetChallenge()->levels; }

    ScreenLevels* screen = nullptr;
};

TEST_F(LevelScreenTest, TickingSwapsRandomForPlayAndUntickingTheLastSwapsBack) {
    AllBots(false);
    Open(Challenge::Type::Tournament, 2);
    EXPECT_EQ(screen->buttonState, S::Random);
    EXPECT_TRUE(Shown(screen->randomButtonTransition));
    EXPECT_FALSE(Shown(screen->playButtonTransition));
    ASSERT_NE(Tile("duo"), nullptr);

    Tap(Tile("duo")->rectTransform());
    Wait(0.6);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"duo"}));
    EXPECT_TRUE(Tile("duo")->Selected());
    EXPECT_EQ(screen->buttonState, S::Play);
    EXPECT_TRUE(Shown(screen->playButtonTransition));
    EXPECT_FALSE(Shown(screen->randomButtonTransition));

    Tap(Tile("trio")->rectTransform());
    Wait(0.3);
    // Two levels are ticked when the first is unticked: {duo, trio} becomes {trio}. One is left,
    // so Play has to stay, and only the next tap, which empties the list, brings Random back.
    Tap(Tile("duo")->rectTransform());
    Wait(0.6);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"trio"}));
    EXPECT_EQ(screen->buttonState, S::Play);
    Tap(Tile("trio")->rectTransform());
    Wait(0.6);
    EXPECT_TRUE(Levels().empty());
    EXPECT_EQ(screen->buttonState, S::Random);
    EXPECT_TRUE(Shown(screen->randomButtonTransition));

    // Back and in again: the ticks of a tournament stay.
    Tap(Tile("solo")->rectTransform());
    Wait(0.3);
    screen->Back();
    screen->Hide(true);
    screen->Show(true);
    EXPECT_TRUE(Tile("solo")->Selected());
    EXPECT_EQ(screen->buttonState, S::Play);
}

TEST_F(LevelScreenTest, AQuickGameStartsOnceOnADoubleTap) {
    AllBots(false);
    Open(Challenge::Type::Quick, 1);
    // The point is taken once, before the first tap can set anything moving, so both taps land on
    // the same spot.
    auto at = CentreOf(Tile("solo")->rectTransform());
    Tap(at);
    Tap(at);
    Wait(0.2);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"solo"}));
}

TEST_F(LevelScreenTest, OnePersonWithoutBotsMayChooseOnlyGamesForOne) {
    AllBots(false);
    Open(Challenge::Type::Quick, 1);
    ASSERT_EQ(screen->Data().size(), 3u);
    EXPECT_TRUE(screen->Data()[0]->available);
    EXPECT_FALSE(screen->Data()[1]->available);
    // A factor of 1 is the look of a locked tile. The tap below must then leave the list empty.
    EXPECT_FLOAT_EQ(Tile("duo")->iconUIEffect->effectFactor, 1.f);
    Tap(Tile("duo")->rectTransform());
    Wait(0.3);
    EXPECT_TRUE(Levels().empty());

    // With a bot on every tile may be chosen, but Random still draws only games for one.
    Challenge::BotEnabled(Players::Green, true);
    screen->Hide(true);
    screen->Show(true);
    EXPECT_TRUE(screen->Data()[1]->available);
    // The draw is random, but "solo" is the only game for one person, so the result is fixed.
    screen->PlayOrRandom(true);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"solo"}));
}

TEST_F(LevelScreenTest, BackFromAQuickGameForgetsItsLevel) {
    AllBots(true);
    Open(Challenge::Type::Quick, 1);
    // Written straight into the list, since a tap on a tile would start the game. Unlike a
    // tournament's ticks, this choice must be gone after Back.
    Levels() = {"duo"};
    screen->Back();
    EXPECT_TRUE(Levels().empty());
}

} // namespace
} // namespace road
