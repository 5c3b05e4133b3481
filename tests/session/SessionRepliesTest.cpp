// The session's parked replies, its login polling and failure lines, the older per-player
// replies, the feature-gate posts and the after-login load queue against the devserver.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Files.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/web/HXWebFileServer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/SessionServices.h"
#include "session/economy/CurrencyManager.h"
#include "social/PubNubManager.h"
#include "support/TestDevserver.h"

namespace {

// The default empty text makes a reply that has a status but no body, which is how the tests write
// a failed or body-less server answer.
OrvCore::RJWebFileResponse FileReply(int status, std::string text = {}) {
    OrvCore::RJWebFileResponse response;
    response.StatusCode = status;
    response.Data = std::move(text);
    return response;
}

// The text must hold a JSON object, because as_object is called straight on the parsed value; a
// list or a bare number does not fit here.
Engine::Json::Object Parsed(const char* text) {
    return Engine::Json::Parse(text).as_object();
}

// ---- without a server ------------------------------------------------------------------------------

class SessionReplies : public ::testing::Test {
protected:
    // The login-failure event is static and outlives a session. A handler left on it would hold
    // references to the locals of a finished test and be called from the next one.
    void TearDown() override { Session::OnSessionUserLoginFail().Clear(); }
    // Declared before the session, so it is built first and destroyed last; the session is never
    // without its world.
    Engine::Testing::World world;
    Session session;
};

// Replies are parked by name, one place per name. A later JSON reply overwrites the earlier one,
// and the warning prints the value that was lost, so here {"n":1} is logged and 2 is what comes
// out.
TEST_F(SessionReplies, ASecondJsonReplyReplacesTheFirstWithAWarning) {
    Engine::LogCapture log;
    session.AddAsyncResponse("getThing", Parsed(R"({"n": 1})"));
    EXPECT_FALSE(log.Contains("Warning: got second async response"));
    session.AddAsyncResponse("getThing", Parsed(R"({"n": 2})"));
    EXPECT_TRUE(
        log.Contains(R"(Warning: got second async response for getThing; Existing value was: {"n":1})"));
    const auto taken = session.CheckAsyncRequest("getThing");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->at("n").as_int64(), 2);
    EXPECT_FALSE(session.CheckAsyncRequest("getThing")); // taken means removed
    // A responder parks what it is handed, and no reply at all as the network error.
    session.AsyncResponder("lost")(nullptr, 0);
    // The network error is an ordinary JSON reply that HXServer can recognise, so code that takes
    // a parked reply needs no separate path for an answer that never came.
    const auto lost = session.CheckAsyncRequest("lost");
    ASSERT_TRUE(lost);
    EXPECT_TRUE(HXServer::IsNetworkError(&*lost));
}

// The two inputs act on different log lines. The reply's error text decides the "Is it a Network
// Error?" part, while the subscription alone decides the closing line. So a "refused" reply with
// no subscriber still ends in "User Login failed due network error".
TEST_F(SessionReplies, AFailedLoginSaysWhetherAnyoneHearsOfIt) {
    // A lost reply fails at once like a refusal: the connect screen's retry is the way on.
    const struct {
        bool subscribed;
        const char* reply;
        const char* error;
        const char* networkError;
        const char* line;
    } cases[] = {
        {true, R"({"success": false, "error": "refused"})", "refused", "False",
         "OnSessionUserLoginFail event subscribed to, calling event."},
        {false, R"({"success": false, "error": "refused"})", "refused", "False",
         "User Login failed due network error"},
        {true, R"({"success": false, "error": "Network error"})", "Network error", "True",
         "OnSessionUserLoginFail event subscribed to, calling event."},
        {false, R"({"success": false, "error": "Network error"})", "Network error", "True",
         "User Login failed due network error"},
    };
    for (const auto& c : cases) {
        // Each case gets its own session, so a failed login cannot colour the next one.
        Session login;
        int raised = 0;
        if (c.subscribed) {
            // The handler refers to this round's counter, so the event has to be cleared before
            // the round ends.
            Session::OnSessionUserLoginFail().Subscribe([&] { ++raised; });
        }
        // A new capture for each case, because several cases expect the same line and an earlier
        // one would satisfy the check.
        Engine::LogCapture log;
        login.AddAsyncResponse(Session::USER_LOGIN, Parsed(c.reply));
        login.OnUpdate();
        EXPECT_TRUE(
            log.Contains(std::string("gcAuth call returned successfully, but success was FALSE.  Error: '") +
                         c.error + "'.  Is it a Network Error? " + c.networkError))
            << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_EQ(raised, c.subscribed ? 1 : 0);
        EXPECT_FALSE(login.PlayerIsLoggedIn());
        EXPECT_FALSE(login.IsLoggedIn());
        Session::OnSessionUserLoginFail().Clear();
    }
}

