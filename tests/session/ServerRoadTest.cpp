// The game server road through a session: the login against the devserver, signed requests and
// their retries, replies that cannot be read, pushed messages on the player channel.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/RJUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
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
#include "support/FakeAnalyticsHost.h"
#include "support/ReplyMutator.h"
#include "support/TestDevserver.h"

namespace {

using OrvCore::RJServer;

// A bus and a session in a scene, the client pointed at an in-process devserver.
class ServerRoadTest : public ::testing::Test {
protected:
    // The hooks, the settings and the server address are all in place before the scene loads,
    // because loading it creates the bus and the session manager.
    void SetUp() override {
        // The player channel's host, as the game installs it before its bus wakes.
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::SetServerUrl(server.Url()); // the "/" after it is added
        world.AddScene("Client", PlaceClient);
        world.LoadSceneNow("Client");
        // Both pointers are borrowed from the loaded scene: the bus is a component and the session
        // belongs to the session manager's unique_ptr. A test that loads another scene must read
        // them again, and one that resets the session must stop using this pointer.
        bus = OrvCore::KQMultiplayer::Instance();
        session = SessionManager::Instance()->session.get();
        // The callback captures the fixture, and the signal is reached through a static function
        // that does not belong to it, so TearDown has to unsubscribe before the fixture goes away.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { journey.push_back(line); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        OrvCore::HXSettings::SetServerUrl(savedUrl);
    }
    // The bus and a session manager holding a session without a login.
    static void PlaceClient(Engine::Scene&) {
        auto* root = Engine::GameObject::Create("Client");
        root->AddComponent<OrvCore::KQMultiplayer>();
        root->AddComponent<PubNubManager>();
        // A default-made session leaves the login to the test, which goes through Login or
        // AuthUser. Tests that want a session to log itself in make their own with a device name
        // and drive its OnUpdate.
        root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
    }
    bool StepUntil(const std::function<bool()>& done) { return Testing::StepUntilServed(world, done); }
    // Logs in as a device and answers the login reply's data.
    Engine::Json::Object Login(const std::string& device) {
        // The optional tells "no answer yet" from "answered without a dictionary": a null
        // dictionary is stored as an empty object, which still ends the wait.
        std::optional<Engine::Json::Object> reply;
        session->Auth().AuthUser(
            *session, [&](const Engine::Json::Object* dict, int) { reply = dict ? *dict : Engine::Json::Object(); },
            device, "", "", "");
        EXPECT_TRUE(StepUntil([&] { return reply.has_value(); }));
        EXPECT_TRUE(reply && reply->at("success").as_bool()) << (reply ? Engine::Json::Write(*reply) : "");
        // A reply without data gives an empty object, so tests that read a field with at() depend
        // on the login having succeeded.
        return reply && reply->contains("data") ? reply->at("data").as_object() : Engine::Json::Object();
    }

    // Read while the fixture is constructed, before SetUp points the client at the devserver, so
    // that TearDown can put the earlier address back.
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    // Declared before the world because members are destroyed in reverse order: the world and its
    // components go first, while the devserver still exists.
    Testing::TestDevserver server;
    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
    Session* session = nullptr;
    // Journey lines in the order they were logged. Tests compare whole lines such as "request
    // account/preAuth/" or "reply account/preAuth/ 503", so the trailing slash and the spacing
    // count.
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
    // The bus keeps the response under its message type, so the error code can still be read after
    // the caller's callback has run.
    EXPECT_EQ(bus->GetMessageResponse(OrvCore::KQMPMessageType::GET_PLAYER_PROFILE)->errorCode, 0);

    // The same signed form with one field changed after signing.
    Engine::Json::Object form;
    form["feature_gate"] = "a";
    // The signature covers feature_gate = "a"; the next line makes the value "b" and leaves the
    // signature alone, so the two no longer match when the form is posted.
    form["signature"] = session->Server().SignDictionary(form);
    form["feature_gate"] = "b";
    std::optional<Engine::Json::Object> refused;
    session->Server().tfServer.PostToJSON(OrvCore::HXSettings::SERVER_URL + HXServer::POST_FEATURE_GATE_URL, form,
                                          [&](const Engine::Json::Object* dict, int) { refused = dict ? *dict : Engine::Json::Object(); });
    ASSERT_TRUE(StepUntil([&] { return refused.has_value(); }));
    // The refusal arrives as a readable dictionary with its own error text, which sets it apart
    // from a request that failed on the way.
    EXPECT_FALSE(refused->at("success").as_bool());
    EXPECT_EQ(refused->at("error").as_string(), "bad signature");

