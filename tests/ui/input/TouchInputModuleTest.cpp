/*
 * Feeds simulated touches through the game's input module and checks which pointer events come
 * out, first on two plain boxes, then on a draggable tile in a scrolling list with a drop slot
 * above it. A test moves fingers, runs frames so that the module handles them, then reads counters
 * filled by the components or their callbacks. The tile fixture builds on the first one, so it
 * shares the module and lock setup. The input lock and the carried tile are static and outlive a
 * test, so the fixtures reset them between tests.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"
#include "engine/ui/ScrollRect.h"
#include "InputTesting.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/input/InputLock.h"
#include "ui/input/OrvTouchInputModule.h"
#include "ui/input/TileDragHandler.h"

using namespace Engine;
using namespace UiTest;
using InputTest::PointerLog;

namespace {

class TouchInputModuleTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        InputLock::ForceUnlock();
        InputLock::mLockInputBypass = false;
        module = InputTest::UseGameInputModule();
        left = AddButton("Left", {-250, 0});
        right = AddButton("Right", {250, 0});
        Frame();
    }
    void TearDown() override {
        InputLock::ForceUnlock();
        InputLock::mLockInputBypass = false;
        UiFixture::TearDown();
    }
    // The boxes are 300 wide and centred at -250 and 250, so they cover -400 to -100 and 100 to
    // 400 and no touch can land on both.
    PointerLog* AddButton(const std::string& name, Vector2 center) {
        GameObject* go = MakeBox(name, root(), center, {300, 300});
        AddImage(go);
        return go->AddComponent<PointerLog>();
    }
    Vector2 At(PointerLog* log) { return *Testing::ScreenPointOf(log->gameObject()); }

    OrvTouchInputModule* module = nullptr;
    PointerLog* left = nullptr;
    PointerLog* right = nullptr;
};

TEST_F(TouchInputModuleTest, TheInputLockRefusesEveryPointerEventUnlessBypassed) {
    struct Case {
        const char* name;
        bool lock;
        bool bypass;
        int events;
    };
    const Case cases[] = {{"free", false, false, 1}, {"locked", true, false, 0}, {"bypassed", true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have ended locked, and the tap on the right box has to get through
        // for its name to be recorded.
        InputLock::ForceUnlock();
        Testing::TapAt(At(right)); // sets the name a refused tap must leave alone
        Frame();
        InputLock::mLockInputBypass = c.bypass;
        if (c.lock) {
            InputLock::Lock();
        }
        Testing::TapAt(At(left));
        Frame();
        EXPECT_EQ(left->downs, c.events);
        EXPECT_EQ(left->ups, c.events);
        EXPECT_EQ(left->clicks, c.events);
        EXPECT_EQ(OrvTouchInputModule::LastPressedName(), c.events ? "Left" : "Right");
        left->Clear();
    }
}

TEST_F(TouchInputModuleTest, AFingerThatLandsWhileLockedNeverPresses) {
    InputLock::Lock();
    Input::BeginTouch(1, At(left));
    Frame();
    InputLock::Unlock();
    // The finger is still down after the unlock; these frames give the module the chance to press
    // late, which it must not take.
    Frame(3);
    Input::EndTouch(1);
    Frame();
    EXPECT_EQ(left->downs + left->ups + left->clicks, 0);
}

TEST_F(TouchInputModuleTest, ATapOverlappingTheLockLeavesNothingForTheNextTap) {
    // The finger taps use, so the next tap comes from the same finger the frame after the lift.
    constexpr int kFinger = 0;
    struct Case {
        const char* what;
        bool lockAtPress;
        bool lockAtLift;
        // A press made before the lock is delivered and stays counted, so the third case starts
        // its final tap from 1 and ends at 2.
        int downsBeforeTheTap;
    };
    const Case cases[] = {
        {"pressed and lifted under the lock", true, true, 0},
        {"pressed under the lock, lifted after it", true, false, 0},
        {"pressed before the lock, lifted under it", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        left->Clear();
        world.StepSeconds(1.0f); // no repeated click from the case before
        auto lockFor = [](bool locked) {
            // Takes a lock only when none is held, so the case locked at both press and lift calls
            // Lock once.
            if (locked && !InputLock::IsLocked()) {
                InputLock::Lock();
            } else if (!locked) {
                InputLock::ForceUnlock();
            }
        };
        lockFor(c.lockAtPress);
        Input::BeginTouch(kFinger, At(left));
        Frame();
        // The lock changes after the press has had its frame, so press and lift are each judged
        // under their own state.
        lockFor(c.lockAtLift);
        Input::EndTouch(kFinger);
        Frame();
        InputLock::ForceUnlock();
        EXPECT_EQ(left->downs, c.downsBeforeTheTap);
        EXPECT_EQ(left->ups, 0) << "no release comes under the lock, nor for a press it refused";
        EXPECT_EQ(left->clicks, 0);
        Testing::TapAt(At(left));
        EXPECT_EQ(left->downs, c.downsBeforeTheTap + 1) << "the first tap after the lock presses";
        EXPECT_EQ(left->clicks, 1) << "and clicks";
        EXPECT_EQ(OrvTouchInputModule::LastPressedName(), "Left");
    }
}

TEST_F(TouchInputModuleTest, OnlyTheFirstFingerIsServedUnlessMultiTouch) {
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-touch" : "single touch");
        module->allowMultiTouch = multi;
        right->Clear();
        Input::BeginTouch(1, At(left));
        Frame();
        // Finger 1 stays down on the left box for the whole of finger 2's tap, so in single touch
        // the right box sees nothing.
        Input::BeginTouch(2, At(right));
        Frame();
        Input::EndTouch(2);
        Frame();
        Input::EndTouch(1);
        Frame();
        EXPECT_EQ(right->downs, multi ? 1 : 0);
        EXPECT_EQ(right->clicks, multi ? 1 : 0);
    }
}

TEST_F(TouchInputModuleTest, ARepeatedPressWithinAShortWhileCountsAsAFurtherClick) {
    struct Case {
        float gap;
        // The two gaps lie either side of the limit for a repeated click: 0.25 s still counts up
        // to 2, 0.35 s starts again at 1.
        int secondCount;
    };
    for (const Case& c : {Case{0.25f, 2}, Case{0.35f, 1}}) {
        SCOPED_TRACE(c.gap);
        left->Clear();
        // A second of rest keeps the first tap of this case from continuing the count of the case
        // before.
        world.StepSeconds(1.0f);
        Testing::TapAt(At(left));
        world.StepSeconds(c.gap - 2 * Testing::World::kFrame);
        Testing::TapAt(At(left));
        ASSERT_EQ(left->clickCounts.size(), 2u);
        EXPECT_EQ(left->clickCounts[1], c.secondCount);
    }
}

TEST_F(TouchInputModuleTest, APressOnEmptySpaceLeavesNoName) {
    Testing::TapAt(At(left));
    ASSERT_EQ(OrvTouchInputModule::LastPressedName(), "Left");
    // Hits neither box. Such a press still replaces the name, unlike one refused by the lock,
    // which leaves the old name standing.
    Testing::TapAt({500, 1800});
    EXPECT_EQ(OrvTouchInputModule::LastPressedName(), "");
}

// A horizontal list with one tile and a slot above it.
class TileDragTest : public TouchInputModuleTest {
protected:
    void SetUp() override {
        TouchInputModuleTest::SetUp();
        GameObject* camera = GameObject::Create("UICamera");
        camera->AddComponent<Camera>();
        camera->AddComponent<FrontEndCameraController>();
        GameObject* list = MakeBox("List", root(), {0, -500}, {800, 300});
        AddImage(list);
        scroll = list->AddComponent<ScrollRect>();
        // With only the horizontal axis free, a sideways drag belongs to the list and an upward
        // one to the tile.
        scroll->vertical = false;
        scroll->inertia = false;
        GameObject* content = MakeBox("Content", list->transform(), {0, 0}, {2000, 300});
        scroll->SetContent(RT(content));
        GameObject* tileObject = MakeBox("Tile", content->transform(), {0, 0}, {200, 200});
        AddImage(tileObject);
        tileObject->AddComponent<CanvasGroup>();
        tile = tileObject->AddComponent<TileDragHandler>();
        tile->OnBeginDragCallback = [this](GameObject*) { ++begins; };
        tile->OnBackToListCallback = [this](GameObject*) { ++backToList; };
        GameObject* slotObject = MakeBox("Slot", root(), {0, 400}, {300, 300});
        AddImage(slotObject);
        slot = slotObject->AddComponent<TileDropTargetSlot>();
        slot->OnDroppedToTargetCallback = [this](GameObject* target, GameObject* item) {
            drops.emplace_back(target, item);
        };
        Frame(2);
    }
    void TearDown() override {
        // Left set, this static state would carry the tile into the next test, where a drop on the
        // slot could find it.
        TileDragHandler::ItemBeingDragged.Reset();
        TileDragHandler::IsDragging = false;
        TouchInputModuleTest::TearDown();
    }

    ScrollRect* scroll = nullptr;
    TileDragHandler* tile = nullptr;
    TileDropTargetSlot* slot = nullptr;
    int begins = 0;
    int backToList = 0;
    std::vector<std::pair<GameObject*, GameObject*>> drops;
};

TEST_F(TileDragTest, ASidewaysDragScrollsTheListAndLeavesTheTileInIt) {
    tile->IsDraggable = true;
    const Vector2 from = *Testing::ScreenPointOf(tile->gameObject());
    Input::BeginTouch(3, from);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        // Five steps of 40 left and 5 up end 200 left and 25 up, so the sideways part outweighs
        // the other throughout.
        Input::MoveTouch(3, from + Vector2(-40.0f * float(i), 5.0f * float(i)));
        Frame();
        EXPECT_TRUE(scroll->isDragging());
    }
    EXPECT_TRUE(tile->IsScrolling);
    EXPECT_FALSE(TileDragHandler::ItemBeingDragged);
    Input::EndTouch(3);
    Frame();
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_FALSE(tile->IsScrolling);
    // The begin callback fires even though the drag went to the list and no tile was picked up.
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(drops.empty());
}

TEST_F(TileDragTest, AnUpwardDragCarriesADraggableTileOntoTheSlot) {
    struct Case {
        bool draggable;
        std::size_t drops;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.draggable);
        drops.clear();
        tile->IsDraggable = c.draggable;
        const Vector3 start = tile->transform()->position();
        const Vector2 from = *Testing::ScreenPointOf(tile->gameObject());
        const Vector2 to = *Testing::ScreenPointOf(slot->gameObject());
        // The tile sits at y -500 and the slot at 400 with the same x, so the drag runs straight
        // up, across the list's axis.
        Testing::Drag(from, to, 10);
        EXPECT_FALSE(scroll->isDragging());
        EXPECT_EQ(drops.size(), c.drops);
        if (c.draggable) {
            EXPECT_EQ(drops[0].first, slot->gameObject());
            EXPECT_EQ(drops[0].second, tile->gameObject());
            EXPECT_NE(tile->transform()->position().y, start.y);
            // The back-to-list callback comes even when the slot took the tile. The counter is not
            // cleared between cases, but only one case is draggable.
            EXPECT_EQ(backToList, 1);
        } else {
            EXPECT_EQ(tile->transform()->position().y, start.y);
        }
        EXPECT_FALSE(TileDragHandler::ItemBeingDragged);
        // The drop left the tile at another height, so it goes back for the next case to start
        // from the same point.
        tile->transform()->SetPosition(start);
    }
}

TEST_F(TileDragTest, ASlottedTileThatCannotBeDraggedIsNoLongerCarriedOnceItsDragEnds) {
    tile->IsEquiped = true;
    tile->IsDraggable = false;
    const Vector2 from = *Testing::ScreenPointOf(tile->gameObject());
    Testing::Drag(from, from + Vector2(0.0f, 150.0f), 10);
    EXPECT_FALSE(TileDragHandler::IsDragging);
    EXPECT_FALSE(TileDragHandler::ItemBeingDragged);
    PointerEventData data(eventSystem);
    // The event data is fresh, so a drop recorded here could only come from static state that the
    // finished drag left behind.
    slot->OnDrop(data);
    EXPECT_TRUE(drops.empty()) << "a later drop is no drop of the tile";
}

TEST_F(TileDragTest, ADropWithNoTileBeingCarriedCallsNothing) {
    PointerEventData data(eventSystem);
    slot->OnDrop(data);
    EXPECT_TRUE(drops.empty());
}

} // namespace
