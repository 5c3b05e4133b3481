// The features behind the navigation hub's hooks: the home screen, the city, the tutorial, the
// deep-link walker, the store's tabs and the top bar's shortcuts. Part of the composition root
// because it names them.
#include "navigation/NavigationHooks.h"

#include <optional>
#include <string>

#include "campaign/screens/ModeSelectPVEController.h"
#include "city/CityFeature.h"
#include "city/views/CityBuildMenuPopup.h"
#include "city/views/CityCamController.h"
#include "city/views/CityView.h"
#include "core/features/MenuType.h"
#include "engine/util/Text.h"
#include "events/pvp/PVPHubController.h"
#include "factions/AllianceManager.h"
#include "factions/FactionPlayerProfileController.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "home/MainMenuController.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "navigation/MenuBaseScript.h"
#include "social/ChatScreen.h"
#include "social/GameNoticeManager.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreMain.h"
#include "tutorial/TutorialController.h"
#include "ui/screens/UIManager.h"

namespace {

// Install fills the hub's hooks with lambdas that capture nothing, so nothing is looked up while
// installing and each call finds its target afresh. Hooks may therefore outlive the screens they
// reach. The two helpers here turn a missing home screen or city camera into null, and the hooks
// built on them then do nothing or answer null or false. Other hooks ask HasInstance themselves or
// call static functions that need no instance pointer here.
MainMenuController* HomeScreen() {
    return MainMenuController::HasInstance() ? MainMenuController::Instance() : nullptr;
}

// The four city camera hooks rely on this null to stand for a missing camera, so the HasInstance
// test must stay ahead of Instance.
CityCamController* CityCam() {
    return CityCamController::HasInstance() ? CityCamController::Instance() : nullptr;
}

} // namespace

