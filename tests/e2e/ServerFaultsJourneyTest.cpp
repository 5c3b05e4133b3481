// The start-up road and the saved state through a fault-injecting relay between the client and
// the development server: a refusal answered 400, a login whose reply is lost, two devices of one
// player, a forced update and a saved state the client cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/OrvLocalization.h"
#include "devserver/FeatureRoutes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Json.h"
#include "server/bus/KQMultiplayer.h"
#include "session/KQDisconnectIndicator.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "support/FaultRelay.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/widgets/KQWaitIndicator.h"

#include "SessionClient.h"

namespace {

using E2e::ClientRun;

class ServerFaultsJourney : public E2e::SessionRunTest {
protected:
    static constexpr const char* kSave = "/kq_multiplayer/set_client_data/";

    // The popup of a text key, whether the language table was read by then or not.
    static bool PopupOf(const ClientRun& run, const char* key) {
        return run.Popup(key) || run.Popup(OrvCore::OrvLocalization::Get(key));
    }
    static int Count(const ClientRun& run, const std::string& prefix) {
        return int(std::count_if(run.journey.begin(), run.journey.end(),
                                 [&](const std::string& line) { return line.starts_with(prefix); }));
    }

    Testing::FaultRelay relay{server.Url()};
};

} // namespace

TEST_F(ServerFaultsJourney, ARefusedLoadStepReachesItsHandlerAndStartUpGoesOnToReady) {
    relay.Faults().Fail("/qf_userdata/get_user_xp/", 1, 400, R"({"success": false, "error": [[3050, -34]]})");
    ClientRun run(home, relay.Url());
    ASSERT_TRUE(run.StepUntilReady());
    EXPECT_TRUE(run.Journeyed("reply qf_userdata/get_user_xp/ 400"));
    EXPECT_TRUE(run.Journeyed("reply qf_userdata/get_user_xp/ -34"));
    EXPECT_EQ(relay.Seen("/qf_userdata/get_user_xp/"), 1); // not sent again
    EXPECT_EQ(Count(run, "popup "), 0);
}

TEST_F(ServerFaultsJourney, ALoginWhoseReplyIsLostGoesThroughTheConnectScreensReloadToTheSameAccount) {
    // The session gives up on a lost login reply at once; the connect screen offers its retry,
    // which reloads the game.
    relay.Faults().Cut("/account/newAuth/", 1);
    {
        ClientRun run(home, relay.Url());
        ASSERT_TRUE(run.StepUntil([&] { return run.ConnectionError(); }))
            << ::testing::PrintToString(run.journey);
        EXPECT_EQ(relay.Seen("/account/newAuth/"), 1); // not sent again by the session
        EXPECT_FALSE(run.Manager()->IsLoggedIn());
        OrvCore::QFAssetBundleDownloader::Instance()->PressButton();
        ASSERT_TRUE(run.StepUntil([&] { return ClientRun::Loaded("AppReloadScene"); }));
    }
    // The reloaded game logs in again: the server made the account on the lost login, and the
    // device gets that one back rather than a second.
    ClientRun again(home, relay.Url());
    ASSERT_TRUE(again.StepUntilReady());
    EXPECT_TRUE(again.Journeyed("login P1 returning"));
    EXPECT_EQ(server.Store().Get("accounts:count"), "1");
    EXPECT_EQ(OrvCore::KQMultiplayer::country_code, "US");
}

