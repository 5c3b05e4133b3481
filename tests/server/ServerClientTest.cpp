// The game server road: the form, the signature, the status mapping, the reply envelope, the
// login against the devserver, pushed messages on the player channel and the certificate check.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/hmac.h>
#include <openssl/evp.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/objects/GameObject.h"
#include "engine/util/Journey.h"
#include "engine/objects/Scene.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/OrvHttpHealthMonitor.h"
#include "server/ServerVersionInfo.h"
#include "server/bus/KQMultiplayer.h"
#include "game/ServerHooks.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"
#include "social/PubNubManager.h"
#include "support/TestDevserver.h"

namespace {

using OrvCore::RJServer;

TEST(FormEncoding, ValuesAreEscapedKeysAreNot) {
    struct Case {
        Engine::Json::Object form;
        const char* body;
    };
    const Case cases[] = {
        {{{"name", "A b/c"}}, "name=A+b%2fc"},
        {{{"name", "\xc3\xa9"}}, "name=%c3%a9"},
        {{{"name", "x*y-z_.~()"}}, "name=x*y-z_.~()"},
        {{{"k", "@&;:<>=?'/\\!#%+$,{}|^[]\"`"}},
         "k=%40%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%22%60"},
        {{{"k", "\x7f\n"}}, "k=%7f%0a"},
        {{{"a b", "1"}, {"n", 42}, {"z", -7}}, "a b=1&n=42&z=-7"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RJServer::EncodePostData(c.form), c.body);
    }
}

// The signature of a known form, made here step by step with OpenSSL directly.
std::string HandSignature(const std::string& signedText, const std::string& secret) {
    unsigned char mac[32];
    unsigned int size = 0;
    HMAC(EVP_sha256(), secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(signedText.data()),
         signedText.size(), mac, &size);
    unsigned char b64[64];
    const int n = EVP_EncodeBlock(b64, mac, int(size));
    std::string out(reinterpret_cast<char*>(b64), std::size_t(n));
    for (char& c : out) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    return out;
}

TEST(RequestSigning, SortedConcatenationThenNonce) {
    Engine::Json::Object form;
    form["league_id"] = "L1";
    form["difficulty"] = 3;
    form["book_id"] = "b k";
    const std::string signature = HXServer::SignDictionary(form, "N0", "secret");
    const std::string uuid(form.at("unique_nonce").as_string());
    ASSERT_EQ(uuid.size(), 36u);
    EXPECT_EQ(signature, HandSignature("book_idb kdifficulty3league_idL1unique_nonce" + uuid + "N0", "secret"));
    EXPECT_EQ(signature.size(), 44u);
    EXPECT_EQ(signature.back(), '=');
    // Before a login the string ends with the last value.
    EXPECT_EQ(HXServer::ComputeSignature(form, "", "secret"),
              HandSignature("book_idb kdifficulty3league_idL1unique_nonce" + uuid, "secret"));
}

TEST(StatusMapping, EveryOutcomeIsOnePair) {
    using Engine::Http::NoReply;
    struct Case {
        long status;
        NoReply noReply;
        const char* body;
        std::string text;
        int mapped;
        bool errorFile;
    };
    const std::string canned = RJServer::NETWORK_ERROR_JSON;
    const Case cases[] = {
        {200, NoReply::None, "{\"a\":1}", "{\"a\":1}", 200, false},
        {204, NoReply::None, "", "", 200, false},
        // A refusal is handed on as a completed reply, so that its messages are dispatched.
        {400, NoReply::None, "{\"success\":false}", "{\"success\":false}", 200, false},
        {500, NoReply::None, "<html>", canned, 500, true},
        {401, NoReply::None, "", canned, 401, false},
        {0, NoReply::WhileAwaiting, "", canned, 503, false},
        {0, NoReply::AtCompletion, "", canned, 408, false},
        {0, NoReply::NotWeb, "", canned, 306, false},
    };
    for (const Case& c : cases) {
        Engine::Http::Response r;
        r.status = c.status;
        r.noReply = c.noReply;
        r.body = c.body;
        const auto outcome = RJServer::MapOutcome(r);
        EXPECT_EQ(outcome.text, c.text) << c.status;
        EXPECT_EQ(outcome.status, c.mapped) << c.status;
        EXPECT_EQ(outcome.writeErrorFile, c.errorFile) << c.status;
    }
}

TEST(StatusMapping, BlockingOperationSucceedsOnACompletedReply) {
    struct Case {
        int status;
        bool succeeded;
        bool retry;
    };
    for (const Case& c : {Case{200, true, false}, Case{100, true, false}, Case{400, true, false},
                          Case{503, false, true}, Case{408, false, false}}) {
        RJServer engine;
        // The answers rest on the status of the last completion alone.
        struct Probe : OrvCore::RJServerOpGetJson {
            using RJServerOpGetJson::RJServerOpGetJson;
            void Set(int s) {
                statusCode = s;
                completed = true;
                numTries = 1;
            }
        };
        Probe probe(&engine, "u", nullptr);
        probe.Set(c.status);
        EXPECT_EQ(probe.Succeeded(), c.succeeded) << c.status;
        EXPECT_EQ(probe.ShouldAutoRetry(), c.retry) << c.status;
    }
}

TEST(ErrorCodes, OnlyThirtyTwoBitIntegersAreRead) {
    struct Case {
        const char* json;
        std::optional<int> code;
    };
    const Case cases[] = {
        {"0", 0},           {"-40", -40},          {"\"-2090\"", -2090}, {"null", 0},
        {"-40.0", -40},     {"2147483647", 2147483647}, {"-2147483648", INT_MIN},
        {"4294967296", {}}, {"-2147483649", {}},   {"1.5", {}},          {"\"abc\"", {}},
        {"1e300", {}},      {"[1]", {}},           {"true", {}},         {"18446744073709551615", {}},
    };
    for (const Case& c : cases) {
        const auto v = Engine::Json::Parse(c.json);
        EXPECT_EQ(OrvCore::KQMultiplayer::ReadErrorCode(&v), c.code) << c.json;
    }
}

// A bus and a session in a scene, the client pointed at an in-process devserver.
class ServerRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player channel's host, as the game installs it before its bus wakes.
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Init(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::SetServerUrl(server.Url()); // the "/" after it is added
        world.AddScene("Client", [](Engine::Scene&) {
            auto* root = Engine::GameObject::Create("Client");
            root->AddComponent<OrvCore::KQMultiplayer>();
            root->AddComponent<PubNubManager>();
            root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
        });
        world.LoadSceneNow("Client");
        bus = OrvCore::KQMultiplayer::Instance();
        session = SessionManager::Instance()->session.get();
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { journey.push_back(line); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        OrvCore::HXSettings::SetServerUrl(savedUrl);
    }
    bool StepUntil(const std::function<bool()>& done) { return Testing::StepUntilServed(world, done); }
    // Logs in as a device and answers the login reply's data.
    Engine::Json::Object Login(const std::string& device) {
        std::optional<Engine::Json::Object> reply;
        session->Auth().AuthUser(
            *session, [&](const Engine::Json::Object* dict, int) { reply = dict ? *dict : Engine::Json::Object(); },
            device, "", "", "");
        EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
        EXPECT_TRUE(reply && reply->at("success").as_bool()) << (reply ? Engine::Json::Write(*reply) : "");
        return reply && reply->contains("data") ? reply->at("data").as_object() : Engine::Json::Object();
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
    Session* session = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token{};
};

TEST_F(ServerRoadTest, LoginThenSignedRequestVerifiedAndTamperedOneRefused) {
    const auto data = Login("device-1");
    EXPECT_EQ(data.at("user_id").as_string(), "P1");
    EXPECT_TRUE(data.at("is_new").as_bool());
    EXPECT_FALSE(session->Server().nonce.empty());

    std::optional<bool> ok;
    auto op = Multiplayer::Multiplayer::GetPlayerProfile(*session, [&](bool success, const Engine::Json::Object*) {
        ok = success;
    });
    op->Execute();
    ASSERT_TRUE(StepUntil([&] { return ok.has_value(); }));
    EXPECT_TRUE(*ok);
    EXPECT_EQ(bus->GetMessageResponse(OrvCore::KQMPMessageType::GET_PLAYER_PROFILE)->errorCode, 0);

    // The same signed form with one field changed after signing.
    Engine::Json::Object form;
    form["feature_gate"] = "a";
    form["signature"] = session->Server().SignDictionary(form);
    form["feature_gate"] = "b";
    std::optional<Engine::Json::Object> refused;
    session->Server().tfServer.PostToJSON(OrvCore::HXSettings::SERVER_URL + HXServer::POST_FEATURE_GATE_URL, form,
                                          [&](const Engine::Json::Object* dict, int) { refused = dict ? *dict : Engine::Json::Object(); });
    ASSERT_TRUE(StepUntil([&] { return refused.has_value(); }));
    EXPECT_FALSE(refused->at("success").as_bool());
    EXPECT_EQ(refused->at("error").as_string(), "bad signature");

    // A second login of the session asks for no second nonce; the device is known now.
    const auto again = Login("device-1");
    EXPECT_FALSE(again.at("is_new").as_bool());
    EXPECT_EQ(std::count(journey.begin(), journey.end(), "request account/preAuth/"), 1);
    EXPECT_NE(std::find(journey.begin(), journey.end(), "request kq_multiplayer/get_player_profile/"), journey.end());
}

TEST_F(ServerRoadTest, BlockingOperationRetriesA503AndCallsBackOnceAfterSuccess) {
    Login("device-5");
    struct Case {
        int failures;
        int calls;
        int tries;
    };
    for (const Case& c : {Case{2, 1, 3}, Case{4, 0, 4}}) {
        server.Faults().Fail("/kq_multiplayer/get_player_profile/", c.failures);
        int calls = 0;
        auto op = Multiplayer::Multiplayer::GetPlayerProfile(*session, [&](bool, const Engine::Json::Object*) { ++calls; });
        const auto* post = dynamic_cast<OrvCore::RJServerOpPostJson*>(op.get());
        const std::string form = Engine::Json::Write(post->payload());
        bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_PLAYER_PROFILE, nullptr, op);
        op->Execute();
        // Between a 503 and its retry nothing is in flight, yet the wait holds real time.
        bool heldWithoutTransfer = false;
        StepUntil([&] {
            heldWithoutTransfer |= Engine::Http::RealTimeHeld() && Engine::Http::PendingCount() == 0;
            return !bus->IsBlocked() || (op->Completed() && post->NumTries() >= 4);
        });
        for (int i = 0; i < 120; ++i) {
            world.Step();
        }
        EXPECT_TRUE(heldWithoutTransfer);
        EXPECT_FALSE(Engine::Http::RealTimeHeld());
        EXPECT_EQ(calls, c.calls) << c.failures;
        EXPECT_EQ(post->NumTries(), c.tries) << c.failures;
        EXPECT_EQ(Engine::Json::Write(post->payload()), form); // every execution sends the same form
        bus->ClearBlock();
        server.Faults().Clear();
    }
}

TEST_F(ServerRoadTest, AnOperationKeptPastItsSessionSendsNothing) {
    int calls = 0;
    auto op = Multiplayer::Multiplayer::GetPlayerProfile(*session, [&](bool, const Engine::Json::Object*) { ++calls; });
    SessionManager::Instance()->session.reset();
    journey.clear();
    op->Execute();
    for (int i = 0; i < 30; ++i) {
        world.Step();
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(op->Completed());
    EXPECT_TRUE(journey.empty());
}

TEST_F(ServerRoadTest, NonceFailureEndsTheSequenceWithTheCannedFailure) {
    server.Faults().Fail("/account/preAuth/", 1);
    int calls = 0;
    int status = 0;
    bool network = false;
    session->Auth().AuthUser(
        *session,
        [&](const Engine::Json::Object* dict, int s) {
            ++calls;
            status = s;
            network = HXServer::IsNetworkError(dict);
        },
        "device-2", "", "", "");
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    for (int i = 0; i < 3; ++i) world.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(status, 503);
    EXPECT_TRUE(network);
    EXPECT_NE(std::find(journey.begin(), journey.end(), "reply account/preAuth/ 503"), journey.end());
    EXPECT_EQ(std::count_if(journey.begin(), journey.end(),
                            [](const std::string& l) { return l.find("newAuth") != std::string::npos; }),
              0);
}

TEST_F(ServerRoadTest, RepliesThatCannotBeReadStillReachTheCallerOnceAsFailure) {
    struct Case {
        const char* body;
        int status;
        bool success;
    };
    const Case cases[] = {
        {R"({"success": true, "data": [3410, 0]})", 200, false},             // not a list of messages
        {R"({"success": true, "data": [[3410, 4294967296]]})", 200, false},   // code out of range
        {R"({"success": true, "data": [[3410, 1.5]]})", 200, false},          // not an integer
        {R"({"success": true, "data": [[3410, "x"]]})", 200, false},          // not a number
        {R"({"success": true, "data": [[3410, null]]})", 200, true},          // absent is 0
        {R"({"success": false, "error": [[3410, 0]]})", 200, false},
        {R"({"success": true, "data": [[3410, 0]]})", 400, false},            // a refusal status
    };
    int handled = 0;
    bus->AddCommMessageHandlerAction("3410", [&](const std::string&, OrvCore::MessageCursor) { ++handled; });
    for (const Case& c : cases) {
        int calls = 0;
        bool success = !c.success;
        auto handler = Multiplayer::Multiplayer::GetMessageHandler([&](bool ok, const Engine::Json::Object*) {
            ++calls;
            success = ok;
        });
        auto reply = Engine::Json::Parse(c.body);
        handler(&reply.as_object(), c.status);
        bus->ProcessQueues();
        bus->ProcessQueues();
        EXPECT_EQ(calls, 1) << c.body;
        EXPECT_EQ(success, c.success) << c.body;
    }
    EXPECT_EQ(handled, 6);
}

// Mutated replies (bytes flipped, cut, repeated) each reach the caller exactly once, whatever shape
// they end up in, and nothing escapes the bus.
TEST_F(ServerRoadTest, MutatedRepliesReachTheCallerExactlyOnce) {
    const std::string seeds[] = {
        R"({"success": true, "data": [[3400, 0, {"a": [1, 2]}], [1000, 0, {"k": 1}], [90, -1, "t", 5]]})",
        R"({"success": false, "error": [["x/y", "-40"], [1000, 0, null]]})",
        R"({"success": true, "data": "success"})",
    };
    const char alphabet[] = "[]{}\",:0123456789-.etrunlsfa\\ ";
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = seeds[next() % 3];
        for (int edits = 1 + int(next() % 4); edits > 0; --edits) {
            const std::size_t at = next() % text.size();
            switch (next() % 3) {
            case 0:
                text[at] = alphabet[next() % (sizeof alphabet - 1)];
                break;
            case 1:
                text.erase(at, 1 + next() % 3);
                break;
            default:
                text.insert(at, text.substr(at, 1 + next() % 8));
                break;
            }
            if (text.empty()) {
                text = "{}";
            }
        }
        auto value = Engine::Json::TryParse(text);
        if (!value || !value->is_object()) {
            continue;
        }
        ++parsed;
        int calls = 0;
        auto handler = Multiplayer::Multiplayer::GetMessageHandler([&](bool, const Engine::Json::Object*) { ++calls; });
        handler(&value->as_object(), next() % 2 ? 200 : 400);
        bus->ProcessQueues();
        ASSERT_EQ(calls, 1) << text;
    }
    EXPECT_GT(parsed, 300);
}

TEST_F(ServerRoadTest, PushedMessagesReachTheirHandlersInOrder) {
    std::vector<std::string> seen;
    bus->AddCommMessageHandlerAction("300", [&](const std::string& t, OrvCore::MessageCursor p) {
        seen.push_back(t + ":" + Engine::Json::Write(*p.Current()));
    });
    bus->AddCommMessageHandlerAction("304", [&](const std::string& t, OrvCore::MessageCursor) { seen.push_back(t); });
    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{R"([[300, 0, "a"], [304, 0]])", true}, Case{R"([304, 0])", true},
                          Case{"{}", false}, Case{"[]", false}, Case{"not json", false}}) {
        EXPECT_EQ(bus->UpdateMessagesHandler(std::string(c.text), 0.0), c.accepted) << c.text;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"300:\"a\"", "304", "304"}));
    bus->allowMessageProcessing = false;
    EXPECT_FALSE(bus->UpdateMessagesHandler(std::string(R"([304, 0])"), 0.0));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ServerRoadTest, MessagePushedOnThePlayerChannelThroughTheDevserverReachesItsHandler) {
    const auto data = Login("device-3");
    const std::string player(data.at("user_id").as_string());
    session->PlayerID = player;
    SessionManager::Instance()->loginFinished = true;
    SessionManager::Instance()->state = SessionManager::States::READY;
    PubNubManager::Instance()->InitPubNub(std::make_unique<Engine::PubSub::LongPollService>(
        server.Url(), std::string(data.at("session_token").as_string())));
    std::vector<std::string> got;
    bus->AddCommMessageHandlerAction("304", [&](const std::string&, OrvCore::MessageCursor p) {
        got.push_back(std::string(p.Current()->as_string()));
    });
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-40), "MAILNOTFOUND");
    ASSERT_TRUE(StepUntil([&] { return bus->IsUserChannelReady(); }));
    EXPECT_TRUE(bus->subscribedPlayerChannel);
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-40), "Mail not found!");
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-2091), "INSUFFICIENT_FUNDS_TO_START_MATCH");
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-43), "Alliance Name already in use!");
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-99999), "-99999");

    server.Server().GetPush().Publish("user_" + player, R"([[304, 0, "first"], [304, 0, "second"]])");
    server.Server().GetPush().Publish("user_someone_else", R"([[304, 0, "not mine"]])");
    server.Server().GetPush().Publish("user_" + player, R"([304, 0, "third"])");
    ASSERT_TRUE(StepUntil([&] { return got.size() >= 3; }));
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(ServerRoadTest, EveryConnectReportRebuildsTheSameTable) {
    EXPECT_TRUE(bus->ErrorCodes()->empty());
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-45), "-45");
    for (int i = 0; i < 2; ++i) {
        std::thread([this] { bus->UserChannelReady("connected"); }).join(); // reported off the main thread
        EXPECT_EQ(bus->ErrorCodes()->size(), 63u);
    }
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-45), "Syndicate Logo Not Found");
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-3006), "GANTREKINJURED");
}

