// A returning player races, equips an exhaust part from the parts popup, levels it up with copies
// and races again against the devserver (scripts/journeys/car-parts.txt). The journey tells the
// equip and the level-up once each; the racer's OVR rises; the second race's kart differs and its
// buff lines carry the part's base boost at the level reached. The devserver's database afterwards
// holds the part in the racer's exhaust slot with its new XP, the copies gone, and the soft currency
// moved by the race rewards and exactly the upgrade's price. A second run of both sides on the same
// database races with the same parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::IndexOf;
using E2e::IndicesOf;
using E2e::Words;
using Engine::Json::Value;

// The text after `key=` in a journey line, up to the next space.
std::string ValueOf(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

// "a->b" as its two numbers.
std::pair<long long, long long> Step(const std::string& text) {
    const std::size_t arrow = text.find("->");
    if (arrow == std::string::npos) {
        return {-1, -1};
    }
    return {std::stoll(text.substr(0, arrow)), std::stoll(text.substr(arrow + 2))};
}

const boost::json::object* RowOf(const Value& table, const std::string& id) {
    for (const Value& row : table.as_array()) {
        if (row.as_object().at("ID").as_string() == id) {
            return &row.as_object();
        }
    }
    return nullptr;
}

double Number(const boost::json::object& row, const char* column) {
    const Value* cell = row.if_contains(column);
    if (!cell) {
        return 0;
    }
    return cell->is_string() ? std::stod(std::string(cell->as_string())) : cell->to_number<double>();
}

// What the server charges for a merge from one XP to another: within each level of the sample part
// level table the XP gained times that level's ratio, summed and rounded up once; XP past the
// table is free.
long long ServerMergePrice(long long from, long long to) {
    std::ifstream in(fs::path(Testing::TestDevserver::DataDir()) / "blueprints" / "db_WeaponLevels.json");
    std::stringstream text;
    text << in.rdbuf();
    std::map<long long, std::pair<long long, double>> rows;
    const Value table = Engine::Json::Parse(text.str());
    for (const Value& row : table.as_array()) {
        rows[static_cast<long long>(Number(row.as_object(), "lvl"))] = {
            static_cast<long long>(Number(row.as_object(), "xp")), Number(row.as_object(), "r")};
    }
    double sum = 0;
    long long start = 0;
    for (const auto& [level, row] : rows) {
        const long long end = start + row.first;
        sum += static_cast<double>(std::max(0LL, std::min(to, end) - std::max(from, start))) * row.second;
        start = end;
    }
    return static_cast<long long>(std::ceil(sum));
}

struct Holdings {
    long long soft = 0;
    std::vector<std::string> slots; // the racer's three part slots, "" when empty
    std::map<std::string, boost::json::object> parts; // by unique id
};

Holdings ReadHoldings(const fs::path& database, const std::string& player, const std::string& racerUid) {
    Devserver::Store store(database.string());
    const Value holdings = Engine::Json::Parse(store.Get("holdings:" + player).value_or("{}"));
    Holdings out;
    const boost::json::object& h = holdings.as_object();
    if (const Value* soft = h.at("currency").as_object().if_contains("SoftCurrency")) {
        out.soft = soft->to_number<long long>();
    }
    for (const Value& record : h.at("characters").as_array()) {
        if (record.as_object().at("UniqueID").as_string() != racerUid) {
            continue;
        }
        if (const Value* slots = record.as_object().if_contains("Weapons"); slots && slots->is_array()) {
            for (const Value& slot : slots->as_array()) {
                out.slots.push_back(slot.is_string() ? std::string(slot.as_string()) : std::string());
            }
        }
    }
    out.slots.resize(std::max<std::size_t>(out.slots.size(), 3));
    if (const Value* parts = h.if_contains("weapons"); parts && parts->is_array()) {
        for (const Value& part : parts->as_array()) {
            out.parts[std::string(part.as_object().at("UniqueID").as_string())] = part.as_object();
        }
    }
    return out;
}

// One race of a run: its player kart line and the buff lines told at its start.
struct Race {
    std::string kart;
    std::map<std::string, std::string> buffs; // "source type" -> value
};

std::vector<Race> RacesOf(const std::vector<std::string>& lines) {
    std::vector<Race> races;
    for (std::size_t at : IndicesOf(lines, "race kart 0 ")) {
        Race race;
        race.kart = lines[at];
        for (std::size_t i = at + 1; i < lines.size() && !lines[i].starts_with("race result "); ++i) {
            const std::vector<std::string> words = Words(lines[i]);
            if (lines[i].starts_with("race buff 0 ") && words.size() == 6) {
                race.buffs[words[3] + " " + words[4]] = words[5];
            }
        }
        races.push_back(std::move(race));
    }
    return races;
}

// The part boosts of a race, by source.
std::map<std::string, std::string> PartBoosts(const Race& race) {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : race.buffs) {
        if (key.starts_with("part:")) {
            out[key] = value;
        }
    }
    return out;
}

