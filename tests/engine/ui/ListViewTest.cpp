#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ListView.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Fixed or per-record sizes, one template; counts what it was asked.
class Source : public IListViewDataSource {
public:
    int count = 0;
    std::vector<float> sizes; // per record; empty means every cell is `size`
    float size = 100;
    ListCellView* cellTemplate = nullptr;
    int filled = 0;

    int GetNumberOfCells(ListView&) override { return count; }
    float GetCellViewSize(ListView&, int i) override { return sizes.empty() ? size : sizes[std::size_t(i)]; }
    ListCellView* GetCellView(ListView& view, int, int) override {
        ++filled;
        return view.GetCellView(cellTemplate);
    }
};

// A 400 x 400 list view in the middle of the screen.
class UiListView : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        templateObject = MakeBox("cell", root(), {0, 0}, {400, 100});
        templateObject->AddComponent<ListCellView>();
        templateObject->SetActive(false);
        source.cellTemplate = templateObject->GetComponent<ListCellView>();
        auto* go = MakeBox("list", root(), {0, 0}, {400, 400});
        go->AddComponent<RectMask2D>();
        list = go->AddComponent<ListView>();
        list->scrollRect()->movementType = ScrollRect::MovementType::Clamped;
        list->SetDataSource(&source);
    }
    std::vector<int> Shown() const {
        std::vector<int> indices;
        for (ListCellView* cell : list->ActiveCellViews()) {
            indices.push_back(cell->dataIndex);
        }
        return indices;
    }

    Source source;
    GameObject* templateObject = nullptr;
    ListView* list = nullptr;
};

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) {
        v.push_back(i);
    }
    return v;
}

} // namespace

TEST_F(UiListView, OnlyVisibleCellsExistAndAreReusedEndToEnd) {
    source.count = 1000;
    list->ReloadData();
    EXPECT_EQ(Shown(), Range(0, 3));
    EXPECT_EQ(list->ScrollSize(), 1000 * 100 - 400);
    // Scroll the whole list in uneven steps; every frame shows exactly the cells in view.
    std::set<const ListCellView*> seen;
    for (float pos = 0; pos <= list->ScrollSize(); pos += 137) {
        list->SetScrollPosition(pos);
        Frame();
        auto shown = Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), int(pos / 100)) << "at " << pos;
        EXPECT_LE(shown.back() * 100.0f, pos + 400) << "at " << pos;
        EXPECT_LE(shown.size(), 5u);
        for (ListCellView* cell : list->ActiveCellViews()) {
            seen.insert(cell);
            // Each cell sits where its record belongs in the container.
            EXPECT_FLOAT_EQ(AsRectTransform(cell->transform())->anchoredPosition().y,
                            -100.0f * float(cell->dataIndex));
        }
    }
    EXPECT_LE(list->CreatedCellCount(), 5);
    EXPECT_EQ(int(seen.size()), list->CreatedCellCount());
    // The end of the list shows the last record.
    list->SetScrollPosition(1e9f);
    EXPECT_EQ(list->ScrollPosition(), list->ScrollSize());
    EXPECT_EQ(Shown().back(), 999);
}

TEST_F(UiListView, DraggingTheScrollViewBringsNewCellsIn) {
    source.count = 50;
    list->ReloadData();
    list->scrollRect()->SetVerticalNormalizedPosition(0.5f); // 2300 down
    Frame();
    EXPECT_EQ(Shown(), Range(23, 26));
}

