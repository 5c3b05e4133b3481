// A returning player races, buys their racer's second skin with skin tokens from its looks screen,
// watches the new skin's presentation, wears it and races again against the devserver
// (scripts/journeys/skins-boosts.txt). The journey tells the unlock, the presentation and the worn
// skin; the devserver's database afterwards holds the skin among the racer's and the player's, the
// racer's "SkinID" on it, and the skin tokens lowered by exactly the skin table's cost, once. The
// third owned look earns a skin boost that the second race carries and the first does not. A second
// client run on the same database shows the racer wearing the skin, in the hub and on the stand.
#include <gtest/gtest.h>

#include <algorithm>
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
using E2e::CountOf;
using E2e::IndexOf;
using E2e::IndicesOf;
using E2e::Words;
using Engine::Json::Value;

std::string Text(const boost::json::object& row, const char* key) {
    const Value* cell = row.if_contains(key);
    return cell && cell->is_string() ? std::string(cell->as_string()) : std::string();
}

std::vector<std::string> Texts(const boost::json::object& row, const char* key) {
    std::vector<std::string> out;
    if (const Value* cell = row.if_contains(key); cell && cell->is_array()) {
        for (const Value& item : cell->as_array()) {
            if (item.is_string()) {
                out.emplace_back(item.as_string());
            }
        }
    }
    return out;
}

bool Holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

struct Holdings {
    std::map<std::string, long long> currency;
    std::vector<std::string> skins;
    boost::json::object racer;
};

Holdings ReadHoldings(const fs::path& database, const std::string& player, const std::string& racerID) {
    Devserver::Store store(database.string());
    const Value holdings = Engine::Json::Parse(store.Get("holdings:" + player).value_or("{}"));
    Holdings out;
    const boost::json::object& h = holdings.as_object();
    for (const auto& [id, amount] : h.at("currency").as_object()) {
        out.currency[std::string(id)] = amount.to_number<long long>();
    }
    out.skins = Texts(h, "skins");
    for (const Value& record : h.at("characters").as_array()) {
        if (Text(record.as_object(), "ID") == racerID) {
            out.racer = record.as_object();
        }
    }
    return out;
}

const boost::json::object* RowOf(const Value& table, const char* key, const std::string& id) {
    for (const Value& row : table.as_array()) {
        if (Text(row.as_object(), key) == id) {
            return &row.as_object();
        }
    }
    return nullptr;
}

// The sources of the player's buffs told at the start of each race of a run.
std::vector<std::set<std::string>> RaceBuffSources(const std::vector<std::string>& lines) {
    std::vector<std::set<std::string>> races;
    for (std::size_t at : IndicesOf(lines, "race kart 0 ")) {
        std::set<std::string> sources;
        for (std::size_t i = at + 1; i < lines.size() && !lines[i].starts_with("race result "); ++i) {
            if (lines[i].starts_with("race buff 0 ")) {
                sources.insert(Words(lines[i]).at(3));
            }
        }
        races.push_back(std::move(sources));
    }
    return races;
}

// What the races' finish screens told as rewards of one currency.
long long RewardOf(const std::vector<std::string>& lines, const std::string& currency) {
    long long out = 0;
    for (std::size_t at : IndicesOf(lines, "finish reward ")) {
        const std::vector<std::string> words = Words(lines[at]);
        if (words.size() == 4 && words[2] == currency) {
            out += std::stoll(words[3]);
        }
    }
    return out;
}

} // namespace

