// The card's own rules: talents of the opponents, the slot requirement grammar, the card sheet's
// texts, the ticket restore date, loot and bot bands, the manager's progress copy and run
// rebuilds over a small league on a clock the test sets, and what the card's two gates change.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "campaign/CampaignTesting.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/ReaderErrors.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/loadouts/CharacterLoadoutItem.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponItem.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "session/PlayerInfoScript.h"
#include "support/FakeAnalyticsHost.h"
#include "support/FeatureGateSwitch.h"
#include "support/TableRows.h"

using Engine::DateTime;
using Engine::DateTimeKind;

namespace {

// Every clock value and expected date in these tests is built here as UTC. The time parts default
// to midnight, so At(2026, 1, 14) is the first moment of that day.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime(year, month, day, hour, minute, second, DateTimeKind::Utc);
}

// The object comes back by value. Populate takes a pointer, so its callers first keep the row in a
// named local whose address they can pass.
Engine::Json::Object Row(const char* json) { return Engine::Json::Parse(json).as_object(); }

} // namespace

TEST(FightCardTalents, FollowTheTierSpanOrTheLineup) {
    // The span is cut into as many equal steps as there are opponents: (200 - 100) / 4 = 25,
    // counted up from the lower bound. The last opponent gets 175, so the upper bound itself is
    // not reached.
    EXPECT_EQ(FightCard::GenerateOpponentTalentsFromTierData(100, 200, 4), (std::vector<int>{100, 125, 150, 175}));
    EXPECT_TRUE(FightCard::GenerateOpponentTalentsFromTierData(100, 200, 0).empty());

    struct Case {
        const char* what;
        std::vector<int> lineup;
        float f;
        int m, s, P, n;
        std::vector<int> talents;
    };
    // Two rows traced: in the second, 800 x 0.8 gives the single 640. In the fourth, the equal
    // 600s have no slope of their own, so the result climbs by 50 from 600 to 700. The last row
    // keeps an empty lineup from producing talents although three are asked for.
    const Case cases[] = {
        {"largest rise at the top: one slope", {500, 520, 900}, 1.0f, 500, 100, 9, 3, {500, 600, 700}},
        {"one opponent takes the lineup's sum", {800}, 0.8f, 500, 100, 9, 1, {640}},
        {"talents below the floor rise from it", {100, 120}, 1.0f, 500, 100, 9, 3, {500, 600, 700}},
        {"equal talents: the slope is the least step", {600, 600, 600}, 1.0f, 500, 50, 3, 3, {600, 650, 700}},
        {"unsorted lineups sort first", {900, 500, 520}, 1.0f, 500, 100, 9, 3, {500, 600, 700}},
        {"no lineup, no talents", {}, 1.0f, 500, 100, 9, 3, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FightCard::GenerateOpponentTalentsFromCharacters(c.lineup, c.f, c.m, c.s, c.P, c.n), c.talents)
            << c.what;
    }
}

TEST(FightCardSlots, RequirementsRepeatByTheirGroupCount) {
    struct Case {
        const char* text;
        std::size_t count;
        std::vector<std::string> superstars; // "" for none, per requirement
    };
    // Semicolons part the requirements and empty pieces are dropped, so a leading ";;" or a
    // trailing ";" adds nothing. In the first row S1 counts once and the group twice, which makes
    // three. A comma keeps both conditions in one requirement, so {3} repeats S3 along with its
    // group. The two-digit {12} is expected to give one requirement.
    const Case cases[] = {
        {"superstar:S1;group:G1{2};", 3, {"S1", "", ""}},
        {"group:G1{12}", 1, {""}},
        {"superstar:S3,group:G2{3}", 3, {"S3", "S3", "S3"}},
        {"", 0, {}},
        {";;superstar:S2", 1, {"S2"}},
    };
    for (const Case& c : cases) {
        const auto reqs = FightCardSlotTemplateData::ReadRequirements(c.text);
        // This has to be fatal: the loop below uses the same index into the expected list, which
        // holds one entry per counted requirement.
        ASSERT_EQ(reqs.size(), c.count) << c.text;
        for (std::size_t i = 0; i < reqs.size(); ++i) {
            // A requirement without a superstar holds no ID at all, and value_or turns that into
            // the "" used in the rows above.
            EXPECT_EQ(reqs[i].SuperStarID.value_or(""), c.superstars[i]) << c.text << " #" << i;
        }
    }
    // The repeats are full copies: the second one carries the group too, and each copy stands for
    // one slot rather than for the whole count.
    const auto group = FightCardSlotTemplateData::ReadRequirements("group:G1{2}");
    EXPECT_EQ(group[1].EraGroupIDs, std::vector<std::string>{"G1"});
    EXPECT_EQ(group[0].numRequirements(), 1);
    // A group must name its count. Without braces, with empty braces or with a letter inside them
    // the text is refused instead of being read as one.
    for (const char* bad : {"group:G1", "group:G1{}", "group:G1{x}"}) {
        EXPECT_THROW(FightCardSlotTemplateData::ReadRequirements(bad), OrvCore::RJException) << bad;
    }
}

