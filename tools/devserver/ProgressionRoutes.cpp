/*
 * Spends a player's currency on a character in three ways: XP items for levels, shards for the
 * next rarity, and tokens for a higher move level. Each request finds the character's record and
 * its table row, gathers its costs into one price map, checks that the balances cover it, and only
 * then pays and edits the record. Refusals come before the payment, so they leave balances and
 * record alone. The level curve read from the data set supplies the XP totals and prices, and a
 * separate cap limits how far a character may rise.
 */
#include "devserver/ProgressionRoutes.h"

#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/Server.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <utility>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using OrvCore::QuillfenErrorCode;
using T = OrvCore::KQMPMessageType;

// A move is raised at most to this level.
constexpr int kMaxMoveLevel = 10;

// The length of the first XP table's "PlayerRank" column, 150 without one (as the client reads it).
int XpTableMaximum(const ServerOptions& options) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_XPTables.json");
    if (!table || !table->is_array()) {
        return 150;
    }
    // Counts the rows with a non-empty text cell; others are skipped without ending the count.
    // Three filled rows and a blank one give 3, while a table with no filled row falls back to
    // 150.
    int levels = 0;
    for (const auto& row : table->as_array()) {
        const auto* cell = row.is_object() ? row.as_object().if_contains("PlayerRank") : nullptr;
        if (!cell || !cell->is_string() || cell->as_string().empty()) {
            continue;
        }
        ++levels;
    }
    return levels > 0 ? levels : 150;
}

// The character's move by id, with its level: the record's entry, else the row's slot level.
struct MoveOfCharacter {
    // Stays false for a move the character does not have; UpgradeMove turns that into its refusal.
    bool found = false;
    int level = 1;
};

// Looks in the row first and the record second, so a level already raised wins: slot level 2 in
// the row and Level 5 in the record give 5. A move that stands only in the record is found too.
MoveOfCharacter FindMove(const JObject& character, const JObject& row, const std::string& abilityId) {
    MoveOfCharacter move;
    // The slots c0 to c9 pair by number with the levels alv0 to alv9; a level below 1 counts as 1.
    for (int slot = 0; slot < 10; ++slot) {
        if (TextOf(row, "c" + std::to_string(slot)) == abilityId) {
            move.found = true;
            const long long level = IntOf(row.if_contains("alv" + std::to_string(slot)));
            move.level = level > 0 ? static_cast<int>(level) : 1;
            break;
        }
    }
    if (const auto* cards = character.if_contains("InnateCards"); cards && cards->is_array()) {
        for (const auto& card : cards->as_array()) {
            if (card.is_object() && TextOf(card.as_object(), "ID") == abilityId) {
                move.found = true;
                move.level = static_cast<int>(std::max<long long>(1, IntOf(card.as_object().if_contains("Level"))));
            }
        }
    }
    return move;
}

// Writes the level into the record and never into the table row. A move known only from its row
// gets a new entry here, and from then on FindMove takes the level from that entry.
void SetMoveLevel(JObject& character, const std::string& abilityId, int level) {
    // A list that is absent or not an array becomes an empty one, so the loop and the append below
    // can rely on an array.
    Engine::Json::Value& cards = character["InnateCards"];
    if (!cards.is_array()) {
        cards = JArray();
    }
    for (auto& card : cards.as_array()) {
        if (card.is_object() && TextOf(card.as_object(), "ID") == abilityId) {
            card.as_object()["Level"] = level;
            return;
        }
    }
    JObject card;
    card["ID"] = abilityId;
    card["Level"] = level;
    cards.as_array().emplace_back(std::move(card));
}

// Looks for exactly the given rarity within the group and takes the first row that has it. A gap
// in the rarities therefore gives none instead of a jump to a higher one.
std::optional<JObject> NextRarityRow(const ServerOptions& options, const std::string& group, long long rarity) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_Character.json");
    if (!table || !table->is_array()) {
        return std::nullopt;
    }
    for (const auto& row : table->as_array()) {
        if (row.is_object() && TextOf(row.as_object(), "e8") == group &&
            IntOf(row.as_object().if_contains("a0")) == rarity) {
            return row.as_object();
        }
    }
    return std::nullopt;
}

