// The loot tables: weight columns, pools expanded with each entry once, top rewards, and the
// events current at server time (perpetual, running, upcoming within the preview, ended), their
// featured items and free pulls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "core/RJUtils.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/DateTime.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponDataManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "loot/gacha/GachaVisits.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "loot/gacha/screens/GachaLootTables.h"
#include "loot/gacha/screens/GachaProbabilityListController.h"
#include "session/economy/EconomyFixture.h"
#include "ui/UiPartsTesting.h"

namespace {

using EconomyTest::Reload;

// Order and repeats are kept, so a comparison with a written-out list checks the order of the
// rewards and also that none stands twice.
std::vector<std::string> Ids(const std::vector<std::shared_ptr<RewardEntry>>& entries) {
    std::vector<std::string> ids;
    for (const auto& e : entries) {
        ids.push_back(e->GetItemID());
    }
    return ids;
}

// Loads posters, pools and weights on top of the base economy, so each test starts from the same
// tables. The managers are singletons, which is why a test that needs other rows reloads them and
// the next SetUp puts these back.
class GachaTables : public EconomyTest::Economy {
protected:
    // The order matters: weight rows name posters, pools and currencies, and a pool's drops are
    // turned into rewards when the weights load, so the weights come last.
    void SetUp() override {
        Economy::SetUp();
        Reload(PosterDataManager::Instance(), std::string(R"([
          {"PosterID": "Poster_A", "WrestlerToUnlock": "A_2"},
          {"PosterID": "Poster_B", "WrestlerToUnlock": "B_1"}])"));
        // The two Pool_1 rows join into one pool of total weight 3 + 2 + 1 = 6. The drop naming
        // both a poster and a skin counts as the poster, the drop of weight 0 adds nothing, and
        // the row with a blank id must not leak its 9 into any table.
        Reload(GachaPoolDataManager::Instance(), std::string(R"([
          {"id": "Pool_1", "drops": [{"Skin": "Skin_A", "weight": 3}, {"Poster": "Poster_B", "Skin": "Skin_B", "weight": 2},
                                     {"Skin": "Skin_B", "weight": 0}]},
          {"id": "", "drops": [{"Skin": "Skin_B", "weight": 9}]},
          {"id": "Pool_1", "drops": [{"Skin": "Skin_B", "weight": 1}]}])"));
        // The capture has to stand before the weights load to see its data errors. It ends with
        // this scope, so the lines are copied into a member for the tests to read.
        Engine::LogCapture capture;
        // Each T column becomes its own table, and each row feeds the columns in which it has a
        // weight. The odd values are deliberate: a zero, a number written as text, a text that is
        // no number, an id that names nothing, priorities of 5, -1 and 7, and two fractions ending
        // in a half.
        Reload(GachaWeightDataManager::Instance(), std::string(R"([
          {"GachaID": "G", "ItemID": "Poster_A", "Amount": 1, "T1": 5, "T2": 0, "T1_Priority": 5},
          {"GachaID": "G", "ItemID": "Pool_1", "T1": 20},
          {"GachaID": "G", "ItemID": "Nothing", "T3": 4},
          {"GachaID": "G", "ItemID": "SoftCurrency", "Amount": 100, "T1": "12", "T4": "x", "T1_Priority": -1},
          {"GachaID": "G", "ItemID": "HardCurrency", "Amount": 5, "T1": 7, "T1_Priority": 7},
          {"GachaID": "G", "ItemID": "Shard_A", "Amount": 1, "T5": 2.5, "T6": 3.5}])"));
        weightLog = capture.lines;
    }
    // Tables are looked up by column name, not by the rows' GachaID. The result is null when no
    // row gave the column a usable weight, so a test asserts on it before following it.
    GachaWeightTable* Table(const char* id) { return GachaWeightDataManager::Instance().GetData(id, true); }

