/*
 * Runs the player factions: founding, joining, applications, invitations, roles, leadership,
 * properties, mail and the searches. A faction is one JSON record under "faction/<id>", and keys
 * beside it point back: "faction_of/<player>", "faction_name/<lower-case name>", "faction_ids" and
 * the lists of each player's applications, invitations and blocks. Each rule loads the record,
 * refuses or changes its copy, saves it, then pushes the news to the faction's channel or a
 * player's. Record and keys have to change together, which is why the rules run under one
 * FactionLock. Founding and logo sales also change the holdings and take the faction lock inside
 * the holdings post.
 */
#include "devserver/FactionRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <tuple>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/EconomyPost.h"
#include "devserver/ChatRoutes.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/HelpRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/MailRoutes.h"
#include "devserver/PushHub.h"
#include "devserver/Server.h"
#include "devserver/SignedPost.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace Devserver {

namespace {

using JArray = Engine::Json::Array;
using JObject = Engine::Json::Object;
using JValue = Engine::Json::Value;
using Form = std::map<std::string, std::string>;
using T = OrvCore::KQMPMessageType;
using E = OrvCore::QuillfenErrorCode;

// One lock over every faction change: two players joining at once see one count.
std::mutex& FactionLock() {
    // A function-local static is set up once, even when the first calls race. The mutex is not
    // recursive, so a rule already running under it must not lock it again.
    static std::mutex lock;
    return lock;
}

// Used for the name keys and the name search, so "Iron Wolves" and "iron WOLVES" count as one
// name. The unsigned char keeps bytes above 0x7F from reaching tolower as negative numbers, which
// is undefined.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Strips the ends only; blanks inside stay. For "  ab " the first kept index is 2 and the last is
// 3, so two characters are cut out. A text of blanks returns early, since the arithmetic below
// needs one kept character.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: "é" is the
// two bytes C3 A9 and counts as one. A name's length limit thus means characters and not bytes.
std::size_t CodePoints(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        n += (c & 0xC0) != 0x80;
    }
    return n;
}

// A missing field or one that is no array reads as an empty list, and entries that are not texts
// are dropped. The result is a copy, so callers may change the record while they walk the list.
std::vector<std::string> Texts(const JObject& o, const char* key) {
    std::vector<std::string> out;
    if (const auto* list = o.if_contains(key); list && list->is_array()) {
        for (const auto& v : list->as_array()) {
            if (v.is_string()) {
                out.emplace_back(v.as_string());
            }
        }
    }
    return out;
}

JArray ArrayOf(const std::vector<std::string>& ids) {
    JArray out;
    for (const auto& id : ids) {
        out.emplace_back(id);
    }
    return out;
}

// An unset key, a text that does not parse and a value that is no array all read as an empty list,
// so callers need no case for a player without entries.
std::vector<std::string> LoadIds(Store& store, const std::string& key) {
    const auto text = store.Get(key);
    const auto parsed = text ? Engine::Json::TryParse(*text) : std::nullopt;
    std::vector<std::string> out;
    if (parsed && parsed->is_array()) {
        for (const auto& v : parsed->as_array()) {
            if (v.is_string()) {
                out.emplace_back(v.as_string());
            }
        }
    }
    return out;
}

void SaveIds(Store& store, const std::string& key, const std::vector<std::string>& ids) {
    store.Put(key, Engine::Json::Write(JValue(ArrayOf(ids))));
}

// Adds at the end and only once, so a list keeps the order in which its ids first came;
// "faction_ids" therefore runs in founding order.
void AddId(Store& store, const std::string& key, const std::string& id) {
    auto ids = LoadIds(store, key);
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
        SaveIds(store, key, ids);
    }
}

// Writes the list back even when the id was not in it; removing twice is harmless.
void RemoveId(Store& store, const std::string& key, const std::string& id) {
    auto ids = LoadIds(store, key);
    std::erase(ids, id);
    SaveIds(store, key, ids);
}

// Changes the record in memory only, unlike RemoveId; nothing is kept until the caller runs
// SaveFaction.
void RemoveFrom(JObject& o, const char* key, const std::string& id) {
    auto ids = Texts(o, key);
    std::erase(ids, id);
    o[key] = ArrayOf(ids);
}

// The field is written back even when the id was already there, which also turns a missing field
// into a proper array. The caller saves the record.
void AddTo(JObject& o, const char* key, const std::string& id) {
    auto ids = Texts(o, key);
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
    o[key] = ArrayOf(ids);
}

