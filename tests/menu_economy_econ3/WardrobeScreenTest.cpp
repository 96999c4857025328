// The wardrobe on the menu canvas with the real catalogue: the group that opens, picking and
// buying looks by taps, the shop when coins are short, the fold-and-unfold of the circle.
#include <algorithm>

#include "WardrobeTest.h"
#include "core/Challenge.h"
#include "engine/ui/Text.h"
#include "ui/screens/ScreenShop.h"

namespace wardrobe {
namespace {

using General::Data::Character;
using UI::Screens::ScreenShop;
using UI::Screens::WardrobeFace;
using UI::Screens::WardrobeSmallFace;

// Opens the wardrobe over the real catalogue and taps its faces and buttons, then compares what
// the screen shows with the stored preferences, the personal save, the current challenge and the
// recorded events. Most tests store a group id first, so that OpenWardrobe opens the group they
// need, then select a look by its small face and press the pick or buy button. Looks are taken
// from the catalogue at run time instead of being named here. A second fixture at the end enters
// and leaves the screen through its real buttons.
class WardrobeScreenTest : public WardrobeTest {
protected:
    void TearDown() override {
        // The back screen is static and the shop test leaves it at the wardrobe, so it is put back
        // for whichever test runs next.
        ScreenShop::BackScreen = "main";
        WardrobeTest::TearDown();
    }

    // Only active faces count, as a face that is switched off is not part of the open group. Null
    // means that the open group does not show the look.
    static WardrobeSmallFace* SmallFaceOf(ScreenWardrobe& s, const std::string& lookId) {
        for (const auto& f : s.SmallFaces())
            if (f && f->gameObject().activeSelf() && f->Look().id == lookId) return f.Get();
        return nullptr;
    }
    static WardrobeFace* FaceOf(ScreenWardrobe& s, const std::string& groupId) {
        for (const auto& f : s.Faces())
            if (f && f->gameObject().activeSelf() && f->GroupId() == groupId) return f.Get();
        return nullptr;
    }
    static int ActiveSmallFaces(ScreenWardrobe& s) {
        return int(std::count_if(s.SmallFaces().begin(), s.SmallFaces().end(),
                                 [](const auto& f) { return f && f->gameObject().activeSelf(); }));
    }
    // A look of the group that costs coins, and its group.
    std::pair<std::string, const Character*> PricedLook() const {
        // The group's default look is left out because it is already in use when nothing has been
        // picked, so it could be neither bought nor newly picked. If no look fits, the pointer is
        // null and the callers assert on it.
        for (const auto& g : Catalogue().Groups())
            for (const Character* c : Catalogue().GetCharactersByGroup(g.id))
                if (c->cost > 0 && c->id != g.defaultId) return {g.id, c};
        return {"", nullptr};
    }
    // Reads the stored pick itself. The catalogue would still name a look for a group without a
    // pick, so it could not show that nothing was stored.
    static std::string Picked(const std::string& groupId) {
        const std::string key = "PickedCharacter-" + groupId;
        return engine::Preferences::HasKey(key) ? engine::Preferences::GetString(key) : std::string();
    }
};

TEST_F(WardrobeScreenTest, TheStoredGroupOpensOrElseTheFirst) {
    const auto& groups = Catalogue().Groups();
    // The cases below index the third group.
    ASSERT_GE(groups.size(), 3u);
    const struct {
        const char* name;
        std::optional<std::string> stored;
        std::string opens;
    } cases[] = {
        {"first visit", std::nullopt, groups[0].id},
        {"a group of the catalogue", groups[2].id, groups[2].id},
        // A group taken out of the catalogue since the last visit.
        {"a group that is gone", std::string("retired-group"), groups[0].id},
        {"empty", std::string(""), groups[0].id},
    };
    for (const auto& c : cases) {
        // Leaving first makes each case a fresh visit, because the group is chosen when the screen
        // opens.
        screens->Show("main");
        Run(0.8);
        // Clears what the case before left behind, and keeps a missing key distinct from the
        // stored empty string of the last case.
        engine::Preferences::DeleteKey(ScreenWardrobe::LastSelectedGroupIdPrefName);
        if (c.stored) engine::Preferences::SetString(ScreenWardrobe::LastSelectedGroupIdPrefName, *c.stored);
        auto* s = OpenWardrobe();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->SelectedGroupId(), c.opens) << c.name;
        // The fallback is written back too: after a visit with "retired-group" stored, the
        // preference holds the first group's id.
        EXPECT_EQ(engine::Preferences::GetString(ScreenWardrobe::LastSelectedGroupIdPrefName), c.opens) << c.name;
        EXPECT_EQ(s->SelectedCharacterId(), Catalogue().GetCharacterByGroup(c.opens)->id) << c.name;
        // Catches faces left switched on from the group shown before, when that one had more
        // looks.
        EXPECT_EQ(ActiveSmallFaces(*s), int(Catalogue().GetCharactersByGroup(c.opens).size())) << c.name;
    }
    // One big face per group, each showing the group's look.
    auto* s = dynamic_cast<ScreenWardrobe*>(screens->GetScreenById("wardrobe"));
    for (const auto& g : groups) {
        auto* face = FaceOf(*s, g.id);
        ASSERT_NE(face, nullptr) << g.id;
        EXPECT_EQ(face->Look().id, Catalogue().GetCharacterByGroup(g.id)->id);
    }
    // Hidden, nothing is selected and the preview stops.
    screens->Show("main");
    Run(0.8);
    // The screen object outlives its hiding, so the same pointer can be asked again.
    EXPECT_EQ(s->SelectedGroupId(), "");
    EXPECT_EQ(s->SelectedCharacterId(), "");
    ASSERT_NE(WardrobeCharacterPreview::Instance(), nullptr);
    EXPECT_FALSE(WardrobeCharacterPreview::Instance()->Activated());
}

TEST_F(WardrobeScreenTest, PickingAnOwnedLookByTapsStoresItForItsGroup) {
    const auto [groupId, look] = PricedLook();
    ASSERT_NE(look, nullptr);
    // Makes the look owned without a purchase, before the screen opens and shows which looks are
    // available.
    SaveManager::Personal().opened.push_back(look->id);
    engine::Preferences::SetString(ScreenWardrobe::LastSelectedGroupIdPrefName, groupId);
    auto* s = OpenWardrobe();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->SelectedGroupId(), groupId);
    ASSERT_TRUE(s->selectButtonGo->activeSelf());
    EXPECT_EQ(s->selectButtonText->text(), "Picked");  // the group's look, already in use

