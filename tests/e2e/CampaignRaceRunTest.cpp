// A campaign race from the front end's race tile, end to end against a development server: the
// pre-race screen, the race, the finish screen with its XP and rewards, and the way back, where the
// server's balances and campaign record have changed by its rules and the league's tile shows the
// new best time. The next race, against faster rivals and without a good start, is lost with no
// stars and grants nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "devserver/CampaignRecord.h"
#include "devserver/EconomyRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

// The value of "key=" in the first line that starts with prefix; empty when there is none.
std::string ValueIn(const std::string& out, const std::string& prefix, const std::string& key) {
    const auto line = out.find(prefix);
    if (line == std::string::npos) {
        return {};
    }
    const auto end = out.find('\n', line);
    const auto at = out.find(" " + key + "=", line);
    if (at == std::string::npos || at > end) {
        return {};
    }
    const auto from = at + key.size() + 2;
    return out.substr(from, out.find_first_of(" \n", from) - from);
}

// The coins the player picked up in the race that ended at the line at end: the count of the last
// "race coin <picked>/<total>" before it (0 without one).
int CoinsPicked(const std::string& out, std::size_t end) {
    const auto at = out.rfind("\nrace coin ", end);
    return at == std::string::npos ? 0 : std::stoi(out.substr(at + 11));
}

// The player the server made for the device: the id in its game-data request.
std::string PlayerOf(const std::string& out) {
    const std::string marker = "request kq_multiplayer/multiplayer_game/";
    const auto at = out.find(marker);
    if (at == std::string::npos) {
        return {};
    }
    const auto from = at + marker.size();
    return out.substr(from, out.find('/', from) - from);
}

class CampaignRaceRun : public ::testing::Test {
protected:
    CampaignRaceRun()
        : scratch("quillfen-campaign-race"),
          options([this] {
              auto o = Testing::TestDevserver::DefaultOptions();
              o.dataDir = E2e::DataSkippingTheFirstRace(scratch.path());
              return o;
          }()),
          server(options) {}

    Engine::Json::Object Holdings(const std::string& player) {
        return Devserver::LoadHoldings(server.Store(), options, player);
    }
    Engine::Json::Object QuestRecord(const std::string& player, const std::string& quest) {
        const auto record = Devserver::Campaign::Load(server.Store(), options, player);
        return record.at("difficulties").at("0").at("B1_CH1").at("quests").at(quest).as_object();
    }
    static long long Amount(const Engine::Json::Object& holdings, const char* currency) {
        const auto* value = holdings.at("currency").as_object().if_contains(currency);
        return value ? value->to_number<long long>() : 0;
    }

    E2e::ScratchDir scratch;
    Devserver::ServerOptions options;
    Testing::TestDevserver server;
};

