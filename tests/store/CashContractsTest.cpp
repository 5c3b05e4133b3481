// Cash contracts on the client: the contract table, the drop schedule, the contract records the
// server sends (info, start, claim, expedite, end), the claim's analytics and the proposals with
// their validity for the store's contract offers.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/RJUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "home/MainMenuController.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "session/economy/EconomyFixture.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContracts.h"
#include "store/offers/OffersDataManager.h"

namespace {

using EconomyTest::Reload;
using CashContracts::Contract;

// C_1's 24-hour interval in seconds. It is a long long, so sums with the 32-bit time stamps are
// done in 64 bits.
constexpr long long kDay = 24 * 3600;

// Each test gets freshly loaded currency, bag, store and contract tables, a new player record and
// hooks that point back into the fixture. Tests steer time through now, send server replies
// through Dispatch or call the contract code directly, then read the player's contract, the
// proposals, the two counters and the log.
class CashContractsTest : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        std::string currencies(EconomyTest::kCurrencies);
        // Cuts the shared table's closing bracket so that two more rows can follow; the appended
        // text closes the array again. The shared table must hold at least one row, because the
        // addition begins with a comma.
        currencies.erase(currencies.rfind(']'));
        currencies += R"(, {"CurrencyID": "Token_1", "CurrencyCategory": "CashContractToken"},
                           {"CurrencyID": "Token_Orphan", "CurrencyCategory": "CashContractToken"}])";
        // Currencies, bags and packages go in before the contracts: loading a contract row looks
        // up its currency and items at once and logs those it can't find.
        Reload(CurrencyDataManager::Instance(), currencies);
        // A schedule names its bag by the item the bag costs, so the piece Bag_1 of a contract
        // leads to GB_Token.
        Reload(GrabBagDataManager::Instance(), std::string(R"([
          {"BagID": "GB_Gems", "BagCost": "HardCurrency:100"},
          {"BagID": "GB_Token", "BagCost": "Bag_1"}])"));
        // Pack_Token pays out Token_1, the currency of C_1, which ties that package to that
        // contract. No package can lead to C_2, whose currency isn't in the table.
        Reload(StoreDataManager::Instance(), std::string(R"([
          {"PackageID": "Pack_Gems", "Convert_Currency_To": "HardCurrency", "CurrencyCountTo": 10},
          {"PackageID": "Pack_Token", "Convert_Currency_To": "Token_1", "CurrencyCountTo": 1}])"));
        {
            // The capture spans the contract load alone, and its lines are copied before it ends,
            // so tableLog holds what this load reported.
            Engine::LogCapture capture;
            // C_1 has seven drops a day apart, C_2 two drops half an hour apart. The unknown item,
            // the unknown currency and the interval written as text are deliberate: the rows must
            // load in spite of them.
            Reload(CashContractDataManager::Instance(), std::string(R"([
              {"ContractID": "C_1", "ContractName": "!!C1", "DropIntervalInHours": 24, "Currency": "Token_1",
               "HostIcon": "host", "LastBonusTexture": "", "DiscountText": "50%", "NextContractID": "C_2",
               "Rewards": ["Bag_1:1, HardCurrency:100, NoSuchItem:3", "Bag_1", "Bag_1", "Bag_1", "Bag_1", "Bag_1",
                           "Bag_1:1,HardCurrency:500"]},
              {"ContractID": "C_2", "DropIntervalInHours": "0.5", "Currency": "NoSuchCoin",
               "Rewards": ["Gacha_1:1", "Bag_1"]}])"));
            tableLog = capture.lines;
        }
        CashContractDataManager::RegisterPlayerLookup();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        // The clock reads the member at each call, so a test moves time by assigning now, even
        // after setup.
        QFCashContractOffers::clock = [this] { return now; };
        QFCashContractOffers::onOffersChanged = [this] { ++offerReloads; };
        CashContracts::onContractFinished = [this] { ++finishedRefreshes; };
        // The written return type matters: a deduced one would return a copy, while this hands out
        // the fixture's own vector, so a later change of segment is seen at once.
        OffersDataManager::GetHooks().segmentOfferIds = [this]() -> const std::vector<std::string>& {
            return segment;
        };
        analytics = Engine::GameObject::Create("PersistentManagers")->AddComponent<QFAnalyticsManager>();
    }
    // The clock and the callbacks capture this fixture, and the managers outlive it. They are
    // cleared here so that no later test calls into a destroyed object.
    void TearDown() override {
        QFCashContractOffers::ForPlayer().ClearOffers();
        QFCashContractOffers::clock = nullptr;
        QFCashContractOffers::onOffersChanged = nullptr;
        CashContracts::onContractFinished = nullptr;
        OffersDataManager::Instance().SetOffers({});
        OffersDataManager::ResetHooks();
    }

    // Gives the optional itself, so tests can assign a contract, reset it or check that there is
    // none.
    std::optional<Contract>& Player() { return holder->SaveData.PlayerData->CashContract; }
    QFCashContractOffers& Offers() { return QFCashContractOffers::ForPlayer(); }
    CashContractData* Row(const char* id) { return CashContractDataManager::Instance().GetData(id, true); }

    // Builds a contract as if it had been running for a while. The id must be in the loaded table,
    // since the row is dereferenced unchecked. A last of 0 goes with no claims yet.
    Contract Running(const char* id, int claims, std::uint32_t start, std::uint32_t last, bool active = true) {
        Contract c(*Row(id));
        c.BagCountAlreadyClaimed = claims;
        c.ContractStartTime = start;
        c.LastTimeClaimed = last;
        c.isActive = active;
        return c;
    }

    // Points at the manager's own events instead of copying them, so tests ask again after each
    // dispatch rather than keep an old list.
    std::vector<const OrvCore::OrvAnalyticsEvent*> ContractEvents() {
        std::vector<const OrvCore::OrvAnalyticsEvent*> out;
        for (const auto& e : analytics->TrackedEvents()) {
            if (e.name == "contract") {
                out.push_back(&e);
            }
        }
        return out;
    }
    // A missing key fails the test but lets it run on with an empty value. A value of the wrong
    // kind doesn't fail here: it comes back as -1 or as a marker text, which the caller's
    // comparison then rejects.
    template <class T> static T Param(const OrvCore::OrvAnalyticsEvent& e, const char* key) {
        for (const auto& [k, v] : e.parameters) {
            if (k == key) {
                // The choice is made at compile time because the numeric branch would not compile
                // for std::string.
                if constexpr (std::is_same_v<T, std::string>) {
                    return v.Text() ? *v.Text() : std::string("(not a text)");
                } else {
                    return static_cast<T>(v.Number().value_or(-1));
                }
            }
        }
        ADD_FAILURE() << "no parameter " << key;
        return T{};
    }

    long long now = 100000;
    int offerReloads = 0;
    int finishedRefreshes = 0;
    std::vector<std::string> segment;
    std::vector<Engine::LogCapture::Line> tableLog;
    QFAnalyticsManager* analytics = nullptr;
};