TEST(FightCardRows, ReadColoursAndWeekdaysFromText) {
    // Channels are written 0 to 255 and read as 0 to 1, so an alpha of 51 becomes 51 / 255 = 0.2.
    // With three channels alpha is 1. Fewer than three, or a channel that is not a number, throws.
    const Engine::Color red = FightCardText::ReadColour("[255,0,0]");
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.a, 1.0f);
    EXPECT_FLOAT_EQ(FightCardText::ReadColour("[0, 0, 255, 51]").a, 0.2f);
    for (const char* bad : {"[a,0,0]", "[1,2]"}) {
        EXPECT_THROW(FightCardText::ReadColour(bad), OrvCore::RJException) << bad;
    }

    struct Case {
        const char* row;
        bool daily;
        Engine::DayOfWeek day;
    };
    // A weekday in StartTime makes the card daily. A full date there does not, and the active day
    // then comes from EndTime, where lower case "friday" is accepted. With neither cell the day
    // stays Sunday.
    const Case cases[] = {
        {R"({"FightCardID": "A", "StartTime": "Monday, 10:00"})", true, Engine::DayOfWeek::Monday},
        {R"({"FightCardID": "B", "StartTime": "01/05/2026 00:00", "EndTime": "friday"})", false,
         Engine::DayOfWeek::Friday},
        {R"({"FightCardID": "C", "FreePlays": "2", "MinTalentScore": ""})", false, Engine::DayOfWeek::Sunday},
    };
    for (const Case& c : cases) {
        // A fresh object for each row, because cells a row leaves out keep what the object already
        // held and would carry over from the row before.
        FightCardData data;
        const auto row = Row(c.row);
        data.Populate(&row);
        EXPECT_EQ(data.Daily, c.daily) << c.row;
        EXPECT_EQ(data.DayActive, c.day) << c.row;
    }
    FightCardData numbers;
    // Numbers may arrive as text or as JSON numbers: "2" is read as 2 and 0.5 as it stands.
    const auto row = Row(R"({"FightCardID": "C", "FreePlays": "2", "MinTalentScore": "", "FCDifficultyMod": 0.5})");
    numbers.Populate(&row);
    EXPECT_EQ(numbers.FreePlays, 2);
    EXPECT_EQ(numbers.MinTalentScore, 500) << "an empty cell keeps the default";
    EXPECT_FLOAT_EQ(numbers.FCDifficultyMod, 0.5f);

    // The comma form promises a weekday, so an unknown name there is an error and does not fall
    // back to a default day.
    FightCardData bad;
    const auto badRow = Row(R"({"FightCardID": "D", "StartTime": "Funday, 10:00"})");
    EXPECT_THROW(bad.Populate(&badRow), OrvCore::RJException);
}

TEST(FightCardRows, DailyCardsAreOpenOnTheirWeekdayOnly) {
    CampaignTesting::TableTexts texts;
    CampaignTesting::Tables tables(texts, At(2026, 1, 5, 12)); // a Monday
    FightCardData data;
    const auto row = Row(R"({"FightCardID": "A", "StartTime": "Monday, 10:00"})");
    data.Populate(&row);
    EXPECT_TRUE(data.CheckAvailability());
    // Tuesday at the same hour: only the weekday differs from the check above, so it alone closes
    // the card.
    tables.SetNow(At(2026, 1, 6, 12));
    EXPECT_FALSE(data.CheckAvailability());
}

TEST(FightCardTiers, ReadTheirRewardTablesUpToTheFirstGap) {
    FightCardTierData tier;
    // RewardTable_2 is left out on purpose. Reading stops at that gap, so the filled RewardTable_3
    // is not picked up and one item remains.
    const auto row = Row(R"({"id": "T1", "RewardTierID": "G", "Tier": 2, "RewardTable_1": "SoftCurrency:10",
                             "RewardTable_3": "SoftCurrency:30"})");
    tier.Populate(&row);
    EXPECT_EQ(tier.Items.size(), 1u);
    EXPECT_EQ(tier.Tier, 2);
    const auto missing = Row(R"({"id": "T2", "Tier": 1})");
    EXPECT_THROW(tier.Populate(&missing), OrvCore::RJException) << "RewardTierID is required";
}

TEST(FightCardTicketRestore, MovesOnByWholeWeeks) {
    CampaignTesting::TableTexts texts;
    CampaignTesting::Tables tables(texts, At(2026, 1, 7, 9)); // a Wednesday
    // It is Wednesday 09:00, and still the answer is the 14th and not today: a weekday equal to
    // today's means a week ahead. The 12:30 leaves no trace in the result, which is midnight.
    EXPECT_EQ(FightCardParamsDataManager::ReadRestoreDate(std::string("Wednesday,12:30")), At(2026, 1, 14));
    EXPECT_EQ(FightCardParamsDataManager::ReadRestoreDate(std::nullopt), At(2026, 1, 11)) << "next Sunday";
    // The unmatched name does not throw. It gives the same Sunday as no text at all, unlike a card
    // row, which refuses an unknown weekday.
    EXPECT_EQ(FightCardParamsDataManager::ReadRestoreDate(std::string("wednesday,12:30")), At(2026, 1, 11))
        << "weekday names are matched exactly";

    // The table is one shared instance, so rows left from elsewhere are dropped before this test's
    // own are loaded.
    FightCardParamsDataManager::Instance().Unload();
    FightCardParamsDataManager::Instance().Load(std::optional<std::string>(
        R"([{"id": "TicketRestoreDate", "v": "Wednesday,12:30"}])"));
    EXPECT_EQ(FightCardParamsDataManager::Instance().FightCardTicketRestoreDate(), At(2026, 1, 14));
    struct Case {
        DateTime now;
        DateTime restore;
    };
    // One second past the restore moment is enough to move it a week, from the 14th to the 21st.
    // On 3 February whole weeks are added until the date lies ahead: 28 January is already past,
    // so 4 February is taken.
    const Case cases[] = {
        {At(2026, 1, 14, 0, 0, 1), At(2026, 1, 21)},
        {At(2026, 2, 3, 8), At(2026, 2, 4)}, // three weeks on: still the next restore, never a past one
    };
    for (const Case& c : cases) {
        // The table is not loaded again between the rows, so the getter itself has to move the
        // date on as the clock advances.
        tables.SetNow(c.now);
        EXPECT_EQ(FightCardParamsDataManager::Instance().FightCardTicketRestoreDate(), c.restore);
    }
    FightCardParamsDataManager::Instance().Unload();
}