// Reads no game state and only assigns the hooks, so it can run before the home, the city or the
// tutorial exists.
void NavigationHooks::Install() {
    // The home screen.
    homePanel = []() -> MenuBaseScript* {
        MainMenuController* home = HomeScreen();
        // The menu script sits on the same object as the controller, so a component lookup from
        // the controller finds it.
        return home ? home->GetComponent<MenuBaseScript>() : nullptr;
    };
    homeBackground = []() -> Engine::GameObject* {
        MainMenuController* home = HomeScreen();
        return home ? home->bgGroupRoot.Get() : nullptr;
    };
    hideOldHomeMenu = [] {
        if (MainMenuController* home = HomeScreen()) {
            home->HideOldMainMenu();
        }
    };
    homePushed = [] {
        if (MainMenuController* home = HomeScreen()) {
            home->UpdateBoosted();
            home->LoadCharacterModel();
        }
    };
    homeFocused = [] {
        if (MainMenuController* home = HomeScreen()) {
            home->MenuShowFunc();
            home->OnEndDragAndRefresh();
            // The notices have a manager of their own, which may be missing while the home is
            // there; the other refresh steps still run then.
            if (GameNoticeManager::HasInstance()) {
                GameNoticeManager::Instance()->RefreshQue();
            }
            home->UpdateBoosted();
        }
    };
    homeFocusLost = [] {
        if (MainMenuController* home = HomeScreen()) {
            home->FocusLost();
            home->StopScrollCoroutine();
        }
    };
    // The same refresh as on focus, but it needs no home screen.
    refreshHomeNotices = [] {
        if (GameNoticeManager::HasInstance()) {
            GameNoticeManager::Instance()->RefreshQue();
        }
    };

    // The city.
    citySceneName = [] { return std::string(CityView::kSceneName); };
    showCityCanvas = [](bool show) {
        if (CityView::HasInstance()) {
            CityView::Instance()->ToggleCanvas(show);
        }
    };
    cityCameraPresent = [] { return CityCam() != nullptr; };
    // False both for a missing camera and for one switched off; cityCameraPresent tells the two
    // apart.
    cityCameraEnabled = [] { return CityCam() && CityCam()->CameraEnabled(); };
    setCityCameraEnabled = [](bool enabled) {
        if (CityCamController* cam = CityCam()) {
            cam->SetCameraEnabled(enabled);
        }
    };
    cityWorldCamera = []() -> Engine::Camera* { return CityCam() ? CityCam()->CityCamWorld.Get() : nullptr; };
    cityPresent = [] { return Orv::GameFeatures::CityFeature::HasInstance(); };
    cityUpgradeReady = [] {
        if (!Orv::GameFeatures::CityFeature::HasInstance()) {
            return false;
        }
        // One entry that is both available and affordable settles it. With an available but too
        // costly one first, a locked one second and an affordable available one third, the loop
        // returns true at the third; an empty list gives false.
        for (const auto& [id, availability] :
             Orv::GameFeatures::CityFeature::Instance()->city.jobHouses.GetUpgradeAvailabilities(false)) {
            if (availability.isAvailable() && availability.CanAfford()) {
                return true;
            }
        }
        return false;
    };
    openCityBuildMenu = [] { CityBuildMenuPopup::RaiseBuildMenuPopup(); };

    // The tutorial.
    tutorialPresent = [] { return TutorialController::HasInstance(); };
    firstRunTutorialComplete = [] { return TutorialController::IsFTUEComplete(); };
    anyTutorialActive = [] { return TutorialController::IsAnyTutorialActive(); };
    // The list is a static member, yet it grows only while a tutorial controller exists. Objects
    // are appended without a look at what is already in it.
    keepTouchableDuringTutorial = [](Engine::GameObject* object) {
        if (TutorialController::HasInstance()) {
            TutorialController::ColliderRestrictionList.emplace_back(object);
        }
    };
    askPlayerName = [](std::function<void()> onNamed) {
        TutorialController::Func_ShowNameEntry(true, "", std::move(onNamed));
    };

    // Deep links.
    deepLinkJumpActive = [] { return DeepLinkManager::HasInstance() && DeepLinkManager::Instance()->JumpActive; };
    jumpToPVPTournament = [] {
        if (!DeepLinkManager::HasInstance()) {
            return;
        }
        // Both calls go to the same manager: the tournament jump is set up first and started
        // second.
        DeepLinkManager::Instance()->JumpToPvPTournament(std::nullopt, "", -1);
        DeepLinkManager::Instance()->StartDeepLinkJump(true);
    };

    // The store.
    openStoreTab = [](const std::string& tab) {
        // On top the store switches its tab, and so it does under its own purchase confirmation,
        // which goes back first; anywhere else the store opens on that tab.
        UIScreen* shown = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
        // A dynamic_cast of null gives null, so with no UI manager or no top screen both casts
        // fail and the lookup by name below decides.
        if (dynamic_cast<StoreMain*>(shown)) {
            StoreMain::OpenTab(tab);
            return true;
        }
        // A confirmation on top counts only while the store menu is active; otherwise it is left
        // alone and the store is opened by name.
        if (auto* confirm = dynamic_cast<StoreConfirmModals*>(shown);
            confirm && StoreMain::IsStoreMenuActive()) {
            confirm->Back();
            StoreMain::OpenTab(tab);
            return true;
        }
        // Here the text must match a tab's enum name, in upper or lower case. Only this path can
        // return false, and it does so without opening anything.
        for (const auto& member : Engine::EnumTraits<StoreMain::TabType>::members) {
            if (Engine::EqualsIgnoreCase(member.name, tab)) {
                StoreMain::Show(member.value, StoreMain::OfferSortType::Default);
                return true;
            }
        }
        return false;
    };

    // The top bar's shortcuts.
    openPVPHub = [] { PVPHubController::Instance().OnClickRivalries(MenuType::PVPHub); };
    pushPVEModes = [] { ModeSelectPVEController::PushPVEModes(nullptr); };
    openPlayerProfile = [] {
        AllianceManager& factions = AllianceManager::Instance();
        const std::string self = AllianceManager::LocalPlayerId();
        // The player's own id serves both for the lookup and for the profile shown, so the first
        // branch needs faction data held for this player; without it the player's own profile
        // screen opens.
        if (factions.GetAllianceUserData(self)) {
            PlayerContextualMenu::ShowPlayerProfile(self);
        } else {
            FactionPlayerProfileController::OpenMyPlayerProfile();
        }
    };
    newFightCardCount = [] {
        int count = 0;
        auto* fightCards = Orv::GameFeatures::FightCardFeature::Instance();
        if (fightCards && fightCards->Manager) {
            for (const auto& card : fightCards->Manager->GetCurrentFightCards(false)) {
                // The whole chain of tests is the condition of the conditional, so a card adds 1
                // or 0. Of a null card, a new but joined one, an old one and a new unjoined one,
                // only the last counts, giving 1.
                count += card && card->IsNew() && !card->Joined() ? 1 : 0;
            }
        }
        return count;
    };
}
