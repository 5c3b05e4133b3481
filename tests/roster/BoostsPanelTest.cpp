// The boosts panel: slots that open and close the drop-down area, the switch between boost slots,
// the hide animation before the link slot, picks per slot, the two layouts and their placeholder
// entries, the link header, and the forced close when the panel goes away.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/testing/World.h"
#include "roster/boosts/BoostsController.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Link = BoostsController::LinkShown;

// Builds a small boosts panel by hand and drives it through the handlers its buttons would call.
// SetUp makes four slot buttons, a list and a grid scroller, the remove button and the header
// texts under an inactive root; a test may still change that template and then calls Start to
// switch it on. PopulateTest supplies placeholder entries, and the tests fill one spare row and
// one spare cell from the scrollers' records to click them. Picks, open slot and selection are
// then read from the panel's own fields.
class BoostsPanel : public ::testing::Test {
protected:
    void SetUp() override {
        // One test runs SetUp twice on the same fixture. Without this the vector would hold eight
        // buttons, and buttons[3] would still be the first panel's link slot.
        buttons.clear();
        root = Engine::GameObject::Create("Panel");
        // The root stays inactive until Start, so a test can switch template looks on or add a
        // hide animation before the panel first becomes active.
        root->SetActive(false);
        for (int i = 0; i < 4; ++i) {
            // Buttons are numbered from 0 here, while OnClickBoostButton takes slots 1 to 4: slot
            // 4, the link slot, is buttons[3].
            auto* button = Engine::GameObject::Create("Boost" + std::to_string(i), root->transform());
            auto* script = button->AddComponent<BoostsButtonScript>();
            script->SelectedStateGraphic.Reset(Engine::GameObject::Create("Selected", button->transform()));
            script->BoostIcon.Reset(Engine::GameObject::Create("Icon", button->transform())->AddComponent<Engine::Image>());
            buttons.push_back(script);
        }
        panel = root->AddComponent<BoostsController>();
        // Same order as buttons, so position i in Selected() and in mBoostCurItemIndices means the
        // same slot.
        for (auto* b : buttons) {
            panel->BoostButtons.emplace_back(b->gameObject());
        }
        panel->BoostsListScrollerControl.Reset(
            Engine::GameObject::Create("List", root->transform())->AddComponent<ScrollerController>());
        panel->BoostsGridScrollerControl.Reset(
            Engine::GameObject::Create("Grid", root->transform())->AddComponent<ScrollerController>());
        panel->RemoveButtonRoot.Reset(Engine::GameObject::Create("Remove", root->transform()));
        panel->ActiveBoostName.Reset(Engine::GameObject::Create("Name", root->transform())->AddComponent<Engine::Text>());
        panel->ActiveBoostDescription.Reset(
            Engine::GameObject::Create("Description", root->transform())->AddComponent<Engine::Text>());
        panel->NoLinkTextRef = "!!NO_LINK";
        // This row and the cell below play the part of scroller cells. They are filled by hand, so
        // a test can click an entry without the scroller laying anything out.
        rowObject = Engine::GameObject::Create("Row", root->transform());
        row = rowObject->AddComponent<BoostsListItemScript>();
        cell = Engine::GameObject::Create("Cell", root->transform())->AddComponent<InventoryTileScript>();
    }
    // The provider is static and outlives the panel; left set, the link of one test would show in
    // the next. Clearing it twice does no harm, which the test that rebuilds the panel relies on.
    void TearDown() override { BoostsController::ActiveUserLink = nullptr; }

    void Start() { root->SetActive(true); }
    // A hide animation of the boost list that takes half a second.
    void SlowBoostHide() {
        auto* go = Engine::GameObject::Create("HideBoosts", root->transform());
        // Kept off while the components are added and configured, and switched on only when
        // target, range and group are all in place.
        go->SetActive(false);
        auto* rect = go->AddComponent<Engine::RectTransform>();
        go->AddComponent<Engine::CanvasGroup>();
        auto* fade = go->AddComponent<TweenAlpha>();
        fade->target.Reset(rect);
        fade->from = 1;
        fade->to = 0;
        fade->duration = 0.5f;
        auto* group = go->AddComponent<UITweenController>();
        group->DisableInput = false;
        group->ResetOnPlay = true;
        go->SetActive(true);
        panel->HideBoostsTween.Reset(group);
    }
    // Reads the buttons' flags, not their graphics, in slot order, so one comparison covers the
    // whole row: with slot 2 open it gives {false, true, false, false}.
    std::vector<bool> Selected() const {
        std::vector<bool> out;
        for (auto* b : buttons) {
            out.push_back(b->mIsSelected);
        }
        return out;
    }
    // A list that was never given data and one given an empty set both count as 0.
    std::size_t Records(const Engine::Ref<ScrollerController>& list) const {
        return list->GetData() ? list->GetData()->size() : 0;
    }
    // Fills the test row from the list's n-th record, as the list does for a cell it shows.
    void ShowRow(int n) {
        // The cast is unchecked: it holds only for the list scroller, whose records are
        // BoostListItem; the grid's are BoostGridItem. The index n must be below Records() of the
        // list.
        auto* record = static_cast<BoostsController::BoostListItem*>((*panel->BoostsListScrollerControl->GetData())[n].get());
        panel->FillListEntry(rowObject, *record);
    }

