// The front end's menus in a test world: the screen stack with its popups (ScreensFixture), a
// ready session with a rank-1 player whose rank table opens the faction and PVP menus at rank 2,
// a small currency table, the sample English texts, and either the code-built front end
// (BuildFrontEnd) or hand-made panels under a bottom menu woken over them (WakeBottomMenu).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/StackCountManager.h"
#include "core/data/Language.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Methods.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "engine/util/Log.h"
#include "game/FrontEndLayouts.h"
#include "home/MainMenuController.h"
#include "navigation/MainMenuStackRoot.h"
#include "navigation/BottomMenuController.h"
#include "navigation/MenuBaseScript.h"
#include "navigation/MenuLayouts.h"
#include "navigation/ResourceCounterBar.h"
#include "navigation/TopMenuController.h"
#include "navigation/TopMenuTitleBarController.h"
#include "roster/RosterHubController.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/SessionManager.h"
#include "store/StoreDataManager.h"
#include "store/StoreMain.h"
#include "tutorial/TutorialController.h"
#include "support/PlayerRanks.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/screens/StackBaseController.h"

namespace MenusTest {

using namespace ScreensTest;

// Counts the notifications the panels send to its object.
class PanelProbe : public Engine::Behaviour {
public:
    int init = 0, show = 0, hide = 0;
    void MenuInitializeFunc() { ++init; }
    void MenuShowFunc() { ++show; }
    void MenuHideFunc() { ++hide; }
};

// A screen class for a class the menus test by type, made concrete.
template <class Base> class Concrete : public Base {
public:
    void Setup() override {}
};

// A bottom-menu section screen: its push shows the section's panel.
class SectionProbe : public StackBaseController {
public:
    void Setup() override {}
};

inline const char* kCurrencies = R"([
  {"CurrencyID": "SoftCurrency"},
  {"CurrencyID": "HardCurrency"},
  {"CurrencyID": "EnergyCurrency_PVE", "Max": 50, "RegenValue": 6},
  {"CurrencyID": "EnergyCurrency_PVP", "Max": 10},
  {"CurrencyID": "SimTicket"},
  {"CurrencyID": "Gems"}
])";

class MenusFixture : public ScreensFixture {
protected:
    void SetUp() override {
        StackCountManager::Instance().Reset();
        ScreensFixture::SetUp();
        static const bool registered = [] {
            Engine::Methods::Register<PanelProbe>("MenuInitializeFunc", &PanelProbe::MenuInitializeFunc);
            Engine::Methods::Register<PanelProbe>("MenuShowFunc", &PanelProbe::MenuShowFunc);
            Engine::Methods::Register<PanelProbe>("MenuHideFunc", &PanelProbe::MenuHideFunc);
            return true;
        }();
        (void)registered;
        savedTextFolder = Engine::TextAssets::Folder();
        Language::Reset();
        Engine::TextAssets::SetFolder((std::string(QUILLFEN_SOURCE_DIR) + "/data/resources"));
        Engine::DeviceLanguage::SetOverride("English", "en");
        Language::SwitchLanguage(LanguageCode::EN);
        Reload(PlayerRankRewardsDataManager::Instance(),
               R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Alliance, PVPHub"}])");
        Reload(CurrencyDataManager::Instance(), kCurrencies);
        sessions = Engine::GameObject::Create("Session", root->transform())->AddComponent<SessionManager>();
        sessions->session = std::make_unique<Session>();
        sessions->loginFinished = true;
        sessions->state = SessionManager::States::READY;
        player = Engine::GameObject::Create("Player", root->transform())->AddComponent<PlayerInfoScript>();
        Rank() = 1; // the faction and tournament menus wait for rank 2
        FrontEndLayouts::RegisterTemplates();
        TutorialController::sAnyTutorialActive = false;
        TutorialController::sNameEntryRequests = 0;
    }
    void TearDown() override {
        PlayerRankRewardsDataManager::Instance().Unload();
        CurrencyDataManager::Instance().Unload();
        Language::Reset();
        Engine::DeviceLanguage::ClearOverride();
        Engine::TextAssets::SetFolder(savedTextFolder);
        TutorialController::sAnyTutorialActive = false;
        ScreensFixture::TearDown();
    }