// Finds the text anywhere within a message, so callers can give the telling part and leave out the
// rest.
bool Logged(const std::vector<Engine::LogCapture::Line>& lines, const std::string& text) {
    for (const auto& l : lines) {
        if (l.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(CashContractsTest, RowsReadTheirScheduleWithBagsAndBonusesAndReportBadPieces) {
    const CashContractData* c1 = Row("C_1");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->NumDrops(), 7);
    EXPECT_EQ(c1->Currency()->ID(), "Token_1");
    EXPECT_EQ(c1->HostIcon(), "UI/CashContract/host");
    EXPECT_EQ(c1->LastBonusTexture(), "") << "the prefix goes only on a value";
    EXPECT_EQ(c1->NextContractID(), "C_2");
    const auto& first = c1->RewardsSchedule().front();
    ASSERT_NE(first.BaseBagData, nullptr);
    EXPECT_EQ(first.BaseBagData->ID(), "GB_Token");
    // The first drop reads "Bag_1:1, HardCurrency:100, NoSuchItem:3": the first piece becomes the
    // base bag, the second the one bonus, and the third is dropped with a log line.
    ASSERT_EQ(first.BonusItems.size(), 1u) << "a piece naming no item is left out";
    EXPECT_EQ(first.BonusItems[0]->GetItemID(), "HardCurrency");
    EXPECT_EQ(first.BonusItems[0]->Amount, 100);
    EXPECT_TRUE(Logged(tableLog, "DATA ERROR: db_CashContract.json row [C_1] has the bonus [NoSuchItem:3]"));
    // This drop is written without a space after the comma, so both spellings of the list have to
    // parse.
    EXPECT_EQ(c1->RewardsSchedule().back().BonusItems.at(0)->Amount, 500);

    const CashContractData* c2 = Row("C_2");
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->Currency(), nullptr);
    EXPECT_TRUE(Logged(tableLog, "DATA ERROR: db_CashContract.json row [C_2] names the currency [NoSuchCoin]"));
    EXPECT_EQ(c2->RewardsSchedule()[0].BaseBagData, nullptr) << "no bag is paid with that currency";
    EXPECT_EQ(CashContractDataManager::Instance().GetFromCurrencyId("Token_1"), c1);
    // Token_Orphan is a contract token by category, yet no contract row uses it. Later tests rely
    // on this to have a token without a contract.
    EXPECT_EQ(CashContractDataManager::Instance().GetFromCurrencyId("Token_Orphan"), nullptr);

    // A row without its schedule fails the load.
    Engine::LogCapture capture;
    CashContractDataManager::Instance().Unload();
    // The table is emptied first, so the check below speaks of this failed load and not of the
    // rows from the setup.
    EXPECT_ANY_THROW(CashContractDataManager::Instance().Load(std::string(R"([{"ContractID": "C_3"}])")));
    EXPECT_FALSE(CashContractDataManager::Instance().IsLoaded());
}

// The hours are multiplied by 3600 and the fraction is cut off: 0.0001 hours are 0.36 seconds and
// become 0, which means no wait between drops.
TEST_F(CashContractsTest, DropIntervalsAreTruncatedToWholeSeconds) {
    const struct Case {
        const char* hours;
        long long seconds;
    } cases[] = {{"24", 86400}, {"0.5", 1800}, {"1.5", 5400}, {"0.0001", 0}, {"0", 0}};
    for (const Case& c : cases) {
        // The hours go in without quotes and are read as a JSON number; C_2 in the setup covers
        // the same field given as text.
        Reload(CashContractDataManager::Instance(),
               std::string(R"([{"ContractID": "C", "DropIntervalInHours": )") + c.hours + R"(, "Rewards": []}])");
        EXPECT_EQ(Row("C")->DropIntervalSeconds(), c.seconds) << c.hours;
    }
}

TEST_F(CashContractsTest, TheScheduleGivesOneReadyDropPerInterval) {
    const std::uint32_t start = 50000;
    // A zero in toNext doesn't by itself mean that a drop is ready: a finished contract has
    // nothing to wait for and gives 0 too. One second after a claim at 60000 the wait is 86400 - 1
    // seconds, and nine days later it is 0, not negative.
    const struct Case {
        const char* what;
        int claims;
        std::uint32_t last;
        bool active;
        long long atNow;
        bool finished, ready;
        long long toNext;
    } cases[] = {
        {"just started: the first drop at once", 0, 0, true, start, false, true, 0},
        {"claimed once, a second later", 1, 60000, true, 60001, false, false, kDay - 1},
        {"claimed once, the interval passed", 1, 60000, true, 60000 + kDay, false, true, 0},
        {"claimed once, long after", 1, 60000, true, 60000 + 9 * kDay, false, true, 0},
        {"every drop claimed", 7, 60000, true, 60001, true, false, 0},
        {"made inactive by the server", 2, 60000, false, 60000 + kDay, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Contract contract = Running("C_1", c.claims, start, c.last, c.active);
        EXPECT_EQ(CashContracts::IsFinished(contract), c.finished);
        EXPECT_EQ(CashContracts::IsDropReady(contract, c.atNow), c.ready);
        EXPECT_EQ(CashContracts::SecondsToNextDrop(contract, c.atNow), c.toNext);
    }
    // A contract whose row is gone has nothing to wait for.
    Contract orphan("Missing");
    // The claim is one second old at the time asked, so the zero can come from nothing but the
    // missing row; a contract with a row would still be waiting.
    orphan.LastTimeClaimed = 60000;
    EXPECT_EQ(CashContracts::SecondsToNextDrop(orphan, 60001), 0);
}

TEST_F(CashContractsTest, OpeningEachBagWaitsItsIntervalUntilTheScheduleIsSpent) {
    // C_2: two bags, half an hour apart.
    Contract contract = Running("C_2", 0, 1000, 0);
    EXPECT_TRUE(contract.CheckBaseBagAvailability());
    EXPECT_TRUE(contract.IsBagReadyToOpen(1000)); // the first bag at once, whatever the time
    EXPECT_EQ(contract.GetNextBagAvailableTime(1000), 0);

    // Opening counts the bag and stamps the time given. The next wait runs from this stamp, not
    // from the moment the bag became due, so coming late earns no extra bags.
    contract.OpenBag(5000);
    EXPECT_EQ(contract.BagCountAlreadyClaimed, 1);
    EXPECT_EQ(contract.LastTimeClaimed, 5000u);
    EXPECT_EQ(contract.GetTimeSinceLastTimeClaimed(5600), 600);
    EXPECT_EQ(contract.GetNextBagAvailableTime(5000), 1800);
    // The bag is due at 5000 + 1800 = 6800. The second before is too early and the second itself
    // is enough.
    EXPECT_FALSE(contract.IsBagReadyToOpen(6799));
    EXPECT_TRUE(contract.IsBagReadyToOpen(6800));
    EXPECT_FALSE(contract.IsContractFinished());

    contract.OpenBag(6800);
    EXPECT_TRUE(contract.IsContractFinished());
    EXPECT_FALSE(contract.CheckBaseBagAvailability());
    // The time is far past any interval, so the refusal comes from the spent schedule alone.
    EXPECT_FALSE(contract.IsBagReadyToOpen(99999));
    EXPECT_EQ(contract.GetNextBagAvailableTime(6800), 0);
    // A spent contract opens nothing more.
    contract.OpenBag(9000);
    EXPECT_EQ(contract.BagCountAlreadyClaimed, 2);
    EXPECT_EQ(contract.LastTimeClaimed, 6800u);

    Contract orphan("Missing");
    // Without a row there is no schedule to take a bag from, so opening leaves the count at 0.
    orphan.OpenBag(100);
    EXPECT_EQ(orphan.BagCountAlreadyClaimed, 0);
    EXPECT_FALSE(orphan.CheckBaseBagAvailability());
}

TEST_F(CashContractsTest, TheBagReminderIsScheduledForTheNextBagWhileContractsAreOn) {
    std::vector<int> scheduled;
    // Puts a recorder in place of the real notification hook and keeps the old one, which goes
    // back at the end because the recorder writes to a local vector.
    auto restore = std::exchange(QFPlayerData::scheduleBagReadyNotification,
                                 [&scheduled](int seconds) { scheduled.push_back(seconds); });
    // The reminder takes no time argument, so the stamps are built from the real clock and not
    // from the fixture's now.
    const long long nowSeconds = OrvCore::RJUtils::EpochTime();
    // C_2's bags come half an hour apart; the last was claimed ten minutes ago.
    QFPlayerData& player = *holder->SaveData.PlayerData;
    // 600 of the 1800 seconds have passed, which leaves the 1200 expected below.
    player.CashContract = Running("C_2", 1, 1000, static_cast<std::uint32_t>(nowSeconds - 600));
    // The same contract is tried with the gate off and then on, so the gate alone decides whether
    // a reminder is scheduled.
    for (const bool gate : {false, true}) {
        Reload(FeatureGateDataManager::Instance(),
               std::string(R"([{"id": "gate_hc_contract", "a": )") + (gate ? "true" : "false") + "}]");
        scheduled.clear();
        player.SetLocalPushNotification();
        if (!gate) {
            EXPECT_TRUE(scheduled.empty());
            continue;
        }
        ASSERT_EQ(scheduled.size(), 1u);
        // A second may pass between the claim's stamp and the check.
        EXPECT_NEAR(scheduled[0], 1200, 1);
    }
    // Nothing is due once the bag is ready, nor without a contract.
    player.CashContract->LastTimeClaimed = static_cast<std::uint32_t>(nowSeconds - 4000);
    scheduled.clear();
    player.SetLocalPushNotification();
    // The list isn't cleared between the two calls, so the one check below covers both the ready
    // bag and the missing contract.
    player.CashContract.reset();
    player.SetLocalPushNotification();
    EXPECT_TRUE(scheduled.empty());
    // The gate table is shared by the whole process; unloading it keeps this test's gate from
    // reaching others.
    FeatureGateDataManager::Instance().Unload();
    QFPlayerData::scheduleBagReadyNotification = std::move(restore);
}

TEST_F(CashContractsTest, ContractListsApplyTheFirstUsableRecordOrLeaveNoContract) {
    // A record naming an unknown contract is logged and passed over: in the first case Gone is
    // skipped and C_1 with its 2 claims is applied. A record may also come as text holding JSON.
    // An empty list or an empty id takes the player's contract away.
    const struct Case {
        const char* reply;
        const char* contract; // "" for none
        int claims;
        bool errorLogged;
    } cases[] = {
        {R"([[3300, 0, [{"contract": "Gone", "claims": 3}, {"contract": "C_1", "start": 5, "claims": 2, "time": 9,
             "active": true}], {}]])",
         "C_1", 2, true},
        {R"([[3300, 0, [], {}]])", "", 0, false},
        {R"([[3300, 0, ["{\"contract\": \"C_2\", \"claims\": 1, \"active\": true}"], {}]])", "C_2", 1, false},
        {R"([[3305, 0, [{"contract": ""}]]])", "", 0, false},
        {R"([[3304, 0, [{"contract": "C_1", "active": true}]]])", "C_1", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Every case starts with a running contract, so a case that expects none proves that the
        // reply removed it.
        Player() = Running("C_2", 1, 1, 1);
        Engine::LogCapture capture;
        Dispatch(c.reply);
        ASSERT_EQ(Player().has_value(), *c.contract != '\0');
        if (Player()) {
            EXPECT_EQ(Player()->CashContractID, c.contract);
            EXPECT_EQ(Player()->BagCountAlreadyClaimed, c.claims);
            // An applied record must also be linked to its table row, since the schedule and the
            // interval come from there.
            EXPECT_NE(Player()->data, nullptr);
        }
        EXPECT_EQ(capture.Contains("player has an active contract which no longer exists in data! Gone"),
                  c.errorLogged);
    }
    // Another id replaces the client's copy, progress and all.
    Player() = Running("C_2", 1, 1, 1);
    Engine::LogCapture capture;
    Dispatch(R"([[3303, 0, {"contract": "C_1", "start": 7, "active": true}]])");
    EXPECT_TRUE(capture.Contains("replacing client tracked contract ID C_2 with a different one: C_1"));
    EXPECT_EQ(Player()->CashContractID, "C_1");
    // The reply gives no claim count. Merging it into the old copy would have left C_2's 1 here.
    EXPECT_EQ(Player()->BagCountAlreadyClaimed, 0);
    EXPECT_EQ(Player()->ContractStartTime, 7u);
}