    auto* small = SmallFaceOf(*s, look->id);
    ASSERT_NE(small, nullptr);
    // Owned, but not yet the group's look: the one state in which the pick button has something to
    // do.
    EXPECT_TRUE(small->Available());
    EXPECT_FALSE(small->Selected());
    TapAt(*small->rectTransform);
    EXPECT_EQ(s->SelectedCharacterId(), look->id);
    EXPECT_EQ(Picked(groupId), "") << "selecting only shows the look";
    EXPECT_EQ(s->selectButtonText->text(), "Pick");
    // The tapped look, and only it, is framed.
    for (const auto& face : s->SmallFaces()) {
        // Faces that are switched off may still carry an old look, so they are left out of the
        // check.
        if (!face || !face->gameObject().activeSelf()) continue;
        EXPECT_EQ(face->looked->activeSelf(), face->Look().id == look->id) << face->Look().id;
    }

    TapAt(s->selectButton->rectTransform());
    EXPECT_EQ(Picked(groupId), look->id);
    // The catalogue now answers with the stored pick, which is how the rest of the app learns of
    // it.
    EXPECT_EQ(Catalogue().GetCharacterByGroup(groupId)->id, look->id);
    EXPECT_EQ(s->selectButtonText->text(), "Picked");
    // The faces are looked up again after the pick instead of relying on the earlier pointer.
    EXPECT_TRUE(SmallFaceOf(*s, look->id)->Selected());
    EXPECT_EQ(FaceOf(*s, groupId)->Look().id, look->id);
    // A pick is no purchase.
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const auto& e) { return e.first == "buy_character"; }));
    // Tapping the picked look's button again does nothing.
    TapAt(s->selectButton->rectTransform());
    EXPECT_EQ(Picked(groupId), look->id);
}

