// A returning player levels their racer up and promotes it from the superstar hub against the
// devserver, then recruits the racer whose poster they hold (scripts/journeys/roster-progression.txt). The journey's lines tell each change once,
// with the racer's owned line after it; the devserver's database afterwards holds the racer at the
// level its XP reaches on the curve, on the next rarity's row under the same unique id, and the
// balances fell by exactly what the tables price for the XP added and the promotion, once each. A
// second run of both sides on the same database shows the same racer when the session is ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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
using Engine::Json::Value;

const boost::json::object& RowOf(const Value& table, const std::string& id) {
    for (const Value& row : table.as_array()) {
        if (row.as_object().at("ID").as_string() == id) {
            return row.as_object();
        }
    }
    throw std::runtime_error("no row " + id);
}

long long Number(const boost::json::object& row, const char* column) {
    const Value* cell = row.if_contains(column);
    if (!cell) {
        return 0;
    }
    return cell->is_string() ? std::stoll(std::string(cell->as_string())) : cell->to_number<long long>();
}

// "Id:amount,Id:amount" as a price list.
std::map<std::string, long long> Prices(std::string_view text) {
    std::map<std::string, long long> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        const std::size_t colon = piece.find(':');
        out[std::string(piece.substr(0, colon))] += std::stoll(std::string(piece.substr(colon + 1)));
        start = end + 1;
    }
    return out;
}

// The level curve of one column of the level table: per level, the XP to reach the next level in
// total and the price of one XP point within the level.
struct Curve {
    std::vector<long long> totals;
    std::vector<double> pricePerXp;

    int LevelAt(long long xp) const {
        int level = 1;
        for (long long total : totals) {
            level += xp >= total ? 1 : 0;
        }
        return level;
    }
    // The price of the XP from `from` to `to`, each point at its level's price, rounded up.
    long long PriceOf(long long from, long long to) const {
        double sum = 0;
        for (std::size_t i = 0; i < totals.size(); ++i) {
            const long long low = i == 0 ? 0 : totals[i - 1];
            const long long high = totals[i];
            const long long a = std::max(from, low);
            const long long b = std::min(to, high);
            if (b > a) {
                sum += pricePerXp[i] * double(b - a);
            }
        }
        return static_cast<long long>(std::ceil(sum - 1e-9));
    }
};

Curve CurveOf(const std::string& column) {
    Curve curve;
    const Value table = E2e::BlueprintTable("db_CharacterLevels.json");
    for (const Value& row : table.as_array()) {
        // The curve ends at the first level without its column.
        const Value* cell = row.as_object().if_contains(column);
        if (!cell) {
            break;
        }
        const boost::json::object& cost = cell->as_object();
        curve.totals.push_back(cost.at("tx").to_number<long long>());
        curve.pricePerXp.push_back(cost.at("c").to_number<double>() / cost.at("x").to_number<double>());
    }
    return curve;
}

std::map<std::string, long long> XpPerItem() {
    std::map<std::string, long long> out;
    const Value table = E2e::BlueprintTable("db_GantrekXPCurrencyValues.json");
    for (const Value& row : table.as_array()) {
        out[std::string(row.as_object().at("cid").as_string())] = row.as_object().at("xp").to_number<long long>();
    }
    return out;
}

struct Holdings {
    std::map<std::string, long long> currency;
    std::map<std::string, long long> posters;
    std::vector<std::string> characters;
    boost::json::object racer;
};

// The player's holdings as the devserver's database keeps them, with the racer of that unique id.
Holdings ReadHoldings(const fs::path& database, const std::string& player, const std::string& uniqueId) {
    Devserver::Store store(database.string());
    const Value holdings = Engine::Json::Parse(store.Get("holdings:" + player).value_or("{}"));
    Holdings out;
    for (const auto& [id, amount] : holdings.as_object().at("currency").as_object()) {
        out.currency[std::string(id)] = amount.to_number<long long>();
    }
    if (const Value* posters = holdings.as_object().if_contains("posters"); posters && posters->is_object()) {
        for (const auto& [id, count] : posters->as_object()) {
            out.posters[std::string(id)] = count.to_number<long long>();
        }
    }
    for (const Value& record : holdings.as_object().at("characters").as_array()) {
        out.characters.emplace_back(record.as_object().at("ID").as_string());
        if (record.as_object().at("UniqueID").as_string() == uniqueId) {
            out.racer = record.as_object();
        }
    }
    return out;
}