// The second number of a reply is its result, and anything but 0 must stop the rest from being
// applied. Several of these replies carry an empty list, empty proposals or a newer record, each
// of which would show if it were read.
TEST_F(CashContractsTest, ARefusalChangesNeitherTheContractNorTheProposals) {
    Player() = Running("C_1", 2, 5, 9);
    // One proposal is put in place so that the empty proposals in the refused replies would be
    // noticed by clearing it.
    Offers().SyncData(Engine::Json::Parse(R"({"C_1": {}})").as_object());
    // A positive code is a refusal as well as a negative one.
    for (const char* reply : {R"([[3300, -1, [], {}]])", R"([[3301, -2901]])", R"([[3302, -2903]])",
                              R"([[3305, -1, []]])", R"([[3300, 1, [], {}]])",
                              R"([[3302, 2, null, {"contract": "C_1", "claims": 3, "active": true}]])"}) {
        Dispatch(reply);
        ASSERT_TRUE(Player().has_value()) << reply;
        // The last reply holds a complete record with 3 claims. The count must stay at 2 because
        // its result is 2.
        EXPECT_EQ(Player()->BagCountAlreadyClaimed, 2) << reply;
        EXPECT_EQ(Offers().validOffers.size(), 1u) << reply;
    }
    EXPECT_TRUE(ContractEvents().empty());
}

