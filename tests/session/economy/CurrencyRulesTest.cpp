// The text forms of amounts, the currency rows, the regeneration and stamina maths.
#include "EconomyFixture.h"

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/data/CurrencyAmountParser.h"
#include "core/data/MiscParams.h"
#include "fightcard/FightCardTables.h"
#include "session/SessionHooks.h"
#include "session/SessionManager.h"
#include "session/economy/CurrencyManager.h"
#include "gear/economy/ItemDataStrings.h"
#include "session/economy/StaminaManager.h"

namespace {

using EconomyTest::Economy;

// Server clock as epoch seconds in signed 64 bits, so a test can subtract an offset freely before
// it narrows the result to the 32-bit timestamp fields.
long long Now() {
    return OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
}

// Each row pairs a text with the two defaults and the result. Without a default currency, a lone
// word is an id and takes the default amount. With one, a lone number is an amount of that
// currency, and a lone word is still an id but gets amount 0: the 12000 passed as the default
// amount is not used there. Spaces around both parts are trimmed, and a third colon-separated part
// is ignored.
TEST(CurrencyAmountText, ParseSingleCases) {
    const std::optional<std::string> soft("SoftCurrency");
    const struct {
        const char* text;
        std::optional<std::string> defaultCurrency;
        int defaultAmount;
        CurrencyAmount expected;
    } cases[] = {
        {"HardCurrency:5", std::nullopt, 1, {"HardCurrency", 5}},
        {"HardCurrency", std::nullopt, 1, {"HardCurrency", 1}},
        {"250", soft, 0, {"SoftCurrency", 250}},
        {"HardCurrency", soft, 12000, {"HardCurrency", 0}},
        {"  HardCurrency :  -7 : x", std::nullopt, 1, {"HardCurrency", -7}},
        {"42", std::string(), 0, {"", 42}},
        {"", std::nullopt, 1, {"", 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CurrencyAmountParser::ParseSingle(c.text, c.defaultCurrency, c.defaultAmount), c.expected)
            << c.text;
    }
    // An amount that is present but not a number throws; the default amount of 1 stands in only
    // for an amount that is left out.
    EXPECT_THROW(CurrencyAmountParser::ParseSingle("HardCurrency:lots", std::nullopt, 1),
                 OrvCore::FormatException);
}

TEST(CurrencyAmountText, ListsSumPerIdInFirstSeenOrderAndWriteBack) {
    // The extra parentheses around the expected map are needed because braces do not shield commas
    // from the preprocessor, which would otherwise split the map into further macro arguments.
    EXPECT_EQ(CurrencyAmountParser::Parse("SoftCurrency:1,SoftCurrency:2", std::nullopt, 1),
              (CurrencyAmountMap{{"SoftCurrency", 3}}));
    // Empty text gives no entries at all, whereas a trailing comma, as in the next check, does
    // produce one more entry with an empty id and the default amount.
    EXPECT_TRUE(CurrencyAmountParser::Parse("", std::nullopt, 1).empty());
    EXPECT_EQ(CurrencyAmountParser::Parse("B:2,A,", std::nullopt, 1),
              (CurrencyAmountMap{{"B", 2}, {"A", 1}, {"", 1}}));
    const std::optional<std::string> soft("SoftCurrency");
    // Writing back drops the id of the default currency, so 10 SoftCurrency becomes a bare "10"
    // that parses back only if the same default is supplied. The overload for a single amount
    // takes no default and writes the id out.
    EXPECT_EQ(
        CurrencyAmountParser::ToString(CurrencyAmountMap{{"HardCurrency", 5}, {"SoftCurrency", 10}}, soft),
        "HardCurrency:5,10");
    EXPECT_EQ(CurrencyAmountParser::ToString("SoftCurrency", 3), "SoftCurrency:3");
}

// This reader is more lenient than CurrencyAmountParser: a known currency with an unreadable
// amount counts as 1 instead of throwing. An id it cannot place turns into "Invalid" with amount
// 0. Boost_X is accepted although the fixture's boost table holds only Boost_1.
TEST_F(Economy, ItemDataStringsCases) {
    const struct {
        const char* text;
        const char* id;
        int amount;
        bool valid;
    } cases[] = {
        {" HardCurrency : 50 ", "HardCurrency", 50, true},
        {"250", "SoftCurrency", 250, true},
        {"", "Invalid", 0, false},
        {"Boost_X", "Boost_X", 1, true},
        {"HardCurrency:many", "HardCurrency", 1, true},
        {"NotACurrency:many", "Invalid", 0, false},
    };
    for (const auto& c : cases) {
        ItemDataStrings item(nullptr, c.text);
        EXPECT_EQ(item.CurrencyID(), c.id) << c.text;
        EXPECT_EQ(item.CurrencyAmount(), c.amount) << c.text;
        EXPECT_EQ(item.IsValid(), c.valid) << c.text;
    }
}

// Five pieces go in and three come out: the blank piece and the unknown id Nope are dropped
// without disturbing the order of the rest, and the bare 250 is read as SoftCurrency.
TEST_F(Economy, ItemListsKeepTheValidItems) {
    std::vector<std::string> items;
    for (const ItemDataStrings& item :
         ItemDataStrings::Parse(nullptr, " HardCurrency:5, ,250,Nope:x,Boost_1")) {
        items.push_back(item.CurrencyID() + ":" + std::to_string(item.CurrencyAmount()));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"HardCurrency:5", "SoftCurrency:250", "Boost_1:1"}));
    int walked = 0;
    for (const ItemDataStrings& item : ItemDataStrings::Parse(nullptr, "")) {
        // IsValid adds 0 or 1, so the sum counts the valid items.
        walked += item.IsValid();
    }
    EXPECT_EQ(walked, 0);
}