TEST_F(ServerRoadTest, PlayerChannelIsRefusedWithoutThePlayersToken) {
    const auto data = Login("device-4");
    httplib::Client client(server.Url());
    const std::string channel = "user_" + std::string(data.at("user_id").as_string());
    EXPECT_EQ(client.Get("/dev/push?channels=" + channel + "&tt=0&auth=wrong")->status, 403);
    EXPECT_EQ(client.Get("/dev/push?channels=" + channel + "&tt=0")->status, 403);
    EXPECT_EQ(client.Get("/dev/push?channels=" + channel + "&tt=0&auth=" +
                         std::string(data.at("session_token").as_string()))
                  ->status,
              200);
}

TEST(HealthMonitor, OneDisconnectPerEpisodeAndAVanishedPromptComesBack) {
    int shown = 0;
    bool showing = false;
    OrvHttpHealthMonitor::Reset();
    // The prompt as the indicator shows it: once while one is up.
    OrvHttpHealthMonitor::showUnauthorized = [&](bool) {
        if (showing) {
            return false;
        }
        showing = true;
        ++shown;
        return true;
    };
    OrvHttpHealthMonitor::UpdateStatus(401);
    OrvHttpHealthMonitor::Update();
    OrvHttpHealthMonitor::UpdateStatus(401);
    OrvHttpHealthMonitor::Update();
    EXPECT_EQ(shown, 1);
    // Gone without a button press: the session is of no use, so the prompt is raised again.
    showing = false;
    OrvHttpHealthMonitor::Update();
    EXPECT_EQ(shown, 2);
    OrvHttpHealthMonitor::Disable();
    OrvHttpHealthMonitor::UpdateStatus(401);
    EXPECT_EQ(OrvHttpHealthMonitor::Health(), OrvHttpHealthMonitor::HealthMonitoring::disabled);
    OrvHttpHealthMonitor::showUnauthorized = nullptr;
    OrvHttpHealthMonitor::Reset();
}