bool Contains(const JObject& o, const char* key, const std::string& id) {
    const auto ids = Texts(o, key);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The key comes from the record's own "syndicate_id", so that field must be set before the first
// save.
void SaveFaction(Store& store, const JObject& faction) {
    store.Put("faction/" + TextOf(faction, "syndicate_id"), Engine::Json::Write(JValue(faction)));
}

// A player without a display name gets an empty text, not a refusal.
std::string Name(Store& store, const std::string& player) {
    return store.Get("display_name_of_player/" + player).value_or("");
}

// A player counts as known once a token is stored for the id; the empty id is ruled out before the
// lookup.
bool PlayerExists(Store& store, const std::string& player) {
    return !player.empty() && store.Get("token:" + player).has_value();
}

// The roles of the server's copy of the permission table, highest first: (role, rank, most).
struct Role {
    std::string id;
    // A smaller number is a higher standing: rank 1 stands above rank 2.
    long long rank = 0;
    // How many members may hold the role at once; SetRole reads 0 as no limit.
    long long most = 0;
    // The whole table row, kept so that Allows can look up a flag by name.
    JObject row;
    // A permission flag of the row, by its key in the table.
    bool Allows(const char* flag) const {
        // A flag that is missing or is not a boolean counts as not given.
        const auto* v = row.if_contains(flag);
        return v && v->is_bool() && v->as_bool();
    }
};

std::vector<Role> Roles(const ServerOptions& options) {
    std::vector<Role> roles;
    // A table that cannot be read leaves the list empty. Permits then says no to everyone, while
    // HighestRole and LowestRole fall back to fixed names.
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_FactionPermission.json");
    if (table && table->is_array()) {
        for (const auto& row : table->as_array()) {
            if (row.is_object()) {
                const auto& r = row.as_object();
                const auto* rank = r.if_contains("FactionRank");
                // A row without a rank is put at 999999, behind rows with ordinary ranks, so it
                // does not become the leader's role by accident of a missing column.
                roles.push_back(Role{TextOf(r, "RoleID"), rank ? IntOf(rank) : 999999, IntOf(r.if_contains("MaxCount")), r});
            }
        }
    }
    // Stable, so rows of equal rank keep the table's order. The order decides more than display:
    // the first role goes to leaders, the last to newcomers and the second to a leader who hands
    // over.
    std::stable_sort(roles.begin(), roles.end(), [](const Role& a, const Role& b) { return a.rank < b.rank; });
    return roles;
}

// The id must match exactly, case included.
std::optional<Role> RoleNamed(const ServerOptions& options, const std::string& id) {
    for (const Role& role : Roles(options)) {
        if (role.id == id) {
            return role;
        }
    }
    return std::nullopt;
}

// Empty for anyone without an entry in "roles", such as an applicant, and for a record without a
// usable "roles" object.
std::string RoleOf(const JObject& faction, const std::string& player) {
    const auto* roles = faction.if_contains("roles");
    const auto* role = roles && roles->is_object() ? roles->as_object().if_contains(player) : nullptr;
    return role && role->is_string() ? std::string(role->as_string()) : std::string();
}

// A role the table does not know ranks at 2^40, behind even the 999999 of a row without a rank.
// Its holder can be outranked by any holder of a listed role, and two such holders do not outrank
// each other.
long long RankOf(const ServerOptions& options, const JObject& faction, const std::string& player) {
    const auto role = RoleNamed(options, RoleOf(faction, player));
    return role ? role->rank : 1LL << 40;
}

// Whether the player's stored role carries the permission flag; a role without a row carries none.
bool Permits(const ServerOptions& options, const JObject& faction, const std::string& player, const char* flag) {
    // Goes by the role in the faction record and the server's table, so nothing in the form can
    // widen what a player may do.
    const auto role = RoleNamed(options, RoleOf(faction, player));
    return role && role->Allows(flag);
}

std::string HighestRole(const ServerOptions& options) {
    const auto roles = Roles(options);
    return roles.empty() ? "Leader" : roles.front().id;
}

std::string LowestRole(const ServerOptions& options) {
    const auto roles = Roles(options);
    return roles.empty() ? "Recruit" : roles.back().id;
}

// Brings both sides in line: the record gains the member and role and loses the application and
// invitation, and the player's own keys in the store follow. The record is changed in memory only,
// so the caller has to save it. "roles" must already be an object; Create puts an empty one there
// before its call.
void AddMember(Store& store, JObject& faction, const std::string& player, const std::string& role) {
    AddTo(faction, "member_ids", player);
    faction["roles"].as_object()[player] = role;
    RemoveFrom(faction, "pending_join_user_ids", player);
    RemoveFrom(faction, "invited_user_ids", player);
    store.Put("faction_of/" + player, TextOf(faction, "syndicate_id"));
    RemoveId(store, "faction_invites/" + player, TextOf(faction, "syndicate_id"));
}

// The player's pointer is emptied rather than deleted, and FactionOf reads the empty text as no
// faction. The record still has to be saved by the caller, or the player stays in its member list.
void DropMember(Store& store, JObject& faction, const std::string& player) {
    RemoveFrom(faction, "member_ids", player);
    faction["roles"].as_object().erase(player);
    store.Put("faction_of/" + player, "");
}

// A player's member record as the client reads it; an applicant has no role yet.
JObject UserRecord(Store& store, const JObject& faction, const std::string& id) {
    JObject user;
    user["id"] = id;
    user["name"] = Name(store, id);
    // The key is left out, not sent empty, when the id holds no role.
    if (const std::string role = RoleOf(faction, id); !role.empty()) {
        user["role"] = role;
    }
    // Never heard from: offline.
    user["last_online"] = std::atoll(store.Get("last_online/" + id).value_or("-1").c_str());
    return user;
}

// The applicants' records (243), so an officer's client can answer their requests.
JArray ApplicantsMessage(Store& store, const JObject& faction, const std::vector<std::string>& ids) {
    JArray records;
    for (const auto& id : ids) {
        records.emplace_back(UserRecord(store, faction, id));
    }
    JArray m = MessageOf(T::APPLICANT_USER_DATA, 0);
    // The records travel as one JSON text inside the message, not as a nested array.
    m.emplace_back(Engine::Json::Write(JValue(std::move(records))));
    return m;
}

// The record as the client reads it: the kept fields, the count and the members' records.
JObject ClientRecord(Store& store, const JObject& faction) {
    JObject out = faction;
    // The copy loses the role map because each member's role goes out within that member's record
    // in "user_data".
    out.erase("roles");
    const auto members = Texts(faction, "member_ids");
    // Worked out from the member list on each call and not kept in the stored record, so the two
    // cannot drift apart.
    out["member_count"] = std::int64_t(members.size());
    JArray users;
    for (const auto& id : members) {
        users.emplace_back(UserRecord(store, faction, id));
    }
    out["user_data"] = std::move(users);
    return out;
}

// The faction as JSON text, the form in which messages carry it as a single item.
std::string RecordText(Store& store, const JObject& faction) {
    return Engine::Json::Write(JValue(ClientRecord(store, faction)));
}

// The items come after the type and code in the order given; the client tells them apart by
// position, which is why unused places are filled with empty texts further down.
JArray Message(T type, int code, std::initializer_list<JValue> items = {}) {
    JArray m = MessageOf(type, code);
    for (const auto& item : items) {
        m.push_back(item);
    }
    return m;
}

// Wraps a single message into a successful reply; rules with several messages build the list
// themselves and call ReplyOf.
std::string Answer(JArray message) {
    JArray list;
    list.emplace_back(std::move(message));
    return ReplyOf(true, std::move(list));
}

std::string Refused(T type, E code) {
    return Refusal(type, code);
}

// The channel is a faction's id for news to its members, or "user_" and a player id for news to
// one player.
void Notify(PushHub& push, const std::string& channel, JArray message) {
    push.Publish(channel, Engine::Json::Write(JValue(std::move(message))));
}

std::vector<std::string> AllFactionIds(Store& store) {
    return LoadIds(store, "faction_ids");
}

// Goes through the factions in founding order and loads each record; an id whose record is gone or
// unreadable is passed over. `keep` sees the stored form, roles included.
std::vector<JObject> Search(Store& store, const std::function<bool(const JObject&)>& keep) {
    std::vector<JObject> out;
    for (const auto& id : AllFactionIds(store)) {
        if (auto faction = FactionRecord(store, id); faction && keep(*faction)) {
            out.push_back(std::move(*faction));
        }
    }
    return out;
}

std::string ListText(Store& store, const std::vector<JObject>& factions) {
    JArray list;
    for (const auto& f : factions) {
        list.emplace_back(ClientRecord(store, f));
    }
    return Engine::Json::Write(JValue(std::move(list)));
}

// Finds the query anywhere in the name, whatever the case: " wolv " matches "Iron Wolves". An
// empty query matches every name, because an empty text is found at position 0.
bool NameMatches(const JObject& faction, const std::string& query) {
    return Lower(TextOf(faction, "syndicate_name")).find(Lower(Trimmed(query))) != std::string::npos;
}

bool IsOpen(const JObject& faction) {
    return TextOf(faction, "recruitment_status") == "open";
}

// The three statuses pick the way in: Join wants "open", Apply wants "request_only", and "closed"
// takes neither. An accepted invitation works with all three.
bool IsStatus(const std::string& status) {
    return status == "open" || status == "closed" || status == "request_only";
}

// The faction a request names, or the player's own while the form leaves it out.
std::string NamedOrOwn(Store& store, const std::string& player, const Form& form) {
    // The result may be empty when the player has no faction either; FactionRecord then finds
    // nothing and the caller refuses.
    const std::string named = FormText(form, "syndicate_id");
    return named.empty() ? FactionOf(store, player) : named;
}

// What a rule needs besides the player and the form. The members are references, so the options,
// store and push hub must outlive the handlers that share one Context.
struct Context {
    const ServerOptions& options;
    Store& store;
    PushHub& push;
};

// A notice the server writes into the faction's room: about `subject`, by `actor` when another
// member acted, in the room's record form.
void RoomNotice(Context& c, const JObject& faction, const char* type, const std::string& subject, const char* key,
                const char* polarity, const std::string& actor = {}, const std::string& newRank = {}) {
    // Takes the faction's id and name from the record it is given, so it works for a record
    // already changed in memory.
    JObject record;
    record["UDID"] = subject;
    record["UserName"] = Name(c.store, subject);
    record["Message"] = key;
    record["TargetAlliance"] = TextOf(faction, "syndicate_name");
    record["AllianceId"] = TextOf(faction, "syndicate_id");
    // The clock gives seconds and the record wants milliseconds; the value is widened to 64 bits
    // before the multiplication so it cannot overflow a 32-bit type.
    record["TimestampSubmissionMS"] = std::int64_t(c.options.clock->NowUnixSeconds()) * 1000;
    record["Type"] = type;
    record["Polarity"] = polarity;
    JObject custom;
    // Without an actor the subject acted alone, as in joining or leaving, and "by" is left out.
    if (!actor.empty()) {
        custom["by"] = Name(c.store, actor);
    }
    if (!newRank.empty()) {
        custom["new_rank"] = newRank;
    }
    record["CustomData"] = std::move(custom);
    PostRoomRecord(c.store, c.push, FactionRoom(TextOf(faction, "syndicate_id")), Engine::Json::Write(JValue(record)));
}

// "id:amount", a bare id costing one; none for an empty text.
std::optional<std::pair<std::string, long long>> Price(const std::string& text) {
    // "gold:250" gives gold and 250, and "gold" gives gold and 1. With no colon the position is
    // npos, so the substr below takes the whole text as the id.
    if (Trimmed(text).empty()) {
        return std::nullopt;
    }
    const auto colon = text.find(':');
    const std::string amount = colon == std::string::npos ? "1" : text.substr(colon + 1);
    return std::pair{text.substr(0, colon), std::atoll(amount.c_str())};
}

// The founding price from the server's parameter table.
std::optional<std::pair<std::string, long long>> FoundingCost(const ServerOptions& options) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_MiscParams.json");
    if (table && table->is_array()) {
        for (const auto& row : table->as_array()) {
            // The first row with this parameter decides. A value that is not a text is turned into
            // one, so Price has a single form to read.
            if (row.is_object() && TextOf(row.as_object(), "Parameter") == "AllianceCreateCost") {
                const auto* v = row.as_object().if_contains("Value");
                return Price(v && v->is_string() ? std::string(v->as_string()) : v ? Engine::Json::ToText(*v) : "");
            }
        }
    }
    // No such row means no founding price, and Create then charges nothing.
    return std::nullopt;
}

// 3 to 18 letters, digits and blanks, not only blanks.
bool IsFactionName(const std::string& name) {
    // The length is counted in characters, but the test below goes byte by byte.
    const std::size_t n = CodePoints(name);
    if (n < kMinFactionNameLength || n > kMaxFactionNameLength || Trimmed(name).empty()) {
        return false;
    }
    // Bytes from 0x80 up pass as parts of a UTF-8 letter, so "Ødel" is accepted: five bytes, four
    // characters. Of the ASCII range only letters, digits and the blank pass, not a tab or
    // punctuation.
    return std::all_of(name.begin(), name.end(), [](unsigned char ch) { return ch >= 0x80 || std::isalnum(ch) || ch == ' '; });
}