TEST_F(WardrobeScreenTest, BuyingWithExactlyTheCoinsLeavesNoneAndSeatsTheNewLook) {
    const auto [groupId, look] = PricedLook();
    ASSERT_NE(look, nullptr);
    // Taken before the purchase, since afterwards the catalogue answers with the new look.
    const std::string oldLook = Catalogue().GetCharacterByGroup(groupId)->id;
    auto& personal = SaveManager::Personal();
    // The upper side of the price limit: with a cost of 500, 500 coins buy the look and leave 0.
    // The shop test below covers 499.
    personal.coins = look->cost;
    const int scoreBefore = personal.score;
    // A seat of the current challenge uses the group's look.
    General::Common::Challenge challenge;
    // One seat holds a foreign id and one the group's look, so the test sees both that the right
    // seat changes and that the other is left alone.
    challenge.players = {{"someone-else", General::Enums::Players::Blue, false},
                         {oldLook, General::Enums::Players::Green, false}};
    game->SetChallenge(challenge);

    engine::Preferences::SetString(ScreenWardrobe::LastSelectedGroupIdPrefName, groupId);
    auto* s = OpenWardrobe();
    ASSERT_NE(s, nullptr);
    TapAt(*SmallFaceOf(*s, look->id)->rectTransform);
    // Before the purchase the buy button takes the place of the pick button.
    ASSERT_TRUE(s->buyButtonGo->activeSelf());
    EXPECT_FALSE(s->selectButtonGo->activeSelf());
    EXPECT_EQ(s->buyButtonText->text(), std::to_string(look->cost));
    TapAt(s->buyButton->rectTransform());

    EXPECT_EQ(personal.coins, 0);
    EXPECT_EQ(s->coins->text(), "0");
    EXPECT_NE(std::find(personal.opened.begin(), personal.opened.end(), look->id), personal.opened.end());
    EXPECT_EQ(Picked(groupId), look->id);
    // Buying also raises the score; by how much is left open here.
    EXPECT_GT(personal.score, scoreBefore);
    // Read back through the game, not from the local challenge that was handed over.
    EXPECT_EQ(game->GetChallenge()->players[1].id, look->id);
    EXPECT_EQ(game->GetChallenge()->players[0].id, "someone-else");
    EXPECT_EQ(s->SelectedCharacterId(), look->id);
    EXPECT_EQ(s->selectButtonText->text(), "Picked");
    const auto saved = SavedPersonal();
    // Nothing could be read from disk if this is empty, so it is checked before being
    // dereferenced.
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["coins"].get<int>(), 0);
    // Exactly one purchase event, so a tap that reports twice fails as well.
    ASSERT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.first == "buy_character"; }), 1);
    for (const auto& [name, parameters] : events)
        if (name == "buy_character")
            for (const auto& [key, value] : parameters) {
                if (key == "id") {
                    EXPECT_EQ(std::any_cast<std::string>(value), look->id);
                } else if (key == "cost") {
                    // any_cast throws when the type differs, so the cost must be sent as a double;
                    // an int with the same value would fail the test.
                    EXPECT_EQ(std::any_cast<double>(value), double(look->cost));
                }
            }
}

