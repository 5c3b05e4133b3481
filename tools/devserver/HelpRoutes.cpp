/*
 * Lets members of a faction ask each other for help with an injured character and heals it once
 * enough of them have helped. Each faction's requests are one JSON list in the store, which the
 * handlers load, bring up to date with the clock, change and save whole, then publish the news to
 * the faction. HelpLock guards that cycle and is taken before HoldingsLock where both are needed;
 * keeping this order prevents a deadlock. A request is open until it gets a state, and closed ones
 * stay in the list.
 */
#include "devserver/HelpRoutes.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "devserver/HealRoutes.h"
#include "devserver/Clock.h"
#include "devserver/JsonValues.h"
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

// The mutex is not recursive. The route wrapper already holds it while a handler runs, so a
// handler must not call OpenHelpMessages or HelpRequestsOf, which lock it themselves.
std::mutex& HelpLock() {
    static std::mutex lock;
    return lock;
}

// The open requests of a faction, oldest first.
std::string RequestsKey(const std::string& faction) {
    return "help_requests/" + faction;
}

// A missing entry, text that does not parse and JSON that is not an array all give an empty list,
// so the next save starts the faction's list afresh.
JArray LoadRequests(Store& store, const std::string& faction) {
    const auto text = store.Get(RequestsKey(faction));
    auto parsed = text ? Engine::Json::TryParse(*text) : std::nullopt;
    return parsed && parsed->is_array() ? parsed->as_array() : JArray();
}

void SaveRequests(Store& store, const std::string& faction, const JArray& requests) {
    store.Put(RequestsKey(faction), Engine::Json::Write(JValue(requests)));
}

// Reads the table from disk on each call. Without the table or its HelpCount row the result is 0,
// and Request then refuses every new request as over the limit.
int SlotCount(const ServerOptions& options) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_MiscParams.json");
    if (table && table->is_array()) {
        for (const auto& row : table->as_array()) {
            if (row.is_object() && TextOf(row.as_object(), "Parameter") == "HelpCount") {
                return int(IntOf(row.as_object().if_contains("Value")));
            }
        }
    }
    return 0;
}

void Notify(PushHub& push, const std::string& faction, T type, JObject item) {
    JArray message = MessageOf(type, 0);
    message.emplace_back(std::move(item));
    push.Publish(faction, Engine::Json::Write(JValue(std::move(message))));
}

// The fields the members see of a request.
JObject Shown(const JObject& request, std::initializer_list<const char*> keys) {
    JObject out;
    for (const char* key : keys) {
        // A field the request lacks is left out, not sent as null. Fields that are not asked for,
        // such as helpers and wrestlerUId, stay on the server.
        if (const auto* v = request.if_contains(key)) {
            out[key] = *v;
        }
    }
    return out;
}

// Holds references only, so options, store and push must outlive the routes that share it.
struct Context {
    const ServerOptions& options;
    Store& store;
    PushHub& push;
};

// Request writes no state field; closing a request sets it to "expired" or "complete".
bool IsOpen(const JObject& request) {
    return TextOf(request, "state").empty();
}

// Requests whose expiry the clock has passed are over: the members hear of their removal once.
void ExpireRequests(Context& c, const std::string& faction, JArray& requests) {
    const std::int64_t now = c.options.clock->NowUnixSeconds();
    bool changed = false;
    for (auto& r : requests) {
        JObject& request = r.as_object();
        // The end second itself counts as over: a timeExpire of 1000 expires at 1000.
        // OpenHelpMessages uses the matching test, so a request is not offered in the second it
        // expires.
        if (IsOpen(request) && now >= IntOf(request.if_contains("timeExpire"))) {
            request["state"] = "expired";
            changed = true;
            Notify(c.push, faction, T::REMOVE_HEAL_REQUEST,
                   Shown(request, {"UserId", "playerName", "timeSubmission", "wrestlerId"}));
        }
    }
    // Saving the new state is what keeps a later call from announcing the same removal again. When
    // nothing expired, the store is left alone.
    if (changed) {
        SaveRequests(c.store, faction, requests);
    }
}

