/*
 * Answers four POST routes that change a player's holdings: equipping one gear slot, equipping
 * several, raising the gear tier, and crafting from a recipe. Each handler reads the form, looks
 * up the table rows it needs, and adds up a price map keyed by currency id. It tests that map with
 * Covers, takes the payment with Pay, then writes the new state into the holdings it was handed.
 * Refusals are returned before Pay runs, so a refused request leaves balances and gear as they
 * were. Setting "changed" belongs to the successful path only.
 */
#include "devserver/GearRoutes.h"

#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/ProgressionRoutes.h"
#include "devserver/Server.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using OrvCore::QuillfenErrorCode;
using T = OrvCore::KQMPMessageType;

constexpr int kDefaultSlotCount = 6;

// A file that cannot be read and one whose top level is not an array give the same empty result,
// so callers have one case to handle.
std::optional<JArray> Table(const ServerOptions& options, const char* file) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / file);
    if (!table || !table->is_array()) {
        return std::nullopt;
    }
    return table->as_array();
}

// A missing or negative parameter gives the default and anything above 64 is cut to 64. Zero is
// kept as zero slots, which Upgrade has to treat on its own.
int SlotCount(const ServerOptions& options) {
    const auto text = MiscParam(options, "GantrekGearSlotCount");
    if (!text) {
        return kDefaultSlotCount;
    }
    const Engine::Json::Value v = Engine::Json::String(*text);
    const long long n = IntOf(&v);
    return n < 0 ? kDefaultSlotCount : static_cast<int>(std::min<long long>(n, 64));
}

bool KnownCurrency(const ServerOptions& options, const std::string& id) {
    return !id.empty() && TableRow(options, "db_Currency.json", "CurrencyID", id).has_value();
}

// One "Id:amount" item text; none when it does not read, names no currency row or asks for less
// than one.
std::optional<std::pair<std::string, long long>> Item(const ServerOptions& options, const std::string& text) {
    // The text must hold exactly one piece: "X:5" gives the pair X and 5, while two pieces, an
    // amount of 0 or an unknown id give none.
    const auto pieces = CostPieces(text);
    if (!pieces || pieces->size() != 1 || (*pieces)[0].second < 1 || !KnownCurrency(options, (*pieces)[0].first)) {
        return std::nullopt;
    }
    return (*pieces)[0];
}

// A level below 1 counts as tier 1, so a character that was never upgraded still finds its first
// tier row.
int GearLevel(const JObject& character) {
    return static_cast<int>(std::clamp<long long>(IntOf(character.if_contains("GearLevel")), 1, INT_MAX));
}

// The character's equipped flags, made slotCount long (false past what the record holds).
std::vector<bool> Flags(const JObject& character, int slotCount) {
    std::vector<bool> flags(std::size_t(slotCount), false);
    if (const auto* list = character.if_contains("GearSlots"); list && list->is_array()) {
        for (std::size_t i = 0; i < flags.size() && i < list->as_array().size(); ++i) {
            const auto& v = list->as_array()[i];
            // Only a JSON true counts as equipped; a number or a text in the list reads as false.
            // Entries past the slot count are ignored.
            flags[i] = v.is_bool() && v.as_bool();
        }
    }
    return flags;
}

JArray FlagList(const std::vector<bool>& flags) {
    JArray out;
    for (bool on : flags) {
        out.emplace_back(on);
    }
    return out;
}

// The gear row of a group at a tier, the first in the file.
std::optional<JObject> GearRow(const ServerOptions& options, const std::string& group, int tier) {
    // An empty result means different things to the callers: for the current tier it is bad data,
    // for the next tier it means the character is at the top.
    const auto table = Table(options, "db_CharacterGear.json");
    if (!table || group.empty()) {
        return std::nullopt;
    }
    for (const auto& row : *table) {
        if (row.is_object() && TextOf(row.as_object(), "gid") == group &&
            IntOf(row.as_object().if_contains("t")) == tier) {
            return row.as_object();
        }
    }
    return std::nullopt;
}

// A tier has power when its flat part plus its part per slot reaches 1: "pl" 0 and "ps" 10 with 6
// slots give 60. A tier with 0 in both is treated by the callers as the end of the ladder, with
// nothing to equip or upgrade.
bool HasPower(const JObject& row, int slotCount) {
    return IntOf(row.if_contains("pl")) + IntOf(row.if_contains("ps")) * slotCount >= 1;
}