// Turns the sent items into XP, up to the character's cap, and charges the curve's price for the
// XP added on top of the items. Nothing in the holdings is paid or raised until both kinds of cost
// are known to be covered.
std::string LevelUp(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    JObject* character = CharacterRecord(h, FormText(form, "character_id"));
    // The row is none both when no record was found and when the record's ID is not in the table,
    // so one check below covers both.
    const auto row =
        character ? TableRow(options, "db_Character.json", "ID", TextOf(*character, "ID")) : std::nullopt;
    if (!row) {
        return Refusal(T::LEVEL_UP_WRESTLER, QuillfenErrorCode::GANTREKNOTFOUND);
    }
    const auto curve = ReadLevelCurve(options, TextOf(*row, "g1"));
    if (!curve) {
        return Refusal(T::LEVEL_UP_WRESTLER, QuillfenErrorCode::NOTFOUND);
    }
    // The items in the order sent; each an XP item of the table, in a whole amount of at least 1.
    const auto items = form.find("currency_dict");
    const auto dict = items == form.end() ? std::nullopt : Engine::Json::TryParse(items->second);
    if (!dict || !dict->is_object() || dict->as_object().empty()) {
        return Refusal(T::LEVEL_UP_WRESTLER, QuillfenErrorCode::INVALIDINPUT);
    }
    // XP given by one unit of each item. If an id stands in several rows, emplace keeps the first.
    std::map<std::string, long long> xpPerItem;
    if (const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_GantrekXPCurrencyValues.json");
        table && table->is_array()) {
        for (const auto& r : table->as_array()) {
            if (r.is_object() && !TextOf(r.as_object(), "cid").empty()) {
                xpPerItem.emplace(TextOf(r.as_object(), "cid"), IntOf(r.as_object().if_contains("xp")));
            }
        }
    }
    JObject& currency = Member(h, "currency");
    std::vector<std::pair<std::string, long long>> sent;
    for (const auto& [id, amount] : dict->as_object()) {
        // Only JSON integers pass; 2.5, 2.0 and "2" are all refused.
        const bool whole = amount.is_int64() || amount.is_uint64();
        if (!whole || IntOf(&amount) < 1) {
            return Refusal(T::LEVEL_UP_WRESTLER, QuillfenErrorCode::INVALIDINPUT);
        }
        const auto xp = xpPerItem.find(std::string(id));
        if (xp == xpPerItem.end() || xp->second <= 0) {
            return Refusal(T::LEVEL_UP_WRESTLER, QuillfenErrorCode::INVALIDITEMTYPE);
        }
        // Compares the full amount sent, before the cap is looked at: sending 10 with 6 held is
        // refused even if 3 would have been enough.
        if (IntOf(currency.if_contains(id)) < IntOf(&amount)) {
            return Refusal(T::LEVEL_UP_WRESTLER, QuillfenErrorCode::INSUFFICIENTFUNDS);
        }
        // A vector keeps the order sent, which decides what is used first; the price map further
        // down sorts by id.
        sent.emplace_back(std::string(id), IntOf(&amount));
    }
    const int cap = CharacterLevelCap(options, h, *row, *curve);
    const long long capXp = curve->XpToReachLevel(cap);
    // A negative stored value counts as 0.
    const long long fromXp = std::max<long long>(0, IntOf(character->if_contains("Xp")));
    // Refusing here guarantees that room below is at least 1.
    if (fromXp >= capXp) {
        return Refusal(T::LEVEL_UP_WRESTLER, QuillfenErrorCode::ALREADYATMAXLEVEL);
    }
    // Units are taken in the order sent only while XP is still needed below the cap: an item the
    // cap leaves unused is not spent.
    const long long room = capXp - fromXp;
    long long gained = 0;
    std::map<std::string, long long> prices;
    for (const auto& [id, amount] : sent) {
        const long long each = xpPerItem.at(id);
        // Rounds up to whole units. With room for 250 XP, two units of one item at 100 and five of
        // another at 100: the first needs 3 but has 2, giving 200; the second needs 1 for the last
        // 50, and its other four are kept.
        const long long needed = gained >= room ? 0 : (room - gained + each - 1) / each;
        const long long units = std::min(amount, needed);
        // An item with 0 units still enters the map, so its unchanged balance appears in the
        // answer.
        prices[id] += units;
        gained += units * each;
    }
    // The last unit may overshoot: 300 gained with room for 250 adds 250, and the rest is dropped.
    // The price below is reckoned on the 250.
    const long long added = std::min(gained, room);
    const std::string payCurrency = MiscParam(options, "CharacterLevelUpCurrency").value_or("SoftCurrency");
    // Added to the map instead of set, so a pay currency that was also sent as an item is charged
    // for both and checked as one sum.
    prices[payCurrency] += curve->CostForXp(fromXp, added);
    if (!Covers(currency, prices)) {
        return Refusal(T::LEVEL_UP_WRESTLER, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    // Level is derived from the same XP that is stored, under the same cap, which keeps the two
    // fields in agreement.
    JObject balances = Pay(currency, prices);
    (*character)["Xp"] = fromXp + added;
    (*character)["Level"] = curve->LevelAtXp(fromXp + added, cap);
    changed = true;
    return UpdateThen("Currency", std::move(balances), T::LEVEL_UP_WRESTLER, JArray{*character});
}

// Moves the record to the row of the same group that is one rarity higher. The record stays in
// place and just its ID and the IsEvoed mark change, so the new row applies wherever the table is
// looked up by that ID.
std::string Promote(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    JObject* character = CharacterRecord(h, FormText(form, "character_id"));
    const auto row =
        character ? TableRow(options, "db_Character.json", "ID", TextOf(*character, "ID")) : std::nullopt;
    if (!row) {
        return Refusal(T::EVO_WRESTLER, QuillfenErrorCode::GANTREKNOTFOUND);
    }
    const std::string group = TextOf(*row, "e8");
    const std::string shard = TextOf(*row, "f1");
    const long long rarity = IntOf(row->if_contains("a0"));
    const long long top = IntOf(row->if_contains("e5"));
    // Needs a group, a shard and a rarity from 1 to just below the row's top: rarity 3 with top 5
    // looks for 4, rarity 5 with top 5 is refused. A missing next row ends in the same refusal.
    const auto next = group.empty() || shard.empty() || rarity < 1 || rarity >= top
                          ? std::nullopt
                          : NextRarityRow(options, group, rarity + 1);
    if (!next) {
        return Refusal(T::EVO_WRESTLER, QuillfenErrorCode::INVALIDEVO);
    }
    // The promotion list; its shard cost first unless the list names the shard itself.
    const auto pieces = CostPieces(TextOf(*row, "f7"));
    const long long shardCost = IntOf(row->if_contains("f4"));
    if (!pieces || shardCost < 0) {
        return Refusal(T::EVO_WRESTLER, QuillfenErrorCode::NOTFOUND);
    }
    // With a shard cost of 30, the list "Coin:500" costs 30 shards and 500 Coin. If the list
    // itself names the shard with 40, the price is 40 and the 30 is left out, so the shard is not
    // charged twice. An empty list leaves the shard cost alone.
    std::map<std::string, long long> prices;
    if (std::none_of(pieces->begin(), pieces->end(), [&](const auto& p) { return p.first == shard; })) {
        prices[shard] += shardCost;
    }
    for (const auto& [id, amount] : *pieces) {
        prices[id] += amount;
    }
    JObject& currency = Member(h, "currency");
    if (!Covers(currency, prices)) {
        return Refusal(T::EVO_WRESTLER, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    JObject balances = Pay(currency, prices);
    // The next row keeps everything the record holds: unique id, level, XP, moves, parts, gear,
    // skin and trainers.
    (*character)["ID"] = TextOf(*next, "ID");
    (*character)["IsEvoed"] = true;
    changed = true;
    return UpdateThen("Currency", std::move(balances), T::EVO_WRESTLER, JArray{*character});
}

// Raises one move by a single level per request. The price comes from the row for the level being
// reached, not the current one.
std::string UpgradeMove(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    JObject* character = CharacterRecord(h, FormText(form, "character_id"));
    const auto row =
        character ? TableRow(options, "db_Character.json", "ID", TextOf(*character, "ID")) : std::nullopt;
    if (!row) {
        return Refusal(T::UPGRADE_MOVE, QuillfenErrorCode::GANTREKNOTFOUND);
    }
    const auto abilityId = form.find("ability_id");
    const auto ability = abilityId == form.end() || abilityId->second.empty()
                             ? std::nullopt
                             : TableRow(options, "db_Ability.json", "ID", abilityId->second);
    // An absent id, an id unknown to the ability table and a move the character lacks all end as
    // "not found" here, so one check handles them.
    const MoveOfCharacter move = ability ? FindMove(*character, *row, abilityId->second) : MoveOfCharacter{};
    if (!move.found) {
        return Refusal(T::UPGRADE_MOVE, QuillfenErrorCode::MOVENOTFOUND);
    }
    if (move.level >= kMaxMoveLevel) {
        return Refusal(T::UPGRADE_MOVE, QuillfenErrorCode::ALREADYATMAXLEVEL);
    }
    // The key joins the next level and the ability's a3 text: a move at level 4 whose a3 is "X"
    // reads the row "5_X".
    const auto cost = TableRow(options, "db_AbilityUpgradeCost.json", "ID",
                               std::to_string(move.level + 1) + "_" + TextOf(*ability, "a3"));
    const auto price = cost ? CostPieces(TextOf(*cost, "c")) : std::nullopt;
    const auto tokens = cost ? CostPieces(TextOf(*cost, "a0")) : std::nullopt;
    // The first list may name at most one currency, the second any number. Either may be empty, as
    // empty text reads as no cost.
    if (!price || !tokens || price->size() > 1) {
        return Refusal(T::UPGRADE_MOVE, QuillfenErrorCode::NOTFOUND);
    }
    // Both lists go into one map, so a currency named in each, say 100 and 5, is checked and paid
    // as 105.
    std::map<std::string, long long> prices;
    for (const auto* list : {&*price, &*tokens}) {
        for (const auto& [id, amount] : *list) {
            prices[id] += amount;
        }
    }
    JObject& currency = Member(h, "currency");
    if (!Covers(currency, prices)) {
        return Refusal(T::UPGRADE_MOVE, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    JObject balances = Pay(currency, prices);
    SetMoveLevel(*character, abilityId->second, move.level + 1);
    changed = true;
    JObject upgraded;
    upgraded["character_id"] = TextOf(*character, "ID");
    upgraded["ability_id"] = abilityId->second;
    return UpdateThen("Currency", std::move(balances), T::UPGRADE_MOVE, JArray{upgraded});
}

} // namespace

// A MiscParams value by its parameter name, as text; none when the table does not give it.
std::optional<std::string> MiscParam(const ServerOptions& options, const std::string& name) {
    // A number is returned as whole-number text through IntOf. A matching row whose value is
    // neither text nor number does not end the search; a later row of the same name can still
    // supply it.
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_MiscParams.json");
    if (!table || !table->is_array()) {
        return std::nullopt;
    }
    for (const auto& row : table->as_array()) {
        if (!row.is_object() || TextOf(row.as_object(), "Parameter") != name) {
            continue;
        }
        const auto* value = row.as_object().if_contains("Value");
        if (value && value->is_string()) {
            return std::string(value->as_string());
        }
        if (value && (value->is_int64() || value->is_uint64() || value->is_double())) {
            return std::to_string(IntOf(value));
        }
    }
    return std::nullopt;
}

// "Id:amount" pieces separated by commas; none when a piece does not read or an amount is negative.
std::optional<std::vector<std::pair<std::string, long long>>> CostPieces(const std::string& text) {
    // Keeps the order and repeats of the text: "A:5, B:10" gives A with 5, then B with 10. Empty
    // pieces are skipped, so "" and "A:5," are readable; callers must tell an empty list, which
    // costs nothing, from none, which is an error.
    std::vector<std::pair<std::string, long long>> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        // For the last piece find gives npos, which min turns into the text's length; start then
        // passes the length and the loop ends.
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string piece = text.substr(start, end - start);
        // Trims both ends. A piece of spaces alone is emptied by the first erase; in the second,
        // npos + 1 wraps to 0, which is valid on an empty string.
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
        start = end + 1;
        if (piece.empty()) {
            continue;
        }
        const auto colon = piece.find(':');
        // One piece without a colon, or with nothing before it, makes the whole text unreadable,
        // so a cost is never charged in part.
        if (colon == std::string::npos || colon == 0) {
            return std::nullopt;
        }
        const Engine::Json::Value amountText = Engine::Json::String(piece.substr(colon + 1));
        const long long amount = IntOf(&amountText);
        if (amount < 0) {
            return std::nullopt;
        }
        out.emplace_back(piece.substr(0, colon), amount);
    }
    return out;
}

// Whether the balances cover every price (the same currency asked twice counts twice).
bool Covers(const JObject& currency, const std::map<std::string, long long>& prices) {
    // Pay does not check balances itself, so this must have passed for the same map first. An
    // empty map is covered.
    for (const auto& [id, amount] : prices) {
        if (IntOf(currency.if_contains(id)) < amount) {
            return false;
        }
    }
    return true;
}

// Pays the prices and gives the new balances of every currency named, for the inventory update.
JObject Pay(JObject& currency, const std::map<std::string, long long>& prices) {
    // A balance of 120 and a price of 20 leave 100, both in the holdings and in the returned
    // object. The result holds new balances, not differences.
    JObject balances;
    for (const auto& [id, amount] : prices) {
        currency[id] = IntOf(currency.if_contains(id)) - amount;
        balances[id] = currency[id];
    }
    return balances;
}

// totals[i] is the XP at which level i + 2 begins, as level 1 needs none. With totals 100 and 300,
// level 1 gives 0, level 2 gives 100, level 3 gives 300, and higher levels stay at 300.
long long LevelCurve::XpToReachLevel(int level) const {
    if (level < 2 || totals.empty()) {
        return 0;
    }
    return totals[std::min<std::size_t>(static_cast<std::size_t>(level - 2), totals.size() - 1)];
}

// The first total above xp marks the level not yet reached. With totals 100 and 300, 99 XP is
// level 1, 100 is level 2 and 300 is level 3; under a cap of 2, 300 XP stays at level 2.
int LevelCurve::LevelAtXp(long long xp, int levelCap) const {
    const int length = static_cast<int>(totals.size());
    const int considered = std::max(0, std::min(length, levelCap));
    for (int i = 0; i < considered; ++i) {
        if (totals[static_cast<std::size_t>(i)] > xp) {
            return 1 + i;
        }
    }
    return std::min(length + 1, levelCap);
}

// Splits the XP at the level borders and charges each part at its own level's ratio. With totals
// 100 and 300 and ratios 2 and 3, going from 50 to 150 costs 50 * 2 + 50 * 3 = 250.
int LevelCurve::CostForXp(long long fromXp, long long deltaXp) const {
    if (deltaXp < 1) {
        return 0;
    }
    const int length = static_cast<int>(totals.size());
    const long long end = fromXp + deltaXp;
    // INT_MAX switches the cap off: the price depends on where the XP lies on the curve, and the
    // caller has already limited the amount.
    int level = LevelAtXp(fromXp, INT_MAX);
    long long at = fromXp;
    float sum = 0;
    // The length test keeps level - 1 inside ratios; XP beyond the last total adds no cost.
    while (at < end && length >= level) {
        const long long stop = std::min(end, XpToReachLevel(level + 1));
        sum += ratios[static_cast<std::size_t>(level - 1)] * static_cast<float>(stop - at);
        ++level;
        at = std::max(at, stop);
    }
    // Rounded up once, after the sum, so fractions of several levels do not each cost a full unit:
    // 10.2 becomes 11.
    return static_cast<int>(std::ceil(sum));
}

// Builds the curve from one named column of the level table. No name, no table or no usable first
// row gives none, so a returned curve has at least one total.
std::optional<LevelCurve> ReadLevelCurve(const ServerOptions& options, const std::string& name) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_CharacterLevels.json");
    if (name.empty() || !table || !table->is_array()) {
        return std::nullopt;
    }
    // These point into table, which must outlive them; the curve takes plain numbers and does not
    // depend on it.
    std::vector<const JObject*> rows;
    for (const auto& row : table->as_array()) {
        if (row.is_object()) {
            rows.push_back(&row.as_object());
        }
    }
    // The position in the curve stands for the level, so the rows must be in level order whatever
    // their order in the file.
    std::stable_sort(rows.begin(), rows.end(), [](const JObject* a, const JObject* b) {
        return IntOf(a->if_contains("lvl")) < IntOf(b->if_contains("lvl"));
    });
    LevelCurve curve;
    for (const JObject* row : rows) {
        const auto* cost = row->if_contains(name);
        // The curve ends at the first row without this column. Skipping the row instead would
        // shift each later level down by one.
        if (!cost || !cost->is_object()) {
            break;
        }
        const JObject& c = cost->as_object();
        const long long x = IntOf(c.if_contains("x"));
        const long long price = IntOf(c.if_contains("c"));
        // A zero or negative figure also ends the curve; for x this keeps the division below from
        // dividing by zero.
        if (x <= 0 || price <= 0 || IntOf(c.if_contains("tx")) <= 0 || IntOf(c.if_contains("tc")) <= 0) {
            break;
        }
        curve.totals.push_back(IntOf(c.if_contains("tx")));
        // The price of one XP within this level: 50 for 100 XP gives 0.5.
        curve.ratios.push_back(static_cast<float>(price) / static_cast<float>(x));
    }
    if (curve.totals.empty()) {
        return std::nullopt;
    }
    return curve;
}

// The player's rank sets the cap, but not below the grace level nor above the upper limit. With an
// upper limit of 60 and a grace of 20, rank 35 gives 35 and rank 5 gives 20; with an upper limit
// of 15 both give 15.
int CharacterLevelCap(const ServerOptions& options, const JObject& holdings, const JObject& row,
                      const LevelCurve& curve) {
    // Clamped while still a long long, since narrowing first could turn a large value into a wrong
    // one.
    const int rowMaximum = static_cast<int>(std::clamp<long long>(IntOf(row.if_contains("a7")), 0, INT_MAX));
    // The smallest of three limits wins: the rank table, the character's row and the end of its
    // curve.
    const int upper = std::min({XpTableMaximum(options), rowMaximum, curve.MaxLevel()});
    const Engine::Json::Value grace = Engine::Json::String(MiscParam(options, "GantrekLevelGraceProgressionCap").value_or("20"));
    const int lower = static_cast<int>(std::clamp<long long>(IntOf(&grace), 0, INT_MAX));
    const int base = PlayerRankAt(options, RankXp(holdings));
    return std::min(upper, std::max(lower, base));
}

void AddProgressionRoutes(httplib::Server& http, const ServerOptions& options, Store& store,
                          ReplayCache& replay) {
    // The handlers hold options by reference, so it must outlive the server's use of them.
    AddEconomyPost(http, "/qf_superstars/superstar/level_up/", T::LEVEL_UP_WRESTLER, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return LevelUp(options, h, form, changed);
                   });
    AddEconomyPost(http, "/qf_superstars/superstar/evo/", T::EVO_WRESTLER, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return Promote(options, h, form, changed);
                   });
    AddEconomyPost(http, "/qf_superstars/superstar/upgrade_move/", T::UPGRADE_MOVE, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return UpgradeMove(options, h, form, changed);
                   });
}

} // namespace Devserver