    std::vector<Engine::LogCapture::Line> weightLog;
};

TEST_F(GachaTables, EachColumnIsATableAndAPoolsEntriesStandOnceAmongItsRewards) {
    ASSERT_NE(Table("T1"), nullptr);
    EXPECT_EQ(Table("T2"), nullptr) << "a weight of 0 makes no table";
    EXPECT_EQ(Table("T4"), nullptr) << "a weight that is no number is skipped";
    EXPECT_EQ(Table("T1_Priority"), nullptr) << "a priority column is no table of its own";
    ASSERT_NE(Table("T3"), nullptr) << "an id that names nothing still makes its tables";
    EXPECT_TRUE(Table("T3")->AllPossibleRewards().empty());
    // The table's own items, then the pool's drops (both of its rows), every skin once.
    EXPECT_EQ(Ids(Table("T1")->AllPossibleRewards()),
              (std::vector<std::string>{"Poster_A", "SoftCurrency", "HardCurrency", "Skin_A", "Poster_B", "Skin_B"}));
    // The table's own items carry the weight of their row, 5, 12 (read from the text "12") and 7.
    // The pool's drops keep their weights inside the pool, 3, 2 and 1, and are not scaled by the
    // 20 of the Pool_1 row. Skin_B's 1 comes from the second pool row, as its first has weight 0.
    std::vector<int> weights;
    for (const auto& e : Table("T1")->AllPossibleRewards()) {
        weights.push_back(e->Weight);
    }
    EXPECT_EQ(weights, (std::vector<int>{5, 12, 7, 3, 2, 1}));
    // Fractions to the nearest, halves to even.
    EXPECT_EQ(Table("T5")->AllPossibleRewards().at(0)->Weight, 2);
    // With 2.5 above going down to 2 and 3.5 going up to 4, both plain rounding up (3 and 4) and
    // cutting off (2 and 3) would fail one of the two checks.
    EXPECT_EQ(Table("T6")->AllPossibleRewards().at(0)->Weight, 4);
    EXPECT_TRUE(Table("T1")->IsItemInTable("Skin_A"));
    EXPECT_FALSE(Table("T3")->IsItemInTable("Skin_A"));
    // The message must match in full, so it pins that the error names the row's GachaID and item
    // together with the offending column and value.
    const bool logged = std::any_of(weightLog.begin(), weightLog.end(), [](const auto& line) {
        return line.message == "DATA ERROR: for gachaID, G itemID, SoftCurrency gacha weight [type, value] is not "
                               "an int: \"[T4, x]\"";
    });
    EXPECT_TRUE(logged);
    // A pool keeps its working lists; a finished table drops them.
    EXPECT_EQ(GachaPoolDataManager::Instance().GetData("Pool_1", true)->TotalWeight(), 6);
    // A total of 0 here does not mean an empty table: the six rewards checked above are still
    // listed.
    EXPECT_EQ(Table("T1")->TotalWeight(), 0);
}

// The pools load before the skins (the skins are the weights' dependency): a pool's skin drops
// become rewards when the weights load, and a drop that names nothing is a data error then.
TEST_F(GachaTables, APoolReadBeforeTheSkinsGetsItsSkinsWithTheWeights) {
    // The base SetUp has already loaded skins, so they are taken away first. Otherwise the pool
    // below would be read with its skins known and the case would not arise.
    SkinDataManager::Instance().Unload();
    Reload(GachaPoolDataManager::Instance(), std::string(R"([
      {"id": "Pool_S", "drops": [{"Skin": "Skin_B", "weight": 2}, {"Skin": "Skin_None", "weight": 5},
                                 {"Poster": "Poster_A", "weight": 1}]}])"));
    Reload(SkinDataManager::Instance(),
           std::string(R"([{"SkinID": "Skin_A", "SSGroupID": "A", "SkinVisualsID": "Look_A_Gold"},
                           {"SkinID": "Skin_B", "SSGroupID": "B", "SkinVisualsID": "Look_B"}])"));
    // Started after the pools and skins are loaded, so the error counted below can only come from
    // the weights load.
    Engine::LogCapture capture;
    Reload(GachaWeightDataManager::Instance(), std::string(R"([{"GachaID": "G", "ItemID": "Pool_S", "T1": 3}])"));
    ASSERT_NE(Table("T1"), nullptr);
    EXPECT_EQ(Ids(Table("T1")->AllPossibleRewards()), (std::vector<std::string>{"Skin_B", "Poster_A"}));
    // Skin_B's 2 and Poster_A's 1. The drop that names nothing must not leave its 5 in the total,
    // which would make it 8.
    EXPECT_EQ(GachaPoolDataManager::Instance().GetData("Pool_S", true)->TotalWeight(), 3);
    EXPECT_EQ(GachaPoolDataManager::Instance().GetData("Pool_S", true)->WeightEntriesSkins().size(), 1u);
    // Counted rather than searched for, because the error must come exactly once for the one bad
    // drop.
    const auto errors = std::count_if(capture.lines.begin(), capture.lines.end(), [](const auto& line) {
        return line.message == "DATA ERROR: db_GachaPoolsV2.json pool Pool_S: drop Skin_None names no poster or skin";
    });
    EXPECT_EQ(errors, 1);
    // A second weights load finds the drops made once.
    Reload(GachaWeightDataManager::Instance(), std::string(R"([{"GachaID": "G", "ItemID": "Pool_S", "T1": 3}])"));
    // Were Skin_B turned into a reward again on the second load, its 2 would be added twice and
    // the total would read 5.
    EXPECT_EQ(GachaPoolDataManager::Instance().GetData("Pool_S", true)->TotalWeight(), 3);
}

// Checks both ways of choosing: by priority when a table has some set, and by lowest weight when
// it has none. In T1 SoftCurrency's -1 counts as not set, and the pool's drops have no priority,
// so neither shows up.
TEST_F(GachaTables, TopRewardsFollowPriorityElseTheRarestWithTheirTies) {
    // Priorities 5, -1 and 7: the two set ones, highest first.
    EXPECT_EQ(Ids(Table("T1")->TopRewards()), (std::vector<std::string>{"HardCurrency", "Poster_A"}));
    // Built by hand with a priority of -1 for every entry, which leaves only the weights 2, 1, 3
    // and 1 to choose by.
    GachaWeightTable plain("Plain");
    const struct {
        const char* id;
        int weight;
    } entries[] = {{"SoftCurrency", 2}, {"HardCurrency", 1}, {"Shard_A", 3}, {"Poster_A", 1}};
    for (const auto& e : entries) {
        plain.AddEntry(e.id, e.weight, std::make_shared<RewardEntry>(e.id, 1, e.weight), -1);
    }
    // One reward is asked for and two come back, since both have the lowest weight of 1. The
    // result is sorted because the order among ties is not part of the check.
    auto top = Ids(plain.GetTopRewards(1));
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"HardCurrency", "Poster_A"}));
    // The two of weight 1 and the one of weight 2 make up three, with no tie at the edge to add a
    // fourth.
    EXPECT_EQ(plain.GetTopRewards(3).size(), 3u);
    EXPECT_TRUE(GachaWeightTable("Empty").GetTopRewards(10).empty());
}