    // Declared first, so it exists before SetUp creates objects and is destroyed after the other
    // members. The pointers below do not own what they point to.
    Engine::Testing::World world;
    Engine::GameObject* root = nullptr;
    std::vector<BoostsButtonScript*> buttons;
    BoostsController* panel = nullptr;
    Engine::GameObject* rowObject = nullptr;
    BoostsListItemScript* row = nullptr;
    InventoryTileScript* cell = nullptr;
};

} // namespace

// A template may leave a button's selected look on: the panel starts with every slot unselected
// and empty, looks included.
TEST_F(BoostsPanel, EveryHeaderButtonStartsEmptyAndLooksUnselected) {
    // The looks are switched on before Start, so the checks below can pass only if the panel
    // itself turns them off.
    for (auto* b : buttons) {
        b->SelectedStateGraphic->SetActive(true);
        b->BoostIcon->gameObject()->SetActive(true);
    }
    Start();
    for (auto* b : buttons) {
        EXPECT_FALSE(b->mIsSelected) << b->gameObject()->name;
        EXPECT_FALSE(b->SelectedStateGraphic->activeSelf()) << b->gameObject()->name;
        EXPECT_FALSE(b->BoostIcon->gameObject()->activeSelf()) << b->gameObject()->name;
    }
}

TEST_F(BoostsPanel, EntriesExistOnlyAfterTheTestPopulationInBothLayouts) {
    Start();
    // One entry per slot; -1 means nothing is picked.
    EXPECT_EQ(panel->mBoostCurItemIndices, (std::vector<int>{-1, -1, -1, -1}));
    panel->OnClickBoostButton(1);
    EXPECT_TRUE(panel->isBoostOpen());
    EXPECT_EQ(Records(panel->BoostsListScrollerControl), 0u) << "no placeholders without the test population";
    // A press on the slot that is already open closes the area.
    panel->OnClickBoostButton(1);
    EXPECT_FALSE(panel->mIsBoostListOpen);

    // A second panel, populated for the test.
    TearDown();
    // Makes a fresh panel and points the fixture's fields at it. TearDown has only cleared the
    // link provider, so the first panel's objects stay in the world, no longer referenced here.
    SetUp();
    Start();
    // The argument tells whether there is a tag team. With false the fourth slot is hidden; the
    // tests that open the link slot pass true.
    panel->PopulateTest(false);
    EXPECT_FALSE(buttons[3]->gameObject()->activeSelf()) << "no link slot without a tag team";
    panel->OnClickBoostButton(1);
    ASSERT_EQ(Records(panel->BoostsListScrollerControl), 10u);
    ShowRow(9);
    EXPECT_EQ(row->index, 9);
    ShowRow(9); // a recycled row is subscribed once
    row->OnItemClick();
    EXPECT_EQ(panel->mCurBoostItemIndex(), 9);

    panel->OnClickChangeLayout();
    EXPECT_EQ(panel->mCurDisplayMode, BoostsController::LayoutMode::Grid);
    EXPECT_FALSE(panel->BoostsListScrollerControl->gameObject()->activeSelf());
    EXPECT_EQ(Records(panel->BoostsListScrollerControl), 0u) << "the hidden layout is handed no entries";
    ASSERT_EQ(Records(panel->BoostsGridScrollerControl), 10u);
    // Grid records have their own type, so ShowRow cannot be used here; the grid's record is cast
    // and filled into the spare cell directly.
    auto* record = static_cast<BoostsController::BoostGridItem*>((*panel->BoostsGridScrollerControl->GetData())[4].get());
    panel->FillGridEntry(cell->gameObject(), *record);
    EXPECT_EQ(cell->index, 4);
    EXPECT_EQ(cell->Quantity, 6);
    ASSERT_TRUE(cell->Boost);
    EXPECT_TRUE(cell->Boost->ID().empty()) << "an empty boost row";
    // The pick is still 9, made in the list layout, so the cell of entry 4 is not highlighted.
    EXPECT_FALSE(cell->IsHighlightActive());
    cell->OnClick();
    EXPECT_EQ(panel->mCurBoostItemIndex(), 4);
    // Filled again because the highlight is looked up for the record being shown; now the pick is
    // 4 and matches.
    panel->FillGridEntry(cell->gameObject(), *record);
    EXPECT_TRUE(cell->IsHighlightActive());

    panel->OnClickChangeLayout();
    EXPECT_EQ(panel->mCurDisplayMode, BoostsController::LayoutMode::List);
    EXPECT_EQ(Records(panel->BoostsListScrollerControl), 10u) << "the same entries again";
    // Filtering and reversing leave the placeholders complete and do not move the pick.
    panel->OnClickFilter(2);
    panel->OnClickReverseSort();
    EXPECT_EQ(Records(panel->BoostsListScrollerControl), 10u);
    EXPECT_EQ(panel->mCurBoostItemIndex(), 4);
}

