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
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/http/RJServer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "support/Serving.h"

namespace {

using OrvCore::RJServer;

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The login's segmentation, as the game installs it.
        OrvCore::InstallServerHooks();
        http.Get("/reply", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.get_param_value("status"));
            res.set_content(req.get_param_value("body"), "application/json");
        });
        http.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            lastBody = req.body;
            lastHeaders = req.headers;
            res.set_header("Set-Cookie", "jar=filled; Path=/");
            res.set_content(R"({"success": true})", "application/json");
        });
        http.Post("/account/newAuth/", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            lastBody = req.body;
            res.set_content(R"({"success": true})", "application/json");
        });
        // Held until the test lets it go (or for 2 s at most), well past a short time-out.
        http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++slowStarted;
            slowRelease.WaitFor(std::chrono::seconds(2));
            res.set_content("{}", "application/json");
            slowAnswered.Notify();
        });
        port = http.bind_to_any_port("127.0.0.1");
        serving = std::make_unique<::Testing::ServerThread<httplib::Server>>(http);
        base = "http://127.0.0.1:" + std::to_string(port);
        OrvCore::HXSettings::SetServerUrl(base + "/");
        home = std::filesystem::temp_directory_path() / ("quillfen-transport-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        Engine::Application::SetPersistentDataPath(home.string());
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        Engine::Http::Shutdown();
        slowRelease.Notify();
        serving.reset();
        OrvCore::HXSettings::SetServerUrl(savedUrl);
        Engine::Application::SetPersistentDataPath(savedHome);
        std::filesystem::remove_all(home);
    }
    // Delivers completions until the predicate holds or 5 s pass.
    bool Wait(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Engine::Http::WaitForCompletion(0.05);
            Engine::Http::DeliverCompletions();
        }
        return done();
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    const std::string savedHome = Engine::Application::persistentDataPath();
    httplib::Server http;
    std::unique_ptr<::Testing::ServerThread<httplib::Server>> serving;
    int port = 0;
    std::string base;
    std::filesystem::path home;
    std::mutex mutex;
    std::string lastBody;
    httplib::Headers lastHeaders;
    std::atomic<int> slowStarted{0};
    ::Testing::Signal slowRelease;
    ::Testing::Signal slowAnswered;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token{};
};

TEST_F(TransportTest, EachReplyReachesTheCallerAsTheMappingSays) {
    struct Case {
        int status;
        const char* body;
        bool dict;           // a record arrived
        bool canned;         // it is the canned failure
        int handedStatus;
        bool empty;          // the record has no entries
    };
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
        const std::string url = base + "/reply?status=" + std::to_string(c.status) + "&body=" +
                                RJServer::EscapeValue(c.body);
        engine.GetToJSON(url, [&](const Engine::Json::Object* d, int s) {
            ++calls;
            dict = d != nullptr;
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
    EXPECT_EQ(text, "<html>broken</html>");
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
        std::lock_guard lock(mutex);
        EXPECT_EQ(lastBody, "");
        auto header = [&](const char* name) {
            auto it = lastHeaders.find(name);
            return it == lastHeaders.end() ? std::string("<none>") : it->second;
        };
        EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(header("X-QL-Client-Version"), Engine::Application::version());
        // The build number of the packed bundle address; an empty one goes out as an empty
        // header, which the test server's reader drops.
        const std::string build = SessionManager::GetClientBuildVersion();
        EXPECT_EQ(header("X-QL-Client-Build-CL"), build.empty() ? "<none>" : build);
        EXPECT_EQ(header("Client-Debug"), "0");
        EXPECT_EQ(header("User-Agent"), RJServer::USER_AGENT);
        EXPECT_EQ(header("Cookie"), "<none>");
    }
    EXPECT_EQ(RJServer::GetCookie(base + "/echo", "jar"), "filled");
    EXPECT_EQ(RJServer::GetCookie(base + "/echo", "other"), std::nullopt);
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
    EXPECT_EQ(Engine::Http::PendingCount(), 0);
    EXPECT_TRUE(journey.empty());
}

TEST_F(TransportTest, ARequestWhoseEngineIsGoneNeverCallsBack) {
    int calls = 0;
    {
        RJServer engine;
        engine.GetToJSON(base + "/slow", [&](const Engine::Json::Object*, int) { ++calls; });
        ASSERT_TRUE(Wait([&] { return slowStarted.load() > 0; }));
    }
    EXPECT_EQ(Engine::Http::PendingCount(), 0);
    // The reply comes after all; no completion may be ready for it.
    slowRelease.Notify();
    ASSERT_TRUE(slowAnswered.WaitFor(std::chrono::seconds(5)));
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
    const Case cases[] = {
        {base + "/slow", 0.1, Engine::Http::NoReply::WhileAwaiting},            // time-out
        {"http://127.0.0.1:1/closed", 5, Engine::Http::NoReply::WhileAwaiting}, // refused
        {"nothing://x", 5, Engine::Http::NoReply::AtCompletion},                // no such protocol
    };
    for (const Case& c : cases) {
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

TEST_F(TransportTest, TheLoginFormCarriesVariantsAndGatesAndIsSentAgainAsItWas) {
    GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
    const auto variants = segmentation.BlueprintVariants;
    const auto gates = segmentation.FeatureGates;
    segmentation.BlueprintVariants = {"v1", "v2"};
    segmentation.FeatureGates = {"g1", "!g2"};
    Session session;
    session.Auth().currentNonce = "N1"; // the nonce of the session, fetched before
    int replies = 0;
    auto counted = [&](const Engine::Json::Object*, int) { ++replies; };
    session.Auth().AuthUser(session, counted, "device-7", "", "", "");
    ASSERT_TRUE(Wait([&] { return replies == 1; }));
    std::string first;
    {
        std::lock_guard lock(mutex);
        first = lastBody;
    }
    EXPECT_NE(first.find("&leanplum_tag=v1%2cv2&feature_gate=g1%2c%21g2&"), std::string::npos) << first;
    // A login whose reply was lost goes again unchanged: the same nonce, the same signature.
    session.Auth().RetryLogin(session, counted, "device-7", "", "", "");
    ASSERT_TRUE(Wait([&] { return replies == 2; }));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(lastBody, first);
    }
    segmentation.BlueprintVariants = variants;
    segmentation.FeatureGates = gates;
}