// Two separate questions are checked here: PlayerIsLoggedIn is true as soon as the player exists,
// IsLoggedIn only when the login has run to its end. Code that needs the finished login must ask
// the second.
TEST_F(SessionReplies, ALoginReplyWithoutDataMakesThePlayerAndTheLoginEndsOneFrameLater) {
    session.AddAsyncResponse(
        Session::USER_LOGIN,
        Parsed(R"({"user_id": "P7", "is_new": false, "session_token": "tok", "country_code": "DE"})"));
    // This frame takes the parked reply, makes the player from user_id and passes on the token and
    // the country, but leaves the login itself open.
    session.OnUpdate();
    ASSERT_TRUE(session.PlayerIsLoggedIn());
    EXPECT_EQ(session.ThePlayer()->playerId, "P7");
    EXPECT_FALSE(session.IsLoggedIn());
    // The token and the country are static on KQMultiplayer, so they can be read here although no
    // such component exists in this test.
    EXPECT_EQ(OrvCore::KQMultiplayer::sessionToken, "tok");
    EXPECT_EQ(OrvCore::KQMultiplayer::country_code, "DE");
    // The file holds the player id behind a "p_" prefix, so P7 is stored as p_P7.
    EXPECT_EQ(Engine::Files::ReadAllText(Player::LAST_PLAYED_FILE()), "p_P7");
    session.OnUpdate();
    EXPECT_TRUE(session.IsLoggedIn());
}