    // A second login of the session asks for no second nonce; the device is known now.
    const auto again = Login("device-1");
    EXPECT_FALSE(again.at("is_new").as_bool());
    EXPECT_EQ(std::count(journey.begin(), journey.end(), "request account/preAuth/"), 1);
    EXPECT_NE(std::find(journey.begin(), journey.end(), "request kq_multiplayer/get_player_profile/"), journey.end());
}

TEST_F(ServerRoadTest, ANewAccountDropsTheDevicePropertiesOfTheLastPlayer) {
    Testing::FakeAnalyticsHost host;
    Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // The analytics manager has to finish starting before the loop, so that what happens to the
    // mirror afterwards comes from the logins and not from its start.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // The first login makes the account; the second finds it.
    for (const bool fresh : {true, false}) {
        // Set again on each pass because the first login is expected to remove it. The second pass
        // must begin with the property present to show that a returning player keeps it.
        host.mirror["player_level"] = OrvCore::AnalyticsValue(9LL);
        Session login(1, "device-props", "", "", "");
        // No session manager owns this session, so the wait itself calls OnUpdate on every check
        // to move the login forward.
        ASSERT_TRUE(StepUntil([&] {
            login.OnUpdate();
            return login.IsLoggedIn();
        }));
        ASSERT_TRUE(login.ThePlayer());
        EXPECT_EQ(login.ThePlayer()->isNew, fresh);
        EXPECT_EQ(host.mirror.contains("player_level"), !fresh) << (fresh ? "new" : "returning");
    }
}

// A session takes the device's name (sent with the saved-game upload) and the US date culture
// when it is made, before its login is answered.
TEST_F(ServerRoadTest, ANewSessionTakesTheDeviceFactsAndTheUsDateCulture) {
    // The facts are static and outlive a session, and SetUp has already made one. Clearing them
    // here means that what is read below was filled in by the session made in this test.
    OrvCore::RJUtils::ResetForTests();
    ASSERT_FALSE(OrvCore::RJUtils::DeviceName);
    ASSERT_EQ(OrvCore::RJUtils::dateTimeParserCulture().Name(), "");
    {
        Session login(1, "device-facts", "", "", "");
        ASSERT_TRUE(OrvCore::RJUtils::DeviceName);
        EXPECT_FALSE(OrvCore::RJUtils::DeviceName->empty());
        EXPECT_EQ(OrvCore::RJUtils::dateTimeParserCulture().Name(), "en-US");
        EXPECT_FALSE(OrvCore::RJUtils::AmazonDevice());
        ASSERT_TRUE(StepUntil([&] {
            login.OnUpdate();
            return login.IsLoggedIn();
        }));
    }
    // Cleared again, after the inner block has destroyed the session, so that no later test starts
    // with these facts.
    OrvCore::RJUtils::ResetForTests();
}

TEST_F(ServerRoadTest, ACurrencyRefreshWaitsForTheBlockingReplyAndIsOnlyForTheRaceAndTheFrontEnd) {
    const std::string refresh = "request qf_userdata/get_user_currency/";
    auto refreshes = [&] { return std::count(journey.begin(), journey.end(), refresh); };
    Login("device-1");
    SessionManager::Instance()->RequestCurrencyUpdate();
    EXPECT_EQ(refreshes(), 0) << "not asked for outside the race and the front end";

    world.AddScene("FrontEndScene", PlaceClient);
    world.LoadSceneNow("FrontEndScene");
    // The new scene has its own bus and a session that has not logged in, so the fixture's
    // pointers are read again and the login is repeated.
    bus = OrvCore::KQMultiplayer::Instance();
    session = SessionManager::Instance()->session.get();
    Login("device-1");
    std::optional<bool> profiled;
    auto profile = Multiplayer::Multiplayer::GetPlayerProfile(*session, [&](bool ok, const Engine::Json::Object*) {
        profiled = ok;
    });
    // The block is set before the request is executed, so the reply cannot arrive before the bus
    // is waiting for it.
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_PLAYER_PROFILE, nullptr, profile);
    profile->Execute();
    ASSERT_TRUE(bus->IsBlocked());
    SessionManager::Instance()->RequestCurrencyUpdate();
    EXPECT_EQ(refreshes(), 0) << "sent while the bus waits on the profile";
    // The refused request from the first scene is not kept and the one made during the block is
    // sent once, so the count goes from 0 to exactly 1. The direct request below makes it 2.
    ASSERT_TRUE(StepUntil([&] { return refreshes() == 1; }));
    EXPECT_TRUE(profiled.has_value());
    EXPECT_FALSE(bus->IsBlocked());
    // Unblocked, it goes out at once.
    SessionManager::Instance()->RequestCurrencyUpdate();
    EXPECT_EQ(refreshes(), 2);
}

