/*
 * Carries a player back to the front end as one coroutine on a temporary object that survives the
 * scene change. To creates that object and starts DoToUIScreen, which fades out, loads the front
 * end, waits for the main menu and then lets PrepareJump choose a deep link. The object destroys
 * itself at the end, and mInstance is what turns away a second call until then.
 */
#include "core/GotoFrontEnd.h"

#include "core/GameHost.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"

using ReturnLocation = OrvCore::SceneFlowManager::ReturnLocation;

void GotoFrontEnd::To(ReturnLocation returnLoc) {
    if (mInstance) {
        return;
    }
    auto* go = Engine::GameObject::Create("_GotoFrontEnd");
    Engine::DontDestroyOnLoad(go);
    mInstance.Reset(go->AddComponent<GotoFrontEnd>());
    mInstance->StartRoutine(mInstance->DoToUIScreen(returnLoc), "DoToUIScreen");
}

bool GotoFrontEnd::PrepareJump(ReturnLocation returnLoc) {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    switch (returnLoc) {
    case ReturnLocation::Pvp:
    case ReturnLocation::PvpPreMatch:
        OrvCore::GetGameHost().JumpToPvPTournament();
        // Both cases jump to the tournament; only PvpPreMatch also records a location for the deep
        // link.
        if (returnLoc == ReturnLocation::PvpPreMatch) {
            flow->SetDeepLinkJumpLocation(returnLoc);
        }
        return true;
    case ReturnLocation::FightMenu:
        OrvCore::GetGameHost().SetLeagueToOpenOfActiveQuest();
        flow->SetDeepLinkJumpLocation(returnLoc);
        return true;
    case ReturnLocation::FightCardHub:
        OrvCore::GetGameHost().JumpToActiveQuestLeague();
        flow->SetDeepLinkJumpLocation(returnLoc);
        return true;
    case ReturnLocation::FactionFeud:
    case ReturnLocation::FactionFeudPrep:
        flow->SetDeepLinkJumpLocation(returnLoc);
        return true;
    default:
        return false;
    }
}

Engine::Routine GotoFrontEnd::DoToUIScreen(ReturnLocation returnLoc) {
    OrvCore::GameHost& host = OrvCore::GetGameHost();
    using MainMenuState = OrvCore::GameHost::MainMenuState;
    // Set before ShowBlackFade, so a callback that fires during that call is not overwritten,
    // which would leave the loop below waiting for good.
    fading_ = true;
    Engine::Ref<GotoFrontEnd> self(this);
    const bool fades = host.ShowBlackFade([self] {
        if (self) {
            self->fading_ = false;
        }
    });
    if (!fades) {
        fading_ = false; // nothing to fade
    }
    while (fading_) {
        co_await Engine::NextFrame{};
    }

    OrvCore::SceneFlowManager::Instance()->LoadFrontEndScene();

    while (!host.SetLoadingScreenLocked(true)) {
        co_await Engine::NextFrame{};
    }

    while (host.GetMainMenuState() == MainMenuState::Missing) {
        co_await Engine::NextFrame{};
    }
    float waited = 0.0f;
    // A Missing menu is waited for without limit, a Populating one only up to populatedWaitDelay:
    // at 0.5 s a frame, six frames reach 3.0 and end the wait.
    while (waited < populatedWaitDelay && host.GetMainMenuState() == MainMenuState::Populating) {
        co_await Engine::NextFrame{};
        waited += Engine::Time::deltaTime();
    }

    if (PrepareJump(returnLoc)) {
        host.StartDeepLinkJump();
    }
    while (host.IsDeepLinkJumpActive()) {
        co_await Engine::NextFrame{};
    }

    // The lock is held until the jump has ended, not just until the menu is there.
    host.SetLoadingScreenLocked(false);
    Destroy(gameObject());
}
