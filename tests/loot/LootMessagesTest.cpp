// The grab-bag, locked-box and video-reward replies: what reaches the grab-bag events, the
// post-match results and the saved rewarded-video time, refusals included.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Log.h"
#include "loot/grabbags/GrabBagReplies.h"
#include "session/economy/AdRewardMessages.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"
#include "teams/PostMatchUtils.h"

namespace {

// Feeds raw JSON replies to Dispatch and checks what each one leaves behind. In every reply the
// first number picks the handler, the second is the result and the rest are the handler's items by
// position. The grab-bag tests read copies that the SetUp subscriptions store in optionals, so an
// event that never came differs from one with nothing in it. The other two tests read the static
// post-match results and the saved player data, and hang a static callback, so they set that state
// up themselves before dispatching.
class LootMessages : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        // The transaction is kept only as a flag for whether one came at all, which is all the
        // table below compares.
        bus->onProcessGrabBagOpen.Subscribe([this](const auto& items, const auto& ids, const auto& transaction) {
            opened = Opened{items, ids, transaction != nullptr};
        });
        bus->onProcessGrabBagPurchasable.Subscribe([this](const auto& bags) { offered = bags; });
    }
    struct Opened {
        std::vector<std::shared_ptr<GrabBagOpenData>> items;
        std::vector<std::string> storageLimitIds;
        bool transaction = false;
    };
    // No value means the event has not been raised since the last reset. A raised event without
    // items still leaves a value, holding an empty list.
    std::optional<Opened> opened;
    std::optional<std::vector<std::shared_ptr<GrabBagPurchasableData>>> offered;
};

TEST_F(LootMessages, AnOpenedBagRaisesItsItemsOrTheFullStorage) {
    // Item 0 lists the drawn bags, each a JSON text inside the JSON, item 1 is the transaction and
    // item 2 the storage limit ids. An empty object in item 1 counts as no transaction, as in the
    // third row. Result -5000 still raises the event, with its ids, while -5001 raises nothing.
    const struct Case {
        const char* reply;
        bool raised;
        std::size_t items;
        std::vector<std::string> ids;
        bool transaction;
    } cases[] = {
        {R"([[6500, 0, ["{\"bag_id\": \"GB_1\", \"item_id\": \"SoftCurrency:5\", \"remaining_stock\": \"3\", \"poster_usage\": 1}",
                       "{\"bag_id\": \"GB_1\", \"item_id\": \"Poster_A\"}"], {"id": "t"}, ["Oil"]]])",
         true, 2, {"Oil"}, true},
        {R"([[6500, 0, ["{\"bag_id\": \"GB_1\"}"]]])", true, 1, {}, false},  // no items 1 and 2
        {R"([[6500, -5000, [], {}, ["SoftCurrency_Oil"]]])", true, 0, {"SoftCurrency_Oil"}, false},
        {R"([[6500, -5001]])", false, 0, {}, false},
    };
    for (const Case& c : cases) {
        // Without this the -5001 row would still see the event of the row before it and look as if
        // it had been raised.
        opened.reset();
        Dispatch(c.reply);
        ASSERT_EQ(opened.has_value(), c.raised) << c.reply;
        // The checks below dereference the optional, which is empty for a refused reply.
        if (!c.raised) {
            continue;
        }
        EXPECT_EQ(opened->items.size(), c.items) << c.reply;
        EXPECT_EQ(opened->storageLimitIds, c.ids) << c.reply;
        EXPECT_EQ(opened->transaction, c.transaction) << c.reply;
    }
    // The last row left the optional empty, so the first reply is sent again to look at its
    // fields. That reply gives the stock as the text "3" and a poster usage of 1.
    Dispatch(cases[0].reply);
    const GrabBagOpenData& first = *opened->items.at(0);
    EXPECT_EQ(first.bagID, "GB_1");
    EXPECT_EQ(first.itemID, "SoftCurrency:5");
    EXPECT_EQ(first.remainingStock, 3) << "numbers are read from text too";
    EXPECT_EQ(first.posterUsage, PosterUsageType::New) << "a drawn item is shown as new whatever the reply says";
}

