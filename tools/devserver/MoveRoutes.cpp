/*
 * Handles the request that sets a character's equipped moves. The registered handler finds the
 * character's record and its table row, parses the posted ids, checks them against the row's slots
 * and the character's level, and only then writes the record. Each check that fails returns a
 * refusal before any write, so a loadout is replaced whole or left as it was. The `changed` flag
 * is raised only when the stored list really differs, while the success reply carries the full
 * record either way.
 */
#include "devserver/MoveRoutes.h"

#include "devserver/EconomyPost.h"
#include "devserver/JsonValues.h"
#include "devserver/Server.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using OrvCore::QuillfenErrorCode;
using T = OrvCore::KQMPMessageType;

// The record keeps this many equip entries, empty ones last.
constexpr std::size_t kLoadoutEntries = 5;
// The row's own slot count when it gives none.
constexpr int kDefaultSlots = 3;
// Bounds the paired columns of a row: "c0" to "c9" hold move ids and "d0" to "d9" the unlock level
// of the move with the same number.
constexpr int kRowMoves = 10;

// The ids of "ability_ids", a JSON array of texts; none when it is missing, malformed, names an
// empty id or names one twice.
std::optional<std::vector<std::string>> AbilityIds(const Form& form) {
    const auto it = form.find("ability_ids");
    if (it == form.end()) {
        return std::nullopt;
    }
    const auto parsed = Engine::Json::TryParse(it->second);
    if (!parsed || !parsed->is_array()) {
        return std::nullopt;
    }
    // An empty array passes and yields an empty list, which is distinct from nullopt: it clears
    // the loadout instead of being refused.
    std::vector<std::string> ids;
    for (const auto& v : parsed->as_array()) {
        if (!v.is_string() || v.as_string().empty()) {
            return std::nullopt;
        }
        std::string id(v.as_string());
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            return std::nullopt;
        }
        ids.push_back(std::move(id));
    }
    return ids;
}

// Whether the move is one the character may equip: a move of its row whose unlock level it has
// reached (a move without one unlocks at level 1), or a move its record holds that the row does
// not configure, which the client counts as unlocked.
bool CanEquip(const JObject& character, const JObject& row, const std::string& abilityId) {
    // A level below 1 counts as 1, so moves that unlock at level 1 are open to every character.
    const long long level = std::max<long long>(1, IntOf(character.if_contains("Level")));
    for (int slot = 0; slot < kRowMoves; ++slot) {
        if (TextOf(row, "c" + std::to_string(slot)) != abilityId) {
            continue;
        }
        const auto* unlockCell = row.if_contains("d" + std::to_string(slot));
        const long long unlock = unlockCell && !(unlockCell->is_string() && unlockCell->as_string().empty())
                                     ? IntOf(unlockCell)
                                     : 1;
        // The first matching column decides, and the record's cards are not consulted afterwards.
        // With an unlock level of 5, a level 4 character is refused even if "InnateCards" lists
        // the move.
        return unlock >= 1 && unlock <= level;
    }
    if (const auto* cards = character.if_contains("InnateCards"); cards && cards->is_array()) {
        for (const auto& card : cards->as_array()) {
            if (card.is_object() && TextOf(card.as_object(), "ID") == abilityId) {
                return true;
            }
        }
    }
    return false;
}

// A missing or blank "b15" gives 3 slots; other values are clamped, so 7 becomes 5 and 0 stays 0,
// which then admits only an empty list. The upper bound ensures that accepted ids fit the record's
// entries.
int SlotsOf(const JObject& row) {
    const auto* cell = row.if_contains("b15");
    if (!cell || (cell->is_string() && cell->as_string().empty())) {
        return kDefaultSlots;
    }
    return static_cast<int>(std::clamp<long long>(IntOf(cell), 0, static_cast<long long>(kLoadoutEntries)));
}

std::string AssignedReply(const JObject& character) {
    JArray done;
    done.emplace_back(OrvCore::Number(T::ASSIGN_MOVES));
    done.emplace_back(0);
    done.emplace_back(character);
    JArray messages;
    messages.emplace_back(std::move(done));
    JObject reply;
    reply["success"] = true;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

std::string AssignActiveMoves(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    JObject* character = CharacterRecord(h, FormText(form, "character_id"));
    const auto row =
        character ? TableRow(options, "db_Character.json", "ID", TextOf(*character, "ID")) : std::nullopt;
    // An unknown character and one without a table row end in the same refusal, since the lookup
    // is skipped when there is no record.
    if (!row) {
        return Refusal(T::ASSIGN_MOVES, QuillfenErrorCode::GANTREKNOTFOUND);
    }
    const auto ids = AbilityIds(form);
    if (!ids || static_cast<int>(ids->size()) > SlotsOf(*row)) {
        return Refusal(T::ASSIGN_MOVES, QuillfenErrorCode::INVALIDINPUT);
    }
    for (const auto& id : *ids) {
        if (!CanEquip(*character, *row, id)) {
            return Refusal(T::ASSIGN_MOVES, QuillfenErrorCode::MOVENOTFOUND);
        }
    }
    JArray loadout;
    // Two ids become those two in posted order, followed by three empty texts.
    for (std::size_t i = 0; i < kLoadoutEntries; ++i) {
        loadout.emplace_back(i < ids->size() ? (*ids)[i] : std::string());
    }
    const auto* before = character->if_contains("Loadout");
    // Compares the written JSON, so the same moves in another order count as a change. The
    // comparison works on a copy because the list is moved into the record afterwards.
    if (!before || Engine::Json::Write(*before) != Engine::Json::Write(Engine::Json::Value(loadout))) {
        (*character)["Loadout"] = std::move(loadout);
        changed = true;
    }
    return AssignedReply(*character);
}

} // namespace

void AddMoveRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    // The handler captures the options by reference, so they must outlive the registered route.
    AddEconomyPost(http, "/qf_superstars/superstar/assign_active_moves/", T::ASSIGN_MOVES, options, store,
                   replay, [&options](JObject& h, const Form& form, bool& changed) {
                       return AssignActiveMoves(options, h, form, changed);
                   });
}

} // namespace Devserver