// The stored e-tag of the saved state names a record the server says is unchanged, yet the
// record is not kept on the device: the client drops the e-tag and asks again for the whole one.
TEST_F(ServerFaultsJourney, AnUnchangedSavedStateIsFetchedAgainWithoutItsETag) {
    const std::string fetch = "/kq_multiplayer/multiplayer_game/";
    struct Case {
        const char* what;
        int unchanged; // how many fetches the relay answers 304
        bool ready;    // the start-up reaches READY
    };
    const Case cases[] = {
        {"one 304: the refetch is served", 1, true},
        // A server that says "unchanged" to a fetch without an e-tag answers nothing: the client
        // stops after one refetch and shows the saved-state error instead of asking every frame.
        {"304 to the refetch as well", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::TestDevserver fresh;
        Testing::FaultRelay relaying(fresh.Url());
        relaying.Faults().Fail(fetch, c.unchanged, 304);
        const auto device = home / std::to_string(c.unchanged);
        // The fresh server's first account is P1; its cache folder holds the e-tag of a record
        // fetched on an earlier run.
        std::filesystem::create_directories(device / "p_P1");
        Engine::Files::WriteAllText((device / "p_P1" / "lastETag").string(), "\"stale\"");
        ClientRun run(device, relaying.Url());
        if (c.ready) {
            ASSERT_TRUE(run.StepUntilReady()) << ::testing::PrintToString(run.journey);
            EXPECT_FALSE(run.ConnectionError());
        } else {
            ASSERT_TRUE(run.StepUntil([&] { return PopupOf(run, "!!SAVED_GAME_UNREADABLE_TITLE"); }))
                << ::testing::PrintToString(run.journey);
            run.world.Step(30);
            EXPECT_FALSE(run.Manager()->IsReady());
        }
        EXPECT_EQ(relaying.SeenHeader(fetch, "If-None-Match"),
                  (std::vector<std::string>{"\"stale\"", "<none>"}));
    }
}

TEST_F(ServerFaultsJourney, AnOlderSnapshotArrivingAfterTheOtherDevicesSaveIsRefused) {
    ClientRun a(home, relay.Url());
    E2e::AddRunManagers();
    ASSERT_TRUE(a.StepUntilReady());
    const std::string player = a.Manager()->PlayerID();
    PlayerInfoScript* holder = PlayerInfoScript::Instance();
    // A's write waits at the relay while the other device logs in and saves.
    relay.Faults().Delay(std::chrono::minutes(10), kSave, 1);
    holder->SaveData.PVEProgressionData.OtherKeys()["TutorialsDone"] = Engine::Json::Array{"OnDeviceA"};
    holder->SaveQF();
    ASSERT_TRUE(a.StepUntil([&] { return relay.Seen(kSave) == 1; }));

    Testing::ScriptedDevice b(server.Port(), Devserver::ReadSigningSecret(Testing::TestDevserver::DataDir()));
    const auto login = b.Login(PlayerInfoScript::LoadPlayerName().value_or(""), "device-b-login");
    ASSERT_EQ(login.at("user_id").as_string(), player);
    const std::string progressOfB = R"({"by":"device B"})";
    const auto savedByB = b.Post(kSave, {{"client_data", progressOfB}, {"unique_nonce", "device-b-save"}});
    ASSERT_TRUE(savedByB && savedByB->status == 200);

    relay.Faults().Clear(); // A's snapshot goes on now
    // Another of A's requests may meet the newer login first and raise the prompt; the held
    // snapshot's refusal still arrives.
    ASSERT_TRUE(a.StepUntil([&] {
        return PopupOf(a, "!!MULTI_DEVICE_TITLE") && a.Journeyed("reply kq_multiplayer/set_client_data/ 400");
    })) << ::testing::PrintToString(a.journey);
    EXPECT_EQ(server.Store().Get("client_data:" + player), progressOfB);

    // After the prompt A writes nothing more. A request sent before the prompt may still be on
    // its way to the relay: the count is taken once every transfer has been answered, on real
    // time rather than frames (a loaded machine's relay may take longer than a few frames).
    const auto settled = [&] { return Engine::Http::PendingCount() == 0; };
    a.world.Step(30);
    ASSERT_TRUE(a.StepUntil(settled));
    const int saves = Count(a, "save client_data ");
    // The push channel's poll only reads, and its refused poll is retried on its own clock.
    const auto sent = [&] { return relay.Seen("/") - relay.Seen("/dev/push"); };
    const int requests = sent();
    holder->SaveQF();
    a.world.Step(30);
    ASSERT_TRUE(a.StepUntil(settled));
    EXPECT_EQ(Count(a, "save client_data "), saves);
    EXPECT_EQ(sent(), requests);
    EXPECT_EQ(server.Store().Get("client_data:" + player), progressOfB);
}

// A write the server refuses is neither tried again nor shown, and whoever waited for it keeps
// waiting; the next write carries the whole state and calls back only its own waiter.
TEST_F(ServerFaultsJourney, ARefusedWriteBackNeverCallsItsWaiter) {
    ClientRun run(home, relay.Url());
    ASSERT_TRUE(run.StepUntilReady());
    PlayerInfoScript* holder = PlayerInfoScript::Instance();
    const std::string player = run.Manager()->PlayerID();
    // Start-up writes too: the refusal is for the next write, which is this one once none is out.
    ASSERT_TRUE(run.StepUntil([&] { return !holder->IsSaveInFlight(); }));
    const int before = relay.Seen(kSave);
    relay.Faults().Fail(kSave, 1, 200, R"({"success": false})");
    int refusedCalls = 0;
    int savedCalls = 0;
    const int popups = Count(run, "popup ");
    holder->SaveQF([&] { ++refusedCalls; });
    ASSERT_TRUE(holder->IsSaveInFlight());
    ASSERT_TRUE(run.StepUntil([&] { return relay.Seen(kSave) > before && !holder->IsSaveInFlight(); }));
    run.world.Step(30);
    EXPECT_EQ(refusedCalls, 0);
    EXPECT_EQ(Count(run, "popup "), popups) << "not shown";

    holder->SaveData.PVEProgressionData.OtherKeys()["TutorialsDone"] = Engine::Json::Array{"AfterRefusal"};
    holder->SaveQF([&] { ++savedCalls; });
    ASSERT_TRUE(run.StepUntil([&] { return savedCalls == 1; }));
    run.world.Step(5);
    EXPECT_EQ(refusedCalls, 0) << "a refused write's waiter does not ride on the next one";
    EXPECT_NE(server.Store().Get("client_data:" + player).value_or("").find("AfterRefusal"),
              std::string::npos);
}

// Once the session has ended, saves are not written and their callers are not kept for later.
TEST_F(ServerFaultsJourney, SavesAfterTheSessionHasEndedKeepNoWaiters) {
    ClientRun run(home, relay.Url());
    ASSERT_TRUE(run.StepUntilReady());
    PlayerInfoScript* holder = PlayerInfoScript::Instance();
    ASSERT_TRUE(run.StepUntil([&] { return !holder->IsSaveInFlight(); }));
    const int before = relay.Seen(kSave);
    run.Manager()->session->Server().SetLoggedOut();
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        holder->SaveQF([&] { ++calls; });
    }
    run.world.Step(5);
    EXPECT_EQ(holder->SavesWaiting(), 0u);
    EXPECT_FALSE(holder->IsSaveInFlight());
    EXPECT_EQ(relay.Seen(kSave), before);
    EXPECT_EQ(calls, 0);
}

