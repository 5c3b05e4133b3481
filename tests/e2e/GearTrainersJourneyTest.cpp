// A returning player races, crafts the missing item of their racer's gear tier, equips every slot,
// raises the tier, sets their second racer as its trainer and races again against the devserver
// (scripts/journeys/gear-trainers.txt). The journey tells the craft, the equip, the tier 1->2 and the
// trainer set; the devserver's database afterwards holds the racer at tier 2 with its slots reset,
// the items used deducted exactly, the trainer in its slot and in no other, and each cost paid once.
// The first tier's persistent boost is a racing stat and, with the trainer's buff, reaches the
// second race, whose kart differs from the first's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "PictureLayouts.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json::Value;
using Amounts = std::map<std::string, long long>;

std::vector<std::size_t> IndicesOf(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(prefix)) {
            out.push_back(i);
        }
    }
    return out;
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, by);) {
        if (!part.empty()) {
            out.push_back(part);
        }
    }
    return out;
}

std::vector<std::string> Words(const std::string& line) {
    return Split(line, ' ');
}

// The text after `key=` in a journey line, up to the next space.
std::string ValueOf(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

// "A:1,B:2" as amounts by currency.
Amounts AmountsOf(const std::string& text) {
    Amounts out;
    for (const std::string& item : Split(text, ',')) {
        const std::size_t colon = item.find(':');
        if (colon != std::string::npos) {
            out[item.substr(0, colon)] += std::stoll(item.substr(colon + 1));
        }
    }
    return out;
}

Value Table(const std::string& file) {
    std::ifstream in(fs::path(Testing::TestDevserver::DataDir()) / "blueprints" / file);
    std::stringstream text;
    text << in.rdbuf();
    return Engine::Json::Parse(text.str());
}

const boost::json::object* RowOf(const Value& table, const char* key, const std::string& id) {
    for (const Value& row : table.as_array()) {
        if (const Value* cell = row.as_object().if_contains(key); cell && cell->is_string() && cell->as_string() == id) {
            return &row.as_object();
        }
    }
    return nullptr;
}

std::string Text(const boost::json::object& row, const char* key) {
    const Value* cell = row.if_contains(key);
    return cell && cell->is_string() ? std::string(cell->as_string()) : std::string();
}

struct Holdings {
    Amounts currency;
    std::map<std::string, boost::json::object> characters; // by row ID
};

Holdings ReadHoldings(const fs::path& database, const std::string& player) {
    Devserver::Store store(database.string());
    const Value holdings = Engine::Json::Parse(store.Get("holdings:" + player).value_or("{}"));
    Holdings out;
    for (const auto& [id, amount] : holdings.as_object().at("currency").as_object()) {
        out.currency[std::string(id)] = amount.to_number<long long>();
    }
    for (const Value& record : holdings.as_object().at("characters").as_array()) {
        out.characters[std::string(record.as_object().at("ID").as_string())] = record.as_object();
    }
    return out;
}

std::vector<bool> SlotsOf(const boost::json::object& record) {
    std::vector<bool> out;
    if (const Value* slots = record.if_contains("GearSlots"); slots && slots->is_array()) {
        for (const Value& slot : slots->as_array()) {
            out.push_back(slot.is_bool() && slot.as_bool());
        }
    }
    return out;
}

std::string PlayerOf(const std::vector<std::string>& lines) {
    const std::vector<std::size_t> login = IndicesOf(lines, "login ");
    return login.empty() ? std::string() : Words(lines[login[0]]).at(1);
}

// One race of a run: its player kart line and the sources of the buffs told at its start.
struct Race {
    std::string kart;
    std::multiset<std::string> sources;
};

std::vector<Race> RacesOf(const std::vector<std::string>& lines) {
    std::vector<Race> races;
    for (std::size_t at : IndicesOf(lines, "race kart 0 ")) {
        Race race;
        race.kart = lines[at];
        for (std::size_t i = at + 1; i < lines.size() && !lines[i].starts_with("race result "); ++i) {
            if (lines[i].starts_with("race buff 0 ")) {
                race.sources.insert(Words(lines[i]).at(3));
            }
        }
        races.push_back(std::move(race));
    }
    return races;
}

bool HasSourceStartingWith(const Race& race, const std::string& prefix) {
    for (const std::string& source : race.sources) {
        if (source.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// What the races' finish screens told as rewards, by currency.
Amounts Rewards(const std::vector<std::string>& lines) {
    Amounts out;
    for (std::size_t at : IndicesOf(lines, "finish reward ")) {
        const std::vector<std::string> words = Words(lines[at]);
        if (words.size() == 4) {
            out[words[2]] += std::stoll(words[3]);
        }
    }
    return out;
}

// The stems of the buff types a race applies to a kart.
bool IsRacingStat(const std::string& buffType) {
    for (const char* stem : {"Power", "Acceleration", "Drift", "Control", "Jump", "BoostPoints", "TurboTime"}) {
        const std::string s(stem);
        if (buffType == s || buffType == s + "_Abs" || buffType == s + "_Perc") {
            return true;
        }
    }
    return false;
}

double Stat(const std::string& kart, const char* key) {
    const std::string value = ValueOf(kart, key);
    return value.empty() ? -1 : std::stod(value);
}

} // namespace

TEST(GearTrainersJourney, ACraftedEquippedRaisedTierAndASetTrainerAreChargedOnceAndTheTierReachesTheRace) {
    E2e::ScratchDir scratch("quillfen-gear-trainers");
    ASSERT_FALSE(scratch.path().empty());
    const fs::path database = scratch.path() / "devserver.db";
    const std::string home = (scratch.path() / "home").string();
    const fs::path pictures = scratch.path() / "pictures";
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.dbFile = database;
    auto play = [&](const std::string& url, const fs::path& script, const std::string& extra) {
        return E2e::RunQuillfen("--server " + url + " --home '" + home + "' --fast --seed 7 --seconds 700 " + extra +
                                    " --script '" + script.string() + "'",
                                true);
    };
    const fs::path journeys = fs::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys";

    std::string player;
    Holdings before;
    std::vector<std::string> lines;
    {
        Testing::TestDevserver server(options);
        const E2e::RunResult first = play(server.Url(), journeys / "first-run.txt", "");
        ASSERT_EQ(first.status, 0) << first.out;
        player = PlayerOf(Testing::SplitLines(first.out));
        ASSERT_FALSE(player.empty()) << first.out;
        // The first visit to the roster runs its tutorial (scripts/journeys/tutorial-roster.txt).
        const E2e::RunResult tutorial = play(server.Url(), journeys / "tutorial-roster.txt", "");
        ASSERT_EQ(tutorial.status, 0) << tutorial.out;
        before = ReadHoldings(database, player);

        const E2e::RunResult run =
            play(server.Url(), journeys / "gear-trainers.txt", "--screenshots '" + pictures.string() + "'");
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
        // The racer's screens and flyouts hold the layout rule: a flyout's close button above its tiles.
        E2e::ExpectLayoutRule(E2e::ReadPictureLayouts(run.out));
    }
    const Holdings after = ReadHoldings(database, player);
    ASSERT_TRUE(before.characters.contains("Character_1") && before.characters.contains("Character_2"));
    const boost::json::object& racerBefore = before.characters.at("Character_1");
    ASSERT_EQ(racerBefore.at("GearLevel").to_number<int>(), 1);

    // The tier-1 row of the racer's group, the one the journey completes.
    const Value gear = Table("db_CharacterGear.json");
    const boost::json::object* tier1 = nullptr;
    for (const Value& row : gear.as_array()) {
        const auto& r = row.as_object();
        tier1 = Text(r, "gid") == "SSGroup_1" && r.at("t").to_number<int>() == 1 ? &r : tier1;
    }
    ASSERT_TRUE(tier1);
    const boost::json::array& tierSlots = tier1->at("s").as_array();

    // The journey lines: one craft, one equip of exactly the slots still empty, one tier raise,
    // one trainer set, in that order.
    const std::vector<std::size_t> crafts = IndicesOf(lines, "gear craft ");
    const std::vector<std::size_t> equips = IndicesOf(lines, "gear equip Character_1 ");
    const std::vector<std::size_t> tiers = IndicesOf(lines, "gear tier Character_1 ");
    const std::vector<std::size_t> sets = IndicesOf(lines, "trainer set ");
    ASSERT_EQ(crafts.size(), 1u);
    ASSERT_EQ(equips.size(), 1u);
    ASSERT_EQ(tiers.size(), 1u);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_LT(crafts[0], equips[0]);
    EXPECT_LT(equips[0], tiers[0]);
    EXPECT_LT(tiers[0], sets[0]);
    EXPECT_EQ(lines[tiers[0]], "gear tier Character_1 1->2");
    std::set<int> equipped;
    for (const std::string& slot : Split(ValueOf(lines[equips[0]], "slots"), ',')) {
        equipped.insert(std::stoi(slot));
    }
    std::set<int> empty;
    const std::vector<bool> slotsBefore = SlotsOf(racerBefore);
    for (int i = 0; i < int(tierSlots.size()); ++i) {
        if (std::size_t(i) >= slotsBefore.size() || !slotsBefore[std::size_t(i)]) {
            empty.insert(i);
        }
    }
    EXPECT_EQ(equipped, empty) << lines[equips[0]];
    const std::string& set = lines[sets[0]];
    EXPECT_TRUE(set.starts_with("trainer set Character_1 slot=0 Character_2 cost=")) << set;

    // The database: tier 2, its slots reset, the trainer in the first slot of the racer and in no
    // other superstar's.
    const boost::json::object& racer = after.characters.at("Character_1");
    EXPECT_EQ(racer.at("GearLevel").to_number<int>(), 2);
    for (bool filled : SlotsOf(racer)) {
        EXPECT_FALSE(filled) << "a slot of the new tier is filled";
    }
    EXPECT_EQ(Engine::Json::Write(racer.at("TrainerIDs")), R"(["Character_2","",""])");
    EXPECT_EQ(Text(after.characters.at("Character_2"), "TrainingID"), "Character_1");
    for (const auto& [id, record] : after.characters) {
        if (id == "Character_1" || !record.contains("TrainerIDs")) {
            continue;
        }
        for (const Value& trainer : record.at("TrainerIDs").as_array()) {
            EXPECT_FALSE(trainer.is_string() && trainer.as_string() == "Character_2") << id << " holds the trainer too";
        }
    }

    // Every currency the journey touched moved by exactly what it used: the equipped slots' items,
    // the recipe's inputs and outputs, the tier's cost and the trainer's contract, beside the races'
    // rewards.
    Amounts expected;
    for (int slot : equipped) {
        ASSERT_LT(std::size_t(slot), tierSlots.size());
        for (const auto& [id, n] : AmountsOf(Text(tierSlots[std::size_t(slot)].as_object(), "c"))) {
            expected[id] -= n;
        }
    }
    const Value recipes = Table("db_Recipes.json");
    const boost::json::object* recipe = RowOf(recipes, "ID", Words(lines[crafts[0]]).at(2));
    ASSERT_TRUE(recipe) << lines[crafts[0]];
    for (const auto& [id, n] : AmountsOf(Text(*recipe, "in"))) {
        expected[id] -= n;
    }
    for (const auto& [id, n] : AmountsOf(Text(*recipe, "out"))) {
        expected[id] += n;
    }
    for (const auto& [id, n] : AmountsOf(Text(*tier1, "c"))) {
        expected[id] -= n;
    }
    const Amounts contract = AmountsOf(ValueOf(set, "cost"));
    ASSERT_EQ(contract.size(), 1u) << set;
    for (const auto& [id, n] : contract) {
        expected[id] -= n;
    }
    const Amounts rewards = Rewards(lines);
    for (auto& [id, delta] : expected) {
        const long long was = before.currency.contains(id) ? before.currency.at(id) : 0;
        const long long is = after.currency.contains(id) ? after.currency.at(id) : 0;
        const long long reward = rewards.contains(id) ? rewards.at(id) : 0;
        EXPECT_EQ(is, was + delta + reward) << id << ": before " << was << ", used " << -delta << ", rewards " << reward;
    }

    // The first tier's persistent boost is a racing stat; the second race carries it, the
    // first does not, and the second kart is faster off the line; the trainer's buff acts in the
    // match's buffs, never in the racing stats.
    const Value boostTable = Table("db_Boost_Berrit.json");
    const boost::json::array& tierBoosts = tier1->at("b").as_array();
    ASSERT_FALSE(tierBoosts.empty());
    const std::vector<Race> races = RacesOf(lines);
    ASSERT_EQ(races.size(), 2u);
    EXPECT_LT(IndicesOf(lines, "race kart 0 ")[0], crafts[0]);
    EXPECT_GT(IndicesOf(lines, "race kart 0 ")[1], sets[0]);
    for (const Value& id : tierBoosts) {
        const std::string boostId(id.as_string());
        SCOPED_TRACE(boostId);
        const boost::json::object* row = RowOf(boostTable, "ID", boostId);
        ASSERT_TRUE(row);
        EXPECT_TRUE(IsRacingStat(Text(*row, "BuffType"))) << Text(*row, "BuffType");
        EXPECT_EQ(races[0].sources.count("gear:" + boostId), 0u);
        EXPECT_EQ(races[1].sources.count("gear:" + boostId), 1u);
    }
    EXPECT_FALSE(HasSourceStartingWith(races[0], "trainer:"));
    EXPECT_FALSE(HasSourceStartingWith(races[1], "trainer:"));
    EXPECT_NE(races[0].kart, races[1].kart);
    EXPECT_GT(Stat(races[1].kart, "accel"), Stat(races[0].kart, "accel")) << races[0].kart << "\n" << races[1].kart;

    // The pictures: the gear panel with its slots, the recipe chain, the upgrade sequence and the
    // trainers page with the pending trainer.
    ASSERT_TRUE(fs::exists(pictures)) << "no pictures";
    std::map<std::string, bool> pictured = {{"flyout-gear", false},
                                            {"push-frontEnd_gear_equip", false},
                                            {"push-frontEnd_upgradeSequence", false},
                                            {"trainer-pending", false}};
    for (const auto& entry : fs::directory_iterator(pictures)) {
        const std::string name = entry.path().filename().string();
        for (auto& [what, seen] : pictured) {
            seen = seen || name.find(what) != std::string::npos;
        }
    }
    for (const auto& [what, seen] : pictured) {
        EXPECT_TRUE(seen) << "no picture " << what;
    }
}