// The balance after a charge, as the inventory update names it; none when the player is short.
std::optional<JObject> Charge(JObject& holdings, const std::pair<std::string, long long>& price) {
    JObject& currency = Member(holdings, "currency");
    const long long have = IntOf(currency.if_contains(price.first));
    // A balance that equals the price is enough: 100 against 100 leaves 0. A negative price is
    // refused, since subtracting it would raise the balance.
    if (price.second < 0 || have < price.second) {
        return std::nullopt;
    }
    currency[price.first] = have - price.second;
    JObject balances;
    // The update names the new balance, not the amount taken: 300 less 250 is sent as 50.
    balances[price.first] = have - price.second;
    return balances;
}

// Founding: a free name, the founder in no faction, the founding price charged once.
std::string Create(Context& c, const std::string& player, const Form& form, JObject& holdings, bool& changed) {
    // The free refusals come first and the charge last, so a founding that is turned down for its
    // name or status costs nothing.
    const std::string name = Trimmed(FormText(form, "name"));
    if (!IsFactionName(name)) {
        return Refused(T::ALLIANCE_CREATED, E::FAILEDTOCREATESYNDICATE);
    }
    // A player belongs to at most one faction, since "faction_of/<player>" has room for a single
    // id.
    if (!FactionOf(c.store, player).empty()) {
        return Refused(T::ALLIANCE_CREATED, E::ALREADYPARTOFANOTHERSYNDICATE);
    }
    // An empty value means the name is free again: Leave and Disband blank the key when a faction
    // ends and do not delete it.
    if (c.store.Get("faction_name/" + Lower(name)).value_or("") != "") {
        // A name in use is refused as an existing faction: the one refusal of a creation that
        // the client tells apart.
        return Refused(T::ALLIANCE_CREATED, E::SYNDICATEALREADYEXISTS);
    }
    std::string status = FormText(form, "recruitment_status");
    // A founder who sends no status gets an open faction; any other unknown word is refused below.
    if (status.empty()) {
        status = "open";
    }
    if (!IsStatus(status)) {
        return Refused(T::ALLIANCE_CREATED, E::INVALIDINPUT);
    }
    std::optional<JObject> balances;
    // A price of 0 is skipped, so no inventory update is sent for a free founding.
    if (const auto cost = FoundingCost(c.options); cost && cost->second > 0) {
        balances = Charge(holdings, *cost);
        if (!balances) {
            return Refused(T::ALLIANCE_CREATED, E::INSUFFICIENTFUNDS);
        }
        // Reports to the holdings post that the balances moved; it stays false when nothing was
        // charged.
        changed = true;
    }
    // The counter holds the next number to give and starts at 1: the first faction is "faction-1"
    // and 2 is stored. It only goes up, so the id of an ended faction is not handed out again.
    const long long next = std::atoll(c.store.Get("faction_next_id").value_or("1").c_str());
    c.store.Put("faction_next_id", std::to_string(next + 1));
    const std::string id = "faction-" + std::to_string(next);
    JObject faction;
    faction["syndicate_id"] = id;
    faction["syndicate_name"] = name;
    faction["syndicate_tag"] = FormText(form, "tag");
    faction["syndicate_description"] = FormText(form, "description");
    faction["syndicate_headline"] = FormText(form, "headline");
    faction["syndicate_symbol"] = FormText(form, "symbol");
    faction["syndicate_language"] = FormText(form, "language");
    // A missing colour is stored as "000000", so the field is not left blank at founding.
    faction["syndicate_color"] = FormText(form, "color").empty() ? std::string("000000") : FormText(form, "color");
    faction["recruitment_status"] = status;
    faction["syndicate_funds"] = std::int64_t(0);
    faction["syndicate_level"] = std::int64_t(1);
    faction["syndicate_xp"] = std::int64_t(0);
    faction["logos"] = JArray();
    faction["owner_id"] = player;
    // The empty lists and the empty role object are set before AddMember, which fills the member
    // list and writes into "roles".
    faction["member_ids"] = JArray();
    faction["pending_join_user_ids"] = JArray();
    faction["invited_user_ids"] = JArray();
    faction["roles"] = JObject();
    // The founder joins through the same step as later members but with the highest role. It runs
    // before the save, because it changes the record in memory.
    AddMember(c.store, faction, player, HighestRole(c.options));
    SaveFaction(c.store, faction);
    // Reserves the name in lower case, so a later founding with the same name in other case is
    // refused above.
    c.store.Put("faction_name/" + Lower(name), id);
    AddId(c.store, "faction_ids", id);
    RemoveId(c.store, "faction_applications/" + player, id);
    // The record is followed by the push hub's time, written as a text.
    JArray payload{JValue(RecordText(c.store, faction)), JValue(std::to_string(c.push.Now()))};
    // After a charge the currency update has to come before the faction's message, and UpdateThen
    // puts them in that order.
    if (balances) {
        return UpdateThen("Currency", std::move(*balances), T::ALLIANCE_CREATED, std::move(payload));
    }
    JArray message = Message(T::ALLIANCE_CREATED, 0);
    for (auto& item : payload) {
        message.push_back(std::move(item));
    }
    return Answer(std::move(message));
}

// A logo sold once per faction, to any member, at the table's price.
std::string PurchaseLogo(Context& c, const std::string& player, const Form& form, JObject& holdings, bool& changed) {
    // The faction is the buyer's own; one named in the form is not looked at.
    auto faction = FactionRecord(c.store, FactionOf(c.store, player));
    if (!faction) {
        return Refused(T::SYNDICATE_PURCHASE_LOGO, E::SYNDICATENOTFOUND);
    }
    const auto row = TableRow(c.options, "db_AllianceLogos.json", "Id", FormText(form, "logo_id"));
    if (!row) {
        return Refused(T::SYNDICATE_PURCHASE_LOGO, E::SYNDICATEITEMBLUEPRINTNOTFOUND);
    }
    const std::string filename = TextOf(*row, "Filename");
    // Logos are kept by file name and not by table id, so this test and the AddTo below must use
    // the same value.
    if (Contains(*faction, "logos", filename)) {
        return Refused(T::SYNDICATE_PURCHASE_LOGO, E::ALREADYPURCHASED);
    }
    // "Level:n" items: the faction must have reached each.
    const long long level = faction->contains("syndicate_level") ? IntOf(faction->if_contains("syndicate_level")) : 1;
    std::string requirement = TextOf(*row, "Requirement");
    // For "Level:3;Level:5" and a faction at level 4 the first item passes and the second refuses.
    // The limit is <= so that an empty requirement runs once with an empty item and ends.
    for (std::size_t at = 0; at <= requirement.size();) {
        // Without a further semicolon find gives npos; min turns that into the end of the text.
        const std::size_t end = std::min(requirement.find(';', at), requirement.size());
        const std::string item = Trimmed(requirement.substr(at, end - at));
        // rfind with position 0 only looks at the start, so this is a prefix test, and +6 steps
        // over "Level:". Items of other kinds are not checked.
        if (item.rfind("Level:", 0) == 0 && level < std::atoll(item.c_str() + 6)) {
            return Refused(T::SYNDICATE_PURCHASE_LOGO, E::NOTENOUGHSYNDICATEPOINTS);
        }
        at = end + 1;
    }
    std::optional<JObject> balances;
    // The charge is the last step that can refuse, so a refused sale takes nothing. A logo without
    // a cost, or with a cost of 0, is added free.
    if (const auto price = Price(TextOf(*row, "Cost")); price && price->second > 0) {
        balances = Charge(holdings, *price);
        if (!balances) {
            return Refused(T::SYNDICATE_PURCHASE_LOGO, E::INSUFFICIENTFUNDS);
        }
        changed = true;
    }
    AddTo(*faction, "logos", filename);
    SaveFaction(c.store, *faction);
    JArray payload{JValue(FormText(form, "logo_id"))};
    if (balances) {
        return UpdateThen("Currency", std::move(*balances), T::SYNDICATE_PURCHASE_LOGO, std::move(payload));
    }
    return Answer(Message(T::SYNDICATE_PURCHASE_LOGO, 0, {payload[0]}));
}

