// The UI waiting for the server: the spinner and its input lock while a blocking request is out,
// the automatic retries of a 503, the disconnect popup whose retry sends the identical request,
// and the unauthorized and multiple-devices prompts, against the devserver with injected faults.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/UiPartsTesting.h"
#include "ui/screens/ScreensFixture.h"
#include "content/OrvLODManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/platform/Application.h"
#include "engine/util/Format.h"
#include "engine/objects/Time.h"
#include "engine/platform/WebRequest.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/OrvHttpHealthMonitor.h"
#include "session/KQDisconnectIndicator.h"
#include "server/bus/KQMultiplayer.h"
#include "ui/widgets/KQWaitIndicator.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "social/PubNubManager.h"
#include "support/TestDevserver.h"

using namespace ScreensTest;

namespace {

constexpr const char* kRequest = "quest_team_matchups/join_fight_card";
constexpr const char* kRequestPath = "/quest_team_matchups/join_fight_card/";

std::string L(const char* key) {
    return OrvCore::OrvLocalization::Get(key);
}

// English texts of the server popups; the response text has a placeholder so that what fills it
// shows.
const UiParts::Languages::Entries kServerTexts = {
    {"!!SERVER_ERROR", "Server error"},
    {"!!SERVER_RESPONSE", "The server answered: {0}"},
    {"!!WARNING_CONNECTIONERROR", "Connection error"},
    {"!!SERVER_RESPONSE_REQUEST_TIMEOUT", "The server took too long."},
    {"!!BUTTON_RETRY", "Retry"},
    {"!!BUTTON_OK", "OK"},
    {"!!BUTTON_QUIT", "Quit"},
    {"!!SESSION_UNAUTHORIZED_ERROR", "Your session has ended."},
    {"!!MULTI_DEVICE_TITLE", "Signed in elsewhere"},
    {"!!MULTI_DEVICE_TEXT", "Your account was opened on another device."},
};

// The screen world with the bus, a logged-in session, the spinner and the disconnect indicator,
// the client pointed at an in-process devserver.
class ServerWait : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The bus's spinner and handlers, as the game installs them before its bus wakes.
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
        OrvHttpHealthMonitor::Reset();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::SetServerUrl(server.Url());
        Engine::GameObject::Create("KQMultiplayer", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        Engine::GameObject::Create("PubNubManager", root->transform())->AddComponent<PubNubManager>();
        Engine::GameObject::Create("SessionManager", root->transform())->AddComponent<SessionManager>()->session =
            std::make_unique<Session>();
        spinner = KQWaitIndicator::Build(root->transform());
        disconnect = Engine::GameObject::Create("KQDisconnectIndicator", root->transform())
                         ->AddComponent<KQDisconnectIndicator>();
        bus = OrvCore::KQMultiplayer::Instance();
        session = SessionManager::Instance()->session.get();
        Frames(2);
        Login();
    }
    void TearDown() override {
        if (bus) {
            bus->ClearBlock();
        }
        OrvCore::HXSettings::SetServerUrl(savedUrl);
        OrvHttpHealthMonitor::Reset();
        Engine::Application::ResetQuit();
        ScreensFixture::TearDown();
    }
    // Frames until done holds. No frame passes while a request is on the wire, so game time
    // counts what the client waits itself, as in a run on the virtual clock.
    bool StepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 5000; ++frame) {
            for (int i = 0; i < 200 && Engine::Http::PendingCount() > 0; ++i) {
                if (Engine::Http::WaitForCompletion(0.05)) {
                    break;
                }
            }
            world.Step();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    void Login() {
        bool done = false;
        session->Auth().AuthUser(
            *session, [&](const Engine::Json::Object*, int) { done = true; }, "device-wait", "", "", "");
        ASSERT_TRUE(StepUntil([&] { return done; }));
        Frames(2);
    }
    // A feature request (its reply is scripted, and kept by nonce), blocked on its message and
    // executed; its answer counts in calls.
    std::shared_ptr<OrvCore::RJServerOp> BlockedRequest() {
        auto op = Multiplayer::Multiplayer::GenericRequest(
            *session, kRequest, std::nullopt,
            [this](bool success, const Engine::Json::Object*) { calls.push_back(success); });
        bus->BlockTillMessage(kRequest, nullptr, op);
        op->Execute();
        return op;
    }
    static const Engine::Json::Object& Form(const std::shared_ptr<OrvCore::RJServerOp>& op) {
        return dynamic_cast<OrvCore::RJServerOpPostJson&>(*op).payload();
    }
    static int Tries(const std::shared_ptr<OrvCore::RJServerOp>& op) {
        return dynamic_cast<OrvCore::RJServerOpPostJson&>(*op).NumTries();
    }
    std::string ShownTitle() const {
        auto data = popups->currentPopupData();
        return popups->GetPopupPriority() == OrvCore::PopupPriority::None || !data ? "" : data->Title;
    }
    std::string ShownBody() const {
        auto data = popups->currentPopupData();
        return popups->GetPopupPriority() == OrvCore::PopupPriority::None || !data ? "" : data->Body;
    }

    UiParts::Languages texts{kServerTexts};
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    OrvCore::KQMultiplayer* bus = nullptr;
    Session* session = nullptr;
    KQWaitIndicator* spinner = nullptr;
    KQDisconnectIndicator* disconnect = nullptr;
    std::vector<bool> calls;
};