// The part row's base boost at a level: its boost row's first value at level 1, its second at the
// row's maximum level, evenly between.
double BaseBoostAt(const std::string& partRow, long long level) {
    const Value parts = E2e::BlueprintTable("db_Weapon.json");
    const Value boosts = E2e::BlueprintTable("db_Boost_Berrit.json");
    const boost::json::object* part = RowOf(parts, partRow);
    if (!part) {
        ADD_FAILURE() << "no part row " << partRow;
        return 0;
    }
    const boost::json::object* boost = RowOf(boosts, std::string(part->at("c0").as_string()));
    if (!boost) {
        ADD_FAILURE() << "no boost row for " << partRow;
        return 0;
    }
    const double low = Number(*boost, "BoostResultValue1");
    const double high = Number(*boost, "BoostResultValue2");
    const double top = Number(*part, "a7");
    return top < 2 ? low : low + (high - low) * double(level - 1) / (top - 1);
}

// The parts the races' finish screens told as rewards.
long long PartRewards(const std::vector<std::string>& lines) {
    const Value parts = E2e::BlueprintTable("db_Weapon.json");
    long long sum = 0;
    for (std::size_t at : IndicesOf(lines, "finish reward ")) {
        const std::vector<std::string> words = Words(lines[at]);
        sum += words.size() == 4 && RowOf(parts, words[2]) ? std::stoll(words[3]) : 0;
    }
    return sum;
}

long long SoftRewards(const std::vector<std::string>& lines) {
    long long sum = 0;
    for (std::size_t at : IndicesOf(lines, "finish reward SoftCurrency ")) {
        sum += std::stoll(Words(lines[at]).at(3));
    }
    return sum;
}

} // namespace

