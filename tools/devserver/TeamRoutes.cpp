/*
 * Serves the posts that read a player's owned formations and read or save the loadout lists of two
 * features, formations and character_loadouts. AddTeamRoutes registers them through AddTeamPost,
 * and a handler gets the player's holdings as a JSON object that it edits in place, setting
 * changed to report an edit. Loadouts live under holdings["teams"][feature] and owned formations
 * under holdings["formations"], which is seeded from the formation table on first use. A save
 * gathers the owned formations and superstar groups first, then passes the loadouts through
 * LoadoutRefusal before it touches the stored list.
 */
#include "devserver/TeamRoutes.h"

#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/Server.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <algorithm>
#include <functional>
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

// Wraps one message in the reply envelope: data is a list of messages, and a message is its type,
// its code and, when there is one, its payload. With code 0 and no payload,
// "formations/save_loadouts" gives success true and data [["formations/save_loadouts",0]].
std::string Reply(const std::string& messageType, int code, std::optional<Engine::Json::Value> payload) {
    JArray message;
    message.emplace_back(messageType);
    message.emplace_back(code);
    if (payload) {
        message.emplace_back(std::move(*payload));
    }
    JArray data;
    data.emplace_back(std::move(message));
    JObject reply;
    reply["success"] = code >= 0;
    reply["data"] = std::move(data);
    return Engine::Json::Write(reply);
}

std::string Refuse(const std::string& messageType, QuillfenErrorCode code) {
    return Reply(messageType, OrvCore::Number(code), std::nullopt);
}

// A table that cannot be read or is not an array gives no rows, so callers loop without a check.
// The rows are returned as a copy.
JArray TableRows(const ServerOptions& options, const char* file) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / file);
    return table && table->is_array() ? table->as_array() : JArray();
}

// A missing cell and one that is not text both read as empty, so callers cannot tell them apart
// from an empty text.
std::string Text(const JObject& row, const char* key) {
    const auto* v = row.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The formations the table owns from the start, as owned-formation records.
JArray StartingFormations(const ServerOptions& options) {
    JArray owned;
    for (const auto& row : TableRows(options, "db_Formations.json")) {
        const auto* o = row.is_object() ? row.as_object().if_contains("o") : nullptr;
        if (o && o->is_bool() && o->as_bool()) {
            JObject entry;
            entry["formation_id"] = Text(row.as_object(), "id");
            owned.emplace_back(std::move(entry));
        }
    }
    return owned;
}

// The player's owned formations; seeded with the starting ones the first time (changed is set).
JArray& OwnedFormations(JObject& holdings, const ServerOptions& options, bool& changed) {
    auto& member = holdings["formations"];
    // An empty array counts as seeded, so the table is consulted only while the member is missing
    // or of another kind. changed is set but not cleared here, since the caller may have set it
    // before.
    if (!member.is_array()) {
        member = StartingFormations(options);
        changed = true;
    }
    return member.as_array();
}

// Answers a reference into holdings, so assigning to it replaces the stored list. Missing or
// wrongly typed levels are made empty on the way, which does not set changed: the same empty list
// would be made again on the next read.
JArray& StoredLoadouts(JObject& holdings, const std::string& feature) {
    auto& teams = holdings["teams"];
    if (!teams.is_object()) {
        teams = JObject();
    }
    auto& list = teams.as_object()[feature];
    if (!list.is_array()) {
        list = JArray();
    }
    return list.as_array();
}

// The superstar groups of the player's characters, by the character table.
std::set<std::string> OwnedGroups(const JObject& holdings, const ServerOptions& options) {
    std::map<std::string, std::string> groupOf;
    for (const auto& row : TableRows(options, "db_Character.json")) {
        if (row.is_object()) {
            // When two rows share an ID, the later one decides the group.
            groupOf[Text(row.as_object(), "ID")] = Text(row.as_object(), "e8");
        }
    }
    std::set<std::string> groups;
    if (const auto* characters = holdings.if_contains("characters"); characters && characters->is_array()) {
        for (const auto& character : characters->as_array()) {
            if (!character.is_object()) {
                continue;
            }
            const auto found = groupOf.find(Text(character.as_object(), "ID"));
            if (found != groupOf.end() && !found->second.empty()) {
                groups.insert(found->second);
            }
        }
    }
    return groups;
}

// The slot count of a formation's layout; none when the formation or its layout is missing.
std::optional<std::size_t> LayoutSlots(const ServerOptions& options, const std::string& formationId) {
    std::string layoutId;
    bool found = false;
    for (const auto& row : TableRows(options, "db_Formations.json")) {
        if (row.is_object() && Text(row.as_object(), "id") == formationId) {
            layoutId = Text(row.as_object(), "l");
            found = true;
            break;
        }
    }
    if (!found) {
        return std::nullopt;
    }
    for (const auto& row : TableRows(options, "db_FormationLayouts.json")) {
        if (row.is_object() && Text(row.as_object(), "id") == layoutId) {
            const auto* slots = row.as_object().if_contains("s");
            // A layout without an "s" array has zero slots, which differs from none: the caller
            // then answers INVALIDINPUT for a list with entries, not NOTFOUND.
            return slots && slots->is_array() ? slots->as_array().size() : 0;
        }
    }
    return std::nullopt;
}

// Why a loadout cannot be stored; none when it can.
std::optional<QuillfenErrorCode> LoadoutRefusal(const Engine::Json::Value& loadout, bool formations,
                                                const std::set<std::string>& groups, const JArray& ownedFormations,
                                                const ServerOptions& options) {
    if (!loadout.is_object()) {
        return QuillfenErrorCode::INVALIDINPUT;
    }
    const JObject& record = loadout.as_object();
    const auto* ids = record.if_contains("item_ids");
    if (!ids || !ids->is_array()) {
        return QuillfenErrorCode::INVALIDINPUT;
    }
    // Loadouts name superstar groups rather than character ids, so ownership is tested against the
    // group set, and a group may fill one slot at most.
    std::set<std::string> seen;
    for (const auto& id : ids->as_array()) {
        if (id.is_null() || (id.is_string() && id.as_string().empty())) {
            continue; // an empty slot
        }
        if (!id.is_string()) {
            return QuillfenErrorCode::INVALIDINPUT;
        }
        const std::string group(id.as_string());
        if (!groups.contains(group)) {
            return QuillfenErrorCode::NOTOWNED;
        }
        if (!seen.insert(group).second) {
            return QuillfenErrorCode::INVALIDINPUT;
        }
    }
    // The ownership and length checks below need a formation, which a plain character loadout is
    // not asked for.
    if (!formations) {
        return std::nullopt;
    }
    const std::string formationId = Text(record, "formation_id");
    const bool owned = std::any_of(ownedFormations.begin(), ownedFormations.end(), [&](const auto& entry) {
        return entry.is_object() && Text(entry.as_object(), "formation_id") == formationId;
    });
    if (!owned) {
        return QuillfenErrorCode::NOTOWNED;
    }
    const auto slots = LayoutSlots(options, formationId);
    if (!slots) {
        return QuillfenErrorCode::NOTFOUND;
    }
    // Empty slots count towards the length: with a layout of 3, ["a",null,"b"] fits and
    // ["a",null,"b",null] is refused.
    if (ids->as_array().size() > *slots) {
        return QuillfenErrorCode::INVALIDINPUT;
    }
    return std::nullopt;
}

// A signed post of the player's, answered once per nonce under the holdings lock.
void AddTeamPost(httplib::Server& http, const std::string& feature, const std::string& operation,
                 const ServerOptions& options, Store& store, ReplayCache& replay, EconomyAnswer answer) {
    // The type doubles as the route, so "formations" and "save_loadouts" serve
    // "/formations/save_loadouts/". The refusal lambda takes its own copy, as this local string
    // ends with the function.
    const std::string messageType = feature + "/" + operation;
    AddHoldingsPost(
        http, "/" + messageType + "/", [messageType] { return Refuse(messageType, QuillfenErrorCode::INVALIDINPUT); },
        options, store, replay, std::move(answer));
}

} // namespace

void AddTeamRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    // The handlers keep a reference to options, so it must outlive the registered routes.
    AddTeamPost(http, "formations", "get_formations", options, store, replay,
                [&options](JObject& holdings, const Form&, bool& changed) {
                    return Reply("formations/get_formations", 0, Engine::Json::Value(OwnedFormations(holdings, options, changed)));
                });
    // feature is captured by value below because the loop variable is gone when a request arrives.
    for (const std::string feature : {"formations", "character_loadouts"}) {
        AddTeamPost(http, feature, "get_loadouts", options, store, replay,
                    [feature, &options](JObject& holdings, const Form&, bool& changed) {
                        // Reading formation loadouts also seeds the owned formations, so a player
                        // who asks for loadouts first still gets the starting ones.
                        if (feature == "formations") {
                            OwnedFormations(holdings, options, changed);
                        }
                        return Reply(feature + "/get_loadouts", 0, Engine::Json::Value(StoredLoadouts(holdings, feature)));
                    });
        AddTeamPost(http, feature, "save_loadouts", options, store, replay,
                    [feature, &options](JObject& holdings, const Form& form, bool& changed) {
                        const std::string type = feature + "/save_loadouts";
                        const auto text = form.find("loadouts");
                        const auto parsed = text == form.end() ? std::nullopt : Engine::Json::TryParse(text->second);
                        if (!parsed || !parsed->is_array()) {
                            return Refuse(type, QuillfenErrorCode::INVALIDINPUT);
                        }
                        const bool formations = feature == "formations";
                        const JArray owned = formations ? OwnedFormations(holdings, options, changed) : JArray();
                        const std::set<std::string> groups = OwnedGroups(holdings, options);
                        for (const auto& loadout : parsed->as_array()) {
                            if (const auto refusal = LoadoutRefusal(loadout, formations, groups, owned, options)) {
                                return Refuse(type, *refusal);
                            }
                        }
                        // An empty request list passes the loop above too and so clears what was
                        // stored.
                        StoredLoadouts(holdings, feature) = parsed->as_array();
                        changed = true;
                        return Reply(type, 0, std::nullopt);
                    });
    }
}

} // namespace Devserver