TEST(FightCardBands, PickTheFirstHoldingRowElseTheLast) {
    FightCardLootDataManager::Instance().Unload();
    // The second row fills LootBox2 but not LootBox1, and its list is still exactly "C". Empty
    // loot columns are passed over here, whereas a tier's reward tables end at the first gap.
    FightCardLootDataManager::Instance().Load(std::optional<std::string>(
        R"([{"TableID": "L", "MinTalent": 0, "MaxTalent": 999, "BasicPull1": "A"},
            {"TableID": "L", "MinTalent": 1000, "MaxTalent": 1999, "BasicPull1": "B", "LootBox2": "C"}])"));
    const FightCardLootData* loot = FightCardLootDataManager::Instance().GetData("L", true);
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->GetEntryForPower(500)->BasicPull, std::vector<std::string>{"A"});
    // 5000 is above both bands, so the last row answers. Its LootBox list shows which row that
    // was, since the first row has none.
    EXPECT_EQ(loot->GetEntryForPower(5000)->LootBox, std::vector<std::string>{"C"}) << "no band holds it";
    FightCardLootDataManager::Instance().Unload();

    BotConstructionDataManager::Instance().Unload();
    // The first two rows overlap from 500 to 999 so that table order has to decide: 700 lies in
    // both and must give rarity 3, not 4.
    BotConstructionDataManager::Instance().Load(std::optional<std::string>(
        R"([{"ID": "S", "TalentScoreMin": 0, "TalentScoreMax": 999, "Rarity": 3},
            {"ID": "S", "TalentScoreMin": 500, "TalentScoreMax": 1999, "Rarity": 4},
            {"ID": "S", "TalentScoreMin": 2000, "TalentScoreMax": 2999, "Rarity": 5, "GearPercentMod": 0.5}])"));
    const auto& bots = BotConstructionDataManager::Instance();
    EXPECT_EQ(bots.ChooseRow("S", 700)->Rarity, 3) << "the first of two holding rows";
    EXPECT_EQ(bots.ChooseRow("S", 2500)->Rarity, 5);
    EXPECT_EQ(bots.ChooseRow("S", 9000)->Rarity, 5) << "above every row: the last";
    // Falling back to the last row works only within a set that exists. An unknown set gives null,
    // which a caller has to check before using the row.
    EXPECT_EQ(bots.ChooseRow("missing", 10), nullptr);
    EXPECT_FLOAT_EQ(bots.ChooseRow("S", 2500)->GearPercentMod, 0.5f);
    BotConstructionDataManager::Instance().Unload();
}

namespace {

// One fight-card league with a weekly window, its card row, two tiers and a bot set.
struct CardWorld {
    // The texts are a parameter so that a test can add quests, loadouts or passives to the default
    // league before the tables are read.
    explicit CardWorld(DateTime now, const CampaignTesting::TableTexts& texts = Texts())
        : tables(texts, now) {
        // Bot sets go in before the cards, because loading a card row that names an unknown set
        // throws.
        BotConstructionDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Load(
            std::optional<std::string>(R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])"));
        FightCardTiersDataManager::Instance().Unload();
        // The tiers are tied to the card by the set name "G", which the FC row below carries as
        // its RewardID. The bands meet without a gap at 999 and 1000.
        FightCardTiersDataManager::Instance().Load(std::optional<std::string>(
            R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999},
                {"id": "T2", "RewardTierID": "G", "Tier": 2, "MinTalent": 1000, "MaxTalent": 1999}])"));
        FightCardDataManager::Instance().Unload();
        // The second card names a league that is not in the tables. It loads without an error but
        // must not be listed as a current card.
        FightCardDataManager::Instance().Load(std::optional<std::string>(
            R"([{"FightCardID": "FC", "LeagueID": "FCL", "RewardID": "G", "BotConstructionID": "BOT", "FreePlays": "1"},
                {"FightCardID": "FC_NoLeague", "LeagueID": "Nowhere", "BotConstructionID": "BOT"}])"));
    }
    // The managers are shared by the whole test program, so what the constructor loaded is dropped
    // here, even when a fatal check ends a test early.
    ~CardWorld() {
        FightCardDataManager::Instance().Unload();
        FightCardTiersDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Unload();
    }
    static CampaignTesting::TableTexts Texts() {
        CampaignTesting::TableTexts texts;
        texts.leagues = R"([{"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true,
                             "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"}])";
        return texts;
    }
    // Declared before the manager so that the league tables and the clock exist when it is built
    // and are still there when it is destroyed.
    CampaignTesting::Tables tables;
    FightCardManager manager;
};

} // namespace

// The highest tier's upper bound is the data's way of saying "no limit": only a tier with one
// above it has a bound (and a next tier) to show. A tier of another set does not count.
TEST(FightCardTiers, OnlyTheHighestTierOfItsSetIsOpenEnded) {
    CardWorld world(At(2026, 1, 7, 12));
    auto& tiers = FightCardTiersDataManager::Instance();
    tiers.Unload();
    // This replaces the bands CardWorld loaded. H1 starts at 5000, above where T2 starts, and yet
    // T2 must stay the top of G, because only tiers with the same RewardTierID are compared.
    tiers.Load(std::optional<std::string>(
        R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999},
            {"id": "T2", "RewardTierID": "G", "Tier": 2, "MinTalent": 1000, "MaxTalent": 99999},
            {"id": "H1", "RewardTierID": "H", "Tier": 1, "MinTalent": 5000, "MaxTalent": 9999}])"));
    const auto g = tiers.GetTiersForID("G");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_FALSE(FightCardTiersDataManager::IsTopTier(*g[0]));
    EXPECT_TRUE(FightCardTiersDataManager::IsTopTier(*g[1]));
    const auto h = tiers.GetTiersForID("H");
    ASSERT_EQ(h.size(), 1u);
    EXPECT_TRUE(FightCardTiersDataManager::IsTopTier(*h[0]));
}

