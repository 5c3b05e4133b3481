// A returning player buys ten loot-box pulls with gems against the devserver
// (scripts/journeys/gacha.txt): the hub lists the boxes, the drop rates are the table's weights and
// add up to the whole, "BUY x10" sends one pull of ten, the server's ten rewards are told in reveal
// order and the gems drop by the pack's price. A second fresh server and device with the same seed
// draws the same ten, and the server's record holds one pull of ten charged once. A second script
// (scripts/journeys/gacha-reveal.txt) watches the whole reveal and goes on to the roster.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPackPrice = 270;

struct Played {
    std::vector<std::string> lines;
    std::vector<std::string> rewards;
    std::string player;
    long long gemsBefore = 0;
    Engine::Json::Value after;
};

Played Play(const std::string& prefix, bool pictured, const std::string& scriptName = "gacha.txt") {
    Played played;
    E2e::JourneyRun journey(prefix, 500);
    if (journey.scratch.path().empty()) {
        ADD_FAILURE() << "no scratch folder";
        return played;
    }
    const fs::path data = journey.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::SetNewPlayerCurrency(data, "HardCurrency", 1000);
    journey.options.dataDir = data;
    {
        Testing::TestDevserver server(journey.options);
        played.player = journey.FirstRun(server.Url());
        if (played.player.empty()) {
            return played;
        }
        played.gemsBefore =
            E2e::HoldingsAmount(Engine::Json::Parse(server.Store().Get("holdings:" + played.player).value_or("{}")),
                                "HardCurrency");
        const fs::path script = E2e::JourneyRun::Script(scriptName);
        const E2e::RunResult run = pictured ? journey.PlayPictured(server.Url(), script) : journey.Play(server.Url(), script);
        EXPECT_EQ(run.status, 0) << run.out;
        played.lines = Testing::SplitLines(run.out);
    }
    for (const std::string& line : played.lines) {
        if (line.starts_with("gacha reward ")) {
            played.rewards.push_back(line);
        }
    }
    Devserver::Store store(journey.database.string());
    played.after = Engine::Json::Parse(store.Get("holdings:" + played.player).value_or("{}"));
    if (pictured && scriptName == "gacha.txt") {
        E2e::ExpectPictured(journey.pictures, {"frontEnd_gacha_main", "frontEnd_gacha_details",
                                               "frontEnd_gacha_weightList", "frontEnd_gacha_table",
                                               "frontEnd_gacha_result", "reveal-box", "reveal-item-"});
    }
    return played;
}

// The weight of each item of a table, pools expanded, from the sample data.
std::map<std::string, long long> TableWeights(const std::string& table) {
    std::map<std::string, long long> weights;
    std::vector<std::string> pools;
    const Engine::Json::Value weightRows = E2e::BlueprintTable("db_GachaWeights.json");
    for (const auto& row : weightRows.as_array()) {
        const auto& r = row.as_object();
        const auto* weight = r.if_contains(table);
        if (!weight || !weight->is_number() || weight->to_number<long long>() < 1) {
            continue;
        }
        const std::string item(r.at("ItemID").as_string());
        if (item.starts_with("GachaPools")) {
            pools.push_back(item);
        } else {
            weights[item] += weight->to_number<long long>();
        }
    }
    const Engine::Json::Value poolRows = E2e::BlueprintTable("db_GachaPoolsV2.json");
    for (const auto& row : poolRows.as_array()) {
        const auto& r = row.as_object();
        if (std::find(pools.begin(), pools.end(), std::string(r.at("id").as_string())) == pools.end()) {
            continue;
        }
        for (const auto& drop : r.at("drops").as_array()) {
            const auto& d = drop.as_object();
            const auto* poster = d.if_contains("Poster");
            const std::string item(poster ? poster->as_string() : d.at("Skin").as_string());
            weights[item] += d.at("weight").to_number<long long>();
        }
    }
    return weights;
}