// The other members' help a request needs: up to three, at least one.
std::int64_t ProgressMaxFor(Store& store, const std::string& faction) {
    const auto record = FactionRecord(store, faction);
    const auto* members = record ? record->if_contains("member_ids") : nullptr;
    const std::int64_t others = members && members->is_array() ? std::int64_t(members->as_array().size()) - 1 : 0;
    // A faction of three has two others and needs 2 helps. A lone member, or a faction without a
    // record, still gets 1, so a request does not start out complete.
    return std::clamp<std::int64_t>(others, 1, kHelpProgressMax);
}

std::string Request(Context& c, const std::string& player, const Form& form) {
    const std::string faction = FactionOf(c.store, player);
    if (faction.empty()) {
        return Refusal(T::HEAL_REQUEST_SENT, E::SYNDICATENOTFOUND);
    }
    const std::string wrestler = FormText(form, "wrestlerId");
    if (wrestler.empty() || wrestler.size() > 64) {
        return Refusal(T::HEAL_REQUEST_SENT, E::INVALIDINPUT);
    }
    const std::int64_t now = c.options.clock->NowUnixSeconds();
    std::int64_t injuryEnds = 0;
    {
        // The lock covers just the look at the holdings; nothing in them is changed here, and the
        // list work below does not need it.
        std::lock_guard holdingsLock(HoldingsLock());
        JObject holdings = LoadHoldings(c.store, c.options, player);
        const JObject* record = CharacterRecord(holdings, wrestler);
        if (!record) {
            return Refusal(T::HEAL_REQUEST_SENT, E::NOTOWNED);
        }
        injuryEnds = InjuryEndsAt(c.options, *record, now);
    }
    // Zero means that the character is not injured now, and there would be no end time to give the
    // request.
    if (injuryEnds == 0) {
        return Refusal(T::HEAL_REQUEST_SENT, E::INVALIDINPUT);
    }
    JArray requests = LoadRequests(c.store, faction);
    // Comes before the count, so that requests whose time has passed neither take up a slot nor
    // block a new one for the same character.
    ExpireRequests(c, faction, requests);
    int mine = 0;
    for (const auto& r : requests) {
        const auto& o = r.as_object();
        if (IsOpen(o) && TextOf(o, "UserId") == player) {
            ++mine;
            if (TextOf(o, "wrestlerId") == wrestler) {
                return Refusal(T::HEAL_REQUEST_SENT, E::HELPJOBALREADYEXISTS);
            }
        }
    }
    // Only the player's open requests count. With a HelpCount of 3, a player with two open may add
    // a third, and the next one is refused.
    if (mine >= SlotCount(c.options)) {
        return Refusal(T::HEAL_REQUEST_SENT, E::CANNOTEXCEEDLIMIT);
    }
    // The server dates the request and ends it with the stored injury; the client's times are
    // not trusted.
    JObject request;
    request["UserId"] = player;
    // The name is copied at this moment, so later notices about this request carry it even if the
    // player's display name changes.
    request["playerName"] = c.store.Get("display_name_of_player/" + player).value_or("");
    request["timeSubmission"] = now;
    request["timeExpire"] = injuryEnds;
    request["wrestlerId"] = wrestler;
    request["wrestlerUId"] = FormText(form, "wrestlerUId");
    request["progressCurrent"] = std::int64_t(0);
    request["progressMax"] = ProgressMaxFor(c.store, faction);
    // Must exist from the start, because Accept reads it as an array without checking.
    request["helpers"] = JArray();
    requests.emplace_back(request);
    SaveRequests(c.store, faction, requests);
    Notify(c.push, faction, T::GET_HEAL_REQUEST,
           Shown(request, {"UserId", "playerName", "timeSubmission", "timeExpire", "wrestlerId", "progressCurrent",
                           "progressMax"}));
    return MessageAnswer(T::HEAL_REQUEST_SENT, 0);
}