TEST_F(CashContractsTest, AStartAppliesTheContractAndEndsEveryProposal) {
    Offers().SyncData(Engine::Json::Parse(R"({"C_1": {"renewal": true}, "C_2": {}})").as_object());
    // Stops the test unless both proposals are there, as the empty list at the end would otherwise
    // prove nothing.
    ASSERT_EQ(Offers().validOffers.size(), 2u);
    // This reply has no proposals part, so it is the start itself that clears them, including the
    // one for the contract that wasn't started.
    Dispatch(R"([[3301, 0, {"contract": "C_1", "start": 99000, "active": true}]])");
    ASSERT_TRUE(Player().has_value());
    EXPECT_EQ(Player()->ContractStartTime, 99000u);
    EXPECT_TRUE(CashContracts::IsDropReady(*Player(), now));
    EXPECT_TRUE(Offers().validOffers.empty());
}

TEST_F(CashContractsTest, AClaimReportsItsTimingAndRefreshesTheHomeOnceWhenItFinishesTheContract) {
    // Started at 5000, claimed at 9000: available for 4000 s, the next drop a day away.
    Player() = Running("C_1", 0, 5000, 0);
    now = 9000;
    // Before any claim the drop counts as available from the start: 9000 - 5000 = 4000 seconds.
    // For later drops the time counts from the moment the interval ended.
    Dispatch(R"([[3302, 0, [], {"contract": "C_1", "start": 5000, "claims": 1, "time": 9000, "active": true}]])");
    auto events = ContractEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Param<std::string>(*events[0], "type"), "collect");
    // The package is found through the currency: C_1 uses Token_1, and Pack_Token is the package
    // that pays it out.
    EXPECT_EQ(Param<std::string>(*events[0], "game_sku"), "Pack_Token");
    EXPECT_EQ(Param<long long>(*events[0], "time_to_collect"), 4000);
    EXPECT_EQ(Param<long long>(*events[0], "timer"), kDay);
    EXPECT_EQ(Param<long long>(*events[0], "grab_bags_collected"), 1);
    EXPECT_EQ(Param<long long>(*events[0], "grab_bags_max"), 7);
    EXPECT_EQ(finishedRefreshes, 0);

    // The last drop finishes the contract: one refresh; a claim reply for a finished one, none.
    Player() = Running("C_1", 6, 5000, 9000);
    // The seventh drop was due at 9000 + 86400 = 95400. Claiming at 95410, the time in the reply,
    // gives a time to collect of 10.
    now = 9000 + kDay + 10;
    const char* last = R"([[3302, 0, [], {"contract": "C_1", "claims": 7, "time": 95410, "active": true}]])";
    Dispatch(last);
    EXPECT_EQ(finishedRefreshes, 1);
    EXPECT_EQ(Param<long long>(*ContractEvents().back(), "time_to_collect"), 10);
    EXPECT_EQ(Param<long long>(*ContractEvents().back(), "timer"), 0);
    // The same reply again finds the contract already finished. The refresh belongs to the change
    // from running to finished, so the counter stays at 1.
    Dispatch(last);
    EXPECT_EQ(finishedRefreshes, 1);

    // A granted claim whose reply carries no contract record leaves the contract as it was: only
    // the server moves it on. The claim is still reported, with the count it had.
    for (const char* reply :
         {R"([[3302, 0, []]])", R"([[3302, 0, [], null]])", R"([[3302, 0, [], [1, 2]]])"}) {
        Player() = Running("C_1", 2, 5000, 9000);
        now = 9000 + kDay;
        // Events pile up over the whole test, so each reply is measured against the number before
        // it.
        const std::size_t reported = ContractEvents().size();
        Dispatch(reply);
        ASSERT_TRUE(Player().has_value()) << reply;
        EXPECT_EQ(Player()->BagCountAlreadyClaimed, 2) << reply;
        EXPECT_EQ(Player()->LastTimeClaimed, 9000u) << reply;
        EXPECT_EQ(Player()->ContractStartTime, 5000u) << reply;
        EXPECT_TRUE(Player()->isActive) << reply;
        EXPECT_TRUE(CashContracts::IsDropReady(*Player(), now)) << reply << ": the same drop is still due";
        ASSERT_EQ(ContractEvents().size(), reported + 1) << reply;
        // The client must not count the claim by itself: the event shows the 2 claims held before,
        // not 3.
        EXPECT_EQ(Param<long long>(*ContractEvents().back(), "grab_bags_collected"), 2) << reply;
        EXPECT_EQ(finishedRefreshes, 1) << reply;
    }

    // Without a contract the claim is still reported, empty.
    Player().reset();
    Engine::LogCapture capture;
    // Gone is in no table, so the record can't create a contract, and the event goes out with a
    // maximum of 0 and no package.
    Dispatch(R"([[3302, 0, [], {"contract": "Gone"}]])");
    EXPECT_TRUE(capture.Contains("missing contract data for analytics. contract: "));
    EXPECT_EQ(Param<long long>(*ContractEvents().back(), "grab_bags_max"), 0);
    EXPECT_EQ(Param<std::string>(*ContractEvents().back(), "game_sku"), "");
}

