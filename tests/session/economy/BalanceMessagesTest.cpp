// The balance, poster and inventory messages as the bus hands them to the resource section.
#include "EconomyFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponItem.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "session/SessionHooks.h"
#include "session/economy/EconomyMessages.h"
#include "session/player/QFPlayerData.h"
#include "support/FakeAnalyticsHost.h"

namespace {

using EconomyTest::Economy;

// The amount and the entry are checked separately, because a currency without an entry also reads
// 0. A balance brought down to 0 keeps its entry (HardCurrency 7, then -5, reads 0 and is
// present), while a 0 for a currency not held creates none.
TEST_F(Economy, BalanceMessagesSetThroughAddOrConsume) {
    const struct {
        const char* name;
        const char* start; // 3016 object text
        const char* message;
        const char* currency;
        int expected;
        bool present;
    } cases[] = {
        {"set above", R"({\"SoftCurrency\":10})", R"([[3015,0,["SoftCurrency",120]]])", "SoftCurrency", 120,
         true},
        {"set below", R"({\"SoftCurrency\":10})", R"([[3011,0,["SoftCurrency",4]]])", "SoftCurrency", 4,
         true},
        {"negative reads 0", R"({\"HardCurrency\":7})", R"([[3010,0,["HardCurrency",-5]]])", "HardCurrency",
         0, true},
        {"no entry for 0", R"({})", R"([[3015,0,["HardCurrency",0]]])", "HardCurrency", 0, false},
        {"new entry", R"({})", R"([[3083,0,["Oil",3]]])", "Oil", 3, true},
        {"trailing id ignored", R"({})", R"([[3015,0,["SoftCurrency",1,"HardCurrency"]]])", "HardCurrency", 0,
         false},
        {"refused changes nothing", R"({\"SoftCurrency\":10})", R"([[3015,-1,["SoftCurrency",99]]])",
         "SoftCurrency", 10, true},
        // A bad pair stops the list there: the pairs before it stay set, the bad one and those
        // after it change nothing.
        {"set before a bad pair", R"({\"SoftCurrency\":10})",
         R"([[3015,0,["HardCurrency",5,"SoftCurrency","x","Oil",3]]])", "HardCurrency", 5, true},
        {"bad pair unchanged", R"({\"SoftCurrency\":10})",
         R"([[3015,0,["HardCurrency",5,"SoftCurrency","x","Oil",3]]])", "SoftCurrency", 10, true},
        {"after a bad pair unset", R"({\"SoftCurrency\":10})",
         R"([[3010,0,["HardCurrency",5,"SoftCurrency","x","Oil",3]]])", "Oil", 0, false},
        {"bad id stops too", R"({})", R"([[3083,0,["Oil",3,7,1,"HardCurrency",2]]])", "HardCurrency", 0,
         false},
    };
    // The 3016 list replaces the whole map, so no balance leaks from one case into the next.
    for (const auto& c : cases) {
        // The list travels as JSON text inside the JSON message, which is why the quotes in
        // `start` are escaped.
        Dispatch(std::string(R"([[3016,0,")") + c.start + R"("]])");
        Dispatch(c.message);
        EXPECT_EQ(Res().GetCurrencyAmount(c.currency), c.expected) << c.name;
        EXPECT_EQ(Res().CurrencyInventory().count(c.currency) == 1, c.present) << c.name;
    }
}

TEST_F(Economy, FullBalanceListReplacesTheMapAndCapsReadWithoutEntries) {
    Dispatch(R"([[3016,0,"{\"SoftCurrency\":1,\"HardCurrency\":2,\"HealthPack_CurrentMax\":10}"]])");
    Dispatch(R"([[3016,0,"{\"SoftCurrency\":10,\"HealthPack\":10,\"HealthPack_CurrentMax\":10}"]])");
    // SoftCurrency, HealthPack and HealthPack_CurrentMax: a capacity is an entry of its own and
    // counts in the size. HardCurrency was in the first list but not in the second, so it is gone
    // rather than kept at 2.
    EXPECT_EQ(Res().CurrencyInventory().size(), 3u);
    EXPECT_EQ(Res().GetCurrencyAmount("HardCurrency"), 0);
    // The capacity of a currency is the entry named after it with _CurrentMax. Ten packs of 10 are
    // at capacity; a currency without such an entry reads -1 and is not at capacity, whatever its
    // balance.
    EXPECT_EQ(Res().GetCurrencyCapacity("HealthPack"), 10);
    EXPECT_TRUE(Res().IsCurrencyAtCapacity("HealthPack"));
    EXPECT_EQ(Res().GetCurrencyCapacity("SoftCurrency"), -1);
    EXPECT_FALSE(Res().IsCurrencyAtCapacity("SoftCurrency"));
    // Not JSON, or a value that is no 32-bit integer: the old map stays whole.
    Engine::LogCapture log;
    Dispatch(R"([[3016,0,"{oops"]])");
    // SoftCurrency 1 is a good value that stands before the bad one, yet the balance stays 10: the
    // list is applied whole or not at all. The pair messages such as 3015 differ, as they keep the
    // pairs before a bad one. 99999999999 is past the 32-bit limit of 2147483647.
    Dispatch(R"([[3016,0,"{\"SoftCurrency\":1,\"HardCurrency\":99999999999}"]])");
    EXPECT_EQ(Res().GetCurrencyAmount("SoftCurrency"), 10);
    EXPECT_EQ(Res().CurrencyInventory().size(), 3u);
    // One error for each of the two bad lists.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2);
}