// Puts the player into the faction and tells its members.
void Joined(Context& c, JObject& faction, const std::string& player) {
    // A newcomer gets the lowest role however they came in, by joining, approval or invitation.
    // Callers have run JoinRefusal first; nothing is checked again here.
    AddMember(c.store, faction, player, LowestRole(c.options));
    // Saved before the loop, because the player's applications may name this same faction: the
    // loop then reads it back with the new member already in it and does not overwrite the join
    // with an older record.
    SaveFaction(c.store, faction);
    const std::string id = TextOf(faction, "syndicate_id");
    // Joining one faction withdraws the requests to the others, so their officers cannot approve a
    // player who is already taken.
    for (const auto& other : LoadIds(c.store, "faction_applications/" + player)) {
        if (auto f = FactionRecord(c.store, other)) {
            RemoveFrom(*f, "pending_join_user_ids", player);
            SaveFaction(c.store, *f);
        }
    }
    // Invitations from other factions stay in place; accepting one while a member is turned down
    // by JoinRefusal.
    SaveIds(c.store, "faction_applications/" + player, {});
    RoomNotice(c, faction, "Management", player, "!!FACTION_SYS_MES_JOINED", "Positive");
    Notify(c.push, id,
           Message(T::ADD_ALLIANCE_MEMBER, 0,
                   {JValue(id), JValue(player), JValue(Name(c.store, player)), JValue(LowestRole(c.options)),
                    JValue(std::int64_t(0))}));
}

// The shared checks for coming into a faction. `player` is the one coming in, so Approve passes
// the applicant and not the officer. Membership is tested first, so a player who already has a
// faction gets that answer even when the faction asked for is closed or full.
std::optional<std::string> JoinRefusal(Context& c, const JObject& faction, const std::string& player, T type,
                                       bool needsOpen) {
    if (!FactionOf(c.store, player).empty()) {
        return Refused(type, E::ALREADYPARTOFANOTHERSYNDICATE);
    }
    // Asked for by Join alone. Apply tests the status itself, and an approval or invitation is an
    // officer's consent, which holds for a faction that is not open.
    if (needsOpen && !IsOpen(faction)) {
        return Refused(type, E::SYNDICATENOTOPEN);
    }
    // The limit is the number of members allowed, so a faction exactly at it is full.
    if (Texts(faction, "member_ids").size() >= kMaxFactionMembers) {
        return Refused(type, E::SYNDICATEFULL);
    }
    return std::nullopt;
}

// The direct way in, for open factions only; the others go through Apply or an invitation.
std::string Join(Context& c, const std::string& player, const Form& form) {
    auto faction = FactionRecord(c.store, FormText(form, "syndicate_id"));
    if (!faction) {
        return Refused(T::JOIN_ALLIANCE, E::SYNDICATENOTFOUND);
    }
    if (auto refusal = JoinRefusal(c, *faction, player, T::JOIN_ALLIANCE, true)) {
        return *refusal;
    }
    Joined(c, *faction, player);
    return Answer(Message(T::JOIN_ALLIANCE, 0,
                          {JValue(TextOf(*faction, "syndicate_id")), JValue(TextOf(*faction, "syndicate_name")),
                           JValue(std::to_string(c.push.Now()))}));
}

// The member leaves; a leader names the next one or, the last member, ends the faction.
std::string Leave(Context& c, const std::string& player, const Form& form) {
    const std::string id = NamedOrOwn(c.store, player, form);
    auto faction = FactionRecord(c.store, id);
    // A faction the player is not in is answered like one that does not exist.
    if (!faction || !Contains(*faction, "member_ids", player)) {
        return Refused(T::LEAVE_ALLIANCE, E::SYNDICATENOTFOUND);
    }
    const auto members = Texts(*faction, "member_ids");
    // Only an owner with members left behind must name a successor; an owner who is alone falls
    // through and the faction ends below.
    if (TextOf(*faction, "owner_id") == player && members.size() > 1) {
        // The successor must be another member; the faction stays as it was otherwise.
        const std::string next = FormText(form, "new_leader");
        if (next.empty() || next == player || !Contains(*faction, "member_ids", next)) {
            return Refused(T::LEAVE_ALLIANCE, E::LEADERCANNOTLEAVE);
        }
        (*faction)["owner_id"] = next;
        (*faction)["roles"].as_object()[next] = HighestRole(c.options);
        // The members hear of the new leader before they hear that the old one left.
        Notify(c.push, id, Message(T::TRANSFER_LEADERSHIP, 0, {JValue(id), JValue(player), JValue(next)}));
    }
    // Comes after the handover, so the record has an owner who is still a member when it is saved.
    DropMember(c.store, *faction, player);
    // The last member has gone: the name is freed, the id leaves the list the searches walk, and
    // the emptied record reads as no faction. No notice is sent, since nobody is left to hear it.
    if (Texts(*faction, "member_ids").empty()) {
        c.store.Put("faction_name/" + Lower(TextOf(*faction, "syndicate_name")), "");
        RemoveId(c.store, "faction_ids", id);
        c.store.Put("faction/" + id, "");
    } else {
        SaveFaction(c.store, *faction);
        RoomNotice(c, *faction, "Management", player, "!!FACTION_SYS_MES_LEFT", "Negative");
        // The flag in this message tells the cases apart: false for a member who left, true when
        // Kick sends it.
        Notify(c.push, id,
               Message(T::REMOVE_ALLIANCE_MEMBER, 0,
                       {JValue(id), JValue(""), JValue(player), JValue(false), JValue(std::int64_t(0))}));
    }
    return Answer(Message(T::LEAVE_ALLIANCE, 0, {JValue(id)}));
}

std::string Disband(Context& c, const std::string& player, const Form& form) {
    const std::string id = NamedOrOwn(c.store, player, form);
    auto faction = FactionRecord(c.store, id);
    if (!faction) {
        return Refused(T::DISBAND_ALLIANCE, E::SYNDICATENOTFOUND);
    }
    // Goes by "owner_id" and not by a permission flag, so no other role can end the faction.
    if (TextOf(*faction, "owner_id") != player) {
        return Refused(T::DISBAND_ALLIANCE, E::NOTENOUGHPRIVILEGES);
    }
    // Each member's pointer is emptied, or they would stay bound to a faction that is gone and be
    // refused everywhere else.
    for (const auto& member : Texts(*faction, "member_ids")) {
        c.store.Put("faction_of/" + member, "");
    }
    c.store.Put("faction_name/" + Lower(TextOf(*faction, "syndicate_name")), "");
    RemoveId(c.store, "faction_ids", id);
    c.store.Put("faction/" + id, "");
    // Published once the store is changed, so a client that asks again on this news finds the
    // faction gone.
    Notify(c.push, id, Message(T::DISBAND_ALLIANCE, 0, {JValue(id)}));
    return Answer(Message(T::DISBAND_ALLIANCE, 0, {JValue(id)}));
}

std::string Apply(Context& c, const std::string& player, const Form& form) {
    const std::string id = FormText(form, "syndicate_id");
    auto faction = FactionRecord(c.store, id);
    if (!faction) {
        return Refused(T::APPLY_TO_ALLIANCE_SENT, E::SYNDICATENOTFOUND);
    }
    // The open test is left out here, because the status decides below between two different
    // refusals.
    if (auto refusal = JoinRefusal(c, *faction, player, T::APPLY_TO_ALLIANCE_SENT, false)) {
        return *refusal;
    }
    if (TextOf(*faction, "recruitment_status") != "request_only") {
        // An open faction is joined, a closed one takes no one.
        return Refused(T::APPLY_TO_ALLIANCE_SENT, IsOpen(*faction) ? E::SYNDICATEOPEN : E::SYNDICATENOTOPEN);
    }
    // The request is kept on both sides: the faction's list for its officers, and the player's
    // list so that Joined can withdraw it elsewhere. Applying twice keeps one entry.
    AddTo(*faction, "pending_join_user_ids", player);
    SaveFaction(c.store, *faction);
    AddId(c.store, "faction_applications/" + player, id);
    // The record before the notice: the request's tile needs it to offer Accept and Reject.
    Notify(c.push, id, ApplicantsMessage(c.store, *faction, {player}));
    RoomNotice(c, *faction, "Request", player, "!!FACTION_JOIN_REQUEST_RECEIVED", "Neutral");
    Notify(c.push, id, Message(T::APPLY_TO_ALLIANCE_RECEIVED, 0, {JValue(id), JValue(player)}));
    return Answer(Message(T::APPLY_TO_ALLIANCE_SENT, 0, {JValue(id), JValue("")}));
}

std::string RevokeApplication(Context& c, const std::string& player, const Form& form) {
    const std::string id = FormText(form, "syndicate_id");
    auto faction = FactionRecord(c.store, id);
    // Withdrawing a request that is not pending is refused as an unknown faction and changes
    // nothing.
    if (!faction || !Contains(*faction, "pending_join_user_ids", player)) {
        return Refused(T::REVOKE_APPLICATION_TO_ALLIANCE_SENT, E::SYNDICATENOTFOUND);
    }
    // Taken from both lists, as Apply wrote it to both.
    RemoveFrom(*faction, "pending_join_user_ids", player);
    SaveFaction(c.store, *faction);
    RemoveId(c.store, "faction_applications/" + player, id);
    RoomNotice(c, *faction, "RequestRevoked", player, "", "Neutral");
    Notify(c.push, id, Message(T::REVOKE_APPLICATION_TO_ALLIANCE_RECEIVED, 0, {JValue(id), JValue(player)}));
    return Answer(Message(T::REVOKE_APPLICATION_TO_ALLIANCE_SENT, 0, {JValue(id), JValue("")}));
}

