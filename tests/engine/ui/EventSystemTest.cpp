/*
 * Drives the UI event system with injected touches, mouse clicks and keys, and checks which
 * objects receive which pointer events and in what order. Tests build boxes under the fixture's
 * canvas, attach PointerLog components that append to the shared gEvents list, then send input and
 * compare the list. Testing::TapAt and Testing::Drag have delivered their events by the time they
 * return, whereas input injected directly through Input::BeginTouch and its siblings reaches
 * handlers only after Frame(). Since the list is cumulative, a test clears it between steps whose
 * events must not mix.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "engine/objects/Methods.h"

using namespace Engine;
using namespace UiTest;

namespace {

// One list for all logging objects, so the order across different objects can be checked too, such
// as a drop on one before the end of a drag on another. It is global and outlives each test, hence
// the clearing in SetUp.
std::vector<std::string> gEvents;

// Records every pointer event it gets as "<id> <event>".
struct PointerLog : Behaviour,
                    IPointerDownHandler,
                    IPointerUpHandler,
                    IPointerClickHandler,
                    IBeginDragHandler,
                    IDragHandler,
                    IEndDragHandler,
                    IDropHandler,
                    IPointerEnterHandler,
                    IPointerExitHandler {
    // Prefix of this object's entries. It is empty until Logged() sets it, just after the
    // component is added.
    std::string id;
    // Weak, so the log does not prolong the life of the event data. A test has to lock it while
    // the press is still in progress and check the result.
    std::weak_ptr<PointerEventData> lastDown;
    // Stays 0 until the first click arrives, then holds the count that the latest click carried.
    int lastClickCount = 0;
    void Add(const char* what) { gEvents.push_back(id + " " + what); }
    void OnPointerDown(PointerEventData& e) override {
        lastDown = e.weak_from_this();
        Add("down");
    }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData& e) override {
        lastClickCount = e.clickCount;
        Add("click");
    }
    void OnBeginDrag(PointerEventData&) override { Add("begin-drag"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end-drag"); }
    void OnDrop(PointerEventData&) override { Add("drop"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
};

// Only takes clicks: a press on it counts as pressing it.
struct ClickOnly : Behaviour, IPointerClickHandler {
    // Counted here and not in gEvents, so this component leaves no trace in the shared list.
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class UiEvents : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        gEvents.clear();
    }
    // Attaches a log that reports under the given id. Ids must differ within a test if its
    // expectations are to tell objects apart.
    PointerLog* Logged(GameObject* go, const std::string& id) {
        auto* log = go->AddComponent<PointerLog>();
        log->id = id;
        return log;
    }
    // The screen point of a position relative to the screen centre (the canvas centre).
    static Vector2 At(float x, float y) { return {500 + x, 1000 + y}; }
    // Filters gEvents by suffix, keeping the order. "drag" therefore matches "tile begin-drag" and
    // "tile end-drag" as well as "tile drag", while " drag" with its leading space matches only
    // the last of these.
    std::vector<std::string> Only(const std::string& what) const {
        std::vector<std::string> out;
        for (const auto& e : gEvents) {
            // The length test has to come first: for an entry shorter than the suffix the unsigned
            // subtraction would wrap, and compare would throw for a position past the end.
            if (e.size() >= what.size() && e.compare(e.size() - what.size(), what.size(), what) == 0) {
                out.push_back(e);
            }
        }
        return out;
    }
};

} // namespace

TEST_F(UiEvents, TheTopMostGraphicTakesTheTap) {
    GameObject* a = MakeBox("a", root(), {0, 0}, {200, 200});
    GameObject* b = MakeBox("b", root(), {100, 0}, {200, 200}); // later sibling: drawn above a
    AddImage(a);
    AddImage(b);
    Logged(a, "a");
    Logged(b, "b");

    // a spans x from -100 to 100 and b from 0 to 200, so x = 50 lies in both and x = -50 below
    // lies in a alone.
    Testing::TapAt(At(50, 0)); // where they overlap
    EXPECT_EQ(Only("click"), std::vector<std::string>{"b click"});
    gEvents.clear();
    Testing::TapAt(At(-50, 0)); // a alone
    // The full life of one tap on a single object. A finger that lifts no longer hovers, so the
    // exit follows the click without any further movement.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a enter", "a down", "a up", "a click", "a exit"}));
    gEvents.clear();
    // Moving a in front reverses it.
    RT(a)->SetAsLastSibling();
    Testing::TapAt(At(50, 0));
    EXPECT_EQ(Only("click"), std::vector<std::string>{"a click"});
}

TEST_F(UiEvents, CanvasSortingOrderComesBeforeHierarchyOrder) {
    GameObject* low = MakeBox("low", root(), {0, 0}, {200, 200});
    AddImage(low);
    Logged(low, "low");
    // A second overlay canvas, later in the hierarchy but sorted below the first.
    GameObject* other = GameObject::Create("Other");
    auto* otherCanvas = other->AddComponent<Canvas>();
    other->AddComponent<GraphicRaycaster>();
    // Being later in the hierarchy would put this canvas on top if the order were equal; -1 has to
    // outweigh that.
    otherCanvas->sortingOrder = -1;
    GameObject* under = MakeBox("under", other->transform(), {0, 0}, {200, 200});
    AddImage(under);
    Logged(under, "under");

    Testing::TapAt(At(0, 0));
    EXPECT_EQ(Only("click"), std::vector<std::string>{"low click"});
    gEvents.clear();
    // Only the number changes, so the switch from low to under comes from the sorting order alone.
    otherCanvas->sortingOrder = 1;
    Testing::TapAt(At(0, 0));
    EXPECT_EQ(Only("click"), std::vector<std::string>{"under click"});
    gEvents.clear();

    // A nested canvas with its own order and raycaster rises above its parent's later children.
    GameObject* nested = MakeBox("nested", root(), {0, 0}, {100, 100});
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    nested->AddComponent<GraphicRaycaster>();
    // The nested canvas needs this flag for its own order to count apart from its parent's. Its 5
    // must also beat the other canvas, which is still at 1 and has a box at the same point.
    nestedCanvas->overrideSorting = true;
    nestedCanvas->sortingOrder = 5;
    AddImage(nested);
    Logged(nested, "nested");
    GameObject* cover = MakeBox("cover", root(), {0, 0}, {300, 300}); // after nested in the hierarchy
    AddImage(cover);
    Logged(cover, "cover");
    Testing::TapAt(At(0, 0));
    EXPECT_EQ(Only("click"), std::vector<std::string>{"nested click"});
}

// The veil stretches over the whole root and is drawn after the button. The click counter is never
// reset, so a blocked tap shows as an unchanged number and a passed one as one more.
TEST_F(UiEvents, TapsPassThroughGroupsThatDoNotBlockAndGraphicsThatAreNoTargets) {
    GameObject* button = MakeBox("button", root(), {0, 0}, {200, 100});
    AddImage(button);
    int clicks = 0;
    button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    GameObject* popup = MakeRect("popup", root(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* veil = AddImage(popup, Color(0, 0, 0, 0.5f));
    auto* group = popup->AddComponent<CanvasGroup>();

    Testing::TapAt(At(0, 0));
    EXPECT_EQ(clicks, 0) << "the veil covers the button";
    group->SetBlocksRaycasts(false);
    Testing::TapAt(At(0, 0));
    EXPECT_EQ(clicks, 1) << "a group that does not block lets the tap through";
    // Blocking is restored first, so that the next tap can get through only because of
    // raycastTarget.
    group->SetBlocksRaycasts(true);
    veil->raycastTarget = false;
    Testing::TapAt(At(0, 0));
    EXPECT_EQ(clicks, 2) << "a graphic that is no raycast target is not hit";
    veil->raycastTarget = true;
    popup->SetActive(false);
    Testing::TapAt(At(0, 0));
    EXPECT_EQ(clicks, 3) << "an inactive veil is not hit";
    popup->SetActive(true);
    canvasObject->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    Testing::TapAt(At(0, 0));
    EXPECT_EQ(clicks, 3) << "a disabled raycaster hits nothing";
}

TEST_F(UiEvents, ClearingThePressSuppressesTheReleaseAndTheClick) {
    GameObject* target = MakeBox("target", root(), {0, 0}, {200, 200});
    AddImage(target);
    PointerLog* log = Logged(target, "t");

    Input::BeginTouch(0, At(0, 0));
    Frame();
    ASSERT_EQ(Only("down"), std::vector<std::string>{"t down"});
    // Locking works here because the finger is still down. The shared pointer then keeps the event
    // data valid for the checks that follow.
    auto press = log->lastDown.lock();
    ASSERT_TRUE(press);
    EXPECT_EQ(press->pointerPress(), target);
    // Clearing the press moves the old target to lastPress. The release then finds no pressed
    // object, so neither up nor click is sent, while the exit still arrives because hovering does
    // not depend on the press.
    press->SetPointerPress(nullptr);
    EXPECT_EQ(press->lastPress.Get(), target);
    Input::EndTouch(0);
    Frame();
    EXPECT_TRUE(Only("up").empty());
    EXPECT_TRUE(Only("click").empty());
    EXPECT_EQ(Only("exit"), std::vector<std::string>{"t exit"});
}

// The button has no graphic of its own, so the tap hits the icon. The icon has no handler, and the
// press climbs to its parent.
TEST_F(UiEvents, APressGoesToTheNearestHandlerUpTheHierarchy) {
    GameObject* button = MakeBox("button", root(), {0, 0}, {200, 200});
    int clicks = 0;
    button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    GameObject* icon = MakeBox("icon", button->transform(), {0, 0}, {50, 50});
    AddImage(icon);
    Testing::TapAt(At(0, 0));
    EXPECT_EQ(clicks, 1);
    // This reports the graphic that was hit, not the ancestor that handled the press.
    EXPECT_EQ(Testing::ObjectAt(At(0, 0)), icon);

    // Without a down handler, the click handler counts as pressed.
    GameObject* plain = MakeBox("plain", root(), {0, 400}, {100, 100});
    AddImage(plain);
    auto* clickOnly = plain->AddComponent<ClickOnly>();
    Testing::TapAt(At(0, 400));
    EXPECT_EQ(clickOnly->clicks, 1);
}

TEST_F(UiEvents, DragsBeginPastTheThresholdAndCancelTheClick) {
    GameObject* tile = MakeBox("tile", root(), {0, 0}, {200, 200});
    AddImage(tile);
    Logged(tile, "tile");
    GameObject* slot = MakeBox("slot", root(), {0, 500}, {200, 200});
    AddImage(slot);
    Logged(slot, "slot");
    // Set explicitly, so that the distances below lie clearly on either side of it: 5 pixels is
    // under 10, and the first step of the long drag is already 500 / 4 = 125.
    eventSystem->pixelDragThreshold = 10;

    // Five pixels: still a tap.
    Testing::Drag(At(0, 0), At(5, 0), 1);
    EXPECT_EQ(Only("click"), std::vector<std::string>{"tile click"});
    // By suffix this rules out begin-drag and end-drag too.
    EXPECT_TRUE(Only("drag").empty());
    gEvents.clear();

    // Onto the slot, in four steps: a drag, dropped on the slot, and no click.
    Testing::Drag(At(0, 0), At(0, 500), 4);
    EXPECT_EQ(Only("begin-drag"), std::vector<std::string>{"tile begin-drag"});
    // Four moves give four drag events, so the move that begins the drag is also delivered as a
    // drag.
    EXPECT_EQ(Only(" drag").size(), 4u);
    EXPECT_EQ(Only("drop"), std::vector<std::string>{"slot drop"});
    EXPECT_EQ(Only("end-drag"), std::vector<std::string>{"tile end-drag"});
    EXPECT_TRUE(Only("click").empty());
    // The drop comes before the end of the drag.
    auto drop = std::find(gEvents.begin(), gEvents.end(), "slot drop");
    auto end = std::find(gEvents.begin(), gEvents.end(), "tile end-drag");
    // Both entries are known to exist from the checks above. That matters because find gives end()
    // for a missing entry, and a missing end-drag would pass this comparison.
    EXPECT_LT(drop, end);
}

TEST_F(UiEvents, EnclosingGroupsDecideWhetherAButtonIsInteractable) {
    GameObject* panel = MakeRect("panel", root(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* outer = panel->AddComponent<CanvasGroup>();
    GameObject* inner = MakeRect("inner", panel->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* go = MakeBox("button", inner->transform(), {0, 0}, {200, 100});
    Image* image = AddImage(go);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    outer->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    // The tint is already the disabled colour with no Frame() in between, so a change in a group
    // reaches the selectables below it at once.
    EXPECT_EQ(image->tintColor(), button->colors.disabledColor);
    Testing::TapAt(At(0, 0));
    EXPECT_EQ(clicks, 0);

    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    // The search for enclosing groups stops at the inner one, which is itself interactable, so the
    // outer group's refusal no longer reaches the button.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_TRUE(button->IsInteractable());
    Testing::TapAt(At(0, 0));
    EXPECT_EQ(clicks, 1);
    innerGroup->SetIgnoreParentGroups(false);
    outer->SetInteractable(true);
    // Both groups now allow interaction, so only the button's own flag can stop the tap, and the
    // count stays at 1.
    button->SetInteractable(false);
    Testing::TapAt(At(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, MouseClicksOnOneObjectCountUpWithinAThirdOfASecond) {
    GameObject* target = MakeBox("target", root(), {0, 0}, {200, 200});
    AddImage(target);
    PointerLog* log = Logged(target, "t");
    Input::SetMousePosition(At(0, 0));
    auto click = [&] {
        Input::PressMouseButton(0);
        Frame();
        Input::ReleaseMouseButton(0);
        Frame();
    };
    click();
    EXPECT_EQ(log->lastClickCount, 1);
    click();
    EXPECT_EQ(log->lastClickCount, 2);
    // A pause of 0.4 seconds is longer than the third of a second allowed between clicks, so the
    // next click counts as 1 and not 3.
    world.StepSeconds(0.4f);
    click();
    EXPECT_EQ(log->lastClickCount, 1);
    // The mouse stays over the object: it entered once and has not left.
    EXPECT_EQ(Only("enter").size(), 1u);
    EXPECT_TRUE(Only("exit").empty());
}

TEST_F(UiEvents, ButtonListenersAreInspectableAndCanRemoveThemselves) {
    struct Screen : Behaviour {
        int closes = 0;
        void OnClose() { ++closes; }
    };
    // The persistent listener below refers to the method by this string, so the name has to be
    // registered for the call to find it.
    Methods::Register("OnClose", &Screen::OnClose);
    GameObject* go = MakeBox("close", root(), {0, 0}, {100, 100});
    AddImage(go);
    auto* screen = root()->gameObject()->AddComponent<Screen>();
    auto* button = go->AddComponent<Button>();
    button->onClick.AddPersistentListener(screen, "OnClose");
    int once = 0;
    // Declared before the listener and captured by reference, because the real token exists only
    // once AddListener returns. A capture by value would keep the 0.
    SubscriptionToken token = 0;
    token = button->onClick.AddListener([&] {
        ++once;
        button->onClick.RemoveListener(token);
    });
    ASSERT_EQ(button->onClick.GetPersistentEventCount(), 1);
    EXPECT_EQ(button->onClick.GetPersistentTarget(0), screen);
    EXPECT_EQ(button->onClick.GetPersistentMethodName(0), "OnClose");

    Testing::TapAt(At(0, 0));
    // With the tap this makes two invocations: the persistent listener runs both times, the
    // self-removing one only the first.
    button->onClick.Invoke(); // a programmatic click
    EXPECT_EQ(screen->closes, 2);
    EXPECT_EQ(once, 1);
    // A copy keeps the layout's listener and drops the run-time ones.
    button->onClick.AddListener([] {});
    // The self-removing listener is already gone, so the empty one just added is what gives the
    // copy a run-time listener to drop.
    UIEvent<> copy = button->onClick;
    EXPECT_EQ(copy.GetPersistentEventCount(), 1);
    EXPECT_EQ(copy.RuntimeListenerCount(), 0u);
}

// Three changes to one finger are queued within a single frame, yet each phase gets a frame of its
// own: Began, Moved, Ended, then no touch. Code that polls once per frame thus misses none of
// them.
TEST_F(UiEvents, InjectedTouchesChangePhaseOncePerFrame) {
    Input::BeginTouch(3, {10, 10});
    Input::MoveTouch(3, {20, 10});
    Input::EndTouch(3);
    EXPECT_EQ(Input::touchCount(), 0); // nothing before the next frame
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // GetTouch takes a position in the list of current touches, not a finger id, so finger 3 is
    // found at index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A tapped key is down for one frame and reports its release in the next.
    Input::TapKey(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Input::PressKey(KeyCode::A);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // An axis set by hand applies without a Frame(), and GetAxis returns it even though A is still
    // pressed.
    Input::SetAxis("Horizontal", 0.25f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f);
}

TEST_F(UiEvents, AFingerLiftedWhileInputIsHeldLeavesNothingForTheNextTap) {
    GameObject* target = MakeBox("target", root(), {0, 0}, {200, 200});
    AddImage(target);
    Logged(target, "t");
    bool held = false;
    // The hook reads the local by reference, so each assignment to held takes effect without
    // registering it again.
    EventSystem::SetInputHold([&held] { return held; });
    struct Case {
        const char* what;
        bool heldAtPress;
        bool heldAtLift;
        std::vector<std::string> beforeTheTap;
    };
    const std::vector<Case> cases = {
        {"pressed and lifted while held", true, true, {}},
        {"pressed while held, lifted after", true, false, {}},
        {"pressed before the hold, lifted while held", false, true, {"t down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gEvents.clear();
        world.StepSeconds(1.0f);
        held = c.heldAtPress;
        Input::BeginTouch(0, At(0, 0));
        Frame();
        // Changed between the two frames, so the press and the lift can each fall inside or
        // outside the hold. In the third case the down is delivered before the hold starts and the
        // up is swallowed, which leaves just "t down".
        held = c.heldAtLift;
        Input::EndTouch(0);
        Frame();
        held = false;
        EXPECT_EQ(Only("down"), c.beforeTheTap);
        EXPECT_TRUE(Only("up").empty());
        // The next tap, from the same finger in the very next frame.
        gEvents.clear();
        Testing::TapAt(At(0, 0));
        // A press left over from the held finger would disturb this tap, since it comes from the
        // same finger; a full down and click show that the state was dropped.
        EXPECT_EQ(Only("down"), std::vector<std::string>{"t down"});
        EXPECT_EQ(Only("click"), std::vector<std::string>{"t click"});
    }
    // The hook is static and refers to a local of this test, so it must be removed before that
    // local goes out of scope.
    EventSystem::SetInputHold(nullptr);
}

// A tap finds what is drawn under it inside a scaled container: the container's scale shrinks its
// children's rectangles on screen and so where they answer.
TEST_F(UiEvents, TapsInsideAScaledContainerReachTheChildDrawnThere) {
    GameObject* box = MakeBox("box", root(), {0, 0}, {800, 400});
    RT(box)->SetLocalScale({0.5f, 0.5f, 1});
    // At half scale the offset of 400 becomes 200 and the half width of 100 becomes 50, so the
    // child answers for x from 150 to 250 and y from -50 to 50.
    GameObject* child = MakeBox("child", box->transform(), {400, 0}, {200, 200});
    AddImage(child);
    Logged(child, "child");
    struct {
        Vector2 at;
        bool hit;
    } const cases[] = {
        {At(200, 0), true},   // the centre it is drawn at: half its offset
        {At(245, 45), true},  // inside its half-size square
        {At(255, 0), false},  // past its scaled edge
        {At(400, 0), false},  // where it would be without the scale
    };
    for (const auto& c : cases) {
        gEvents.clear();
        Testing::TapAt(c.at);
        EXPECT_EQ(Only("click").size(), c.hit ? 1u : 0u) << c.at.x << " " << c.at.y;
    }

    // A grid's cells, each drawn at half size, each take their own tap.
    GameObject* grid = MakeBox("grid", root(), {0, -400}, {800, 400});
    RT(grid)->SetLocalScale({0.5f, 0.5f, 1});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({200, 200});
    layout->SetSpacing({0, 0});
    // All tiles start at the same spot with the same size; it is the layout group that spreads
    // them out. Four cells of 200 fill the width of 800 exactly, so they form one row.
    for (int i = 0; i < 4; ++i) {
        GameObject* tile = MakeBox("tile" + std::to_string(i), grid->transform(), {0, 0}, {200, 200});
        AddImage(tile);
        Logged(tile, "tile" + std::to_string(i));
    }
    // The layout has to run before the taps, or the tiles would still lie on top of each other.
    Frame(2);
    for (int i = 0; i < 4; ++i) {
        gEvents.clear();
        // Cell i's centre in the grid is (-300 + 200 i, 100); on screen half of that.
        Testing::TapAt(At(0.5f * (-300 + 200 * i), -400 + 0.5f * 100));
        // For i = 0 the tap lands at (-150, -350), and each further cell is 100 pixels to the
        // right. Comparing the whole list also shows that no neighbour took the click.
        EXPECT_EQ(Only("click"), std::vector<std::string>{"tile" + std::to_string(i) + " click"}) << i;
    }
}