TEST(GachaJourney, TenPullsForGemsAreDrawnByTheServerChargedOnceAndDrawnAgainAlikeAtTheSameSeed) {
    const Played first = Play("quillfen-gacha", true);
    ASSERT_FALSE(first.player.empty());
    const auto& lines = first.lines;

    // The drop rates: one row per item of the table, each its share of the weights.
    const std::map<std::string, long long> weights = TableWeights("GachaWeights_1");
    long long total = 0;
    for (const auto& [item, weight] : weights) {
        total += weight;
    }
    int percentSum = 0;
    std::size_t rows = 0;
    for (const std::string& line : lines) {
        if (!line.starts_with("gacha rate ")) {
            continue;
        }
        const std::vector<std::string> words = E2e::Words(line);
        ASSERT_GE(words.size(), 4u) << line;
        const auto weight = weights.find(words[2]);
        ASSERT_NE(weight, weights.end()) << line;
        const double share = 100.0 * double(weight->second) / double(total);
        const std::string expected = share < 1.0 ? "< 1 %" : std::to_string(int(std::lround(share))) + " %";
        EXPECT_EQ(line, "gacha rate " + words[2] + " " + expected);
        percentSum += share < 1.0 ? 0 : int(std::lround(share));
        ++rows;
    }
    EXPECT_EQ(rows, weights.size());
    EXPECT_NEAR(percentSum, 100, double(rows) / 2 + 1) << "the rows add up to the whole within rounding";

    // The pull buttons show the currency the pull is paid in (gems); the box's table offers ten at a
    // tenth off twice, and each offer has its button.
    EXPECT_GE(E2e::CountOf(lines, "gacha button BUY x10 HardCurrency " + std::to_string(kPackPrice)), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "gacha button BUY x10 SoftCurrency"), 0u) << "no pull of gems shows coins";
    // Each filling of the box's buttons (at its details and at each refresh) shows both tens.
    EXPECT_EQ(E2e::CountOf(lines, "gacha button BUY x10 "),
              2 * (E2e::CountOf(lines, "gacha details GachaEvents_1") +
                   E2e::CountOf(lines, "gacha details refresh GachaEvents_1")));

    EXPECT_EQ(E2e::CountOf(lines, "gacha pull GachaEvents_1 amount 10 token 0 "), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "request qf_gacha/r7/open_gacha/"), 1u);
    ASSERT_EQ(first.rewards.size(), 10u) << testing::PrintToString(lines);

    // The gems the pull cost, less any the draw gave back.
    long long gemsWon = 0;
    for (const std::string& reward : first.rewards) {
        const std::vector<std::string> words = E2e::Words(reward);
        if (words.size() >= 4 && words[2] == "HardCurrency") {
            gemsWon += std::stoll(words[3]);
        }
    }
    const long long gemsAfter = first.gemsBefore - kPackPrice + gemsWon;
    EXPECT_EQ(first.gemsBefore, 1000);
    EXPECT_EQ(gemsAfter, 730) << "the sample box gives no gems back";
    EXPECT_EQ(E2e::CountOf(lines, "balance changed HardCurrency " + std::to_string(gemsAfter)), 1u);
    EXPECT_EQ(E2e::HoldingsAmount(first.after, "HardCurrency"), gemsAfter);
    const auto& record = first.after.as_object().at("gacha").as_object().at("events").as_object().at("GachaEvents_1").as_object();
    EXPECT_EQ(record.at("opens").to_number<long long>(), 1);
    EXPECT_EQ(record.at("pulls").to_number<long long>(), 10);
    EXPECT_EQ(record.at("spent").as_object().at("HardCurrency").to_number<long long>(), kPackPrice);

    // The box was tapped open and the reveal skipped at its first reward to the same results.
    EXPECT_EQ(E2e::CountOf(lines, "reveal start 10"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "reveal box"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "reveal skip"), 1u);
    EXPECT_LT(E2e::CountOf(lines, "reveal item "), 10u);
    EXPECT_EQ(E2e::CountOf(lines, "gacha result "), 10u);

    // The loot table's racer opens the racer's poster with what a pull of the box gives of it.
    EXPECT_EQ(E2e::CountOf(lines, "poster pull GachaEvents_1 stars 1-1 convert 5"), 1u) << testing::PrintToString(lines);
    EXPECT_LT(E2e::IndexOf(lines, "poster show Poster_2 best"), E2e::IndexOf(lines, "poster pull GachaEvents_1 "));

    // The same seed on a fresh server and device draws the same ten.
    const Played second = Play("quillfen-gacha-again", false);
    EXPECT_EQ(second.rewards, first.rewards);
}

// The whole reveal watched to its end: every reward comes through the tray in the order told at
// the pull (a racer's new poster before the racer's duplicates and shards), the results list the
// same ten, and the roster opens from them.
TEST(GachaJourney, TheRevealShowsEveryRewardInOrderAndTheResultsLeadToTheRoster) {
    const Played played = Play("quillfen-gacha-reveal", true, "gacha-reveal.txt");
    ASSERT_FALSE(played.player.empty());
    const auto& lines = played.lines;
    ASSERT_EQ(played.rewards.size(), 10u) << testing::PrintToString(lines);
    std::vector<std::string> revealed;
    std::multiset<std::string> results;
    bool rosterAfterResults = false;
    for (const std::string& line : lines) {
        const std::vector<std::string> words = E2e::Words(line);
        if (line.starts_with("reveal item ") && words.size() >= 5) {
            revealed.push_back(words[2] + " " + words[3]);
        } else if (line.starts_with("gacha result ") && words.size() >= 4) {
            results.insert(words[2] + " " + words[3]);
        } else if (line == "screen push frontEnd_roster_hub") {
            rosterAfterResults = !results.empty();
        }
    }
    std::vector<std::string> told;
    for (const std::string& reward : played.rewards) {
        const std::vector<std::string> words = E2e::Words(reward);
        told.push_back(words[2] + " " + words[3]);
    }
    EXPECT_EQ(revealed, told) << "the tray shows the regrouped order";
    EXPECT_EQ(results, std::multiset<std::string>(told.begin(), told.end()));
    EXPECT_EQ(E2e::CountOf(lines, "reveal end"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "reveal skip"), 0u);
    EXPECT_TRUE(rosterAfterResults);
    // Each racer whose poster came new stands among the roster's cards.
    std::map<std::string, std::string> recruits;
    const Engine::Json::Value posters = E2e::BlueprintTable("db_Poster.json");
    for (const auto& row : posters.as_array()) {
        const auto& r = row.as_object();
        if (const auto* character = r.if_contains("WrestlerToUnlock")) {
            recruits[std::string(r.at("PosterID").as_string())] = std::string(character->as_string());
        }
    }
    std::size_t newRacers = 0;
    for (const std::string& reward : played.rewards) {
        const std::vector<std::string> words = E2e::Words(reward);
        const auto recruit = words.size() >= 5 ? recruits.find(words[2]) : recruits.end();
        if (recruit != recruits.end() && words[4] == "New") {
            ++newRacers;
            EXPECT_GT(E2e::CountOf(lines, "roster card " + recruit->second + " "), 0u) << recruit->second;
        }
    }
    EXPECT_GT(newRacers, 0u) << "the seeded draw gives a new racer";
}

} // namespace