// Adds the events and fixes the time at which they are judged, so that running, upcoming and ended
// depend on the rows alone and not on the day the tests run.
class GachaEvents : public GachaTables {
protected:
    // The base SetUp goes first because the events refer to its currencies and weight tables. A
    // currency that does not exist is reported while the events load, so the capture surrounds
    // that load.
    void SetUp() override {
        GachaTables::SetUp();
        // The source reads the member on each call through the captured this, so it must not
        // outlive the fixture; TearDown removes it.
        Engine::DateTime::SetUtcNowSource([this] { return now; });
        // The events are judged by server time, which is set to the same moment as the clock so
        // that the two agree.
        OrvCore::RJUtils::UpdateServerTime(now);
        Engine::LogCapture capture;
        // The dates are chosen around 10:00 on the 29th: E_Ended closed 30 seconds earlier, the
        // two E_Soon rows start in 90 and 60 minutes, and E_Far is days away. Rows without dates
        // are perpetual.
        Reload(GachaEventDataManager::Instance(), std::string(R"([
          {"ID": "E_Perm", "Name": "!!PERM", "Currency": "Gacha_1", "Cost": 3, "WeightsTable": "T1",
           "GachaBoxPrefab": "", "BonusItems": " HardCurrency:5 ;; "},
          {"ID": "E_Run", "Name": "!!RUN", "Start": "12/28/2026 10:00:00", "End": "12/30/2026 10:00:00"},
          {"ID": "E_Soon", "Name": "!!SOON", "Start": "12/29/2026 11:30:00", "End": "12/31/2026 00:00:00"},
          {"ID": "E_Soon", "Name": "!!SOON2", "Start": "12/29/2026 11:00:00", "End": "12/31/2026 00:00:00"},
          {"ID": "E_Ended", "Name": "!!END", "Start": "12/28/2026 00:00:00", "End": "12/29/2026 09:59:30"},
          {"ID": "E_Far", "Name": "!!FAR", "Start": "01/01/2027 00:00:00", "End": "01/02/2027 00:00:00"},
          {"ID": "E_Bad", "Name": "!!BAD", "Currency": "Nope", "WeightsTable": "Nope"},
          {"ID": "E_Feat", "Name": "!!FEAT",
           "FeaturedItem_IDs": " Poster_A ,MOVE:2,TRAINER_SKILL:abc,TITLE,BOGUS,GEM:Red;  ;Poster_B,GEM:Sparkle"}])"));
        eventLog = capture.lines;
    }
    void TearDown() override { Engine::DateTime::SetUtcNowSource(nullptr); }
    // Sets the preview length, then writes each listed event as its name, + when active or - when
    // not, and L for limited time or P for perpetual. A running event thus reads "!!RUN+L".
    std::vector<std::string> Listed(int previewHours) {
        EconomyTest::LoadParams(R"({"Parameter": "SpecialQuestPreviewHours", "Value": )" +
                                std::to_string(previewHours) + "}");
        std::vector<std::string> listed;
        // The text of a timed event goes on after the name, so it is cut at the first space. Where
        // there is no space, find gives npos and substr keeps the whole text.
        for (const GachaEventStatus& s : GachaEventDataManager::Instance().GetCurrentEvents()) {
            listed.push_back(s.DisplayText.substr(0, s.DisplayText.find(' ')) + (s.Active ? "+" : "-") +
                             (s.LimitedTimeGacha ? "L" : "P"));
        }
        return listed;
    }
    // For an id that stands twice this gives the first row: E_Soon is the one starting at 11:30,
    // which the time checks rely on.
    const GachaEventData* Event(const char* id) { return GachaEventDataManager::Instance().GetData(id, true); }
    bool Logged(const std::string& text) {
        return std::any_of(eventLog.begin(), eventLog.end(), [&](const auto& l) { return l.message == text; });
    }

    // Set by the member initialiser, before SetUp runs, so the clock source and the server time
    // start from a valid date.
    Engine::DateTime now{2026, 12, 29, 10, 0, 0, Engine::DateTimeKind::Utc};
    std::vector<Engine::LogCapture::Line> eventLog;
};

TEST_F(GachaEvents, TheListingHoldsPerpetualRunningAndUpcomingWithinThePreview) {
    // With two hours of preview the first upcoming row of an id is listed, its twin is not; the
    // event that ended half a minute ago and the one days away are not.
    EXPECT_EQ(Listed(2), (std::vector<std::string>{"!!PERM+P", "!!RUN+L", "!!SOON-L", "!!BAD+P", "!!FEAT+P"}));
    // With one hour, the first (90 minutes away) is past the preview and its twin (60) is within.
    EXPECT_EQ(Listed(1), (std::vector<std::string>{"!!PERM+P", "!!RUN+L", "!!SOON2-L", "!!BAD+P", "!!FEAT+P"}));
    // These checks ask about single events, which does not depend on the preview. A null event is
    // simply not active.
    const auto& manager = GachaEventDataManager::Instance();
    EXPECT_FALSE(manager.IsEventActive(Event("E_Ended")));
    EXPECT_TRUE(manager.IsEventActive(Event("E_Run")));
    EXPECT_TRUE(manager.IsEventActive(Event("E_Perm")));
    EXPECT_FALSE(manager.IsEventActive(nullptr));
    // Entry 1 is E_Run, after the perpetual event. Searching backwards from position 0 matches
    // only at the start, so the remaining time that follows is left open.
    EXPECT_EQ(manager.GetCurrentEvents().at(1).DisplayText.rfind("!!RUN for ", 0), 0u);
}

