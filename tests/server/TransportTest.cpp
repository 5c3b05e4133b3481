// The request engine against a small loopback server: what each kind of reply reaches the caller
// as, the headers every request carries, the shared cookie jar, and requests whose owner is gone.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Journey.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/ServerVersionInfo.h"
#include "server/TransportTesting.h"
#include "server/http/RJServer.h"
#include "support/Serving.h"

namespace {

using OrvCore::RJServer;

using TransportTesting::TransportTest;

// Sends real requests through RJServer, or through Engine::Http below it, to the fixture's
// loopback server. A test starts a request, then calls Wait, which delivers completions on the
// test's own thread, so the callbacks can write to plain locals. What the server's routes record
// is written on the server's side and has to be read under the fixture's mutex. The journey lines
// are compared with what the caller was told, because the two differ for a refusal.
TEST_F(TransportTest, EachReplyReachesTheCallerAsTheMappingSays) {
    struct Case {
        int status;
        const char* body;
        bool dict;           // a record arrived
        bool canned;         // it is the canned failure
        int handedStatus;
        bool empty;          // the record has no entries
    };
    // An array is valid JSON but no record, so the caller gets an empty record with status 500
    // rather than the canned failure. An empty or unreadable body gives a null record while the
    // status stays 200, so a caller must check the pointer even on a 200.
    const Case cases[] = {
        {200, R"({"success": true})", true, false, 200, false},
        // A refusal is a completed reply: its record goes on, the journey keeps the 400.
        {400, R"({"success": false, "error": "refused"})", true, false, 200, false},
        {500, "<html>broken</html>", true, true, 500, false},
        {200, "[1, 2]", true, false, 500, true},
        {200, "", false, false, 200, false},
        {200, "not json", false, false, 200, false},
    };
    RJServer engine;
    for (const Case& c : cases) {
        int calls = 0;
        bool dict = false;
        bool canned = false;
        bool empty = false;
        int status = 0;
        // The wanted reply travels in the query, so the body has to be escaped or its quotes,
        // brackets and spaces would break the address.
        const std::string url = base + "/reply?status=" + std::to_string(c.status) + "&body=" +
                                RJServer::EscapeValue(c.body);
        engine.GetToJSON(url, [&](const Engine::Json::Object* d, int s) {
            ++calls;
            dict = d != nullptr;
            // The canned failure is recognised by its error text; the refusal has an error entry
            // too, but with other words.
            canned = d && d->contains("error") && d->at("error") == "Network error";
            empty = d && d->empty();
            status = s;
        });
        ASSERT_TRUE(Wait([&] { return calls > 0; })) << c.body;
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(dict, c.dict) << c.body;
        EXPECT_EQ(canned, c.canned) << c.body;
        EXPECT_EQ(empty, c.empty) << c.body;
        EXPECT_EQ(status, c.handedStatus) << c.body;
    }
    // The HTML of the 500 went to the run's first error file.
    std::ifstream error(home / ("error" + std::to_string(RJServer::ErrorCount()) + ".html"));
    std::string text((std::istreambuf_iterator<char>(error)), std::istreambuf_iterator<char>());
    // The caller got the canned JSON for this reply, so the file is the place where the server's
    // own page survives.
    EXPECT_EQ(text, "<html>broken</html>");
    // A journey line holds the kind, the route's name and the status as the server sent it; the
    // second "reply" is the route.
    EXPECT_NE(std::find(journey.begin(), journey.end(), "reply reply 500"), journey.end());
    EXPECT_NE(std::find(journey.begin(), journey.end(), "reply reply 400"), journey.end());
}

TEST_F(TransportTest, PostsCarryTheFormTheHeadersAndTheSharedCookies) {
    RJServer engine;
    int calls = 0;
    Engine::Json::Object empty;
    engine.PostToJSON(base + "/echo", empty, [&](const Engine::Json::Object*, int) { ++calls; });
    ASSERT_TRUE(Wait([&] { return calls == 1; }));
    {
        // The block ends the lock before the second post. The echo route takes the same mutex, so
        // holding it would stall that request until Wait gave up.
        std::lock_guard lock(mutex);
        // An empty form is sent as an empty body, yet still with the form content type checked
        // below.
        EXPECT_EQ(lastBody, "");
        auto header = [&](const char* name) {
            // httplib's header map ignores case in names, so the lookup does not depend on how the
            // client spells them.
            auto it = lastHeaders.find(name);
            return it == lastHeaders.end() ? std::string("<none>") : it->second;
        };
        EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(header("X-QL-Client-Version"), Engine::Application::version());
        // The build number of the packed bundle address; an empty one goes out as an empty
        // header, which the test server's reader drops.
        const std::string build = ServerVersionInfo::GetClientBuildVersion();
        EXPECT_EQ(header("X-QL-Client-Build-CL"), build.empty() ? "<none>" : build);
        EXPECT_EQ(header("Client-Debug"), "0");
        EXPECT_EQ(header("User-Agent"), RJServer::USER_AGENT);
        EXPECT_EQ(header("Cookie"), "<none>");
    }
    EXPECT_EQ(RJServer::GetCookie(base + "/echo", "jar"), "filled");
    EXPECT_EQ(RJServer::GetCookie(base + "/echo", "other"), std::nullopt);
    // The jar is keyed by host: the same path and cookie name on another host finds nothing.
    EXPECT_EQ(RJServer::GetCookie("http://elsewhere.example/echo", "jar"), std::nullopt);
    // The cookie of the first reply goes out with the next request, from another engine too.
    RJServer other;
    Engine::Json::Object form;
    form["name"] = "A b/c";
    other.PostToJSON(base + "/echo", form, [&](const Engine::Json::Object*, int) { ++calls; });
    ASSERT_TRUE(Wait([&] { return calls == 2; }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(lastBody, "name=A+b%2fc");
    EXPECT_EQ(lastHeaders.find("Cookie")->second, "jar=filled");
    EXPECT_EQ(std::count(journey.begin(), journey.end(), "request echo"), 2);
}

// A short-circuited engine calls back inside PostToJSON, which is why the results are checked with
// no Wait in between. The caller sees the same 503 and canned record as when no reply arrives.
TEST_F(TransportTest, ShortCircuitAnswersBeforeReturningAndSendsNothing) {
    RJServer engine;
    engine.ShortCircuitAllRequests();
    int status = 0;
    bool network = false;
    engine.PostToJSON(base + "/echo", {}, [&](const Engine::Json::Object* d, int s) {
        status = s;
        network = d && d->at("error") == "Network error";
    });
    EXPECT_EQ(status, 503);
    EXPECT_TRUE(network);
    // Nothing was handed to the transport, and the journey checked next shows no request line
    // either.
    EXPECT_EQ(Engine::Http::PendingCount(), 0);
    EXPECT_TRUE(journey.empty());
}

TEST_F(TransportTest, ARequestWhoseEngineIsGoneNeverCallsBack) {
    // Declared outside the block, so that a late callback would have a live counter to raise.
    int calls = 0;
    {
        RJServer engine;
        engine.GetToJSON(base + "/slow", [&](const Engine::Json::Object*, int) { ++calls; });
        // Waits until the route has the request in hand. Destroying the engine earlier might only
        // cancel something that was never sent.
        ASSERT_TRUE(Wait([&] { return slowStarted.load() > 0; }));
    }
    // The engine's destructor has already dropped the request, although the server is still
    // holding the reply.
    EXPECT_EQ(Engine::Http::PendingCount(), 0);
    // The reply comes after all; no completion may be ready for it.
    slowRelease.Notify();
    ASSERT_TRUE(slowAnswered.WaitFor(std::chrono::seconds(5)));
    // Allows the transport 0.3 seconds to turn up a completion; false means that none came.
    EXPECT_FALSE(Engine::Http::WaitForCompletion(0.3));
    Engine::Http::DeliverCompletions();
    EXPECT_EQ(calls, 0);
}

TEST_F(TransportTest, NoReplyIsReportedAsSuch) {
    struct Case {
        std::string url;
        double timeout;
        Engine::Http::NoReply expected;
    };
    // The first case allows 0.1 seconds while the route holds its reply for up to 2. RJServer maps
    // the two reasons seen here to different statuses, 503 for WhileAwaiting and 408 for
    // AtCompletion, so they must stay distinct.
    const Case cases[] = {
        {base + "/slow", 0.1, Engine::Http::NoReply::WhileAwaiting},            // time-out
        {"http://127.0.0.1:1/closed", 5, Engine::Http::NoReply::WhileAwaiting}, // refused
        {"nothing://x", 5, Engine::Http::NoReply::AtCompletion},                // no such protocol
    };
    for (const Case& c : cases) {
        // The request is built by hand and sent below RJServer, so the raw reason is seen before
        // any mapping.
        Engine::Http::Request request;
        request.method = "GET";
        request.url = c.url;
        request.timeoutSeconds = c.timeout;
        std::optional<Engine::Http::Response> got;
        Engine::Http::SendAsync(request, [&](const Engine::Http::Response& r) { got = r; });
        ASSERT_TRUE(Wait([&] { return got.has_value(); })) << c.url;
        EXPECT_FALSE(got->HasReply()) << c.url;
        EXPECT_EQ(got->noReply, c.expected) << c.url;
    }
}

// The name match ignores case, as the lower-case "authorization" shows. Order and count of the
// headers are kept, and a header without credentials such as If-Match passes unchanged.
TEST(Redaction, CredentialsNeverReachALog) {
    const Engine::Http::Headers in = {{"authorization", "Digest x"}, {"Cookie", "a=b"}, {"Set-Cookie", "c=d"},
                                      {"If-Match", "etag"}};
    const auto out = Engine::Http::Redacted(in);
    EXPECT_EQ(out[0].second, "<redacted>");
    EXPECT_EQ(out[1].second, "<redacted>");
    EXPECT_EQ(out[2].second, "<redacted>");
    EXPECT_EQ(out[3].second, "etag");
}

} // namespace