TEST_F(ServerWait, ThreeUnavailableRepliesThenSuccessShowOneSpinnerForAboutThreeSeconds) {
    server.Faults().Fail(kRequestPath, 3);
    const float start = Engine::Time::unscaledTime();
    auto op = BlockedRequest();
    int spinnerShows = 0;
    bool wasShown = false;
    bool lockedThroughout = true;
    ASSERT_TRUE(StepUntil([&] {
        if (spinner->Shown() && !wasShown) {
            ++spinnerShows;
        }
        wasShown = spinner->Shown();
        if (!calls.empty()) {
            return true;
        }
        lockedThroughout = lockedThroughout && InputLock::lockInputCount() == 1 && spinner->shownCounter() == 1;
        return false;
    }));
    const float elapsed = Engine::Time::unscaledTime() - start;
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(Tries(op), 4);
    EXPECT_GE(elapsed, 3.0f);
    EXPECT_LT(elapsed, 3.5f);
    EXPECT_EQ(spinnerShows, 1);
    EXPECT_TRUE(lockedThroughout);
    EXPECT_TRUE(JourneyWith("popup").empty());
    // The awaited message ended the block: the spinner and its lock are gone.
    Frames(30);
    EXPECT_FALSE(bus->IsBlocked());
    EXPECT_FALSE(spinner->Shown());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(spinner->hidableRoot->activeSelf());
}