TEST_F(GachaEvents, TimeLeftCountsToTheStartThenTheEndAndAPerpetualEventHasNone) {
    const auto& manager = GachaEventDataManager::Instance();
    // The statuses are filled by hand as event, text, active, limited time. The cast is needed
    // because Event gives a const pointer while the status holds a plain one.
    const GachaEventStatus soon{const_cast<GachaEventData*>(Event("E_Soon")), "", false, true};
    const GachaEventStatus run{const_cast<GachaEventData*>(Event("E_Run")), "", true, true};
    const GachaEventStatus ended{const_cast<GachaEventData*>(Event("E_Ended")), "", false, true};
    const GachaEventStatus perm{const_cast<GachaEventData*>(Event("E_Perm")), "", true, false};
    // An event not yet active counts to its start: 10:00 to 11:30 is 90 minutes. The running one
    // counts to its end, 10:00 the next day.
    EXPECT_EQ(manager.GetEventGachaTimeLeft(&soon), 90u * 60u);
    EXPECT_EQ(manager.GetEventGachaTimeLeft(&run), 24u * 3600u);
    // Both dates of this event lie in the past, so the result stops at zero. The same goes for the
    // seconds to its end below, which would otherwise be -30.
    EXPECT_EQ(manager.GetEventGachaTimeLeft(&ended), 0u);
    EXPECT_EQ(manager.GetEventGachaTimeLeft(&perm), 0u);
    EXPECT_EQ(manager.GetEventGachaTimeLeft(nullptr), 0u);
    EXPECT_DOUBLE_EQ(Event("E_Soon")->GetSecondsUntilGachaStart(), 5400.0);
    EXPECT_DOUBLE_EQ(Event("E_Ended")->GetSecondsUntilGachaEnd(), 0.0);
    EXPECT_DOUBLE_EQ(Event("E_Perm")->GetSecondsUntilGachaEnd(), 0.0);
}

// From the fixed date to the end of year 9999 is about 4.19 billion minutes, more than a signed
// 32-bit integer can hold (about 2.15 billion). Wrapped, the remaining time would turn negative.
TEST_F(GachaEvents, AnEventEndingAtTheLargestDateListsWithoutWrappingItsMinutes) {
    Reload(GachaEventDataManager::Instance(), std::string(R"([
      {"ID": "E_Long", "Name": "!!LONG", "Start": "12/28/2026 10:00:00", "End": "12/31/9999 23:59:59"}])"));
    const auto listed = GachaEventDataManager::Instance().GetCurrentEvents();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].Active);
    // A minus sign anywhere in the text would betray a wrapped value, whatever units the text is
    // written in.
    EXPECT_EQ(listed[0].DisplayText.find('-'), std::string::npos) << listed[0].DisplayText;
}

TEST_F(GachaEvents, RowsReadTheirReferencesPathsAndFreePulls) {
    const GachaEventData* perm = Event("E_Perm");
    // The path is a fixed folder followed by the name in the row, so a blank name leaves the bare
    // folder. The art, which the row does not mention, stays empty.
    EXPECT_EQ(perm->GachaBoxPrefab(), "Props/GachaBox/");
    EXPECT_EQ(perm->GachaArt(), "");
    ASSERT_TRUE(perm->BonusItemIDs());
    // The list is split at semicolons, trimmed, and its blank pieces dropped. The amount stays
    // part of the piece; it is not split off here.
    EXPECT_EQ(*perm->BonusItemIDs(), (std::vector<std::string>{"HardCurrency:5"}));
    // The event answers from its weights table T1, pool drops included: Skin_A and Poster_B are
    // both there only through Pool_1. A poster in the table does not count as a skin.
    EXPECT_TRUE(perm->ContainsSkin("Skin_A"));
    EXPECT_TRUE(perm->ContainsItemID("Poster_B"));
    EXPECT_FALSE(perm->ContainsSkin("Poster_B"));
    EXPECT_FALSE(perm->ContainsWeapon());
    // A row whose references name nothing is still loaded, with null in their place, so whatever
    // asks it about its contents has to cope with a missing table.
    const GachaEventData* bad = Event("E_Bad");
    EXPECT_EQ(bad->Currency(), nullptr);
    EXPECT_EQ(bad->WeightTable(), nullptr);
    EXPECT_FALSE(bad->ContainsItemID("Poster_A"));
    EXPECT_TRUE(Logged("DATA ERROR: db_GachaEvents.json row E_Bad: \"Currency\" names no currency Nope"));

    // Pulls are the balance divided by the cost, rounded down: 7 at a cost of 3 gives 2, and 2
    // gives none. E_Run sets neither currency nor cost and gives 0 even with 7 held.
    const struct {
        int balance;
        const char* event;
        int pulls;
    } cases[] = {{7, "E_Perm", 2}, {2, "E_Perm", 0}, {7, "E_Run", 0}};
    for (const auto& c : cases) {
        Res().SetCurrencyInventory({{"Gacha_1", c.balance}});
        const GachaEventStatus status{const_cast<GachaEventData*>(Event(c.event)), "", true, false};
        EXPECT_EQ(GachaEventDataManager::GetFreeLootCount(&status), c.pulls) << c.balance << " " << c.event;
    }
    EXPECT_EQ(GachaEventDataManager::GetFreeLootCount(nullptr), 0);
}