// An unjoined card without the tier gate takes the tier of the first band holding its lineup's
// talent, each band's ends included; a lineup no band holds, above the top one too, gets tier 1.
// With the gate the tier is the stored choice alone: none stored is tier 1 whatever the talent.
TEST(FightCardTiers, AnUnjoinedLineupTakesTheBandHoldingItsTalentElseTierOne) {
    // The frame world comes first because the player object is created in it. Being declared
    // first, it is also destroyed last, after the card world.
    Engine::Testing::World frames;
    CardWorld world(At(2026, 1, 7, 12)); // bands 1: 0-999, 2: 1000-1999
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    auto racer = CharacterItem::Create();
    racer->ID = "Character_1";
    // The save and the test share one character object. Changing racer's Talent in the loop
    // therefore changes what the card adds up, with no need to store it again.
    player->SaveData.ResourceData.Characters.push_back(racer);
    CharacterLoadoutItem lineup;
    lineup.SetItemIDs({std::optional<std::string>("Character_1")});
    // Gates are global state. A guard resets them even when one of the fatal checks in the loop
    // leaves the test early.
    struct NoGates {
        ~NoGates() { Testing::SetFeatureGates({}); }
    } noGates;
    struct Case {
        bool tierGate;
        int talent;
        int tier;
    };
    // 999 and 1000 test the two sides of the seam between the bands. The row with the gate on and
    // a talent of 1000 shows the difference the gate makes: the same lineup gives tier 2 without
    // it and tier 1 with it.
    const Case cases[] = {
        // A talent of 2500 lies above every band.
        {false, 0, 1},    {false, 999, 1}, {false, 1000, 2}, {false, 1999, 2},
        {false, 2500, 1}, {true, 1000, 1}, {true, 2500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.tierGate ? "tier gate, talent " : "no gate, talent ") + std::to_string(c.talent));
        Testing::SetFeatureGates(c.tierGate ? std::vector<std::string>{"gate_fightcard_reward_tiers"}
                                            : std::vector<std::string>{});
        racer->Talent = c.talent;
        FightCard& card = *world.manager.GetCurrentFightCards(false).front();
        // The lineup has to be set before the tier is read, because without the gate the tier is
        // worked out from the lineup's total. The check on TotalTalent below makes sure this
        // pass's talent is the one in use.
        ASSERT_TRUE(card.SetLoadout(&lineup));
        ASSERT_FALSE(card.Joined());
        ASSERT_EQ(card.TotalTalent(), c.talent);
        EXPECT_EQ(card.Tier(), c.tier);
        ASSERT_NE(card.TierData(), nullptr);
        EXPECT_EQ(card.TierData()->Tier, c.tier);
    }
}

// A card opponent is the bot set's row of the loadout's superstar; the loadout's moves are then
// fitted to that row: a passive named for another rarity takes the row's.
TEST(FightCardOpponents, TheLoadoutsPassiveIsRenamedToTheBaseRowsRarity) {
    CampaignTesting::TableTexts texts = CardWorld::Texts();
    // Both names must be in the passive table, the one the loadout asks for and the one it is
    // renamed to.
    texts.passives = R"([{"ID": "Grip_3Star_P"}, {"ID": "Grip_1Star_P"}])";
    texts.quests[0] =
        R"([{"QuestID": "FQ", "a0": "FCL", "a1": "!!FQ_NAME", "o": 1, "opc": 1, "b": ["LO_P"]}])";
    // The path being tested: the loadout names Opp_3, the bot set in CardWorld asks for rarity 1,
    // so the opponent becomes Opp_1 and its Grip_3Star_P becomes Grip_1Star_P.
    texts.loadouts[0] =
        R"([{"id": "LO_P", "c": "Opp_3", "lv": 1, "ab": [{"id": "Grip_3Star_P", "lv": 1, "p": 1}]}])";
    CardWorld world(At(2026, 1, 7, 12), texts);
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "Opp_3", "a0": "3", "e8": "GO"},
                                                          {"ID": "Opp_1", "a0": "1", "e8": "GO"}])");
    // Declared after the world, so the gates and the character rows are put back before the
    // world's own tables go.
    struct Restore {
        ~Restore() {
            Testing::SetFeatureGates({});
            CharacterDataManager::Instance().Unload();
        }
    } restore;
    // With the tier gate on, a card with no stored choice is tier 1, which has a row. The
    // opponents can then be built without first giving the card a lineup.
    Testing::SetFeatureGates({"gate_fightcard_reward_tiers"});
    const auto card = world.manager.GetCurrentFightCards(false).front();
    card->BuildOpponents();
    // Opponents are kept by quest ID, then by wave, then by place in the wave. Each level's size
    // is checked as fatal before it is indexed.
    ASSERT_EQ(card->Opponents.count("FQ"), 1u);
    const auto& waves = card->Opponents.at("FQ");
    ASSERT_EQ(waves.size(), 1u);
    ASSERT_EQ(waves[0].size(), 1u);
    const auto& opponent = waves[0][0];
    EXPECT_EQ(opponent->ID, "Opp_1") << "the bot set's rarity picks the row";
    ASSERT_EQ(opponent->PassiveAbilitySet.size(), 1u);
    EXPECT_EQ(opponent->PassiveAbilitySet[0]->AbilityID, "Grip_1Star_P");
}