TEST_F(Economy, ConsumeClipsAtZeroAndAnAbsentCurrencyIsLogged) {
    Res().SetCurrencyToInventoryLocal("SoftCurrency", 10, nullptr);
    // Taking 30 from 10 leaves 0, not -20, and the entry stays in the map.
    Res().ConsumeCurrencyFromInventoryLocal("SoftCurrency", 30, nullptr);
    EXPECT_EQ(Res().GetCurrencyAmount("SoftCurrency"), 0);
    EXPECT_EQ(Res().CurrencyInventory().count("SoftCurrency"), 1u);
    Engine::LogCapture log;
    // Consuming a currency without an entry logs and must not create one, not even at 0.
    Res().ConsumeCurrencyFromInventoryLocal("HardCurrency", 1, nullptr);
    EXPECT_TRUE(log.Contains("Currency HardCurrency is not in the Currency Inventory!"));
    EXPECT_EQ(Res().CurrencyInventory().count("HardCurrency"), 0u);
    // A shard balance change asks for one roster recount at the end of an update.
    Res().AddCurrencyToInventoryLocal("Shard_A", 2, nullptr);
    // The change only raises this flag; the recount itself is left to the end of an update, so
    // several shard changes cost one recount.
    EXPECT_TRUE(Res().bHangerRefresh);
}

// Each balance is multiplied by its row's value and the products are added: 5 x 3 + 2 x 10 = 35.
// The row for Unheld adds nothing, since the player has none.
TEST_F(Economy, XPCurrenciesAreWorthTheirTableValue) {
    EconomyTest::Reload(GantrekXPCurrencyValuesDataManager::Instance(), R"([
        {"ID": "x1", "cid": "SoftCurrency", "xp": 3}, {"ID": "x2", "cid": "Oil", "xp": 10},
        {"ID": "x3", "cid": "Unheld", "xp": 99}])");
    Dispatch(R"([[3016,0,"{\"SoftCurrency\":5,\"Oil\":2}"]])");
    EXPECT_EQ(Res().GetXPValueOfAllXPCurrencies(), 35);
}

TEST_F(Economy, CanAffordStopsAtTheFirstShortfall) {
    Res().SetCurrencyToInventoryLocal("SoftCurrency", 100, nullptr);
    Res().SetCurrencyToInventoryLocal("HardCurrency", 4, nullptr);
    // An empty price can be paid by anyone. A balance equal to the price is enough, so 100 and 4
    // pass, while 5 HardCurrency against 4 fails the whole price although the 100 SoftCurrency is
    // covered.
    EXPECT_TRUE(Res().CanAfford(CurrencyAmountMap{}));
    EXPECT_FALSE(Res().CanAfford(CurrencyAmountMap{{"SoftCurrency", 100}, {"HardCurrency", 5}}));
    EXPECT_TRUE(Res().CanAfford(std::vector<CurrencyAmount>{{"SoftCurrency", 100}, {"HardCurrency", 4}}));
}

