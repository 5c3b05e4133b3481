// The crafting screens' rules: a recipe tile's look and its queue limits, the running recipe put
// first, what the craft popup checks before a start, the arrows' wrap, the results' collation and
// grid heights, the shard bars (also without a goal), and a craft event answered once, only by
// the screen that sent the request.
#include <gtest/gtest.h>

#include "CityTesting.h"
#include "city/crafting/CraftEventWatch.h"
#include "city/crafting/CraftingCraftPopup.h"
#include "city/crafting/CraftingHubScreen.h"
#include "city/crafting/CraftingRecipeTile.h"
#include "city/crafting/CraftingSidePopups.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/JobHouseList.h"
#include "city/views/BuildingManager.h"
#include "gear/economy/RewardEntry.h"

using namespace CityTesting;
using Look = CraftingRecipeTile::Look;

namespace {

// Holds the job rows the tests refer to by id, two crafts and one boost. The tests mostly call
// static rules with plain values, so no screen has to be built.
class Crafting : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        LoadJobs(R"([{"id": "Nitro", "t": "Craft", "secs": 100, "rm": 3},
                     {"id": "Shield", "t": "Craft", "secs": 100, "rm": 3},
                     {"id": "Boost", "t": "Boost", "secs": 100, "rm": 2}])");
    }
    // The recipe takes over the job that Job() hands out: release() gives up the unique owner and
    // the shared pointer becomes the new one. The id need not have a loaded row; A to D further
    // down have none.
    std::shared_ptr<CraftingRecipeTileData> Recipe(const std::string& id) {
        auto recipe = std::make_shared<CraftingRecipeTileData>();
        recipe->latentJob = std::shared_ptr<Orv::Jobs::LatentJob>(Job("Craft", id, 100).release());
        return recipe;
    }
};

TEST_F(Crafting, ATileLooksLockedAvailableBusyRunningOrFinished) {
    // Two repeats on top of the first run make three runs of 100 s. At 150 the queue is in its
    // second run, and it is done at exactly 300.
    const auto nitro = Job("Craft", "Nitro", 100, 2);
    const auto boost = Job("Boost", "Boost", 100);
    // Both raw pointers borrow from the jobs above, which have to live as long as the table of
    // cases. The assert stops the test if a cast fails, since a null would silently mean an idle
    // building.
    auto* craft = dynamic_cast<Orv::Jobs::RepeatableLatentJob*>(nitro.get());
    auto* boosting = dynamic_cast<Orv::Jobs::RepeatableLatentJob*>(boost.get());
    ASSERT_TRUE(craft && boosting);
    struct Case {
        const char* what;
        int unlock, level;
        const char* recipe;
        Orv::Jobs::RepeatableLatentJob* current;
        std::int64_t at;
        Look look;
    } cases[] = {
        {"above the building's level", 3, 2, "Shield", nullptr, 0, Look::Locked},
        {"locked stays locked while another recipe runs", 3, 2, "Shield", craft, 0, Look::Locked},
        {"an idle building", 1, 1, "Shield", nullptr, 0, Look::Available},
        {"another craft running", 1, 1, "Shield", craft, 50, Look::Busy},
        {"a boost running leaves crafts free", 1, 1, "Shield", boosting, 50, Look::Available},
        {"its own queue running", 1, 1, "Nitro", craft, 150, Look::Running},
        {"its own queue done", 1, 1, "Nitro", craft, 300, Look::Finished},
    };
    // The unlock level decides first: 3 against level 2 is Locked whatever runs. After that a
    // running craft makes other recipes Busy, while a running boost does not.
    for (const Case& c : cases) {
        EXPECT_EQ(CraftingRecipeTile::DecideLook(c.unlock, c.level, c.recipe, c.current, At(c.at)), c.look) << c.what;
    }
}