TEST_F(UiListView, VariableSizesAndHorizontalLists) {
    source.count = 5;
    source.sizes = {50, 300, 20, 500, 10};
    list->ReloadData();
    EXPECT_EQ(Shown(), Range(0, 3)); // the fourth starts at 370, inside the view
    list->SetScrollPosition(360);    // the second ends at 350
    EXPECT_EQ(Shown(), Range(2, 3));
    list->SetScrollPosition(340);
    EXPECT_EQ(Shown(), Range(1, 3));
    EXPECT_FLOAT_EQ(list->GetScrollPositionForDataIndex(3), 370);

    // The same list across: positions run left to right.
    list->scrollDirection = ListView::ScrollDirection::Horizontal;
    list->ReloadData();
    EXPECT_EQ(Shown(), Range(0, 3));
    list->SetScrollPosition(340);
    EXPECT_EQ(Shown(), Range(1, 3));
    EXPECT_FLOAT_EQ(AsRectTransform(list->ActiveCellViews()[2]->transform())->anchoredPosition().x, 370);
}

TEST_F(UiListView, ReloadKeepsOrResetsThePositionAndEmptiesCleanly) {
    source.count = 100;
    list->ReloadData();
    list->SetScrollPosition(1234);
    list->ReloadData(true);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1234);
    source.count = 10; // now only 600 can be scrolled
    list->ReloadData(true);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 600);
    list->ReloadData(false);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    source.count = 0;
    list->ReloadData();
    EXPECT_TRUE(Shown().empty());
    for (auto* cell :
         templateObject->transform()->parent()->gameObject()->GetComponentsInChildren<ListCellView>()) {
        EXPECT_NE(cell->transform()->parent(), list->Container()->transform()) << "an active cell is left";
    }
}

TEST_F(UiListView, TutorialLockStopsScrollingOnceTheListIsAtRest) {
    source.count = 100;
    list->ReloadData();
    list->SetScrollPosition(2000);
    list->TutorialLock(0);
    EXPECT_EQ(list->ScrollPosition(), 0);
    auto* group = list->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_TRUE(list->scrollRect()->enabled());
    Frame(6); // 0.1 s
    EXPECT_FALSE(group->blocksRaycasts());
    Frame(12);
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_FALSE(list->scrollRect()->enabled());

    // An inactive list view takes the lock when it is shown.
    auto* other = MakeBox("other", root(), {0, 0}, {400, 400});
    auto* second = other->AddComponent<ListView>();
    second->SetDataSource(&source);
    second->ReloadData();
    second->SetScrollPosition(500);
    other->SetActive(false);
    second->TutorialLock(0);
    EXPECT_EQ(second->GetComponent<CanvasGroup>(), nullptr);
    other->SetActive(true);
    ASSERT_NE(second->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(second->ScrollPosition(), 0);
    Frame(20);
    EXPECT_FALSE(second->scrollRect()->enabled());
}

namespace {
// A cell whose putting away reloads its list, as a row whose fade ends when it is hidden and
// whose callback refreshes the list it sits in.
class ReloadingCell : public Behaviour {
public:
    ListView* list = nullptr;
    Source* source = nullptr;
    int* reloads = nullptr;
    void OnDisable() override {
        if (list && *reloads < 3) {
            ++*reloads;
            source->count = 2;
            list->ReloadData();
        }
    }
};
} // namespace

TEST_F(UiListView, ACellThatReloadsTheListAsItIsPutAwayLeavesTheListWhole) {
    int reloads = 0;
    auto* hook = templateObject->AddComponent<ReloadingCell>();
    hook->source = &source;
    hook->reloads = &reloads;
    source.count = 4;
    list->ReloadData();
    ASSERT_EQ(Shown(), Range(0, 3));
    for (ListCellView* cell : list->ActiveCellViews()) {
        cell->GetComponent<ReloadingCell>()->list = list;
    }
    // Both roads put cells away: a reload, and a scroll that leaves cells behind.
    list->ReloadData();
    EXPECT_GE(reloads, 1);
    EXPECT_EQ(Shown(), Range(0, 1)) << "the last reload, made from a cell, is what shows";
    source.count = 40;
    list->ReloadData();
    reloads = 0;
    list->SetScrollPosition(1500);
    Frame();
    for (ListCellView* cell : list->ActiveCellViews()) {
        EXPECT_LT(cell->dataIndex, source.count);
        EXPECT_TRUE(cell->gameObject()->activeSelf());
    }
}