TEST_F(Economy, PosterMessagesAndInventoryPosterCounts) {
    Engine::LogCapture log;
    // An unknown poster is logged and skipped, and the pairs after it are still read: Poster_Plain
    // follows Nobody and gets its entry. Its count of -2 is stored as 0.
    Dispatch(R"([[3020,0,["Poster_A",3,"Nobody",4,"Poster_Plain",-2]]])");
    EXPECT_EQ(Poster("Poster_A"), 3);
    EXPECT_EQ(Poster("Poster_Plain"), 0);
    EXPECT_EQ(Res().Posters.size(), 2u); // a count of 0 still has its entry
    EXPECT_TRUE(log.Contains("Couldn't find Poster [Nobody]"));
    // 3026 carries an object as JSON text, where 3020 carries a flat list of names and counts.
    Dispatch(R"([[3026,0,"{\"Poster_Plain\":7}"]])");
    EXPECT_EQ(Poster("Poster_Plain"), 7);
    const struct {
        int value;
        int expected;
    } updates[] = {{5, 5}, {2, 2}, {2, 2}, {0, 0}};
    // The update carries the new total, not an increment: after 5, a 2 lowers the count to 2, a
    // second 2 leaves it there, and 0 empties it.
    for (const auto& u : updates) {
        Dispatch(R"([[9001,0,{"Poster":{"Poster_A":)" + std::to_string(u.value) + "}}]]");
        EXPECT_EQ(Poster("Poster_A"), u.expected) << u.value;
    }
    // Unknown poster, value 0: nothing at all.
    Dispatch(R"([[9001,0,{"Poster":{"Nobody":0}}]])");
    EXPECT_EQ(Res().Posters.size(), 2u);
    // Poster_Plain still holds 7 here and Poster_A 0, so a total of 0 shows that the 7 are left
    // out.
    EXPECT_EQ(Res().GetTotalPosterCount(), 0); // only posters that recruit count
    EXPECT_EQ(Res().GetPosterDataByGroupId("A"), PosterDataManager::Instance().GetData("Poster_A"));
}

// One update mixes known and unknown entries across its categories. An entry or category that
// can't be used is logged, and the others are still applied.
TEST_F(Economy, InventoryUpdateByCategory) {
    Engine::LogCapture log;
    // A space of 1 lets the same test see the limit just reached, with one part, and then passed,
    // with two.
    Res().SetWeaponInventorySpace(1);
    Dispatch(R"([[9001,0,{
        "Currency": {"SoftCurrency": 250, "HardCurrency": [7, 0], "HealthPack": 0},
        "Skins": {"Skin_A": 1, "Skin_Missing": 1},
        "Weapons": {"W_1": [1, 3, {"UniqueID": "u1", "ID": "W_1"}, "junk"]},
        "None": {"TP_Color_Red": 1, "RankXP": 1234, "Mystery": 1},
        "Unknown": {"thing": 1},
        "Hats": {"h": 1}}]])");
    EXPECT_EQ(Res().GetCurrencyAmount("SoftCurrency"), 250);
    // A currency may come as a plain number or as a list; from [7, 0] the first element is the
    // balance.
    EXPECT_EQ(Res().GetCurrencyAmount("HardCurrency"), 7);
    // HealthPack comes with 0 and was not held, so no entry is made for it.
    EXPECT_EQ(Res().CurrencyInventory().count("HealthPack"), 0u);
    ASSERT_EQ(Res().Skins.size(), 1u);
    EXPECT_EQ(Res().Skins[0]->ID(), "Skin_A");
    EXPECT_TRUE(log.Contains("inventory update names skin Skin_Missing, which the skin table lacks"));
    // Quantity 3 names indexes 2 to 4: index 2 is a part, 3 is not, and 4 is past the list.
    ASSERT_EQ(Res().Weapons.size(), 1u);
    // A part is found by its own UniqueID, u1, while its table row is found by the ID W_1. Several
    // parts can therefore share one row.
    EXPECT_EQ(Res().GetWeapon("u1")->Weapon, WeaponDataManager::Instance().GetData("W_1"));
    // Counts the parts held of one row, so it is asked with the row's ID and not with u1.
    EXPECT_EQ(Res().GetWeaponAmount("W_1"), 1);
    EXPECT_FALSE(Res().IsWeaponCacheFull()); // as many parts as the space is not full
    EXPECT_TRUE(log.Contains("weapon inventory update does not include weapon data at index 3"));
    EXPECT_TRUE(log.Contains("weapon inventory update does not include weapon data at index 4"));
    // RankXP arrives in the None category but belongs to the player data, not to the currency map.
    EXPECT_EQ(holder->SaveData.PlayerData->RankXP, 1234);
    EXPECT_TRUE(log.Contains("Item of Unknown Category: thing"));
    EXPECT_TRUE(log.Contains("Unprocessed Inventory Category: Hats"));
    EXPECT_TRUE(log.Contains("Unprocessed Inventory Category: None"));
    // A huge part count from the server ends with the list.
    Dispatch(R"([[9001,0,{"Weapons": {"W_1": [1, 2000000000, {"UniqueID": "u2", "ID": "W_1"}]}}]])");
    // Of the 2000000000 parts named, the list holds one, u2, which joins u1. Two parts in a space
    // of 1 make the cache full; one part did not, so the check is "more than", not "at least".
    EXPECT_EQ(Res().Weapons.size(), 2u);
    EXPECT_TRUE(Res().IsWeaponCacheFull());
}