TEST(CarPartsJourney, AnEquippedLevelledPartRaisesTheRacerReachesTheRaceAndIsChargedOnce) {
    E2e::JourneyRun journey("quillfen-car-parts", 600);
    ASSERT_FALSE(journey.scratch.path().empty());

    const std::string racerUid = "starter-1";
    const int exhaustSlot = 1;
    std::string player;
    Holdings before;
    std::vector<std::string> lines;
    {
        Testing::TestDevserver server(journey.options);
        player = journey.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        ASSERT_TRUE(journey.PastRosterTutorial(server.Url()));
        before = ReadHoldings(journey.database, player, racerUid);

        const std::filesystem::path log = journey.scratch.path() / "detailed.log";
        const E2e::RunResult run =
            journey.Play(server.Url(), E2e::JourneyRun::Script("car-parts.txt"),
                         "--screenshots '" + journey.pictures.string() + "' --log '" + log.string() + "'");
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
        // The parts screen and its popups hold the layout rule: part levels inside their cards.
        E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    }
    const Holdings after = ReadHoldings(journey.database, player, racerUid);
    ASSERT_TRUE(before.slots[exhaustSlot].empty()) << "the racer starts with an empty exhaust slot";

    // The equip and the level-up, once each, of the same part.
    const std::vector<std::size_t> equips = IndicesOf(lines, "part equip ");
    const std::vector<std::size_t> upgrades = IndicesOf(lines, "part upgrade ");
    ASSERT_EQ(equips.size(), 1u);
    ASSERT_EQ(upgrades.size(), 1u);
    const std::string& equip = lines[equips[0]];
    const std::string& upgrade = lines[upgrades[0]];
    ASSERT_LT(equips[0], upgrades[0]);
    const std::vector<std::string> equipWords = Words(equip);
    ASSERT_GE(equipWords.size(), 6u) << equip;
    const std::string uid = equipWords[2];
    EXPECT_EQ(equipWords[3], "Character_1") << equip;
    EXPECT_EQ(ValueOf(equip, "family"), "Exhaust") << equip;
    EXPECT_EQ(ValueOf(equip, "slot_sent"), std::to_string(exhaustSlot)) << equip;
    // The part may be one the first race brought.
    ASSERT_TRUE(after.parts.contains(uid)) << uid;
    const std::string partRow(after.parts.at(uid).at("ID").as_string());

    const std::vector<std::string> upgradeWords = Words(upgrade);
    ASSERT_EQ(upgradeWords.size(), 9u) << upgrade;
    EXPECT_EQ(upgradeWords[2], uid) << upgrade;
    const auto [levelFrom, levelTo] = Step(upgradeWords[4]);
    const auto [xpFrom, xpTo] = Step(upgradeWords[6]);
    EXPECT_GT(levelTo, levelFrom) << upgrade;
    if (before.parts.contains(uid)) {
        EXPECT_EQ(xpFrom, before.parts.at(uid).at("Xp").to_number<long long>()) << upgrade;
    }
    EXPECT_GT(xpTo, xpFrom) << upgrade;
    const std::string cost = ValueOf(upgrade, "cost");
    ASSERT_TRUE(cost.starts_with("SoftCurrency:")) << upgrade;
    const long long price = std::stoll(cost.substr(cost.find(':') + 1));
    EXPECT_GT(price, 0) << upgrade;
    const long long consumed = std::stoll(ValueOf(upgrade, "consumed"));
    EXPECT_GE(consumed, 1) << upgrade;

    // The hub: a later show of the racer with a higher OVR than when it opened.
    const std::size_t opened = IndexOf(lines, "superstar show Character_1 ");
    ASSERT_LT(opened, equips[0]);
    std::size_t later = lines.size();
    for (std::size_t i = upgrades[0]; i < lines.size(); ++i) {
        later = lines[i].starts_with("superstar show Character_1 ") && later == lines.size() ? i : later;
    }
    ASSERT_LT(later, lines.size()) << "no show of the racer after the level-up";
    EXPECT_GT(std::stoll(ValueOf(lines[later], "ovr")), std::stoll(ValueOf(lines[opened], "ovr")))
        << lines[opened] << "\n" << lines[later];

    // The races: the first before the change, the second after it with the part's boost.
    const std::vector<Race> races = RacesOf(lines);
    ASSERT_EQ(races.size(), 2u);
    EXPECT_LT(IndicesOf(lines, "race kart 0 ")[0], equips[0]);
    EXPECT_GT(IndicesOf(lines, "race kart 0 ")[1], upgrades[0]);
    EXPECT_NE(races[0].kart, races[1].kart);
    const std::map<std::string, std::string> firstBoosts = PartBoosts(races[0]);
    const std::map<std::string, std::string> secondBoosts = PartBoosts(races[1]);
    std::string boostKey;
    for (const auto& [key, value] : secondBoosts) {
        boostKey = key.starts_with("part:" + partRow + " ") ? key : boostKey;
    }
    ASSERT_FALSE(boostKey.empty()) << "the second race has no boost of " << partRow;
    EXPECT_FALSE(firstBoosts.contains(boostKey)) << "the first race had the exhaust part's boost already";
    EXPECT_NEAR(std::stod(secondBoosts.at(boostKey)), BaseBoostAt(partRow, levelTo), 0.0015) << boostKey;
    EXPECT_GT(std::abs(BaseBoostAt(partRow, levelTo) - BaseBoostAt(partRow, levelFrom)), 0.0015)
        << "the level reached does not change the boost: the check would not tell the levels apart";
    for (const auto& [key, value] : firstBoosts) {
        EXPECT_EQ(secondBoosts.contains(key) ? secondBoosts.at(key) : "", value)
            << key << ": the other parts did not change";
    }

    // The database: the part in the exhaust slot with the XP the line tells, the consumed parts
    // gone and nothing else, the soft currency down by the price beside the race rewards.
    EXPECT_EQ(after.slots[exhaustSlot], uid);
    EXPECT_EQ(after.slots[0], before.slots[0]);
    EXPECT_EQ(after.slots[2], before.slots[2]);
    EXPECT_EQ(after.parts.at(uid).at("Xp").to_number<long long>(), xpTo);
    EXPECT_EQ(after.parts.at(uid).if_contains("Level"), nullptr) << "part records carry XP, not a level";
    // Races bring parts too: the parts held are the ones before, with those, less the consumed.
    const long long brought = PartRewards(lines);
    EXPECT_EQ(after.parts.size() + std::size_t(consumed), before.parts.size() + std::size_t(brought));
    std::vector<std::string> gone;
    for (const auto& [id, part] : before.parts) {
        if (!after.parts.contains(id)) {
            gone.push_back(id);
        }
    }
    EXPECT_LE(gone.size(), std::size_t(consumed));
    for (const std::string& id : gone) {
        EXPECT_EQ(std::count(after.slots.begin(), after.slots.end(), id), 0) << id << " is gone but still held";
    }
    // The server charges by the level table's rule; the popup previews by its own, which may differ.
    const long long charged = ServerMergePrice(xpFrom, xpTo);
    EXPECT_EQ(after.soft, before.soft + SoftRewards(lines) - charged)
        << "before " << before.soft << ", rewards " << SoftRewards(lines) << ", charged " << charged
        << ", popup price " << price;

    // The hub's parts page, opened from its tab before leaving the hub.
    const std::size_t partsPage = IndexOf(lines, "superstar page parts open");
    ASSERT_LT(partsPage, lines.size());
    EXPECT_LT(partsPage, IndexOf(lines, "screen pop frontEnd_roster_ss"));

    // The pictures: the parts panel, the popup with its inventory, the level-up, the hub's parts
    // page and the part cache in improve mode.
    E2e::ExpectPictured(journey.pictures, {"flyout-parts", "push-frontEnd_parts_popup", "parts-popup-level",
                                           "page-parts", "part-cache-improve"});

    // Both sides again on the same database: the racer races with the same parts at the same levels.
    {
        Testing::TestDevserver server(journey.options);
        const fs::path again = journey.scratch.path() / "race-again.txt";
        std::ofstream(again) << "until \"session READY\" 90\n"
                                "until \"home ready\" 60\n"
                                "unlocked\n"
                                "tap \"Race\"\n"
                                "until \"screen push frontEnd_battle_pve\" 10\n"
                                "unlocked\n"
                                "tap \"Dockside Dash\"\n"
                                "until \"screen push frontEnd_preRace\" 10\n"
                                "unlocked\n"
                                "tap \"Start race\"\n"
                                "until \"scene BattleScene\" 60\n"
                                "until \"race kart 0 \" 30\n"
                                "wait 1\n";
        const E2e::RunResult run = journey.Play(server.Url(), again);
        ASSERT_EQ(run.status, 0) << run.out;
        const std::vector<Race> restarted = RacesOf(Testing::SplitLines(run.out));
        ASSERT_EQ(restarted.size(), 1u) << run.out;
        EXPECT_EQ(PartBoosts(restarted[0]), secondBoosts);
    }
}

