/*
 * Registers one POST handler that checks the caller, then that exactly one of the two parameters
 * is given, then the value itself, and only then moves the clock. Each failed check answers with
 * plain text and returns, leaving the clock as it was. The handler holds a reference to the clock
 * in the options, so that clock must outlive the HTTP server.
 */
#include "devserver/ClockRoutes.h"

#include "devserver/Server.h"
#include "engine/util/Json.h"

#include <httplib.h>

#include <charconv>
#include <cstdint>

namespace Devserver {

namespace {

void Refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(why + "\n", "text/plain");
}

bool FromLoopback(const httplib::Request& req) {
    return req.remote_addr == "127.0.0.1" || req.remote_addr == "::1" || req.remote_addr.starts_with("127.");
}

} // namespace

void AddClockRoutes(httplib::Server& http, const ServerOptions& options) {
    if (!options.clock || !options.clock->Movable()) {
        return;
    }
    Clock& clock = *options.clock;
    http.Post("/dev/clock", [&clock](const httplib::Request& req, httplib::Response& res) {
        if (!FromLoopback(req)) {
            Refuse(res, 403, "the clock answers loopback callers only");
            return;
        }
        const bool set = req.has_param("set");
        const bool advance = req.has_param("advance");
        // The flags are equal both when neither parameter is given and when both are, so one test
        // refuses the two cases.
        if (set == advance) {
            Refuse(res, 400, "give either set=<UTC time> or advance=<seconds>");
            return;
        }
        if (set) {
            const auto when = ParseUtcTime(req.get_param_value("set"));
            if (!when) {
                Refuse(res, 400, "set needs a UTC time like 2026-12-29T10:00:00Z");
                return;
            }
            clock.Set(*when);
        } else {
            const std::string text = req.get_param_value("advance");
            std::int64_t seconds = -1;
            // Parsing must consume the whole text: "10s" stops early and an empty value is an
            // error, so both are refused. "0" passes and just reads the time back.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            // Forward only, and no further than a century: a time must stay a time.
            if (error != std::errc() || end != text.data() + text.size() || seconds < 0 ||
                seconds > std::int64_t(100) * 366 * 24 * 3600) {
                Refuse(res, 400, "advance needs a whole number of seconds, 0 or more");
                return;
            }
            clock.Advance(std::chrono::seconds(seconds));
        }
        Engine::Json::Object answer;
        // Read from the clock again after the move, so on a running clock it may already be
        // slightly past the time set.
        answer["server_time"] = FormatUtcTime(clock.Now());
        res.set_content(Engine::Json::Write(Engine::Json::Value(std::move(answer))), "application/json");
    });
}

} // namespace Devserver