TEST_F(Economy, MalformedInventoryUpdateChangesNothing) {
    Res().SetCurrencyToInventoryLocal("SoftCurrency", 10, nullptr);
    Engine::LogCapture log;
    // The first message names a good SoftCurrency of 5 next to a bad HardCurrency, and the balance
    // still stays 10: the currencies are checked before any is set. The others have a list for the
    // category, a text for the whole update, and no update at all.
    for (const char* bad : {R"([[9001,0,{"Currency": {"SoftCurrency": 5, "HardCurrency": "lots"}}]])",
                            R"([[9000,0,{"Currency": [1, 2]}]])", R"([[9000,0,"text"]])", R"([[9001,0]])"}) {
        Dispatch(bad);
        EXPECT_EQ(Res().GetCurrencyAmount("SoftCurrency"), 10) << bad;
        EXPECT_EQ(Res().CurrencyInventory().size(), 1u) << bad;
    }
    // One error for each of the four messages.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 4);
}

// Poster lists stop at a bad element; the counts set before it stay.
TEST_F(Economy, APosterListStopsAtABadElement) {
    // `a` and `plain` are the counts expected after the message, starting from 1 and 1. In the
    // first case Poster_A becomes 3, the "x" ends the list, so Poster_Plain stays 1 and the later
    // 9 for Poster_A is not reached. In the second a null name ends it after Poster_Plain became
    // 4.
    const struct {
        const char* message;
        int a;
        int plain;
    } cases[] = {
        {R"([[3020,0,["Poster_A",3,"Poster_Plain","x","Poster_A",9]]])", 3, 1},
        {R"([[3025,0,["Poster_Plain",4,null,2,"Poster_A",9]]])", 1, 4},
        {R"([[3026,0,"{\"Poster_A\":6,\"Poster_Plain\":\"x\",\"Nobody\":1}"]])", 6, 1},
    };
    for (const auto& c : cases) {
        // Puts both posters back to 1 before the log capture starts, so the single error counted
        // below belongs to the case's own message.
        Dispatch(R"([[3020,0,["Poster_A",1,"Poster_Plain",1]]])");
        Engine::LogCapture log;
        Dispatch(c.message);
        EXPECT_EQ(Poster("Poster_A"), c.a) << c.message;
        EXPECT_EQ(Poster("Poster_Plain"), c.plain) << c.message;
        // Nobody stands after the bad element in the 3026 case. A missing-poster line would show
        // that the reading had gone on.
        EXPECT_FALSE(log.Contains("Couldn't find Poster [Nobody]"))
            << "nothing after the bad element is read";
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1) << c.message;
    }
}

// A bad partial update still replaces the transaction and uses up the sub-type, so neither
// reaches the update that answers the next request.
TEST_F(Economy, ABadPartialUpdateLeavesNoTransactionOrSubTypeBehind) {
    // Holds the `partial` flag of each announced update, in order; an update that is not announced
    // leaves no element.
    std::vector<bool> raised;
    bus->onProcessInventoryUpdate.Subscribe([&](bool partial) { raised.push_back(partial); });
    // Leaves t0 as the ongoing transaction, so the bad update that follows has something to clear.
    Dispatch(R"([[9000,0,{"Currency":{"SoftCurrency":5}},{"type":"craft","id":"t0"}]])");
    ASSERT_TRUE(bus->OnGoingTransaction);
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = "r1";
    Engine::LogCapture log;
    // This update has a bad balance and no transaction record. The transaction becomes empty all
    // the same, and the waiting sub-type r1 is used up.
    Dispatch(R"([[9000,0,{"Currency":{"SoftCurrency":"lots"}}]])");
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_FALSE(bus->OnGoingTransaction) << "the earlier request's transaction is gone";
    EXPECT_FALSE(OrvCore::KQMultiplayer::OnGoingTransactionSubType);
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = "r2";
    // The inventory is unusable here but the record beside it is good, so t2 becomes the ongoing
    // transaction.
    Dispatch(R"([[9000,0,"text",{"type":"craft","id":"t2"}]])");
    ASSERT_TRUE(bus->OnGoingTransaction);
    EXPECT_EQ(bus->OnGoingTransaction->mTransactionID, "t2");
    EXPECT_FALSE(OrvCore::KQMultiplayer::OnGoingTransactionSubType);
    // Sub-type r2 went with the failed update, so t3 must come without one. If the failure had
    // left r2 standing, this unrelated grant would carry it.
    Dispatch(R"([[9000,0,{"Currency":{"SoftCurrency":6}},{"type":"grant","id":"t3"}]])");
    ASSERT_TRUE(bus->OnGoingTransaction);
    EXPECT_FALSE(bus->OnGoingTransaction->mTransactionSubType) << "an unrelated update is not tagged";
    EXPECT_EQ(Res().GetCurrencyAmount("SoftCurrency"), 6);
    // The updates of t0 and t3 are announced; the two bad ones between them are not.
    EXPECT_EQ(raised, (std::vector<bool>{true, true})) << "only the applied updates are announced";
}

