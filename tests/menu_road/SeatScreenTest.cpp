// The seat screen under fingers: taps and drags of faces, the bot switches, Forward, and the
// drops a seat must refuse.
#include <algorithm>

#include "RoadTest.h"
#include "engine/base/Preferences.h"
#include "ui/screens/ScreenCharacter.h"

namespace road {
namespace {

using UI::Screens::DraggableFace;
using UI::Screens::DropZone;
using UI::Screens::ScreenCharacter;

// Drives the seat screen through simulated taps and drags, then checks the outcome on both sides:
// the challenge's player list and the state of seats and faces. A test sets the bot preferences
// and any stored looks first, then calls Open, which creates the challenge before it builds and
// shows the screen. Gestures set off animations, so a Wait stands between a gesture and the checks
// on it. The accessors read through the screen pointer that Open fills in, so they can be used
// only after it.
class SeatScreenTest : public RoadTest {
protected:
    ScreenCharacter* Open(Challenge::Type type) {
        NewChallenge(type);
        screen = ScreenCharacter::Build(Root())->GetComponent<ScreenCharacter>();
        screen->Initialize();
        screen->Hide(true);
        screen->Show(false);
        Wait(0.6);
        return screen;
    }
    DraggableFace* Face(int i) const { return screen->Faces()[i].Get(); }
    DropZone* Seat(Players p) const { return screen->ZoneOf(p); }
    // Returns the first face that shows a character the player can't use yet, or null when there
    // is none, so the caller has to check before it dereferences.
    DraggableFace* LockedFace() const {
        for (auto& f : screen->Faces())
            if (f && f->HasCharacter() && !f->IsAvailable()) return f.Get();
        return nullptr;
    }
    bool ForwardShown() const { return screen->forwardButtonTransition.go->activeSelf(); }
    // Refers to the challenge's own list rather than a copy, so a call after a gesture sees the
    // present seating. Entries are in list order, not seat order.
    const std::vector<Challenge::Player>& People() const { return manager->GetChallenge()->players; }

