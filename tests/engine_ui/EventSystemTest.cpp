/*
 * Feeds touches and mouse moves to the UI event system and checks which objects get which events,
 * and in what order. Small components append entries such as "a.down#1" (object, event, finger) to
 * the global g_log, and tests compare either the whole log or its first entry. Input given through
 * Down, Move, Up and Tap is judged after the Frame() that follows, so where the frames fall is
 * part of a test. Since g_log outlives a test, SetUp clears it, and tests with several steps clear
 * it between them.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace uitest;

namespace {

std::vector<std::string> g_log;

// Records every pointer event it gets, with its name and finger.
struct Recorder : Behaviour, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IBeginDragHandler,
                  IDragHandler, IEndDragHandler, IDropHandler {
    std::string id;
    void Log(const char* what, const PointerEventData& e) { g_log.push_back(id + "." + what + "#" + std::to_string(e.pointerId)); }
    void OnPointerDown(PointerEventData& e) override { Log("down", e); }
    void OnPointerUp(PointerEventData& e) override { Log("up", e); }
    void OnPointerClick(PointerEventData& e) override { Log("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Log("begin", e); }
    void OnDrag(PointerEventData& e) override { Log("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Log("end", e); }
    void OnDrop(PointerEventData& e) override { Log("drop", e); }
};

// Only a drop target.
struct DropZone : Behaviour, IDropHandler {
    std::string id;
    void OnDrop(PointerEventData& e) override { g_log.push_back(id + ".drop#" + std::to_string(e.pointerId)); }
};

// Recorder does not handle enter and exit, so logs of presses and drags stay free of these
// entries.
struct Hover : Behaviour, IPointerEnterHandler, IPointerExitHandler {
    std::string id;
    void OnPointerEnter(PointerEventData& e) override { g_log.push_back(id + ".enter#" + std::to_string(e.pointerId)); }
    void OnPointerExit(PointerEventData& e) override { g_log.push_back(id + ".exit#" + std::to_string(e.pointerId)); }
};

class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_log.clear();
        canvas = MakeCanvas();
    }
    // The InvisibleGraphic gives pointers something to hit, which the Recorder alone would not.
    // Without a parent the object goes straight under the canvas, where a later one lies on top of
    // an earlier one.
    Recorder* MakeRecorder(const std::string& id, Vec2 center, Vec2 size = {200, 200}, Transform* parent = nullptr) {
        auto* rt = MakeAt(id, parent ? parent : &canvas->transform(), center, size);
        rt->gameObject().AddComponent<InvisibleGraphic>();
        auto* r = rt->gameObject().AddComponent<Recorder>();
        r->id = id;
        return r;
    }
    Canvas* canvas = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(EventSystemTest, TapIsDownUpClick) {
    MakeRecorder("a", {300, 300});
    // Press and release both arrive in one frame and still give the full sequence, with the click
    // after the up.
    Input::Tap({300, 300}, 1);
    Frame();
    EXPECT_EQ(g_log, (Log{"a.down#1", "a.up#1", "a.click#1"}));
}

TEST_F(EventSystemTest, TwoFingersOnTwoControlsAtOnce) {
    int clicksA = 0, clicksB = 0;
    auto makeButton = [&](const std::string& name, Vec2 at, int& counter) {
        auto* rt = MakeAt(name, &canvas->transform(), at, {200, 200});
        rt->gameObject().AddComponent<ui::Image>();
        auto* b = rt->gameObject().AddComponent<Button>();
        // counter refers to a variable of the test, so the handler's reference stays valid after
        // makeButton has returned.
        b->onClick.Subscribe([&counter] { ++counter; });
        return b;
    };
    Button* a = makeButton("a", {300, 300}, clicksA);
    Button* b = makeButton("b", {1500, 300}, clicksB);
    Down(1, {300, 300});
    Down(2, {1500, 300});
    Frame();
    EXPECT_TRUE(a->isPointerDown());
    EXPECT_TRUE(b->isPointerDown());
    EXPECT_TRUE(EventSystem::IsPointerOverUI(1));
    EXPECT_TRUE(EventSystem::IsPointerOverUI(2));
    // Finger 2 lifts first; finger 1 is still holding its own button.
    Up(2, {1500, 300});
    Frame();
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);
    EXPECT_TRUE(a->isPointerDown());
    EXPECT_FALSE(b->isPointerDown());
    // A lifted finger no longer counts as over the UI, although the button it pressed is still
    // there.
    EXPECT_FALSE(EventSystem::IsPointerOverUI(2));
    Up(1, {300, 300});
    Frame();
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(EventSystemTest, EachFingerIsCapturedByWhatItPressed) {
    MakeRecorder("a", {300, 300});
    MakeRecorder("b", {900, 300});
    Down(1, {300, 300});
    Down(2, {900, 300});
    Frame();
    // The fingers cross over each other's control: drags still go to what each pressed.
    Move(1, {900, 300});
    Move(2, {300, 300});
    Frame();
    Up(1, {900, 300});
    Up(2, {300, 300});
    Frame();
    // On release the pressed object gets the up, the object under the finger gets the drop, and
    // the dragged one gets the end. There is no click, because each finger lifts over the other
    // control.
    EXPECT_EQ(g_log, (Log{"a.down#1", "b.down#2", "a.begin#1", "a.drag#1", "b.begin#2", "b.drag#2", "a.up#1",
                          "b.drop#1", "a.end#1", "b.up#2", "a.drop#2", "b.end#2"}));
}

TEST_F(EventSystemTest, DragBeginsAtTheThreshold) {
    MakeRecorder("a", {500, 500}, {600, 600});
    Down(0, {500, 500});
    // 9 pixels are too few and the 10 of the next move are enough, so the threshold itself already
    // starts a drag. The begin and the first drag come in the same frame; later moves give only a
    // drag.
    Move(0, {509, 500});
    Frame();
    EXPECT_EQ(g_log, (Log{"a.down#0"}));
    Move(0, {510, 500});
    Frame();
    EXPECT_EQ(g_log, (Log{"a.down#0", "a.begin#0", "a.drag#0"}));
    Move(0, {520, 500});
    Frame();
    Up(0, {520, 500});
    Frame();
    // Released over the pressed object, so it still clicks; then the drag ends.
    EXPECT_EQ(g_log, (Log{"a.down#0", "a.begin#0", "a.drag#0", "a.drag#0", "a.up#0", "a.click#0", "a.drop#0", "a.end#0"}));
}

TEST_F(EventSystemTest, DragThresholdScalesWithTheScreen) {
    EXPECT_NEAR(EventSystem::DragThresholdPixels(), 10, 1e-4f);
    // Half the width and height of the 1920 x 1080 reference, so the threshold of 10 pixels
    // becomes 5.
    Input::SetScreenSize({960, 540});
    EXPECT_NEAR(EventSystem::DragThresholdPixels(), 5, 1e-4f);
    // Applies the new scale at once. The recorder's centre at 500 canvas units then lies at pixel
    // 250, where the finger goes down.
    canvas->UpdateRootTransform();
    MakeRecorder("a", {500, 500}, {800, 800});
    Down(0, {250, 250});
    // 6 pixels start a drag here, though they would not with the unscaled threshold of 10.
    Move(0, {256, 250});
    Frame();
    EXPECT_EQ(g_log, (Log{"a.down#0", "a.begin#0", "a.drag#0"}));
}

TEST_F(EventSystemTest, DropIsDeliveredBeforeEndDrag) {
    MakeRecorder("face", {300, 300});
    auto* zoneRt = MakeAt("seat", &canvas->transform(), {1200, 300}, {300, 300});
    zoneRt->gameObject().AddComponent<InvisibleGraphic>();
    zoneRt->gameObject().AddComponent<DropZone>()->id = "seat";
    Down(3, {300, 300});
    Frame();
    Move(3, {700, 300});
    Frame();
    // Move and release share a frame: the drag to the new place is delivered first, then up, drop
    // and end. As the drop comes before the end, an end handler can already see what the drop did.
    Move(3, {1200, 300});
    Up(3, {1200, 300});
    Frame();
    EXPECT_EQ(g_log, (Log{"face.down#3", "face.begin#3", "face.drag#3", "face.drag#3", "face.up#3", "seat.drop#3", "face.end#3"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereGivesNoClick) {
    MakeRecorder("a", {300, 300});
    Down(1, {300, 300});
    // The finger lifts far away without a move in between, so no drag begins and the release has
    // nothing under it: only down and up remain.
    Up(1, {1800, 1000});
    Frame();
    EXPECT_EQ(g_log, (Log{"a.down#1", "a.up#1"}));
}

TEST_F(EventSystemTest, DragTakenByAParentEndsThePressWithoutClick) {
    // A drag handler above a button (a list around a row): the drag goes to the list.
    auto* list = MakeRecorder("list", {500, 500}, {800, 800});
    auto* btnRt = MakeRect("button", &list->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    btnRt->gameObject().AddComponent<ui::Image>();
    int clicks = 0;
    auto* button = btnRt->gameObject().AddComponent<Button>();
    button->onClick.Subscribe([&] { ++clicks; });
    Down(0, {500, 500});
    Frame();
    EXPECT_TRUE(button->isPointerDown());
    // 60 pixels are well past the threshold. The button does not handle drags, so the drag goes to
    // the list above it and the button loses its press.
    Move(0, {500, 560});
    Frame();
    EXPECT_FALSE(button->isPointerDown());
    // Lifting over the button again would be a click if it still held the press.
    Up(0, {500, 500});
    Frame();
    EXPECT_EQ(clicks, 0);
    // The press went to the button, so the list logs no down, up or click. It does get the drop,
    // as the nearest drop handler above what lies under the finger.
    EXPECT_EQ(g_log, (Log{"list.begin#0", "list.drag#0", "list.drop#0", "list.end#0"}));
}

TEST_F(EventSystemTest, HigherSortOrderAndLaterSiblingsAreHitFirst) {
    // Both recorders have the same place and size, so only the order of creation decides which one
    // is hit.
    MakeRecorder("back", {500, 500});
    MakeRecorder("front", {500, 500});
    Input::Tap({500, 500});
    Frame();
    EXPECT_EQ(g_log.front(), "front.down#0");
    g_log.clear();

    Canvas* top = MakeCanvas("Top", 5);
    MakeRecorder("popup", {500, 500}, {100, 100}, &top->transform());
    Input::Tap({500, 500});
    Frame();
    EXPECT_EQ(g_log.front(), "popup.down#0");
    g_log.clear();

    // Pointers pass through a canvas whose raycaster is off.
    top->gameObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
    Input::Tap({500, 500});
    Frame();
    EXPECT_EQ(g_log.front(), "front.down#0");
}

TEST_F(EventSystemTest, NestedCanvasesNeedTheirOwnRaycasterAndMaySortThemselves) {
    MakeRecorder("back", {500, 500}, {300, 300});
    auto* partRt = MakeAt("part", &canvas->transform(), {500, 500}, {300, 300});
    auto* part = partRt->gameObject().AddComponent<Canvas>();
    MakeRecorder("inPart", {150, 150}, {100, 100}, partRt);  // centred on the part
    // Without a raycaster of its own the part's graphics take no pointers.
    Input::Tap({500, 500});
    Frame();
    EXPECT_EQ(g_log.front(), "back.down#0");
    g_log.clear();
    // Adding the raycaster is the only change from the tap before, so it alone lets inPart take
    // the press.
    auto* raycaster = partRt->gameObject().AddComponent<GraphicRaycaster>();
    Input::Tap({500, 500});
    Frame();
    EXPECT_EQ(g_log.front(), "inPart.down#0");
    g_log.clear();
    // Switching the part's canvas off hides it from pointers too.
    part->SetEnabled(false);
    Input::Tap({500, 500});
    Frame();
    EXPECT_EQ(g_log.front(), "back.down#0");
    g_log.clear();
    part->SetEnabled(true);
    // A later sibling covers the part, until the part overrides sorting with a higher order.
    MakeRecorder("cover", {500, 500}, {300, 300});
    Input::Tap({500, 500});
    Frame();
    EXPECT_EQ(g_log.front(), "cover.down#0");
    g_log.clear();
    // Without this flag the part takes its turn among its siblings, below the cover. With it, the
    // order of 3 lifts the part and its children above the rest of the parent canvas.
    part->overrideSorting = true;
    part->sortingOrder = 3;
    Input::Tap({500, 500});
    Frame();
    EXPECT_EQ(g_log.front(), "inPart.down#0");
    (void)raycaster;
}

TEST_F(EventSystemTest, CanvasGroupBlocksRaycastsAndInteraction) {
    MakeRecorder("behind", {500, 500});
    auto* panel = MakeAt("panel", &canvas->transform(), {500, 500}, {400, 400});
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    auto* btnRt = MakeRect("button", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    btnRt->gameObject().AddComponent<ui::Image>();
    int clicks = 0;
    btnRt->gameObject().AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });

    Input::Tap({500, 500});
    Frame();
    EXPECT_EQ(clicks, 1);
    // The button took the tap, so nothing reached the recorder behind it.
    EXPECT_TRUE(g_log.empty());

    // The group also governs the objects below it: the button is no longer hit and the tap falls
    // through to the recorder behind the panel.
    group->blocksRaycasts = false;
    Input::Tap({500, 500});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g_log, (Log{"behind.down#0", "behind.up#0", "behind.click#0"}));
    g_log.clear();

    group->blocksRaycasts = true;
    // Differs from the case above in that the panel still stops the tap: the button does not
    // click, and the recorder behind gets nothing either.
    group->interactable = false;
    Input::Tap({500, 500});
    Frame();
    EXPECT_EQ(clicks, 1);  // hit, but not interactable
    EXPECT_TRUE(g_log.empty());

    // Nested groups multiply alpha; ignoreParentGroups stops the walk.
    group->alpha = 0.5f;
    auto* inner = btnRt->gameObject().AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    // The button's own 0.5 times the panel's 0.5. Once the inner group ignores its parents, its
    // own 0.5 is all that counts.
    EXPECT_NEAR(CanvasGroup::GroupAlpha(btnRt->gameObject()), 0.25f, 1e-6f);
    inner->ignoreParentGroups = true;
    EXPECT_NEAR(CanvasGroup::GroupAlpha(btnRt->gameObject()), 0.5f, 1e-6f);
    // The panel is still not interactable, but the walk up ends at the inner group and does not
    // reach it.
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(btnRt->gameObject()));
}

// A control obeys the groups of its new parents once its branch moves, though no group changed.
TEST_F(EventSystemTest, ControlFollowsTheGroupsOfItsNewParents) {
    auto* locked = MakeAt("locked", &canvas->transform(), {500, 500}, {400, 400});
    locked->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    auto* panel = MakeAt("panel", &canvas->transform(), {1200, 500}, {400, 400});
    auto* btnRt = MakeRect("button", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    btnRt->gameObject().AddComponent<ui::Image>();
    auto* button = btnRt->gameObject().AddComponent<Button>();
    Frame();
    EXPECT_TRUE(button->IsInteractable());
    // No frame runs between the move and the check, so the answer must fit the hierarchy as it is
    // at the moment of the call.
    panel->SetParent(locked);
    EXPECT_FALSE(button->IsInteractable());
    panel->SetParent(&canvas->transform());
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(EventSystemTest, InactiveAndNonTargetGraphicsAreNotHit) {
    auto* a = MakeRecorder("a", {500, 500});
    a->GetComponent<Graphic>()->raycastTarget = false;
    Input::Tap({500, 500});
    Frame();
    EXPECT_TRUE(g_log.empty());
    // Switched back on, so that the next miss can only come from the object being inactive.
    a->GetComponent<Graphic>()->raycastTarget = true;
    a->gameObject().SetActive(false);
    Input::Tap({500, 500});
    Frame();
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(EventSystem::RaycastFirst({500, 500}).isValid());
}

TEST_F(EventSystemTest, EnterAndExitUpToTheCommonParent) {
    // The panel spans x = 200 to 800. Its children are centred 150 units to either side of 500,
    // which puts a at 350 and b at 650.
    auto* panel = MakeAt("panel", &canvas->transform(), {500, 500}, {600, 300});
    panel->gameObject().AddComponent<Hover>()->id = "panel";
    auto addChild = [&](const std::string& id, Vec2 pos) {
        auto* rt = MakeRect(id, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 200});
        rt->gameObject().AddComponent<InvisibleGraphic>();
        rt->gameObject().AddComponent<Hover>()->id = id;
    };
    addChild("a", {-150, 0});
    addChild("b", {150, 0});
    Move(0, {350, 500});  // the mouse hovers over a
    Frame();
    Move(0, {650, 500});  // to b: the panel stays entered
    Frame();
    Move(0, {1500, 900});  // off the panel
    Frame();
    // Enter and exit run from the child up to its parents but stop below a parent that both
    // objects share. Going from a to b therefore gives the panel neither event, and it is left
    // only when the pointer goes off both.
    EXPECT_EQ(g_log, (Log{"a.enter#0", "panel.enter#0", "a.exit#0", "b.enter#0", "b.exit#0", "panel.exit#0"}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
    g_log.clear();
    // A touch enters on its press and leaves when it lifts.
    Input::Tap({350, 500}, 4);
    Frame();
    EXPECT_EQ(g_log, (Log{"a.enter#4", "panel.enter#4", "a.exit#4", "panel.exit#4"}));
}

TEST_F(EventSystemTest, DestroyingThePressedObjectMidGestureIsSafe) {
    auto* a = MakeRecorder("a", {500, 500});
    Down(0, {500, 500});
    Frame();
    // Destruction is put off to the end of the frame, so the next Frame() removes the object while
    // the finger is still down. The move and the lift after it have nobody to report to, and the
    // log keeps its single entry.
    World::Destroy(&a->gameObject());
    Frame();
    Move(0, {600, 500});
    Up(0, {600, 500});
    Frame();
    EXPECT_EQ(g_log, (Log{"a.down#0"}));
}

} // namespace