TEST_F(Economy, PartialUpdateTagsItsTransactionAndClearsTheSubType) {
    std::vector<bool> raised;
    bus->onProcessInventoryUpdate.Subscribe([&](bool partial) { raised.push_back(partial); });
    // The sub-type is set when a request goes out and waits for the next partial update, which
    // moves it onto its transaction and clears it.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = "r1";
    Dispatch(R"([[9000,0,{"Currency":{"SoftCurrency":5}},{"type":"craft","id":"t1"}]])");
    ASSERT_TRUE(bus->OnGoingTransaction);
    EXPECT_EQ(bus->OnGoingTransaction->mTransactionSubType, std::optional<std::string>("r1"));
    EXPECT_EQ(bus->OnGoingTransaction->mTransactionID, "t1");
    EXPECT_FALSE(OrvCore::KQMultiplayer::OnGoingTransactionSubType);
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = "later";
    // Without a record there is no transaction to tag. The one from t1 is dropped, and "later" is
    // cleared rather than kept for some other update.
    Dispatch(R"([[9000,0,{"Currency":{"SoftCurrency":6}}]])");
    EXPECT_FALSE(bus->OnGoingTransaction);
    EXPECT_FALSE(OrvCore::KQMultiplayer::OnGoingTransactionSubType);
    // 9001 is announced with `partial` false, 9000 with true. Its empty object names no currency,
    // so SoftCurrency keeps the 6 set before.
    Dispatch(R"([[9001,0,{}]])");
    EXPECT_EQ(raised, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Res().GetCurrencyAmount("SoftCurrency"), 6);
}

TEST_F(Economy, TimerMessagesAndWeaponLimit) {
    // Both messages travel in one dispatch. The HealthPack time is kept twice, among the timers
    // and in HealthPackLastUpdated, and the two have to agree after a 3084.
    Dispatch(R"([[3084,0,{"HealthPack":900,"Oil":5}],[12104,0,30]])");
    EXPECT_EQ(Res().GetRegenerationCurrencyLastUpdatedTime("Oil"), 5u);
    EXPECT_EQ(Res().GetRegenerationCurrencyLastUpdatedTime("HealthPack"), 900u);
    EXPECT_EQ(Res().HealthPackLastUpdated, 900u);
    EXPECT_EQ(Res().WeaponInventorySpace, 30);
    // A bad time stops the list there: the times before it are stored, those after it are not.
    Dispatch(R"([[3084,0,{"Oil":7,"HealthPack":-1,"Fuel":3}],[9002,0,1200]])");
    EXPECT_EQ(Res().GetRegenerationCurrencyLastUpdatedTime("Oil"), 7u);
    EXPECT_EQ(Res().RegenerationCurrencyTimers.count("Fuel"), 0u);
    // The 1200 comes from the 9002 behind the bad 3084 in the same dispatch: a bad list ends its
    // own reading, not that of the messages after it. The -1 was refused as a time.
    EXPECT_EQ(Res().HealthPackLastUpdated, 1200u);
}

