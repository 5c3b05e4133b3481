// A returning player who holds a contract token against the devserver
// (scripts/journeys/cash-contract.txt, then scripts/journeys/cash-contract-later.txt): the home's
// contract check starts the contract with the token, the first drop's bag opens in the bag popup's
// contract mode and is claimed at once with its bag revealed, a second claim at once is refused as
// not due, and once the server's clock has moved a day the second drop comes. The bag items and
// the first drop's bonus reach the balances once, and the token is spent once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;

constexpr const char* kToken = "CashContractToken_1";

// The gems the sample calendar grants on the day a run's first home shows (days 1 and 2 give 5 and
// 10), so that the balances below count the contract's drops alone.
long long CalendarGems(const std::vector<std::string>& lines) {
    for (const auto& [day, gems] : {std::pair{"daily reward day 1 ", 5LL}, std::pair{"daily reward day 2 ", 10LL}}) {
        if (E2e::CountOf(lines, day) > 0) {
            return gems;
        }
    }
    return 0;
}

long long Amount(const Engine::Json::Object& holdings, const std::string& currency) {
    const auto* balances = holdings.if_contains("currency");
    const auto* value = balances && balances->is_object() ? balances->as_object().if_contains(currency) : nullptr;
    return value ? value->to_number<long long>() : 0;
}

// The bag items the run revealed, by currency.
std::map<std::string, long long> Revealed(const std::vector<std::string>& lines) {
    std::map<std::string, long long> items;
    for (std::size_t at : E2e::IndicesOf(lines, "contract bag ")) {
        const std::vector<std::string> words = E2e::Words(lines[at]);
        items[words.at(2)] += std::stoll(words.at(3).substr(1));
    }
    return items;
}

TEST(CashContractJourney, AHeldTokenStartsAContractWhoseDropsComeOnePerIntervalOfTheServersClock) {
    E2e::JourneyRun run("quillfen-cash-contract", 400);
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    if (player.empty()) {
        return;
    }
    // The token, given once the first run is over.
    Engine::Json::Object before = Devserver::LoadHoldings(server.Store(), run.options, player);
    before["currency"].as_object()[kToken] = 1;
    Devserver::SaveHoldings(server.Store(), player, before);

    const E2e::RunResult first = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("cash-contract.txt"));
    ASSERT_EQ(first.status, 0) << first.out;
    const auto lines = Testing::SplitLines(first.out);
    EXPECT_EQ(E2e::CountOf(lines, "request qf_cashcontract/start_contract/"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "contract start CashContract_1"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "contract claim CashContract_1 drop 1/7"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "contract claim CashContract_1 refused -2903"), 1u);
    EXPECT_LT(E2e::IndexOf(lines, "contract bag "), E2e::IndexOf(lines, "contract claim CashContract_1 refused"));
    // The bag popup opened on the drop in its contract mode, revealed what the claim brought, and
    // its close showed the running contract.
    EXPECT_EQ(E2e::CountOf(lines, "grabbag GB_Token mode CashContractBag"), 2u);
    EXPECT_EQ(E2e::CountOf(lines, "grabbag item "), E2e::CountOf(lines, "contract bag "));
    EXPECT_LT(E2e::IndexOf(lines, "grabbag results "), E2e::IndexOf(lines, "contract screen active CashContract_1"));
    E2e::ExpectPictured(run.pictures, {"frontEnd_cash_contract_details", "frontEnd_grabBag"});

    const Engine::Json::Object afterFirst = Devserver::LoadHoldings(server.Store(), run.options, player);
    EXPECT_EQ(Amount(afterFirst, kToken), 0) << "the token is spent once";
    const std::map<std::string, long long> firstBag = Revealed(lines);
    ASSERT_FALSE(firstBag.empty()) << first.out;
    for (const auto& [item, amount] : firstBag) {
        // The first drop's bonus is 100 gems on top of its bag.
        const long long bonus = item == "HardCurrency" ? 100 + CalendarGems(lines) : 0;
        EXPECT_EQ(Amount(afterFirst, item), Amount(before, item) + amount + bonus) << item;
    }
    if (!firstBag.contains("HardCurrency")) {
        EXPECT_EQ(Amount(afterFirst, "HardCurrency"), Amount(before, "HardCurrency") + 100 + CalendarGems(lines));
    }

    // A day later on the server's clock, the second drop.
    ASSERT_TRUE(run.options.clock->Advance(24h));
    const E2e::RunResult later = run.Play(server.Url(), E2e::JourneyRun::Script("cash-contract-later.txt"));
    ASSERT_EQ(later.status, 0) << later.out;
    const auto laterLines = Testing::SplitLines(later.out);
    EXPECT_EQ(E2e::CountOf(laterLines, "contract claim CashContract_1 drop 2/7"), 1u);
    EXPECT_EQ(E2e::CountOf(laterLines, "request qf_cashcontract/start_contract/"), 0u)
        << "a running contract starts nothing";
    const Engine::Json::Object afterSecond = Devserver::LoadHoldings(server.Store(), run.options, player);
    const std::map<std::string, long long> secondBag = Revealed(laterLines);
    for (const auto& [item, amount] : secondBag) {
        const long long calendar = item == "HardCurrency" ? CalendarGems(laterLines) : 0;
        EXPECT_EQ(Amount(afterSecond, item), Amount(afterFirst, item) + amount + calendar) << item;
    }
    const auto* record = afterSecond.if_contains("cashcontract");
    ASSERT_TRUE(record && record->is_object());
    EXPECT_EQ(record->as_object().at("running").as_object().at("claims"), 2);
}

// A player the server proposes the contract to, in a segment whose offer group names the
// contract's offer (scripts/journeys/contract-offer.txt): the Offers tab lists the offer, and its
// tile opens the contract screen in its Buy mode.
TEST(CashContractJourney, AProposedContractsOfferOpensTheContractScreenToBuy) {
    E2e::JourneyRun run("quillfen-contract-offer", 400);
    const std::filesystem::path data = run.scratch.path() / "data";
    std::filesystem::copy(Testing::TestDevserver::DataDir(), data, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(data / "devserver" / "qf_cashcontract");
    std::ofstream(data / "devserver" / "qf_cashcontract" / "offers.json") << R"({"CashContract_1": {}})";
    run.options.dataDir = data;
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    std::ofstream(std::filesystem::path(run.home) / "segmentation.json")
        << R"({"OfferGroup_Store": "Offer_GemsWeek,Offer_Contract_1"})";

    const E2e::RunResult result = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("contract-offer.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    EXPECT_EQ(E2e::CountOf(lines, "contract screen buy CashContract_1"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "request qf_cashcontract/start_contract/"), 0u) << "nothing is bought by looking";
    E2e::ExpectPictured(run.pictures, {"store-tab-Offers", "frontEnd_cash_contract_details"});
}

} // namespace
