/*
 * Registers the signed posts that read and change a player's holdings, and supplies the load,
 * save, lock, rank and reply helpers they are built from. A request passes through
 * AddPlayerHoldingsPost, which reads the signed form, loads the holdings under HoldingsLock, runs
 * the route's answer and saves when the answer set changed. Answers edit the JSON object in place
 * and return a finished reply text, so a refusal has to come before changed is set. Prices come
 * from the server's own table files, never from the form. Replies are message lists in which a
 * balance or poster change goes out ahead of the feature's own message.
 */
#include "devserver/EconomyRoutes.h"
#include "devserver/EconomyPost.h"

#include "devserver/AccountRoutes.h"
#include "devserver/CityRules.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/FormBody.h"
#include "devserver/JsonValues.h"
#include "devserver/ReplayCache.h"
#include "devserver/Clock.h"
#include "devserver/Server.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "server/bus/ConversionPrice.h"
#include "server/bus/WireVocabulary.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;

// Makes a JSON string value of the text. Several replies carry a whole object or array as text:
// Write turns it into JSON first and this wraps the result, so it arrives as a string inside the
// reply and not as a nested object.
Engine::Json::Value TextValue(const std::string& text) {
    return Engine::Json::String(text.data(), text.size());
}

using OrvCore::KQMPMessageType;
using OrvCore::QuillfenErrorCode;
using T = KQMPMessageType;

// Loading and saving both build the store key here; changing the prefix would leave the saved
// holdings unfound and seed those players afresh.
std::string HoldingsKey(const std::string& player) {
    return "holdings:" + player;
}

std::string Reply(bool success, JArray messages) {
    return ReplyOf(success, std::move(messages));
}

JArray Message(KQMPMessageType type, int code) {
    return MessageOf(type, code);
}

} // namespace

