// Buying open a bag the last match left locked: only after a win, only a bag that match left
// locked, once, at the table's price, in one change with the reward drawn from the quest's loot;
// every refusal charges nothing and a repeated nonce gets the first reply.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using Form = std::map<std::string, std::string>;
constexpr const char* kOpen = "/qf_match/match/open_locked_loot_box/";

class LockedLootBoxRoutes : public DevserverTest::SignedSession {
protected:
    static std::string Stats() {
        return R"({"playerScore":2,"opponentScore":-1,"bestTime":48.5,"trackDrops":"{\"SoftCurrency\":\"[0,12]\"}","perfectJumps":1,"perfectDrifts":0,"slimeBoosts":2})";
    }
    // Plays the first campaign race to its end: a win with the stars given, or a loss.
    void PlayMatch(bool win, int stars) {
        ASSERT_EQ(Code(Post("/qf_match/match/start_match/", DevserverTest::FirstRaceStartForm())), 0);
        Form end = DevserverTest::FirstRaceWonEndForm(Stats());
        end["win"] = win ? "1" : "0";
        end["stars"] = std::to_string(stars);
        ASSERT_EQ(Code(Post("/qf_match/match/end_match/", end)), 0);
    }
    Engine::Json::Array Open(int box, const std::string& nonce = "") {
        Form form{{"box_index", std::to_string(box)}, {"total_opponent_talent", "0"}};
        if (!nonce.empty()) {
            form["unique_nonce"] = nonce;
        }
        return Post(kOpen, form);
    }
    long long Hard() {
        return Devserver::LoadHoldings(server->Store(), options, "p1").at("currency").as_object().at("HardCurrency").as_int64();
    }
    static long long Code(const Engine::Json::Array& reply) { return reply.back().as_array().at(1).as_int64(); }
    static long long Type(const Engine::Json::Array& reply) { return reply.back().as_array().at(0).as_int64(); }
    // The reward the reply's open message names.
    static std::string Item(const Engine::Json::Array& reply) {
        return Devserver::TextOf(reply.back().as_array().at(2).as_array().at(0).as_object(), "item_id");
    }
    // A data copy whose first quest's loot is the given list and whose bags cost cost2 and cost3.
    void ServeWith(const DevserverTest::ScratchDir& scratch, const std::string& loot, const std::string& cost2,
                   const std::string& cost3) {
        ServeDataCopy(scratch, [&](const std::filesystem::path& data) {
            const auto rulesFile = data / "devserver" / "match" / "rules.json";
            auto rules = Devserver::ReadJsonFile(rulesFile)->as_object();
            rules["quests"].as_object()["Q_B1_CH1_N1"].as_object()["loot"] = *Engine::Json::TryParse(loot);
            std::ofstream(rulesFile) << Engine::Json::Write(rules);
            const auto paramsFile = data / "blueprints" / "db_MiscParams.json";
            auto params = Devserver::ReadJsonFile(paramsFile)->as_array();
            for (auto& row : params) {
                const std::string name = Devserver::TextOf(row.as_object(), "Parameter");
                if (name == "Loot2OpenCost" || name == "Loot3OpenCost") {
                    row.as_object()["Value"] = name == "Loot2OpenCost" ? cost2 : cost3;
                }
            }
            std::ofstream(paramsFile) << Engine::Json::Write(params);
        });
    }
};

TEST_F(LockedLootBoxRoutes, ALockedBagOfAWinIsBoughtOnceAtItsPriceWithTheQuestsLoot) {
    PlayMatch(true, 1);
    const long long before = Hard();
    const auto reply = Open(1, "open-1");
    // The balances first, then the opening with its reward.
    ASSERT_EQ(reply.size(), 2u) << Engine::Json::Write(reply);
    EXPECT_EQ(reply[0].as_array().at(0), 9000);
    EXPECT_EQ(Type(reply), 8005);
    EXPECT_EQ(Code(reply), 0);
    const auto& reward = reply[1].as_array().at(2).as_array().at(0).as_object();
    EXPECT_EQ(reward.at("item_id"), "HardCurrency");
    EXPECT_EQ(reward.at("amount"), 5);
    // The sample price of the second bag is 20, and the reward's 5 come back in the same change.
    EXPECT_EQ(reply[0].as_array().at(2).as_object().at("Currency").as_object().at("HardCurrency"), before - 20 + 5);
    EXPECT_EQ(Hard(), before - 20 + 5);

    // The same nonce again: the first reply, nothing charged twice.
    EXPECT_EQ(Open(1, "open-1"), reply);
    EXPECT_EQ(Hard(), before - 15);
    // A new purchase of the same bag is refused.
    const auto again = Open(1, "open-2");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(Type(again), 8005);
    EXPECT_EQ(Code(again), -35);
    EXPECT_EQ(Hard(), before - 15);
    // The other locked bag is still for sale, at its own price.
    EXPECT_EQ(Code(Open(2)), 0);
    EXPECT_EQ(Hard(), before - 15 - 40 + 5);
}