TEST_F(Economy, CurrencyRowsReadTheirKeys) {
    // The expected values come from kCurrencies in the fixture, so a change to those rows must be
    // matched here.
    const CurrencyData* bag = CurrencyDataManager::Instance().GetData("Bag_1");
    EXPECT_EQ(bag->CurrencyCategory(), CurrencyCategoryEnum::BagToken); // a number names the member
    const CurrencyData* oil = CurrencyDataManager::Instance().GetData("Oil");
    EXPECT_EQ(oil->CurrencyCategory(), CurrencyCategoryEnum::NormalCurrency); // no such member
    EXPECT_EQ(oil->MaxScaleValues(), std::vector<float>{2.5f});               // -9999.9 ends the list
    EXPECT_EQ(oil->RegenerationType(), CurrencyRegenType::Delay);
    // The SoftCurrency row has no RegenType, and None is what a missing key reads as.
    EXPECT_EQ(CurrencyDataManager::Instance().GetData("SoftCurrency")->RegenerationType(),
              CurrencyRegenType::None);
    EXPECT_FLOAT_EQ(CurrencyDataManager::Instance().GetData("SoftCurrency")->HCValue(), 0.5f);
}

// Oil has Max 100 and a linear scale of 2.5 for each rank above the first. Rank 11 gives 100 + 10
// * 2.5 = 125; rank 10 gives 122.5, which comes out as 122; rank 1 adds nothing.
TEST_F(Economy, RegenerationMaximumGrowsWithTheRank) {
    const CurrencyData* oil = CurrencyDataManager::Instance().GetData("Oil");
    holder->IsInitialized = true;
    const struct {
        int rank;
        int expected;
    } cases[] = {{11, 125}, {10, 122}, {1, 100}};
    for (const auto& c : cases) {
        holder->SaveData.PlayerData->RankXpLevelData.mCurrentLevel = c.rank;
        EXPECT_EQ(oil->RegenerationMax(), c.expected) << c.rank;
    }
    // The HealthPack row has no scale keys, so its Max of 10 is returned unchanged.
    EXPECT_EQ(CurrencyDataManager::Instance().GetData("HealthPack")->RegenerationMax(), 10);
}

TEST_F(Economy, RefillTimesAndHealthPackBank) {
    EXPECT_EQ(Res().GetTimeToRefillHealthPack(), 0); // never updated
    Res().HealthPackLastUpdated = std::uint32_t(Now() - 60);
    // RegenValue 30 is in minutes: 1800 s less the 60 already passed leaves 1740. The tolerance of
    // 2 allows for the clock moving on between storing the timestamp and reading it.
    EXPECT_NEAR(double(Res().GetTimeToRefillHealthPack()), 30 * 60 - 60, 2);
    Res().HealthPackLastUpdated = std::uint32_t(Now() - 31 * 60);
    EXPECT_EQ(Res().GetTimeToRefillHealthPack(), 0);
    EXPECT_EQ(Res().GetTimeToRefillRegenerationCurrency("Oil", 5), 0); // no timer known
    Res().RegenerationCurrencyTimers["Oil"] = std::uint32_t(Now() - 301);
    // Here an elapsed timer yields -1, distinct from the 0 for a currency without a timer. The
    // health pack call makes no such distinction and gives 0 in both situations. The 5 is minutes,
    // so 301 s is just past the 300 s period.
    EXPECT_EQ(Res().GetTimeToRefillRegenerationCurrency("Oil", 5), -1); // due
    Res().RegenerationCurrencyTimers["Oil"] = std::uint32_t(Now() - 100);
    EXPECT_NEAR(double(Res().GetTimeToRefillRegenerationCurrency("Oil", 5)), 200, 2);

    EconomyTest::LoadParams(R"({"Parameter": "HealthPackBankMin", "Value": 5},
        {"Parameter": "HealthPackBankRatio", "Value": 0.5}, {"Parameter": "HealthPackBankMax", "Value": 30})");
    // Capacity is the minimum plus the ratio times the characters owned, capped at the maximum. 11
    // characters give 5 + 5.5 = 10.5, which comes out as 10; 100 give 55, which is cut to 30.
    const struct {
        int owned;
        int capacity;
    } banks[] = {{0, 5}, {11, 10}, {100, 30}};
    for (const auto& b : banks) {
        Res().Characters.assign(std::size_t(b.owned), CharacterItem::Create());
        EXPECT_EQ(Res().GetHealthPackCapacity(), b.capacity) << b.owned;
    }
}