// These replies are file responses with a status and raw text, parked separately from the JSON
// ones. The session takes them in OnUpdate and puts the outcome on the attached game.
TEST_F(SessionReplies, OlderPerPlayerRepliesLandOnTheGame) {
    session.AttachGame(std::make_unique<Game>());
    // The session owns the game from here on; the reference is good for as long as the session
    // keeps it.
    Game& game = *session.TheGame();
    Engine::LogCapture log;
    // Parking a reply must turn AccessDone off and the next frame must turn it on again. Checking
    // both sides shows that it was this reply that the frame handled, not one left from an earlier
    // call.
    const auto take = [&](const char* key, OrvCore::RJWebFileResponse response) {
        session.AddAsyncFileResponse(key, response);
        EXPECT_FALSE(game.AccessDone()) << key;
        session.OnUpdate();
        EXPECT_TRUE(game.AccessDone()) << key;
    };

    // android_version is preferred over version when both are there: the result is 2.5.1, not 9.0.
    // The address for the update comes from the same reply.
    take(Session::GET_SERVERVERSION,
         FileReply(200,
                   R"({"android_version": "2.5.1", "version": "9.0", "android_url": "https://store/app"})"));
    EXPECT_EQ(game.MyServerVersion().ToString(), "2.5.1");
    EXPECT_EQ(session.UpdateUrl(), "https://store/app");
    // Without android_version the plain version counts, and the connectivity test sets the same
    // server version as the version request does.
    take(Session::TEST_CONNECTIVITY, FileReply(200, R"({"version": "3.1"})"));
    EXPECT_EQ(game.MyServerVersion().ToString(), "3.1");
    // The two failures stay apart: a 200 whose body cannot be parsed gives 1.0, while an error
    // status such as 503 gives 0.0.
    take(Session::GET_SERVERVERSION, FileReply(200, "not json"));
    EXPECT_EQ(game.MyServerVersion().ToString(), "1.0");
    take(Session::TEST_CONNECTIVITY, FileReply(503));
    EXPECT_EQ(game.MyServerVersion().ToString(), "0.0");

    // The user info is kept as the text that arrived, not as parsed JSON, so the comparison is on
    // the exact characters.
    take(Session::GET_USERINFO, FileReply(200, R"({"name": "me"})"));
    EXPECT_EQ(game.MyUserInfo(), R"({"name": "me"})");
    EXPECT_TRUE(log.Contains("Server returned success (getUserInfo). Loading from network response"));
    // A failed request does not keep the earlier info; it is replaced by a small error object that
    // readers can still parse.
    take(Session::GET_USERINFO, FileReply(500));
    EXPECT_EQ(game.MyUserInfo(), R"({"error":"no data"})");
    EXPECT_TRUE(log.Contains("Server returned status 500. Nothing we can do...."));

    take(Session::DELETE_GAME, FileReply(200));
    EXPECT_TRUE(log.Contains("Server returned success (delete game)."));

    // The message walk: each reply drops the id it answered; the last one marks the list loaded.
    game.MyMessagesList() = {"m1"};
    // The reply's text is added to the messages and m1 leaves the list of ids. That was the last
    // id, so the list counts as loaded in the same frame.
    take(Session::GET_MESSAGE, FileReply(200, "first"));
    EXPECT_EQ(game.MyMessages(), std::vector<std::string>{"first"});
    EXPECT_TRUE(game.MyMessagesList().empty());
    EXPECT_TRUE(session.IsMessagelistLoaded());

    // Two file replies under one name before a frame: the later one is processed, once.
    session.AddAsyncFileResponse(Session::GET_USERINFO, FileReply(200, "old"));
    session.AddAsyncFileResponse(Session::GET_USERINFO, FileReply(200, "new"));
    session.OnUpdate();
    EXPECT_EQ(game.MyUserInfo(), "new");
}

// Each status raises exactly one of the four dialog flags. Of the statuses tried only 200 is a
// success: 201 asks for the failed dialog, 412 for the reload dialog, and both 500 and 0 for the
// network one. All of them end the access, so nobody waits on a failed save.
TEST_F(SessionReplies, TheOlderSaveOutcomeSetsItsFlags) {
    const struct {
        int status;
        bool success, failed, reload, networkDown;
    } cases[] = {
        {200, true, false, false, false}, {201, false, true, false, false}, {412, false, false, true, false},
        {500, false, false, false, true}, {0, false, false, false, true},
    };
    for (const auto& c : cases) {
        // A new game for each status, since the flags live on the game and would carry over from
        // the case before.
        Game game;
        game.saveCBHandler(FileReply(c.status));
        EXPECT_EQ(game.needsSaveSuccessfulDialog, c.success) << c.status;
        EXPECT_EQ(game.needsSaveFailedDialog, c.failed) << c.status;
        EXPECT_EQ(game.needsReloadErrorDialog, c.reload) << c.status;
        EXPECT_EQ(game.needsNetworkDownErrorDialog, c.networkDown) << c.status;
        EXPECT_TRUE(game.AccessDone()) << c.status;
    }
    // A success after a 412 clears the reload flag.
    Game game;
    // The 412 raises the reload flag first, so that there is something for the 200 to take back.
    game.saveCBHandler(FileReply(412));
    game.saveCBHandler(FileReply(200));
    EXPECT_FALSE(game.needsReloadErrorDialog);
    // No data: nothing is sent.
    Engine::LogCapture log;
    // An empty optional means there is no game data; the call ends at the log line.
    game.SaveToServer(session, std::nullopt);
    EXPECT_TRUE(log.Contains("Null gameData, not saving"));
}

// What belongs to one player is told apart from what is shared. The cache directory is asked of a
// player object, while the last-played file and the texture directory come from static methods and
// are the same for everyone. Destroying P9's cache removes its own directory and both shared
// items.
TEST_F(SessionReplies, TheCacheOfAPlayerGoesWithItsLastPlayerFileAndTheTextures) {
    Player player("P9", false);
    player.SaveLocally();
    Engine::Files::WriteAllText(player.CacheFile("lastETag"), "\"e\"");
    std::filesystem::create_directories(Player::LOCAL_TEXTURE_CACHE_DIRECTORY());
    // A second player with a directory of its own shows that the removal stops at P9's directory
    // and does not take the neighbours along.
    Player other("P10", false);
    std::filesystem::create_directories(other.CacheDir());
    Game::DestroyCache(&player);
    EXPECT_FALSE(std::filesystem::exists(player.CacheDir()));
    EXPECT_FALSE(std::filesystem::exists(Player::LAST_PLAYED_FILE()));
    EXPECT_FALSE(std::filesystem::exists(Player::LOCAL_TEXTURE_CACHE_DIRECTORY()));
    EXPECT_TRUE(std::filesystem::exists(other.CacheDir()));
}

TEST_F(SessionReplies, APlayerRecordReadsBackFromItsFile) {
    // Made as a new player on purpose: only then does reading back false show that the flag was
    // changed on the way to the file.
    const Player player("P3", true);
    const std::string path = world.persistentPath() + "/player.json";
    Engine::Files::WriteAllText(path, Engine::Json::Write(player.ToDict()));
    const auto read = Player::LoadFromFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->playerId, "P3");
    EXPECT_FALSE(read->isNew); // the record is written as a returning player
    // A missing file gives an empty result, so a caller has to test it before use.
    EXPECT_FALSE(Player::LoadFromFile(world.persistentPath() + "/missing.json"));
}

// A handler is stored under its request id and used up by the first message that names it. The
// second r1 message therefore finds nobody and is only logged, and its "b" never reaches the list.
TEST_F(SessionReplies, PlatformRepliesReachTheirHandlerOnce) {
    std::vector<std::string> seen;
    session.registerExternalCallback("r1", [&](const Engine::Json::Object* data, int status) {
        seen.push_back(std::string(data->at("v").as_string()) + " " + std::to_string(status));
    });
    Engine::LogCapture log;
    session.onExternalMessage(R"({"requestId": "r1", "data": {"v": "a"}})");
    session.onExternalMessage(R"({"requestId": "r1", "data": {"v": "b"}})");
    // The message carries no status of its own; the handler is given 200.
    EXPECT_EQ(seen, std::vector<std::string>{"a 200"});
    EXPECT_TRUE(log.Contains("No handler found for id: r1"));
    session.registerExternalCallback("r2", [&](const Engine::Json::Object*, int) { seen.push_back("r2"); });
    // The data is a list where an object is expected, so r2 is not called at all. The list of seen
    // values stays at the one entry from r1.
    session.onExternalMessage(R"({"requestId": "r2", "data": [1]})");
    EXPECT_TRUE(log.Contains("Callback result is not a Dictionary<string, object>"));
    EXPECT_EQ(seen.size(), 1u);
}

// The end of the queue is final. A step offered afterwards is logged and dropped, and running the
// queue again does not revive it, so steps have to be added before the queue runs out.
TEST_F(SessionReplies, ALoadStepAddedAfterTheQueueEndedIsRefused) {
    session.ProcessNextServerLoadAction(false, nullptr); // an empty queue ends at once
    ASSERT_TRUE(session.IsGetResourceDone);
    Engine::LogCapture log;
    bool ran = false;
    session.AddServerLoadAction([&](OrvCore::MessageCallback) { ran = true; });
    session.ProcessNextServerLoadAction(false, nullptr);
    EXPECT_TRUE(log.Contains("cannot add a new load step, get resource is already done."));
    EXPECT_FALSE(ran);
}

TEST(FramerateWatcher, AveragesOverHalfSecondWindows) {
    Session::FramerateWatcher watcher;
    // 0.1 s frames at full speed: the window closes on the sixth frame (0.6 s > 0.5 s).
    for (int i = 0; i < 5; ++i) {
        watcher.Update(0.1f, 1.0f);
    }
    // Five frames make 0.5 s, which does not yet exceed the window, so the rate still has its
    // starting value of 0.
    EXPECT_EQ(watcher.Framerate(), 0.0f);
    watcher.Update(0.1f, 1.0f);
    // Six frames in 0.6 s make 10 per second.
    EXPECT_NEAR(watcher.Framerate(), 10.0f, 1e-3);
    // At half the time scale the same frames read as half the rate.
    for (int i = 0; i < 6; ++i) {
        watcher.Update(0.1f, 0.5f);
    }
    // The sixth frame above closed its window and a new one began, so six more frames close the
    // second. Its value replaces the 10 instead of being averaged with it.
    EXPECT_NEAR(watcher.Framerate(), 5.0f, 1e-3);
}

// Decrypt is handed only the masked text and fetches the mask itself. Reading back works only
// because the mask stays the same between calls; a newly drawn one would make earlier files
// unreadable.
TEST(GameCrypto, MaskedTextReadsBackWithTheStoredMask) {
    Engine::Testing::World world;
    const std::string path = world.persistentPath() + "/masked.txt";
    ASSERT_TRUE(Game::GameCrypto::EncryptAndSave(path, "{\"coins\": 5}", true));
    const std::string masked = Engine::Files::ReadAllText(path);
    EXPECT_EQ(masked.find("coins"), std::string::npos);
    EXPECT_EQ(Game::GameCrypto::Decrypt(masked), "{\"coins\": 5}");
    EXPECT_EQ(Game::GameCrypto::GetMask(), Game::GameCrypto::GetMask()); // kept, not drawn again
    // Text that was never masked gives an empty result, which a caller can tell from a decrypted
    // empty file.
    EXPECT_EQ(Game::GameCrypto::Decrypt("!!! not masked"), std::nullopt);
}

// ---- against the devserver -------------------------------------------------------------------------

// Segmentation whose gates the test sets.
class FakeSegmentation : public SessionServices {
public:
    // Returns a reference to the public list, so a test can change the gates between two calls and
    // the session sees the new ones the next time it asks.
    const std::vector<std::string>& FeatureGates() override { return gates; }
    std::vector<std::string> gates;
};

// Runs a real session against a local devserver. The journey log records the requests that go out,
// and the server's store shows what arrived, so tests can check both ends.
class SessionServerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Init(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::SetServerUrl(server.Url());
        // Remembered for TearDown. The fake is a member of this fixture, and leaving it installed
        // would leave a pointer to a destroyed object.
        previousServices = &SessionServices::Current();
        SessionServices::Install(&segmentation);
        // This only registers how the scene is built; the objects come into being at LoadSceneNow,
        // after the server address and the segmentation are in place.
        world.AddScene("Client", [](Engine::Scene&) {
            auto* root = Engine::GameObject::Create("Client");
            root->AddComponent<OrvCore::KQMultiplayer>();
            root->AddComponent<PubNubManager>();
            root->AddComponent<CurrencyManager>();
            root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
        });
        world.LoadSceneNow("Client");
        // A plain pointer for the tests' convenience; the SessionManager component owns the
        // session.
        session = SessionManager::Instance()->session.get();
        token = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { journey.push_back(line); });
        // Signed in as the devserver's first player.
        std::optional<bool> ok;
        // The optional tells "no answer yet" from an answer, so the wait ends on the reply itself
        // and not on a fixed number of frames.
        session->Auth().AuthUser(
            *session, [&](const Engine::Json::Object* dict, int) { ok = dict != nullptr; }, "device-q", "",
            "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return ok.has_value(); }));
        // Drops the lines of the sign-in, so that the tests count only requests of their own.
        journey.clear();
    }
    void TearDown() override {
        // The listener writes into this fixture's journey list through its this pointer, so it has
        // to go before the fixture does.
        Engine::Journey::lineLogged().Unsubscribe(token);
        SessionServices::Install(previousServices);
        OrvCore::HXSettings::SetServerUrl(savedUrl);
    }
    // Compares whole lines, so the path must be given exactly, with its closing slash; a longer
    // path that begins the same is not counted.
    long Requests(const std::string& path) const {
        return std::count(journey.begin(), journey.end(), "request " + path);
    }

    // Read while the fixture is being constructed, before SetUp points the settings at the
    // devserver, so TearDown can restore the earlier address.
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    FakeSegmentation segmentation;
    SessionServices* previousServices = nullptr;
    Engine::Testing::World world;
    Session* session = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token{};
};