TEST_F(LockedLootBoxRoutes, RefusalsAnswerTheOpenMessageAndChargeNothing) {
    DevserverTest::ScratchDir scratch;
    ServeWith(scratch, R"([{"item_id":"HardCurrency","amount":5}])", "HardCurrency:20", "HardCurrency:1000");
    const struct {
        const char* what;
        bool win;
        int stars;
        bool startAnother;
        std::string box;
        long long code;
    } cases[] = {
        {"a bag the win opened", true, 1, false, "0", -2901},
        {"a bag beyond the star slots", true, 1, false, "3", -2901},
        {"a negative bag", true, 1, false, "-1", -2901},
        {"a bag index that is no number", true, 1, false, "one", -34},
        {"every bag open after three stars", true, 3, false, "2", -2901},
        {"a lost match", false, 0, false, "1", -2030},
        {"another match started since", true, 1, true, "1", -2030},
        {"a price above the balance", true, 1, false, "2", -2090},
    };
    for (const auto& c : cases) {
        PlayMatch(c.win, c.stars);
        if (c.startAnother) {
            ASSERT_EQ(Code(Post("/qf_match/match/start_match/", DevserverTest::FirstRaceStartForm())), 0);
        }
        const auto holdings = Devserver::LoadHoldings(server->Store(), options, "p1");
        const auto reply = Post(kOpen, {{"box_index", c.box}});
        ASSERT_EQ(reply.size(), 1u) << c.what;
        EXPECT_EQ(Type(reply), 8005) << c.what;
        EXPECT_EQ(Code(reply), c.code) << c.what;
        EXPECT_EQ(Devserver::LoadHoldings(server->Store(), options, "p1"), holdings) << c.what;
        if (c.startAnother) {
            ASSERT_EQ(Code(Post("/qf_match/match/end_match/", DevserverTest::FirstRaceWonEndForm(Stats()))), 0);
        }
    }
    // Before any match there is nothing to open.
    options.dataDir = Testing::TestDevserver::DefaultOptions().dataDir;
    Serve();
    EXPECT_EQ(Code(Post(kOpen, {{"box_index", "1"}})), -2030);
}

TEST_F(LockedLootBoxRoutes, TheRewardIsDrawnFromTheQuestsLootByThePlayersAndTheMatchsStream) {
    DevserverTest::ScratchDir scratch;
    ServeWith(scratch,
              R"([{"item_id":"HardCurrency","amount":5},{"item_id":"SoftCurrency","amount":7},)"
              R"({"item_id":"SimTicket","amount":1,"weight":2}])",
              "HardCurrency:1", "HardCurrency:1");
    auto draws = [&] {
        std::vector<std::string> items;
        for (int match = 0; match < 6; ++match) {
            PlayMatch(true, 1);
            for (int box : {1, 2}) {
                const auto reply = Open(box);
                EXPECT_EQ(Code(reply), 0);
                items.push_back(Item(reply));
            }
        }
        return items;
    };
    const auto first = draws();
    const std::set<std::string> distinct(first.begin(), first.end());
    EXPECT_GT(distinct.size(), 1u) << "each bag of each match draws on its own";
    for (const auto& item : distinct) {
        EXPECT_TRUE(item == "HardCurrency" || item == "SoftCurrency" || item == "SimTicket") << item;
    }
    // A fresh store (the test's lives in memory) at the same seed draws the same sequence.
    Serve();
    EXPECT_EQ(draws(), first);
}

} // namespace