// With every part row worth 180 XP and coins to spare, the popup prices the merge of the two exhaust
// copies by its own rule: the rest of level 1 at its rate, the XP past level 3's threshold at level
// 3's, and level 2's whole total at level 2's; each selection is previewed, the last at that price.
TEST(CarPartsJourney, ThePopupPricesTheMergeByItsOwnRule) {
    E2e::JourneyRun journey("quillfen-car-parts-price", 600);
    ASSERT_FALSE(journey.scratch.path().empty());
    const std::filesystem::path data = journey.scratch.path() / "data";
    std::filesystem::copy(Testing::TestDevserver::DataDir(), data, std::filesystem::copy_options::recursive);
    const std::filesystem::path weapons = data / "blueprints" / "db_Weapon.json";
    Value rows;
    {
        std::ifstream in(weapons);
        std::stringstream text;
        text << in.rdbuf();
        rows = Engine::Json::Parse(text.str());
    }
    for (Value& row : rows.as_array()) {
        row.as_object()["b2"] = "180";
    }
    std::ofstream(weapons, std::ios::trunc) << Engine::Json::Write(rows);
    E2e::SetNewPlayerCurrency(data, "SoftCurrency", 5000);
    journey.options.dataDir = data;
    Testing::TestDevserver server(journey.options);
    ASSERT_FALSE(journey.FirstRun(server.Url()).empty());
    ASSERT_TRUE(journey.PastRosterTutorial(server.Url()));
    const E2e::RunResult run = journey.Play(server.Url(), E2e::JourneyRun::Script("car-parts.txt"));
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = Testing::SplitLines(run.out);
    const std::size_t upgrade = IndexOf(lines, "part upgrade ");
    ASSERT_LT(upgrade, lines.size()) << run.out;
    const std::string uid = Words(lines[upgrade]).at(2);
    EXPECT_EQ(lines[upgrade], "part upgrade " + uid + " level 1->3 xp 0->540 cost=SoftCurrency:780 consumed=2");
    const std::vector<std::size_t> previews = IndicesOf(lines, "part popup preview ");
    ASSERT_EQ(previews.size(), 2u) << "one per pick";
    EXPECT_EQ(lines[previews.back()], "part popup preview " + uid + " level 1->3 xp 0+540 cost=SoftCurrency:780");
    EXPECT_LT(previews.back(), upgrade);
}