TEST_F(CampaignRaceRun, TheTileRaceIsWonAndRewardedThenTheNextIsLostAndGrantsNothing) {
    ASSERT_FALSE(scratch.path().empty());
    const E2e::RunResult won = E2e::RunScript(server.Url(), scratch.path(), R"(until "scene FrontEndScene" 60
until "home ready" 20
until "screen pop UI_FrontEnd_CharacterDetails_Popup" 10
unlocked
tap "Race"
until "screen push frontEnd_battle_pve" 5
unlocked
tap "Dockside Dash"
until "screen push frontEnd_preRace" 5
unlocked
tap "Start race"
qte green
until "race result" 120
until "finish xp " 60
wait 15
tap "Continue >"
until "scene FrontEndScene" 60
until "deeplink end" 20
unlocked
)");
    ASSERT_EQ(won.status, 0) << won.out;
    const std::string& out = won.out;
    const auto at = [&](const char* line) { return out.find(line); };
    ASSERT_NE(at("prerace quest=Q_B1_CH1_N1 mode=pve racers=2 cost=ok\n"), std::string::npos) << out;
    EXPECT_LT(at("screen push frontEnd_preRace"), at("prerace start\n"));
    EXPECT_LT(at("prerace start\n"), at("race entry mode=pve quest=Q_B1_CH1_N1 racers=2"));
    EXPECT_LT(at("race entry "), at("request qf_match/match/start_match/"));
    EXPECT_LT(at("scene BattleScene"), at("race result win stars=2 "));
    // The racer's equipped engine reaches the race at its level (1 of 10: the boost's first value),
    // listed once after the karts.
    const std::string engine = "race buff 0 part:Weapon_Engine_1 Power 2.000\n";
    EXPECT_NE(at(engine.c_str()), std::string::npos) << out;
    EXPECT_EQ(out.find(engine), out.rfind(engine));
    EXPECT_LT(at("race kart 1 "), at("race buff 0 "));
    EXPECT_LT(at("race buff 0 "), at("race result win "));
    EXPECT_LT(at("race result win "), at("request qf_match/match/end_match/"));
    // The starter racer's 300 XP and the quest's 120, the rules' rewards with the coins picked up
    // summed into the soft currency tile.
    EXPECT_LT(at("request qf_match/match/end_match/"), at("finish xp 300->420 level 3->3\n"));
    const int coins = CoinsPicked(out, at("race result win "));
    for (const std::string reward : {"finish reward Weapon_Exhaust_1 1\n", "finish reward HardCurrency 5\n"}) {
        EXPECT_LT(at("finish xp "), out.find(reward)) << reward;
    }
    const std::string soft = "finish reward SoftCurrency " + std::to_string(150 + coins) + "\n";
    EXPECT_NE(out.find(soft), std::string::npos) << out;
    EXPECT_LT(out.find(soft), at("finish continue\n"));
    EXPECT_EQ(out.find("postmatch war score "), std::string::npos) << "no war score after a campaign race";
    EXPECT_LT(at("finish continue\n"), out.rfind("scene FrontEndScene"));

    const std::string player = PlayerOf(out);
    ASSERT_FALSE(player.empty());
    const auto afterWin = Holdings(player);
    EXPECT_EQ(Amount(afterWin, "SoftCurrency"), 1000 + 150 + coins);
    EXPECT_EQ(Amount(afterWin, "HardCurrency"), 55);
    EXPECT_EQ(afterWin.at("characters").as_array().at(0).as_object().at("Xp"), 420);
    const auto record = QuestRecord(player, "Q_B1_CH1_N1");
    EXPECT_EQ(record.at("stars"), 2);
    EXPECT_EQ(record.at("completed"), true);
    const std::string time = ValueIn(out, "race result win ", "time");
    ASSERT_FALSE(time.empty());
    const float bestTime = record.at("stats").at("bestTime").to_number<float>();
    EXPECT_NEAR(bestTime, std::stof(time), 0.0005f);

    // The next race of the league, against faster rivals and without a start: lost, no stars, no
    // reward; then the league's tile of the won race shows its best time and opens that race.
    char best[32];
    std::snprintf(best, sizeof best, "%.2f", double(bestTime));
    const E2e::RunResult lost =
        E2e::RunScript(server.Url(), scratch.path(), std::string(R"(until "scene FrontEndScene" 60
until "home ready" 20
unlocked
tap "Race"
until "screen push frontEnd_battle_pve" 5
unlocked
tap "Crane Corner"
until "screen push frontEnd_preRace" 5
unlocked
tap "Start race"
qte none
until "race result" 120
wait 3
tap "Exit"
until "scene FrontEndScene" 60
until "home ready" 20
unlocked
tap "Race"
until "screen push frontEnd_battle_pve" 5
unlocked
tap "Best: )") + best + R"("
until "prerace quest=Q_B1_CH1_N1 " 5
)");
    ASSERT_EQ(lost.status, 0) << lost.out;
    const std::string& again = lost.out;
    EXPECT_NE(again.find("prerace quest=Q_B1_CH1_N2 mode=pve racers=3 cost=ok\n"), std::string::npos) << again;
    EXPECT_NE(again.find("race qte Gas Fail_TooLate"), std::string::npos);
    EXPECT_LT(again.find("race result lose stars=0 "), again.find("request qf_match/match/end_match/"));
    EXPECT_EQ(again.find("finish xp "), std::string::npos) << "a lost race shows no XP";
    EXPECT_EQ(again.find("finish reward "), std::string::npos);
    EXPECT_LT(again.find("finish exit\n"), again.rfind("scene FrontEndScene"));
    EXPECT_NE(again.find("race tile Q_B1_CH1_N1 stars 2\n"), std::string::npos);
    EXPECT_NE(again.find("race tile Q_B1_CH1_N2 stars 0\n"), std::string::npos);

    EXPECT_GT(CoinsPicked(again, again.find("race result lose ")), 0) << "coins picked up, not kept";
    const auto afterLoss = Holdings(player);
    EXPECT_EQ(afterLoss.at("currency"), afterWin.at("currency")) << "nothing granted, nothing charged";
    EXPECT_EQ(afterLoss.at("weapons"), afterWin.at("weapons"));
    const auto lostRecord = QuestRecord(player, "Q_B1_CH1_N2");
    EXPECT_EQ(lostRecord.at("stars"), 0);
    EXPECT_FALSE(lostRecord.contains("completed"));
    EXPECT_EQ(QuestRecord(player, "Q_B1_CH1_N1"), record);
}

} // namespace
