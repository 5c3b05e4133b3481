// The features reach the tutorial, the home and the deep-link walker above them through hooks the
// composition root fills: each hook must answer for the real one, and for none while it is missing.
#include <gtest/gtest.h>

#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "core/GameHost.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "home/MainMenuController.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "home/finditem/RewardRedirectList.h"
#include "home/sidebar/SidebarLinksColumn.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/HomeHooks.h"
#include "session/tutorial/TutorialHooks.h"
#include "tutorial/TutorialController.h"

namespace {

TEST(TopHooks, TheFeaturesSeeTheTutorialsOwnStateAndAnswers) {
    Engine::Testing::World world;
    TutorialController::ResetForTests();
    for (bool complete : {true, false}) {
        TutorialController::sFTUEComplete = complete;
        EXPECT_EQ(TutorialHooks::IsFTUEComplete(), complete);
    }
    EXPECT_FALSE(TutorialHooks::HasActiveState());
    EXPECT_FALSE(TutorialHooks::IsAnyTutorialActive());
    EXPECT_TRUE(TutorialHooks::IsRestrictingOnPointerClick(true, nullptr)) << "a drag never clicks";

    // The match's pause flags and the steer wait are one state, written from either side.
    TutorialController::IsBattlePaused = true;
    TutorialHooks::IsBattleUserInputDisabled = true;
    TutorialController::sSteerWaitDirection = -1;
    EXPECT_TRUE(TutorialHooks::IsBattlePaused);
    EXPECT_TRUE(TutorialController::IsBattleUserInputDisabled);
    EXPECT_EQ(TutorialHooks::sSteerWaitDirection, -1);
    TutorialController::IsBattlePaused = TutorialController::IsBattleUserInputDisabled = false;
    TutorialController::sSteerWaitDirection = 0;

    TutorialController::ResetForTests();
    TutorialController::sFTUEComplete.reset();
}

// The return road waits on the home menu: one the screen stack has hidden still counts as there.
TEST(TopHooks, AHiddenHomeMenuIsStillThereForTheWayBack) {
    Engine::Testing::World world;
    using State = OrvCore::GameHost::MainMenuState;
    EXPECT_EQ(OrvCore::GetGameHost().GetMainMenuState(), State::Missing);
    Engine::GameObject* holder = Engine::GameObject::Create("MainMenu");
    auto* menu = holder->AddComponent<MainMenuController>();
    holder->SetActive(false);
    EXPECT_EQ(OrvCore::GetGameHost().GetMainMenuState(), State::Populating);
    menu->mPopulated = true;
    EXPECT_EQ(OrvCore::GetGameHost().GetMainMenuState(), State::Populated);
}

// The download screen counts the front end and the match as loaded once the home has finished its
// first notice pass, which holds for the rest of the run, not while a filled home menu exists.
TEST(TopHooks, TheDownloadScreenIsDoneOnceTheHomesFirstPassHasEnded) {
    Engine::Testing::World world;
    struct Restore {
        bool saved = HomeHooks::Home::IsMainInitDone;
        ~Restore() { HomeHooks::Home::IsMainInitDone = saved; }
    } restore;
    for (const char* scene : {"FrontEndScene", "BattleScene"}) {
        world.AddScene(scene, nullptr);
        world.LoadSceneNow(scene);
        HomeHooks::Home::IsMainInitDone = false;
        Engine::GameObject* holder = Engine::GameObject::Create("MainMenu");
        holder->AddComponent<MainMenuController>()->mPopulated = true;
        EXPECT_EQ(QFAssetBundleDownloaderUI::PhaseOf(QFAssetBundleDownloaderUI::CurrentLoadingState()),
                  ABLoadingPhase::SceneLoading)
            << scene << ": a filled menu before the first pass has ended";
        Engine::Object::DestroyImmediate(holder);
        HomeHooks::Home::IsMainInitDone = true;
        EXPECT_EQ(QFAssetBundleDownloaderUI::PhaseOf(QFAssetBundleDownloaderUI::CurrentLoadingState()),
                  ABLoadingPhase::Completed)
            << scene << ": the pass has ended, with no home menu about";
    }
}

TEST(TopHooks, TheWalkerIsThereExactlyWhileItStands) {
    Engine::Testing::World world;
    EXPECT_EQ(DeepLinkHooks::Current(), nullptr);
    EXPECT_FALSE(DeepLinkHooks::JumpActive());
    EXPECT_EQ(HomeHooks::Current(), nullptr);

    auto* links = Engine::GameObject::Create("DeepLinks")->AddComponent<DeepLinkManager>();
    EXPECT_EQ(DeepLinkHooks::Current(), links);
    links->JumpActive = true;
    EXPECT_TRUE(DeepLinkHooks::JumpActive());
    links->JumpActive = false;
}

TEST(TopHooks, TheHomesListsArePlacedForTheScreensBelowIt) {
    Engine::Testing::World world;
    Engine::GameObject* where = Engine::GameObject::Create("WhereToGet");
    HomeHooks::RedirectList* list = HomeHooks::AddRedirectList(where);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(where->GetComponent<RewardRedirectList>(), list);
    EXPECT_EQ(HomeHooks::AddRedirectList(nullptr), nullptr);

    Engine::GameObject* sidebar = Engine::GameObject::Create("Sidebar");
    HomeHooks::AddMapSidebar(sidebar);
    const SidebarLinksColumn* column = sidebar->GetComponent<SidebarLinksColumn>();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->location, SidebarLinkLocation::Map);
    EXPECT_EQ(column->type, SidebarLinkType::All);
    EXPECT_EQ(column->maxVisible, 3);
}

} // namespace