// While a post is under way, further changes are only noted, and when it ends a single new post
// carries whatever the gates are then. Here "a" goes out first, "a,b" is never sent, and "a,b,c"
// goes second.
TEST_F(SessionServerRoad, GateChangesDuringAPostLeaveAsOneMorePostWithTheLatestGates) {
    // Before there is a player nothing is posted.
    Engine::LogCapture log;
    // SetUp signed in through Auth with a callback of its own, so the session holds no player yet
    // and the update is refused.
    session->OnFeatureGatesUpdated();
    EXPECT_TRUE(log.Contains("updating feature gates, but player isn't logged in yet!"));
    EXPECT_EQ(Requests("kq_multiplayer/gates/"), 0);
    EXPECT_FALSE(session->FeatureGatesPostedToServer);

    session->player = std::make_unique<Player>("P1", true);
    segmentation.gates = {"a"};
    session->OnFeatureGatesUpdated();
    segmentation.gates = {"a", "b"};
    session->OnFeatureGatesUpdated();
    segmentation.gates = {"a", "b", "c"};
    session->OnFeatureGatesUpdated();
    // Repeated with unchanged gates, this call must not add a post of its own.
    session->OnFeatureGatesUpdated();
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] {
        return server.Store().Get("feature_gates:P1") == std::optional<std::string>("a,b,c");
    }));
    // Extra frames after the gates have arrived give an unwanted third post the time to show up
    // before the requests are counted.
    for (int i = 0; i < 30; ++i) {
        world.Step();
    }
    EXPECT_EQ(Requests("kq_multiplayer/gates/"), 2);
    EXPECT_TRUE(session->FeatureGatesPostedToServer);
}