// The character with its row and its current tier's row; the code to refuse with when any is
// missing.
struct Geared {
    // Points into the holdings and is not owned here: writing through it changes the player's
    // record, so it must not outlive the holdings.
    JObject* character = nullptr;
    JObject row;
    // The "e8" cell of the character row, matched against "gid" in the gear table and against bare
    // terms of an unlock condition.
    std::string group;
    // Empty when the group has no row at the character's tier. FindGeared still succeeds then, so
    // users must test this before reading it.
    std::optional<JObject> tier;
};

std::optional<Geared> FindGeared(const ServerOptions& options, JObject& h, const Form& form) {
    Geared g;
    g.character = CharacterRecord(h, FormText(form, "gantrek_id"));
    if (!g.character) {
        return std::nullopt;
    }
    const auto row = TableRow(options, "db_Character.json", "ID", TextOf(*g.character, "ID"));
    if (!row) {
        return std::nullopt;
    }
    g.row = *row;
    g.group = TextOf(g.row, "e8");
    g.tier = GearRow(options, g.group, GearLevel(*g.character));
    return g;
}

// Whether the slot's unlock condition holds: every ","-separated term, "level", "gear", "rarity"
// or "plevel" with a minimum, or a bare group id; a term of another key never holds.
QuillfenErrorCode UnlockRefusal(const ServerOptions& options, const JObject& h, const Geared& g,
                                const std::string& condition) {
    // The loop runs while start is at most the length, so an empty condition makes one pass with
    // an empty term and ends as unlocked. For "level:10,gear:3" it checks both terms in turn, and
    // the first that fails decides the code: a level 12 character at tier 2 passes the first and
    // is refused by the second.
    std::size_t start = 0;
    while (start <= condition.size()) {
        const std::size_t end = std::min(condition.find(',', start), condition.size());
        std::string term = condition.substr(start, end - start);
        start = end + 1;
        term.erase(0, term.find_first_not_of(' '));
        // On a term of blanks the search finds nothing and npos + 1 wraps to 0, which leaves the
        // term empty for the test below.
        term.erase(term.find_last_not_of(' ') + 1);
        if (term.empty()) {
            continue;
        }
        const std::size_t colon = term.find(':');
        if (colon == std::string::npos) {
            if (term != g.group) {
                return QuillfenErrorCode::GEAR_INVALID_INFO;
            }
            continue;
        }
        std::string key = term.substr(0, colon);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const Engine::Json::Value text = Engine::Json::String(term.substr(colon + 1));
        const long long minimum = IntOf(&text);
        // A minimum that is not a whole number reads as -1, so a malformed term keeps the slot
        // locked instead of being met by any character.
        if (minimum < 0) {
            return QuillfenErrorCode::GEAR_INVALID_INFO;
        }
        if (key == "level") {
            // A character without a usable "Level" counts as level 1, the same floor GearLevel
            // applies to tiers.
            if (std::max<long long>(1, IntOf(g.character->if_contains("Level"))) < minimum) {
                return QuillfenErrorCode::GEAR_NOT_ENOUGH_LEVEL;
            }
        } else if (key == "gear") {
            if (GearLevel(*g.character) < minimum) {
                return QuillfenErrorCode::GEAR_NOT_ENOUGH_LEVEL;
            }
        } else if (key == "rarity") {
            if (IntOf(g.row.if_contains("a0")) < minimum) {
                return QuillfenErrorCode::GEAR_NOT_ENOUGH_RARITY;
            }
        } else if (key == "plevel") {
            // The one term that looks at the player and not the character: the rank is worked out
            // from the experience in the holdings.
            if (PlayerRankAt(options, RankXp(h)) < minimum) {
                return QuillfenErrorCode::GEAR_NOT_ENOUGH_LEVEL;
            }
        } else {
            return QuillfenErrorCode::GEAR_INVALID_INFO;
        }
    }
    return QuillfenErrorCode(0);
}

// A message is an array with the type number first and the result code second; payload is appended
// after these by the caller.
JArray Message(T type, int code) {
    JArray m;
    m.emplace_back(OrvCore::Number(type));
    m.emplace_back(code);
    return m;
}

