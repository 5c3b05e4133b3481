#include "devserver/HelpRoutes.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/EconomyPost.h"
#include "devserver/FactionRoutes.h"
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

std::mutex& HelpLock() {
    static std::mutex lock;
    return lock;
}

// The open requests of a faction, oldest first.
std::string RequestsKey(const std::string& faction) {
    return "help_requests/" + faction;
}

JArray LoadRequests(Store& store, const std::string& faction) {
    const auto text = store.Get(RequestsKey(faction));
    auto parsed = text ? Engine::Json::TryParse(*text) : std::nullopt;
    return parsed && parsed->is_array() ? parsed->as_array() : JArray();
}

void SaveRequests(Store& store, const std::string& faction, const JArray& requests) {
    store.Put(RequestsKey(faction), Engine::Json::Write(JValue(requests)));
}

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
        if (const auto* v = request.if_contains(key)) {
            out[key] = *v;
        }
    }
    return out;
}

struct Context {
    const ServerOptions& options;
    Store& store;
    PushHub& push;
};

std::string Request(Context& c, const std::string& player, const Form& form) {
    const std::string faction = FactionOf(c.store, player);
    if (faction.empty()) {
        return Refusal(T::HEAL_REQUEST_SENT, E::SYNDICATENOTFOUND);
    }
    const std::string wrestler = FormText(form, "wrestlerId");
    if (wrestler.empty() || wrestler.size() > 64) {
        return Refusal(T::HEAL_REQUEST_SENT, E::INVALIDINPUT);
    }
    JArray requests = LoadRequests(c.store, faction);
    int mine = 0;
    for (const auto& r : requests) {
        const auto& o = r.as_object();
        if (TextOf(o, "UserId") == player) {
            ++mine;
            if (TextOf(o, "wrestlerId") == wrestler) {
                return Refusal(T::HEAL_REQUEST_SENT, E::HELPJOBALREADYEXISTS);
            }
        }
    }
    if (mine >= SlotCount(c.options)) {
        return Refusal(T::HEAL_REQUEST_SENT, E::INVALIDINPUT);
    }
    // The server's clock dates the request; the client's expiry is kept when it lies ahead.
    const std::int64_t now = c.options.clock->NowUnixSeconds();
    const std::int64_t expire = std::atoll(FormText(form, "timeExpire").c_str());
    JObject request;
    request["UserId"] = player;
    request["playerName"] = c.store.Get("display_name_of_player/" + player).value_or("");
    request["timeSubmission"] = now;
    request["timeExpire"] = expire > now ? expire : now + 3600;
    request["wrestlerId"] = wrestler;
    request["wrestlerUId"] = FormText(form, "wrestlerUId");
    request["progressCurrent"] = std::int64_t(0);
    request["progressMax"] = std::int64_t(kHelpProgressMax);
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
    if (faction.empty() || other == player || FactionOf(c.store, other) != faction) {
        return Refusal(T::ACCEPT_HEAL_SENT, E::HELPJOBNOTFOUND);
    }
    JArray requests = LoadRequests(c.store, faction);
    auto found = std::find_if(requests.begin(), requests.end(), [&](const JValue& r) {
        return TextOf(r.as_object(), "UserId") == other && TextOf(r.as_object(), "wrestlerId") == wrestler;
    });
    if (found == requests.end()) {
        return Refusal(T::ACCEPT_HEAL_SENT, E::HELPJOBNOTFOUND);
    }
    JObject& request = found->as_object();
    JArray& helpers = request["helpers"].as_array();
    if (std::find(helpers.begin(), helpers.end(), JValue(player)) != helpers.end()) {
        return Refusal(T::ACCEPT_HEAL_SENT, E::HELPJOBALREADYEXISTS);
    }
    const JArray held = HelpPointsOf(c.options, c.store, player);
    const long long points = IntOf(&held[0]);
    if (points <= 0) {
        return Refusal(T::ACCEPT_HEAL_SENT, E::INSUFFICIENTFUNDS);
    }
    c.store.Put("help_points/" + player, std::to_string(points - 1));
    helpers.emplace_back(player);
    const std::int64_t progress = IntOf(request.if_contains("progressCurrent")) + 1;
    request["progressCurrent"] = progress;
    JObject update = Shown(request, {"UserId", "playerName", "timeSubmission", "wrestlerId", "progressCurrent",
                                     "progressMax"});
    update["helperPlayerId"] = player;
    if (progress >= IntOf(request.if_contains("progressMax"))) {
        const JObject removal = Shown(request, {"UserId", "playerName", "timeSubmission", "wrestlerId"});
        requests.erase(found);
        SaveRequests(c.store, faction, requests);
        Notify(c.push, faction, T::GET_ACCEPT_HEAL, std::move(update));
        Notify(c.push, faction, T::REMOVE_HEAL_REQUEST, removal);
    } else {
        SaveRequests(c.store, faction, requests);
        Notify(c.push, faction, T::GET_ACCEPT_HEAL, std::move(update));
    }
    return MessageAnswer(T::ACCEPT_HEAL_SENT, 0);
}

std::string OwnRequests(Context& c, const std::string& player, const Form&) {
    JArray mine;
    for (const auto& r : LoadRequests(c.store, FactionOf(c.store, player))) {
        if (TextOf(r.as_object(), "UserId") == player) {
            mine.emplace_back(Shown(r.as_object(), {"wrestlerId", "timeSubmission", "timeExpire", "progressCurrent",
                                                   "progressMax"}));
        }
    }
    return MessageAnswer(T::GET_HEAL_REQUEST_DATA, 0, {JValue(Engine::Json::Write(JValue(std::move(mine))))});
}

} // namespace

Engine::Json::Array HelpPointsOf(const ServerOptions& options, Store& store, const std::string& player) {
    JArray points{JValue(std::int64_t(3)), JValue(std::int64_t(5)), JValue(std::int64_t(240))};
    const auto file = ReadJsonFile(options.dataDir / "devserver" / "factions.json");
    const auto* start = file && file->is_object() ? file->as_object().if_contains("help_count") : nullptr;
    if (start && start->is_array() && start->as_array().size() == 3) {
        points = start->as_array();
    }
    if (const auto kept = store.Get("help_points/" + player); kept && !kept->empty()) {
        points[0] = std::int64_t(std::atoll(kept->c_str()));
    }
    return points;
}

void AddHelpRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                   PushHub& push) {
    auto context = std::make_shared<Context>(Context{options, store, push});
    auto post = [&](const char* path, T awaited, std::string (*rule)(Context&, const std::string&, const Form&)) {
        AddSignedPost(http, path, awaited, options, store, replay, [context, rule](const std::string& player, const Form& form) {
            std::lock_guard lock(HelpLock());
            return rule(*context, player, form);
        });
    };
    post("/qf_healtask/request_heal/", T::HEAL_REQUEST_SENT, Request);
    post("/qf_healtask/accept_heal_request/", T::ACCEPT_HEAL_SENT, Accept);
    post("/kq_syndicate/get_heal_request_data/", T::GET_HEAL_REQUEST_DATA, OwnRequests);
}

} // namespace Devserver