TEST(FightCardManagerRuns, ListOpenCardsAndKeepEndedOnesAsExpired) {
    CardWorld world(At(2026, 1, 7, 12)); // a Wednesday inside the week's window
    std::vector<std::string> expired;
    world.manager.onFightCardExpired = [&](const std::string& league) { expired.push_back(league); };

    const auto& first = world.manager.GetCurrentFightCards(false);
    ASSERT_EQ(first.size(), 1u) << "the row without a league is not listed";
    // Taking a copy of the handle keeps the card alive for the comparisons below, after the
    // manager's list has been emptied and filled again.
    const auto card = first.front();
    // The run's end time is part of the ID, so two weeks of the same card have different IDs, as
    // the last check relies on.
    EXPECT_EQ(card->UniqueId, "FC:" + std::to_string(card->EndTimestamp));
    // Comparing addresses shows that the same list is returned, not an equal copy. The next line
    // does the same for the card in it.
    EXPECT_EQ(&world.manager.GetCurrentFightCards(false), &first);
    EXPECT_EQ(world.manager.GetCurrentFightCards(false).front(), card) << "no rebuild without a change";
    EXPECT_TRUE(card->Opponents.empty()) << "no lineup yet, so no opponents";
    EXPECT_TRUE(card->FreePlaysAvailable());

    // The window closes Sunday 22:00, so at 22:30 the list is empty and the callback has been
    // given the league exactly once.
    world.tables.SetNow(At(2026, 1, 11, 22, 30)); // Sunday past 22:00: the run has ended
    EXPECT_TRUE(world.manager.GetCurrentFightCards(true).empty());
    EXPECT_EQ(expired, std::vector<std::string>{"FCL"});
    EXPECT_EQ(world.manager.GetFightCardOfLeagueID("FCL"), card.get()) << "the ended card stays reachable";

    world.tables.SetNow(At(2026, 1, 12, 1)); // the next week's run
    // Copied by value, so this list does not change with the manager's own. Monday 01:00 is inside
    // the new window, which opened at 00:00.
    const auto next = world.manager.GetCurrentFightCards(true);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NE(next.front()->UniqueId, card->UniqueId);
}

TEST(FightCardManagerProgress, CopiesLeagueRecordsUpToAMalformedValue) {
    CardWorld world(At(2026, 1, 7, 12));
    // The records lie under the key "0", one per league. The completed_list beside them is no
    // league record and must not disturb the read.
    world.manager.UpdateProgress(Row(R"({"0": {"completed_list": {}, "FCL": {"reward_tier": 3, "used_free_plays": 1}}})"));
    EXPECT_EQ(world.manager.GetLeagueTier("FCL"), 3);
    EXPECT_FALSE(world.manager.GetLeagueJoined("FCL")) << "a record without a lineup is not joined";

    // A loadout is what marks the league as joined. Its empty string is an open slot and is kept,
    // so positions in the lineup do not shift.
    world.manager.UpdateProgress(Row(R"({"0": {"FCL": {"loadout": ["Character_1", ""], "unique_id": "FC:1",
                                                      "total_talent": 40}}})"));
    ASSERT_TRUE(world.manager.GetLeagueJoined("FCL"));
    EXPECT_EQ(world.manager.GetLeagueTier("FCL"), 3) << "values the progress no longer names stay";
    EXPECT_EQ(world.manager.GetFightCardWrestlerList("FCL"), (std::vector<std::string>{"Character_1", ""}));

    const auto card = world.manager.GetCurrentFightCards(false).front();
    EXPECT_TRUE(card->Joined());
    // No player save exists in this test, so the 40 cannot have been added up from characters.
    EXPECT_EQ(card->TotalTalent(), 40) << "a joined card's talent is the stored one";
    // The stored tier is still 3 from the first update, while the table has only tiers 1 and 2, so
    // anyone using TierData has to allow for null.
    EXPECT_EQ(card->TierData(), nullptr) << "a stored tier without a row has no tier row";
    // The row grants one free play and the first update already stored one as used: 1 - 1 leaves
    // none.
    EXPECT_FALSE(card->FreePlaysAvailable());
    EXPECT_FALSE(card->SetLoadout(nullptr)) << "the lineup is fixed while joined";
    EXPECT_EQ(card->SerializeLoadoutAsJson(), R"(["Character_1",""])");

    // A malformed value ends the read there; the records before it stay applied.
    struct Bad {
        const char* progress;
        bool joined;
        int freePlays;
    };
    // The rows run in order on one manager, so each starts from what the last one left. In the
    // first, FCL is applied before "Other" throws, and even an empty lineup counts as joined. In
    // the second nothing can be read: the joined state is gone but the 2 used plays stay. In the
    // third the 3 is stored although the lineup, an object where a list is expected, throws.
    for (const Bad& bad : {Bad{R"({"0": {"FCL": {"loadout": [], "used_free_plays": 2}, "Other": 5}})", true, 2},
                           Bad{R"({"0": [1]})", false, 2},
                           Bad{R"({"0": {"FCL": {"used_free_plays": 3, "loadout": {"item_ids": []}}}})", false, 3}}) {
        EXPECT_THROW(world.manager.UpdateProgress(Row(bad.progress)), OrvCore::RJException) << bad.progress;
        EXPECT_EQ(world.manager.GetLeagueJoined("FCL"), bad.joined) << bad.progress;
        EXPECT_EQ(world.manager.GetLeagueFreePlays("FCL"), bad.freePlays) << bad.progress;
    }
}

