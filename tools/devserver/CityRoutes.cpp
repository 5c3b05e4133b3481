/*
 * Turns the city's HTTP endpoints into calls on City::Rules and wraps the results as client
 * messages. Each request reads the tables, builds a rules object for the current time, lets one
 * operation change the player's holdings in place and compares the currency before and after. The
 * reply carries the balances that moved ahead of the city's own message. The rules themselves are
 * not here; this code only connects them to the holdings, the clock and the replies.
 */
#include "devserver/CityRoutes.h"

#include "devserver/CityRules.h"
#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/Server.h"
#include "server/bus/WireVocabulary.h"

#include <httplib.h>

#include <functional>
#include <mutex>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using JValue = Engine::Json::Value;
using Form = std::map<std::string, std::string>;
using OrvCore::KQMPMessageType;
using OrvCore::QuillfenErrorCode;

using Operation = std::function<City::Outcome(City::Rules&, JObject& holdings, const std::string& player, const Form&)>;

// Builds one message as a flat array of type, code and then the items, so two items give four
// elements. The type is a JSON value because city messages name theirs by text and the inventory
// update by number.
JArray Message(JValue type, int code, JArray items) {
    JArray message;
    message.emplace_back(std::move(type));
    message.emplace_back(code);
    for (auto& item : items) {
        message.emplace_back(std::move(item));
    }
    return message;
}

std::string Reply(bool success, JArray messages) {
    JObject reply;
    reply["success"] = success;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

// The refusal of an operation: success is false, and the single message holds the endpoint's type
// and the code with no payload.
std::string Refuse(const std::string& type, int code) {
    JArray messages;
    messages.emplace_back(Message(JValue(type), code, JArray()));
    return Reply(false, std::move(messages));
}

// The balances and capacities that differ from before, as the inventory update sends them.
JObject Changed(const JObject& before, const JObject& after) {
    // Sends new totals, not differences: gold going from 100 to 80 beside an unchanged capacity of
    // 50 gives only gold with 80. A key that was not there before is sent even at 0. Only keys
    // still present afterwards are looked at, so an operation that spends a balance completely
    // must leave it at 0 for the client to hear of it.
    JObject changed;
    for (const auto& [key, value] : after) {
        const JValue* old = before.if_contains(key);
        if (!old || IntOf(old) != IntOf(&value)) {
            changed[key] = IntOf(&value);
        }
    }
    return changed;
}

// The reply to an answered operation: the inventory update of what moved, then the city message.
std::string Answer(const std::string& type, const JObject& before, const JObject& after, City::Outcome outcome) {
    JArray messages;
    JObject changed = Changed(before, after);
    // When no balance moved, the inventory update is left out and the city message stands alone.
    if (!changed.empty()) {
        JObject update;
        update["Currency"] = std::move(changed);
        JArray items;
        items.emplace_back(std::move(update));
        messages.emplace_back(Message(JValue(OrvCore::Number(KQMPMessageType::INVENTORY_UPDATE_PARTIAL)), 0,
                                      std::move(items)));
    }
    messages.emplace_back(Message(JValue(type), 0, std::move(outcome.payload)));
    return Reply(true, std::move(messages));
}

void AddCityPost(httplib::Server& http, const std::string& endpoint, const ServerOptions& options, Store& store,
                 ReplayCache& replay, Operation operation) {
    // The same text forms the path and the message type: "start_job" is served at
    // "/city/start_job/" and answers as "city/start_job".
    const std::string type = "city/" + endpoint;
    AddPlayerHoldingsPost(
        http, "/" + type + "/", [type] { return Refuse(type, OrvCore::Number(QuillfenErrorCode::INVALIDINPUT)); },
        options, store, replay,
        [type, &options, operation](const std::string& player, JObject& holdings, const Form& form, bool& changed) {
            City::Tables tables = City::Tables::Read(options.dataDir);
            // Set by hand after reading, because the anchor is the clock's start time and not part
            // of the table files.
            tables.calendarAnchor = options.clock->StartUnixSeconds();
            City::Rules rules(tables, options.clock->NowUnixSeconds(), options.seed);
            // This has to be a copy taken before the operation, which edits the holdings directly;
            // taken later, it would show no change.
            const JObject before = Member(holdings, "currency");
            City::Outcome outcome = operation(rules, holdings, player, form);
            // Passed on before the code is examined, so a refused operation can still report that
            // it altered the holdings.
            changed = outcome.changed;
            // Only codes below zero are refusals. Anything else is answered with code 0.
            if (outcome.code < 0) {
                return Refuse(type, outcome.code);
            }
            return Answer(type, before, Member(holdings, "currency"), std::move(outcome));
        });
}

} // namespace

void AddCityRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    using R = City::Rules;
    // A new player's city comes with its storage capacities, sent first among the balances.
    AddCityPost(http, "get_slotter", options, store, replay,
                [](R& r, JObject& h, const std::string& p, const Form&) { return r.GetSlotter(h, p); });
    AddCityPost(http, "get_job_houses", options, store, replay,
                [](R& r, JObject& h, const std::string& p, const Form&) { return r.GetJobHouses(h, p); });
    AddCityPost(http, "build_job_house", options, store, replay,
                [](R& r, JObject& h, const std::string& p, const Form& f) { return r.Build(h, p, f); });
    AddCityPost(http, "upgrade_job_house", options, store, replay,
                [](R& r, JObject& h, const std::string& p, const Form& f) { return r.Upgrade(h, p, f); });
    AddCityPost(http, "start_job", options, store, replay,
                [](R& r, JObject& h, const std::string& p, const Form& f) { return r.StartJob(h, p, f); });
    AddCityPost(http, "claim_job", options, store, replay,
                [](R& r, JObject& h, const std::string& p, const Form& f) { return r.Claim(h, p, f); });
    AddCityPost(http, "claim_all_jobs", options, store, replay,
                [](R& r, JObject& h, const std::string& p, const Form&) { return r.ClaimAll(h, p); });
    AddCityPost(http, "speed_up_job", options, store, replay,
                [](R& r, JObject& h, const std::string& p, const Form& f) { return r.SpeedUp(h, p, f); });
    AddCityPost(http, "repeat_job", options, store, replay,
                [](R& r, JObject& h, const std::string& p, const Form& f) { return r.Repeat(h, p, f); });
    AddCityPost(http, "cancel_job", options, store, replay,
                [](R& r, JObject& h, const std::string& p, const Form& f) { return r.Cancel(h, p, f); });
    AddCityPost(http, "swap_slots", options, store, replay,
                [](R& r, JObject& h, const std::string& p, const Form& f) { return r.Swap(h, p, f); });
    // These endpoints exist but always refuse. AddCityPost treats a code as a refusal only below
    // zero, so the code set here has to be such a one.
    for (const std::string endpoint :
         {"construct_job_house", "fill_slot", "empty_slot", "unlock_slot", "unlock_slot_group"}) {
        AddCityPost(http, endpoint, options, store, replay, [](R&, JObject&, const std::string&, const Form&) {
            City::Outcome refused;
            refused.code = OrvCore::Number(QuillfenErrorCode::NOTFOUND);
            return refused;
        });
    }
}

JArray CityBoostEvents(const ServerOptions& options, Store& store, const std::string& player) {
    // The lock is taken here and held until the events are built, so the caller must not already
    // hold it unless that mutex is recursive.
    std::lock_guard lock(HoldingsLock());
    const JObject holdings = LoadHoldings(store, options, player);
    // The tables stay at their defaults and are not read from the data directory, so the events
    // can rest only on the holdings, the time and the seed. The holdings are read and not saved
    // back.
    const City::Tables tables;
    return City::Rules(tables, options.clock->NowUnixSeconds(), options.seed).BoostEvents(holdings);
}

} // namespace Devserver