// Each of the two timer messages tells the marketing service the health packs now owned, with a
// re-evaluation; a malformed one tells nothing.
TEST_F(Economy, AHealthPackTimerUpdateTellsTheMarketingServiceThePacksOwned) {
    Testing::FakeAnalyticsHost host;
    Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // The manager starts over several world steps; the test goes on once it is no longer pending.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    Dispatch(R"([[3015,0,["HealthPack",4]]])");
    // Counts the reports rather than looking at the last value, so a report that repeats the same
    // number is seen too.
    const auto told = [&] {
        return std::count_if(host.profileCustoms.begin(), host.profileCustoms.end(),
                             [](const auto& entry) { return entry.first == "lp.inventory.health_packs"; });
    };
    // Drops what start-up and the first balance message may have sent, so the count below starts
    // at 0.
    host.profileCustoms.clear();
    Dispatch(R"([[9002,0,1300]])");
    EXPECT_EQ(host.ProfileCustom("lp.inventory.health_packs"), OrvCore::AnalyticsValue(4));
    Dispatch(R"([[3015,0,["HealthPack",6]]])");
    Dispatch(R"([[3084,0,{"HealthPack":1400}]])");
    EXPECT_EQ(host.ProfileCustom("lp.inventory.health_packs"), OrvCore::AnalyticsValue(6));
    // Two reports for two timer messages: the balance message that set the packs to 6 sent none of
    // its own.
    EXPECT_EQ(told(), 2);
    Engine::LogCapture log;
    // A text is no time, so the count stays at 2.
    Dispatch(R"([[9002,0,"soon"]])");
    EXPECT_EQ(told(), 2);
}

} // namespace

namespace {

using EconomyTest::Economy;

// The quantity of each currency transaction report, in order.
std::vector<long long> CurrencyChanges(const QFAnalyticsManager& analytics) {
    // Events of another key are passed over, and so are transactions without a quantity. Gains are
    // positive and spendings negative.
    std::vector<long long> changes;
    for (const auto& e : analytics.TrackedEvents()) {
        if (e.Key() != "sys.transaction") {
            continue;
        }
        if (const OrvCore::AnalyticsValue* quantity = e.parameters.Find("quantity")) {
            changes.push_back(static_cast<long long>(*quantity->Number()));
        }
    }
    return changes;
}

TEST_F(Economy, ReportsSayWhatReallyChangedAndServerBalancesAreNotReported) {
    auto* analytics = Engine::GameObject::Create("analytics")->AddComponent<QFAnalyticsManager>();
    Res().AddCurrencyToInventoryLocal("SoftCurrency", 10, nullptr);
    // Asks for 30 with 10 in hand: the report says -10, the amount that really left, so the
    // reports still add up to the balance.
    Res().ConsumeCurrencyFromInventoryLocal("SoftCurrency", 30, nullptr);
    Res().SetCurrencyToInventoryLocal("SoftCurrency", 0, nullptr); // no change, no report
    EXPECT_EQ(CurrencyChanges(*analytics), (std::vector<long long>{10, -10}));
    // A plain balance message moves SoftCurrency to 50 without a report; the count stays at two.
    Dispatch(R"([[3015,0,["SoftCurrency",50]]])");
    EXPECT_EQ(CurrencyChanges(*analytics).size(), 2u);
    // An inventory update with a transaction record is reported, and by its difference: from 50 to
    // 60 gives 10, not 60.
    Dispatch(R"([[9001,0,{"Currency":{"SoftCurrency":60}},{"type":"reward","id":"t9"}]])");
    EXPECT_EQ(CurrencyChanges(*analytics), (std::vector<long long>{10, -10, 10}));
}

TEST_F(Economy, RosterBadgeCountsGroupsTheShardsWouldUnlock) {
    EconomyTest::Reload(SSGroupDataManager::Instance(), R"([{"ID": "A"}, {"ID": "B"}])");
    // Group A can be unlocked through A_1 for 5 shards; the 50 of A_2 does not hold it back. B_1
    // names no shard, so group B is not counted at any balance.
    EconomyTest::Reload(CharacterDataManager::Instance(), R"([
        {"ID": "A_1", "a0": "1", "e8": "A", "f1": "Shard_A", "f2": "5"},
        {"ID": "A_2", "a0": "2", "e8": "A", "f1": "Shard_A", "f2": "50"},
        {"ID": "B_1", "a0": "1", "e8": "B"}])");
    Dispatch(R"([[9001,0,{"Currency":{"Shard_A":4}}]])");
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_Roster), 0);
    Dispatch(R"([[9001,0,{"Currency":{"Shard_A":5}}]])");
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_Roster), 1);
    // Owning a character of the group takes it off the count.
    Dispatch(R"([[7013,0,{"ID":"A_2"}]])");
    // Asks for the recount directly. The player owns A_2, not the base character A_1, and that is
    // enough to take group A off the badge even though the 5 shards are still there.
    Res().UpdateHangerStackCount();
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_Roster), 0);
}