TEST_F(WardrobeScreenTest, TooFewCoinsOpenTheShopThatComesBackHere) {
    const auto [groupId, look] = PricedLook();
    ASSERT_NE(look, nullptr);
    auto& personal = SaveManager::Personal();
    // One coin short is the closest case that must still be refused.
    personal.coins = look->cost - 1;
    // Borrowed for this run by an advert elsewhere: still not the player's here.
    game->GetRewarded().push_back(look->id);
    engine::Preferences::SetString(ScreenWardrobe::LastSelectedGroupIdPrefName, groupId);
    auto* s = OpenWardrobe();
    ASSERT_NE(s, nullptr);
    // A look lent for one run appears in the rewarded list, not in the owned one, and the wardrobe
    // goes by ownership.
    EXPECT_FALSE(SmallFaceOf(*s, look->id)->Available());
    TapAt(*SmallFaceOf(*s, look->id)->rectTransform);
    EXPECT_TRUE(s->buyButtonGo->activeSelf());
    // The button stays tappable, only greyed.
    EXPECT_TRUE(s->buyButton->IsInteractable());
    EXPECT_EQ(s->buyButtonText->color, s->buyButtonDisableColorText);
    TapAt(s->buyButton->rectTransform());
    Run(0.8);
    EXPECT_EQ(screens->CurrentScreenId(), "shop");
    EXPECT_EQ(ScreenShop::BackScreen, "wardrobe");
    // The refused purchase takes no coins and, as the next check shows, stores no pick.
    EXPECT_EQ(personal.coins, look->cost - 1);
    EXPECT_EQ(Picked(groupId), "");
    // Back from the shop lands in the wardrobe.
    dynamic_cast<ScreenShop*>(screens->GetScreenById("shop"))->Back();
    Run(0.8);
    EXPECT_EQ(screens->CurrentScreenId(), "wardrobe");
}

TEST_F(WardrobeScreenTest, OpeningAGroupFoldsThenUnfoldsAndASecondTapFoldsFromWhereItWas) {
    const auto& groups = Catalogue().Groups();
    auto* s = OpenWardrobe();
    ASSERT_NE(s, nullptr);
    auto* layout = s->smallFaceLayoutGroup.Get();
    // Once opened, the circle is fully spread; the ratio runs from 0, folded to one point, to 1.
    ASSERT_EQ(layout->Ratio(), 1);
    // The open group's face ignores taps.
    TapAt(*FaceOf(*s, groups[0].id)->rectTransform);
    EXPECT_FALSE(s->Opening());

    TapAt(*FaceOf(*s, groups[1].id)->rectTransform);
    EXPECT_TRUE(s->Opening());
    EXPECT_EQ(s->SelectedGroupId(), groups[1].id);
    // The new group is selected and stored at the tap, before the fold has finished.
    EXPECT_EQ(engine::Preferences::GetString(ScreenWardrobe::LastSelectedGroupIdPrefName), groups[1].id);
    // The ratio has to lie strictly between 0 and 1 here, or the next tap would not fall in the
    // middle of a fold.
    const float reached = layout->Ratio();
    EXPECT_LT(reached, 1);
    EXPECT_GT(reached, 0);

    // A second group mid-fold: the fold goes on down from the ratio reached.
    TapAt(*FaceOf(*s, groups[2].id)->rectTransform);
    // If 0.8 had been reached, a fold restarted from 1 could show 0.9 here, a visible jump;
    // carrying on can only give 0.8 or less.
    EXPECT_LE(layout->Ratio(), reached);
    float lowest = layout->Ratio();
    // The frame limit turns an animation that never ends into a failure at the next check instead
    // of a hang.
    for (int i = 0; i < 60 && s->Opening(); ++i) {
        Frame();
        lowest = std::min(lowest, layout->Ratio());
    }
    EXPECT_FALSE(s->Opening());
    // The circle must be completely folded at the end of some frame, not merely turn round near 0.
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(layout->Ratio(), 1);
    // The second tap wins, although the first group's fold was never completed.
    EXPECT_EQ(s->SelectedGroupId(), groups[2].id);
    EXPECT_EQ(ActiveSmallFaces(*s), int(Catalogue().GetCharactersByGroup(groups[2].id).size()));
    EXPECT_EQ(s->SelectedCharacterId(), Catalogue().GetCharacterByGroup(groups[2].id)->id);

    // Leaving mid-fold: the next visit shows the circle spread, not folded to one point.
    TapAt(*FaceOf(*s, groups[3].id)->rectTransform);
    // Makes sure that the screen really is left in the middle of a fold.
    ASSERT_LT(layout->Ratio(), 1);
    screens->Show("main");
    Run(0.8);
    s = OpenWardrobe();
    // The group chosen by the interrupted tap was already stored, so it is the one that opens.
    EXPECT_EQ(s->SelectedGroupId(), groups[3].id);
    EXPECT_EQ(layout->Ratio(), 1);
}