TEST_F(GachaEvents, FeaturedItemsReadTheirFeaturesAndLogTheOnesThatDoNotParse) {
    // In the row, semicolons part the items, commas part an item's id from its features, and a
    // colon parts a feature from its value. Blanks around an id are trimmed.
    const GachaEventData* feat = Event("E_Feat");
    ASSERT_EQ(feat->GetFeaturedItemCount(), 2) << "a blank piece between two is dropped";
    const auto first = feat->GetFeaturedItem(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->item->GetItemID(), "Poster_A");
    const auto& f = first->feature_list;
    // Every feature keeps its place, even those whose name or value does not parse, so the indexes
    // below follow the order in the row.
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].type, FeatureType::MOVE);
    EXPECT_EQ(f[0].move_index, 2);
    EXPECT_EQ(f[1].type, FeatureType::TRAINER_SKILL);
    EXPECT_EQ(f[1].trainer_talent, 0) << "a value that is no number";
    EXPECT_EQ(f[2].type, FeatureType::TITLE);
    // A title written without a value reads 300, held in the same field that a trainer skill uses.
    EXPECT_EQ(f[2].trainer_talent, 300);
    EXPECT_EQ(f[3].type, FeatureType::MOVE) << "an unknown feature counts as a move";
    EXPECT_EQ(f[4].stats_type, GemType::Red);
    // Opened only now, so the message about the gem must come from reading the second item.
    Engine::LogCapture capture;
    const auto second = feat->GetFeaturedItem(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->feature_list.at(0).stats_type, GemType::None);
    EXPECT_TRUE(capture.Contains("can't parse gem type for : Sparkle"));
    // Valid indexes are 0 and 1; one past the end and a negative one both give no item instead of
    // reading outside the list.
    EXPECT_FALSE(feat->GetFeaturedItem(2));
    EXPECT_FALSE(feat->GetFeaturedItem(-1));
    // The first item was already read above, before the capture. That its error is logged now
    // shows the features are parsed again on each call and not kept.
    capture.Clear();
    feat->GetFeaturedItem(0);
    EXPECT_TRUE(capture.Contains("can't parse enum field for : BOGUS"));
    EXPECT_FALSE(Event("E_Perm")->IsFeaturedItemExist());
}