TEST_F(Crafting, TheCountReadsTheRunInProgressAndTheQueueStaysWithinItsLimits) {
    // The number shown is the runs done plus one, so 2 done of 3 reads "3 / 3". A single run drops
    // the total.
    EXPECT_EQ(CraftingRecipeTile::CountText("CRAFTING", 0, 1), "CRAFTING 1");
    EXPECT_EQ(CraftingRecipeTile::CountText("CRAFTING", 0, 3), "CRAFTING 1 / 3");
    EXPECT_EQ(CraftingRecipeTile::CountText("CRAFTING", 2, 3), "CRAFTING 3 / 3");
    struct Case {
        int repeats, done, max;
        bool more, less;
    } cases[] = {{0, 0, 3, true, false}, {3, 0, 3, false, true}, {3, 1, 3, true, true}, {1, 1, 3, true, false}};
    // Only repeats not yet done count against the limit. With 3 queued, 0 done leaves 3 and the
    // queue is full, while 1 done leaves 2 and frees a place. With 1 queued and 1 done nothing is
    // left to take away, because the run in progress cannot be removed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.repeats) + " queued, " + std::to_string(c.done) + " done");
        EXPECT_EQ(CraftingRecipeTile::CanQueueMore(c.repeats, c.done, c.max), c.more);
        EXPECT_EQ(CraftingRecipeTile::CanQueueLess(c.repeats, c.done), c.less);
    }
}

TEST_F(Crafting, TheRunningRecipeComesFirstAndTheOthersKeepTheirOrder) {
    OrvCore::JobHouseList list;
    // Set before Populate, so that the rows are at hand when the active jobs are built from the
    // record.
    list.latentJobDataManager = &BuildingJobDataManager::Instance();
    list.Populate(Engine::Json::Parse(R"([{"UniqueID": "H", "Level": 1, "ActiveJobList": [{"unique_id": "J",
        "type": "Craft", "data_id": "Shield", "start_time": 1900000000, "duration": 100}]}])")
                      .as_array());
    OrvCore::JobHouse* house = list.GetJobHouse("H");
    ASSERT_NE(house, nullptr);
    std::vector<std::shared_ptr<CraftingRecipeTileData>> cells = {Recipe("Nitro"), Recipe("Boost"), Recipe("Shield")};
    // The sort takes no time argument: Shield counts as running because the house lists it as an
    // active job. Moving it out of last place must shift the others, as a plain swap with the
    // first cell would give "Shield Boost Nitro".
    CraftingHubScreen::ResortRecipeCells(cells, *house);
    std::string order;
    for (const auto& cell : cells) {
        order += cell->DataID() + " ";
    }
    EXPECT_EQ(order, "Shield Nitro Boost ");
}

TEST_F(Crafting, AnInstantStartChecksTheCraftingCostsWithItsPriceAdded) {
    const CraftingCraftPopup::CostMap costs = {{"HardCurrency", 40}, {"SoftCurrency", 100}};
    const std::pair<std::string, int> price{"HardCurrency", 25};
    // The price is added to the entry of the same currency, 40 + 25 = 65, and the other costs stay
    // as they are. With no crafting costs, as in the third check, the price makes an entry of its
    // own.
    EXPECT_EQ(CraftingCraftPopup::StartCosts(costs, price, true),
              (CraftingCraftPopup::CostMap{{"HardCurrency", 65}, {"SoftCurrency", 100}}));
    EXPECT_EQ(CraftingCraftPopup::StartCosts(costs, price, false), costs) << "a normal start pays no speed-up";
    EXPECT_EQ(CraftingCraftPopup::StartCosts({}, std::pair<std::string, int>{"HardCurrency", 30}, true),
              (CraftingCraftPopup::CostMap{{"HardCurrency", 30}}));
    // A price of 0 is shown as dashes, not as the digit.
    EXPECT_EQ(BuildingManager::FormatSpeedUpCost(0), "--");
    EXPECT_EQ(BuildingManager::FormatSpeedUpCost(30), "30");
}

TEST_F(Crafting, TheArrowsWrapRoundTheUnlockedRecipes) {
    const std::vector<std::shared_ptr<CraftingRecipeTileData>> three = {Recipe("A"), Recipe("B"), Recipe("C")};
    EXPECT_EQ(CraftingCraftPopup::Step(three, three[2], 1), three[0]);
    // A step back from index 0 has to land on 2. In C++ the remainder of -1 by 3 is -1, so a bare
    // modulo would not wrap this way.
    EXPECT_EQ(CraftingCraftPopup::Step(three, three[0], -1), three[2]);
    EXPECT_EQ(CraftingCraftPopup::Step(three, three[0], 1), three[1]);
    const auto stranger = Recipe("D");
    EXPECT_EQ(CraftingCraftPopup::Step(three, stranger, 1), stranger) << "a recipe not listed stays";
}