// The text after `word ` in a journey line, up to the next space.
std::string After(const std::string& line, const std::string& word) {
    const std::size_t at = line.find(" " + word + " ");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + word.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

// The level a racer's record holds for a move (1 until it is first upgraded).
long long MoveLevel(const boost::json::object& racer, const std::string& ability) {
    if (const Value* cards = racer.if_contains("InnateCards"); cards && cards->is_array()) {
        for (const Value& card : cards->as_array()) {
            if (card.as_object().at("ID").as_string() == ability) {
                return Number(card.as_object(), "Level");
            }
        }
    }
    return 1;
}

} // namespace

TEST(RosterProgressionJourney, LevelUpPromotionAndMoveUpgradeAreChargedOnceByTheTablesAndSurviveARestart) {
    E2e::JourneyRun journey("quillfen-progression", 400);
    ASSERT_FALSE(journey.scratch.path().empty());

    const std::string uniqueId = "starter-1";
    std::string player;
    Holdings before;
    std::vector<std::string> lines;
    {
        Testing::TestDevserver server(journey.options);
        player = journey.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        ASSERT_TRUE(journey.PastRosterTutorial(server.Url()));
        before = ReadHoldings(journey.database, player, uniqueId);
        ASSERT_FALSE(before.racer.empty());

        const E2e::RunResult run =
            journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("roster-progression.txt"));
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
    }
    const Holdings after = ReadHoldings(journey.database, player, uniqueId);
    ASSERT_FALSE(after.racer.empty()) << "the racer " << uniqueId << " is gone";

    // Each change is told once, in order, each followed by the racer's owned line.
    const std::string fromRow(before.racer.at("ID").as_string());
    const std::string toRow(after.racer.at("ID").as_string());
    ASSERT_EQ(CountOf(lines, "character levelup "), 1u);
    ASSERT_EQ(CountOf(lines, "character promote "), 1u);
    ASSERT_EQ(CountOf(lines, "move upgrade "), 1u);
    const std::size_t levelup = IndexOf(lines, "character levelup " + fromRow + " ");
    const std::size_t promote = IndexOf(lines, "character promote " + fromRow + "->" + toRow + " rarity ", levelup);
    ASSERT_LT(levelup, lines.size());
    ASSERT_LT(promote, lines.size());
    EXPECT_LT(IndexOf(lines, "presentation start levelup", levelup), promote);
    EXPECT_LT(IndexOf(lines, "presentation end levelup", levelup), promote);
    const std::size_t promoteShown = IndexOf(lines, "presentation start promote", promote);
    EXPECT_LT(promoteShown, lines.size());
    EXPECT_LT(IndexOf(lines, "presentation end promote", promoteShown), lines.size());
    // The promotion's presentation waits for the tap on its prompt before it ends.
    EXPECT_LT(IndexOf(lines, "presentation wait tap", promoteShown), IndexOf(lines, "presentation end promote", promoteShown));
    // The game's music goes down while it plays, the new stars sound, and after the tap the music
    // comes back to where it was.
    const std::size_t down = IndexOf(lines, "presentation music down ", promoteShown);
    ASSERT_LT(down, lines.size());
    const std::vector<std::string> downWords = E2e::Words(lines[down]);
    ASSERT_EQ(downWords.size(), 6u) << lines[down];
    EXPECT_EQ(downWords[5], "0.3");
    const std::size_t sound = IndexOf(lines, "presentation star sound", down);
    const std::size_t tap = IndexOf(lines, "presentation wait tap", down);
    EXPECT_LT(sound, tap);
    EXPECT_LT(tap, lines.size());
    EXPECT_LT(IndexOf(lines, "presentation music up to " + downWords[3], tap), lines.size());
    E2e::ExpectPictured(journey.pictures, {"presentation-wait-tap"});
    // The promotion's presentation plays the recruit piece, loaded on demand.
    EXPECT_LT(IndexOf(lines, "music recruit BGM/Music_01", promoteShown), IndexOf(lines, "presentation end promote", promoteShown));
    const std::size_t moveUp = IndexOf(lines, "move upgrade " + toRow + " ", promote);
    ASSERT_LT(moveUp, lines.size());
    EXPECT_LT(IndexOf(lines, "home ready", moveUp), lines.size());

    // The level the XP reaches on the racer's curve, above the one it had.
    const Value characters = E2e::BlueprintTable("db_Character.json");
    const boost::json::object& fromData = RowOf(characters, fromRow);
    const boost::json::object& toData = RowOf(characters, toRow);
    const Curve curve = CurveOf(std::string(fromData.at("g1").as_string()));
    const long long xpBefore = before.racer.at("Xp").to_number<long long>();
    const long long xpAfter = after.racer.at("Xp").to_number<long long>();
    const long long levelBefore = before.racer.at("Level").to_number<long long>();
    const long long levelAfter = after.racer.at("Level").to_number<long long>();
    EXPECT_GT(xpAfter, xpBefore);
    EXPECT_EQ(levelAfter, curve.LevelAt(xpAfter));
    EXPECT_GT(levelAfter, levelBefore);
    EXPECT_NE(lines[levelup].find(" level " + std::to_string(levelBefore) + "->" + std::to_string(levelAfter) +
                                  " xp " + std::to_string(xpBefore) + "->" + std::to_string(xpAfter) + " "),
              std::string::npos)
        << lines[levelup];

    const std::string reached = " level " + std::to_string(levelAfter) + " xp " + std::to_string(xpAfter) + " ";
    const std::size_t ready = IndexOf(lines, "session READY");
    const std::size_t ownedLevelled = IndexOf(lines, "character owned " + fromRow + reached, ready);
    EXPECT_LT(ownedLevelled, promote);
    const std::size_t ownedPromoted = IndexOf(lines, "character owned " + toRow + reached, ownedLevelled);
    ASSERT_LT(ownedPromoted, lines.size());

    // The next rarity of the same group, the same racer kept.
    EXPECT_EQ(toData.at("e8"), fromData.at("e8"));
    EXPECT_EQ(Number(toData, "a0"), Number(fromData, "a0") + 1);
    EXPECT_EQ(after.racer.at("UniqueID"), before.racer.at("UniqueID"));
    EXPECT_EQ(after.racer.at("IsEvoed"), true);
    EXPECT_NE(lines[promote].find(" rarity " + std::to_string(Number(fromData, "a0")) + "->" +
                                  std::to_string(Number(toData, "a0"))),
              std::string::npos);

    // The prices: the level-up currency for the XP added, the XP items worth exactly that XP (as
    // sent), the promotion's shards and currencies; nothing else moved.
    std::map<std::string, long long> expected;
    expected["SoftCurrency"] += curve.PriceOf(xpBefore, xpAfter);
    const std::map<std::string, long long> sent = Prices(After(lines[levelup], "cost"));
    const std::map<std::string, long long> xpPerItem = XpPerItem();
    long long xpSent = 0;
    for (const auto& [id, amount] : sent) {
        if (xpPerItem.contains(id)) {
            xpSent += amount * xpPerItem.at(id);
            expected[id] += amount;
        }
    }
    EXPECT_EQ(xpSent, xpAfter - xpBefore) << lines[levelup];
    expected[std::string(fromData.at("f1").as_string())] += Number(fromData, "f4");
    for (const auto& [id, amount] : Prices(std::string(fromData.at("f7").as_string()))) {
        expected[id] += amount;
    }
    // The move: one level up on the promoted row, paid by its next level's cost row.
    std::istringstream moveWords(lines[moveUp].substr(std::string("move upgrade ").size()));
    std::string movedRow;
    std::string ability;
    moveWords >> movedRow >> ability;
    const long long moveBefore = MoveLevel(before.racer, ability);
    EXPECT_EQ(MoveLevel(after.racer, ability), moveBefore + 1);
    EXPECT_NE(lines[moveUp].find(" level " + std::to_string(moveBefore) + "->" + std::to_string(moveBefore + 1) + " "),
              std::string::npos)
        << lines[moveUp];
    const Value abilities = E2e::BlueprintTable("db_Ability.json");
    const Value moveCosts = E2e::BlueprintTable("db_AbilityUpgradeCost.json");
    const boost::json::object& abilityData = RowOf(abilities, ability);
    const boost::json::object& moveCost =
        RowOf(moveCosts, std::to_string(moveBefore + 1) + "_" + std::string(abilityData.at("a3").as_string()));
    for (const char* column : {"c", "a0"}) {
        if (const Value* cell = moveCost.if_contains(column)) {
            for (const auto& [id, amount] : Prices(std::string(cell->as_string()))) {
                expected[id] += amount;
            }
        }
    }
    for (const auto& [id, held] : before.currency) {
        const long long spent = expected.contains(id) ? expected.at(id) : 0;
        EXPECT_EQ(after.currency.contains(id) ? after.currency.at(id) : 0, held - spent) << id;
    }
    for (const auto& [id, amount] : expected) {
        EXPECT_TRUE(before.currency.contains(id)) << id << " was spent without being held";
    }

    // The poster recruit: the racer whose poster the player held joins the roster for one poster.
    const std::size_t recruit = IndexOf(lines, "character activate PosterActivate Character_4", moveUp);
    ASSERT_LT(recruit, lines.size());
    EXPECT_LT(IndexOf(lines, "character owned Character_4 ", moveUp), recruit);
    EXPECT_EQ(std::count(before.characters.begin(), before.characters.end(), "Character_4"), 0);
    EXPECT_EQ(std::count(after.characters.begin(), after.characters.end(), "Character_4"), 1);
    auto posters = [](const Holdings& h, const char* id) { return h.posters.contains(id) ? h.posters.at(id) : 0; };
    EXPECT_EQ(posters(after, "Poster_5"), posters(before, "Poster_5") - 1);
    EXPECT_EQ(posters(before, "Poster_5"), 1);
    EXPECT_EQ(posters(after, "Poster_2"), posters(before, "Poster_2"));

    // The pictures: the hub once the level-up's count-up has ended, the details page, the promote
    // panel and the moves page.
    E2e::ExpectPictured(journey.pictures,
                        {"presented-levelup", "page-details", "flyout-promote", "page-moves"});

    // Both sides again on the same database: the session starts with the racer as it was left.
    {
        Testing::TestDevserver server(journey.options);
        const fs::path ready = journey.scratch.path() / "ready.txt";
        std::ofstream(ready) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\n";
        const E2e::RunResult again = journey.Play(server.Url(), ready);
        ASSERT_EQ(again.status, 0) << again.out;
        const std::vector<std::string> restart = Testing::SplitLines(again.out);
        const std::size_t session = IndexOf(restart, "session READY");
        const std::size_t owned = IndexOf(restart, "character owned " + toRow + " ", session);
        ASSERT_LT(owned, restart.size()) << again.out;
        EXPECT_EQ(After(restart[owned], "level"), std::to_string(levelAfter)) << restart[owned];
        EXPECT_EQ(After(restart[owned], "xp"), std::to_string(xpAfter)) << restart[owned];
        EXPECT_EQ(After(restart[owned], "rarity"), std::to_string(Number(toData, "a0"))) << restart[owned];
        // The racer's power as the last session left it is the one it starts with: its parts and
        // its upgraded move came along.
        std::size_t lastOwned = ownedPromoted;
        for (std::size_t i = ownedPromoted; i < lines.size(); ++i) {
            lastOwned = lines[i].starts_with("character owned " + toRow + " ") ? i : lastOwned;
        }
        EXPECT_EQ(After(restart[owned], "power"), After(lines[lastOwned], "power"))
            << restart[owned] << "\n" << lines[lastOwned];
        EXPECT_EQ(IndexOf(restart, "character owned " + fromRow + " "), restart.size());
    }
}