TEST(VersionFile, LegacyServerChoice) {
    const auto file = Engine::Json::Parse(R"({"android_version": "2.0", "android_url": "store",
        "legacy_versions": [{"version": "1.2", "url": "B", "expiry": "2020-01-01"},
                            {"version": "1.5", "url": "A"},
                            {"version": "1.4", "url": "C", "expiry": "2019-13-01"},
                            {"version": "x", "url": "D"}, {"version": "1.1", "url": ""}]})");
    const auto info = ServerVersionInfo::ReadJson(&file.as_object());
    ASSERT_TRUE(info && info->legacyVersionInfo);
    EXPECT_EQ(info->legacyVersionInfo->size(), 2u);
    const Engine::DateTime now(2024, 1, 1, Engine::DateTimeKind::Utc);
    struct Case {
        const char* client;
        const char* url;
    };
    for (const Case& c : {Case{"1.6", "A"}, Case{"1.3", ""}, Case{"1.1", ""}, Case{"2.0", ""}}) {
        EXPECT_EQ(info->getLegacyServerUrl(*AppVersion::Parse(c.client), now), c.url) << c.client;
    }
    EXPECT_FALSE(ServerVersionInfo::ReadJson(nullptr));
}

TEST(ServerSettings, DomainAndSubdomain) {
    const std::string saved = OrvCore::HXSettings::SERVER_URL;
    struct Case {
        const char* url;
        const char* domain;
        std::optional<std::string> sub;
    };
    for (const Case& c : {Case{"https://game.example.org/api/", "game.example.org", "game"},
                          Case{"https://a.b.Example.org:8443/", "a.b.example.org", "a.b"},
                          Case{"https://example.org/", "example.org", std::nullopt},
                          Case{"http://127.0.0.1:5000/", "127.0.0.1", std::nullopt}}) {
        OrvCore::HXSettings::SetServerUrl(c.url);
        EXPECT_EQ(OrvCore::HXSettings::SERVER_DOMAIN_NAME, c.domain) << c.url;
        EXPECT_EQ(OrvCore::HXSettings::SERVER_SUBDOMAIN_NAME(), c.sub) << c.url;
    }
    OrvCore::HXSettings::SetServerUrl(saved);
}

