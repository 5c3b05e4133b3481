// The leaderboard rewards popup: rows from the best ranks down with alternate backgrounds, the
// player's bracket marked and centred, the panel's height, and the run-long table left in its own
// order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "session/tiles/ItemTileScript.h"
#include "engine/ui/ListView.h"
#include "engine/util/Journey.h"
#include "ui/lists/ScrollerController.h"
#include "events/rbe/RBELeaderboardDataManager.h"
#include "events/rbe/RBERewardsController.h"
#include "gear/economy/CurrencyDataManager.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {

using ScreenLayout::Box;

// Stands in for the reward tile's template. The registry gets this function itself, not a finished
// object, so each call makes a fresh tile with just a RectTransform and the ItemTileScript.
Engine::GameObject* BuildItemTile() {
    Engine::GameObject* root = Engine::GameObject::Create("all_item_tile");
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<ItemTileScript>();
    return root;
}

// Builds by hand the part of the screen the controller needs: panel, list, scroller and one row
// with its labels and markers. The tests then set currentRank, call Populate and read the rows
// back.
class RBERewards : public ::testing::Test {
protected:
    // The template registry is static and outlives the fixture, so the entry has to go before
    // another test registers its own.
    void TearDown() override { Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath); }
    void SetUp() override {
        Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, BuildItemTile);
        // A reward cell skips items that no table knows, so without this row the cell
        // "HardCurrency:50" would give no tile.
        TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "HardCurrency"}])");
        // Stored out of order: the lookups walk the table as it stands.
        TableRows::Reload(RBELeaderboardDataManager::Instance(), R"([
            {"RBELeaderboardID": "R", "LeaderboardMin": 6, "LeaderboardMax": 20},
            {"RBELeaderboardID": "R", "LeaderboardMin": 1, "LeaderboardMax": 1, "LeaderboardRewards": "HardCurrency:50"},
            {"RBELeaderboardID": "R", "LeaderboardMin": 2, "LeaderboardMax": 5}])");
        Engine::GameObject* root = Engine::GameObject::Create("Rewards");
        screen = root->AddComponent<RBERewardsController>();
        Engine::GameObject* panel = Box("Panel", root->transform(), {0, 0}, {800, 600});
        screen->listContent.Reset(panel);
        screen->mainLayoutElement.Reset(panel->AddComponent<Engine::LayoutElement>());
        screen->tileHeight = 100;
        screen->maxHeight = 600;
        Engine::GameObject* listObject = Box("List", root->transform(), {0, 0}, {800, 600});
        auto* list = listObject->AddComponent<Engine::ListView>();
        screen->simpleScroller.Reset(listObject->AddComponent<ScrollerController>());
        screen->simpleScroller->myScroller.Reset(list);
        Engine::GameObject* row = Box("Row", root->transform(), {0, 0}, {800, 100});
        row->AddComponent<ScrollerTileCellView>();
        auto* script = row->AddComponent<RBELeaderboardRewardsTileScript>();
        script->rankTitleText.Reset(
            ScreenLayout::KeyLabel(Box("Rank", row->transform(), {0, 0}, {200, 80}), "", 30));
        script->rewardsGrid.Reset(Box("Grid", row->transform(), {0, 0}, {400, 80}));
        script->thisIsYouObj.Reset(Box("You", row->transform(), {0, 0}, {40, 40}));
        script->OddRowBG.Reset(Box("Odd", row->transform(), {0, 0}, {800, 100}));
        // The row is handed over inactive: it is the pattern for the leaderboard rows, not one of
        // them.
        row->SetActive(false);
        screen->RewardsTileLeaderboard.Reset(script);
        // The screen borrows raw pointers in the table's stored order: 6-20, 1, 2-5. The table
        // keeps ownership, so reloading it while the screen is in use would leave these pointers
        // dangling.
        for (const auto& bracket : Board().LeaderboardEntries) {
            screen->leaderboardEntires.push_back(bracket.get());
        }
    }
    // Dereferences the lookup unchecked, which holds because SetUp has loaded board "R" before any
    // test body runs.
    static const RBELeaderboardData& Board() {
        return *RBELeaderboardDataManager::Instance().GetData("R", true);
    }

    Engine::Testing::World world;
    RBERewardsController* screen = nullptr;
};

} // namespace