std::string Accept(Context& c, const std::string& player, const Form& form) {
    const std::string faction = FactionOf(c.store, player);
    const std::string other = FormText(form, "otherPlayerId"), wrestler = FormText(form, "wrestlerId");
    // Helping oneself and helping someone in another faction get the same reply as a request that
    // does not exist.
    if (faction.empty() || other == player || FactionOf(c.store, other) != faction) {
        return Refusal(T::ACCEPT_HEAL_SENT, E::HELPJOBNOTFOUND);
    }
    JArray requests = LoadRequests(c.store, faction);
    ExpireRequests(c, faction, requests);
    auto found = std::find_if(requests.begin(), requests.end(), [&](const JValue& r) {
        const JObject& o = r.as_object();
        return IsOpen(o) && TextOf(o, "UserId") == other && TextOf(o, "wrestlerId") == wrestler;
    });
    if (found == requests.end()) {
        return Refusal(T::ACCEPT_HEAL_SENT, E::HELPJOBNOTFOUND);
    }
    // This and helpers refer to data inside requests, so the changes below reach the store through
    // SaveRequests. The list must not gain or lose entries until then.
    JObject& request = found->as_object();
    JArray& helpers = request["helpers"].as_array();
    // One member can help a given request once; a second try is refused before a token is taken.
    if (std::find(helpers.begin(), helpers.end(), JValue(player)) != helpers.end()) {
        return Refusal(T::ACCEPT_HEAL_SENT, E::HELPJOBALREADYEXISTS);
    }
    const std::int64_t now = c.options.clock->NowUnixSeconds();
    // Held to the end of the function, because both the helper's and the requester's holdings are
    // read, changed and saved under it.
    std::lock_guard holdingsLock(HoldingsLock());
    JObject helper = LoadHoldings(c.store, c.options, player);
    JObject& currency = Member(helper, "currency");
    const long long tokens = IntOf(currency.if_contains(kHelpCurrency));
    if (tokens < 1) {
        return Refusal(T::ACCEPT_HEAL_SENT, E::INSUFFICIENTFUNDS);
    }
    currency[kHelpCurrency] = tokens - 1;
    // The charge is saved before the requester's holdings are loaded. The two players differ, as
    // checked at the top, so the later save cannot overwrite this one.
    SaveHoldings(c.store, player, helper);
    helpers.emplace_back(player);
    const std::int64_t progress = IntOf(request.if_contains("progressCurrent")) + 1;
    request["progressCurrent"] = progress;
    JObject update = Shown(request, {"UserId", "playerName", "timeSubmission", "wrestlerId", "progressCurrent",
                                     "progressMax"});
    update["helperPlayerId"] = player;
    JArray message = MessageOf(T::GET_ACCEPT_HEAL, 0);
    message.emplace_back(std::move(update));
    // With a progressMax of 2, the first help brings progress to 1 and leaves the request open;
    // the second reaches 2 and completes it.
    if (progress >= IntOf(request.if_contains("progressMax"))) {
        request["state"] = "complete";
        // The heal, once: the requester's stored racer leaves its injury with full HP.
        JObject requester = LoadHoldings(c.store, c.options, other);
        // The injury is checked again because it may have been healed with packs in the meantime.
        // The request then still completes, but the stored HP stays as it is and no record is
        // added to the message.
        if (JObject* racer = CharacterRecord(requester, wrestler); racer && InjuryEndsAt(c.options, *racer, now) > 0) {
            HealRecordToFull(c.options, *racer, now);
            request["healed"] = true;
            message.emplace_back(*racer);
            SaveHoldings(c.store, other, requester);
        }
    }
    // Saved before publishing, so members who react to the message find the new progress in the
    // store.
    SaveRequests(c.store, faction, requests);
    c.push.Publish(faction, Engine::Json::Write(JValue(std::move(message))));
    JObject balance;
    balance[kHelpCurrency] = tokens - 1;
    return UpdateThen("Currency", std::move(balance), T::ACCEPT_HEAL_SENT, JArray());
}