TEST_F(ServerRoadTest, BlockingOperationRetriesA503AndCallsBackOnceAfterSuccess) {
    Login("device-5");
    struct Case {
        int failures;
        int calls;
        int tries;
    };
    // Two failures are followed by a success on the third try, which calls back once. Four
    // failures use up all four tries, and the caller hears nothing.
    for (const Case& c : {Case{2, 1, 3}, Case{4, 0, 4}}) {
        server.Faults().Fail("/kq_multiplayer/get_player_profile/", c.failures);
        int calls = 0;
        auto op = Multiplayer::Multiplayer::GetPlayerProfile(*session, [&](bool, const Engine::Json::Object*) { ++calls; });
        const auto* post = dynamic_cast<OrvCore::RJServerOpPostJson*>(op.get());
        // Written out before the first execution, so the comparison at the end covers every field
        // of the form, including those that signing adds.
        const std::string form = Engine::Json::Write(post->payload());
        bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_PLAYER_PROFILE, nullptr, op);
        op->Execute();
        // Between a 503 and its retry nothing is in flight, yet the wait holds real time.
        bool heldWithoutTransfer = false;
        // The wait has two ways to end: success lifts the block, while the exhausted case stays
        // blocked and is recognised by a completed fourth try.
        StepUntil([&] {
            heldWithoutTransfer |= Engine::Http::RealTimeHeld() && Engine::Http::PendingCount() == 0;
            return !bus->IsBlocked() || (op->Completed() && post->NumTries() >= 4);
        });
        // Extra frames give a fifth try or a second callback time to show up before the counts are
        // checked.
        for (int i = 0; i < 120; ++i) {
            world.Step();
        }
        EXPECT_TRUE(heldWithoutTransfer);
        EXPECT_FALSE(Engine::Http::RealTimeHeld());
        EXPECT_EQ(calls, c.calls) << c.failures;
        EXPECT_EQ(post->NumTries(), c.tries) << c.failures;
        EXPECT_EQ(Engine::Json::Write(post->payload()), form); // every execution sends the same form
        // The exhausted case ends with its block still in place, so the block and the faults are
        // cleared before the next case begins.
        bus->ClearBlock();
        server.Faults().Clear();
    }
}

TEST_F(ServerRoadTest, AnOperationKeptPastItsSessionSendsNothing) {
    int calls = 0;
    auto op = Multiplayer::Multiplayer::GetPlayerProfile(*session, [&](bool, const Engine::Json::Object*) { ++calls; });
    // The operation is a shared pointer and outlives the session destroyed here. The journey is
    // cleared next, so any line found later must come from Execute or the frames after it.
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
            // The failure is recognised from the dictionary handed to the callback, so the caller
            // can tell a network error without looking at the status.
            network = HXServer::IsNetworkError(dict);
        },
        "device-2", "", "", "");
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    // A few more frames after the first answer, so that a second callback would be counted.
    for (int i = 0; i < 3; ++i) world.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(status, 503);
    EXPECT_TRUE(network);
    EXPECT_NE(std::find(journey.begin(), journey.end(), "reply account/preAuth/ 503"), journey.end());
    // No line mentions newAuth: the login request depends on the nonce and must not go out once
    // the nonce request has failed.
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
        // Starts as the opposite of the expected result, so a callback that never ran cannot look
        // like a match.
        bool success = !c.success;
        auto handler = Multiplayer::Multiplayer::GetMessageHandler([&](bool ok, const Engine::Json::Object*) {
            ++calls;
            success = ok;
        });
        auto reply = Engine::Json::Parse(c.body);
        handler(&reply.as_object(), c.status);
        // The first pass delivers the reply while the parsed object is still alive; the second
        // would expose a callback that runs twice.
        bus->ProcessQueues();
        bus->ProcessQueues();
        EXPECT_EQ(calls, 1) << c.body;
        EXPECT_EQ(success, c.success) << c.body;
    }
    // Seven replies give six handler runs. Only the first, whose data is a flat [3410, 0], holds
    // no message to dispatch; the others reach the handler even when their code is unreadable or
    // the reply counts as a failure.
    EXPECT_EQ(handled, 6);
}

// Mutated replies (bytes flipped, cut, repeated) each reach the caller exactly once, whatever shape
// they end up in, and nothing escapes the bus.
TEST_F(ServerRoadTest, MutatedRepliesReachTheCallerExactlyOnce) {
    const std::vector<std::string> seeds = {
        R"({"success": true, "data": [[3400, 0, {"a": [1, 2]}], [1000, 0, {"k": 1}], [90, -1, "t", 5]]})",
        R"({"success": false, "error": [["x/y", "-40"], [1000, 0, null]]})",
        R"({"success": true, "data": "success"})",
    };
    const int parsed = Testing::DeliverMutatedReplies(seeds, 3000, 12345, true, [this] { bus->ProcessQueues(); });
    // A lower bound on the returned count, so the test cannot pass when hardly any mutated text
    // could still be parsed.
    EXPECT_GT(parsed, 300);
}