TEST_F(BoostsPanel, PicksAreKeptPerSlotAndTheRemoveButtonClearsThem) {
    Start();
    panel->PopulateTest(true);
    panel->OnClickBoostButton(1);
    ShowRow(3);
    // The remove button follows the pick of the open slot: hidden at -1, shown once the row is
    // clicked, hidden again on moving to a slot without a pick.
    EXPECT_FALSE(panel->RemoveButtonRoot->activeSelf());
    row->OnItemClick();
    EXPECT_TRUE(panel->RemoveButtonRoot->activeSelf());
    panel->OnClickBoostButton(2);
    EXPECT_FALSE(panel->RemoveButtonRoot->activeSelf()) << "slot 2 has no pick";
    ShowRow(5);
    row->OnItemClick();
    // Slot n is stored at n - 1: entry 3 picked in slot 1 and entry 5 in slot 2 give {3, 5, -1,
    // -1}.
    EXPECT_EQ(panel->mBoostCurItemIndices, (std::vector<int>{3, 5, -1, -1}));

    panel->OnClickBoostButton(2); // closed
    panel->OnClickBoostButton(4); // the link slot
    ASSERT_TRUE(panel->isLinkInfoOpen());
    // The row is still subscribed from its last fill, so the click does reach the panel. With the
    // link slot open neither it nor the remove press may write to the picks.
    row->OnItemClick();
    panel->OnClickRemoveBoost();
    EXPECT_EQ(panel->mBoostCurItemIndices, (std::vector<int>{3, 5, -1, -1})) << "a link is not picked";
    EXPECT_FALSE(panel->RemoveButtonRoot->activeSelf());

    // Closes the link slot first, so slot 1 opens from a closed area. The removal then clears only
    // that slot and leaves slot 2's pick of 5.
    panel->OnClickBoostButton(4);
    panel->OnClickBoostButton(1);
    panel->OnClickRemoveBoost();
    EXPECT_EQ(panel->mBoostCurItemIndices, (std::vector<int>{-1, 5, -1, -1}));
    EXPECT_FALSE(panel->RemoveButtonRoot->activeSelf());
}