TEST_F(Crafting, ResultsCollateByItemInFirstOrderWithTheGridsHeights) {
    const auto entry = [](const char* id, int amount) { return std::make_shared<RewardEntry>(id, amount, 0); };
    const auto lines = CraftingResultsPopup::Collate(
        {entry("SoftCurrency", 2), entry("HardCurrency", 1), entry("SoftCurrency", 3)});
    // Stops the test here on a wrong size, since indexing past the end of the vector below would
    // be undefined.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rewardItemID, "SoftCurrency");
    EXPECT_EQ(lines[0].collatedCount, 5);
    EXPECT_EQ(lines[1].rewardItemID, "HardCurrency");
    EXPECT_EQ(lines[1].collatedCount, 1);
    // Rows hold three lines: one row is 190 high and each further row adds 150, so 4 lines give
    // 340 and 7 give 490. No lines still keep the height of one row. The tenth line gives 545
    // rather than a full fourth row's 640, and the grid scrolls from there.
    const std::pair<std::size_t, float> heights[] = {{0, 190}, {3, 190}, {4, 340}, {6, 340}, {7, 490}, {9, 490}, {10, 545}};
    for (const auto& [n, height] : heights) {
        EXPECT_FLOAT_EQ(CraftingResultsPopup::GridMinHeight(n), height) << n << " lines";
        EXPECT_EQ(CraftingResultsPopup::GridScrolls(n), n > 9) << n << " lines";
    }
}

TEST_F(Crafting, ShardBarsFillTowardTheGoalAndAMissingGoalReadsReachedWithoutDividing) {
    // The arguments are the amount now, the part of it just gained, and the goal. Here 13 of 10 is
    // held to a full bar; the 8 owned before would have filled 0.8, but that bar is emptied.
    const auto reached = CraftingResultsPopup::ShardBars(13, 5, 10);
    EXPECT_FLOAT_EQ(reached.oldFill, 0.0f) << "the old bar is empty once the goal is reached";
    EXPECT_FLOAT_EQ(reached.newFill, 1.0f);
    EXPECT_TRUE(reached.ready);
    // Before the gain there were 6 - 2 = 4 of 10, hence 0.4, and now there are 6.
    const auto partway = CraftingResultsPopup::ShardBars(6, 2, 10);
    EXPECT_FLOAT_EQ(partway.oldFill, 0.4f);
    EXPECT_FLOAT_EQ(partway.newFill, 0.6f);
    EXPECT_FALSE(partway.ready);
    const auto noGoal = CraftingResultsPopup::ShardBars(5, 5, 0);
    EXPECT_FLOAT_EQ(noGoal.oldFill, 1.0f);
    EXPECT_FLOAT_EQ(noGoal.newFill, 1.0f);
    EXPECT_TRUE(noGoal.ready);
}

TEST_F(Crafting, ACraftEventReachesOnlyTheArmedWatchAndOnlyOnce) {
    // Locals are destroyed in reverse order, so the manager outlives the watches that are given
    // its address.
    Orv::Jobs::LatentJobEventManager events;
    CraftEventWatch mine, other;
    int mineSeen = 0, otherSeen = 0;
    mine.Arm([&](const Orv::Jobs::CraftJobEvent&) { ++mineSeen; }, &events);
    Orv::Jobs::CraftJobEvent ev;
    events.RaiseEvent(ev);
    events.RaiseEvent(ev);
    EXPECT_EQ(mineSeen, 1) << "a second event is not this request's";
    EXPECT_EQ(otherSeen, 0);
    EXPECT_FALSE(mine.Armed());

    // A refused request disarms before any event: a later one reaches nobody.
    other.Arm([&](const Orv::Jobs::CraftJobEvent&) { ++otherSeen; }, &events);
    other.Disarm();
    events.RaiseEvent(ev);
    EXPECT_EQ(otherSeen, 0);

    // Two events in one raise (a handler raising another) still run the handler once.
    int nested = 0;
    // A watch that has fired can be armed again. It must disarm before it calls the handler: the
    // handler raises the same event, and a watch still armed would call it again without end.
    mine.Arm(
        [&](const Orv::Jobs::CraftJobEvent& e) {
            ++nested;
            events.RaiseEvent(e);
        },
        &events);
    events.RaiseEvent(ev);
    EXPECT_EQ(nested, 1);
}

TEST_F(Crafting, TheHubIsNotOpenedForASlotWithoutABuilding) {
    // Refused for empty ids, and also for well-formed ones when there is no city to look in.
    EXPECT_FALSE(CraftingHubScreen::OpenHub("", ""));
    EXPECT_FALSE(CraftingHubScreen::OpenHub("Slot_10_03", "jh-2")) << "no city here";
}

} // namespace