TEST_F(WardrobeScreenTest, ThePreviewRunsTheSelectedLookAndATapMakesItJump) {
    auto* s = OpenWardrobe();
    ASSERT_NE(s, nullptr);
    auto* preview = WardrobeCharacterPreview::Instance();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->Activated());
    EXPECT_EQ(preview->Character().id, s->SelectedCharacterId());
    ASSERT_NE(preview->CurrentAvatar(), nullptr);
    // A position past zero shows that the avatar is running, not just loaded.
    EXPECT_GT(preview->characterBody->localPosition().x, 0);

    auto* picture = s->previewImage->gameObject().GetComponent<UI::Screens::WardrobePreviewInput>();
    int clicks = 0;
    picture->onClickedEvent.Subscribe([&clicks] { ++clicks; });
    TapAt(s->previewImage->rectTransform());
    EXPECT_EQ(clicks, 1);
    // A drag is no click, and rolls the camera.
    const auto r = engine::ui::RectTransformUtility::ScreenRect(s->previewImage->rectTransform(), nullptr);
    const engine::Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    // The press starts 150 to the side of the centre, because a drag turns the picture by the
    // angle it sweeps around that centre.
    engine::Input::Inject({0, engine::PointerPhase::Down, {c.x + 150, c.y}});
    Frame();
    // Six steps of 25, one per frame, go from (150, 0) to (150, -150) relative to the centre, a
    // sweep of 45 degrees in all.
    for (int i = 1; i <= 6; ++i) {
        engine::Input::Inject({0, engine::PointerPhase::Move, {c.x + 150, c.y - 25.f * float(i)}});
        Frame();
    }
    // Released where the last move ended, so the release adds no further turn.
    engine::Input::Inject({0, engine::PointerPhase::Up, {c.x + 150, c.y - 150}});
    Frame();
    EXPECT_EQ(clicks, 1);
    // Only the size of the roll matters here; its direction is covered by the drag angle tests.
    EXPECT_GT(std::abs(preview->previewCameraBody->localEulerAngles().z), 1);
}

} // namespace
} // namespace wardrobe

namespace wardrobe {
namespace {

class WardrobeWalkTest : public WardrobeTest {
protected:
    // Searches below the given root only, so a button name that several screens share, such as
    // Back, is found on the right one. Null if there is none.
    static engine::ui::RectTransform* Named(engine::GameObject& root, const std::string& name) {
        for (auto* b : root.GetComponentsInChildren<engine::ui::Button>(true))
            if (b->gameObject().Name() == name) return &b->rectTransform();
        return nullptr;
    }
};

TEST_F(WardrobeWalkTest, TheMainScreensButtonOpensTheWardrobeAndBackReturns) {
    screens->Show("main");
    Run(1.0);
    auto* main = screens->GetScreenById("main");
    ASSERT_NE(main, nullptr);
    auto* customize = Named(main->gameObject(), "Customize");
    ASSERT_NE(customize, nullptr);
    TapAt(*customize);
    Run(1.0);
    ASSERT_EQ(screens->CurrentScreenId(), "wardrobe");
    auto* s = dynamic_cast<ScreenWardrobe*>(screens->GetScreenById("wardrobe"));
    // This test has stored no group, so the first one of the catalogue opens.
    EXPECT_EQ(s->SelectedGroupId(), Catalogue().Groups().front().id);
    auto* back = Named(s->gameObject(), "Back");
    ASSERT_NE(back, nullptr);
    TapAt(*back);
    Run(1.0);
    EXPECT_EQ(screens->CurrentScreenId(), "main");
}

} // namespace
} // namespace wardrobe