// An officer's faction and the target of the form; the refusal when the player may not act.
struct OfficerAct {
    // Holds a record whenever `refusal` is empty, so callers test the refusal before they use it.
    std::optional<JObject> faction;
    std::string id;
    std::string target;
    std::optional<std::string> refusal;
};

// For acts on players outside the faction. The checks run from the faction to the officer's flag
// to the target, so someone without the permission does not learn whether the target exists. The
// target needs only to be a known player; whether they applied or were invited is up to the
// caller.
OfficerAct Officer(Context& c, const std::string& player, const Form& form, T type, const char* flag) {
    OfficerAct act;
    act.id = NamedOrOwn(c.store, player, form);
    act.target = FormText(form, "target_user_id");
    act.faction = FactionRecord(c.store, act.id);
    if (!act.faction || !Contains(*act.faction, "member_ids", player)) {
        act.refusal = Refused(type, E::SYNDICATENOTFOUND);
    } else if (!Permits(c.options, *act.faction, player, flag)) {
        act.refusal = Refused(type, E::NOTENOUGHPRIVILEGES);
    } else if (!PlayerExists(c.store, act.target)) {
        act.refusal = Refused(type, E::PLAYERNOTFOUND);
    }
    return act;
}

std::string Approve(Context& c, const std::string& player, const Form& form) {
    OfficerAct act = Officer(c, player, form, T::APPROVE_INVITE_TO_ALLIANCE_SENT, "MemberAccept");
    if (act.refusal) {
        return *act.refusal;
    }
    // An approval needs a request; without this an officer could pull any known player into the
    // faction.
    if (!Contains(*act.faction, "pending_join_user_ids", act.target)) {
        return Refused(T::APPROVE_INVITE_TO_ALLIANCE_SENT, E::PLAYERNOTFOUND);
    }
    // Tests the applicant, since the faction may have filled up, or the applicant may have found
    // another, after the request was made.
    if (auto refusal = JoinRefusal(c, *act.faction, act.target, T::APPROVE_INVITE_TO_ALLIANCE_SENT, false)) {
        return *refusal;
    }
    // The notice of the acceptance goes into the room before the one Joined writes about the new
    // member.
    RoomNotice(c, *act.faction, "RequestAccepted", act.target, "!!FACTION_SYS_MES_ACCEPTED", "Positive", player);
    Joined(c, *act.faction, act.target);
    // The applicant hears of it on their own channel; the members were told by Joined.
    Notify(c.push, "user_" + act.target,
           Message(T::APPROVE_INVITE_TO_ALLIANCE_RECEIVED, 0, {JValue(act.id), JValue(TextOf(*act.faction, "syndicate_name"))}));
    return Answer(Message(T::APPROVE_INVITE_TO_ALLIANCE_SENT, 0, {JValue(act.id), JValue(act.target)}));
}

std::string Reject(Context& c, const std::string& player, const Form& form) {
    OfficerAct act = Officer(c, player, form, T::REJECT_INVITE_TO_ALLIANCE_SENT, "MemberAccept");
    if (act.refusal) {
        return *act.refusal;
    }
    if (!Contains(*act.faction, "pending_join_user_ids", act.target)) {
        return Refused(T::REJECT_INVITE_TO_ALLIANCE_SENT, E::PLAYERNOTFOUND);
    }
    RemoveFrom(*act.faction, "pending_join_user_ids", act.target);
    SaveFaction(c.store, *act.faction);
    // Must run before the push below, which sends the applicant the list of requests still open.
    RemoveId(c.store, "faction_applications/" + act.target, act.id);
    RoomNotice(c, *act.faction, "RequestRejected", act.target, "!!FACTION_SYS_MES_REJECTED", "Negative", player);
    Notify(c.push, "user_" + act.target,
           Message(T::REJECT_INVITE_TO_ALLIANCE_RECEIVED, 0,
                   {JValue(""), JValue(""), JValue(TextOf(*act.faction, "syndicate_name")), JValue(""),
                    JValue(Engine::Json::Write(JValue(ArrayOf(LoadIds(c.store, "faction_applications/" + act.target)))))}));
    return Answer(Message(T::REJECT_INVITE_TO_ALLIANCE_SENT, 0, {JValue(act.id), JValue(""), JValue(act.target)}));
}

// Only records the offer. Room in the faction is tested when the invitation is accepted, and an
// invited player who belongs to a faction is refused here.
std::string Invite(Context& c, const std::string& player, const Form& form) {
    OfficerAct act = Officer(c, player, form, T::INVITE_TO_ALLIANCE_SENT, "MemberAccept");
    if (act.refusal) {
        return *act.refusal;
    }
    if (!FactionOf(c.store, act.target).empty()) {
        return Refused(T::INVITE_TO_ALLIANCE_SENT, E::ALREADYPARTOFANOTHERSYNDICATE);
    }
    // Kept on both sides like an application; AddMember clears both when the player comes in.
    AddTo(*act.faction, "invited_user_ids", act.target);
    SaveFaction(c.store, *act.faction);
    AddId(c.store, "faction_invites/" + act.target, act.id);
    Notify(c.push, "user_" + act.target,
           Message(T::INVITE_TO_ALLIANCE_RECEIVED, 0, {JValue(act.id), JValue(TextOf(*act.faction, "syndicate_name")), JValue(player)}));
    return Answer(Message(T::INVITE_TO_ALLIANCE_SENT, 0, {JValue(act.id), JValue(act.target), JValue("")}));
}

std::string RevokeInvite(Context& c, const std::string& player, const Form& form) {
    OfficerAct act = Officer(c, player, form, T::REVOKE_INVITE_TO_ALLIANCE_SENT, "MemberAccept");
    if (act.refusal) {
        return *act.refusal;
    }
    // Does not ask whether there was an invitation: with none the lists stay as they are and the
    // answer is still a success.
    RemoveFrom(*act.faction, "invited_user_ids", act.target);
    SaveFaction(c.store, *act.faction);
    RemoveId(c.store, "faction_invites/" + act.target, act.id);
    Notify(c.push, "user_" + act.target, Message(T::REVOKE_INVITE_TO_ALLIANCE_RECEIVED, 0, {JValue(act.id), JValue("")}));
    return Answer(Message(T::REVOKE_INVITE_TO_ALLIANCE_SENT, 0, {JValue(act.id), JValue(act.target)}));
}

std::string AcceptInvite(Context& c, const std::string& player, const Form& form) {
    const std::string id = FormText(form, "syndicate_id");
    auto faction = FactionRecord(c.store, id);
    // The invitation in the faction's record is what lets the player in, so a revoked one is
    // refused here.
    if (!faction || !Contains(*faction, "invited_user_ids", player)) {
        return Refused(T::ACCEPT_INVITE_TO_ALLIANCE, E::SYNDICATENOTFOUND);
    }
    // Called without the open test, so an invitation works for closed and request-only factions
    // too.
    if (auto refusal = JoinRefusal(c, *faction, player, T::ACCEPT_INVITE_TO_ALLIANCE, false)) {
        return *refusal;
    }
    Joined(c, *faction, player);
    return Answer(Message(T::ACCEPT_INVITE_TO_ALLIANCE, 0, {JValue(id), JValue(TextOf(*faction, "syndicate_name"))}));
}

std::string DeclineInvite(Context& c, const std::string& player, const Form& form) {
    const std::string id = FormText(form, "syndicate_id");
    auto faction = FactionRecord(c.store, id);
    if (!faction || !Contains(*faction, "invited_user_ids", player)) {
        return Refused(T::DECLINE_INVITE_TO_ALLIANCE_SENT, E::SYNDICATENOTFOUND);
    }
    // Clears the faction's list and, below, the player's; leaving one behind would show an offer
    // that the other side no longer knows.
    RemoveFrom(*faction, "invited_user_ids", player);
    SaveFaction(c.store, *faction);
    RemoveId(c.store, "faction_invites/" + player, id);
    Notify(c.push, id, Message(T::DECLINE_INVITE_TO_ALLIANCE_RECEIVED, 0, {JValue(id), JValue(player)}));
    return Answer(Message(T::DECLINE_INVITE_TO_ALLIANCE_SENT, 0, {JValue(id), JValue("")}));
}