TEST_F(ServerWait, AFailureShowsTheDisconnectPopupWhoseRetrySendsTheSameRequest) {
    struct Case {
        int status;
        int failures;
        std::string title;
        std::string body;
    };
    const std::string serverError = L("!!SERVER_ERROR");
    const Case cases[] = {
        {500, 1, serverError, "The server answered: InternalServerError\nNetwork error"},
        {404, 1, serverError, "The server answered: NotFound\nNetwork error"},
        // Four executions are the automatic retries; the popup's retry is the fifth.
        {503, 4, serverError, "The server answered: ServiceUnavailable\nNetwork error"},
        {408, 1, L("!!WARNING_CONNECTIONERROR"), L("!!SERVER_RESPONSE_REQUEST_TIMEOUT")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        calls.clear();
        OrvHttpHealthMonitor::Reset();
        server.Faults().Fail(kRequestPath, c.failures, c.status);
        auto op = BlockedRequest();
        const std::string nonce(Form(op).at("unique_nonce").as_string());
        const std::string signature(Form(op).at("signature").as_string());
        ASSERT_TRUE(StepUntil([&] { return !ShownTitle().empty(); }));
        EXPECT_EQ(ShownTitle(), c.title);
        EXPECT_EQ(ShownBody(), c.body);
        EXPECT_TRUE(disconnect->IsShowing());
        EXPECT_TRUE(bus->IsBlocked());
        EXPECT_FALSE(spinner->Shown());
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_EQ(OrvHttpHealthMonitor::Health(), OrvHttpHealthMonitor::HealthMonitoring::disabled);
        // While the player decides, nothing is sent again and the caller hears nothing.
        Frames(150);
        EXPECT_EQ(Tries(op), c.failures);
        EXPECT_TRUE(calls.empty());

        ASSERT_TRUE(Engine::Testing::TapButton(L("!!BUTTON_RETRY")));
        EXPECT_TRUE(spinner->Shown());
        EXPECT_EQ(InputLock::lockInputCount(), 1);
        ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
        EXPECT_EQ(calls, std::vector<bool>{true});
        EXPECT_EQ(Tries(op), c.failures + 1);
        EXPECT_EQ(Form(op).at("unique_nonce").as_string(), nonce);
        EXPECT_EQ(Form(op).at("signature").as_string(), signature);
        // The server answered the retry under the first execution's nonce (a new nonce would be
        // kept under its own), and only after checking its signature.
        EXPECT_TRUE(server.Store().Get("replay:" + nonce).has_value());
        Frames(30);
        EXPECT_FALSE(bus->IsBlocked());
        EXPECT_FALSE(spinner->Shown());
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_FALSE(disconnect->IsShowing());
    }
}

TEST_F(ServerWait, ABlockEndedOrReplacedWhileItsPopupShowsLeavesNoSpinnerBehind) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "ended");
        calls.clear();
        server.Faults().Fail(kRequestPath, 1, 500);
        BlockedRequest();
        ASSERT_TRUE(StepUntil([&] { return disconnect->IsShowing(); }));
        if (replaced) {
            bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_ALL_CURRENCY, nullptr,
                                  std::make_shared<OrvCore::RJServerOpDummy>());
        } else {
            bus->ClearBlock();
        }
        const int shown = replaced ? 1 : 0;
        EXPECT_EQ(spinner->shownCounter(), shown);
        EXPECT_EQ(InputLock::lockInputCount(), shown);

        ASSERT_TRUE(Engine::Testing::TapButton(L("!!BUTTON_RETRY")));
        EXPECT_EQ(spinner->shownCounter(), shown); // the retried request no longer holds the UI
        ASSERT_TRUE(StepUntil([&] { return !bus->IsBlocked() && !calls.empty(); }));
        EXPECT_EQ(calls, std::vector<bool>{true});
        Frames(5);
        EXPECT_FALSE(spinner->Shown());
        EXPECT_EQ(InputLock::lockInputCount(), 0);
    }
}