TEST_F(RBERewards, RowsRunFromTheBestRanksAndTheTableKeepsItsOrder) {
    // Taken before Populate, because the answer depends on the order of the table. A sort done in
    // place would show up as a different value at the end of the test.
    const int nextBefore = Board().GetNextLeaderboardEntry(3)->LeaderboardMin;
    screen->currentRank = 4;
    std::vector<std::string> lines;
    // Subscribed before Populate, which logs its rows while it runs. The handler holds a reference
    // to the local vector, so it must be unsubscribed before the test returns.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { lines.push_back(l); });
    screen->Populate();
    const std::string rank = OrvCore::OrvLocalization::Get("!!RANK") + " ";
    const auto rowsShown = screen->Rows();
    ASSERT_EQ(rowsShown.size(), 3u);
    // Tiles count reward entries, not amounts: 50 units of HardCurrency make one tile. Rank 4 lies
    // in 2-5, so only that line ends in "you". No centring line is there yet, as centring comes in
    // a later frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"rbe rewards row 1 tiles 1", "rbe rewards row 2-5 tiles 0 you",
                                               "rbe rewards row 6-20 tiles 0"}));
    world.StepSeconds(0.3f);
    EXPECT_EQ(lines.back(), "rbe rewards centred 2-5") << "the list centres on the player's bracket";
    Engine::Journey::lineLogged().Unsubscribe(token);
    // The alternate background starts lit on the first row, so rows 0 and 2 have it and row 1 does
    // not.
    const struct {
        std::string text;
        bool odd, you;
    } rows[] = {{rank + "1", true, false}, {rank + "2-5", false, true}, {rank + "6-20", true, false}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rowsShown[i]->rankTitleText->text(), rows[i].text) << i;
        EXPECT_EQ(rowsShown[i]->OddRowBG->activeSelf(), rows[i].odd) << i;
        EXPECT_EQ(rowsShown[i]->thisIsYouObj->activeSelf(), rows[i].you) << i;
    }
    // The cell list ends with index 0 instead of starting with it, so a position in this list must
    // not be taken for a row index.
    EXPECT_EQ(screen->mEntryCellList.back()->index, 0);
    EXPECT_EQ(rowsShown[0]->rewardsGrid->transform()->childCount(), 1);
    EXPECT_EQ(rowsShown[1]->rewardsGrid->transform()->childCount(), 0);
    // Stops the test here if no bracket was focused, since the next check reads through the
    // pointer.
    ASSERT_NE(screen->mFocusedTile, nullptr);
    EXPECT_EQ(screen->mFocusedTile->BoardEntry->LeaderboardMin, 2);
    // The list sorted its own copy: the table's next-bracket answer is unchanged.
    EXPECT_EQ(Board().LeaderboardEntries[0]->LeaderboardMin, 6);
    EXPECT_EQ(Board().GetNextLeaderboardEntry(3)->LeaderboardMin, nextBefore);
    // Three rows of 100 and a fixed 130 make 430, which is below maxHeight and so is used as it
    // is.
    EXPECT_FLOAT_EQ(screen->mainLayoutElement->preferredHeight(), 3 * 100 + 80 + 50);
}

TEST_F(RBERewards, ARankOutsideEveryBracketMarksNoRow) {
    // 25 lies past the last bracket and -1 before the first. Both run on the same screen, so
    // Populate is also called on a list that is already filled.
    for (int rank : {25, -1}) {
        screen->currentRank = rank;
        screen->Populate();
        EXPECT_EQ(screen->mFocusedTile, nullptr) << rank;
        for (const auto* row : screen->Rows()) {
            EXPECT_FALSE(row->thisIsYouObj->activeSelf()) << rank;
        }
    }
    // Seven more entries make ten rows. Their full height would be 10 * 100 + 130 = 1130, so the
    // panel stops at maxHeight, 600.
    for (int i = 0; i < 7; ++i) {
        screen->leaderboardEntires.push_back(Board().LeaderboardEntries[0].get());
    }
    screen->Populate();
    EXPECT_FLOAT_EQ(screen->mainLayoutElement->preferredHeight(), 600);
}