// The acting member's faction for an act on another member: the permission flag of the actor's
// stored role first, then the target's membership.
struct MemberAct {
    // As in OfficerAct, set whenever `refusal` is empty.
    std::optional<JObject> faction;
    std::string id;
    std::string target;
    std::optional<std::string> refusal;
};

// The counterpart of Officer for acts within the faction: here the target must be a member. It
// does not compare ranks; callers add Outranks where standing matters. `targetKey` exists for
// Transfer, whose form names the member differently.
MemberAct ActOnMember(Context& c, const std::string& player, const Form& form, T type, const char* flag,
                      const char* targetKey = "target_user_id") {
    MemberAct act;
    act.id = NamedOrOwn(c.store, player, form);
    act.target = FormText(form, targetKey);
    act.faction = FactionRecord(c.store, act.id);
    if (!act.faction || !Contains(*act.faction, "member_ids", player)) {
        act.refusal = Refused(type, E::SYNDICATENOTFOUND);
    } else if (!Permits(c.options, *act.faction, player, flag)) {
        act.refusal = Refused(type, E::NOTENOUGHPRIVILEGES);
    } else if (!Contains(*act.faction, "member_ids", act.target)) {
        act.refusal = Refused(type, E::PLAYERNOTFOUND);
    }
    return act;
}

// A member acts on another only from a higher role.
bool Outranks(Context& c, const JObject& faction, const std::string& player, const std::string& target) {
    // Strictly smaller, so members of the same role cannot act on each other. Ranks 1 and 3 give
    // true, 2 and 2 give false.
    return target != player && RankOf(c.options, faction, player) < RankOf(c.options, faction, target);
}

std::string Kick(Context& c, const std::string& player, const Form& form) {
    MemberAct act = ActOnMember(c, player, form, T::KICK_ALLIANCE_MEMBER, "MemberKick");
    if (act.refusal) {
        return *act.refusal;
    }
    // This test and the next come before Outranks, which would refuse both cases too but with a
    // code that does not tell the client why.
    if (act.target == player) {
        return Refused(T::KICK_ALLIANCE_MEMBER, E::CANNOTKICKSELF);
    }
    if (act.target == TextOf(*act.faction, "owner_id")) {
        return Refused(T::KICK_ALLIANCE_MEMBER, E::CANNOTKICKLEADER);
    }
    if (!Outranks(c, *act.faction, player, act.target)) {
        return Refused(T::KICK_ALLIANCE_MEMBER, E::ONERANKHIGHER);
    }
    // Changes the record and empties the target's pointer; the save that follows makes the removal
    // lasting. The notices come after it.
    DropMember(c.store, *act.faction, act.target);
    SaveFaction(c.store, *act.faction);
    RoomNotice(c, *act.faction, "Management", act.target, "!!FACTION_SYS_MES_KICKED", "Negative", player);
    Notify(c.push, act.id,
           Message(T::REMOVE_ALLIANCE_MEMBER, 0,
                   {JValue(act.id), JValue(""), JValue(act.target), JValue(true), JValue(std::int64_t(0))}));
    return Answer(Message(T::KICK_ALLIANCE_MEMBER, 0, {JValue(act.id), JValue(""), JValue("")}));
}

// The member's own standing, pushed to the member after a role change.
void NotifyStanding(Context& c, const JObject& faction, const std::string& member) {
    // Reads the role from the record it is given, so it has to be called after the role was
    // changed. The block, application and invitation lists go as JSON texts, so the client gets
    // its standing in one message.
    Notify(
        c.push, "user_" + member,
        Message(
            T::UPDATE_PLAYER_ALLIANCE_DATA, 0,
            {JValue(TextOf(faction, "syndicate_id")), JValue(RoleOf(faction, member)),
             JValue(TextOf(faction, "syndicate_name")),
             JValue(Engine::Json::Write(JValue(ArrayOf(LoadIds(c.store, "faction_blocks/" + member))))),
             JValue(Engine::Json::Write(JValue(ArrayOf(LoadIds(c.store, "faction_applications/" + member))))),
             JValue(Engine::Json::Write(JValue(ArrayOf(LoadIds(c.store, "faction_invites/" + member)))))}));
}

// A new role for a member one way (up for a promotion): below the actor's own, and within the
// role's member limit.
std::string SetRole(Context& c, const std::string& player, const Form& form, bool up) {
    // The direction picks the permission, so a role may be allowed to promote and not to demote,
    // or the reverse.
    MemberAct act = ActOnMember(c, player, form, T::SET_MEMBER_RANK, up ? "MemberPromote" : "MemberDemote");
    if (act.refusal) {
        return *act.refusal;
    }
    if (!Outranks(c, *act.faction, player, act.target)) {
        return Refused(T::SET_MEMBER_RANK, E::ONERANKHIGHER);
    }
    const auto role = RoleNamed(c.options, FormText(form, "new_rank"));
    const long long targetRank = RankOf(c.options, *act.faction, act.target);
    // The new role must really lie in the asked direction. For a target at rank 3 a promotion
    // takes 2 but not 3 or 4, and a demotion takes 4 but not 3 or 2. An unknown role is refused as
    // well.
    if (!role || (up ? role->rank >= targetRank : role->rank <= targetRank)) {
        return Refused(T::SET_MEMBER_RANK, E::INVALIDINPUT);
    }
    // The new role must stay below the actor's own: an actor at rank 2 can give 3 but not 2. The
    // highest role can therefore not be given here; it comes with founding, Transfer or a leader's
    // leaving.
    if (role->rank <= RankOf(c.options, *act.faction, player)) {
        return Refused(T::SET_MEMBER_RANK, E::CANNOTPROMOTETOHIGHER);
    }
    // Counts the members who hold the role now. The target is not among them, because the test
    // above ruled out a role of the same rank.
    long long holders = 0;
    for (const auto& member : Texts(*act.faction, "member_ids")) {
        holders += RoleOf(*act.faction, member) == role->id ? 1 : 0;
    }
    // With a limit of 2 and two holders the change is refused; a limit of 0 skips the test.
    if (role->most > 0 && holders >= role->most) {
        return Refused(T::SET_MEMBER_RANK, E::SYNDICATERANKFULL);
    }
    (*act.faction)["roles"].as_object()[act.target] = role->id;
    SaveFaction(c.store, *act.faction);
    RoomNotice(c, *act.faction, "Management", act.target, up ? "!!FACTION_SYS_MES_PROMOTED" : "!!FACTION_SYS_MES_DEOMOTED",
               up ? "Positive" : "Negative", player, role->id);
    // The faction hears of the new role, then the member alone gets the full standing.
    Notify(c.push, act.id, Message(T::SET_MEMBER_RANK, 0, {JValue(act.target), JValue(role->id)}));
    NotifyStanding(c, *act.faction, act.target);
    return Answer(Message(T::SET_MEMBER_RANK, 0, {JValue(act.target), JValue(role->id)}));
}

// The leader hands the faction to another member and takes the role below.
std::string Transfer(Context& c, const std::string& player, const Form& form) {
    MemberAct act = ActOnMember(c, player, form, T::TRANSFER_LEADERSHIP, "MemberPromoteLeader", "new_user_id");
    if (act.refusal) {
        return *act.refusal;
    }
    // The flag alone is not enough: only the owner can give the faction away, even if the table
    // lets another role carry it.
    if (TextOf(*act.faction, "owner_id") != player) {
        return Refused(T::TRANSFER_LEADERSHIP, E::NOTCURRENTOWNER);
    }
    // ActOnMember accepts the leader as a target, being a member, so naming oneself is caught
    // here.
    if (act.target == player) {
        return Refused(T::TRANSFER_LEADERSHIP, E::ALREADYLEADER);
    }
    // Sorted from the highest down, so index 1 is the role just below the leader's. With fewer
    // than two roles the old leader gets the lowest instead.
    const auto roles = Roles(c.options);
    (*act.faction)["owner_id"] = act.target;
    (*act.faction)["roles"].as_object()[act.target] = HighestRole(c.options);
    (*act.faction)["roles"].as_object()[player] = roles.size() >= 2 ? roles[1].id : LowestRole(c.options);
    // Owner and both roles are written in one save, so the store does not hold a faction with two
    // leaders or none.
    SaveFaction(c.store, *act.faction);
    JArray message = Message(T::TRANSFER_LEADERSHIP, 0, {JValue(act.id), JValue(player), JValue(act.target)});
    // The message is copied here, since the same one is moved into the answer below.
    Notify(c.push, act.id, message);
    NotifyStanding(c, *act.faction, act.target);
    NotifyStanding(c, *act.faction, player);
    return Answer(std::move(message));
}