TEST(FightCardHealth, StoresRemainingHealthByQuestWaveAndOpponent) {
    CardWorld world(At(2026, 1, 7, 12));
    FightCard& card = *world.manager.GetCurrentFightCards(false).front();
    EXPECT_FLOAT_EQ(card.GetOpponentHealthPercentageRemaining("Q", 0, 0), 1.0f);
    // The later wave is written first, and its second place before its first, so storing must cope
    // with places that have no value yet.
    card.SetOpponentHealth("Q", 1, 1, 0.0f);
    card.SetOpponentHealth("Q", 0, 0, 0.5f);
    struct Case {
        int wave, opponent;
        float remaining;
    };
    // Anything not stored reads as full health: the skipped place 1/0, the unknown wave 2 and the
    // place 0/5 past the end. A stored 0 must stay 0 and not be taken for a missing value.
    for (const Case c : {Case{0, 0, 0.5f}, Case{1, 0, 1.0f}, Case{1, 1, 0.0f}, Case{2, 0, 1.0f}, Case{0, 5, 1.0f}}) {
        EXPECT_FLOAT_EQ(card.GetOpponentHealthPercentageRemaining("Q", c.wave, c.opponent), c.remaining)
            << c.wave << "/" << c.opponent;
    }
    // The first call leaves an empty list for the quest, and that already counts as its record.
    // The second call must not add its null entry to it.
    card.RecordPlayerVictory("Q", {});
    card.RecordPlayerVictory("Q", {nullptr});
    EXPECT_TRUE(card.VictoriousSuperStars.at("Q").empty()) << "the first record of a quest is kept";
    card.FlushOpponentHealth();
    EXPECT_FLOAT_EQ(card.GetOpponentHealthPercentageRemaining("Q", 1, 1), 1.0f);
}

TEST(FightCardTables, AMissingBotSetIsADataError) {
    CardWorld world(At(2026, 1, 7, 12));
    // Only the set BOT is loaded, so the row's "NONE" has nothing to point to and the whole load
    // is refused.
    FightCardDataManager::Instance().Unload();
    EXPECT_THROW(FightCardDataManager::Instance().Load(std::optional<std::string>(
                     R"([{"FightCardID": "FC", "LeagueID": "FCL", "BotConstructionID": "NONE"}])")),
                 OrvCore::RJException);
}

TEST(FightCardGates, TheFormationAndRewardTierGatesChangeTablesTiersAndTheLineupSent) {
    CardWorld world(At(2026, 1, 7, 12));
    struct Case {
        std::vector<std::string> gates;
        bool slotTable, lootTable, tierChosen;
        const char* lineup;
    };
    // Each gate drops one table and changes one behaviour. The formations gate drops the slot
    // templates and sends an empty lineup as an object instead of a list; the reward tier gate
    // drops the loot table and lets the player choose the tier.
    const Case cases[] = {
        {{}, true, true, false, "[]"},
        {{"gate_fightcard_formations"}, false, true, false, "{}"},
        {{"gate_fightcard_reward_tiers"}, true, false, true, "[]"},
    };
    for (const Case& c : cases) {
        // The gates are set before the feature is asked for its tables, since the list it returns
        // depends on them.
        Testing::SetFeatureGates(c.gates);
        Orv::GameFeatures::FightCardFeature feature;
        const auto tables = feature.GetDataManagers();
        auto has = [&tables](OrvCore::IDataManager* table) {
            return std::find(tables.begin(), tables.end(), table) != tables.end();
        };
        const std::string what = c.gates.empty() ? "no gate" : c.gates.front();
        EXPECT_EQ(has(&FightCardSlotTemplateDataManager::Instance()), c.slotTable) << what;
        EXPECT_EQ(has(&FightCardLootDataManager::Instance()), c.lootTable) << what;
        EXPECT_EQ(tables.back(), &BotConstructionDataManager::Instance()) << what << ": the bot table is the last";

        // The rows share one manager, so the stored tier is put back to 1 each time; otherwise a 2
        // chosen in one row could show up in the next.
        world.manager.UpdateProgress(Row(R"({"0": {"FCL": {"reward_tier": 1}}})"));
        FightCard& card = *world.manager.GetCurrentFightCards(true).front();
        EXPECT_EQ(card.SetTier(2), c.tierChosen) << what;
        EXPECT_EQ(card.Tier(), c.tierChosen ? 2 : 1) << what << ": a refused choice keeps the card's tier";
        EXPECT_EQ(card.SerializeLoadoutAsJson(), c.lineup) << what;
    }
    Testing::SetFeatureGates({});
}

// A band's rewards: its basic pulls' tables, then its loot boxes', every possible reward of each;
// an index takes the id at that place of each list only; an unknown id gives nothing.
TEST(FightCardLoot, AllPossibleRewardsFollowTheBandAndTheIndex) {
    // Declared before the world, so these two tables are unloaded last, also when the fatal check
    // below ends the test.
    TableRows::UnloadOnExit unload(FightCardLootDataManager::Instance(), GachaWeightDataManager::Instance());
    CardWorld world(At(2026, 1, 7, 12));
    // Each table gives one item with its own amount, so the amounts tell which loot ids were
    // followed: A is 1, B is 2, C is 3 and D is 4.
    TableRows::Reload(GachaWeightDataManager::Instance(),
                      R"([{"GachaID": "G1", "ItemID": "SoftCurrency", "Amount": 1, "A": 10},
                          {"GachaID": "G2", "ItemID": "SoftCurrency", "Amount": 2, "B": 10},
                          {"GachaID": "G3", "ItemID": "SoftCurrency", "Amount": 3, "C": 10},
                          {"GachaID": "G4", "ItemID": "SoftCurrency", "Amount": 4, "D": 10}])");
    TableRows::Reload(FightCardLootDataManager::Instance(),
                      R"([{"TableID": "L", "MinTalent": 0, "MaxTalent": 999, "BasicPull1": "A"},
                          {"TableID": "L", "MinTalent": 1000, "MaxTalent": 1999, "BasicPull1": "B",
                           "BasicPull2": "Nope", "LootBox1": "C", "LootBox2": "D"}])");
    const FightCardLootData* loot = FightCardLootDataManager::Instance().GetData("L", true);
    ASSERT_NE(loot, nullptr);
    struct Case {
        int power, index;
        std::vector<int> amounts;
    };
    // For 1500 the pulls are B and Nope, the boxes C and D. Index -1 follows them all: 2, nothing,
    // 3, 4. Index 0 takes B and C, so 2 and 3. Index 1 takes Nope and D, so only 4. At 500 the
    // single pull has no place 1, so the result is empty. 5000 is above both bands and uses the
    // last one.
    for (const Case& c : {Case{500, -1, {1}}, Case{1500, -1, {2, 3, 4}}, Case{1500, 0, {2, 3}},
                          Case{1500, 1, {4}}, Case{500, 1, {}}, Case{5000, -1, {2, 3, 4}}}) {
        std::vector<int> amounts;
        for (const auto& reward : loot->GetAllPossibleRewards(c.power, c.index)) {
            amounts.push_back(reward->GetItemCount());
        }
        EXPECT_EQ(amounts, c.amounts) << c.power << " at " << c.index;
    }
}

