/*
 * Sends feature requests through the whole client path: a controller signs and posts JSON, an
 * in-process devserver answers, and the reply comes back over the bus to the controller's handler
 * and then to the caller's callback. The fixture loads a scene holding the bus and a session, and
 * the request tests step its frames until the callback has run. Two tests work below that path:
 * one computes signatures directly, the other hands reply envelopes to the bus's message handler
 * without sending anything. The server URL and signing secret are static settings, so the fixture
 * saves them before changing them and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/OrvLogger.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"
#include "game/GameFeatureServerController.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "support/TestDevserver.h"

using namespace Orv::GameFeatures;

namespace {

// The ID becomes the prefix of URLs and message names, so "join_fight_card" travels as
// "quest_team_matchups/join_fight_card".
struct FightCardTestFeature : GameFeature {
    std::string FeatureID() const override { return "quest_team_matchups"; }
    void Initialize() override {}
};

// Keeps what its handler saw, so a test can tell a handler that never ran from one that ran and
// met an error.
class JoinController : public GameFeatureServerController {
public:
    // The message is declared by its short name; the base adds the feature's prefix, so OnJoin is
    // called with the full name.
    explicit JoinController(GameFeature* feature)
        : GameFeatureServerController(
              feature,
              {Handler(this, "OnJoin", {CommMessageHandler{"join_fight_card"}}, &JoinController::OnJoin)}) {}

    // The type is stored before the error check, so a refused reply still shows that the handler
    // ran. On an error joinedCard keeps its old value.
    void OnJoin(const std::string& type, OrvCore::MessageCursor payload) {
        handledType = type;
        // The check goes by the full prefixed name, under which the bus keeps the response and its
        // error code.
        failed = CheckMessageResponseError(type);
        if (failed) {
            return;
        }
        // A message may carry no data after its code, as in ["...", 0]. A null or non-object item
        // leaves joinedCard as it was.
        if (const Engine::Json::Value* item = payload.Current(); item && item->is_object()) {
            if (const auto* id = item->as_object().if_contains("fight_card_id")) {
                joinedCard = std::string(id->as_string());
            }
        }
    }

    // Empty until the handler has run.
    std::optional<std::string> handledType;
    bool failed = false;
    std::string joinedCard;
};

// A bus and a logged-in session in a scene, the client pointed at an in-process devserver.
class FeatureRequestTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body but not TearDown, so TearDown can't assume that the
    // scene was loaded.
    void SetUp() override {
        std::string settings = QUILLFEN_SOURCE_DIR;
        settings += "/data/settings";
        ASSERT_TRUE(OrvCore::HXSettings::Reload(settings));
        // Set after the reload, so that the devserver's address is the one left in force.
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        world.AddScene("Client", [](Engine::Scene&) {
            auto* root = Engine::GameObject::Create("Client");
            root->AddComponent<OrvCore::KQMultiplayer>();
            root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
        });
        world.LoadSceneNow("Client");
        // The bus is a component of the loaded scene, so it can be looked up only after the load.
        bus = OrvCore::KQMultiplayer::Instance();
        ASSERT_NE(bus, nullptr);
        // Requests need a server object for the current session; without one they take the failure
        // path tested further down.
        ASSERT_NE(HXServer::ForCurrentSession(), nullptr);
    }
    void TearDown() override {
        if (SessionManager::HasInstance() && SessionManager::Instance()) {
            // Forget is given the raw session pointer, so it has to run while the world still owns
            // that session; the world is destroyed only after TearDown.
            HXServer::Forget(SessionManager::Instance()->session.get());
        }
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        OrvCore::HXSettings::REQUEST_SIGNING_SECRET = savedSecret;
    }

    // Steps frames (with real time for the loopback transfer) until the predicate holds.
    bool StepUntil(const std::function<bool()>& done) { return Testing::StepUntilServed(world, done); }

    // Both copies are taken when the fixture is constructed, before SetUp or a test changes the
    // settings.
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    const std::string savedSecret = OrvCore::HXSettings::REQUEST_SIGNING_SECRET;
    // Declared before the world and so destroyed after it: the server is still there while the
    // client objects are torn down.
    Testing::TestDevserver server;
    Engine::Testing::World world;
    // Not owned; the component belongs to the world's scene.
    OrvCore::KQMultiplayer* bus = nullptr;
    FightCardTestFeature feature;
};

TEST_F(FeatureRequestTest, ASignedRequestReachesTheServerAndItsReplyTheHandler) {
    JoinController controller(&feature);
    Engine::Json::Object parameters;
    parameters["loadout"] = 2;
    parameters["fight_card_id"] = "FC_Sample";

    // This first request has no callback and names no awaited message. It is made for the returned
    // operation, whose URL and payload can be inspected before a frame has been stepped.
    std::shared_ptr<OrvCore::RJServerOp> op =
        controller.RequestFromServer("join_fight_card", &parameters, nullptr);
    ASSERT_NE(op, nullptr);
    auto* post = dynamic_cast<OrvCore::RJServerOpPostJson*>(op.get());
    ASSERT_NE(post, nullptr);
    std::string url = server.Url();
    url += "/quest_team_matchups/join_fight_card/";
    EXPECT_EQ(post->url(), url);
    // The caller's parameters, then the nonce and the signature over everything before it.
    ASSERT_TRUE(post->payload().contains("unique_nonce"));
    ASSERT_TRUE(post->payload().contains("signature"));
    // An HMAC-SHA256 digest has 32 bytes, and Base64 turns each started group of 3 into 4
    // characters: 11 groups give 44, padding included.
    EXPECT_EQ(post->payload().at("signature").as_string().size(), 44u);
    // Nonce and signature go into a copy, so the caller's object still has its two entries and can
    // be passed again below.
    EXPECT_TRUE(parameters.size() == 2 && !parameters.contains("signature"));
    EXPECT_FALSE(op->Completed());

    bool called = false;
    bool success = false;
    // The last argument names the message the bus must wait for. The callback writes to locals by
    // reference, so the test has to see it run before returning.
    controller.RequestFromServer(
        "join_fight_card", &parameters,
        [&](bool ok, const Engine::Json::Object*) {
            called = true;
            success = ok;
        },
        std::string("join_fight_card"));
    // The block is in place as soon as the request is made, before any frame is stepped.
    EXPECT_TRUE(bus->IsBlocked());
    EXPECT_EQ(bus->BlockedTillMessage(), "quest_team_matchups/join_fight_card");
    ASSERT_TRUE(StepUntil([&] { return called; }));
    EXPECT_TRUE(success);
    // An empty optional is unequal to any string, so this also fails when the handler never ran.
    EXPECT_EQ(controller.handledType, "quest_team_matchups/join_fight_card");
    EXPECT_FALSE(controller.failed);
    EXPECT_EQ(controller.joinedCard, "FC_Sample");
    EXPECT_FALSE(bus->IsBlocked());
}

// Without a session nothing is sent, and the caller is told the request failed rather than left
// waiting for a reply that never comes.
TEST_F(FeatureRequestTest, WithoutASessionTheCallerHearsOfTheFailure) {
    JoinController controller(&feature);
    // Takes the session out of its manager and puts it back on scope exit, even when an ASSERT
    // returns early. TearDown then finds the session again and can forget it.
    struct SessionAside {
        std::unique_ptr<Session> kept = std::move(SessionManager::Instance()->session);
        ~SessionAside() { SessionManager::Instance()->session = std::move(kept); }
    } aside;
    ASSERT_EQ(HXServer::ForCurrentSession(), nullptr);
    // Tells "not called yet" from "called with false", which a plain bool could not.
    std::optional<bool> success;
    Engine::LogCapture log;
    controller.RequestFromServer(
        "join_fight_card", nullptr, [&](bool ok, const Engine::Json::Object*) { success = ok; },
        std::string("join_fight_card"));
    // A message to await was named, but since nothing went out the bus must not block on it.
    EXPECT_FALSE(bus->IsBlocked());
    ASSERT_TRUE(StepUntil([&] { return success.has_value(); }));
    EXPECT_FALSE(*success);
    EXPECT_TRUE(log.Contains("No session to send quest_team_matchups/join_fight_card with"));
}

TEST_F(FeatureRequestTest, ABadSignatureIsRefusedWithTheAwaitedMessage) {
    // The client signs with this value, so its signature no longer matches the one the server
    // works out. TearDown restores the setting.
    OrvCore::HXSettings::REQUEST_SIGNING_SECRET = "not the server's secret";
    JoinController controller(&feature);
    bool called = false;
    // Starts as true, so that false can only have come from the callback.
    bool success = true;
    Engine::LogCapture log;
    controller.RequestFromServer(
        "join_fight_card", nullptr,
        [&](bool ok, const Engine::Json::Object*) {
            called = true;
            success = ok;
        },
        std::string("join_fight_card"));
    ASSERT_TRUE(StepUntil([&] { return called; }));
    EXPECT_FALSE(success);
    // The refusal arrives under the awaited message's name with an error code. That is why the
    // handler still runs and the bus is released, while no card is taken over.
    EXPECT_TRUE(controller.failed);
    EXPECT_TRUE(controller.joinedCard.empty());
    EXPECT_TRUE(log.Contains("Error Code-34 : quest_team_matchups/join_fight_card"));
    EXPECT_FALSE(bus->IsBlocked());
}

// The controller has no handler for this message and the request awaits none, so the outcome is
// read from the response the bus keeps by name.
TEST_F(FeatureRequestTest, AnUnscriptedOperationAnswersNotFound) {
    JoinController controller(&feature);
    bool called = false;
    bool success = true;
    controller.RequestFromServer(
        "exit_fight_card", nullptr,
        [&](bool ok, const Engine::Json::Object*) {
            called = true;
            success = ok;
        },
        std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return called; }));
    EXPECT_FALSE(success);
    const OrvCore::KQMessageResponse* response = bus->GetMessageResponse("quest_team_matchups/exit_fight_card");
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->errorCode, -2901);
}

// Keys sorted by character code, each followed by its value, then the nonce; HMAC-SHA256 in
// Base64 with "-" and "_"; a non-ASCII character signs as "?". The expected values were computed
// with an independent HMAC implementation.
TEST(RequestSigning, SignatureOfAForm) {
    struct Case {
        const char* form;
        const char* nonce;
        const char* signature;
    };
    // By the rule above, the text signed for the second form begins
    // "book_id3difficulty2league_idL1", although its keys are written in another order and two of
    // the values are numbers.
    const Case cases[] = {
        {R"({"name": "Ann", "unique_nonce": "U"})", "N", "b9BHQ7DT5d4g3kZQQAvqV1wZ7511TfDYX9vJZpN-zW0="},
        {R"({"league_id": "L1", "difficulty": 2, "book_id": 3, "unique_nonce": "U", "signature": "old"})", "",
         "uzdvzNZPP3BTmvwFoMq-E5GyDi2hUcGN1oziHBwgtx0="},
        {R"({"name": "Jös", "unique_nonce": "U"})", "", "qbjMMM_q_fViNpjtDxigHNZiLeJ2k1A7TLDEGAIDbzc="},
    };
    for (const Case& c : cases) {
        const Engine::Json::Object form = Engine::Json::Parse(c.form).as_object();
        EXPECT_EQ(HXServer::ComputeSignature(form, c.nonce, "secret"), c.signature) << c.form;
    }
    Engine::Json::Object form;
    form["name"] = "Ann";
    // Signing writes the nonce into the form itself and returns the signature.
    const std::string first = HXServer::SignDictionary(form, "N", "secret");
    // Copied out, because the second signing overwrites the entry.
    const std::string nonce(form.at("unique_nonce").as_string());
    EXPECT_EQ(nonce.size(), 36u);
    // The signature covers the nonce just added, so computing it again over the changed form gives
    // the same text.
    EXPECT_EQ(first, HXServer::ComputeSignature(form, "N", "secret"));
    // Every signing draws a new nonce.
    HXServer::SignDictionary(form, "N", "secret");
    EXPECT_NE(std::string(form.at("unique_nonce").as_string()), nonce);
}

// The reply envelope as the bus reads it: messages first, the caller's data, the caller last.
TEST_F(FeatureRequestTest, ReplyEnvelope) {
    // The last two fields are expectations: the flag passed to the callback, and whether its data
    // object holds "k".
    struct Case {
        const char* body;
        int status;
        bool success;
        bool data;
    };
    // In the first row the named message goes to the controller, while the entry headed 1000
    // brings the caller's {"k": 1}. In the second, code -40 on a single message fails the whole
    // reply despite status 200 and "success": true. An empty list still succeeds, only without
    // data.
    const Case cases[] = {
        {R"({"success": true, "data": [["quest_team_matchups/join_fight_card", 0, {"fight_card_id": "A"}], [1000, 0, {"k": 1}]]})",
         200, true, true},
        {R"({"success": true, "data": [["quest_team_matchups/join_fight_card", -40]]})", 200, false, false},
        {R"({"success": true, "data": "success"})", 200, true, false},
        // An acknowledgement is only a success with status 200 and "success": true.
        {R"({"success": true, "data": "success"})", 500, false, false},
        {R"({"success": false, "data": "success"})", 200, false, false},
        {R"({"success": false, "error": "Network error"})", 503, false, false},
        {R"({"data": [["quest_team_matchups/join_fight_card", 0]]})", 200, false, false},
        {R"({"success": true, "data": []})", 200, true, false},
    };
    JoinController controller(&feature);
    std::vector<std::string> critical;
    const auto token = OrvDebug::AddCriticalMessageRecieved(
        [&](const std::string& condition, const std::string&, OrvDebug::CriticalLogType) {
            critical.push_back(condition);
        });
    for (const Case& c : cases) {
        int calls = 0;
        // Starts as the opposite of the expected value, so a callback that never runs fails the
        // comparison.
        bool success = !c.success;
        bool gotData = false;
        auto handler =
            Multiplayer::Multiplayer::GetMessageHandler([&](bool ok, const Engine::Json::Object* data) {
                ++calls;
                success = ok;
                gotData = data && data->contains("k");
            });
        // The handler gets a pointer into this value, which therefore has to live past
        // ProcessQueues.
        auto reply = Engine::Json::Parse(c.body);
        handler(&reply.as_object(), c.status);
        // Delivers what the handler queued; the callback is checked only after this.
        bus->ProcessQueues();
        EXPECT_EQ(calls, 1) << c.body;
        EXPECT_EQ(success, c.success) << c.body;
        EXPECT_EQ(gotData, c.data) << c.body;
    }
    // Removed before the ASSERT below, which could leave the test early with a listener still
    // pointing at the local vector.
    OrvDebug::RemoveCriticalMessageRecieved(token);
    // The canned failure and the reply without "success" are reported; well-formed ones are not.
    ASSERT_EQ(critical.size(), 2u);
    EXPECT_EQ(critical[0],
              "server response data was not in expected format, should be object list: Network error");
}

} // namespace