// A member whose role allows it changes one property of the faction; the members hear of it.
std::string SetProperty(Context& c, const std::string& player, const Form& form, const char* formKey,
                        const char* field, const char* flag) {
    // One rule for all the editable texts. `formKey` names the value in the form, `field` the
    // property in the message, and `flag` the permission it takes.
    const std::string id = NamedOrOwn(c.store, player, form);
    auto faction = FactionRecord(c.store, id);
    if (!faction || !Contains(*faction, "member_ids", player)) {
        return Refused(T::UPDATE_ALLIANCE_DATA, E::SYNDICATENOTFOUND);
    }
    if (!Permits(c.options, *faction, player, flag)) {
        return Refused(T::UPDATE_ALLIANCE_DATA, E::NOTENOUGHPRIVILEGES);
    }
    const std::string value = FormText(form, formKey);
    // The comparison is made on std::string, because comparing two char pointers would compare
    // addresses. Only the status has a fixed set of words.
    if (std::string(field) == "recruitment_status" && !IsStatus(value)) {
        return Refused(T::UPDATE_ALLIANCE_DATA, E::INVALIDINPUT);
    }
    // The status is the one faction field the records carry without the "syndicate_" prefix.
    const std::string stored =
        std::string(field) == "recruitment_status" ? std::string(field) : std::string("syndicate_") + field;
    (*faction)[stored] = value;
    SaveFaction(c.store, *faction);
    // Sends the field as the caller named it, without the stored prefix: a colour is kept as
    // "syndicate_color" and announced as "color".
    JArray message = Message(T::UPDATE_ALLIANCE_DATA, 0, {JValue(id), JValue(field), JValue(value)});
    Notify(c.push, id, message);
    return Answer(std::move(message));
}

// A mass message: a mail to every other member, when the sender's stored role may send one.
std::string SendMail(Context& c, const std::string& player, const Form& form) {
    const auto faction = FactionRecord(c.store, FactionOf(c.store, player));
    if (!faction || !Contains(*faction, "member_ids", player)) {
        return Refused(T::SYNDICATE_SEND_MESSAGE, E::SYNDICATENOTFOUND);
    }
    if (!Permits(c.options, *faction, player, "SendFactionMessage")) {
        return Refused(T::SYNDICATE_SEND_MESSAGE, E::NOTENOUGHPRIVILEGES);
    }
    const std::string body = FormText(form, "body");
    // A body of blanks, tabs and line feeds counts as empty and is refused; the subject may be
    // empty.
    if (body.find_first_not_of(" \t\n") == std::string::npos) {
        return Refused(T::SYNDICATE_SEND_MESSAGE, E::INVALIDINPUT);
    }
    // One draft serves all recipients; DeliverMail gets the member's id beside it.
    MailDraft draft;
    draft.srcId = player;
    draft.srcName = Name(c.store, player);
    draft.subject = FormText(form, "subject");
    draft.body = body;
    for (const auto& member : Texts(*faction, "member_ids")) {
        if (member != player) {
            DeliverMail(c.store, c.options, c.push, member, draft);
        }
    }
    return Answer(Message(T::SYNDICATE_SEND_MESSAGE, 0));
}

} // namespace

// Both an unset key and the empty text left by DropMember or Disband mean no faction.
std::string FactionOf(Store& store, const std::string& player) {
    return player.empty() ? std::string() : store.Get("faction_of/" + player).value_or("");
}

std::optional<Engine::Json::Object> FactionRecord(Store& store, const std::string& factionId) {
    if (factionId.empty()) {
        return std::nullopt;
    }
    const auto text = store.Get("faction/" + factionId);
    // An ended faction leaves an empty text under its key, which is sorted out before the parser
    // sees it.
    auto parsed = text && !text->empty() ? Engine::Json::TryParse(*text) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    return parsed->as_object();
}

void SaveFactionRecord(Store& store, const JObject& faction) {
    SaveFaction(store, faction);
}

std::optional<std::string> ClientFactionText(Store& store, const std::string& factionId) {
    const auto faction = FactionRecord(store, factionId);
    // Gives the client form, with the count and the members' records and without the role map;
    // code that wants to change a faction needs FactionRecord.
    return faction ? std::optional<std::string>(RecordText(store, *faction)) : std::nullopt;
}

void AddFactionRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                      PushHub& push) {
    // Shared, because the handlers outlive this call: each holds a copy of the pointer, and the
    // Context lives as long as any of them.
    auto context = std::make_shared<Context>(Context{options, store, push});
    // Registers a rule that leaves the holdings alone. `awaited` is the message type the client
    // waits for, so that refusals made outside the rule can carry it.
    auto post = [&](const char* path, T awaited, std::function<std::string(Context&, const std::string&, const Form&)> rule) {
        AddSignedPost(http, path, awaited, options, store, replay,
                      [context, rule](const std::string& player, const Form& form) {
                          // Held for the whole rule, so what it checked still holds when it saves.
                          // With one place left, two players joining at once cannot both find it
                          // free.
                          std::lock_guard lock(FactionLock());
                          return rule(*context, player, form);
                      });
    };
    // Founding and the logo sale move the player's balances: the holdings' post, then the faction lock.
    for (const auto& [path, type, rule] :
         {std::tuple{"/kq_syndicate/create_syndicate/", T::ALLIANCE_CREATED, &Create},
          std::tuple{"/kq_syndicate/purchase_logo/", T::SYNDICATE_PURCHASE_LOGO, &PurchaseLogo}}) {
        // Copies for the lambdas below, which run long after the loop's table is gone.
        const T awaited = type;
        const auto answer = rule;
        AddPlayerHoldingsPost(http, path, [awaited] { return Refused(awaited, E::INVALIDINPUT); }, options, store, replay,
                              [context, answer](const std::string& player, JObject& holdings, const Form& form, bool& changed) {
                                  // Taken inside the holdings post. Code that needs both locks
                                  // must keep this order, or two requests could each hold one and
                                  // wait for the other.
                                  std::lock_guard lock(FactionLock());
                                  return answer(*context, player, form, holdings, changed);
                              });
    }
    // Each member's last sign of life, in milliseconds on the server's clock.
    post("/kq_syndicate/update_last_online/", T::NONE, [](Context& c, const std::string& player, const Form&) {
        c.store.Put("last_online/" + player, std::to_string(c.options.clock->NowUnixSeconds() * 1000));
        JArray none;
        // An empty message list: the client waits for no message here, which is why the awaited
        // type is NONE.
        return ReplyOf(true, std::move(none));
    });
    post("/kq_syndicate/get_player_syndicate/", T::GET_PLAYER_ALLIANCE,
         [](Context& c, const std::string& player, const Form&) {
             const auto faction = FactionRecord(c.store, FactionOf(c.store, player));
             JArray messages;
             // One who may answer join requests gets the applicants' records, as the officers
             // who were there did.
             if (faction) {
                 // Sent only when there are requests and the player's role may answer them; a
                 // plain member gets no applicants' records.
                 if (const auto pending = Texts(*faction, "pending_join_user_ids");
                     !pending.empty() && Permits(c.options, *faction, player, "MemberAccept")) {
                     messages.emplace_back(ApplicantsMessage(c.store, *faction, pending));
                 }
             }
             // A player without a faction still gets this message, with an empty text in the
             // record's place, so the client's wait ends.
             messages.emplace_back(Message(T::GET_PLAYER_ALLIANCE, 0,
                                           {JValue(faction ? RecordText(c.store, *faction) : std::string()),
                                            JValue(std::to_string(c.push.Now()))}));
             // A member who was away hears of the help requests still open, as the others did.
             if (faction) {
                 for (auto& notice : OpenHelpMessages(c.options, c.store, TextOf(*faction, "syndicate_id"))) {
                     messages.emplace_back(std::move(notice));
                 }
             }
             return ReplyOf(true, std::move(messages));
         });
    post("/kq_syndicate/get_open_syndicates/", T::GET_OPEN_ALLIANCES, [](Context& c, const std::string&, const Form&) {
        return Answer(Message(T::GET_OPEN_ALLIANCES, 0,
                              {JValue(ListText(c.store, Search(c.store, [](const JObject& f) {
                                  // Full factions are left out, since JoinRefusal would turn the
                                  // player away from them.
                                  return IsOpen(f) && Texts(f, "member_ids").size() < kMaxFactionMembers;
                              })))}));
    });
    post("/kq_syndicate/get_open_syndicates_by_name/", T::GET_OPEN_ALLIANCES_BY_NAME,
         [](Context& c, const std::string&, const Form& form) {
             const std::string query = FormText(form, "syndicate_name");
             return Answer(Message(T::GET_OPEN_ALLIANCES_BY_NAME, 0,
                                   {JValue(ListText(c.store, Search(c.store, [&](const JObject& f) {
                                       return IsOpen(f) && NameMatches(f, query);
                                   })))}));
         });
    // The by-name search answers in both forms: the full list, and the list the search screen waits on.
    post("/kq_syndicate/get_all_syndicates_by_name/", T::GET_OPEN_ALLIANCES_BY_NAME,
         [](Context& c, const std::string&, const Form& form) {
             const std::string query = FormText(form, "syndicate_name");
             // Searched once and sent in two messages, so both lists are the same.
             const std::string list =
                 ListText(c.store, Search(c.store, [&](const JObject& f) { return NameMatches(f, query); }));
             JArray messages;
             messages.emplace_back(Message(T::GET_ALL_ALLIANCES_BY_NAME, 0, {JValue(list)}));
             messages.emplace_back(Message(T::GET_OPEN_ALLIANCES_BY_NAME, 0, {JValue(list)}));
             return ReplyOf(true, std::move(messages));
         });
    post("/kq_syndicate/get_other_syndicates/", T::GET_OTHER_ALLIANCES,
         [](Context& c, const std::string&, const Form& form) {
             // A form value that does not read as a list of texts is refused, but an id in it
             // without a faction is merely left out of the answer.
             const auto ids = TextList(FormText(form, "syndicate_ids"));
             if (!ids) {
                 return Refused(T::GET_OTHER_ALLIANCES, E::INVALIDINPUT);
             }
             std::vector<JObject> found;
             for (const auto& id : *ids) {
                 if (auto f = FactionRecord(c.store, id)) {
                     found.push_back(std::move(*f));
                 }
             }
             return Answer(Message(T::GET_OTHER_ALLIANCES, 0, {JValue(ListText(c.store, found))}));
         });
    post("/kq_syndicate/join_syndicate/", T::JOIN_ALLIANCE, Join);
    post("/kq_syndicate/send_mail/", T::SYNDICATE_SEND_MESSAGE, SendMail);
    // Every faction as stored, for tests: loopback callers only.
    http.Get("/dev/factions", [&store](const httplib::Request& req, httplib::Response& res) {
        // Accepts the IPv6 loopback address and the whole 127 block of IPv4; other callers get
        // status 403.
        if (req.remote_addr != "::1" && !req.remote_addr.starts_with("127.")) {
            res.status = 403;
            res.set_content("the faction list answers loopback callers only\n", "text/plain");
            return;
        }
        // This handler does not go through `post`, so it takes the faction lock itself and lists
        // one consistent state.
        std::lock_guard lock(FactionLock());
        JArray list;
        for (const auto& id : AllFactionIds(store)) {
            const auto f = FactionRecord(store, id);
            if (!f) {
                continue;
            }
            JObject out;
            for (const char* key : {"syndicate_id", "syndicate_name", "owner_id", "logos"}) {
                // A key missing from the record is left out of the answer rather than sent as
                // null.
                if (const auto* v = f->if_contains(key)) {
                    out[key] = *v;
                }
            }
            out["status"] = TextOf(*f, "recruitment_status");
            // A record without a level counts as level 1, as it does for the logo sale.
            out["level"] = f->contains("syndicate_level") ? IntOf(f->if_contains("syndicate_level")) : 1;
            out["xp"] = IntOf(f->if_contains("syndicate_xp"));
            JArray members;
            for (const auto& member : Texts(*f, "member_ids")) {
                JObject m;
                m["id"] = member;
                m["name"] = Name(store, member);
                m["role"] = RoleOf(*f, member);
                members.emplace_back(std::move(m));
            }
            out["members"] = std::move(members);
            // The help requests with their progress, their helpers and how they ended.
            JArray help;
            for (const auto& r : HelpRequestsOf(store, id)) {
                JObject h;
                for (const char* key : {"UserId", "wrestlerId", "timeSubmission", "timeExpire", "progressCurrent",
                                        "progressMax", "helpers", "healed"}) {
                    if (const auto* v = r.as_object().if_contains(key)) {
                        h[key] = *v;
                    }
                }
                const std::string state = TextOf(r.as_object(), "state");
                // A help request without a stored state is still running and is listed as "open".
                h["state"] = state.empty() ? "open" : state;
                help.emplace_back(std::move(h));
            }
            out["help"] = std::move(help);
            list.emplace_back(std::move(out));
        }
        JObject answer;
        answer["factions"] = std::move(list);
        res.set_content(Engine::Json::Write(JValue(std::move(answer))), "application/json");
    });
    post("/kq_syndicate/leave_syndicate/", T::LEAVE_ALLIANCE, Leave);
    post("/kq_syndicate/disband_syndicate/", T::DISBAND_ALLIANCE, Disband);
    post("/kq_syndicate/apply_to_syndicate/", T::APPLY_TO_ALLIANCE_SENT, Apply);
    post("/kq_syndicate/revoke_application/", T::REVOKE_APPLICATION_TO_ALLIANCE_SENT, RevokeApplication);
    post("/kq_syndicate/approve_application/", T::APPROVE_INVITE_TO_ALLIANCE_SENT, Approve);
    post("/kq_syndicate/reject_application/", T::REJECT_INVITE_TO_ALLIANCE_SENT, Reject);
    post("/kq_syndicate/invite_to_syndicate/", T::INVITE_TO_ALLIANCE_SENT, Invite);
    post("/kq_syndicate/revoke_invite/", T::REVOKE_INVITE_TO_ALLIANCE_SENT, RevokeInvite);
    post("/kq_syndicate/accept_invite/", T::ACCEPT_INVITE_TO_ALLIANCE, AcceptInvite);
    post("/kq_syndicate/decline_invite/", T::DECLINE_INVITE_TO_ALLIANCE_SENT, DeclineInvite);
    post("/kq_syndicate/kick_member/", T::KICK_ALLIANCE_MEMBER, Kick);
    // The factions a player blocks, kept with the player and sent back in the player's standing.
    for (const auto& [path, type, block] :
         {std::tuple{"/kq_syndicate/block_syndicate/", T::BLOCK_ALLIANCE, true},
          std::tuple{"/kq_syndicate/unblock_syndicate/", T::UNBLOCK_ALLIANCE, false}}) {
        // Copied out of the loop's table, so each of the two handlers keeps its own type and
        // direction.
        const T answered = type;
        const bool blocks = block;
        post(path, answered, [answered, blocks](Context& c, const std::string& player, const Form& form) {
            const std::string id = FormText(form, "syndicate_id");
            if (!FactionRecord(c.store, id)) {
                return Refused(answered, E::SYNDICATENOTFOUND);
            }
            if (blocks) {
                // Kept under the player and not in the faction's record, so the faction is neither
                // changed nor told. Blocking twice keeps one entry.
                AddId(c.store, "faction_blocks/" + player, id);
            } else {
                RemoveId(c.store, "faction_blocks/" + player, id);
            }
            return Answer(Message(answered, 0, {JValue(id)}));
        });
    }
    // Both paths end in SetRole and answer with the same message type; only the direction differs.
    post("/kq_syndicate/r12/promote_syndicate_member/", T::SET_MEMBER_RANK,
         [](Context& c, const std::string& player, const Form& form) { return SetRole(c, player, form, true); });
    post("/kq_syndicate/r12/demote_syndicate_member/", T::SET_MEMBER_RANK,
         [](Context& c, const std::string& player, const Form& form) { return SetRole(c, player, form, false); });
    post("/kq_syndicate/transfer_leadership/", T::TRANSFER_LEADERSHIP, Transfer);
    post("/kq_syndicate/does_syndicate_exist/", T::DOES_ALLIANCE_EXIST,
         [](Context& c, const std::string&, const Form& form) {
             // Answers with a plain true or false, so a faction that was ended gives false and not
             // a refusal.
             return Answer(Message(T::DOES_ALLIANCE_EXIST, 0,
                                   {JValue(FactionRecord(c.store, FormText(form, "syndicate_id")).has_value())}));
         });
    for (const auto& [path, formKey, field, flag] :
         {std::tuple{"/kq_syndicate/set_syndicate_description/", "description", "description",
                     "EditFactionDetails"},
          std::tuple{"/kq_syndicate/set_syndicate_headline/", "headline", "headline", "EditFactionDetails"},
          std::tuple{"/kq_syndicate/set_syndicate_symbol/", "symbol", "symbol", "EditFactionDetails"},
          std::tuple{"/kq_syndicate/set_syndicate_language/", "language", "language", "EditFactionDetails"},
          std::tuple{"/kq_syndicate/set_syndicate_color/", "color", "color", "EditFactionDetails"},
          std::tuple{"/kq_syndicate/set_syndicate_recruitment_status/", "status", "recruitment_status",
                     "EditFactionStatus"}}) {
        // The pointers are copied and not the texts; they point to string literals, which last as
        // long as the program.
        const char* key = formKey;
        const char* name = field;
        const char* permission = flag;
        post(path, T::UPDATE_ALLIANCE_DATA, [key, name, permission](Context& c, const std::string& player, const Form& form) {
            return SetProperty(c, player, form, key, name, permission);
        });
    }
}

} // namespace Devserver