TEST_F(Economy, FightTicketsComeBackOnTheFightCardsRestoreDate) {
    // The game's fight card fills the bank from its parameters.
    FightCardParamsDataManager& params = FightCardParamsDataManager::Instance();
    // The fixture neither loads nor unloads this table, so the test clears it before its own rows
    // go in and again once it has finished with them.
    params.Unload();
    params.Load(std::optional<std::string>(
        R"([{"id": "FightCardTicketMax", "v": 3}, {"id": "TicketRestoreDate", "v": "Wednesday,12:30"}])"));
    const long long restore = OrvCore::RJUtils::EpochTime(params.FightCardTicketRestoreDate());
    ASSERT_GT(restore, Now());
    EXPECT_NEAR(double(Res().GetTimeToRefillFightTickets()), double(restore - Now()), 2);
    // With a maximum of 3, two tickets leave room and the third fills the bank.
    Res().SetCurrencyInventory({{"FightCardGenericTicket", 2}});
    EXPECT_FALSE(Res().IsFightTicketBankMax());
    Res().SetCurrencyInventory({{"FightCardGenericTicket", 3}});
    EXPECT_TRUE(Res().IsFightTicketBankMax());
    params.Unload();

    SessionHooks::EnsureInstalled();
    // The hook is static and outlives this test, so the installed one is kept here and put back at
    // the end for the tests that follow.
    const auto installed = QFResourceData::fightTicketBank;
    auto* manager = Engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    const struct {
        int tickets;
        int max;
        long long restoreIn;
        long long seconds;
        bool full;
        bool refresh;
    } cases[] = {
        {0, 5, 90, 90, false, false},
        {0, 5, -90, 0, false, true}, // the restore is due: ask for the balances
        {0, 5, 0, 0, false, true},
        {5, 5, -90, 0, true, false}, // a full bank waits for nothing
        {7, 5, 90, 90, true, false},
    };
    // A refresh is wanted only when the bank has room and the restore date has been reached, with
    // exactly now counting as reached. Having more tickets than the maximum, as with 7 of 5, still
    // counts as full. The remaining time never goes below 0 and does not depend on the ticket
    // count.
    for (const auto& c : cases) {
        const long long date = Now() + c.restoreIn;
        // The lambda captures c and date by reference, so it may be called only within this
        // iteration. The next iteration replaces it, and the hook is cleared right after the loop.
        QFResourceData::fightTicketBank = [&] { return QFResourceData::FightTicketBank{c.max, date}; };
        Res().SetCurrencyInventory({{"FightCardGenericTicket", c.tickets}});
        EXPECT_NEAR(double(Res().GetTimeToRefillFightTickets()), double(c.seconds), 1) << c.restoreIn;
        EXPECT_EQ(Res().IsFightTicketBankMax(), c.full) << c.tickets;
        EXPECT_EQ(manager->ShouldRefreshFightCardTicket(), c.refresh) << c.tickets << " " << c.restoreIn;
    }
    QFResourceData::fightTicketBank = nullptr;
    EXPECT_EQ(Res().GetTimeToRefillFightTickets(), 0) << "no fight card: nothing to wait for";
    EXPECT_FALSE(manager->ShouldRefreshFightCardTicket());
    QFResourceData::fightTicketBank = installed;
}

// With no session nothing is sent and no reply will end the refresh: it must not stay marked
// running, or the poll would never start another one.
TEST_F(Economy, ARefreshThatSendsNothingDoesNotStayRunning) {
    auto* manager = Engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    // A session left over from another test would let the refresh send something, so the test
    // stops here instead of checking the wrong case.
    ASSERT_FALSE(SessionManager::HasInstance());
    manager->ForceRefreshCurrencies();
    // The running mark is set by the call itself; it is released only once the world has stepped.
    EXPECT_TRUE(manager->IsRefreshRunning());
    world.Step(2);
    EXPECT_FALSE(manager->IsRefreshRunning());
}