TEST_F(ServerFaultsJourney, TheForcedUpdateButtonOpensTheStorePage) {
    relay.Faults().Fail("/version.json", -1, 200,
                        R"({"android_version": "99.0", "android_url": "https://store.example/quillfen"})");
    Engine::Application::openedURLs().clear();
    ClientRun run(home, relay.Url());
    ASSERT_TRUE(run.StepUntil([&] { return PopupOf(run, "!!APP_NEEDS_UPDATE_TITLE"); }))
        << ::testing::PrintToString(run.journey);
    OrvCore::QFAssetBundleDownloader::Instance()->PressButton();
    run.world.Step(5);
    EXPECT_EQ(Engine::Application::openedURLs(), std::vector<std::string>{"https://store.example/quillfen"});
    EXPECT_EQ(run.Manager()->state, SessionManager::States::WAITING_FOR_VERSION_CHECK);
}

// The store id comes from an iOS store page only, and only once the version file has been read.
TEST_F(ServerFaultsJourney, TheStoreIdIsTheVersionFilesStorePageId) {
    relay.Faults().Fail(
        "/version.json", -1, 200,
        R"({"android_version": "99.0", "android_url": "https://apps.apple.com/app/quillfen/id1234567"})");
    ClientRun run(home, relay.Url());
    EXPECT_TRUE(!run.Manager() || !run.Manager()->iOSAppStoreID()) << "nothing before the file is read";
    ASSERT_TRUE(run.StepUntil([&] { return PopupOf(run, "!!APP_NEEDS_UPDATE_TITLE"); }))
        << ::testing::PrintToString(run.journey);
    EXPECT_EQ(run.Manager()->iOSAppStoreID(), std::optional<std::string>("1234567"));
}

TEST_F(ServerFaultsJourney, ASavedStateThatCannotBeReadSaysSoAndIsLeftAsItIs) {
    std::string player;
    {
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        player = run.Manager()->PlayerID();
        // The first write-back leaves as the session turns ready; its reply may come frames later.
        ASSERT_TRUE(run.StepUntil([&] { return server.Store().Get("client_data:" + player).has_value(); }));
    }
    const std::optional<std::string> saved = server.Store().Get("client_data:" + player);
    ASSERT_TRUE(saved);
    using Engine::Json::Object;
    // Records this client cannot read whole: the player's own, each broken one way.
    const auto broken = [&](const std::function<void(Object & root, Object & player)>& breakIt) {
        Object root = Engine::Json::Parse(*saved).as_object();
        breakIt(root, root["PlayerData"].as_object());
        return Engine::Json::Write(root);
    };
    const struct {
        const char* name;
        std::string record;
    } records[] = {
        {"not the saved state's form", R"({"PlayerData":{},"ResourceData":{}})"},
        {"no PlayerData", broken([](Object& root, Object&) { root.erase("PlayerData"); })},
        {"no Notices", broken([](Object&, Object& p) { p.erase("Notices"); })},
        {"no MultiplayerData", broken([](Object& root, Object&) { root.erase("MultiplayerData"); })},
        {"no OffensiveSS",
         broken([](Object& root, Object&) { root["MultiplayerData"].as_object().erase("OffensiveSS"); })},
        {"a repeated tracker key", broken([](Object&, Object& p) {
             const Object entry{{"KEY", "FTE_Shop"}, {"VALUE", 1}};
             p["FTETracker"] = Engine::Json::Array{entry, entry};
         })},
        {"a tip flag that is not a boolean",
         broken([](Object&, Object& p) { p["FTUEHideResourceTip"] = "true"; })},
    };
    for (const auto& c : records) {
        SCOPED_TRACE(c.name);
        server.Store().Put("client_data:" + player, c.record);
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntil([&] { return PopupOf(run, "!!SAVED_GAME_UNREADABLE_TITLE"); }))
            << ::testing::PrintToString(run.journey);
        run.world.Step(30);
        EXPECT_EQ(Count(run, "popup "), 1);
        EXPECT_EQ(Count(run, "save client_data "), 0);
        EXPECT_FALSE(run.Manager()->IsReady());
        EXPECT_EQ(server.Store().Get("client_data:" + player), c.record);
    }
}