// Absent proposals and empty proposals differ: without the part the list stays as it is, while an
// empty object clears it.
TEST_F(CashContractsTest, AnExpediteWithoutProposalsChangesOnlyTheContract) {
    Offers().SyncData(Engine::Json::Parse(R"({"C_2": {}})").as_object());
    Player() = Running("C_1", 1, 5, 9000);
    // The server moves the last claim from 9000 back to 1. The client takes the record's time as
    // given, even when it is earlier than its own.
    Dispatch(R"([[3303, 0, {"contract": "C_1", "claims": 1, "time": 1, "active": true}]])");
    EXPECT_EQ(Player()->LastTimeClaimed, 1u);
    ASSERT_EQ(Offers().validOffers.size(), 1u);
    Dispatch(R"([[3303, 0, {"contract": "C_1", "claims": 1, "time": 1, "active": true}, {}]])");
    EXPECT_TRUE(Offers().validOffers.empty());
}

TEST_F(CashContractsTest, ProposalsPutRenewalsFirstAndReloadTheSideBarOnlyWhenTheSetChanges) {
    const auto Sync = [this](const char* json) { Offers().SyncData(Engine::Json::Parse(json).as_object()); };
    Sync(R"({"C_2": {"expires": 0}, "C_1": {"renewal": true, "expires": 100500}})");
    ASSERT_EQ(Offers().validOffers.size(), 2u);
    // The reply names C_2 first; C_1 overtakes it because it is a renewal.
    EXPECT_EQ(Offers().validOffers[0].contractId, "C_1");
    EXPECT_EQ(Offers().validOffers[0].storeData.size(), 1u);
    EXPECT_TRUE(Offers().validOffers[1].storeData.empty()) << "a contract without a token has no packages";
    EXPECT_EQ(offerReloads, 1);
    // The expiry of C_1 changes here as well, yet the side bar isn't reloaded: the contract ids
    // alone are compared, whatever their order.
    Sync(R"({"C_1": {"renewal": true}, "C_2": {}})");
    EXPECT_EQ(offerReloads, 1) << "the same contracts in another order";
    Sync(R"({"C_1": {}})");
    EXPECT_EQ(offerReloads, 2);
    Sync(R"({"C_2": {}})");
    EXPECT_EQ(offerReloads, 3) << "as many proposals, another contract";

    // While a token is held nothing is proposed.
    Res().SetCurrencyInventory({{"Token_Orphan", 1}});
    // The held token has no contract row and blocks the proposals all the same. The category of
    // the currency is enough.
    Sync(R"({"C_1": {}, "C_2": {}})");
    EXPECT_TRUE(Offers().validOffers.empty());
    // Holding a token makes a start possible when no contract is present; a running contract rules
    // it out.
    EXPECT_TRUE(CashContracts::IsReadyToStartCashContract(std::nullopt));
    EXPECT_FALSE(CashContracts::IsReadyToStartCashContract(Running("C_1", 1, 5, 9)));
}