TEST_F(Economy, ArrivingShardsOrPostersAnnounceACharacterReadyToActivateOrPromote) {
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    // The hooks are installed before the current one is saved, so `installed` is the game's own
    // and can be put back at the end.
    SessionHooks::EnsureInstalled();
    const auto installed = QFPlayerData::createReadyNotice;
    std::vector<std::string> notices;
    QFPlayerData::createReadyNotice = [&](QFPlayerData::ReadyNoticeMode mode, const std::string& id, float wait) {
        // Indexed by the mode's number, so the order here has to match the enum. A wait other than
        // 0.5 adds a mark to the text and makes the comparisons below fail.
        const char* names[] = {"activate", "promote", "poster"};
        notices.push_back(std::string(names[int(mode)]) + " " + id + (wait == 0.5f ? "" : " (wait?)"));
    };
    EconomyTest::Reload(SSGroupDataManager::Instance(), R"([{"ID": "A", "d4": "1"}, {"ID": "B", "d4": "1"}])");
    // Activating A_1 takes 5 of Shard_A and promoting it takes 10. The steps below stop one short
    // of each price and then reach it.
    EconomyTest::Reload(CharacterDataManager::Instance(), R"([
        {"ID": "A_1", "a0": "1", "e8": "A", "f1": "Shard_A", "f6": "Shard_A:5", "f7": "Shard_A:10", "e5": "2"},
        {"ID": "A_2", "a0": "2", "e8": "A", "f1": "Shard_A"},
        {"ID": "B_1", "a0": "1", "e8": "B"}])");
    EconomyTest::Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_A", "WrestlerToUnlock": "A_2"}])");
    PosterData* poster = PosterDataManager::Instance().GetData("Poster_A");

    // Nobody owned on these shards: the group's base character, once they pay its activation.
    Dispatch(R"([[9001,0,{"Currency":{"Shard_A":4}}]])");
    EXPECT_TRUE(notices.empty());
    Dispatch(R"([[9001,0,{"Currency":{"Shard_A":5}}]])");
    EXPECT_EQ(notices, std::vector<std::string>{"activate A_1"});
    // A poster of a character in hand announces that character; its shards then announce nothing.
    notices.clear();
    Res().AddPosterLocal(poster, 1, nullptr);
    EXPECT_EQ(notices, std::vector<std::string>{"poster A_2"});
    notices.clear();
    // The balance goes from 5 to 6, enough to activate A_1, but with a poster for A_2 of the same
    // group in hand nothing is announced.
    Res().AddCurrencyToInventoryLocal("Shard_A", 1, nullptr);
    EXPECT_TRUE(notices.empty());
    // An owned character on the shards decides: ready once they pay its promotion.
    Dispatch(R"([[7013,0,{"ID":"A_1","StartedRarity":1}]])");
    // Drops whatever the arrival of A_1 itself may have announced.
    notices.clear();
    Res().AddCurrencyToInventoryLocal("Shard_A", 3, nullptr); // 9
    EXPECT_TRUE(notices.empty());
    Res().AddCurrencyToInventoryLocal("Shard_A", 1, nullptr); // 10
    EXPECT_EQ(notices, std::vector<std::string>{"promote A_1"});
    // Other currencies never ask.
    notices.clear();
    Res().AddCurrencyToInventoryLocal("SoftCurrency", 100, nullptr);
    EXPECT_TRUE(notices.empty());
    // The replacement holds references to this test's locals and the hook is static, so it must
    // not outlive the test.
    QFPlayerData::createReadyNotice = installed;
}