TEST_F(ServerRoadTest, PushedMessagesReachTheirHandlersInOrder) {
    // Types no feature handles: the test's own handlers are the ones registered.
    std::vector<std::string> seen;
    bus->AddCommMessageHandlerAction("302", [&](const std::string& t, OrvCore::MessageCursor p) {
        // The cursor stands on the first value after type and code, so [302, 0, "a"] yields "a",
        // written as JSON with its quotes.
        seen.push_back(t + ":" + Engine::Json::Write(*p.Current()));
    });
    bus->AddCommMessageHandlerAction("303", [&](const std::string& t, OrvCore::MessageCursor) { seen.push_back(t); });
    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{R"([[302, 0, "a"], [303, 0]])", true}, Case{R"([303, 0])", true},
                          Case{"{}", false}, Case{"[]", false}, Case{"not json", false}}) {
        // Handlers run inside this call, since nothing steps the world or the queues afterwards.
        // Both a list of messages and a single bare message are accepted.
        EXPECT_EQ(bus->UpdateMessagesHandler(std::string(c.text), 0.0), c.accepted) << c.text;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"302:\"a\"", "303", "303"}));
    // With processing switched off even a well-formed message is refused, and its handler does not
    // run: seen stays at the three entries from above.
    bus->allowMessageProcessing = false;
    EXPECT_FALSE(bus->UpdateMessagesHandler(std::string(R"([303, 0])"), 0.0));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ServerRoadTest, MessagePushedOnThePlayerChannelThroughTheDevserverReachesItsHandler) {
    const auto data = Login("device-3");
    const std::string player(data.at("user_id").as_string());
    // Login goes straight through AuthUser, so the player id, the finished flag and the READY
    // state are set by hand before the push client starts.
    session->PlayerID = player;
    SessionManager::Instance()->loginFinished = true;
    SessionManager::Instance()->state = SessionManager::States::READY;
    PubNubManager::Instance()->InitPubNub(std::make_unique<Engine::PubSub::LongPollService>(
        server.Url(), std::string(data.at("session_token").as_string())));
    std::vector<std::string> got;
    bus->AddCommMessageHandlerAction("303", [&](const std::string&, OrvCore::MessageCursor p) {
        got.push_back(std::string(p.Current()->as_string()));
    });
    // Before the channel connects, -40 gives only its name; afterwards it gives the text from the
    // table that the connect fills. A code with neither, such as -99999, comes back as its digits.
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-40), "MAILNOTFOUND");
    ASSERT_TRUE(StepUntil([&] { return bus->IsUserChannelReady(); }));
    EXPECT_TRUE(bus->subscribedPlayerChannel);
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-40), "Mail not found!");
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-2091), "INSUFFICIENT_FUNDS_TO_START_MATCH");
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-43), "Alliance Name already in use!");
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-99999), "-99999");

    server.Server().GetPush().Publish("user_" + player, R"([[303, 0, "first"], [303, 0, "second"]])");
    // Published between the player's own messages, so if it leaked through it would land in got
    // ahead of "third" and break the comparison.
    server.Server().GetPush().Publish("user_someone_else", R"([[303, 0, "not mine"]])");
    server.Server().GetPush().Publish("user_" + player, R"([303, 0, "third"])");
    ASSERT_TRUE(StepUntil([&] { return got.size() >= 3; }));
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(ServerRoadTest, EveryConnectReportRebuildsTheSameTable) {
    EXPECT_TRUE(bus->ErrorCodes()->empty());
    EXPECT_EQ(OrvCore::KQMultiplayer::TranslateErrorCode(-45), "-45");
    for (int i = 0; i < 2; ++i) {
        // The join makes the report finish before the main thread reads the table. The second pass
        // must find 63 entries again, neither doubled nor emptied.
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
    // The three requests differ only in their auth parameter: wrong, absent, then the login's
    // session token. The refusals therefore come from the token and not from the channel name.
    EXPECT_EQ(client.Get("/dev/push?channels=" + channel + "&tt=0&auth=wrong")->status, 403);
    EXPECT_EQ(client.Get("/dev/push?channels=" + channel + "&tt=0")->status, 403);
    EXPECT_EQ(client.Get("/dev/push?channels=" + channel + "&tt=0&auth=" +
                         std::string(data.at("session_token").as_string()))
                  ->status,
              200);
}

} // namespace