TEST_F(CashContractsTest, ProposalsExpireOnTheirSecondAndRenewalsCountDown) {
    // An expiry of 0 means none and gives the largest int as time left. With now at 100000, an
    // expiry of 100001 has one second left, and 100000 is already over.
    const struct Case {
        long long expires;
        int timeLeft;
        bool valid;
    } cases[] = {{0, 2147483647, true}, {100001, 1, true}, {100000, 0, false}, {99999, 0, false}};
    OffersDataManager::Instance().SetOffers(Engine::Json::Parse(R"([
        {"OffersID": "Offer_Contract", "OfferType": "CashContract", "HardCurrencyPackageID": "Pack_Token"},
        {"OffersID": "Offer_Plain", "HardCurrencyPackageID": "Pack_Gems"}])").as_array());
    // These refer to the manager's own entries, and the last check compares addresses, so the
    // offers must not be set again within this test.
    const OffersData& contractOffer = *OffersDataManager::Instance().GetData("Offer_Contract");
    const OffersData& plainOffer = *OffersDataManager::Instance().GetData("Offer_Plain");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expires);
        Offers().SyncData(Engine::Json::Parse(R"({"C_1": {"renewal": true, "expires": )" +
                                              std::to_string(c.expires) + "}}")
                              .as_object());
        ASSERT_EQ(Offers().validOffers.size(), 1u);
        EXPECT_EQ(Offers().validOffers[0].GetTimeLeft(), c.timeLeft);
        EXPECT_EQ(Offers().GetRenewalTimeLeft(), c.timeLeft);
        EXPECT_EQ(Offers().IsOfferValid(contractOffer), c.valid);
        EXPECT_TRUE(Offers().IsOfferValid(plainOffer));
        // Removal is stricter than validity: a proposal expiring exactly now is no longer valid
        // but stays in the list, and it is removed from the next second on.
        EXPECT_EQ(Offers().RemoveExpiredOffers(), c.expires != 0 && c.expires < now);
    }
    Offers().ClearOffers();
    EXPECT_FALSE(Offers().IsOfferValid(contractOffer)) << "no proposal for the package";
    // Without a renewal the countdown is 0, not the largest int that a renewal without expiry
    // gives.
    EXPECT_EQ(Offers().GetRenewalTimeLeft(), 0);

    // The side bar's proposal needs its offer active and in the player's segment.
    Offers().SyncData(Engine::Json::Parse(R"({"C_2": {}, "C_1": {}})").as_object());
    // The segment is still empty, so the proposals alone don't yield an offer.
    EXPECT_EQ(Offers().FindAnyValidOffer(), nullptr);
    segment = {"Offer_Contract"};
    ASSERT_NE(Offers().FindAnyValidOffer(), nullptr);
    // C_2 has no currency and so no package an offer could match. The search must go on past it to
    // C_1.
    EXPECT_EQ(Offers().FindAnyValidOffer()->contractId, "C_1");
    EXPECT_EQ(Offers().FindAnyValidOffer()->findActiveOfferData(), &contractOffer);
}