std::string Reply(JArray messages) {
    JObject reply;
    reply["success"] = true;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

// Holds only what identifies the character. The callers add the gear fields they changed, so the
// client gets a partial record and not the whole character.
JObject CharacterUpdate(const JObject& character) {
    JObject update;
    update["ID"] = TextOf(character, "ID");
    if (const auto* uid = character.if_contains("UniqueID")) {
        update["UniqueID"] = *uid;
    }
    return update;
}

// Checks the slots against the character's current tier and prices them; the refusal code when one
// cannot be equipped. A slot named twice is refused as equipped.
QuillfenErrorCode PriceSlots(const ServerOptions& options, const JObject& h, const Geared& g,
                             const std::vector<long long>& slots, std::map<std::string, long long>& prices) {
    const int slotCount = SlotCount(options);
    if (!g.tier) {
        return QuillfenErrorCode::GEAR_INVALID_INFO;
    }
    // Tested before the slots are looked at, so a tier without power answers that the gear is at
    // its maximum whichever slots were asked for.
    if (!HasPower(*g.tier, slotCount)) {
        return QuillfenErrorCode::GEAR_AT_MAX_LEVEL;
    }
    const auto* list = g.tier->if_contains("s");
    const JArray rowSlots = list && list->is_array() ? list->as_array() : JArray();
    std::vector<bool> flags = Flags(*g.character, slotCount);
    for (const long long index : slots) {
        // Both limits matter, since the row may list fewer slots than the parameter allows or
        // more. The checks on the index must come before it is used on rowSlots and on flags.
        if (index < 0 || index >= slotCount || index >= static_cast<long long>(rowSlots.size()) ||
            !rowSlots[std::size_t(index)].is_object()) {
            return QuillfenErrorCode::GEAR_INVALID_SLOT;
        }
        if (flags[std::size_t(index)]) {
            return QuillfenErrorCode::GEAR_ALREADY_EQUIPPED;
        }
        // Marks the local copy only, so nothing is written to the character here. For slots 2 and
        // 2, the first pass sets the flag and the second finds it set.
        flags[std::size_t(index)] = true;
        const JObject& slot = rowSlots[std::size_t(index)].as_object();
        const auto item = Item(options, TextOf(slot, "c"));
        if (!item) {
            return QuillfenErrorCode::GEAR_INVALID_INFO;
        }
        if (const QuillfenErrorCode locked = UnlockRefusal(options, h, g, TextOf(slot, "u"));
            locked != QuillfenErrorCode(0)) {
            return locked;
        }
        // Prices for the same item add up: two slots asking 5 and 7 of one item give a single
        // price of 12, so the later balance test sees the whole sum and not each slot alone.
        prices[item->first] += item->second;
    }
    return QuillfenErrorCode(0);
}

// Shared by the single and the multiple request; "type" selects the message type and the shape of
// the reply. The list must not be empty, because the single form takes its front: Equip passes
// exactly one index and MultiEquip refuses an empty list.
std::string EquipSlots(const ServerOptions& options, JObject& h, const std::vector<long long>& slots, T type,
                       const Form& form, bool& changed) {
    const auto g = FindGeared(options, h, form);
    if (!g) {
        return Refusal(type, QuillfenErrorCode::GEAR_INVALID_INFO);
    }
    std::map<std::string, long long> prices;
    if (const QuillfenErrorCode code = PriceSlots(options, h, *g, slots, prices); code != QuillfenErrorCode(0)) {
        return Refusal(type, code);
    }
    JObject& currency = Member(h, "currency");
    // Gear items are balances like any currency, so lacking one is answered as not owned here,
    // while Upgrade reports insufficient funds for the same test.
    if (!Covers(currency, prices)) {
        return Refusal(type, QuillfenErrorCode::GEAR_NOT_OWNED);
    }
    JObject balances = Pay(currency, prices);
    // Read again from the character, since PriceSlots marked only its own copy. The list written
    // back is exactly as long as the slot count, and the level is stored in its clamped form, so a
    // record without one holds 1 afterwards.
    std::vector<bool> flags = Flags(*g->character, SlotCount(options));
    JArray indices;
    for (const long long index : slots) {
        flags[std::size_t(index)] = true;
        indices.emplace_back(index);
    }
    (*g->character)["GearSlots"] = FlagList(flags);
    (*g->character)["GearLevel"] = GearLevel(*g->character);
    changed = true;
    JObject update = CharacterUpdate(*g->character);
    // A single equip names its slot as a number under "Slot", a multiple one as a list under
    // "Slots"; both carry the full flag list.
    if (type == T::GEAR_EQUIP) {
        update["Slot"] = slots.front();
    } else {
        update["Slots"] = std::move(indices);
    }
    update["GearSlots"] = FlagList(flags);
    return UpdateThen("Currency", std::move(balances), type, JArray{update});
}

// An empty text gives no value and is refused by Equip at once. Any other text passes on as a
// number, so a bad one is refused only in PriceSlots, after the character and its tier were
// checked.
std::optional<long long> WholeNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // A text that is no whole number reads as -1, an index no slot has.
    const Engine::Json::Value v = Engine::Json::String(text);
    return IntOf(&v);
}

