/*
 * Runs the fixed-size and the multi-template list controller on vertical lists built in code, and
 * checks which cells are filled, where the list stands and when it is locked. The usual path is
 * SetData to hand over records, then Reset to reload the list from them. Filled cells call the
 * record's populate callback, which is how a test learns what became visible or gives a cell its
 * height. The template registry and the first-run flag are static, so the fixture sets them before
 * a test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/UiFixture.h"
#include "tutorial/TutorialController.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

using namespace Engine;
using namespace UiTest;

namespace {

// A record for the multi-template controller, which takes the template from GetPrefabName. value
// carries the wanted height to the populate callback of "text" rows; other rows leave it at 0.
struct Row : MultiViewScrollerData {
    std::string prefab;
    int value = 0;
    explicit Row(std::string name, int v = 0) : prefab(std::move(name)), value(v) {}
    std::string GetPrefabName() const override { return prefab; }
};

// A record without a template name. That is enough for the fixed-size controller, while the
// multi-template one throws on it.
struct Plain : ScrollerDataBase {};

// A 400 x 400 vertical list with a controller, and registered templates: "row" (100 high),
// "header" (minimum height 120 on its layout element) and "text" (as high as its record says,
// set by the populate callback).
class ScrollerFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        TutorialController::sFTUEComplete = true; // lists scroll once the first run is over
        UIPrefabs::Reset();
        for (const char* name : {"row", "header", "text"}) {
            auto* go = MakeBox(name, root(), {0, 0}, {400, 100});
            go->AddComponent<ScrollerTileCellView>();
            // A template is a real object under the root, so it is switched off to keep it from
            // showing beside the list. Cells are copies of it, hence names such as "row(Clone)".
            go->SetActive(false);
            UIPrefabs::Prefabs[name].Reset(go);
        }
        // The box itself stays 100 high, so a header that counts as 120 proves that the layout
        // minimum was read and not the box.
        UIPrefabs::GetPrefab("header")->AddComponent<LayoutElement>()->SetMinHeight(120);
        auto* listObject = MakeBox("list", root(), {0, 0}, {400, 400});
        list = listObject->AddComponent<ListView>();
        // Clamped movement stops the list at its ends, so positions near the end can be compared
        // exactly.
        list->scrollRect()->movementType = ScrollRect::MovementType::Clamped;
    }
    // The flag goes back to true because it outlives the fixture: a test that cleared it would
    // otherwise lock the lists of later tests.
    void TearDown() override {
        UIPrefabs::Reset();
        TutorialController::sFTUEComplete = true;
        UiFixture::TearDown();
    }
    // Puts a controller on the object of the current list and points it at that list. A test that
    // builds its own list must therefore assign the list member before calling this.
    template <class C> C* Controller() {
        auto* c = list->gameObject()->AddComponent<C>();
        c->myScroller.Reset(list);
        return c;
    }
    // Makes n records whose callbacks append their own index to populated, so the vector shows
    // both which cells were filled and in what order. The callbacks hold a pointer to the fixture
    // and must not run after it is gone.
    ScrollerController::Records Plains(int n) {
        ScrollerController::Records records;
        for (int i = 0; i < n; ++i) {
            auto record = std::make_shared<Plain>();
            record->DataPopulateCallback = [this, i](ScrollerTileCellView* cell, ScrollerDataBase*,
                                                     GameObject* go) {
                EXPECT_EQ(cell->gameObject(), go);
                populated.push_back(i);
            };
            records.push_back(record);
        }
        return records;
    }

    // The list that Controller() attaches to. Tests that go through several lists point it at the
    // current one.
    ListView* list = nullptr;
    // Indices of filled records in filling order. It keeps growing over reloads until a test
    // clears it.
    std::vector<int> populated;
};

} // namespace

TEST_F(ScrollerFixture, FixedSizeControllerFillsVisibleCellsFromTheRegistryTemplate) {
    auto* c = Controller<ScrollerController>();
    c->SetCellViewPrefab(std::string("row"));
    c->SetTileSize(400, 100);
    c->Reset(); // no records yet: nothing happens
    EXPECT_TRUE(c->GetActiveCells().empty());
    c->SetData(Plains(10));
    c->Reset();
    // A 400 high view over 100 high tiles has room for four cells, so records 4 to 9 get no
    // callback.
    EXPECT_EQ(populated, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(c->GetActiveCells().size(), 4u);
    // The name was resolved on first use; a later name changes nothing.
    c->SetCellViewPrefab(std::string("header"));
    c->SetData(Plains(10));
    c->Reset();
    EXPECT_EQ(list->ActiveCellViews().front()->gameObject()->name, "row(Clone)");

    // Centring: the ninth record of ten would be 800, capped at content (1000) minus view (400).
    struct Case {
        int index;
        float position;
    };
    // Record 3 starts at 3 x 100 = 300, which is within range. Records 8 and 9 would start at 800
    // and 900, and both stop at 600.
    for (Case k : {Case{0, 0}, Case{3, 300}, Case{8, 600}, Case{9, 600}}) {
        c->CenteringCell((*c->GetData())[std::size_t(k.index)].get());
        EXPECT_FLOAT_EQ(c->GetScrollerPos(), k.position) << "record " << k.index;
    }
    c->SetScrollerPos(250);
    // The flag decides what Reset does with the position: 250 survives while it is set and falls
    // back to 0 once it is cleared.
    c->SetPositionOnResetFlag(true);
    c->Reset();
    EXPECT_FLOAT_EQ(c->GetScrollerPos(), 250);
    c->SetPositionOnResetFlag(false);
    c->Reset();
    EXPECT_FLOAT_EQ(c->GetScrollerPos(), 0);
}

TEST_F(ScrollerFixture, DuringTheFirstRunTutorialEveryResetStartsAtTheTopLocked) {
    TutorialController::sFTUEComplete = false;
    auto* c = Controller<ScrollerController>();
    c->SetCellViewPrefab(UIPrefabs::GetPrefab("row"));
    c->SetTileSize(400, 100);
    c->SetData(Plains(20));
    // The flag asks to keep the position, yet the 700 set below still returns to 0: the first run
    // takes precedence over it.
    c->SetPositionOnResetFlag(true);
    c->Reset();
    c->SetScrollerPos(700);
    c->Reset();
    EXPECT_FLOAT_EQ(c->GetScrollerPos(), 0);
    // The lock is looked at some frames after the reset, which leaves time for it to take hold.
    Frame(20);
    EXPECT_FALSE(list->scrollRect()->enabled());
}

// A list locked during the first run scrolls again once a reset finds the first run over, for
// both controllers; before that a reset keeps it locked.
TEST_F(ScrollerFixture, AResetAfterTheFirstRunUndoesItsLock) {
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-template" : "fixed-size");
        TutorialController::sFTUEComplete = false;
        auto* listObject = MakeBox("locked list", root(), {0, 0}, {400, 400});
        // Assigned before Controller() is called, since that attaches to whatever this member
        // points at.
        list = listObject->AddComponent<ListView>();
        ScrollerController* c = nullptr;
        ScrollerController::Records records;
        if (multi) {
            c = Controller<MultiViewScrollerController>();
            for (int i = 0; i < 20; ++i) {
                records.push_back(std::make_shared<Row>("row"));
            }
        } else {
            c = Controller<ScrollerController>();
            c->SetCellViewPrefab(UIPrefabs::GetPrefab("row"));
            c->SetTileSize(400, 100);
            records = Plains(20);
        }
        c->SetData(records);
        c->Reset();
        Frame(20);
        ASSERT_FALSE(list->scrollRect()->enabled());
        // A repeated reset is not enough to unlock; the first run must also be over.
        c->Reset();
        Frame(20);
        EXPECT_FALSE(list->scrollRect()->enabled()) << "still the first run";

        TutorialController::sFTUEComplete = true;
        c->Reset();
        // No frame runs between the reset and these checks, so Reset itself must undo the lock.
        // The frames after them would reveal a lock that was still pending from an earlier reset.
        EXPECT_TRUE(list->scrollRect()->enabled());
        EXPECT_TRUE(list->GetComponent<CanvasGroup>()->blocksRaycasts());
        Frame(20);
        EXPECT_TRUE(list->scrollRect()->enabled()) << "the lock does not come back";
        // Twenty tiles of 100 make 2000 of content in the fixed-size list, so it can go as far as
        // 1600 and 700 must be kept as set.
        c->SetScrollerPos(700);
        EXPECT_FLOAT_EQ(c->GetScrollerPos(), 700);
    }
}

// With a hide tween the records are swapped when it ends (reset keeping the position when the flag
// says so, then the caller's hook, then the show tween); without one, at once.
TEST_F(ScrollerFixture, SetDataAndTweenSwapsWhenTheHideTweenEnds) {
    struct Case {
        const char* name;
        bool withHide;
        bool resetOnShow;
    };
    for (Case k : {Case{"hide, reset", true, true}, Case{"no hide, reset", false, true},
                   Case{"hide, no reset", true, false}, Case{"no hide, no reset", false, false}}) {
        SCOPED_TRACE(k.name);
        auto* listObject = MakeBox(k.name, root(), {0, 0}, {400, 400});
        list = listObject->AddComponent<ListView>();
        list->scrollRect()->movementType = ScrollRect::MovementType::Clamped;
        auto* c = Controller<ScrollerController>();
        c->SetCellViewPrefab(UIPrefabs::GetPrefab("row"));
        c->SetTileSize(400, 100);
        c->SetData(Plains(20));
        c->Reset();
        c->SetScrollerPos(300);
        c->SetPositionOnResetFlag(true);

        // Builds a tween group that works on the alpha of the whole list. The holder stays
        // inactive while the tween and the group are set up, so that they first become active with
        // duration and target in place.
        auto tweenGroup = [&](const char* name) {
            auto* holder = MakeBox(name, listObject->transform(), {0, 0}, {10, 10});
            holder->SetActive(false);
            auto* tween = holder->AddComponent<TweenAlpha>();
            tween->duration = 0.3f;
            tween->target.Reset(AsRectTransform(listObject->transform()));
            auto* group = holder->AddComponent<UITweenController>();
            group->DisableInput = false;
            holder->SetActive(true);
            return group;
        };
        UITweenController* hide = k.withHide ? tweenGroup("hide") : nullptr;
        UITweenController* show = tweenGroup("show");
        Frame(30); // the groups' tweens have settled

        // Twelve records make 1200 of content, so the position 300 still lies within the new range
        // of 0 to 800 and the clamping cannot be what changes it.
        ScrollerController::Records next = Plains(12);
        // Kept to show after the swap that the controller holds the very records handed in, not
        // just the right number of them.
        const ScrollerDataBase* firstNext = next.front().get();
        // Drops the fills of the first twenty records, so that whatever is in the vector from here
        // on comes from the swap.
        populated.clear();
        int hooks = 0;
        c->SetDataAndTween(next, hide, show, k.resetOnShow, [&] {
            ++hooks;
            EXPECT_EQ(c->GetData()->size(), 12u) << "records are in before the hook";
            EXPECT_FALSE(populated.empty()) << "the list was reloaded before the hook";
            EXPECT_FLOAT_EQ(c->GetScrollerPos(), 300) << "the flag keeps the position";
            EXPECT_FALSE(show->AnyTweenPlaying()) << "the show tween comes after the hook";
        });
        // Without a hide tween the swap is done when SetDataAndTween returns, so the checks below
        // this block must hold with no frame run.
        if (k.withHide) {
            EXPECT_EQ(c->GetData()->size(), 20u) << "nothing swapped while the hide tween runs";
            EXPECT_EQ(hooks, 0);
            EXPECT_TRUE(populated.empty());
            Frame(10); // 0.17 s
            EXPECT_EQ(c->GetData()->size(), 20u);
            // Together with the ten frames above this makes 0.5 s: past the end of the 0.3 s hide
            // tween, but before the show tween, started at about 0.3 s, ends at about 0.6 s. A
            // longer wait would break the check that it is playing.
            Frame(20);
        }
        EXPECT_EQ(c->GetData()->size(), 12u);
        EXPECT_EQ(c->GetData()->front().get(), firstNext);
        // The hook goes with the reset. When resetOnShow is false the records are still swapped,
        // but no hook runs and no cell is filled.
        EXPECT_EQ(hooks, k.resetOnShow ? 1 : 0);
        EXPECT_EQ(populated.empty(), !k.resetOnShow) << "the list is reloaded only when asked";
        EXPECT_TRUE(show->AnyTweenPlaying()) << "the show tween plays after the swap";
        Object::Destroy(listObject);
        Frame();
    }
}

// Record heights come from two sources here: the header's layout minimum, and a measured cell for
// the "text" rows, whose callback sizes the cell as it is filled.
TEST_F(ScrollerFixture, MultiViewMeasuresEachRecordOnceAndUsesLayoutMinimums) {
    auto* c = Controller<MultiViewScrollerController>();
    ScrollerController::Records records;
    const float heights[] = {60, 250, 90};
    records.push_back(std::make_shared<Row>("header"));
    for (float h : heights) {
        auto row = std::make_shared<Row>("text", int(h));
        row->DataPopulateCallback = [](ScrollerTileCellView* cell, ScrollerDataBase* data, GameObject*) {
            AsRectTransform(cell->transform())->SetSizeDelta({400, float(static_cast<Row*>(data)->value)});
        };
        records.push_back(row);
    }
    // No template is registered under this name, and the reload must get through all the same.
    records.push_back(std::make_shared<Row>("missing"));
    c->SetData(records);
    c->Reset();
    // 120 (minimum, no layout) + the measured heights; the unknown template is 0 high.
    EXPECT_FLOAT_EQ(list->GetScrollPositionForDataIndex(4), 120 + 60 + 250 + 90);
    // The three "text" rows are the measured ones. The header was settled by its minimum, and the
    // missing template offers nothing to measure.
    EXPECT_EQ(c->measuredCount, 3);
    c->Reset();
    EXPECT_EQ(c->measuredCount, 3) << "a second reload measures nothing again";
    // Record 1 starts right below the 120 high header. That is also as far as the list goes: 520
    // of content minus 400 of view.
    c->CenteringCell(records[1].get());
    EXPECT_FLOAT_EQ(c->GetScrollerPos(), 120);
    // The measuring area sits far out of view and inactive between reloads.
    ASSERT_TRUE(c->autoLayoutRoot);
    EXPECT_FALSE(c->autoLayoutRoot->gameObject()->activeSelf());
    EXPECT_EQ(c->autoLayoutRoot->gameObject()->name, "Auto Layout Root");
}

TEST_F(ScrollerFixture, MultiViewCacheForgetsTheOldestAfterAThousandRecords) {
    auto* c = Controller<MultiViewScrollerController>();
    ScrollerController::Records records;
    for (int i = 0; i < 1001; ++i) {
        records.push_back(std::make_shared<Row>("text"));
    }
    c->SetData(records);
    c->Reset();
    EXPECT_EQ(c->measuredCount, 1001);
    // All 1001 records were measured, and the two oldest have dropped out by the end: 1001 - 2 =
    // 999. The cache therefore settles just under a thousand entries, with record 2 as the oldest
    // one left.
    EXPECT_EQ(c->autoLayoutSizeCache.size(), 999u);
    EXPECT_FALSE(c->autoLayoutSizeCache.count(records[0].get()));
    EXPECT_FALSE(c->autoLayoutSizeCache.count(records[1].get()));
    EXPECT_TRUE(c->autoLayoutSizeCache.count(records[2].get()));
}

TEST_F(ScrollerFixture, MultiViewMeasuresANewRecordMadeWhereAFreedOneWas) {
    auto* c = Controller<MultiViewScrollerController>();
    // Both records live in the same storage, one after the other, as the allocator may well
    // place a screen's new records where its old ones were.
    alignas(Row) static unsigned char slot[sizeof(Row)];
    // Builds a record in the static slot. The deleter runs the destructor alone, because the
    // storage did not come from the heap. One record at most may live there, so the previous one
    // must be released before the next call.
    auto inSlot = [](int height) {
        std::shared_ptr<Row> row(new (slot) Row("text", height), [](Row* r) { r->~Row(); });
        row->DataPopulateCallback = [](ScrollerTileCellView* cell, ScrollerDataBase* data, GameObject*) {
            AsRectTransform(cell->transform())->SetSizeDelta({400, float(static_cast<Row*>(data)->value)});
        };
        return row;
    };
    // The start of this second record equals the height of the one before it, which makes that
    // height readable from the list.
    auto tail = std::make_shared<Row>("row");
    c->SetData({inSlot(60), tail});
    c->Reset();
    EXPECT_FLOAT_EQ(list->GetScrollPositionForDataIndex(1), 60);
    // This step cannot be merged into the next: inSlot(250) runs before SetData is entered, so it
    // would build the new record over one the controller still held.
    c->SetData({tail}); // the 60 high record is freed
    c->SetData({inSlot(250), tail});
    c->Reset();
    EXPECT_FLOAT_EQ(list->GetScrollPositionForDataIndex(1), 250) << "the freed record's size was reused";
    // A size and its place in the eviction order must be dropped together, or the order would go
    // on naming records that the cache has forgotten.
    EXPECT_EQ(c->autoLayoutSizeCacheOrder.size(), c->autoLayoutSizeCache.size());
}

TEST_F(ScrollerFixture, MultiViewRefusesARecordWithoutATemplateName) {
    auto* c = Controller<MultiViewScrollerController>();
    c->SetData({std::make_shared<Plain>()});
    // The exception is caught by hand because its text is checked too. FAIL returns from the test,
    // so a reset that does not throw cannot pass.
    try {
        c->Reset();
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "MultiViewScrollerController contain data that's not of MultiViewScrollerData type");
    }
}

// The measuring area copies the list's column settings, the switched-off state included, so
// that a cell is measured as the list would lay it out.
TEST_F(ScrollerFixture, MultiViewMeasuringAreaCopiesTheListsColumnAndSitsFarOutOfView) {
    auto* column =
        MakeBox("column", list->transform(), {0, 0}, {400, 400})->AddComponent<VerticalLayoutGroup>();
    // The settings are deliberately unusual, so a measuring area with a plain group of its own
    // would not match them.
    column->SetSpacing(12);
    column->SetReverseArrangement(true);
    column->SetChildControlHeight(false);
    // Four different numbers, so the top value of 5 checked below cannot have come from another
    // side.
    column->SetPadding(RectOffset{3, 4, 5, 6});
    column->SetEnabled(false);
    auto* c = Controller<MultiViewScrollerController>();
    c->SetData({std::make_shared<Row>("row")});
    c->Reset();
    ASSERT_TRUE(c->autoLayoutRoot);
    EXPECT_FLOAT_EQ(c->autoLayoutRoot->localPosition().y, 2000);
    EXPECT_EQ(c->autoLayoutRoot->parent(), list->transform());
    auto* copy = c->autoLayoutRoot->gameObject()->GetComponent<VerticalLayoutGroup>();
    ASSERT_NE(copy, nullptr);
    // The area needs a component of its own with the same settings, not a reference to the list's
    // column.
    EXPECT_NE(copy, column);
    EXPECT_FLOAT_EQ(copy->spacing(), 12);
    EXPECT_TRUE(copy->reverseArrangement());
    EXPECT_FALSE(copy->childControlHeight());
    EXPECT_EQ(copy->padding().top, 5);
    EXPECT_FALSE(copy->enabled()) << "a switched-off column is copied switched off";
}
