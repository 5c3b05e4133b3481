// The PVP hub's opening against a devserver: a player without a PVP record joins the tournament
// before the hub fills, and a refused join ends the opening with its popup and critical log; a
// failed tournaments request leaves no tournament, so the hub empties itself to close after its
// intro.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "support/TestDevserver.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIPrefabs.h"

namespace {

class PVPHubOpening : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
        sessions = Engine::GameObject::Create("Sessions")->AddComponent<SessionManager>();
        sessions->session = std::make_unique<Session>();
        Session* session = sessions->session.get();
        std::optional<bool> logged;
        session->Auth().AuthUser(
            *session,
            [&](const Engine::Json::Object* dict, int) {
                logged = dict != nullptr;
                if (auto player = dict ? Player::LoadFromDataDict(*dict) : nullptr) {
                    session->PlayerID = player->playerId;
                }
            },
            "device-pvp-hub", "", "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return logged.has_value(); }));
        ASSERT_TRUE(*logged);
        popups = PopupLayouts::BuildSimplePopup();
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
        token =
            Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
        PVPScreens::RegisterTemplates();
        hub = Engine::Instantiate(Engine::Resources::Load(UIPrefabs::Paths.at(PVPHubPanel::PREFAB_NAME)));
        ASSERT_NE(hub, nullptr);
        panel = hub->GetComponent<PVPHubPanel>();
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        server.Faults().Clear();
        HXServer::Forget(sessions->session.get());
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
        PVPHubController::Instance().ActiveTournament.reset();
        PVPHubController::Instance().BattleLog.reset();
        for (Engine::GameObject* made :
             {hub, bus->gameObject(), sessions->gameObject(), popups->gameObject()}) {
            Engine::Object::Destroy(made);
        }
        world.Step();
        InputLock::ForceUnlock();
    }
    // Runs the opening until it has ended.
    bool Open() {
        auto done = std::make_shared<bool>(false);
        panel->StartRoutine([](PVPHubPanel* p, std::shared_ptr<bool> flag) -> Engine::Routine {
            co_await p->PushRoutine(std::make_shared<UIScreen::ScreenInfo>());
            *flag = true;
        }(panel, done));
        return Testing::StepUntilServed(world, [done] { return *done; });
    }
    bool Logged(const std::string& prefix) const {
        for (const auto& line : journey) {
            if (line.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    std::vector<OrvCore::PopupHandle> Raised() const {
        std::vector<OrvCore::PopupHandle> raised = popups->Waiting(OrvCore::PopupPriority::Normal);
        raised.push_back(popups->currentPopupData());
        return raised;
    }
    bool Shown(const std::string& title, const std::string& body) const {
        for (const auto& popup : Raised()) {
            if (popup && popup->Title == title && popup->Body == body) {
                return true;
            }
        }
        return false;
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Engine::Testing::World world;
    Testing::TestDevserver server;
    OrvCore::KQMultiplayer* bus = nullptr;
    SessionManager* sessions = nullptr;
    OrvCore::SimplePopupController* popups = nullptr;
    Engine::GameObject* hub = nullptr;
    PVPHubPanel* panel = nullptr;
    std::vector<std::string> journey;
    std::uint64_t token = 0;
};

TEST_F(PVPHubOpening, ARefusedJoinEndsTheOpeningWithItsPopupAndCriticalLog) {
    // The server's refusal: an error code on the join's message.
    server.Faults().Fail(std::string("/") + Multiplayer::KQUrls::JOIN_TOURNAMENT, 1, 200,
                         R"({"success": false, "data": [[2003, -111]]})");
    Engine::LogCapture log;
    ASSERT_TRUE(Open());
    EXPECT_FALSE(OrvCore::KQMultiplayer::lastTournamentPlayerData) << "no record before the join";
    EXPECT_TRUE(Shown("!!ERR_FAILED_JOIN_TOURN", "!!ERR_CODE_111"));
    EXPECT_TRUE(log.Contains("Failed to Join Tournament - Error code 111"));
    EXPECT_FALSE(Logged("pvp hub league ")) << "the hub is not filled";
}

TEST_F(PVPHubOpening, AFailedTournamentsRequestLeavesTheHubToCloseAfterItsIntro) {
    server.Faults().Fail(std::string("/") + Multiplayer::KQUrls::GET_TOURNAMENTS, 1, 200,
                         R"({"success": false, "data": [[2001, -2000]]})");
    // A player with a record: the opening goes past the join.
    OrvCore::KQMultiplayer::lastTournamentPlayerData = std::make_shared<QFTournamentPlayerData>();
    Engine::LogCapture log;
    ASSERT_TRUE(Open());
    EXPECT_TRUE(log.Contains("Failed to grab tournaments."));
    EXPECT_TRUE(panel->isTournamentOver);
    EXPECT_EQ(panel->val_Elo->text(), "");
    EXPECT_FALSE(Logged("pvp hub league "));
    panel->PostTween();
    EXPECT_TRUE(Shown("!!NO_ACTIVE_TOURN_TITLE", "!!NO_ACTIVE_TOURN_DESC"));
}

} // namespace