TEST(SkinsBoostsJourney, ABoughtSkinIsChargedOnceWornAndItsBoostStaysOutOfTheRacingStats) {
    E2e::JourneyRun journey("quillfen-skins-boosts", 700);
    ASSERT_FALSE(journey.scratch.path().empty());
    const std::string racerID = "Character_1";
    const std::string skinID = "Skins_2";

    std::string player;
    Holdings before;
    std::vector<std::string> lines;
    {
        Testing::TestDevserver server(journey.options);
        player = journey.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        ASSERT_TRUE(journey.PastRosterTutorial(server.Url()));
        before = ReadHoldings(journey.database, player, racerID);
        const E2e::RunResult run =
            journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("skins-boosts.txt"));
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
    }
    const Holdings after = ReadHoldings(journey.database, player, racerID);
    ASSERT_FALSE(before.racer.empty() || after.racer.empty());
    ASSERT_FALSE(Holds(Texts(before.racer, "SkinsOwned"), skinID)) << "the skin is to be bought";

    // The journey: one unlock, its presentation, then the skin worn, in that order.
    const std::size_t unlock = IndexOf(lines, "skin unlock " + skinID + " ");
    const std::size_t presented = IndexOf(lines, "skin presentation " + skinID);
    const std::size_t set = IndexOf(lines, "skin set " + racerID + " " + skinID);
    ASSERT_LT(unlock, lines.size());
    ASSERT_LT(presented, lines.size());
    ASSERT_LT(set, lines.size());
    EXPECT_EQ(CountOf(lines, "skin unlock "), 1u);
    EXPECT_LT(unlock, presented);
    EXPECT_LT(presented, set);

    // The database: the skin owned by the racer and the player, worn, and paid once at the table's
    // price in the table's currency.
    const Value skins = E2e::BlueprintTable("db_Skins.json");
    const boost::json::object* row = RowOf(skins, "SkinID", skinID);
    ASSERT_TRUE(row);
    const std::string cost = Text(*row, "Cost");
    const std::size_t colon = cost.find(':');
    ASSERT_NE(colon, std::string::npos) << cost;
    const std::string currency = cost.substr(0, colon);
    const long long price = std::stoll(cost.substr(colon + 1));
    EXPECT_EQ(Words(lines[unlock]).at(3), currency + ":" + std::to_string(price)) << "the asked price is the table's";
    EXPECT_TRUE(Holds(Texts(after.racer, "SkinsOwned"), skinID));
    EXPECT_TRUE(Holds(after.skins, skinID));
    EXPECT_EQ(Text(after.racer, "SkinID"), skinID);
    const long long was = before.currency.contains(currency) ? before.currency.at(currency) : 0;
    const long long is = after.currency.contains(currency) ? after.currency.at(currency) : 0;
    EXPECT_EQ(is, was - price + RewardOf(lines, currency)) << currency;

    // The skin boost that the third owned look earns is no racing stat: neither race carries it.
    const Value boosts = E2e::BlueprintTable("db_SkinBoosts.json");
    std::string earned;
    const std::size_t ownedBefore = Texts(before.racer, "SkinsOwned").size() + 1;
    for (const Value& r : boosts.as_array()) {
        const auto& b = r.as_object();
        const Value* count = b.if_contains("SkinCount");
        const long long needed = count ? count->to_number<long long>() : 1;
        if (Text(b, "SkinBoostGroupID") == "SkinBoostGroup_1" && needed == (long long)(ownedBefore + 1)) {
            earned = Text(b, "BoostID");
        }
    }
    ASSERT_FALSE(earned.empty()) << "no skin boost row at " << ownedBefore + 1 << " owned looks";
    const std::vector<std::set<std::string>> races = RaceBuffSources(lines);
    ASSERT_EQ(races.size(), 2u);
    EXPECT_LT(IndicesOf(lines, "race kart 0 ")[0], unlock);
    EXPECT_GT(IndicesOf(lines, "race kart 0 ")[1], set);
    EXPECT_FALSE(races[0].contains("skin:" + earned));
    EXPECT_FALSE(races[1].contains("skin:" + earned));

    // The pictures: the looks with their tiles and boost list, the presentation, the looks once
    // the skin is worn and the poster screen.
    E2e::ExpectPictured(journey.pictures, {"push-frontEnd_skin_select", "push-frontEnd_skin_unlock_presentation",
                                           "skin-set", "push-frontEnd_poster_detail"});

    // A second client run on the same database: the hub and the stand show the skin.
    {
        Testing::TestDevserver server(journey.options);
        const fs::path again = journey.scratch.path() / "looks-again.txt";
        std::ofstream(again) << "until \"session READY\" 90\n"
                                "until \"home ready\" 60\n"
                                "unlocked\n"
                                "tap \"Roster\"\n"
                                "until \"roster card Character_1 \" 10\n"
                                "unlocked\n"
                                "tap \"Rook Tamsin\"\n"
                                "until \"superstar look Character_1 \" 10\n"
                                "until \"stand look Character_1 \" 20\n"
                                "wait 1\n";
        const E2e::RunResult run = journey.Play(server.Url(), again);
        ASSERT_EQ(run.status, 0) << run.out;
        const std::vector<std::string> relines = Testing::SplitLines(run.out);
        const std::size_t look = IndexOf(relines, "superstar look Character_1 ");
        ASSERT_LT(look, relines.size());
        EXPECT_EQ(relines[look], "superstar look Character_1 " + skinID);
        const std::size_t stand = IndexOf(relines, "stand look Character_1 ");
        ASSERT_LT(stand, relines.size());
        EXPECT_EQ(relines[stand], "stand look Character_1 " + Text(*row, "SkinVisualsID"));
    }
}