// The device west of the server's clock: a visit stored as local time would lie before the start
// of an event visited after it began, and the event would show as new on every visit.
TEST_F(GachaEvents, AVisitedEventIsNotNewWhateverTheDevicesTimeZone) {
    // The value is copied at once, because the pointer from getenv may no longer be valid after
    // setenv. Later the pointer is only tested for null.
    const char* saved = std::getenv("TZ");
    const std::string savedZone = saved ? saved : "";
    setenv("TZ", "America/Los_Angeles", 1);
    // Makes the C library take up the changed TZ; without it local times could still be worked out
    // in the old zone.
    tzset();
    // Started an hour ago: eight hours west, the local clock still reads before its start.
    Reload(GachaEventDataManager::Instance(), std::string(R"([
      {"ID": "E_Run", "Name": "!!RUN", "Start": "12/29/2026 09:00:00", "End": "12/30/2026 10:00:00"},
      {"ID": "E_Soon", "Name": "!!SOON", "Start": "12/29/2026 11:30:00", "End": "12/31/2026 00:00:00"},
      {"ID": "E_Perm", "Name": "!!PERM"}])"));
    const GachaEventStatus run{const_cast<GachaEventData*>(Event("E_Run")), "", true, true};
    const GachaEventStatus soon{const_cast<GachaEventData*>(Event("E_Soon")), "", false, true};
    const GachaEventStatus perm{const_cast<GachaEventData*>(Event("E_Perm")), "", true, false};
    // The settings store outlives a single test, so a visit left there earlier would break the
    // "never visited" check below.
    for (const auto* s : {&run, &soon}) {
        Engine::SettingsStore::DeleteKey(GachaVisits::VisitKey(s->Event->ID()));
    }
    EXPECT_TRUE(GachaVisits::IsGachaNew(run)) << "never visited";
    EXPECT_FALSE(GachaVisits::IsGachaNew(perm)) << "only a limited-time event is new";
    GachaVisits::SaveGachaVisitNow(run);
    GachaVisits::SaveGachaVisitNow(soon);
    // The visit is stored at 10:00 UTC against a start at 09:00. Stored as local time it would
    // read 02:00, before the start, and the event would still count as new.
    EXPECT_FALSE(GachaVisits::IsGachaNew(run)) << "visited an hour after it started";
    // Visited at 10:00 but starting at 11:30: a visit older than the start does not count.
    EXPECT_TRUE(GachaVisits::IsGachaNew(soon)) << "visited before it starts: new once it does";
    // A visit written in another form does not read, and the event shows as new.
    Engine::SettingsStore::SetString(GachaVisits::VisitKey("E_Run"), "12/29/2026 02:00:00");
    EXPECT_TRUE(GachaVisits::IsGachaNew(run));
    for (const auto* s : {&run, &soon}) {
        Engine::SettingsStore::DeleteKey(GachaVisits::VisitKey(s->Event->ID()));
    }
    // A zone that was not set has to be removed again, since an empty TZ is not the same as none.
    // The saved pointer tells the two cases apart where the copied string cannot.
    if (saved) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace

// The loot table gathers a box's rewards into one tile per racer group, skin and currency, with the
// range they come in; racers come first, the featured ones in the featured order, then the kinds
// in their order; the popup leaves out what only the embedded table lists.
TEST_F(GachaEvents, TheLootTableGroupsTheRewardsAndOrdersTheirTiles) {
    // Poster_A and Poster_A1 unlock the same racer at two rarities, so they must end up in one
    // tile. The managers are reloaded in the order of their references: posters, weights, then the
    // event.
    Reload(PosterDataManager::Instance(), std::string(R"([
      {"PosterID": "Poster_A", "WrestlerToUnlock": "A_2"},
      {"PosterID": "Poster_A1", "WrestlerToUnlock": "A_1"},
      {"PosterID": "Poster_B", "WrestlerToUnlock": "B_1"},
      {"PosterID": "Poster_C", "WrestlerToUnlock": "C_1"}])"));
    // The rows are mixed on purpose, with the members of a group apart and SoftCurrency's 250
    // before its 100, so neither grouping nor the range can lean on the order of the rows.
    Reload(GachaWeightDataManager::Instance(), std::string(R"([
      {"GachaID": "L", "ItemID": "SoftCurrency", "Amount": 250, "T1": 5},
      {"GachaID": "L", "ItemID": "Poster_C", "Amount": 1, "T1": 5},
      {"GachaID": "L", "ItemID": "Poster_A", "Amount": 1, "T1": 5},
      {"GachaID": "L", "ItemID": "SoftCurrency", "Amount": 100, "T1": 5},
      {"GachaID": "L", "ItemID": "Skin_A", "Amount": 1, "T1": 5},
      {"GachaID": "L", "ItemID": "Poster_B", "Amount": 1, "T1": 5},
      {"GachaID": "L", "ItemID": "Oil", "Amount": 3, "T1": 5},
      {"GachaID": "L", "ItemID": "HardCurrency", "Amount": 5, "T1": 5},
      {"GachaID": "L", "ItemID": "Poster_A1", "Amount": 1, "T1": 5}])"));
    Reload(GachaEventDataManager::Instance(), std::string(R"([
      {"ID": "E_Loot", "Name": "!!LOOT", "WeightsTable": "T1", "FeaturedItem_IDs": "Poster_B"}])"));
    GachaEventStatus status;
    status.Event = GachaEventDataManager::Instance().GetData("E_Loot", true);
    ASSERT_NE(status.Event, nullptr);
    // For a racer the two numbers are the lowest and highest rarity; for a currency they are
    // amounts. The item shown is the one the tile was made from, hence Poster_A for the whole
    // group.
    auto describe = [](const std::vector<std::shared_ptr<GachaRewardTileData>>& tiles) {
        std::vector<std::string> out;
        for (const auto& tile : tiles) {
            out.push_back(tile->itemRewarded->GetItemID() + " " + std::to_string(tile->min) + "-" +
                          std::to_string(tile->max));
        }
        return out;
    };
    // Racers: the featured B first, then the higher rarity first: C at 3 before A at 1 to 2.
    EXPECT_EQ(describe(GachaLootTables::BuildTiles(status, GachaLootTableKind::Popup)),
              (std::vector<std::string>{"Poster_B 1-1", "Poster_C 3-3", "Poster_A 1-2", "Skin_A 1-1",
                                        "HardCurrency 5-5", "SoftCurrency 100-250"}));
    // The same tiles in the same order, with Oil added at the end: it is the one reward here that
    // the popup leaves out.
    EXPECT_EQ(describe(GachaLootTables::BuildTiles(status, GachaLootTableKind::Nested)),
              (std::vector<std::string>{"Poster_B 1-1", "Poster_C 3-3", "Poster_A 1-2", "Skin_A 1-1",
                                        "HardCurrency 5-5", "SoftCurrency 100-250", "Oil 3-3"}));
}

// --- the loot tables' small edges ----------------------------------------------------------------

TEST(GachaLootTiles, AGearsMarkNumberIsItsFirstDigitElseItsFirstRomanNumeral) {
    struct Case {
        const char* name;
        int mark;
    };
    // A digit wins over a numeral wherever both stand, and only one digit is read, so "Plate 12"
    // gives 1. Numerals count in lower case too and are read whole, VIII as 8 and not as 5. A
    // numeral ending the name is not read: "Plate III" gives 0 while "Plate III Kit" gives 3.
    const Case cases[] = {
        {"Plate 7", 7},      {"Plate 12", 1},       {"Mk 9 IV Plate", 9},  {"Plate III Kit", 3},
        {"Plate I Kit", 1},  {"Plate VIII Kit", 8}, {"Plate IV V Kit", 4}, {"Plate IX Kit", 9},
        {"Plate x Kit", 10}, {"Plate III", 0},      {"Plate", 0},          {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GachaRewardTileData::GetMarkNumberFromName(c.name), c.mark) << '"' << c.name << '"';
    }
}

// Replaces the tables with rewards picked to collide: one superstar at two rarities, bags that
// share an icon, several parts, and gear whose names carry marks in different forms.
class GachaLootEdges : public GachaEvents {
protected:
    void SetUp() override {
        GachaEvents::SetUp();
        // Bag_1 to Bag_3 share an icon and Bag_Gold has its own, which is what decides their
        // tiles. The gear names give the marks 3, 1 and 2, so neither the order of the rows nor
        // that of the numbers as written is the expected one.
        Reload(CurrencyDataManager::Instance(), std::string(R"([
          {"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
          {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"},
          {"CurrencyID": "Bag_1", "CurrencyCategory": "BagToken", "IconTexture": "UI/Icons/bag"},
          {"CurrencyID": "Bag_2", "CurrencyCategory": "BagToken", "IconTexture": "UI/Icons/bag"},
          {"CurrencyID": "Bag_3", "CurrencyCategory": "BagToken", "IconTexture": "UI/Icons/bag"},
          {"CurrencyID": "Bag_Gold", "CurrencyCategory": "BagToken", "IconTexture": "UI/Icons/bag_gold"},
          {"CurrencyID": "Gear_III", "CurrencyCategory": "Gear", "CurrencyName": "Plate III Kit"},
          {"CurrencyID": "Gear_12", "CurrencyCategory": "Gear", "CurrencyName": "Plate 12"},
          {"CurrencyID": "Gear_2", "CurrencyCategory": "Gear", "CurrencyName": "Plate 2"}])"));
        Reload(WeaponDataManager::Instance(),
               std::string(R"([{"ID": "W_1", "a0": "WRENCH", "a5": "Red", "fam1": "Engine"},
          {"ID": "W_2", "a0": "SPANNER", "a5": "Blue", "fam1": "Engine"}])"));
        Reload(CharacterDataManager::Instance(), std::string(R"([
          {"ID": "A_3", "a0": "3", "e8": "A"}, {"ID": "A_5", "a0": "5", "e8": "A"}])"));
        Reload(PosterDataManager::Instance(), std::string(R"([
          {"PosterID": "Poster_A3", "WrestlerToUnlock": "A_3"}, {"PosterID": "Poster_A5", "WrestlerToUnlock": "A_5"}])"));
        // Members of a group are kept apart here as well. The tile takes the first of its group in
        // this order, so Poster_A3, Bag_1 and W_1 are the names expected.
        Reload(GachaWeightDataManager::Instance(), std::string(R"([
          {"GachaID": "L", "ItemID": "Poster_A3", "Amount": 1, "T1": 5},
          {"GachaID": "L", "ItemID": "Bag_1", "Amount": 1, "T1": 5},
          {"GachaID": "L", "ItemID": "W_1", "Amount": 1, "T1": 5},
          {"GachaID": "L", "ItemID": "Gear_III", "Amount": 2, "T1": 5},
          {"GachaID": "L", "ItemID": "Bag_2", "Amount": 1, "T1": 5},
          {"GachaID": "L", "ItemID": "Poster_A5", "Amount": 1, "T1": 5},
          {"GachaID": "L", "ItemID": "Gear_12", "Amount": 4, "T1": 5},
          {"GachaID": "L", "ItemID": "W_2", "Amount": 1, "T1": 5},
          {"GachaID": "L", "ItemID": "Bag_3", "Amount": 1, "T1": 5},
          {"GachaID": "L", "ItemID": "Bag_Gold", "Amount": 1, "T1": 5},
          {"GachaID": "L", "ItemID": "Gear_2", "Amount": 1, "T1": 5}])"));
        Reload(GachaEventDataManager::Instance(),
               std::string(R"([{"ID": "E_Edges", "Name": "!!EDGES", "WeightsTable": "T1"}])"));
        // Fetched after the events are reloaded, so the status points to the row now in the
        // manager. If it were missing, the failed assertion would end SetUp and the test body
        // would not run.
        status.Event = GachaEventDataManager::Instance().GetData("E_Edges", true);
        ASSERT_NE(status.Event, nullptr);
    }
    // Each tile as "item type min-max", in order.
    std::vector<std::string> Tiles(GachaLootTableKind kind) {
        // The type is written as its number because a wrong kind would change both the grouping
        // and the place of a tile; in the lists below 0 is a poster, 3 a bag, 11 gear and 12 a
        // part.
        std::vector<std::string> out;
        for (const auto& tile : GachaLootTables::BuildTiles(status, kind)) {
            out.push_back(tile->itemRewarded->GetItemID() + " " + std::to_string(int(tile->type)) + " " +
                          std::to_string(tile->min) + "-" + std::to_string(tile->max));
        }
        return out;
    }
    GachaEventStatus status;
};

// One superstar at two rarities is one tile of the range (the embedded table logs the clash); bags of
// one icon are one tile counting up from the first; parts are one tile in the popup and one each in
// the embedded table; gear goes by mark number, "12" counting as 1.
TEST_F(GachaLootEdges, EachTableGroupsAndOrdersItsTilesByItsOwnRules) {
    const std::string clash =
        "gacha will not display poster for same character with different raritys: A_3 != A_5";
    struct Case {
        GachaLootTableKind kind;
        std::vector<std::string> tiles;
        bool logsClash;
    };
    // Bag_1 reads 1-3 because three bags share the tile; their amounts are 1 each and would give
    // 1-1. The popup lists no gear and folds both parts into W_1. In the embedded table the gear
    // stands by marks 1, 2 and 3, with the amounts 4, 1 and 2 as its ranges.
    const Case cases[] = {
        {GachaLootTableKind::Popup,
         {"Poster_A3 0 3-5", "Bag_1 3 1-3", "Bag_Gold 3 1-1", "W_1 12 1-1"},
         false},
        {GachaLootTableKind::Nested,
         {"Poster_A3 0 3-5", "Bag_1 3 1-3", "Bag_Gold 3 1-1", "Gear_12 11 4-4", "Gear_2 11 1-1",
          "Gear_III 11 2-2", "W_1 12 1-1", "W_2 12 1-1"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind == GachaLootTableKind::Popup ? "popup" : "embedded");
        // A fresh capture for each table, so a clash logged by one cannot count for the other.
        Engine::LogCapture log;
        std::vector<std::string> tiles = Tiles(c.kind);
        // Tiles that compare equal keep no fixed order: the bags' among themselves, the parts'.
        std::sort(tiles.begin() + 1, tiles.begin() + 3);
        // The parts close both lists. The popup has one, which makes this sort do nothing; the
        // embedded table has two, whose order may vary.
        std::sort(tiles.end() - (c.kind == GachaLootTableKind::Popup ? 1 : 2), tiles.end());
        EXPECT_EQ(tiles, c.tiles);
        EXPECT_EQ(log.Contains(clash), c.logsClash);
    }
}

TEST_F(GachaLootEdges, RangesReadAsOneAmountOrFromTheLowestToTheHighest) {
    // Supplies the two range texts, so the result does not depend on the game's own translations.
    // The lowest amount goes in at {0} and the highest at {1}.
    UiParts::Languages languages(
        {{"!!GACHA_REWARD_DEFAULT_RANGE", "{0} to {1}"}, {"!!GACHA_REWARD_TP_RANGE", "{0} to {1} pieces"}});
    const std::string x = "<size=66%><voffset=.18em>x</voffset></size>";
    struct Case {
        GachaRewardType type;
        int min, max;
        std::string text;
    };
    // When both ends are equal, a single amount is written and no range text is used, so a shard
    // of 5 to 5 has no "pieces". Only the shard's range takes the second text; the bag and the
    // currency use the default one. The small x goes before each number.
    const Case cases[] = {
        {GachaRewardType::GrabBag, 1, 3, x + "1 to " + x + "3"},
        {GachaRewardType::GrabBag, 1, 1, x + "1"},
        {GachaRewardType::Shard, 5, 20, x + "5 to " + x + "20 pieces"},
        {GachaRewardType::Shard, 5, 5, x + "5"},
        {GachaRewardType::SoftCurrency, 100, 250, x + "100 to " + x + "250"},
    };
    for (const Case& c : cases) {
        // Only these three fields are set, so the text must come from them without needing a
        // rewarded item.
        GachaRewardTileData tile;
        tile.type = c.type;
        tile.min = c.min;
        tile.max = c.max;
        EXPECT_EQ(GachaLootTables::RangeText(tile), c.text) << int(c.type) << " " << c.min << "-" << c.max;
    }
    // The three bags of one icon from the table itself.
    const auto tiles = GachaLootTables::BuildTiles(status, GachaLootTableKind::Nested);
    // Looked up by type and highest count, since the order of the two bag tiles is not fixed.
    // Bag_Gold, at 1-1, does not match.
    const auto bag = std::find_if(tiles.begin(), tiles.end(), [](const auto& t) {
        return t->type == GachaRewardType::GrabBag && t->max == 3;
    });
    ASSERT_NE(bag, tiles.end());
    EXPECT_EQ(GachaLootTables::RangeText(**bag), x + "1 to " + x + "3");
}

// A superstar's drop-rate row starts with one sprite per rarity step, filled up to its rarity.
TEST_F(GachaLootEdges, ASuperstarsDropRateRowShowsFilledAndEmptyStarsBeforeItsName) {
    // The rewards are made directly, without a weights table. The bag is there as the counterpart
    // that must get no stars.
    std::vector<std::shared_ptr<RewardEntry>> rewards{std::make_shared<RewardEntry>("Poster_A3", 1, 5),
                                                      std::make_shared<RewardEntry>("Bag_1", 1, 5)};
    std::int64_t total = 0;
    // BuildRows also fills the total it is given; here only the rows matter, and they are expected
    // in the order of the rewards.
    const auto rows = GachaProbabilityListController::BuildRows(rewards, total);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].ID, "Poster_A3");
    const std::string filled = "<sprite=\"Icon_MapStar\" index=0>";
    const std::string empty = "<sprite=\"Icon_MapStarEmpty\" index=0>";
    // A_3 has rarity 3 out of six steps, so three filled stars are followed by three empty ones,
    // and the name comes directly after the last.
    EXPECT_EQ(GachaProbabilityListController::DescriptionOf(rows[0]),
              filled + filled + filled + empty + empty + empty + rows[0].Name);
    EXPECT_EQ(GachaProbabilityListController::DescriptionOf(rows[1]), rows[1].Name);
}