TEST(FightCardTalents, ListHelpersPassOverEmptyEntries) {
    auto of = [](int talent) {
        auto character = CharacterItem::Create();
        character->Talent = talent;
        return character;
    };
    // The null stands between real entries, so a helper that stopped at it would miss the 100 and
    // return the wrong lowest talent and total.
    const std::vector<FightCard::CharacterPtr> some{of(300), nullptr, of(100), of(200)};
    EXPECT_EQ(FightCard::GetLowestTalent(some), 100);
    EXPECT_EQ(FightCard::GetHighestTalent(some), 300);
    EXPECT_EQ(FightCard::GetTotalTalent(some), 600);
    const std::vector<FightCard::CharacterPtr> none{nullptr};
    // With nothing to compare, the lowest talent is INT_MAX, not 0. A caller that may pass an
    // empty lineup has to handle that value before calculating with it.
    EXPECT_EQ(FightCard::GetLowestTalent(none), INT_MAX);
    EXPECT_EQ(FightCard::GetHighestTalent(none), 0);
    EXPECT_EQ(FightCard::GetTotalTalent(none), 0);
    EXPECT_TRUE(FightCard::CompareTalent(nullptr, of(1)));
    EXPECT_FALSE(FightCard::CompareTalent(of(0), nullptr)) << "an empty entry counts 0";
    // Equal talents must compare false in both directions, because std::sort needs a strict
    // ordering.
    EXPECT_FALSE(FightCard::CompareTalent(of(5), of(5)));
}

namespace {

// A card league of one quest FQ, its first wave LO_A then a loadout id the table lacks, its
// second wave LO_B; the tier gate on, so the card's tier row gives the talents.
struct TwoWaveCard {
    static CampaignTesting::TableTexts Texts() {
        CampaignTesting::TableTexts texts = CardWorld::Texts();
        // The text gives the quest its first wave only; the constructor adds the second to the
        // loaded quest.
        texts.quests[0] = R"([{"QuestID": "FQ", "a0": "FCL", "a1": "!!FQ_NAME", "o": 1, "opc": 1,
                               "b": ["LO_A", "LO_MISSING"]}])";
        // Only LO_A names a weapon, which lets a test see that the loadout's parts reach the
        // opponent. LO_MISSING is deliberately absent here.
        texts.loadouts[0] = R"([{"id": "LO_A", "c": "Opp_1", "lv": 1, "wid": "Bumper", "wlv": 2},
                                {"id": "LO_B", "c": "Opp_1", "lv": 1}])";
        return texts;
    }
    TwoWaveCard() {
        // Two rows of one group at different rarities, so the bot set's rarity decides which one
        // an opponent becomes.
        TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "Opp_1", "a0": "1", "e8": "GO"},
                                                              {"ID": "Opp_2", "a0": "2", "e8": "GO"}])");
        Testing::SetFeatureGates({"gate_fightcard_reward_tiers"});
        quest = CampaignTesting::Tables::Quest("FQ");
        WaveData second;
        second.Loadouts.push_back(QuestLoadoutDataManager::Instance().GetData("LO_B", true));
        // Waves() gives read-only access, hence the cast. The wave is added to the loaded quest
        // itself, so it must be there before a test calls BuildOpponents.
        const_cast<std::vector<WaveData>*>(quest->Waves())->push_back(second);
        player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    }
    ~TwoWaveCard() {
        Testing::SetFeatureGates({});
        CharacterDataManager::Instance().Unload();
    }
    // The member order matters: the frame world has to exist before the constructor creates the
    // player in it, and it goes last. The quest and player pointers are only borrowed.
    Engine::Testing::World frames;
    CardWorld world{At(2026, 1, 7, 12), Texts()};
    QuestData* quest = nullptr;
    PlayerInfoScript* player = nullptr;
};

} // namespace

// The damage the progress keeps is one value per opponent built, wave by wave: a slot without a
// loadout has neither, so the second wave's opponent reads the second value.
TEST(FightCardHealth, TheStoredDamageCountsOnlyTheOpponentsBuilt) {
    TwoWaveCard fixture;
    const auto card = fixture.world.manager.GetCurrentFightCards(false).front();
    card->BuildOpponents();
    ASSERT_EQ(card->Opponents.at("FQ").size(), 2u);
    ASSERT_EQ(card->Opponents.at("FQ")[0].size(), 1u) << "the missing loadout makes no opponent";
    // The entry points into the player's save, so the damage written through it is what the card
    // reads next.
    auto* entry =
        fixture.player->SaveData.PVEProgressionData.GetQuestDictInStatusList(0, fixture.quest, true);
    ASSERT_NE(entry, nullptr);
    (*entry)["opponent_damage"] = Engine::Json::Parse("[0.5, 0.25]");
    // Init runs after the opponents are built, since the flat list is shared out over them: LO_A
    // takes 0.5, the missing loadout takes nothing, LO_B takes 0.25. Had the empty slot used up a
    // value, LO_B would find none.
    card->Init();
    std::vector<float> remaining;
    for (const auto& [opponent, health] : card->StandingOpponents("FQ")) {
        remaining.push_back(health);
    }
    // The stored number is the health that remains, not the part lost: 0.25 comes back as 0.25 and
    // not as 0.75.
    EXPECT_EQ(remaining, (std::vector<float>{0.5f, 0.25f}));
}