TEST_F(BoostsPanel, BoostSlotsSwitchAtOnceAndTheLinkSlotWaitsForTheHideAnimation) {
    // Added before Start, so the animation is already set when the panel becomes active.
    SlowBoostHide();
    Start();
    panel->PopulateTest(true);
    panel->OnClickBoostButton(1);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, false}));
    panel->OnClickBoostButton(2);
    EXPECT_EQ(panel->mCurBoostIndex, 1) << "no animation between boost slots";
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(panel->IsOpening());

    // Going from a boost slot to the link slot is the switch that waits. The selection is cleared
    // at once, while mCurBoostIndex stays 1 until the hide animation has ended.
    panel->OnClickBoostButton(4);
    EXPECT_TRUE(panel->IsOpening());
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false})) << "the boost list hides first";
    panel->OnClickBoostButton(4);
    // One step gives a wrongly accepted press the chance to show before the state is checked.
    world.Step();
    EXPECT_EQ(panel->mCurBoostIndex, 1) << "a second press that needs the opening is ignored";
    EXPECT_TRUE(panel->IsOpening());
    // The fade lasts half a second; the limit of 120 makes an opening that never ends fail here
    // instead of looping forever.
    ASSERT_TRUE(world.StepUntil([&] { return !panel->IsOpening(); }, 120));
    EXPECT_TRUE(panel->isLinkInfoOpen());
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, true}));

    // Closing the link slot needs no wait: the index is -1 and the area closed right after the
    // press.
    panel->OnClickBoostButton(4);
    EXPECT_EQ(panel->mCurBoostIndex, -1);
    EXPECT_FALSE(panel->mIsBoostListOpen);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false}));

    // Going away mid-opening leaves nothing open and nothing running.
    panel->OnClickBoostButton(1);
    panel->OnClickBoostButton(4);
    ASSERT_TRUE(panel->IsOpening());
    root->SetActive(false);
    EXPECT_FALSE(panel->IsOpening());
    EXPECT_EQ(panel->mCurBoostIndex, -1);
    EXPECT_FALSE(panel->mIsBoostListOpen);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(BoostsPanel, TheLinkHeaderFollowsThePlayersActiveLink) {
    // The provider answers with an id, a picture path and the keys of name and description; it is
    // set before Start so that the link is there when the panel is populated.
    BoostsController::ActiveUserLink = [] {
        return std::optional<Link>(Link{"Era_1", "UI/Links/era", "!!LINK_ERA", "!!LINK_ERA_DESC"});
    };
    Start();
    panel->PopulateTest(true);
    EXPECT_TRUE(buttons[3]->BoostIcon->gameObject()->activeSelf()) << "the link's logo";
    panel->OnClickBoostButton(4);
    ASSERT_TRUE(panel->isLinkInfoOpen());
    EXPECT_EQ(panel->ActiveBoostName->text(), OrvCore::OrvLocalization::Get("!!LINK_ERA"));
    EXPECT_EQ(panel->ActiveBoostDescription->text(), OrvCore::OrvLocalization::Get("!!LINK_ERA_DESC"));

    // The first argument is the player's side, the second the other one. A link only on the second
    // side must empty the name and bring back the no-link text.
    BoostsController::ActiveLinkUpdated().Invoke(std::nullopt, Link{"Era_2", "x", "!!OTHER", "!!OTHER"});
    EXPECT_FALSE(panel->mCurLinkInfo) << "only the player's side counts";
    EXPECT_EQ(panel->ActiveBoostName->text(), "");
    EXPECT_EQ(panel->ActiveBoostDescription->text(), OrvCore::OrvLocalization::Get("!!NO_LINK"));
    EXPECT_FALSE(buttons[3]->BoostIcon->gameObject()->activeSelf()) << "no no-link picture is set";
    EXPECT_FALSE(panel->RemoveButtonRoot->activeSelf());

    root->SetActive(false);
    // The event is static and outlives the panel; a handler still subscribed would be called on a
    // destroyed object by the next line.
    Engine::Object::DestroyImmediate(root);
    BoostsController::ActiveLinkUpdated().Invoke(std::nullopt, std::nullopt); // nobody listens any more
}

TEST(BoostsListRow, ColoursAlternateAndTheSelectionStandsOut) {
    Engine::Testing::World world;
    auto* go = Engine::GameObject::Create("Row");
    auto* row = go->AddComponent<BoostsListItemScript>();
    row->BGImage.Reset(go->AddComponent<Engine::Image>());
    row->BGColor1 = Engine::Color(1, 0, 0);
    row->BGColor2 = Engine::Color(0, 1, 0);
    row->BGColorSelected = Engine::Color(0, 0, 1);
    // Even rows take BGColor1 and odd rows BGColor2, as 0, 6 and 1 show; a selected row takes
    // BGColorSelected whatever its index.
    const struct {
        int index;
        bool selected;
        Engine::Color colour;
    } cases[] = {
        {0, false, row->BGColor1}, {1, false, row->BGColor2}, {6, false, row->BGColor1},
        {7, true, row->BGColorSelected}, {0, true, row->BGColorSelected},
    };
    for (const auto& c : cases) {
        // One row serves all the cases, like a recycled one, so each fill has to replace the
        // colour left by the case before.
        row->Populate(c.index);
        row->SetSelected(c.selected);
        EXPECT_EQ(row->BGImage->color(), c.colour) << c.index << " " << c.selected;
    }
}