// The envelope is {"success": ..., "data": [message, ...]}, already written out as text. The order
// of the messages is kept as given.
std::string ReplyOf(bool success, JArray messages) {
    JObject reply;
    reply["success"] = success;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

// Items 0 and 1 are the type's number and the code, so whatever a caller appends starts at item 2.
JArray MessageOf(KQMPMessageType type, int code) {
    JArray m;
    m.emplace_back(OrvCore::Number(type));
    m.emplace_back(code);
    return m;
}

std::string Refusal(KQMPMessageType type, QuillfenErrorCode code) {
    JArray messages;
    messages.emplace_back(Message(type, OrvCore::Number(code)));
    return Reply(false, std::move(messages));
}

// The items are moved in behind the head, so two items give [type, code, item, item]. The reply
// holds this one message.
std::string MessageAnswer(KQMPMessageType type, int code, std::vector<Engine::Json::Value> items) {
    JArray message = MessageOf(type, code);
    for (auto& item : items) {
        message.push_back(std::move(item));
    }
    JArray messages;
    messages.emplace_back(std::move(message));
    // The sign of the code alone decides success: 0 and above succeed, -1 and below fail.
    return ReplyOf(code >= 0, std::move(messages));
}

namespace {

// The ids of a form member holding a JSON array of texts; none when it is missing or malformed.
std::optional<std::vector<std::string>> IdList(const std::map<std::string, std::string>& form,
                                               const char* key) {
    auto it = form.find(key);
    if (it == form.end()) {
        return std::nullopt;
    }
    // An unreadable text comes back as none too, which the routes answer with INVALIDINPUT rather
    // than an empty reply.
    return TextList(it->second);
}

// Builds one flat list of id and amount in turn, in the order asked: ids ["a", "b"] with amounts 5
// and 7 give ["a", 5, "b", 7]. An id asked twice is listed twice.
JArray Pairs(const JObject& values, const std::vector<std::string>& ids) {
    JArray pairs;
    for (const std::string& id : ids) {
        pairs.emplace_back(id);
        pairs.emplace_back(IntOf(values.if_contains(id)));
    }
    return pairs;
}

// A conversion row of the server's own table copy.
struct Conversion {
    // countFrom units of from buy countTo units of to. FindConversion returns a row only when the
    // two currencies differ and both counts are above 0.
    std::string from;
    int countFrom = 0;
    std::string to;
    int countTo = 0;
    // Below 1 the package sells the fixed countTo; from 1 up it sells a share of the room left
    // below the currency's cap.
    int percent = 0;
};

// Table cells may hold a flag as a bool, a text or a number. Of the texts just "1", "true" and
// "True" count as set, so "TRUE" or "yes" reads as not set; a missing cell is not set.
bool FlagOf(const Engine::Json::Value* v) {
    if (!v) {
        return false;
    }
    if (v->is_bool()) {
        return v->as_bool();
    }
    if (v->is_string()) {
        return v->as_string() == "1" || v->as_string() == "true" || v->as_string() == "True";
    }
    return IntOf(v) != 0;
}

// The price functions work with int, so the cell goes through their own Clamp instead of a plain
// narrowing that could change its value or sign.
int ClampedInt(const Engine::Json::Value* v) {
    return OrvCore::ConversionPrice::Clamp(IntOf(v));
}

// The conversion row of that package; none for a package that names no row, a pack or a row
// without both currencies and a cost and amount above 0.
std::optional<Conversion> FindConversion(const ServerOptions& options, const std::string& packageId) {
    // A table that cannot be read or is no array gives none, which the conversion route answers
    // like an unknown package.
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_StoreData.json");
    if (!table || !table->is_array()) {
        return std::nullopt;
    }
    for (const auto& row : table->as_array()) {
        if (!row.is_object()) {
            continue;
        }
        const JObject& o = row.as_object();
        const auto* id = o.if_contains("PackageID");
        if (!id || !id->is_string() || id->as_string() != packageId) {
            continue;
        }
        // The first row of an id is the package, as the client keys the table.
        if (!FlagOf(o.if_contains("Conversion"))) {
            return std::nullopt;
        }
        Conversion c;
        const auto* from = o.if_contains("Convert_Currency_From");
        const auto* to = o.if_contains("Convert_Currency_To");
        c.from = from && from->is_string() ? std::string(from->as_string()) : std::string();
        c.to = to && to->is_string() ? std::string(to->as_string()) : std::string();
        c.countFrom = ClampedInt(o.if_contains("CurrencyCountFrom"));
        c.countTo = ClampedInt(o.if_contains("CurrencyCountTo"));
        c.percent = ClampedInt(o.if_contains("ConvertToPercent"));
        // Equal currencies are rejected here because the route reads the target's balance before
        // it takes the cost and writes it afterwards: with one currency for both, that write would
        // undo the payment. The counts must be above 0 because they form the price ratio.
        if (c.from.empty() || c.to.empty() || c.from == c.to || c.countFrom <= 0 || c.countTo <= 0) {
            return std::nullopt;
        }
        return c;
    }
    return std::nullopt;
}

// The form's "override_to_amount": 0 when absent, none when it is not a whole number.
std::optional<long long> OverrideAmount(const Form& form) {
    auto it = form.find("override_to_amount");
    if (it == form.end()) {
        return 0;
    }
    long long value = 0;
    const char* end = it->second.data() + it->second.size();
    const auto parsed = std::from_chars(it->second.data(), end, value);
    // The number must fill the whole text: "12" reads as 12, while "12a", "+12", " 12", an empty
    // text and a number beyond long long all give none.
    if (parsed.ec != std::errc() || parsed.ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Takes the first row whose id cell is a text equal to the id; a numeric id cell does not match.
// The row is returned as a copy because the table it was read into ends with this call.
std::optional<JObject> TableRow(const ServerOptions& options, const char* file, const char* idKey,
                                const std::string& id) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / file);
    if (!table || !table->is_array()) {
        return std::nullopt;
    }
    for (const auto& row : table->as_array()) {
        const auto* key = row.is_object() ? row.as_object().if_contains(idKey) : nullptr;
        if (key && key->is_string() && key->as_string() == id) {
            return row.as_object();
        }
    }
    return std::nullopt;
}

namespace {

// Whether the player owns a character of the row's superstar group (or the row itself).
bool OwnsGroupOf(const ServerOptions& options, const JObject& holdings, const JObject& row) {
    const std::string group = TextOf(row, "e8");
    for (const auto& owned : holdings.at("characters").as_array()) {
        const std::string id = owned.is_object() ? TextOf(owned.as_object(), "ID") : std::string();
        if (id == TextOf(row, "ID")) {
            return true;
        }
        // With an empty group the lookup is skipped and just the ID decides; otherwise two rows
        // without a group would count as the same one.
        const auto ownedRow = group.empty() ? std::nullopt : TableRow(options, "db_Character.json", "ID", id);
        if (ownedRow && TextOf(*ownedRow, "e8") == group) {
            return true;
        }
    }
    return false;
}

// A new character's record, appended to the player's list: level 1 without XP, parts, trainers
// or a skin of its own, and its gear at the first tier.
// "Id:amount" pieces separated by commas; none when a piece does not read or an amount is negative.
std::optional<std::vector<std::pair<std::string, long long>>> UnlockPieces(const std::string& text) {
    std::vector<std::pair<std::string, long long>> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further comma find gives npos, which min turns into the text's end; start then
        // becomes size + 1 and the loop stops after this piece.
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string piece = text.substr(start, end - start);
        // For a piece of spaces only, find gives npos and the whole piece is erased. On the empty
        // rest the next line's npos + 1 wraps to 0, which erases nothing more.
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
        start = end + 1;
        if (piece.empty()) {
            continue;
        }
        // A piece needs a colon with an id before it; ":5" or a bare "a" rejects the whole list,
        // so a damaged row is not sold at a part of its price.
        const auto colon = piece.find(':');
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

// A new character at its row's rarity: the client reads a promotion as a rarity above the started one.
JObject AddCharacter(JObject& holdings, const JObject& row) {
    const std::string id = TextOf(row, "ID");
    JObject character;
    character["ID"] = id;
    // The suffix is the list's length plus one: with three characters held, the new one with ID
    // "x" becomes "x-4". It must be read before the record is appended.
    character["UniqueID"] = id + "-" + std::to_string(holdings.at("characters").as_array().size() + 1);
    character["Talent"] = 10;
    character["StartedRarity"] = IntOf(row.if_contains("a0"));
    character["Level"] = 1;
    character["Xp"] = 0;
    character["GearLevel"] = 1;
    character["GearSlots"] = JArray();
    character["Weapons"] = JArray{nullptr, nullptr, nullptr};
    character["SkinID"] = "";
    character["TrainerIDs"] = JArray();
    holdings["characters"].as_array().emplace_back(character);
    return character;
}

} // namespace

// With the category "Currency" the first message is [type, 0, {"Currency": {id: balance}}]. The
// values are new totals, not differences. The payload's elements are spread behind the second
// message's head, so a payload of one object makes it [type, 0, object].
std::string UpdateThen(const char* category, JObject values, KQMPMessageType type, JArray payload) {
    JObject update;
    update[category] = std::move(values);
    JArray inventory = Message(T::INVENTORY_UPDATE_PARTIAL, 0);
    inventory.emplace_back(std::move(update));
    JArray done = Message(type, 0);
    for (auto& item : payload) {
        done.emplace_back(std::move(item));
    }
    JArray messages;
    messages.emplace_back(std::move(inventory));
    messages.emplace_back(std::move(done));
    return Reply(true, std::move(messages));
}

// Wraps the message type into a refusal function, so a post that never reaches its answer is still
// refused under the type the client awaits.
void AddEconomyPost(httplib::Server& http, const std::string& path, KQMPMessageType messageType,
                    const ServerOptions& options, Store& store, ReplayCache& replay, EconomyAnswer answer) {
    AddHoldingsPost(
        http, path, [messageType] { return Refusal(messageType, QuillfenErrorCode::INVALIDINPUT); }, options, store,
        replay, std::move(answer));
}

// Drops the player's name and hands the rest on, so there is one handler to keep right for the
// three kinds of post.
void AddHoldingsPost(httplib::Server& http, const std::string& path, std::function<std::string()> refusal,
                     const ServerOptions& options, Store& store, ReplayCache& replay, EconomyAnswer answer) {
    AddPlayerHoldingsPost(http, path, std::move(refusal), options, store, replay,
                          [answer](const std::string&, JObject& holdings, const Form& form, bool& changed) {
                              return answer(holdings, form, changed);
                          });
}

// The handler stays registered after this returns, so options, store and replay, held by
// reference, must outlive the server's use of it. The path, refusal and answer are copied in.
void AddPlayerHoldingsPost(httplib::Server& http, const std::string& path, std::function<std::string()> refusal,
                           const ServerOptions& options, Store& store, ReplayCache& replay, PlayerAnswer answer) {
    http.Post(path, [path, refusal, &options, &store, &replay,
                     answer](const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& reader) {
        std::map<std::string, std::string> form;
        const std::string player = SignedPlayerForm(req, res, reader, options, store, form);
        if (player.empty()) {
            // The refusal is a message for the client to read, so it goes out with status 200
            // whatever status the response had before.
            res.status = 200;
            res.set_content(refusal(), "application/json");
            return;
        }
        // One lock covers load, answer and save. Were it let go between them, two posts could both
        // read a balance of 100, each spend 80 and both succeed. The work sits in a function so
        // that a repeated nonce can be answered without running it again.
        auto run = [&] {
            std::lock_guard lock(HoldingsLock());
            JObject holdings = LoadHoldings(store, options, player);
            bool changed = false;
            std::string reply = answer(player, holdings, form, changed);
            // Edits made without setting changed are lost with the local copy. This is also why a
            // refusal may return at any point without undoing what it touched.
            if (changed) {
                SaveHoldings(store, player, holdings);
            }
            return reply;
        };
        // Checked before the answer runs, so a post of an ended session neither changes the
        // holdings nor adds a reply here.
        if (SessionEnded(req, res, store)) {
            return;
        }
        res.set_content(replay.ReplyTo(form, player, req.path, run, refusal), "application/json");
    });
}

// One mutex for the players together, made on first use. Hold it from LoadHoldings to
// SaveHoldings. It is not recursive, so an answer, which runs with it held, must not take it
// again.
std::mutex& HoldingsLock() {
    static std::mutex lock;
    return lock;
}

// Saved holdings are returned just as stored; the seeding and repairs below are for a player
// without readable ones. A member added to new_player.json therefore does not reach players
// already saved. Call it with HoldingsLock held, as it may write to the store.
JObject LoadHoldings(Store& store, const ServerOptions& options, const std::string& player) {
    if (const auto saved = store.Get(HoldingsKey(player))) {
        if (auto parsed = Engine::Json::TryParse(*saved); parsed && parsed->is_object()) {
            return parsed->as_object();
        }
        std::fprintf(stderr, "devserver: holdings of %s unreadable, seeding again\n", player.c_str());
    }
    JObject holdings;
    // Without a readable seed file the player starts from an empty object, which the next loops
    // give the members the routes use.
    if (auto seed = ReadJsonFile(options.dataDir / "devserver" / "economy" / "new_player.json");
        seed && seed->is_object()) {
        holdings = seed->as_object();
    }
    for (const char* key : {"currency", "timers", "posters"}) {
        Member(holdings, key);
    }
    for (const char* key : {"characters", "weapons"}) {
        // The routes call as_array() on these two without a check, so a missing or mistyped one is
        // replaced by an empty list.
        if (!holdings[key].is_array()) {
            holdings[key] = JArray();
        }
    }
    // A seeded character with a stored HP below full regenerates from the account's creation.
    for (auto& c : holdings["characters"].as_array()) {
        if (c.is_object() && c.as_object().contains("CurrentHP") && IntOf(c.as_object().if_contains("HPUpdatedTime")) == 0) {
            c.as_object()["HPUpdatedTime"] = options.clock->NowUnixSeconds();
        }
    }
    // Saved at once, because the answer that follows may change nothing and then nobody else would
    // save. The start time stamped above would otherwise be a new one at each load.
    SaveHoldings(store, player, holdings);
    return holdings;
}

// Writes the whole object over the stored one, so anything saved since the matching load would be
// lost.
void SaveHoldings(Store& store, const std::string& player, const JObject& holdings) {
    store.Put(HoldingsKey(player), Engine::Json::Write(holdings));
}

// A stored negative value reads as 0, so the sums and ranks built on it never start below zero.
long long RankXp(const JObject& holdings) {
    return std::max<long long>(0, IntOf(holdings.if_contains("rank_xp")));
}

// A negative gain counts as 0 and the total stops at INT_MAX: 2147483000 plus 1000 gives
// 2147483647. Just the object is changed; saving is left to the caller.
long long AddRankXp(JObject& holdings, long long xp) {
    const long long total = std::min<long long>(INT_MAX, RankXp(holdings) + std::max<long long>(0, xp));
    holdings["rank_xp"] = total;
    return total;
}

// Counts the thresholds reached, so it needs the rows in rising order: with 0, 100 and 300, an XP
// of 150 gives rank 2, and exactly 300 gives rank 3. The result is at least 1, also when the table
// cannot be read.
int PlayerRankAt(const ServerOptions& options, long long xp) {
    int rank = 0;
    if (const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_XPTables.json");
        table && table->is_array()) {
        // Rows without a threshold are not levels of the rank, as the client reads the table.
        for (const auto& row : table->as_array()) {
            const auto* cell = row.is_object() ? row.as_object().if_contains("PlayerRank") : nullptr;
            if (!cell || !cell->is_string() || cell->as_string().empty()) {
                continue;
            }
            const long long threshold = IntOf(cell);
            // The first threshold above the XP ends the count, as does a negative one; rows after
            // it are not looked at.
            if (threshold < 0 || threshold > xp) {
                break;
            }
            ++rank;
        }
    }
    return std::max(rank, 1);
}

void AddEconomyRoutes(httplib::Server& http, const ServerOptions& options, Store& store,
                      ReplayCache& replay) {
    // Builds a successful reply of one message [type, 0, payload]. The routes capture it by copy
    // because they run after this function has returned.
    auto one = [](KQMPMessageType type, Engine::Json::Value payload) {
        JArray m = Message(type, 0);
        m.emplace_back(std::move(payload));
        JArray messages;
        messages.emplace_back(std::move(m));
        return Reply(true, std::move(messages));
    };

    // The balances go out as JSON text in one string. Reading them leaves changed unset, so
    // nothing is saved.
    AddEconomyPost(http, "/qf_userdata/get_all_user_currency/", T::GET_ALL_CURRENCY, options, store, replay,
                   [one](JObject& h, const Form&, bool&) {
                       return one(T::GET_ALL_CURRENCY, TextValue(Engine::Json::Write(Member(h, "currency"))));
                   });

    AddEconomyPost(http, "/qf_userdata/get_user_currency/", T::GET_CURRENCY, options, store, replay,
                   [one](JObject& h, const Form& form, bool&) {
                       const auto ids = IdList(form, "currency_ids");
                       return ids ? one(T::GET_CURRENCY, Pairs(Member(h, "currency"), *ids))
                                  : Refusal(T::GET_CURRENCY, QuillfenErrorCode::INVALIDINPUT);
                   });

    // The rank XP the player's matches have earned; the client ranks it on its own XP table.
    AddEconomyPost(http, "/qf_userdata/get_user_xp/", T::GET_XP, options, store, replay,
                   [one](JObject& h, const Form&, bool&) { return one(T::GET_XP, RankXp(h)); });

    AddEconomyPost(http, "/qf_userdata/get_all_user_posters/", T::GET_ALL_POSTERS, options, store, replay,
                   [one](JObject& h, const Form&, bool&) {
                       return one(T::GET_ALL_POSTERS, TextValue(Engine::Json::Write(Member(h, "posters"))));
                   });

    AddEconomyPost(http, "/qf_userdata/get_user_posters/", T::GET_POSTERS, options, store, replay,
                   [one](JObject& h, const Form& form, bool&) {
                       const auto ids = IdList(form, "poster_ids");
                       return ids ? one(T::GET_POSTERS, Pairs(Member(h, "posters"), *ids))
                                  : Refusal(T::GET_POSTERS, QuillfenErrorCode::INVALIDINPUT);
                   });

    // Unlike the balances, the timers go out as a nested object and not as text.
    AddEconomyPost(http, "/qf_inventory/get_all_currency_regen_timers/", T::GET_ALL_CURRENCY_REGEN_TIMERS,
                   options, store, replay, [one](JObject& h, const Form&, bool&) {
                       return one(T::GET_ALL_CURRENCY_REGEN_TIMERS, Member(h, "timers"));
                   });

    // Answers with the balances of the asked currencies (the timers' own reply is
    // GET_ALL_CURRENCY_REGEN_TIMERS).
    AddEconomyPost(http, "/qf_inventory/get_currency_regen_timers/", T::GET_CURRENCY_REGEN_TIMERS, options,
                   store, replay, [one](JObject& h, const Form& form, bool&) {
                       const auto ids = IdList(form, "currency_ids");
                       return ids ? one(T::GET_CURRENCY_REGEN_TIMERS, Pairs(Member(h, "currency"), *ids))
                                  : Refusal(T::GET_CURRENCY_REGEN_TIMERS, QuillfenErrorCode::INVALIDINPUT);
                   });

    // The character list is text inside an object, {"wrestler_data": "[...]"}, where the owned
    // parts below are sent as bare text.
    AddEconomyPost(http, "/kq_multiplayer/superstars/get/", T::GET_ALL_WRESTLERS, options, store, replay,
                   [one](JObject& h, const Form&, bool&) {
                       JObject payload;
                       payload["wrestler_data"] = TextValue(Engine::Json::Write(h["characters"]));
                       return one(T::GET_ALL_WRESTLERS, std::move(payload));
                   });

    // The player's parts, as the part records the characters' "Weapons" name by unique id.
    AddEconomyPost(http, "/weapons/owned/", T::GET_OWNED_WEAPONS, options, store, replay,
                   [one](JObject& h, const Form&, bool&) {
                       return one(T::GET_OWNED_WEAPONS, TextValue(Engine::Json::Write(h["weapons"])));
                   });

    // A tier-1 part made from its unlock cost: the first item of the part row's "f0", paid from the
    // player's balances; the new part record gets a unique id of its own.
    AddEconomyPost(
        http, "/weapons/unlock_weapon_by_currency/", T::CREATE_WEAPON, options, store, replay,
        [&options](JObject& h, const Form& form, bool& changed) {
            auto id = form.find("weapon_id");
            const auto row =
                id == form.end() ? std::nullopt : TableRow(options, "db_Weapon.json", "ID", id->second);
            if (!row) {
                return Refusal(T::CREATE_WEAPON, QuillfenErrorCode::NOTFOUND);
            }
            const auto* tierCell = row->if_contains("a9");
            // A row without the tier cell counts as tier 1; any other tier is refused below.
            const long long tier = tierCell ? IntOf(tierCell) : 1;
            const std::string cost = TextOf(*row, "f0");
            // Without a comma find gives npos and substr keeps the whole text. A cost of
            // "a:50,b:2" gives the first item "a:50", so the price is 50 of a and b is not
            // charged.
            const std::string first = cost.substr(0, cost.find(','));
            const auto colon = first.find(':');
            if (tier != 1 || colon == std::string::npos) {
                return Refusal(T::CREATE_WEAPON, QuillfenErrorCode::INVALIDINPUT);
            }
            const std::string currencyId = first.substr(0, colon);
            const Engine::Json::Value amountText = TextValue(first.substr(colon + 1));
            const long long price = IntOf(&amountText);
            JObject& currency = Member(h, "currency");
            const long long have = IntOf(currency.if_contains(currencyId));
            // A negative price must not pass: the subtraction below would add to the balance.
            if (price < 0 || currencyId.empty() || have < price) {
                return Refusal(T::CREATE_WEAPON, QuillfenErrorCode::INSUFFICIENTFUNDS);
            }
            // The last refusal is behind us, so the payment and the new part are saved together.
            currency[currencyId] = have - price;
            JArray& weapons = h["weapons"].as_array();
            auto taken = [&weapons](const std::string& uid) {
                for (const auto& w : weapons) {
                    if (w.is_object() && TextOf(w.as_object(), "UniqueID") == uid) {
                        return true;
                    }
                }
                return false;
            };
            // Starts at the length plus one and counts up past ids in use: with two parts held and
            // "part-w-3" taken, the new one is "part-w-4".
            std::size_t n = weapons.size() + 1;
            std::string uid = "part-" + id->second + "-" + std::to_string(n);
            while (taken(uid)) {
                uid = "part-" + id->second + "-" + std::to_string(++n);
            }
            JObject part;
            part["UniqueID"] = uid;
            part["ID"] = id->second;
            part["Variant"] = 0;
            part["Xp"] = 0;
            // Appends a copy, since the same record is moved into the answer further down.
            weapons.emplace_back(part);
            changed = true;
            JObject balances;
            balances[currencyId] = currency[currencyId];
            // The client keeps no part from the unlock's own answer: the owned list it rebuilds
            // from comes with it, after the balances and before the answer.
            JObject update;
            update["Currency"] = std::move(balances);
            JArray inventory = Message(T::INVENTORY_UPDATE_PARTIAL, 0);
            inventory.emplace_back(std::move(update));
            JArray owned = Message(T::GET_OWNED_WEAPONS, 0);
            // Written after the new part was appended, so the list the client rebuilds from
            // already holds it.
            owned.emplace_back(TextValue(Engine::Json::Write(h["weapons"])));
            JArray done = Message(T::CREATE_WEAPON, 0);
            done.emplace_back(std::move(part));
            JArray messages;
            messages.emplace_back(std::move(inventory));
            messages.emplace_back(std::move(owned));
            messages.emplace_back(std::move(done));
            return Reply(true, std::move(messages));
        });

    // An unlock pays the character row's unlock list (its shard cost first unless the list names
    // the shard itself), as the client prices it, from the server's copy of the character table.
    AddEconomyPost(http, "/qf_superstars/superstar/unlock/", T::UNLOCK_WRESTLER, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       auto id = form.find("character_id");
                       const auto row = id == form.end()
                                            ? std::nullopt
                                            : TableRow(options, "db_Character.json", "ID", id->second);
                       const std::string shard = row ? TextOf(*row, "f1") : std::string();
                       if (!row || shard.empty()) {
                           return Refusal(T::UNLOCK_WRESTLER, QuillfenErrorCode::NOTFOUND);
                       }
                       // Ownership is settled before any price is read, so a second unlock of the
                       // same group is refused without cost.
                       if (OwnsGroupOf(options, h, *row)) {
                           return Refusal(T::UNLOCK_WRESTLER, QuillfenErrorCode::ALREADYEXISTS);
                       }
                       const auto pieces = UnlockPieces(TextOf(*row, "f6"));
                       const long long shardCost = IntOf(row->if_contains("f2"));
                       if (!pieces || shardCost < 0) {
                           return Refusal(T::UNLOCK_WRESTLER, QuillfenErrorCode::NOTFOUND);
                       }
                       // Adds up amounts by currency, so "a:5,a:3" is checked as 8 at once;
                       // checked singly, a balance of 6 would pass both.
                       std::map<std::string, long long> prices;
                       // With a shard cost of 20 and the list "g:100" the price is 100 g and 20
                       // shards. If the list names the shard itself with 30, the price is 30 and
                       // the 20 is left out.
                       if (std::none_of(pieces->begin(), pieces->end(),
                                        [&](const auto& p) { return p.first == shard; })) {
                           prices[shard] += shardCost;
                       }
                       for (const auto& [currencyId, amount] : *pieces) {
                           prices[currencyId] += amount;
                       }
                       JObject& currency = Member(h, "currency");
                       // Each price is checked before the first is taken, so the loop below cannot
                       // push a balance under zero.
                       for (const auto& [currencyId, amount] : prices) {
                           if (IntOf(currency.if_contains(currencyId)) < amount) {
                               return Refusal(T::UNLOCK_WRESTLER, QuillfenErrorCode::INSUFFICIENTFUNDS);
                           }
                       }
                       JObject balances;
                       for (const auto& [currencyId, amount] : prices) {
                           currency[currencyId] = IntOf(currency.if_contains(currencyId)) - amount;
                           balances[currencyId] = currency[currencyId];
                       }
                       changed = true;
                       // AddCharacter runs while the arguments are built, which puts the character
                       // into the holdings before the answer returns and they are saved.
                       return UpdateThen("Currency", std::move(balances), T::UNLOCK_WRESTLER,
                                         JArray{AddCharacter(h, *row)});
                   });

    // A recruit spends one poster of a poster row that names a character.
    AddEconomyPost(
        http, "/qf_superstars/superstar/recruit/", T::RECRUIT_WRESTLER, options, store, replay,
        [&options](JObject& h, const Form& form, bool& changed) {
            auto id = form.find("poster_id");
            const auto poster =
                id == form.end() ? std::nullopt : TableRow(options, "db_Poster.json", "PosterID", id->second);
            // The chain runs from the poster id to its row, to the character it names, to that
            // character's row. A break anywhere leaves row empty and gives the one refusal
            // POSTERNOTFOUND.
            const std::string characterId = poster ? TextOf(*poster, "WrestlerToUnlock") : std::string();
            const auto row = characterId.empty() ? std::nullopt
                                                 : TableRow(options, "db_Character.json", "ID", characterId);
            if (!row) {
                return Refusal(T::RECRUIT_WRESTLER, QuillfenErrorCode::POSTERNOTFOUND);
            }
            if (OwnsGroupOf(options, h, *row)) {
                return Refusal(T::RECRUIT_WRESTLER, QuillfenErrorCode::ALREADYEXISTS);
            }
            JObject& posters = Member(h, "posters");
            const long long have = IntOf(posters.if_contains(id->second));
            if (have < 1) {
                return Refusal(T::RECRUIT_WRESTLER, QuillfenErrorCode::INSUFFICIENTFUNDS);
            }
            // The last poster leaves a count of 0 in place, so the update below can tell the
            // client that none is left.
            posters[id->second] = have - 1;
            changed = true;
            JObject counts;
            counts[id->second] = posters[id->second];
            return UpdateThen("Poster", std::move(counts), T::RECRUIT_WRESTLER,
                              JArray{AddCharacter(h, *row)});
        });

    // A conversion by store package, priced exactly as the client's store row prices it: the
    // amount is the form's override when above 0 (at most the room below the currency's capacity
    // when one is held here; a negative override is refused), else the row's own (a percent
    // package fills its share of that room), and the cost is what that amount costs.
    // The new balances go out in the inventory update, then the conversion's own reply.
    AddEconomyPost(
        http, "/qf_userdata/convert_user_currency/", T::CONVERT_CURRENCY, options, store, replay,
        [&options](JObject& h, const Form& form, bool& changed) {
            namespace Price = OrvCore::ConversionPrice;
            auto package = form.find("package_id");
            const auto c = package == form.end() ? std::nullopt : FindConversion(options, package->second);
            if (!c) {
                return Refusal(T::CONVERT_CURRENCY, QuillfenErrorCode::INVALIDCONVERSION);
            }
            const auto requested = OverrideAmount(form);
            if (!requested) {
                return Refusal(T::CONVERT_CURRENCY, QuillfenErrorCode::INVALIDINPUT);
            }
            // The client sends an override only above 0: a negative one is a fault of whoever
            // computed it, not a request for the row's own amount.
            if (*requested < 0) {
                std::fprintf(stderr, "devserver: DATA ERROR -- conversion %s with the override %lld refused\n",
                             package->second.c_str(), *requested);
                return Refusal(T::CONVERT_CURRENCY, QuillfenErrorCode::INVALIDINPUT);
            }
            JObject& currency = Member(h, "currency");
            const long long balanceTo = IntOf(currency.if_contains(c->to));
            // The cap is held among the balances, under the target's id with "_CurrentMax" added;
            // -1 stands for a currency without one.
            const auto* capValue = currency.if_contains(c->to + "_CurrentMax");
            const long long cap = capValue ? IntOf(capValue) : -1;
            long long amount = *requested;
            if (amount == 0) {
                amount = c->percent < 1 ? c->countTo : Price::PercentBenefit(c->percent, cap, balanceTo);
            } else if (cap >= 0) {
                // A currency with a cap takes no more than the room below it, as a refill does.
                amount = std::min(amount, std::max<long long>(0, cap - balanceTo));
            }
            // Limited before pricing, so the cost is worked out for an amount that fits an int.
            amount = std::min<long long>(amount, INT_MAX);
            // A percent package with no room left is worth nothing: nothing to sell.
            if (amount < 1) {
                return Refusal(T::CONVERT_CURRENCY, QuillfenErrorCode::INVALIDCONVERSION);
            }
            // Priced from the amount left after the cap, not from the one requested, so the player
            // does not pay for what the cap cut off.
            const long long cost = Price::FromAmount(c->countFrom, c->countTo, amount);
            const long long have = IntOf(currency.if_contains(c->from));
            if (have < cost) {
                return Refusal(T::CONVERT_CURRENCY, QuillfenErrorCode::INSUFFICIENTFUNDS);
            }
            currency[c->from] = have - cost;
            JObject balances;
            balances[c->from] = currency[c->from];
            // For this currency the update carries just the balance paid from, as the target has
            // no balance to report.
            if (c->to == City::kWorkerCurrency) {
                // Builder time is held as the worker boost's seconds, not as a balance.
                City::AddWorkerTime(h, options.clock->NowUnixSeconds(), amount);
            } else {
                // balanceTo was read before the cost was taken and is still right, because from
                // and to are never the same currency here.
                currency[c->to] = std::min<long long>(INT_MAX, balanceTo + amount);
                balances[c->to] = currency[c->to];
            }
            changed = true;
            // The package at items 0 and 1, then the transaction: the client reads items 1 and 2.
            const auto nonce = form.find("unique_nonce");
            // The form's nonce serves as the transaction id; a form without one gets the package
            // id in its place.
            const std::string transaction = nonce == form.end() ? package->second : nonce->second;
            return UpdateThen("Currency", std::move(balances), T::CONVERT_CURRENCY,
                              JArray{TextValue(package->second), TextValue(package->second), TextValue(transaction)});
        });
}

} // namespace Devserver