std::string Equip(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    const auto slot = WholeNumber(FormText(form, "slot"));
    if (!slot) {
        return Refusal(T::GEAR_EQUIP, QuillfenErrorCode::GEAR_INVALID_SLOT);
    }
    return EquipSlots(options, h, {*slot}, T::GEAR_EQUIP, form, changed);
}

// All or nothing: every slot is checked and priced before anything is charged.
std::string MultiEquip(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    // The field holds a JSON array of indices such as [0,2,5]. Elements must be JSON integers, so
    // a quoted number refuses the whole request.
    const auto parsed = Engine::Json::TryParse(FormText(form, "slots"));
    if (!parsed || !parsed->is_array() || parsed->as_array().empty()) {
        return Refusal(T::GEAR_MULTI_EQUIP, QuillfenErrorCode::GEAR_INVALID_SLOT);
    }
    std::vector<long long> slots;
    for (const auto& v : parsed->as_array()) {
        if (!v.is_int64() && !v.is_uint64()) {
            return Refusal(T::GEAR_MULTI_EQUIP, QuillfenErrorCode::GEAR_INVALID_SLOT);
        }
        slots.push_back(IntOf(&v));
    }
    return EquipSlots(options, h, slots, T::GEAR_MULTI_EQUIP, form, changed);
}

