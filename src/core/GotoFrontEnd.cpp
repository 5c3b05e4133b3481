#include "core/GotoFrontEnd.h"

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "menus/MainMenuController.h"
#include "services/DeepLinkManager.h"
#include "ui/LoadingScreenController.h"
#include "ui/UITweenController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"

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
    DeepLinkManager* deepLinks = Engine::FindObjectOfType<DeepLinkManager>();
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    switch (returnLoc) {
    case ReturnLocation::Pvp:
    case ReturnLocation::PvpPreMatch:
        if (deepLinks) {
            deepLinks->JumpToPvPTournament(std::nullopt, "", -1);
        }
        if (returnLoc == ReturnLocation::PvpPreMatch) {
            flow->SetDeepLinkJumpLocation(returnLoc);
        }
        return true;
    case ReturnLocation::FightMenu:
    case ReturnLocation::FightCardHub:
        // The league to open comes from the active quest; the campaign's quests are not read yet,
        // so there is none and the jump opens the screen as it stands.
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
    fading_ = true;
    Engine::Ref<GotoFrontEnd> self(this);
    if (ScreenFadeController* fader = Engine::FindObjectOfType<ScreenFadeController>()) {
        fader->ShowBlackFade(
            [self] {
                if (self) {
                    self->fading_ = false;
                }
            },
            false);
    } else {
        fading_ = false; // nothing to fade
    }
    while (fading_) {
        co_await Engine::NextFrame{};
    }

    OrvCore::SceneFlowManager::Instance()->LoadFrontEndScene();

    while (!Engine::FindObjectOfType<LoadingScreenController>()) {
        co_await Engine::NextFrame{};
    }
    Engine::FindObjectOfType<LoadingScreenController>()->mIsLocked = true;

    while (!Engine::FindObjectOfType<MainMenuController>()) {
        co_await Engine::NextFrame{};
    }
    float waited = 0.0f;
    while (waited < populatedWaitDelay) {
        MainMenuController* menu = Engine::FindObjectOfType<MainMenuController>();
        if (!menu || menu->mPopulated) {
            break;
        }
        co_await Engine::NextFrame{};
        waited += Engine::Time::deltaTime();
    }

    if (PrepareJump(returnLoc)) {
        if (DeepLinkManager* deepLinks = Engine::FindObjectOfType<DeepLinkManager>()) {
            deepLinks->StartDeepLinkJump(true);
        }
    }
    while (true) {
        DeepLinkManager* deepLinks = Engine::FindObjectOfType<DeepLinkManager>();
        if (!deepLinks || !deepLinks->JumpActive) {
            break;
        }
        co_await Engine::NextFrame{};
    }

    if (LoadingScreenController* screen = Engine::FindObjectOfType<LoadingScreenController>()) {
        screen->mIsLocked = false;
    }
    Destroy(gameObject());
}