TEST_F(SessionServerRoad, TheLoadQueueRunsItsStepsInOrderOneAfterAnother) {
    session->player = std::make_unique<Player>("P1", true);
    std::vector<std::string> requestsBeforeLastStep;
    // This step takes a snapshot of the requests made before its turn. It must call done, because
    // the queue moves on only when a step reports back.
    session->AddServerLoadAction([&](OrvCore::MessageCallback done) {
        requestsBeforeLastStep = Testing::LinesOfKind(journey, "request ");
        done(true, nullptr);
    });
    session->StartServerLoadActions();
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return session->IsGetResourceDone; }));
    std::erase(requestsBeforeLastStep, "pve/progress/"); // the campaign's own step, when registered
    const std::vector<std::string> expected = {
        "qf_userdata/get_all_user_currency/", "qf_userdata/get_user_xp/",
        "qf_userdata/get_all_user_posters/",  "weapons/owned/",
        "kq_multiplayer/superstars/get/",     "offers/get_offers/",
        "kq_multiplayer/get_player_profile/",
    };
    // Whole lists are compared, so a missing, extra or reordered request fails the test, not only
    // a wrong one.
    EXPECT_EQ(requestsBeforeLastStep, expected);
}

// A 404 for the save is not an error but the sign of a player without a record. The session starts
// a new game, forgets the e-tag, marks the login as completed and then runs the load queue.
TEST_F(SessionServerRoad, ASaveThatTheServerDoesNotHaveStartsAFreshOneAndTheQueue) {
    Engine::GameObject::Create("Holder")->AddComponent<PlayerInfoScript>();
    session->player = std::make_unique<Player>("P1", true);
    session->PlayerID = "P1";
    session->AttachGame(std::make_unique<Game>());
    session->WebFileServer().SetPlayerInfo("P1", session->ThePlayer()->CacheDir());
    std::filesystem::create_directories(session->ThePlayer()->CacheDir());
    // Planted so that its removal can be seen; an e-tag for a record the server does not have
    // would be of no use to later requests.
    session->WebFileServer().SaveETag("\"stale\"");
    // The flag is static, so it is cleared here to make sure that the true below comes from this
    // load, and cleared again at the end for the tests that follow.
    SessionManager::loginCompletedWithoutError = false;
    Engine::LogCapture log;
    session->LoadGameFromNetwork(); // the devserver keeps no record for a player yet: 404
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return session->IsGetResourceDone; }));
    EXPECT_TRUE(log.Contains("Server returned status 404. Loading from local data"));
    EXPECT_TRUE(log.Contains("Initializing new game"));
    EXPECT_EQ(session->WebFileServer().ReadETag(), std::nullopt);
    EXPECT_TRUE(SessionManager::loginCompletedWithoutError);
    EXPECT_FALSE(session->SavedStateFailed());
    // The request belongs to the load queue, so a count of one shows that the queue was started,
    // and only once.
    EXPECT_EQ(Requests("qf_userdata/get_all_user_currency/"), 1);
    SessionManager::loginCompletedWithoutError = false;
}

} // namespace