// Needs a current tier with power, a next tier row, all slots equipped and the tier's own cost
// covered, checked in that order. The first condition that fails picks the refusal code.
std::string Upgrade(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    const auto g = FindGeared(options, h, form);
    if (!g || !g->tier) {
        return Refusal(T::GEAR_LEVEL_UPGRADE, QuillfenErrorCode::GEAR_INVALID_INFO);
    }
    const int slotCount = SlotCount(options);
    const int tier = GearLevel(*g->character);
    const auto next = GearRow(options, g->group, tier + 1);
    if (!HasPower(*g->tier, slotCount) || !next) {
        return Refusal(T::GEAR_LEVEL_UPGRADE, QuillfenErrorCode::GEAR_AT_MAX_LEVEL);
    }
    const std::vector<bool> flags = Flags(*g->character, slotCount);
    // With zero slots the flag list is empty and the search for a false one finds nothing, so that
    // case is refused explicitly; otherwise it would count as fully equipped.
    if (slotCount == 0 || std::find(flags.begin(), flags.end(), false) != flags.end()) {
        return Refusal(T::GEAR_LEVEL_UPGRADE, QuillfenErrorCode::GEAR_NOT_FULLY_EQUIPPED);
    }
    std::map<std::string, long long> prices;
    // An empty cost means the tier has no price of its own and the map stays empty. A cost that is
    // present but does not read refuses the upgrade, so bad data never makes it free.
    if (const std::string cost = TextOf(*g->tier, "c"); !cost.empty()) {
        const auto item = Item(options, cost);
        if (!item) {
            return Refusal(T::GEAR_LEVEL_UPGRADE, QuillfenErrorCode::GEAR_INVALID_INFO);
        }
        prices[item->first] += item->second;
    }
    JObject& currency = Member(h, "currency");
    if (!Covers(currency, prices)) {
        return Refusal(T::GEAR_LEVEL_UPGRADE, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    JObject balances = Pay(currency, prices);
    (*g->character)["GearLevel"] = tier + 1;
    (*g->character)["GearSlots"] = FlagList(std::vector<bool>(std::size_t(slotCount), false));
    changed = true;
    // The new tier starts with no slot equipped, so both the level and the cleared flags go to the
    // client. Going from tier 3 to 4 with 6 slots sends level 4 and six false values.
    JObject update = CharacterUpdate(*g->character);
    update["GearLevel"] = tier + 1;
    update["GearSlots"] = (*g->character)["GearSlots"];
    return UpdateThen("Currency", std::move(balances), T::GEAR_LEVEL_UPGRADE, JArray{update});
}

std::string Craft(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    const std::string id = FormText(form, "recipe_id");
    const auto recipe = id.empty() ? std::nullopt : TableRow(options, "db_Recipes.json", "ID", id);
    if (!recipe) {
        return Refusal(T::INVENTORY_UPDATE_PARTIAL, QuillfenErrorCode::CURRENCY_CRAFT_INVALID_RECIPE);
    }
    const auto outputs = CostPieces(TextOf(*recipe, "out"));
    const auto inputs = CostPieces(TextOf(*recipe, "in"));
    // A recipe must give at least one thing, while its inputs only have to read.
    if (!outputs || outputs->empty() || !inputs) {
        return Refusal(T::INVENTORY_UPDATE_PARTIAL, QuillfenErrorCode::CURRENCY_CRAFT_INVALID_RECIPE);
    }
    std::map<std::string, long long> prices;
    for (const auto& [currencyId, amount] : *inputs) {
        if (!KnownCurrency(options, currencyId)) {
            return Refusal(T::INVENTORY_UPDATE_PARTIAL, QuillfenErrorCode::CURRENCY_CRAFT_INVALID_RECIPE);
        }
        prices[currencyId] += amount;
    }
    // Outputs are checked before the payment, so a recipe with an unknown or empty output cannot
    // take the inputs and then fail.
    for (const auto& [currencyId, amount] : *outputs) {
        if (!KnownCurrency(options, currencyId) || amount < 1) {
            return Refusal(T::INVENTORY_UPDATE_PARTIAL, QuillfenErrorCode::CURRENCY_CRAFT_INVALID_RECIPE);
        }
    }
    JObject& currency = Member(h, "currency");
    if (!Covers(currency, prices)) {
        return Refusal(T::INVENTORY_UPDATE_PARTIAL, QuillfenErrorCode::CURRENCY_CRAFT_NOTENOUGH_COMPONENTS);
    }
    JObject balances = Pay(currency, prices);
    for (const auto& [currencyId, amount] : *outputs) {
        // Read after the payment, so a currency that is both input and output nets out: from 10,
        // with 3 in and 5 out, it goes to 7 and then 12. The entry in balances is overwritten with
        // that final value.
        const long long now = IntOf(currency.if_contains(currencyId));
        // The new balance is capped at INT_MAX; what lies above it is dropped.
        currency[currencyId] = std::min<long long>(now + amount, INT_MAX);
        balances[currencyId] = currency[currencyId];
    }
    changed = true;
    JObject update;
    update["Currency"] = std::move(balances);
    // The inventory update is itself the answer to this route, so the reply is built here as one
    // message and not as an update followed by another message.
    JArray inventory = Message(T::INVENTORY_UPDATE_PARTIAL, 0);
    inventory.emplace_back(std::move(update));
    JArray messages;
    messages.emplace_back(std::move(inventory));
    return Reply(std::move(messages));
}

} // namespace

// The handlers capture the options by reference, so the options must outlive the server the routes
// are added to.
void AddGearRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    AddEconomyPost(http, "/sb_gear/equip/", T::GEAR_EQUIP, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) { return Equip(options, h, form, changed); });
    AddEconomyPost(http, "/sb_gear/multi_equip/", T::GEAR_MULTI_EQUIP, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return MultiEquip(options, h, form, changed);
                   });
    AddEconomyPost(http, "/sb_gear/upgrade/", T::GEAR_LEVEL_UPGRADE, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return Upgrade(options, h, form, changed);
                   });
    AddEconomyPost(http, "/qf_userdata/create_from_recipe/", T::INVENTORY_UPDATE_PARTIAL, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) { return Craft(options, h, form, changed); });
}

} // namespace Devserver