    template <class Table> static void Reload(Table& table, const std::string& text) {
        table.Unload();
        table.Load(text);
    }

    // The code-built front end with its root on the stack (the home pushes it, the session being
    // ready).
    void BuildFrontEnd() {
        MenuLayouts::BuildMenus();
        bottom = BottomMenuController::Instance();
        top = TopMenuController::Instance();
        title = TopMenuTitleBarController::Instance();
        Frames(1);
        Settle();
        Frames(30); // the strip and bar tweens settle
    }

    // A panel of the type under parent, its root a child named "<Type>_Root" (shown only by its
    // show tween), with a 0.2 s show and hide fade unless asked otherwise.
    MenuBaseScript* Panel(MenuType type, Engine::Transform* parent = nullptr, bool tweens = true) {
        const std::string name = MenuTypes::Name(type);
        Engine::GameObject* go =
            ScreenLayout::Box(name + "Panel", parent ? parent : panels(), {0, 0}, {100, 100});
        go->SetActive(false);
        Engine::GameObject* content = ScreenLayout::Box(name + "_Root", go->transform(), {0, 0}, {100, 100});
        auto* panel = go->AddComponent<MenuBaseScript>();
        panel->Type = type;
        if (tweens) {
            panel->ShowTweens.emplace_back(
                ScreenLayout::Fade(content, go->transform(), "Show", true, 0.2f, false));
            panel->HideTweens.emplace_back(
                ScreenLayout::Fade(content, go->transform(), "Hide", false, 0.2f, true));
            panel->ShowTweens.back()->ResetOnPlay = true;
            panel->HideTweens.back()->ResetOnPlay = true;
        }
        content->SetActive(type == MenuType::Main);
        go->SetActive(true);
        return panel;
    }

    // A bottom menu woken over the panels made so far, with the section screens registered.
    BottomMenuController* WakeBottomMenu() {
        Engine::GameObject* go = Engine::GameObject::Create("BottomMenu");
        go->SetActive(false);
        bottom = go->AddComponent<BottomMenuController>();
        bottom->DynamicPrefabs = {{MenuType::Roster, RosterHubController::kShortName},
                                  {MenuType::Store, StoreMain::kShortName},
                                  {MenuType::Gacha, "frontEnd_gacha_details"}};
        go->SetActive(true);
        return bottom;
    }

    // Pushes a screen and lets the stack and the tweens settle.
    void Push(const std::string& name, UIScreen::InfoPtr info = nullptr) {
        manager->QueuePush(name, std::move(info));
        Settle();
        Frames(30);
    }
    void Close() {
        manager->TopScreen()->CloseScreen();
        Settle();
        Frames(30);
    }

    Engine::Transform* panels() {
        if (!panelRoot) {
            panelRoot = ScreenLayout::ScreenRoot("Panels", 5);
        }
        return panelRoot->transform();
    }
    QFPlayerData& Player() { return *player->SaveData.PlayerData; }
    // `Rank() = n` puts the player at rank n through the rank thresholds, as the game reads ranks.
    struct RankSetter {
        QFPlayerData& player;
        void operator=(int rank) { PlayerRanks::Set(player, rank); }
    };
    RankSetter Rank() { return RankSetter{Player()}; }
    void SetBalance(const std::string& id, int amount) {
        auto inventory = player->SaveData.ResourceData.CurrencyInventory();
        inventory[id] = amount;
        player->SaveData.ResourceData.SetCurrencyInventory(inventory);
    }

    Engine::GameObject* panelRoot = nullptr;
    SessionManager* sessions = nullptr;
    PlayerInfoScript* player = nullptr;
    BottomMenuController* bottom = nullptr;
    TopMenuController* top = nullptr;
    TopMenuTitleBarController* title = nullptr;
    std::string savedTextFolder;
};

} // namespace MenusTest
