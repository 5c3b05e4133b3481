// A player without a public name picks one that the development server checks: a name another
// account holds is refused with its notice, whose OK reopens the entry, and a free one is kept.
#include <gtest/gtest.h>

#include <string>

#include "SessionClient.h"
#include "devserver/FeatureRoutes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "session/PlayerInfoScript.h"
#include "support/ScriptedDevice.h"
#include "tutorial/TutorialController.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"

namespace {

using E2e::SessionRunTest;

TEST_F(SessionRunTest, ANameAnotherAccountHoldsIsRefusedAndAFreeOneIsKept) {
    Testing::ScriptedDevice other(server.Port(),
                                  Devserver::ReadSigningSecret(Testing::TestDevserver::DataDir()));
    ASSERT_FALSE(other.Login("other-phone", "other-login").empty());
    ASSERT_TRUE(other.Post("/kq_multiplayer/check_and_set_player_name/",
                           {{"name", "Taken"}, {"unique_nonce", "o1"}}));

    E2e::ClientRun run(home, server.Url());
    ASSERT_TRUE(run.StepUntilReady());
    Engine::GameObject* root = Engine::GameObject::Create("NameEntryManagers");
    Engine::DontDestroyOnLoad(root);
    OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup(root->transform());
    Engine::GameObject::Create("TutorialController", root->transform())->AddComponent<TutorialController>();
    run.world.Step(2);
    TutorialController::ResetForTests();

    int accepted = 0;
    auto showing = [&](const std::string& title) {
        return run.StepUntil([&] {
            auto data = popups->currentPopupData();
            return data && data->Title == title;
        });
    };
    TutorialController::Func_ShowNameEntry(false, "", [&] { ++accepted; });
    // This run has no language chosen: the titles read as their keys.
    ASSERT_TRUE(showing("!!TYPE_YOUR_NAME"));
    popups->SetInputValue("Taken");
    popups->OnClickYes();
    ASSERT_TRUE(showing("!!NAME_TAKEN_TITLE")) << "the server refused a name another account holds";
    popups->OnClickYes();
    ASSERT_TRUE(showing("!!TYPE_YOUR_NAME")) << "the notice's OK reopens the entry";
    popups->SetInputValue("Racer");
    popups->OnClickYes();
    ASSERT_TRUE(run.StepUntil([&] { return accepted == 1; }));
    EXPECT_EQ(PlayerInfoScript::Instance()->SaveData.PlayerData->MultiplayerPlayerName, "Racer");
    EXPECT_TRUE(run.Journeyed("request kq_multiplayer/check_and_set_player_name/"));
    TutorialController::ResetForTests();
}

} // namespace