namespace {

TEST_F(SessionServerRoad, TheOlderSaveAndDeleteReachTheServer) {
    session->player = std::make_unique<Player>("P1", true);
    session->PlayerID = "P1";
    session->AttachGame(std::make_unique<Game>());
    session->WebFileServer().SetPlayerInfo("P1", session->ThePlayer()->CacheDir());
    std::filesystem::create_directories(session->ThePlayer()->CacheDir());
    SessionManager* manager = SessionManager::Instance();

    // Kept with its callback: the frame that takes the server's answer runs it.
    int saved = 0;
    // This save goes through the manager with a callback, whereas the one further down is called
    // on the game itself and is followed through AccessDone and the dialog flags.
    manager->SaveToServer(std::string(R"({"PlayerName": "me", "GP": 3})"), [&] { ++saved; });
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return saved == 1; }));
    EXPECT_TRUE(server.Store().Get("older_game:P1"));

    // The holder's own save naming an e-tag the record no longer has: the server refuses it.
    Game& game = *session->TheGame();
    session->WebFileServer().SaveETag("\"stale\"");
    game.SaveToServer(*session, std::string(R"({"PlayerName": "me"})"));
    // The access must be open right after the call; otherwise the wait below could end at once on
    // the state left by the first save.
    ASSERT_FALSE(game.AccessDone());
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return game.AccessDone(); }));
    EXPECT_TRUE(game.needsReloadErrorDialog);
    EXPECT_FALSE(game.needsSaveSuccessfulDialog);

    // Deleted on the server, the player's game is gone: a second delete finds nothing.
    Engine::LogCapture log;
    manager->DeleteFromServer();
    ASSERT_TRUE(Testing::StepUntilServed(
        world, [&] { return log.Contains("Server returned success (delete game)."); }));
    EXPECT_FALSE(server.Store().Get("older_game:P1"));
    // The same log capture serves both deletes. That works because the two waits look for
    // different lines, so the first delete's success cannot end the second wait.
    manager->DeleteFromServer();
    ASSERT_TRUE(Testing::StepUntilServed(
        world, [&] { return log.Contains("Server returned status 404. Nothing we can do...."); }));
}