TEST_F(CashContractsTest, AClaimTellsItsDropAndBagOrItsRefusalAndAReplyWithoutItsBagIsLogged) {
    std::vector<std::string> journey;
    // The subscriber writes to the local list, so it has to be unsubscribed before the test
    // returns.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { journey.push_back(l); });
    const struct Case {
        const char* what;
        bool success;
        int code;
        bool bag;
        std::vector<std::string> lines;
        bool noBagLogged;
    } cases[] = {
        {"a drop with its bag", true, 0, true,
         {"contract claim C_1 drop 2/7", "contract bag SoftCurrency x500", "contract bag Shard_A x5"}, false},
        {"a drop whose reply lacked the bag", true, 0, false, {"contract claim C_1 drop 2/7"}, true},
        {"not due", false, -2903, true, {"contract claim C_1 refused -2903"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The contract stands as it does after the claim was applied: the count of 2 already
        // includes this drop, hence "drop 2/7".
        Player() = Running("C_1", 2, 5, 9);
        journey.clear();
        CashContracts::ClaimedDrop drop;
        drop.bagReceived = c.bag;
        if (c.bag) {
            // The refused case gets items as well, so that finding none afterwards shows they were
            // taken out.
            drop.bagItems = {{"SoftCurrency", 500}, {"Shard_A", 5}};
        }
        Engine::LogCapture capture;
        // The drop is passed by reference and changed: the call writes the outcome into it and
        // empties the items of a refused claim.
        CashContracts::FinishClaim("C_1", c.success, c.code, drop);
        EXPECT_EQ(journey, c.lines);
        EXPECT_EQ(capture.Contains("carried no bag"), c.noBagLogged);
        EXPECT_EQ(drop.succeeded, c.success);
        if (!c.success) {
            EXPECT_TRUE(drop.bagItems.empty()) << "a refused claim reveals nothing";
        }
    }
    Engine::Journey::lineLogged().Unsubscribe(token);
}

} // namespace

namespace {

TEST_F(CashContractsTest, TheCheckStartsTheFirstTokenWithAContractElseTheFirstOrphanAfterAWarning) {
    // One controller serves all the cases, so each must leave it ready for the next check.
    auto* home = Engine::GameObject::Create("home")->AddComponent<MainMenuController>();
    const char* warning = "trying to start a contract for a token with no corresponding contract data: ";
    struct Case {
        const char* what;
        std::unordered_map<std::string, int> balances;
        bool running;
        const char* started; // nullptr: nothing is started
        bool warned;
    } cases[] = {
        {"a token with a contract wins over an orphan",
         {{"Token_Orphan", 1}, {"Token_1", 1}},
         false,
         "Token_1",
         false},
        {"only an orphan: started all the same", {{"Token_Orphan", 2}}, false, "Token_Orphan", true},
        {"no balance of at least one", {{"Token_1", 0}, {"HardCurrency", 50}}, false, nullptr, false},
        {"a running contract starts nothing", {{"Token_1", 1}}, true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Res().SetCurrencyInventory(c.balances);
        // Clears the contract of the case before; a running one would keep the check from starting
        // anything.
        Player().reset();
        if (c.running) {
            Player() = Running("C_1", 1, 5000, 5000);
        }
        int finished = 0;
        // The callback captures a counter that lives for one case, so every round adds its own and
        // relies on the earlier one having left the list.
        home->CashContractCheckCallbacks.push_back([&finished] { ++finished; });
        Engine::LogCapture capture;
        home->CashContractTryAutoConsumeToken();
        EXPECT_EQ(finished, 1) << "the check finishes once on every road";
        EXPECT_EQ(capture.Contains(warning), c.warned);
        // Both tokens are looked for in the log, which proves not just which one was started but
        // also that the other was not.
        for (const char* token : {"Token_1", "Token_Orphan"}) {
            // The null test has to come first, since a std::string must not be built from a null
            // pointer.
            const bool started = c.started && std::string(c.started) == token;
            EXPECT_EQ(capture.Contains(std::string("the start of ") + token), started) << token;
        }
    }
}

} // namespace
