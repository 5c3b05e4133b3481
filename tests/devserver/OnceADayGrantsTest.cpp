// The grants the server pays once a day (the login calendar, the daily gacha token, a daily
// mission's rung, a cash contract's daily drop) pay each day once, whichever way the server clock
// is moved: back a day, forth again, to and fro across midnight.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "engine/util/Json.h"

namespace {

using namespace std::chrono;
using Form = std::map<std::string, std::string>;

constexpr sys_days kDec28 = sys_days(2026y / December / 28);
constexpr sys_days kDec29 = sys_days(2026y / December / 29);
constexpr sys_days kDec30 = sys_days(2026y / December / 30);

class OnceADayGrants : public DevserverTest::SignedSession {
protected:
    OnceADayGrants() {
        options.clock = std::make_shared<Devserver::Clock>(kDec29 + 10h);
        Serve();
    }

public:

    int nonce = 0;
    std::string Nonce() { return "n" + std::to_string(++nonce); }

    // Whether the reply is a grant: its first message the inventory update, answered without error.
    static bool Paid(const Engine::Json::Array& reply) {
        return !reply.empty() && reply.at(0).at(0) == 9000 && reply.at(0).at(1) == 0;
    }
    bool DailyReward() { return Paid(Post("/qf_userdata/get_daily_rewards/", {{"unique_nonce", Nonce()}})); }
    bool GachaToken() { return Paid(Post("/qf_userdata/get_daily_gacha_token/", {{"unique_nonce", Nonce()}})); }
    // A won race, then the daily mission's rung claimed.
    bool DailyMission() {
        Post("/qf_match/match/start_match/", DevserverTest::FirstRaceStartForm());
        Form end = DevserverTest::FirstRaceWonEndForm(
            R"({"playerScore":1,"opponentScore":-1,"bestTime":50,"trackDrops":"{}",)"
            R"("perfectJumps":0,"perfectDrifts":0,"slimeBoosts":0})");
        end["unique_nonce"] = Nonce();
        Post("/qf_match/match/end_match/", end);
        return Paid(Post("/qf_rules_events/claim_milestone_reward/",
                         {{"event_id", "MIS_DailyWin"}, {"unique_nonce", Nonce()}}));
    }
    // The daily contract's next drop (the contract started on the first call).
    bool ContractDrop() {
        if (!started) {
            {
                std::lock_guard lock(Devserver::HoldingsLock());
                auto holdings = Devserver::LoadHoldings(server->Store(), options, "p1");
                Devserver::Member(holdings, "currency")["CashContractToken_1"] = 1;
                Devserver::SaveHoldings(server->Store(), "p1", holdings);
            }
            const auto start = Post("/qf_cashcontract/start_contract/",
                                    {{"currency_id", "CashContractToken_1"}, {"unique_nonce", Nonce()}});
            EXPECT_TRUE(Paid(start)) << Engine::Json::Write(Engine::Json::Value(start));
            started = true;
        }
        return Paid(Post("/qf_cashcontract/claim_contract_rewards/",
                         {{"contract_id", "CashContract_1"}, {"unique_nonce", Nonce()}}));
    }
    bool started = false;
};

TEST_F(OnceADayGrants, EachPaysADayOnceOnAnyClockPath) {
    using Grant = bool (OnceADayGrants::*)();
    const struct {
        const char* name;
        Grant grant;
    } grants[] = {{"daily reward", &OnceADayGrants::DailyReward},
                  {"daily gacha token", &OnceADayGrants::GachaToken},
                  {"daily mission", &OnceADayGrants::DailyMission},
                  {"contract drop", &OnceADayGrants::ContractDrop}};
    const struct {
        const char* name;
        std::vector<sys_seconds> times;
        int paid; // how many of the calls pay, for every grant
    } paths[] = {
        {"29 28 29 28 29",
         {kDec29 + 10h, kDec28 + 10h, kDec29 + 10h, kDec28 + 10h, kDec29 + 10h},
         1},
        {"to and fro across midnight",
         {kDec29 + 10h, kDec30 + 10h, kDec29 + 10h, kDec30 + 10h, kDec29 + 10h, kDec30 + 10h},
         2},
        {"a day forward at a time", {kDec29 + 10h, kDec30 + 10h, kDec30 + 34h}, 3},
        {"back by days, then past the last day paid", {kDec29 + 10h, kDec29 - 216h, kDec30 + 10h}, 2},
    };
    for (const auto& path : paths) {
        for (const auto& g : grants) {
            SCOPED_TRACE(std::string(path.name) + ": " + g.name);
            options.clock = std::make_shared<Devserver::Clock>(path.times.front());
            Serve();
            started = false;
            int paid = 0;
            std::string calls;
            for (const sys_seconds when : path.times) {
                ASSERT_TRUE(options.clock->Set(when));
                const bool granted = (this->*g.grant)();
                paid += granted;
                calls += granted ? "paid " : "- ";
            }
            EXPECT_EQ(paid, path.paid) << calls;
        }
    }
}

// The login calendar just before and after midnight: the day turns once each way.
TEST_F(OnceADayGrants, TheDailyRewardAcrossMidnightCountsTheDaysOnce) {
    const sys_seconds before = kDec30 - 1s, after = kDec30 + 1s;
    const bool expected[] = {true, true, false, false, false};
    const sys_seconds times[] = {before, after, before, after, before};
    for (std::size_t i = 0; i < std::size(times); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(options.clock->Set(times[i]));
        EXPECT_EQ(DailyReward(), expected[i]);
    }
    // The day counter went on by two, not five.
    const auto reply = Post("/qf_userdata/get_daily_rewards/", {{"unique_nonce", Nonce()}});
    EXPECT_EQ(reply.back().at(2), Engine::Json::Parse("[2]"));
}

} // namespace