TEST(ServerSettings, OverridingTheServerMovesAVersionFileUnderIt) {
    const std::string saved = OrvCore::HXSettings::SERVER_URL;
    const auto savedVersion = OrvCore::HXSettings::VERSION_URL;
    struct Case {
        const char* version;
        const char* moved;
    };
    for (const Case& c : {Case{"http://a.example/version.json", "http://b.example/version.json"},
                          Case{"http://cdn.example/version.json", "http://cdn.example/version.json"}}) {
        OrvCore::HXSettings::SetServerUrl("http://a.example/");
        OrvCore::HXSettings::VERSION_URL = c.version;
        OrvCore::HXSettings::DebugOverrideServerUrl("http://b.example");
        EXPECT_EQ(OrvCore::HXSettings::VERSION_URL, c.moved);
        EXPECT_EQ(OrvCore::HXSettings::SERVER_URL, "http://b.example/");
        EXPECT_EQ(OrvCore::HXSettings::SERVER_DOMAIN_NAME, "b.example");
    }
    OrvCore::HXSettings::VERSION_URL = savedVersion;
    OrvCore::HXSettings::SetServerUrl(saved);
}

TEST(CertificateCheck, PinningIsDecidedByTheHost) {
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    const auto savedPins = OrvCore::HXSettings::PINNED_CERTIFICATES;
    const std::string savedCa = OrvCore::HXSettings::CA_CERTIFICATE_CN;
    OrvCore::HXSettings::SetServerUrl("https://game.example.org/");
    OrvCore::HXSettings::PINNED_CERTIFICATES = {{"LEAFKEY", "CAKEY"}};
    OrvCore::HXSettings::CA_CERTIFICATE_CN = "CN=Pinned Root";
    using Engine::Http::Certificate;
    struct Case {
        const char* host;
        bool policyOk;
        std::vector<Certificate> chain;
        bool accepted;
    };
    const Certificate leaf{"CN=game.example.org", "LEAFKEY"};
    const Certificate other{"CN=game.example.org", "OTHER"};
    const Certificate pinnedCa{"CN=Pinned Root, O=X", "CAKEY"};
    const Certificate fakeCa{"CN=Pinned Root, O=X", "FAKE"};
    const Case cases[] = {
        {"game.example.org", true, {leaf}, true},
        {"game.example.org", true, {other, pinnedCa}, true},
        {"game.example.org", true, {other, fakeCa, pinnedCa}, false},
        {"game.example.org", false, {leaf}, false},
        {"cdn.game.example.org", true, {other}, false}, // a subdomain of the game host is pinned too
        {"content.example.net", true, {other}, true},
        {"content.example.net", false, {other}, false},
        {"game.example.org", true, {}, false},
    };
    for (const Case& c : cases) {
        Engine::Http::CertificateCheckInput input{c.host, c.policyOk, c.chain};
        EXPECT_EQ(OrvCore::KQMultiplayer::ValidateServerCertificate(input), c.accepted) << c.host;
    }
    OrvCore::HXSettings::PINNED_CERTIFICATES.clear();
    Engine::Http::CertificateCheckInput pinnedOnly{"game.example.org", true, {leaf}};
    EXPECT_FALSE(OrvCore::KQMultiplayer::ValidateServerCertificate(pinnedOnly));
    OrvCore::HXSettings::SetServerUrl(savedUrl);
    OrvCore::HXSettings::PINNED_CERTIFICATES = savedPins;
    OrvCore::HXSettings::CA_CERTIFICATE_CN = savedCa;
}

} // namespace