TEST_F(Economy, RunningGachaEventsAndGrabBagsGiveTheLootAndInventoryCounts) {
    SessionHooks::EnsureInstalled();
    const auto pulls = QFResourceData::currentGachaEventPulls;
    const auto bags = QFResourceData::currentGrabBagCurrencies;
    QFResourceData::currentGachaEventPulls = [] {
        return std::vector<std::pair<std::string, int>>{{"E1", 2}, {"E2", 5}, {"E1", 1}};
    };
    // E1 is listed twice and its pulls add up: 2 + 1 = 3. The row expecting 8 is the total over
    // all entries, 2 + 5 + 1, and the unlisted E3 gives 0.
    const struct {
        const char* eventId;
        int pulls;
    } events[] = {{"", 8}, {"E1", 3}, {"E2", 5}, {"E3", 0}};
    for (const auto& e : events) {
        EXPECT_EQ(Res().GetActiveGachaTokenCount(e.eventId), e.pulls) << e.eventId;
    }

    // A bag token counts once however many running bags take it; other currencies not at all.
    Res().SetCurrencyInventory({{"Bag_1", 3}, {"SoftCurrency", 50}});
    QFResourceData::currentGrabBagCurrencies = [] {
        return std::vector<std::string>{"Bag_1", "SoftCurrency", "Bag_1"};
    };
    EXPECT_EQ(Res().GetTotalInventoryStackCount(), 3);

    QFResourceData::currentGachaEventPulls = nullptr;
    QFResourceData::currentGrabBagCurrencies = nullptr;
    // Without the hooks both counts fall to 0, even though three Bag_1 are still in the inventory:
    // holding a token is not enough, a running bag must take it.
    EXPECT_EQ(Res().GetActiveGachaTokenCount(), 0);
    EXPECT_EQ(Res().GetTotalInventoryStackCount(), 0);
    // The checks above are all EXPECTs, which do not return on failure, so a failed one does not
    // keep these static hooks from being restored.
    QFResourceData::currentGachaEventPulls = pulls;
    QFResourceData::currentGrabBagCurrencies = bags;
}

TEST_F(Economy, StaminaSpendsExtraFirstAndMovesTheFullTime) {
    EconomyTest::LoadParams(R"({"Parameter": "SecondsPerStaminaPVE", "Value": 60},
        {"Parameter": "SecondsPerStaminaPVP", "Value": 100})");
    StaminaManager& stamina = StaminaManager::Instance();
    QFPlayerData& state = *holder->SaveData.PlayerData;
    const long long now = Now();
    state.ExtraPVEStamina = 3;
    // The 3 extra points are used first, so only 5 - 3 = 2 come out of the regenerating stamina.
    stamina.ConsumeStamina(StaminaType::PVE, 5);
    EXPECT_EQ(state.ExtraPVEStamina, 0u);
    // Full from now - 1, then 2 points of 60 s.
    EXPECT_NEAR(double(state.PVEStaminaFullAtTime), double(now - 1 + 120), 2);
    stamina.ConsumeStamina(StaminaType::PVE, 1);
    EXPECT_NEAR(double(state.PVEStaminaFullAtTime), double(now - 1 + 180), 2);
    // Restoring 2 points pulls the full time back by 2 * 60 s, from 180 to 60 s after the starting
    // point.
    stamina.RestoreFixedStamina(StaminaType::PVE, 2);
    EXPECT_NEAR(double(state.PVEStaminaFullAtTime), double(now - 1 + 60), 2);
    // Full already: the stamina is kept as extra, the full time stays.
    const std::uint32_t fullAt = state.PVPStaminaFullAtTime;
    stamina.RestoreFixedStamina(StaminaType::PVP, 4);
    EXPECT_EQ(state.ExtraPVPStamina, 4u);
    EXPECT_EQ(state.PVPStaminaFullAtTime, fullAt);
    // The extra covers all 4 points, so nothing regenerates and the full time must not move.
    stamina.ConsumeStamina(StaminaType::PVP, 4);
    EXPECT_EQ(state.ExtraPVPStamina, 0u);
    EXPECT_EQ(state.PVPStaminaFullAtTime, fullAt);
    stamina.RefillStamina();
    EXPECT_EQ(stamina.SecondsUntilFull(StaminaType::PVE), 0);
}

} // namespace