std::string OwnRequests(Context& c, const std::string& player, const Form&) {
    JArray mine;
    const std::string faction = FactionOf(c.store, player);
    JArray requests = LoadRequests(c.store, faction);
    // Even this read can therefore save the list and send removal notices to the faction.
    ExpireRequests(c, faction, requests);
    for (const auto& r : requests) {
        if (IsOpen(r.as_object()) && TextOf(r.as_object(), "UserId") == player) {
            mine.emplace_back(Shown(r.as_object(), {"wrestlerId", "timeSubmission", "timeExpire", "progressCurrent",
                                                   "progressMax"}));
        }
    }
    // The list is written to JSON text first, so the message carries a single string argument that
    // the receiver has to parse again.
    return MessageAnswer(T::GET_HEAL_REQUEST_DATA, 0, {JValue(Engine::Json::Write(JValue(std::move(mine))))});
}

} // namespace

std::vector<Engine::Json::Array> OpenHelpMessages(const ServerOptions& options, Store& store,
                                                  const std::string& faction) {
    std::lock_guard lock(HelpLock());
    const std::int64_t now = options.clock->NowUnixSeconds();
    std::vector<JArray> out;
    for (const auto& r : LoadRequests(store, faction)) {
        const JObject& request = r.as_object();
        // Requests past their end are skipped but not marked. That is left to ExpireRequests,
        // which also tells the members.
        if (IsOpen(request) && now < IntOf(request.if_contains("timeExpire"))) {
            JArray message = MessageOf(T::GET_HEAL_REQUEST, 0);
            message.emplace_back(Shown(request, {"UserId", "playerName", "timeSubmission", "timeExpire", "wrestlerId",
                                                 "progressCurrent", "progressMax"}));
            out.push_back(std::move(message));
        }
    }
    return out;
}

// Returns a copy of the whole stored list, closed requests and server-side fields included, so
// callers have to filter it for themselves.
Engine::Json::Array HelpRequestsOf(Store& store, const std::string& faction) {
    std::lock_guard lock(HelpLock());
    return LoadRequests(store, faction);
}

Engine::Json::Array HelpPointsOf(const ServerOptions& options, Store& store, const std::string& player) {
    JArray points{JValue(std::int64_t(3)), JValue(std::int64_t(5)), JValue(std::int64_t(240))};
    const auto file = ReadJsonFile(options.dataDir / "devserver" / "factions.json");
    const auto* start = file && file->is_object() ? file->as_object().if_contains("help_count") : nullptr;
    // The file replaces the built-in numbers only as a complete set of three, so callers can count
    // on three entries.
    if (start && start->is_array() && start->as_array().size() == 3) {
        points = start->as_array();
    }
    // The player's stored value replaces the first number alone: [4, 6, 120] with "2" stored gives
    // [2, 6, 120]. Text that does not start with a number counts as 0, since atoll reports no
    // error.
    if (const auto kept = store.Get("help_points/" + player); kept && !kept->empty()) {
        points[0] = std::int64_t(std::atoll(kept->c_str()));
    }
    return points;
}

void AddHelpRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                   PushHub& push) {
    auto context = std::make_shared<Context>(Context{options, store, push});
    auto post = [&](const char* path, T awaited, std::string (*rule)(Context&, const std::string&, const Form&)) {
        // The handler runs after this function has returned, so it captures the shared context and
        // the rule by value.
        AddSignedPost(http, path, awaited, options, store, replay, [context, rule](const std::string& player, const Form& form) {
            // Covers the handler's whole cycle of load, change and save. Without it, two helpers
            // at the same moment could load the same list, and the later save would drop the
            // other's help.
            std::lock_guard lock(HelpLock());
            return rule(*context, player, form);
        });
    };
    post("/qf_healtask/request_heal/", T::HEAL_REQUEST_SENT, Request);
    post("/qf_healtask/accept_heal_request/", T::ACCEPT_HEAL_SENT, Accept);
    post("/kq_syndicate/get_heal_request_data/", T::GET_HEAL_REQUEST_DATA, OwnRequests);
}

} // namespace Devserver