TEST_F(LootMessages, TheBagsOnOfferKeepAMissingStockLimitApartFromZero) {
    // Three bags cover a limit of 5, a limit of 0 and no limit at all. Only the first has a start,
    // and none has an end, so its EndDate must stay empty.
    Dispatch(R"([[6505, 0, ["{\"bag_id\": \"GB_1\", \"remaining_stock\": 3, \"stock_limit\": 5, \"is_token\": true, \"start\": \"2026-12-01T00:00:00\"}",
                            "{\"bag_id\": \"GB_2\", \"stock_limit\": 0}", "{\"bag_id\": \"GB_3\"}"]]])");
    ASSERT_TRUE(offered);
    ASSERT_EQ(offered->size(), 3u);
    EXPECT_EQ((*offered)[0]->stockLimit, 5);
    EXPECT_TRUE((*offered)[0]->isToken);
    EXPECT_TRUE((*offered)[0]->StartDate);
    EXPECT_FALSE((*offered)[0]->EndDate);
    // An empty limit would not equal 0, so this check and the next tell a stored zero from a
    // missing one.
    EXPECT_EQ((*offered)[1]->stockLimit, 0);
    EXPECT_FALSE((*offered)[2]->stockLimit);
    // Clears the three bags, so that a value after the next reply could come only from that reply.
    offered.reset();
    Dispatch(R"([[6505, -5002]])");
    EXPECT_FALSE(offered);
}

TEST_F(LootMessages, ALockedBoxGivesThePostMatchResultsItsReadableRewards) {
    // Both are statics that outlive a test, so they are put in a known state before the count and
    // the flag are checked.
    PostMatchUtils::resultRewards.clear();
    PostMatchUtils::resultRewardsReceived = false;
    // Has to exist before the reply is dispatched to catch the warning about the second reward.
    // That reward is skipped and the two around it are kept, which is why HardCurrency ends up at
    // index 1.
    Engine::LogCapture log;
    Dispatch(R"([[8005, 0, [{"item_id": "SoftCurrency", "amount": 50, "poster_usage": 2}, {"item_id": "Nothing"},
                            {"item_id": "HardCurrency", "amount": 2, "poster_usage": 2}]]])");
    EXPECT_TRUE(PostMatchUtils::resultRewardsReceived);
    ASSERT_EQ(PostMatchUtils::resultRewards.size(), 2u);
    EXPECT_EQ(PostMatchUtils::resultRewards[1]->GetItemID(), "HardCurrency");
    EXPECT_TRUE(log.Contains("Bad Loot Box reward: Could NOT Parse Reward Result."));
    // The first reply raised the flag, so it is lowered by hand to show that a refusal does not
    // raise it again.
    PostMatchUtils::resultRewardsReceived = false;
    Dispatch(R"([[8005, -2090]])");
    EXPECT_FALSE(PostMatchUtils::resultRewardsReceived);
}

TEST_F(LootMessages, TheVideoRewardTimeIsTheServersAndTheAdsAreToldEvenOfARefusal) {
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    QFPlayerData& player = *holder->SaveData.PlayerData;
    int told = 0;
    bool lastGranted = false;
    // The callback is static but refers to locals of this test, so it must be cleared before they
    // go. Only EXPECT checks stand between here and that line; an ASSERT would return early and
    // skip the clearing.
    AdRewardMessages::GrantVideoRewardCallback = [&](bool granted) {
        ++told;
        lastGranted = granted;
    };
    // The rows run in order on one player, so the expected values carry over. Message 97 takes the
    // time from item 1 and calls back both times, raising the count to 1 and then 2. Message 3087
    // takes it from item 0 and calls nobody, so the count stays at 2. Neither refusal changes the
    // time.
    const struct Case {
        const char* reply;
        std::uint32_t time;
        int told;
        bool granted;
    } cases[] = {
        {R"([[97, 0, "ignored", 1700000000]])", 1700000000, 1, true},
        {R"([[97, -34, "ignored", 1800000000]])", 1700000000, 2, false},
        {R"([[3087, 0, 1700000500]])", 1700000500, 2, false},
        {R"([[3087, -1, 1900000000]])", 1700000500, 2, false},
    };
    for (const Case& c : cases) {
        Dispatch(c.reply);
        EXPECT_EQ(player.AdvertLastRewardedTime, c.time) << c.reply;
        EXPECT_EQ(told, c.told) << c.reply;
        EXPECT_EQ(lastGranted, c.granted) << c.reply;
    }
    Engine::LogCapture log;
    // Without item 1 there is no time to read: the warning is logged and the callback still runs,
    // for the third time.
    Dispatch(R"([[97, 0, "only item 0"]])");
    EXPECT_TRUE(log.Contains("Server authoritative advert reward cooldown is not enforced because server code is outdated!"));
    EXPECT_EQ(told, 3);
    AdRewardMessages::GrantVideoRewardCallback = nullptr;
}

} // namespace