    ScreenCharacter* screen = nullptr;
};

TEST_F(SeatScreenTest, ATappedFaceFliesToTheFirstFreeSeatAndATapSendsItHome) {
    AllBots(false);
    Open(Challenge::Type::Quick);
    ASSERT_EQ(screen->Faces().size(), data->GetCharacters()->Groups().size());
    EXPECT_FALSE(ForwardShown());
    // With nobody seated yet, no seat offers its bot switch.
    for (auto p : General::Enums::AllPlayers) EXPECT_FALSE(Seat(p)->IsSwitchVisible());

    Tap(*Face(0)->rectTransform);
    Wait(1.5);
    ASSERT_EQ(People().size(), 1u);
    EXPECT_EQ(People()[0], (Challenge::Player{Face(0)->Id(), Players::Blue, false}));
    EXPECT_EQ(Seat(Players::Blue)->PickedFace.Get(), Face(0));
    EXPECT_TRUE(ForwardShown());
    // A person sits: the free seats offer their bot switches, the taken one does not.
    EXPECT_FALSE(Seat(Players::Blue)->IsSwitchVisible());
    EXPECT_TRUE(Seat(Players::Green)->IsSwitchVisible());

    Tap(*Face(1)->rectTransform);
    Wait(1.5);
    // Blue is taken, so the second tap goes on to Green, the next free seat.
    ASSERT_EQ(People().size(), 2u);
    EXPECT_EQ(People()[1].player, Players::Green);

    // The seated face, tapped, goes home and frees its seat.
    Tap(*Face(0)->rectTransform);
    Wait(1.5);
    // Removing the first person moves the other up: the face on Green is now at index 0.
    ASSERT_EQ(People().size(), 1u);
    EXPECT_EQ(People()[0].id, Face(1)->Id());
    EXPECT_FALSE(Seat(Players::Blue)->Picked);
    // Home is recognised by the parent: a face back in the list hangs under an object with a
    // DraggableParent.
    EXPECT_NE(Face(0)->rectTransform->parent()->gameObject().GetComponent<UI::Screens::DraggableParent>(), nullptr);
}

TEST_F(SeatScreenTest, TheBotSwitchesCountTowardsForwardInATournament) {
    AllBots(false);
    Open(Challenge::Type::Tournament);
    Tap(*Face(0)->rectTransform);
    Wait(1.5);
    EXPECT_FALSE(ForwardShown());  // one person and no bot
    // One person plus one bot is enough for a tournament, whereas in a quick game a lone person
    // already brings up Forward.
    Tap(Seat(Players::Red)->botImage->rectTransform());
    Wait(0.6);
    EXPECT_TRUE(Challenge::BotEnabled(Players::Red));
    EXPECT_TRUE(Seat(Players::Red)->IsAI());
    EXPECT_TRUE(ForwardShown());
    Tap(Seat(Players::Red)->botImage->rectTransform());
    Wait(0.6);
    EXPECT_FALSE(Challenge::BotEnabled(Players::Red));
    EXPECT_FALSE(ForwardShown());
}

TEST_F(SeatScreenTest, APersonOnASeatWhoseBotWasOnLeavesThatBotOffNextTime) {
    AllBots(true);
    Open(Challenge::Type::Quick);
    Tap(*Face(0)->rectTransform);
    Wait(1.5);
    // Sitting down changes the stored switch of that seat alone; Green keeps its bot.
    EXPECT_FALSE(Challenge::BotEnabled(Players::Blue));
    EXPECT_TRUE(Challenge::BotEnabled(Players::Green));
    // Shown again, the same person keeps the seat without seat events; bot entries are dropped.
    manager->GetChallenge()->AddPlayer("bot-look", Players::Pink, true);
    screen->Hide(true);
    screen->Show(true);
    ASSERT_EQ(People().size(), 1u);
    EXPECT_EQ(Seat(Players::Blue)->PickedFace.Get(), Face(0));
    EXPECT_FALSE(Seat(Players::Blue)->IsAI());
}

TEST_F(SeatScreenTest, AFaceDraggedOntoASeatSitsThere) {
    AllBots(false);
    Open(Challenge::Type::Quick);
    const auto from = CentreOf(*Face(2)->rectTransform);
    // The drag sets off sideways, by 40, so that it picks up the face instead of scrolling the
    // list.
    Drag(from, {40, 0}, CentreOf(*Seat(Players::Red)->RT()));
    Wait(1.5);
    ASSERT_EQ(People().size(), 1u);
    EXPECT_EQ(People()[0], (Challenge::Player{Face(2)->Id(), Players::Red, false}));
    EXPECT_EQ(Seat(Players::Red)->PickedFace.Get(), Face(2));
    EXPECT_EQ(Face(2)->SelectedDropZone.Get(), Seat(Players::Red));

    // Dragged off into empty space, it flies home and frees the seat.
    Drag(CentreOf(*Seat(Players::Red)->RT()), {40, 0}, {1700, 600});
    Wait(1.5);
    EXPECT_TRUE(People().empty());
    EXPECT_FALSE(Seat(Players::Red)->Picked);
}

TEST_F(SeatScreenTest, AStraightDragFromAnyFaceInViewToEachSeatLandsIt) {
    AllBots(false);
    Open(Challenge::Type::Quick);
    // Faces from both rows in view and both ends of a row, one to each seat, each dragged in a
    // straight line from where it is to the seat.
    const struct { int face; Players seat; } drags[] = {
        {0, Players::Pink}, {3, Players::Blue}, {4, Players::Green}, {7, Players::Red}};
    for (const auto& d : drags) {
        auto* face = Face(d.face);
        ASSERT_NE(face, nullptr);
        ASSERT_TRUE(face->IsAvailable());
        const auto from = CentreOf(*face->rectTransform), to = CentreOf(*Seat(d.seat)->RT());
        // Scales the way to the seat down to a first step of length 40. For a path of (300, -400)
        // the length is 500 and the factor 0.08, which gives (24, -32).
        Drag(from, (to - from) * (40 / (to - from).Length()), to);
        Wait(1.5);
        EXPECT_EQ(Seat(d.seat)->PickedFace.Get(), face) << "face " << d.face;
    }
    // Four entries at the end show that no later drop pushed out an earlier sitter.
    EXPECT_EQ(People().size(), 4u);
}

TEST_F(SeatScreenTest, ASeatRefusesALockedFaceAndADragTheListTookOver) {
    // The first group wears a look that costs coins and is not owned.
    const auto* characters = data->GetCharacters();
    const auto& group = characters->Groups()[0];
    auto costly = std::find_if(group.ids.begin(), group.ids.end(), [&](const std::string& id) {
        return characters->GetCost(id) > 0;
    });
    ASSERT_NE(costly, group.ids.end());
    // Done before Open, so the screen is built with the group already wearing the costly look.
    characters->SetCharacterToGroup(group.id, *costly);
    AllBots(false);
    Open(Challenge::Type::Quick);
    auto* locked = LockedFace();
    ASSERT_NE(locked, nullptr) << "the catalogue has a look that costs coins";
    // The same sideways start as a drag that does seat a face, so the refusal comes from the lock
    // and not from scrolling.
    Drag(CentreOf(*locked->rectTransform), {40, 0}, CentreOf(*Seat(Players::Green)->RT()));
    Wait(1.5);
    EXPECT_TRUE(People().empty());
    EXPECT_FALSE(Seat(Players::Green)->Picked);

    // Mostly upwards from the list: a scroll, which a seat above the list must not take.
    auto* face = Face(1);
    // The face must be usable here, or its lock could explain the refusal instead of the scroll.
    ASSERT_TRUE(face->IsAvailable());
    const auto from = CentreOf(*face->rectTransform);
    Drag(from, {0, -40}, CentreOf(*Seat(Players::Blue)->RT()));
    Wait(1.5);
    EXPECT_TRUE(People().empty());
    EXPECT_FALSE(Seat(Players::Blue)->Picked);
    EXPECT_FALSE(face->SelectedDropZone);
}

TEST_F(SeatScreenTest, AStoredLookTheCatalogueNoLongerHasShowsTheGroupsDefault) {
    const auto& group = data->GetCharacters()->Groups()[0];
    ASSERT_GE(group.ids.size(), 2u);
    engine::Preferences::SetString(data->GetCharacters()->GetGroupPrefName(group.id), "look-long-gone");
    // The second group stores a look it does have, which shows that a valid choice is kept and
    // only the missing one falls back to the default.
    engine::Preferences::SetString(data->GetCharacters()->GetGroupPrefName(data->GetCharacters()->Groups()[1].id),
                                   data->GetCharacters()->Groups()[1].ids[1]);
    AllBots(false);
    Open(Challenge::Type::Quick);
    EXPECT_EQ(Face(0)->Id(), group.defaultId);
    EXPECT_TRUE(Face(0)->gameObject().activeSelf());
    EXPECT_EQ(Face(1)->Id(), data->GetCharacters()->Groups()[1].ids[1]);
    Tap(*Face(0)->rectTransform);
    Wait(1.5);
    ASSERT_EQ(People().size(), 1u);
    // The default id is also what reaches the challenge, not the stale stored one.
    EXPECT_EQ(People()[0].id, group.defaultId);
}

TEST_F(SeatScreenTest, AllSeatsTakenATapInTheListDoesNothing) {
    AllBots(false);
    Open(Challenge::Type::Quick);
    for (int i = 0; i < 4; ++i) {
        Tap(*Face(i)->rectTransform);
        // Lets each face land before the next tap, so that the next one finds the following seat
        // free.
        Wait(1.2);
    }
    ASSERT_EQ(People().size(), 4u);
    Tap(*Face(4)->rectTransform);
    Wait(1.2);
    EXPECT_EQ(People().size(), 4u);
    // The fifth face must not even be assigned a seat, besides staying out of the player list.
    EXPECT_FALSE(Face(4)->SelectedDropZone);
}

} // namespace
} // namespace road