TEST_F(Economy, TheInventoryBadgeCountsTheBagTokensAGrabBagTakes) {
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    // Bag_1 and HardCurrency open bags; only Bag_1 is a bag token.
    EconomyTest::Reload(GrabBagDataManager::Instance(), R"([{"BagID": "GB_Token", "BagCost": "Bag_1"},
                                                            {"BagID": "GB_Gems", "BagCost": "HardCurrency:250"}])");
    // Reads the count anew at each call, as it changes after every balance change below.
    auto badge = [] { return StackCountManager::Instance().Get(StackCountType::Stack_Inventory); };
    Dispatch(R"([[3016,0,"{\"Bag_1\":3,\"HardCurrency\":40,\"Gacha_1\":5}"]])");
    // Only the 3 of Bag_1 count. The 40 HardCurrency can pay for a bag but is no token, and no bag
    // takes the 5 Gacha_1. The badge then follows the balance: 3 + 2 = 5, and 5 - 4 = 1.
    EXPECT_EQ(badge(), 3);
    Res().AddCurrencyToInventoryLocal("Bag_1", 2, nullptr);
    EXPECT_EQ(badge(), 5);
    Res().ConsumeCurrencyFromInventoryLocal("Bag_1", 4, nullptr);
    EXPECT_EQ(badge(), 1);
    // A token no bag takes is not counted.
    EconomyTest::Reload(GrabBagDataManager::Instance(), R"([{"BagID": "GB_Gems", "BagCost": "HardCurrency:250"}])");
    // Reloading the table does not move the badge; a token's balance change does. One Bag_1 is
    // still held, but no row takes it any more, so the count falls to 0.
    Res().AddCurrencyToInventoryLocal("Gacha_1", 1, nullptr);
    EXPECT_EQ(badge(), 0);
    // The table is one instance shared by the tests, so its rows would otherwise stay for the next
    // one.
    GrabBagDataManager::Instance().Unload();
}

// A conversion's reply hands its first three items, as texts, to the store's report, which knows
// where its rows stand; a refused conversion reports nothing.
TEST_F(Economy, AConversionReplyHandsItsFirstItemsToTheReport) {
    std::vector<std::vector<std::string>> reported;
    auto saved = std::exchange(::Economy::conversionCompleted,
                               [&](const std::vector<std::string>& items) { reported.push_back(items); });
    // Four replies give three reports. The first loses "more", its fourth item; the 7 in the
    // second is no text and is handed on as an empty one; -2090 is a refusal; and the last has no
    // items, which still reports an empty list.
    Dispatch(R"([[3012,0,"P","P","t1","more"],[3012,0,7,"P"],[3012,-2090,"P","P","t2"],[3012,0]])");
    ::Economy::conversionCompleted = std::move(saved);
    EXPECT_EQ(reported, (std::vector<std::vector<std::string>>{{"P", "P", "t1"}, {"", "P"}, {}}));
}

} // namespace

namespace {

// An opened bag is one bag spent: named by its row's display name, or by its id without a row.
TEST_F(Economy, AnOpenedGrabBagIsReportedUnderItsRowsName) {
    EconomyTest::Reload(GrabBagDataManager::Instance(),
                        R"([{"BagID": "GB_Gold", "DisplayName": "GRABBAG_GOLD_NAME", "BagCost": "Bag_1"}])");
    auto* analytics = Engine::GameObject::Create("analytics")->AddComponent<QFAnalyticsManager>();
    // The first bag has a row and is named by its display name; the second has none, so its id
    // stands in for the name.
    const struct {
        const char* bag;
        const char* name;
    } cases[] = {{"GB_Gold", "GRABBAG_GOLD_NAME"}, {"GB_Unknown", "GB_Unknown"}};
    for (const auto& c : cases) {
        // The events of earlier cases stay in the list, so the count is taken per case: each
        // opening adds exactly one.
        const std::size_t before = analytics->TrackedEvents().size();
        analytics->TrackGrabBagOpenItem(c.bag, QFAnalyticsTransaction::Make("gacha", "Premium"));
        ASSERT_EQ(analytics->TrackedEvents().size(), before + 1) << c.bag;
        const OrvCore::AnalyticsKeySet& keys = analytics->TrackedEvents().back().parameters;
        EXPECT_EQ(analytics->TrackedEvents().back().name, "sys.transaction.gacha.Premium");
        EXPECT_EQ(keys.TextOf("item_id"), std::optional<std::string>(c.bag));
        // The name goes through the localization in both cases, the bare id included, so the
        // expected text is looked up the same way.
        EXPECT_EQ(keys.TextOf("item_name"),
                  std::optional<std::string>(OrvCore::OrvLocalization::Get(std::string_view(c.name))));
        // One bag leaves the inventory, hence -1, and the balance reported after it is 0.
        EXPECT_EQ(keys.at("quantity"), OrvCore::AnalyticsValue(-1.0));
        EXPECT_EQ(keys.at("item_balance"), OrvCore::AnalyticsValue(0.0));
    }
    GrabBagDataManager::Instance().Unload();
}

} // namespace
