// The login calendar: one grant per server day, the day counted on from the player's first call,
// the rewards granted by the server (the inventory update first) and never twice in a day.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "DevserverTestUtil.h"
#include "devserver/Clock.h"
#include "devserver/DailyRewardRoutes.h"
#include "devserver/EconomyRoutes.h"
#include "engine/util/Json.h"

namespace {

using namespace std::chrono;

class DailyRewardRoutes : public DevserverTest::SignedSession {
protected:
    DailyRewardRoutes() {
        // The server that the base constructor started lacks this clock, hence the second Serve.
        options.clock = std::make_shared<Devserver::Clock>(kStart);
        Serve();
    }
    // Ten in the morning leaves 14 hours to midnight. The 13 hours advanced in the first test stay
    // within the day, and the 3600 seconds after them reach the next one.
    static constexpr sys_seconds kStart = sys_days(2026y / December / 29) + 10h;

    Engine::Json::Array Daily() { return Post("/qf_userdata/get_daily_rewards/", {}); }
    // Reads through the server's own loader, so the balance includes what a player holds before
    // the first call. A currency not held counts as 0.
    long long Balance(const char* currency) {
        const auto holdings = Devserver::LoadHoldings(server->Store(), options, "p1");
        const auto* held = holdings.at("currency").as_object().if_contains(currency);
        return held ? held->as_int64() : 0;
    }
};

TEST_F(DailyRewardRoutes, TheFirstCallOfEachServerDayGrantsThatDayOnce) {
    const long long soft = Balance("SoftCurrency");
    const long long hard = Balance("HardCurrency");
    const auto first = Daily();
    // A call that grants sends two messages: 9000 with the new balances, then 3080 with the day's
    // number followed by its rewards.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first.at(0).at(0), 9000);
    EXPECT_EQ(first.at(0).at(2).at("Currency").at("HardCurrency"), hard + 5);
    EXPECT_EQ(first.at(1).at(0), 3080);
    EXPECT_EQ(first.at(1).at(1), 0);
    EXPECT_EQ(first.at(1).at(2), Engine::Json::Parse(R"([1, "HardCurrency:5"])")) << "the counter starts at 0";
    EXPECT_EQ(Balance("HardCurrency"), hard + 5);

    // Later the same day: the day alone, nothing granted.
    ASSERT_TRUE(options.clock->Advance(hours(13)));
    // Without a grant the 9000 message is left out, and the list holds the day's number alone.
    const auto again = Daily();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.at(0).at(0), 3080);
    EXPECT_EQ(again.at(0).at(2), Engine::Json::Parse("[1]"));
    EXPECT_EQ(Balance("HardCurrency"), hard + 5);

    // Midnight: the next day of the table. A clock moved on by days still counts one day a call.
    const struct {
        // The soft and hard columns are totals since before the first call, not the grant of one
        // day: hard 5 + 10 = 15, soft 200 + 250 = 450.
        long long advance;
        const char* list;
        long long soft, hard;
    } days[] = {
        {3600, R"([2, "HardCurrency:10"])", 0, 15},
        {86400, R"([3, "SoftCurrency:200"])", 200, 15},
        {5 * 86400, R"([4, "SoftCurrency:250"])", 450, 15},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(d.list);
        ASSERT_TRUE(options.clock->Advance(seconds(d.advance)));
        // The first call of the day grants and the second, on the next line, does not. Both are
        // read with back() because the calendar message comes last whether or not an inventory
        // update precedes it. In the last row the clock jumps five days, yet the count goes from 3
        // to 4.
        EXPECT_EQ(Daily().back().at(2), Engine::Json::Parse(d.list));
        EXPECT_EQ(Daily().back().at(2).as_array().size(), 1u) << "the second call of the day";
        EXPECT_EQ(Balance("SoftCurrency"), soft + d.soft);
        EXPECT_EQ(Balance("HardCurrency"), hard + d.hard);
    }
}

TEST_F(DailyRewardRoutes, ADayOfSeveralRowsGrantsThemAllAndADayPastTheTableGrantsNothing) {
    EXPECT_EQ(Devserver::DailyRewardsOfDay(options, 5),
              (std::vector<std::pair<std::string, long long>>{{"HardCurrency", 10}, {"SoftCurrency", 100}}))
        << "the row \"^\" adds to the day before";
    EXPECT_EQ(Devserver::DailyRewardsOfDay(options, 6),
              (std::vector<std::pair<std::string, long long>>{{"HardCurrency", 20}, {"SoftCurrency", 500}}));
    EXPECT_TRUE(Devserver::DailyRewardsOfDay(options, 7).empty());
    // Six calls, each followed by a move of one day, use up days 1 to 6, so the next call is the
    // first of day 7.
    for (int day = 1; day < 7; ++day) {
        Daily();
        ASSERT_TRUE(options.clock->Advance(hours(24)));
    }
    const long long soft = Balance("SoftCurrency");
    const auto past = Daily();
    ASSERT_EQ(past.size(), 1u) << "no update without a grant";
    // The count still goes on to 7 although the table has no rewards for that day.
    EXPECT_EQ(past.at(0).at(2), Engine::Json::Parse("[7]"));
    EXPECT_EQ(Balance("SoftCurrency"), soft);
}

TEST_F(DailyRewardRoutes, CellsThatAreNoRewardAreLeftOutAndAnUnsignedCallIsRefusedInItsType) {
    DevserverTest::ScratchDir scratch;
    // The table is replaced in a copy of the data, so the sample files stay unchanged for other
    // tests.
    ServeDataCopy(scratch, [](const std::filesystem::path& data) {
        std::ofstream(data / "blueprints" / "db_DailyReward.json") << R"([
            {"ID": "1", "Reward1": "SoftCurrency:x", "Reward2": ":5", "Reward3": "SoftCurrency:-3",
             "Reward4": "HardCurrency"}])";
    });
    // A cell without an amount counts as 1. The cells with a text amount, no name or a negative
    // amount are dropped, and they do not spoil the rest of the row.
    EXPECT_EQ(Devserver::DailyRewardsOfDay(options, 1),
              (std::vector<std::pair<std::string, long long>>{{"HardCurrency", 1}}));

    // Sent by hand because Post would add the signature. The cookie names a valid session, so the
    // missing signature is what gets the call refused.
    httplib::Headers headers{{"Cookie", "qf_session=N1"}};
    auto res = DevserverTest::Client(server->Port())
                   .Post("/qf_userdata/get_daily_rewards/", headers, "unique_nonce=u1",
                         "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    const auto refused = Engine::Json::Parse(res->body).as_object();
    // The refusal keeps the type 3080 and shows itself by a negative code.
    EXPECT_EQ(refused.at("data").at(0).at(0), 3080);
    EXPECT_LT(refused.at("data").at(0).at(1).as_int64(), 0);
    // The refused call did not use up the day: the first signed one still gets day 1 and its
    // reward.
    EXPECT_EQ(Daily().back().at(2), Engine::Json::Parse(R"([1, "HardCurrency:1"])")) << "the day is still to come";
}

// The machine's clock would turn the day whenever a run crosses midnight.
class DailyRewardMachineClock : public DevserverTest::SignedSession {};

// Served from the default options, with no clock chosen. The reply is the calendar message alone,
// with day 0 and no rewards.
TEST_F(DailyRewardMachineClock, WithoutASettableClockTheCalendarGrantsNothing) {
    const auto reply = Post("/qf_userdata/get_daily_rewards/", {});
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply.at(0).at(2), Engine::Json::Parse("[0]"));
}

} // namespace