TEST_F(ServerWait, ARefusalAnswered400ReachesItsHandlerAndEndsTheBlock) {
    std::vector<int> codes;
    bus->AddCommMessageHandlerAction(kRequest,
                                     [this, &codes](const std::string& type, OrvCore::MessageCursor) {
                                         codes.push_back(bus->GetMessageResponse(type)->errorCode);
                                     });
    server.Faults().Fail(kRequestPath, 1, 400,
                         std::string(R"({"success": false, "error": [[")") + kRequest + R"(", -34]]})");
    auto op = BlockedRequest();
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
    // The handler acts on the refusal; the caller hears of a failure, once; nobody is asked to
    // send the refused form again.
    EXPECT_EQ(codes, std::vector<int>{-34});
    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_EQ(Tries(op), 1);
    Frames(30);
    EXPECT_FALSE(bus->IsBlocked());
    EXPECT_FALSE(spinner->Shown());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_TRUE(JourneyWith("popup").empty());
    EXPECT_EQ(JourneyWith("reply "), (std::vector<std::string>{"reply quest_team_matchups/join_fight_card/ 400",
                                                               "reply quest_team_matchups/join_fight_card/ -34"}));
}

TEST_F(ServerWait, TheShouldUnblockCheckIsAskedOncePerFrame) {
    std::vector<long long> askedIn;
    auto op = Multiplayer::Multiplayer::GenericRequest(
        *session, kRequest, std::nullopt,
        [this](bool success, const Engine::Json::Object*) { calls.push_back(success); });
    bus->BlockTillMessage(
        kRequest,
        [&](const std::string&) {
            askedIn.push_back(Engine::Time::frameCount());
            return askedIn.size() >= 5;
        },
        op);
    op->Execute();
    ASSERT_TRUE(StepUntil([&] { return !bus->IsBlocked(); }));
    // Five answers, five frames: the frame the message arrived in asks once too.
    ASSERT_EQ(askedIn.size(), 5u);
    for (std::size_t i = 1; i < askedIn.size(); ++i) {
        EXPECT_EQ(askedIn[i], askedIn[i - 1] + 1);
    }
}

TEST_F(ServerWait, AnUnauthorizedPromptThatVanishedComesBackUntilAnswered) {
    OrvHttpHealthMonitor::UpdateStatus(401);
    Frames(3);
    EXPECT_EQ(ShownTitle(), L("!!SERVER_ERROR"));
    // Closed without either button, by something else on screen.
    popups->OnClickClose();
    Frames(30);
    EXPECT_EQ(ShownTitle(), L("!!SERVER_ERROR"));
    EXPECT_EQ(JourneyWith("popup").size(), 2u);
    ASSERT_TRUE(Engine::Testing::TapButton(L("!!BUTTON_QUIT")));
    Frames(5);
    EXPECT_EQ(ShownTitle(), "");
    EXPECT_EQ(JourneyWith("popup").size(), 2u);
}

TEST_F(ServerWait, AnUnauthorizedReplyLeavesThePlayerToReloadOrQuit) {
    struct Case {
        const char* button;
        bool reloads;
        bool quits;
    };
    for (const Case& c : {Case{"!!BUTTON_OK", true, false}, Case{"!!BUTTON_QUIT", false, true}}) {
        SCOPED_TRACE(c.button);
        journey.clear();
        OrvHttpHealthMonitor::Reset();
        Engine::Application::ResetQuit();
        const int reloads = Session::ReloadGameCalls;
        server.Faults().Fail(kRequestPath, 1, 401);
        BlockedRequest();
        ASSERT_TRUE(StepUntil([&] { return !ShownTitle().empty(); }));
        Frames(10); // the health monitor saw the 401 too, and raises nothing more
        EXPECT_EQ(ShownTitle(), L("!!SERVER_ERROR"));
        EXPECT_EQ(ShownBody(), L("!!SESSION_UNAUTHORIZED_ERROR"));
        EXPECT_EQ(JourneyWith("popup").size(), 1u);

        ASSERT_TRUE(Engine::Testing::TapButton(L(c.button)));
        Frames(10);
        EXPECT_EQ(Session::ReloadGameCalls - reloads, c.reloads ? 1 : 0);
        EXPECT_EQ(Engine::Application::quitRequested(), c.quits);
        EXPECT_EQ(OrvHttpHealthMonitor::Health(), OrvHttpHealthMonitor::HealthMonitoring::disabled);
        EXPECT_EQ(ShownTitle(), "");
        EXPECT_EQ(JourneyWith("popup").size(), 1u); // the choice ends the failed block: no second prompt
        EXPECT_FALSE(bus->IsBlocked());
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(ServerWait, TheSessionOpenedOnAnotherDeviceRaisesTheMultipleDevicesPromptOnce) {
    OrvCore::KQMultiplayer::sessionToken = "this-device";
    OrvCore::KQMultiplayer::sessionTokenTime = 1000;
    const std::string other = "[[90, 0, \"another-token\", 1005]]";
    EXPECT_TRUE(bus->UpdateMessagesHandler(other, 0.0));
    EXPECT_TRUE(bus->UpdateMessagesHandler(other, 0.0));
    Frames(5);
    EXPECT_EQ(ShownTitle(), L("!!MULTI_DEVICE_TITLE"));
    EXPECT_EQ(ShownBody(), L("!!MULTI_DEVICE_TEXT"));
    EXPECT_EQ(JourneyWith("popup"), std::vector<std::string>{"popup \"" + L("!!MULTI_DEVICE_TITLE") + "\""});
    const int reloads = Session::ReloadGameCalls;
    ASSERT_TRUE(Engine::Testing::TapButton(L("!!BUTTON_OK")));
    Frames(5);
    EXPECT_EQ(Session::ReloadGameCalls, reloads + 1);
    EXPECT_FALSE(disconnect->IsShowing());
    OrvCore::KQMultiplayer::Reset();
}

// The wait before a retry holds real time (a fast run keeps to the wall clock for it); the prompt
// of the session opened on another device lets go of it, since nothing goes out until the player
// answers, so that a run left at the prompt is not held to the wall clock for ever.
TEST_F(ServerWait, TheMultipleDevicesPromptLetsGoOfRealTimeWhileARetryWaits) {
    server.Faults().Fail(kRequestPath, 1, 503);
    auto op = BlockedRequest();
    ASSERT_TRUE(StepUntil([&] { return Engine::Time::realTimeHeld(); }));
    EXPECT_EQ(Tries(op), 1);
    OrvCore::KQMultiplayer::sessionToken = "this-device";
    OrvCore::KQMultiplayer::sessionTokenTime = 1000;
    EXPECT_TRUE(bus->UpdateMessagesHandler("[[90, 0, \"another-token\", 1005]]", 0.0));
    Frames(5);
    ASSERT_EQ(ShownTitle(), L("!!MULTI_DEVICE_TITLE"));
    for (int frame = 0; frame < 300; ++frame) {
        world.Step();
        ASSERT_FALSE(Engine::Time::realTimeHeld()) << frame;
    }
    EXPECT_EQ(Tries(op), 1);
    ASSERT_TRUE(Engine::Testing::TapButton(L("!!BUTTON_QUIT")));
    Frames(5);
    EXPECT_FALSE(bus->IsBlocked());
    EXPECT_FALSE(Engine::Time::realTimeHeld());
    EXPECT_EQ(Tries(op), 1);
    OrvCore::KQMultiplayer::Reset();
}

// The spinner alone: its count, the input lock each locking form takes, the animations.
class WaitIndicator : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The device class the spinner asks, as the game installs it.
        OrvCore::InstallServerHooks();
        spinner = KQWaitIndicator::Build(root->transform());
        Frames(1);
    }
    KQWaitIndicator* spinner = nullptr;
};

TEST_F(WaitIndicator, ShowsAreCountedAndEachLockingFormHoldsOneLock) {
    enum Op { Show, Hide, ShowFree, HideFree };
    struct Step {
        Op op;
        int counter;
        int locks;
        bool hidePlays; // the hide animation started by this step
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"nested shows, then more hides than shows",
         {{Show, 1, 1, false}, {Show, 2, 2, false}, {Hide, 1, 1, false}, {Hide, 0, 0, true}, {Hide, 0, 0, true}}},
        {"the forms share the count but not the lock",
         {{ShowFree, 1, 0, false}, {Show, 2, 1, false}, {HideFree, 1, 1, false}, {Hide, 0, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Show: spinner->Show(); break;
            case Hide: spinner->Hide(); break;
            case ShowFree: spinner->ShowWithoutInputlock(); break;
            case HideFree: spinner->HideWithoutInputlock(); break;
            }
            EXPECT_EQ(spinner->shownCounter(), s.counter);
            EXPECT_EQ(InputLock::lockInputCount(), s.locks);
            EXPECT_EQ(spinner->HideTween->AnyTweenPlaying(), s.hidePlays);
            Frames(30);
        }
        EXPECT_FALSE(spinner->hidableRoot->activeSelf());
    }
}

TEST_F(WaitIndicator, AShowDuringTheHideAnimationKeepsTheSpinnerUp) {
    spinner->Show();
    Frames(30);
    spinner->Hide();
    Frames(2); // the hide animation is still running
    spinner->Show();
    Frames(60);
    EXPECT_TRUE(spinner->Shown());
    EXPECT_TRUE(spinner->hidableRoot->activeInHierarchy());
    spinner->Hide();
    Frames(60);
    EXPECT_FALSE(spinner->hidableRoot->activeSelf());
}

TEST_F(WaitIndicator, DisabledAndDarkPanel) {
    spinner->disabled = true;
    spinner->Show();
    EXPECT_FALSE(spinner->Shown());
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    spinner->disabled = false;

    // The dark panel has its own count, never below zero, and takes no lock; on a low-end
    // device the platform's indicator follows it, on others it is never started.
    for (const bool lowEnd : {false, true}) {
        SCOPED_TRACE(lowEnd ? "low-end" : "high-end");
        OrvCore::OrvLODManager::forceLowEndDevice = lowEnd;
        spinner->ShowDarkPanelWithoutInputlock();
        spinner->ShowDarkPanelWithoutInputlock();
        spinner->HideDarkPanelWithoutInputlock();
        EXPECT_TRUE(spinner->ShownDarkPanel());
        EXPECT_EQ(spinner->handheldActivityIndicatorCount(), lowEnd ? 1 : 0);
        spinner->HideDarkPanelWithoutInputlock();
        spinner->HideDarkPanelWithoutInputlock();
        EXPECT_EQ(spinner->darkPanelCount(), 0);
        EXPECT_EQ(spinner->handheldActivityIndicatorCount(), 0);
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_FALSE(spinner->Shown());
    }
    OrvCore::OrvLODManager::forceLowEndDevice = false;
}

// A wait that began while the spinner was off and ends after it is back took nothing, so its
// hide gives nothing back: neither another holder's input lock nor a later wait's spinner.
TEST_F(WaitIndicator, AShowMadeWhileDisabledIsHiddenWithoutTouchingLaterShows) {
    for (const bool locking : {true, false}) {
        SCOPED_TRACE(locking ? "locking" : "without the lock");
        spinner->disabled = true;
        locking ? spinner->Show() : spinner->ShowWithoutInputlock();
        spinner->disabled = false;
        InputLock::Lock(); // held by someone else
        spinner->Show();   // a wait begun once the spinner is back
        locking ? spinner->Hide() : spinner->HideWithoutInputlock();
        EXPECT_EQ(InputLock::lockInputCount(), 2);
        EXPECT_EQ(spinner->shownCounter(), 1);
        EXPECT_TRUE(spinner->HoldsInput());
        spinner->Hide();
        EXPECT_EQ(InputLock::lockInputCount(), 1);
        EXPECT_FALSE(spinner->Shown());
        InputLock::Unlock();
        Frames(30);
        EXPECT_FALSE(spinner->hidableRoot->activeSelf());
    }
}

TEST_F(WaitIndicator, TheFrontEndRecoveryKeepsTheDarkPanelUpUntilItEndsOrStops) {
    RegisterScreen<Probe<0>>(UIManager::kMainMenuRoot);
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "ended");
        manager->RecoverPreviousScreens("");
        Frames(3);
        EXPECT_TRUE(spinner->ShownDarkPanel());
        EXPECT_EQ(InputLock::lockInputCount(), 0); // the screens can still be pushed and tapped
        if (stopped) {
            manager->StopRecoverPreviousScreens();
        } else {
            manager->QueuePush(UIManager::kMainMenuRoot);
            world.StepUntil([this] { return !manager->MenuRecoveryInProgress(); });
        }
        EXPECT_FALSE(manager->MenuRecoveryInProgress());
        EXPECT_EQ(spinner->darkPanelCount(), 0);
        manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::FrontEnd);
        Frames();
    }
}

} // namespace