// An opponent is its character's row at the bot set's rarity, with the loadout's parts; a card
// whose tier has no tier row builds none and says which card and tier.
TEST(FightCardOpponents, AreBuiltFromTheBaseRowAndNeedTheCardsTierRow) {
    TwoWaveCard fixture;
    // Rarity 2 replaces the 1 CardWorld loaded. Both loadouts name Opp_1, so getting Opp_2 shows
    // that the set decides and not the loadout.
    TableRows::Reload(BotConstructionDataManager::Instance(),
                      R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 2}])");
    const auto card = fixture.world.manager.GetCurrentFightCards(false).front();
    card->BuildOpponents();
    // A reference into the card's own map, valid only until the opponents are built again further
    // down.
    const auto& first = card->Opponents.at("FQ")[0][0];
    EXPECT_EQ(first->ID, "Opp_2") << "the set row's rarity picks the group's row";
    EXPECT_TRUE(first->IsBot);
    ASSERT_FALSE(first->WeaponSet.empty());
    ASSERT_NE(first->WeaponSet[0], nullptr) << "the loadout's parts are put on";

    // The tier gate is on, so the stored 7 becomes the card's tier, and no row in set G has it.
    // The card already in hand sees the new progress without being fetched again.
    fixture.world.manager.UpdateProgress(Row(R"({"0": {"FCL": {"reward_tier": 7}}})"));
    Engine::LogCapture log;
    card->BuildOpponents();
    // The opponents from the first build are gone as well, so a failed build does not leave an
    // older tier's opponents standing.
    EXPECT_TRUE(card->Opponents.empty());
    EXPECT_TRUE(log.Contains("fight card 'FC' has no tier row for tier 7"))
        << "the error names the card and tier";
}

// The end of a joined run reports the card's lineup and tier: a quit is a forfeit, else its end.
// The quit step lets the lineup go and clears the opponents' health though the card still reads
// as joined.
TEST(FightCardAnalytics, TheEndOfARunReportsTheCardsLineupAndTier) {
    TwoWaveCard fixture;
    Testing::FakeAnalyticsHost host;
    // Loaded again to give tier 2 a ticket cost, which the event should report as its entry fee.
    TableRows::Reload(FightCardTiersDataManager::Instance(),
                      R"([{"id": "T1", "RewardTierID": "G", "Tier": 1, "MinTalent": 0, "MaxTalent": 999},
                          {"id": "T2", "RewardTierID": "G", "Tier": 2, "MinTalent": 1000, "MaxTalent": 1999,
                           "TicketCost": 3}])");
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // The analytics component starts over several frames. Events are sent only after it stops
    // being pending, with ten as the limit for the wait.
    ASSERT_TRUE(fixture.frames.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    auto racer = CharacterItem::Create();
    racer->ID = "Character_1";
    fixture.player->SaveData.ResourceData.Characters.push_back(racer);
    // The lineup has one character and one open slot, so one filled superstar is expected. The
    // total of 40 is stored here because a joined card reports the stored talent.
    fixture.world.manager.UpdateProgress(
        Row(R"({"0": {"FCL": {"loadout": ["Character_1", ""], "unique_id": "FC:9",
                                                             "total_talent": 40, "reward_tier": 2}}})"));
    const auto card = fixture.world.manager.GetCurrentFightCards(true).front();
    ASSERT_TRUE(card->Joined());
    for (const bool isQuit : {true, false}) {
        card->SendFightCardEndAnalytics(isQuit);
        // Fatal, because back() on an empty list is undefined behaviour.
        ASSERT_FALSE(analytics->TrackedEvents().empty());
        const auto& event = analytics->TrackedEvents().back();
        EXPECT_EQ(event.name, "fight_card");
        const auto& keys = event.parameters;
        using OrvCore::AnalyticsValue;
        EXPECT_EQ(keys.at("type"), AnalyticsValue(isQuit ? "forfiet" : "end"));
        // The run's ID is the stored one from joining, not one made from the current window's end
        // time. The tournament is the card row's own ID.
        EXPECT_EQ(keys.at("invasion_id"), AnalyticsValue("FC:9"));
        EXPECT_EQ(keys.at("tournament_id"), AnalyticsValue("FC"));
        // The tier goes out as text, while the filled slots, the power and the fee are numbers.
        EXPECT_EQ(keys.at("reward_tier"), AnalyticsValue("2"));
        EXPECT_EQ(keys.at("superstars_filled"), AnalyticsValue(1));
        EXPECT_EQ(keys.at("squad_power"), AnalyticsValue(40LL));
        EXPECT_EQ(keys.at("entry_fee"), AnalyticsValue(3));
        EXPECT_FALSE(keys.Has("autofill"));
    }

    // Some health is stored first, so that reading 1.0 at the end proves it was cleared and not
    // merely never set.
    card->SetOpponentHealth("FQ", 0, 0, 0.5f);
    Engine::LogCapture log;
    // SetLoadout refuses to change a joined card's lineup. The quit step must drop it all the same
    // and without logging that refusal, which the captured log checks.
    card->ApplyQuitState(true);
    EXPECT_FALSE(log.Contains("changing loadout is not allowed whiled joined"));
    EXPECT_EQ(card->Loadout(), nullptr);
    EXPECT_FLOAT_EQ(card->GetOpponentHealthPercentageRemaining("FQ", 0, 0), 1.0f);
}