TEST(SessionManagerLogout, DropsTheSessionAndStartsOverAtTheVersionCheck) {
    Engine::Testing::World world;
    auto* manager = Engine::GameObject::Create("session")->AddComponent<SessionManager>();
    manager->session = std::make_unique<Session>();
    // Set to a later state first, so that the return to the version check is a visible change.
    manager->state = SessionManager::States::READY;
    manager->Logout();
    EXPECT_EQ(manager->theSession(), nullptr);
    EXPECT_EQ(manager->state, SessionManager::States::START_VERSION_CHECK);
    // The state is also given out as text, spelled like the enumerator.
    EXPECT_EQ(manager->NetState(), "START_VERSION_CHECK");
    EXPECT_TRUE(manager->IsSaveDone()); // nothing to wait for without a session
    EXPECT_EQ(manager->GetPlayerDataPath("x"), "");
}

} // namespace

namespace {

TEST_F(SessionServerRoad, TheSettingsArriveWithTheirEvent) {
    std::vector<Engine::Json::Object> heard;
    // The event is static and the listener refers to a local list, so it is unsubscribed by its
    // token once the settings are in.
    const auto listen = Session::OnServerSettingsLoaded().Subscribe(
        [&](const Engine::Json::Object& settings) { heard.push_back(settings); });
    session->GetServerSettingsAsync();
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return session->IsServerSettingsLoaded(); }));
    Session::OnServerSettingsLoaded().Unsubscribe(listen);
    // Exactly one event for one request, and what it carries equals what the getter returns
    // afterwards.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard.front().empty());
    EXPECT_EQ(heard.front(), session->GetServerSettings());
}

} // namespace
