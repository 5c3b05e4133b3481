/*
 * Stores batches of analytics events posted over HTTP and reads all stored events back as one JSON
 * list. A batch is checked and turned into rows first and handed to the store in a single call at
 * the end, so a refusal on the way leaves nothing stored. Attributes and metrics travel through
 * the store as JSON text: written out when a batch comes in, parsed again when the list is asked
 * for.
 */
#include "devserver/AnalyticsRoutes.h"

#include <httplib.h>

#include <string>
#include <vector>

#include "devserver/Store.h"
#include "engine/util/Json.h"

namespace Devserver {

namespace {

// A batch bigger than the kit's limit of 25 events of 200-character attributes is no batch.
constexpr std::size_t kMaxBatchBytes = 256 * 1024;

// A missing or non-string member reads as empty text, so a batch without a user id, endpoint id or
// timestamp is still accepted.
std::string TextOf(const Engine::Json::Object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(why + "\n", "text/plain");
}

} // namespace

void AddAnalyticsRoutes(httplib::Server& http, Store& store) {
    http.Post("/dev/analytics/events", [&store](const httplib::Request& req, httplib::Response& res) {
        // The size is tested before the parse, so an oversized body is not parsed at all.
        if (req.body.size() > kMaxBatchBytes) {
            Refuse(res, 413, "batch too large");
            return;
        }
        const auto body = Engine::Json::TryParse(req.body);
        if (!body || !body->is_object()) {
            Refuse(res, 400, "not a JSON object");
            return;
        }
        const Engine::Json::Object& batch = body->as_object();
        const auto* endpoint = batch.if_contains("endpoint");
        const auto* events = batch.if_contains("events");
        if (!endpoint || !endpoint->is_object() || !events || !events->is_object()) {
            Refuse(res, 400, "a batch needs an endpoint and its events");
            return;
        }
        std::string player;
        // The user is optional: without one the events are stored under an empty player.
        if (const auto* user = endpoint->as_object().if_contains("user"); user && user->is_object()) {
            player = TextOf(user->as_object(), "user_id");
        }
        const std::string endpointId = TextOf(batch, "endpoint_id");
        std::vector<Store::AnalyticsEvent> rows;
        Engine::Json::Object results;
        for (const auto& member : events->as_object()) {
            // One malformed event refuses the whole batch, including the good events before it,
            // whose rows are dropped with the vector.
            if (!member.value().is_object()) {
                Refuse(res, 400, "an event is not an object");
                return;
            }
            const Engine::Json::Object& e = member.value().as_object();
            // A missing record or one that is not an object is stored as "{}", so the read-back
            // has an object to show.
            auto record = [&](const char* key) {
                const auto* v = e.if_contains(key);
                return Engine::Json::Write(v && v->is_object() ? *v : Engine::Json::Value(Engine::Json::Object()));
            };
            // The values are matched to the fields of AnalyticsEvent by position; swapping two
            // texts here would still compile.
            rows.push_back({player, endpointId, std::string(member.key()), record("attributes"), record("metrics"),
                            TextOf(e, "timestamp")});
            Engine::Json::Object accepted;
            accepted["status_code"] = 202;
            accepted["message"] = "Accepted";
            // The answer repeats the key of the event, so the sender can match each result to what
            // it sent.
            results[member.key()] = std::move(accepted);
        }
        // An empty events object gets this far too: it stores no rows and is answered 202 with
        // empty results.
        store.AddAnalyticsEvents(rows);
        Engine::Json::Object answer;
        answer["results"] = std::move(results);
        res.status = 202;
        res.set_content(Engine::Json::Write(Engine::Json::Value(std::move(answer))), "application/json");
    });

    http.Get("/dev/analytics", [&store](const httplib::Request&, httplib::Response& res) {
        Engine::Json::Array list;
        for (const Store::AnalyticsEvent& e : store.AnalyticsEvents()) {
            Engine::Json::Object o;
            o["player"] = e.player.c_str();
            o["endpoint"] = e.endpoint.c_str();
            o["name"] = e.name.c_str();
            // Text that no longer parses is shown as an empty object, so one bad row does not
            // spoil the list.
            o["attributes"] = Engine::Json::TryParse(e.attributes).value_or(Engine::Json::Value(Engine::Json::Object()));
            o["metrics"] = Engine::Json::TryParse(e.metrics).value_or(Engine::Json::Value(Engine::Json::Object()));
            o["timestamp"] = e.timestamp.c_str();
            list.emplace_back(std::move(o));
        }
        Engine::Json::Object answer;
        answer["events"] = std::move(list);
        res.set_content(Engine::Json::Write(Engine::Json::Value(std::move(answer))), "application/json");
    });

    // The address echo: the caller is always on loopback.
    http.Get("/dev/ip", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("127.0.0.1\n", "text/plain");
    });
}

} // namespace Devserver
