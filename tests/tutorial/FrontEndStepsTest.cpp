// The step functions that drive the front end's screens, over the real screen stack: the slider
// and level-up routines on the superstar hub, the conditions on the stack and its buttons, and the
// actions that push, close and open popups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "campaign/CampaignTesting.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tiles/PVEChapterTileScript.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "city/jobs/JobHouseData.h"
#include "city/views/NewBuildingPanel.h"
#include "core/SceneFlowManager.h"
#include "core/data/MiscParams.h"
#include "crew/hud/BattleHudCharacterInfoController.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "engine/util/Log.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionRequestHelpController.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "loot/gacha/GachaSequenceController.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/CharacterSelectController.h"
#include "roster/SuperstarHubFixture.h"
#include "roster/details/RosterSuperstarDetailsController.h"
#include "roster/moves/RosterMovesTileScript.h"
#include "roster/moves/RosterSuperstarMovesController.h"
#include "roster/parts/WeaponSelectFlyoutController.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/superstar/SuperstarPageTabs.h"
#include "roster/trainers/TrainerSkillTile.h"
#include "social/rankup/PlayerRankupController.h"
#include "support/TableRows.h"
#include "teams/healing/HealthInfoGroup.h"
#include "teams/prematch/ConsumableTileScript.h"
#include "teams/prematch/PreMatchCharacterInfoBar.h"
#include "teams/prematch/PreMatchCharacterTileScript.h"
#include "teams/prematch/PreMatchConsumableFlyoutController.h"
#include "teams/prematch/PreMatchController.h"
#include "teams/prematch/PreMatchOpponentTileScript.h"
#include "teams/prematch/PreMatchWeaponTileScript.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/steps/StartupTutorialHooks.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/IgnoreButtonInput.h"
#include "ui/input/InputLock.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

using namespace RosterTest;

// Stands in for the racer details popup: notes the racer and the unlock flag of each push.
class UnlockPopupProbe : public UIScreen {
public:
    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override {
        if (info) {
            shown.push_back(info->TryGet<std::string>(CharacterDetailsPopup::infoCharacterID) +
                            (info->TryGet<bool>(CharacterDetailsPopup::kUnlockKey) ? " unlock" : ""));
        }
        co_await UIScreen::PushRoutine(std::move(info));
    }
    static inline std::vector<std::string> shown;
};

class FrontEndSteps : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        // The tables are read and the saved state is in: marks register, saves are sent.
        sessions->SetLoadDataDone(true);
        player->IsInitialized = true;
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), R"json([
          {"State": "S1", "Block": "S", "PopupType": "Stay"},
          {"State": "L1", "Block": "L", "PopupType": "Stay"}])json");
        panel = TutorialPanel::GetController(root->transform());
        controller = Engine::GameObject::Create("TutorialController", root->transform())
                         ->AddComponent<TutorialController>();
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        InputLock::ForceUnlock();
        SuperstarHubFixture::TearDown();
    }
    // Whether the condition call holds, asked as a row's start condition.
    static bool Holds(const std::string& call) {
        TableRows::Reload(
            TutorialDataManager::Instance(),
            R"([{"State": "C1", "Block": "C", "PopupType": "Stay", "ShouldStartFunctionCall": ")" + call +
                "\"}]");
        const TutorialState* state = TutorialDataManager::Instance().GetData("C1", true);
        return state && TutorialController::ShouldStart(*state);
    }
    // The hub on the stack, holding a locked slider from 0 to 10.
    Engine::Slider* HubWithSlider(float min = 0, float max = 10) {
        Hub* hub = Push(one, nullptr);
        EXPECT_TRUE(hub);
        if (!hub) {
            return nullptr;
        }
        Engine::GameObject* holder = Engine::GameObject::Create("LevelSlider", hub->transform());
        auto* slider = holder->AddComponent<Engine::Slider>();
        slider->SetMinValue(min);
        slider->SetMaxValue(max);
        slider->SetValue(min);
        holder->AddComponent<IgnoreButtonInput>()->Lock = true;
        return slider;
    }
    Engine::GameObject* Target(const std::string& name) {
        return Engine::GameObject::Create(name, root->transform());
    }

    TutorialPanel* panel = nullptr;
    TutorialController* controller = nullptr;
};

// The slider step unlocks the hub's slider, shows the chevron over both targets, and once the
// slider shows exactly the value stops the slider, hides the chevron and ends the step.
TEST_F(FrontEndSteps, TheSliderStepEndsTheStepWhenTheSliderShowsItsValue) {
    ASSERT_TRUE(TutorialController::StartTutorial("S1"));
    Target("PickA");
    TutorialController::RunActions({"ForceSetSlider(PickA, PickB, 5)"});
    Frames(3);
    EXPECT_FALSE(panel->IsChevronVisible()) << "the second target is not there yet";
    Target("PickB");
    Frames(3);
    EXPECT_TRUE(panel->IsChevronVisible());
    EXPECT_EQ(controller->RunningRoutineCount(), 1) << "waiting for the hub";

    Engine::Slider* slider = HubWithSlider();
    ASSERT_TRUE(slider);
    Frames(2);
    EXPECT_FALSE(slider->gameObject()->GetComponent<IgnoreButtonInput>()->Lock);
    for (float near : {4.0f, 5.5f}) {
        slider->SetValue(near);
        Frames(2);
        EXPECT_TRUE(slider->interactable()) << near;
        EXPECT_TRUE(TutorialController::IsStateActive("S1")) << near;
    }
    slider->SetValue(5);
    Frames(2);
    EXPECT_FALSE(slider->interactable());
    EXPECT_FALSE(panel->IsChevronVisible());
    EXPECT_EQ(TutorialDataManager::Instance().GetData("L1", true)->State, TutorialPhase::None);
    EXPECT_EQ(TutorialDataManager::Instance().GetData("S1", true)->State, TutorialPhase::Done);
    EXPECT_EQ(controller->RunningRoutineCount(), 0);
}

// The level-up step keeps the step's button locked, the chevron shown and the hand hidden until the
// slider has moved a whole step past its minimum; then the other way round. A slider with no range
// counts as moved at once.
TEST_F(FrontEndSteps, TheLevelUpStepOpensItsButtonOnlyOnceTheSliderHasMoved) {
    for (const float max : {10.0f, 0.0f}) {
        SCOPED_TRACE(max);
        ASSERT_TRUE(TutorialController::StartTutorial("L1"));
        Engine::GameObject* button = Target("LevelUpButton");
        auto* lock = button->AddComponent<IgnoreButtonInput>();
        TutorialObject::Attach(button, "L1");
        Target("LevelBar");
        Engine::Slider* slider = HubWithSlider(0, max);
        ASSERT_TRUE(slider);
        TutorialState* state = TutorialController::GetActiveState();
        ASSERT_TRUE(state);
        ASSERT_FALSE(state->ObjectList.empty());
        Engine::GameObject* hand = panel->PointerObject ? panel->PointerObject->gameObject() : nullptr;
        ASSERT_TRUE(hand);

        TutorialController::RunActions({"ForceLevelUp(LevelUpButton, LevelBar)"});
        Frames(3);
        if (max > 0) {
            EXPECT_TRUE(lock->Lock);
            EXPECT_TRUE(panel->IsChevronVisible());
            EXPECT_FALSE(hand->activeSelf());
            slider->SetValue(0.7f); // not a whole step yet
            Frames(2);
            EXPECT_TRUE(lock->Lock);
            slider->SetValue(1);
            Frames(2);
        }
        EXPECT_FALSE(lock->Lock);
        EXPECT_FALSE(panel->IsChevronVisible());
        EXPECT_TRUE(hand->activeSelf());
        if (max > 0) {
            slider->SetValue(0);
            Frames(2);
            EXPECT_TRUE(lock->Lock) << "back at the minimum";
            EXPECT_TRUE(panel->IsChevronVisible());
        }
        EXPECT_EQ(controller->RunningRoutineCount(), 1);
        state->Completed = true;
        Frames(2);
        EXPECT_EQ(controller->RunningRoutineCount(), 0) << "the step it took has completed";

        state->Completed = false;
        TutorialController::StopTutorial();
        manager->TopScreen()->CloseScreen();
        Settle();
        Engine::GameObject::Destroy(button);
        Frames(2);
    }
}

// A button step finds the button by its name or, failing that, by its low-end form; an object that
// is off or has no button is no active button.
TEST_F(FrontEndSteps, AButtonStepNeedsAnActiveButtonUnderEitherName) {
    Engine::GameObject* shown = Target("Claim");
    shown->AddComponent<Engine::Button>();
    Engine::GameObject* hidden = Target("Hidden");
    hidden->AddComponent<Engine::Button>();
    hidden->SetActive(false);
    Target("Plain");
    Target(TutorialController::NameConvertToLowEndDevice("Tile(Clone)"))->AddComponent<Engine::Button>();
    ASSERT_NE(TutorialController::NameConvertToLowEndDevice("Tile(Clone)"), "Tile(Clone)");
    const struct {
        const char* name;
        bool active;
    } cases[] = {
        {"Claim", true},       {" Claim ", true},  {"Hidden", false}, {"Plain", false},
        {"Tile(Clone)", true}, {"Missing", false}, {"", false},
    };
    for (const auto& c : cases) {
        const std::string name = c.name;
        EXPECT_EQ(Holds("IsButtonActive(" + name + ")"), c.active) << name;
        EXPECT_EQ(Holds("IsButtonNotActive(" + name + ")"), !c.active) << name;
    }
}

// The stack's steps: a push is queued, not done at once; a step that asks for an idle stack is not
// met while a screen is being pushed; closing the top leaves an empty stack, which counts as the
// empty name's screen.
TEST_F(FrontEndSteps, TheStacksStepsPushCloseAndWaitForAnIdleStack) {
    TutorialController::RunActions({"ShowFrontEndMenu(cover)"});
    EXPECT_EQ(manager->QueueCount(), 1) << "queued";
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, "bottom");
    bool sawBusy = false;
    world.StepUntil(
        [&] {
            UIScreen* top = manager->TopScreen();
            if (top && top->m_PrefabShortName == "cover" && manager->isScreenBusy()) {
                sawBusy = true;
                EXPECT_TRUE(Holds("IsFrontEndMenuActive(cover)"));
                EXPECT_FALSE(Holds("IsFrontEndMenuActive(cover, true)")) << "the stack is busy";
            }
            return !manager->isScreenBusy() && manager->QueueCount() == 0;
        },
        120);
    EXPECT_TRUE(sawBusy);
    EXPECT_TRUE(Holds("IsFrontEndMenuActive(cover, true)"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"cover", "bottom"}));

    for (const char* left : {"bottom", ""}) {
        TutorialController::RunActions({"CloseFrontEndTopMenu"});
        Settle();
        EXPECT_EQ(manager->TopScreen() ? manager->TopScreen()->m_PrefabShortName : std::string(), left);
    }
    EXPECT_TRUE(Holds("IsFrontEndMenuActive()"));
    EXPECT_TRUE(Holds("IsFrontEndMenuActive(, true)"));
    EXPECT_FALSE(Holds("IsFrontEndMenuActive(bottom)"));
    TutorialController::RunActions({"CloseFrontEndTopMenu"}); // nothing to close
}

// The level-up popup a step asks for opens for the level given, level 1 for a text that is no
// whole number, and at most once per level.
TEST_F(FrontEndSteps, TheRankupStepAsksForTheLevelsPopupOnce) {
    RegisterScreen<Probe<3>>(PlayerRankupController::PREFAB_NAME);
    Player().HighestRankUpShown = 0;
    const struct {
        const char* call;
        int opened; // 0: none
    } cases[] = {
        {"OpenRankupPopup(x)", 1},
        {"OpenRankupPopup(1)", 0},
        {"OpenRankupPopup(3)", 3},
        {"OpenRankupPopup(2)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        TutorialController::RunActions({c.call});
        Settle();
        UIScreen* top = manager->TopScreen();
        const bool open = top && top->m_PrefabShortName == PlayerRankupController::PREFAB_NAME;
        ASSERT_EQ(open, c.opened != 0);
        if (open) {
            ASSERT_TRUE(top->InfoParam);
            EXPECT_EQ(top->InfoParam->Get<int>(PlayerRankupController::LEVEL_INFO), c.opened);
            top->CloseScreen();
            Settle();
        }
    }
}

// The legal popup's step is met once the popup it opened has closed, not before.
TEST_F(FrontEndSteps, TheLegalPopupStepIsMetWhenThePopupItOpenedCloses) {
    StartupTutorialHooks::EnsureInstalled();
    struct Restore {
        decltype(StartupTutorialHooks::openLegalPopup) open = StartupTutorialHooks::openLegalPopup;
        decltype(StartupTutorialHooks::legalPopupOpen) up = StartupTutorialHooks::legalPopupOpen;
        ~Restore() {
            StartupTutorialHooks::openLegalPopup = open;
            StartupTutorialHooks::legalPopupOpen = up;
            TutorialController::isLegalPopupDone = false;
        }
    } restore;
    std::function<void()> onClose;
    bool popupUp = false;
    StartupTutorialHooks::openLegalPopup = [&](std::function<void()> done) {
        popupUp = true;
        onClose = std::move(done);
    };
    StartupTutorialHooks::legalPopupOpen = [&] { return popupUp; };
    TutorialController::isLegalPopupDone = false;

    TutorialController::RunActions({"PlayTermsAndPrivacy"});
    ASSERT_TRUE(onClose);
    EXPECT_FALSE(Holds("IsLegalPopupComplete"));
    popupUp = false;
    onClose();
    EXPECT_TRUE(TutorialController::isLegalPopupDone);
    EXPECT_TRUE(Holds("IsLegalPopupComplete"));
}

// The pre-match pick's step answers for the character in the selected slot, and only while the
// pre-match screen is on top with a slot selected; a condition it does not know is a data error.
TEST_F(FrontEndSteps, ThePreSelectedStepAnswersForTheCharacterInTheSelectedSlot) {
    RegisterScreen<Concrete<PreMatchController>>("prematch_standin");
    manager->QueuePush("prematch_standin");
    Settle();
    auto* prematch = dynamic_cast<PreMatchController*>(manager->TopScreen());
    ASSERT_NE(prematch, nullptr);
    auto& team = player->StateData.PlayerCharacters;
    const auto armed = Item("Character_2");
    armed->WeaponSet.assign(1, std::make_shared<WeaponItem>("Motor", 1.0f, 0, false));
    team = {one, armed};
    const struct {
        const char* what;
        int slot; // -1: none selected
        const char* condition;
        bool holds;
        bool dataError;
    } cases[] = {
        {"the armed character", 1, "WeaponEquipped", true, false},
        {"the unarmed one", 0, "WeaponEquipped", false, false},
        {"no slot selected", -1, "WeaponEquipped", false, false},
        {"an empty slot", 2, "WeaponEquipped", false, false},
        {"a condition that is no condition", 1, "Nonsense", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prematch->slotSelected = c.slot >= 0;
        prematch->selectedPlayerSlotIndex = c.slot;
        Engine::LogCapture capture;
        EXPECT_EQ(Holds(std::string("CheckPreSelected(") + c.condition + ")"), c.holds);
        EXPECT_EQ(capture.Contains("### DATA ERROR ### Parameter is not correct. [" +
                                   std::string(c.condition) + "]"),
                  c.dataError);
    }
    prematch->slotSelected = true;
    prematch->selectedPlayerSlotIndex = 1;
    manager->QueuePush("cover");
    Settle();
    EXPECT_FALSE(Holds("CheckPreSelected(WeaponEquipped)")) << "the pre-match screen is not on top";
    team = {};
}

// The highlight refresh puts the copy's button settings on the highlighted button, every frame
// while the step it started on is shown, and stops once the tutorial has moved on.
TEST_F(FrontEndSteps, TheHighlightRefreshShowsTheCopysButtonSettingsUntilTheStepEnds) {
    struct PathsGuard {
        ~PathsGuard() {
            UIPrefabs::Paths.erase(UIButtonArtSpawner::ActionButtonPrefabName);
            UIPrefabs::Paths.erase(UIButtonArtSpawner::PurchaseButtonPrefabName);
        }
    } guard;
    UIButtonArtSpawner::RegisterTemplates();
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "H1", "Block": "H", "PopupType": "Dialog", "Text": "See", "HighlightObjectName": "GoSlot"},
      {"State": "H2", "Block": "H", "PopupType": "Stay", "EndState": true}])json");
    auto* spawner = ScreenLayout::Box("GoSlot", root->transform(), {0, -400}, {360, 130})
                        ->AddComponent<UIButtonArtSpawner>();
    spawner->UpdateButtonName("Go");
    Frames(2);
    UIButtonArt* art = spawner->loadedButtonPrefab.Get();
    ASSERT_NE(art, nullptr);
    ASSERT_EQ(art->val_ButtonName->text(), "GO");

    ASSERT_TRUE(TutorialController::StartTutorialBlock("H", false));
    Frames(3);
    ASSERT_EQ(panel->highlights.size(), 1u);
    auto* copy = panel->highlights[0]->GetComponentInChildren<UIButtonArtSpawner>(true);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, spawner);
    copy->UpdateButtonName("Claim");
    EXPECT_EQ(art->val_ButtonName->text(), "GO") << "nothing refreshes yet";
    const int before = controller->RunningRoutineCount();
    TutorialController::RunActions({"UpdateTextOnHighlight"});
    Frames(1);
    EXPECT_EQ(art->val_ButtonName->text(), "CLAIM");
    copy->UpdateButtonName("Later");
    Frames(1);
    EXPECT_EQ(art->val_ButtonName->text(), "LATER") << "every frame";
    EXPECT_EQ(controller->RunningRoutineCount(), before + 1);

    TutorialController::AdvanceTutorialState();
    Frames(2);
    ASSERT_TRUE(TutorialController::IsStateActive("H2"));
    EXPECT_EQ(controller->RunningRoutineCount(), before) << "another step is shown";
}

// The buff step puts a copy of the panel's arrow template on each trainer buff tile of the hub.
// Without tiles it waits, on the panel and not the controller, and gives up without arrows once
// its step is no longer the active one, or when the tutorial ends.
TEST_F(FrontEndSteps, TheBuffStepPutsAnArrowOnEachBuffTileOrGivesUpWithItsStep) {
    ASSERT_TRUE(panel->arrowPrefab);
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    ASSERT_TRUE(hub->gameObject()->GetComponentsInChildren<TrainerSkillTileController>(false).empty());

    const std::function<void()> endings[] = {
        [] { TutorialController::StopTutorial(); },
        [] { TutorialController::EndTutorial(); },
    };
    for (const auto& end : endings) {
        ASSERT_TRUE(TutorialController::StartTutorial("S1"));
        const int onPanel = panel->RunningRoutineCount();
        const int onController = controller->RunningRoutineCount();
        TutorialController::RunActions({"ShowArrowOnBuff(x)"});
        Frames(3);
        EXPECT_EQ(panel->RunningRoutineCount(), onPanel + 1) << "waiting for the tiles";
        EXPECT_EQ(controller->RunningRoutineCount(), onController);
        end();
        Frames(3);
        EXPECT_EQ(panel->RunningRoutineCount(), onPanel);
        EXPECT_TRUE(panel->arrows.empty());
        TutorialController::StopTutorial();
    }

    ASSERT_TRUE(TutorialController::StartTutorial("S1"));
    const Engine::Vector3 at[] = {{-120, 40, 0}, {150, -60, 0}};
    for (const auto& where : at) {
        Engine::GameObject* tile = Engine::GameObject::Create("BuffTile", hub->transform());
        tile->AddComponent<TrainerSkillTileController>();
        tile->transform()->SetPosition(where);
    }
    TutorialController::RunActions({"ShowArrowOnBuff(x)"});
    Frames(2);
    ASSERT_EQ(panel->arrows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        Engine::GameObject* arrow = panel->arrows[i].Get();
        ASSERT_TRUE(arrow);
        EXPECT_NE(arrow, panel->arrowPrefab.Get());
        EXPECT_EQ(arrow->name, panel->arrowPrefab->name + "(Clone)");
        EXPECT_TRUE(arrow->activeSelf());
    }
    const Engine::Vector3 first = panel->arrows[0]->transform()->position();
    const Engine::Vector3 second = panel->arrows[1]->transform()->position();
    EXPECT_NE(first.x, second.x) << "one on each tile";
}

// The backstage steps hide the screen on top while the reveal room's camera shows the backstage,
// and the other way round.
TEST_F(FrontEndSteps, TheBackstageStepsSwapTheTopScreenForTheRevealRoom) {
    auto& flow = *OrvCore::SceneFlowManager::Instance();
    const auto scene = flow.mCurrentScene;
    flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
    manager->QueuePush("cover");
    Settle();
    Engine::GameObject* top = manager->TopScreen()->gameObject();
    auto* gacha =
        Engine::GameObject::Create("Gacha", root->transform())->AddComponent<GachaSequenceController>();
    Engine::GameObject* roomView = Engine::GameObject::Create("RevealCamera", root->transform());
    gacha->RayCastTargetCam.Reset(roomView->AddComponent<Engine::Camera>());
    gacha->RayCastTargetCam->SetEnabled(false);
    roomView->SetActive(false);

    const struct {
        const char* step;
        bool screenShown;
    } cases[] = {{"ShowBackStage", false}, {"HideBackStage", true}, {"ShowBackStage", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        TutorialController::RunActions({c.step});
        Frames(3);
        EXPECT_EQ(top->activeSelf(), c.screenShown);
        EXPECT_EQ(roomView->activeSelf(), !c.screenShown);
        EXPECT_EQ(gacha->RayCastTargetCam->enabled(), !c.screenShown);
    }
    flow.mCurrentScene = scene;
}

// The unlock step unlocks every racer whose shards now cover its cost and raises one unlocked
// popup for each, in the order they were found; a racer short of shards stays locked.
TEST_F(FrontEndSteps, TheUnlockStepUnlocksEachReadyRacerWithItsOwnPopup) {
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"},
        {"CurrencyID": "Shard_A", "CurrencyCategory": "CharacterShard"},
        {"CurrencyID": "Shard_B", "CurrencyCategory": "CharacterShard"},
        {"CurrencyID": "Shard_C", "CurrencyCategory": "CharacterShard"}])");
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_1"}, {"ID": "SSGroup_3"},
        {"ID": "G_B", "d4": "1"}, {"ID": "G_C", "d4": "1"}, {"ID": "G_A", "d4": "1"}])");
    TableRows::Reload(CharacterDataManager::Instance(),
                      R"([{"ID": "Character_1", "a0": "1", "e8": "SSGroup_1"},
        {"ID": "Character_3", "a0": "2", "e8": "SSGroup_3"},
        {"ID": "A_1", "e8": "G_A", "a0": "1", "f1": "Shard_A", "f2": "10"},
        {"ID": "B_1", "e8": "G_B", "a0": "1", "f1": "Shard_B", "f2": "10"},
        {"ID": "C_1", "e8": "G_C", "a0": "1", "f1": "Shard_C", "f2": "10"}])");
    player->SaveData.ResourceData.SetCurrencyInventory({{"Shard_A", 12}, {"Shard_B", 10}, {"Shard_C", 9}});
    RegisterScreen<UnlockPopupProbe>(CharacterDetailsPopup::kShortName);
    UnlockPopupProbe::shown.clear();

    TutorialController::RunActions({"CheckForUnlocks"});
    Settle();
    EXPECT_EQ(UnlockPopupProbe::shown, (std::vector<std::string>{"B_1 unlock", "A_1 unlock"}))
        << "raised in the groups' order";
    EXPECT_TRUE(Player().IsCharacterNew("G_A"));
    EXPECT_TRUE(Player().IsCharacterNew("G_B"));
    EXPECT_FALSE(Player().IsCharacterNew("G_C")) << "short of shards";
    CurrencyDataManager::Instance().Unload();
}

// The new-building step scrolls the building panel on top to the first tile of the building
// asked for; an unknown building, an empty name or another screen on top leaves the scroll alone.
TEST_F(FrontEndSteps, TheNewBuildingStepScrollsToTheBuildingsFirstTile) {
    RegisterScreen<Concrete<NewBuildingPanel>>(NewBuildingPanel::kShortName);
    manager->QueuePush(NewBuildingPanel::kShortName);
    Settle();
    auto* buildings = dynamic_cast<NewBuildingPanel*>(manager->TopScreen());
    ASSERT_NE(buildings, nullptr);
    Engine::GameObject* viewport = ScreenLayout::Box("Scroll", buildings->transform(), {0, 0}, {400, 100});
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    Engine::GameObject* content = ScreenLayout::Box("Content", viewport->transform(), {0, 0}, {1600, 100});
    scroll->SetContent(content->GetComponent<Engine::RectTransform>());
    buildings->ScrollView.Reset(content);
    const char* order[] = {"House_A", "House_B", "House_C", "House_C"};
    std::vector<std::unique_ptr<OrvCore::JobHouseData>> rows;
    for (const char* id : order) {
        rows.push_back(std::make_unique<OrvCore::JobHouseData>());
        rows.back()->bid = id;
        auto* tile = Engine::GameObject::Create(id, buildings->ScrollView->transform())
                         ->AddComponent<NewBuildingPanelTile>();
        tile->buildingData = rows.back().get();
        buildings->Tiles.emplace_back(tile);
    }

    const struct {
        const char* call;
        float scrolled;
    } cases[] = {
        {"CenteringNewBuildingTile( House_C )", 0.5f},
        {"CenteringNewBuildingTile(House_B)", 0.25f},
        {"CenteringNewBuildingTile(House_Z)", 0.25f},
        {"CenteringNewBuildingTile()", 0.25f},
    };
    for (const auto& c : cases) {
        TutorialController::RunActions({c.call});
        EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), c.scrolled) << c.call;
    }
    manager->QueuePush("cover");
    Settle();
    TutorialController::RunActions({"CenteringNewBuildingTile(House_A)"});
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.25f) << "the panel is not on top";
    buildings->Tiles.clear();
}

// The presentation steps follow the hub's evolution presentation: from its start it runs and waits
// for the player's tap; the tap ends both.
TEST_F(FrontEndSteps, ThePresentationStepsFollowTheEvolutionPresentationsPhases) {
    auto* evo = Engine::GameObject::Create("Evo", root->transform())->AddComponent<EvoSequenceController>();
    Frames(1);
    const char* calls[] = {"IsRecruitPresentationStart", "IsEnhancePresentationStart",
                           "IsRecruitPresentationEnd", "IsEnhancePresentationEnd",
                           "PresentationNotWaitingForAdvance"};
    const auto answers = [&] {
        std::vector<bool> out;
        for (const char* call : calls) {
            out.push_back(Holds(call));
        }
        return out;
    };
    EXPECT_EQ(answers(), (std::vector<bool>{false, false, true, true, true})) << "none running";
    ASSERT_TRUE(evo->StartEvoEnhanceSequence(three, EvoSequenceMode::Promote));
    EXPECT_EQ(answers(), (std::vector<bool>{true, true, false, false, false}))
        << "started, waits for the tap";
    world.StepSeconds(EvoSequenceController::kPresentationSeconds);
    EXPECT_EQ(answers(), (std::vector<bool>{true, true, false, false, false})) << "still waiting";
    evo->OnClickAdvance();
    world.StepSeconds(3.0f);
    EXPECT_EQ(answers(), (std::vector<bool>{false, false, true, true, true})) << "over";
}

// The level-up presentation steps hold while the hub's details page, opened by its button, plays
// its level-up count; a closed page or one at rest does not.
TEST_F(FrontEndSteps, TheLevelUpPresentationStepsFollowTheDetailsPagesCount) {
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    RosterSuperstarDetailsController* details = hub->detailsTab.Get();
    ASSERT_TRUE(details);
    const struct {
        const char* what;
        bool shown, animating, started;
    } cases[] = {
        {"closed, at rest", false, false, false},
        {"closed, counting", false, true, false},
        {"open, at rest", true, false, false},
        {"open, counting", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (hub->isDetailsTabShown != c.shown) {
            hub->OnClickDetailsTab();
        }
        ASSERT_EQ(details->gameObject()->activeSelf(), c.shown);
        details->isAnimating = c.animating;
        EXPECT_EQ(Holds("IsLevelUpPresentationStart"), c.started);
        EXPECT_EQ(Holds("IsLevelUpPresentationEnd"), !c.started);
    }
    details->isAnimating = false;
}

// The move steps read the hub's moves page: the selected move is upgradable only with a cost row
// the racer can pay, and the presentation steps follow a move's upgrade banner until it is done.
TEST_F(FrontEndSteps, TheMoveStepsFollowTheHubsMovesPage) {
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "AbilityUpgrade_Token_01"}])");
    Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "10", "a0": "Kick", "a3": "P"},
        {"ID": "Slam", "b0": "10", "a0": "Slam", "a3": "Bare"}])");
    Reload(AbilityUpgradeCostDataManager::Instance(), R"([{"ID": "2_P", "c": "SoftCurrency:100",
        "a0": "AbilityUpgrade_Token_01:1"}])");
    one->Level = 3;
    one->AbilitySet = {std::make_shared<AbilityItem>("Kick", false),
                       std::make_shared<AbilityItem>("Slam", false), nullptr};
    std::function<void(bool)> reply;
    RosterSuperstarMovesController::Send() = [&](const std::shared_ptr<CharacterItem>&,
                                                 const std::shared_ptr<AbilityItem>&,
                                                 std::function<void(bool)> done) {
        reply = std::move(done);
        return true;
    };
    struct Restore {
        ~Restore() {
            RosterSuperstarMovesController::Send() = nullptr;
            AbilityUpgradeCostDataManager::Instance().Unload();
            AbilityDataManager::Instance().Unload();
        }
    } restore;
    const auto answers = [] {
        return std::vector<bool>{Holds("IsCurrentAbilityUpgradable"),
                                 Holds("IsAbilityUpgradePresentationStart"),
                                 Holds("IsAbilityUpgradePresentationEnd")};
    };
    using Answers = std::vector<bool>;
    EXPECT_EQ(answers(), (Answers{false, false, true})) << "no hub";
    Hub* hub = Push(one, nullptr);
    ASSERT_TRUE(hub);
    EXPECT_EQ(answers(), (Answers{false, false, true})) << "no moves page";
    auto* tabs = hub->GetComponentInChildren<SuperstarPageTabs>(true);
    ASSERT_TRUE(tabs);
    // The page prices its rows on opening: the upgrade click below sends at once.
    SetBalance("AbilityUpgrade_Token_01", 1);
    SetBalance("SoftCurrency", 100);
    tabs->OnClickMovesTab();
    Frames(2);
    auto* moves = dynamic_cast<RosterSuperstarMovesController*>(tabs->pages->activeTabScreen());
    ASSERT_TRUE(moves);
    ASSERT_GE(moves->allMoveTiles.size(), 2u);

    const struct {
        const char* what;
        int selected, soft;
        bool upgradable;
    } cases[] = {
        {"nothing selected", -1, 100, false},         {"a move past the list", 5, 100, false},
        {"too little to pay", 0, 99, false},          {"enough to pay", 0, 100, true},
        {"a move without a cost row", 1, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetBalance("SoftCurrency", c.soft);
        moves->selectedAbilityTile = c.selected;
        EXPECT_EQ(answers(), (Answers{c.upgradable, false, true}));
    }

    moves->selectedAbilityTile = -1;
    ASSERT_FALSE(moves->rowViews.empty());
    moves->rowViews[0]->OnClickUpgradeMove();
    ASSERT_TRUE(reply);
    reply(true);
    ASSERT_TRUE(moves->IsUpgradePresentation());
    EXPECT_EQ(answers(), (Answers{false, true, false})) << "the banner plays";
    world.StepSeconds(3.8f);
    ASSERT_FALSE(moves->IsUpgradePresentation());
    EXPECT_EQ(answers(), (Answers{false, false, true})) << "the banner is done";
}

// The injured-superstar step holds with the help list closed, fails while the list shows the
// tutorial's superstar, and holds again once that card has left the list.
TEST_F(FrontEndSteps, TheInjuredStepWaitsForTheTutorialsSuperstarToLeaveTheHelpList) {
    EXPECT_TRUE(Holds("IsStillSSInjured")) << "no help list";
    one->SetCurrentHPBase(0);
    FactionLayouts::RegisterHomeTemplates();
    manager->QueuePush(FactionRequestHelpController::kShortName);
    Settle();
    Frames(2);
    auto* help = manager->TryGetScreen<FactionRequestHelpController>();
    ASSERT_TRUE(help);
    Engine::GameObject* card = help->GetInjuredSS(0);
    ASSERT_TRUE(card);
    ASSERT_EQ(help->tut_ss_id, one->ID);
    EXPECT_FALSE(Holds("IsStillSSInjured")) << "the superstar's card is listed";
    card->SetActive(false);
    EXPECT_TRUE(Holds("IsStillSSInjured")) << "the card has left the list";
}

// The no-gear step holds while the hub's racer has no slot it can fill now: without a gear row,
// or without the piece its slot asks for; a held piece for an open slot makes it fail.
TEST_F(FrontEndSteps, TheNoGearStepFollowsTheHubRacersFillableSlots) {
    const int savedSlots = MiscParams::GantrekGearSlotCount();
    MiscParams::SetGantrekGearSlotCount(6);
    struct Restore {
        int slots;
        ~Restore() {
            MiscParams::SetGantrekGearSlotCount(slots);
            CharacterGearDataManager::Instance().Unload();
        }
    } restore{savedSlots};
    Reload(
        CurrencyDataManager::Instance(),
        R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Gear_Helmet_1", "CurrencyCategory": "Materials"}])");
    Reload(CharacterGearDataManager::Instance(), R"([{"id": "G_1", "gid": "SSGroup_1", "t": 1,
        "c": "SoftCurrency:100", "s": [{"c": "Gear_Helmet_1:1"}]}])");
    for (const auto& racer : {one, three}) {
        racer->GearSlotState.assign(6, false);
    }
    EXPECT_TRUE(Holds("IsNoEquippableGear")) << "no hub";
    const struct {
        const char* what;
        bool first;
        int helmets;
        bool noGear;
    } cases[] = {
        {"the piece is not held", true, 0, true},
        {"the piece is held", true, 1, false},
        {"a racer without a gear row", false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        player->SaveData.ResourceData.SetCurrencyToInventoryLocal("Gear_Helmet_1", c.helmets, nullptr);
        const auto& racer = c.first ? one : three;
        Hub* hub = Push(racer, nullptr);
        ASSERT_TRUE(hub);
        ASSERT_EQ(hub->CURRENT_WRESTLER(), racer);
        EXPECT_EQ(racer->GetEquippableGearCount() >= 1, !c.noGear) << "the set-up";
        EXPECT_EQ(Holds("IsNoEquippableGear"), c.noGear);
        manager->QueuePop();
        Settle();
        Frames(2);
        ASSERT_FALSE(HubOnStack());
    }
}

// The chapter step focuses the mode-select list on the tile of a league in the league table, the
// tile of its book; an empty id, an unknown league, a league without a tile or another screen on
// top leave the focus where it was.
TEST_F(FrontEndSteps, TheChapterStepFocusesTheModeSelectListOnTheLeaguesTile) {
    CampaignTesting::TableTexts texts;
    texts.leagues = R"([
        {"ID": "Late1", "QuestLine": "Event", "BookID": "Late", "Priority": 2,
         "StartTime1": "01/01/2026 00:00", "EndTime1": "01/31/2026 00:00"},
        {"ID": "Late2", "QuestLine": "Event", "BookID": "Late", "Priority": 2,
         "StartTime1": "01/01/2026 00:00", "EndTime1": "01/31/2026 00:00"},
        {"ID": "Also1", "QuestLine": "Event", "BookID": "Also", "Priority": 1,
         "StartTime1": "01/01/2026 00:00", "EndTime1": "01/31/2026 00:00"},
        {"ID": "Main1", "QuestLine": "Main"}])";
    texts.quests[0] = R"([{"QuestID": "L1", "a0": "Late1", "o": 1}, {"QuestID": "L2", "a0": "Late2", "o": 1},
        {"QuestID": "A1", "a0": "Also1", "o": 1}, {"QuestID": "M1", "a0": "Main1", "o": 1}])";
    CampaignTesting::Tables tables(texts, Engine::DateTime(2026, 1, 10, 12, 0, 0));
    root->AddComponent<LeagueManager>()->Initiate();

    RegisterScreen<ModeSelectPVEController>(ModeSelectPVEController::kShortName);
    manager->QueuePush(ModeSelectPVEController::kShortName);
    Settle();
    auto* modes = dynamic_cast<ModeSelectPVEController*>(manager->TopScreen());
    ASSERT_TRUE(modes);
    modes->scrollContent.Reset(Engine::GameObject::Create("Content", modes->transform())->transform());
    auto* tileObject = Engine::GameObject::Create("LeagueTile", modes->transform());
    tileObject->SetActive(false);
    auto* tile = tileObject->AddComponent<PVEEventTileScript>();
    tile->eventNameText.Reset(
        Engine::GameObject::Create("Name", tileObject->transform())->AddComponent<Engine::Text>());
    tile->chapterGroup.Reset(Engine::GameObject::Create("Chapters", tileObject->transform())->transform());
    tile->chapterTemplate.Reset(
        Engine::GameObject::Create("Chapter", tileObject->transform())->AddComponent<PVEChapterTileScript>());
    modes->leagueTileTemplate.Reset(tile);
    modes->Populate(nullptr);
    Frames(2);
    ASSERT_TRUE(modes->FindLeagueTile("Late2"));
    ASSERT_TRUE(modes->FindLeagueTile("Also1"));
    const auto focus = [&] { return modes->FocusLeague ? modes->FocusLeague->ID() : std::string("none"); };

    const struct {
        const char* call;
        const char* focused;
    } cases[] = {
        {"CenteringChapterTile( Late2 )", "Late1"}, // the book's tile shows its first league
        {"CenteringChapterTile(Also1)", "Also1"},   {"CenteringChapterTile()", "Also1"},
        {"CenteringChapterTile(Nope)", "Also1"},    {"CenteringChapterTile(Main1)", "Also1"},
    };
    for (const auto& c : cases) {
        TutorialController::RunActions({c.call});
        Frames(2);
        EXPECT_EQ(focus(), c.focused) << c.call;
    }
    manager->QueuePush("cover");
    Settle();
    TutorialController::RunActions({"CenteringChapterTile(Late1)"});
    Frames(2);
    EXPECT_EQ(focus(), "Also1") << "the list is not on top";
}

// A target step holds once the named row's target is on screen, and not for a row it cannot find.
TEST_F(FrontEndSteps, TheTargetStepHoldsOnceTheRowsTargetIsThere) {
    const auto holds = [](const std::string& row) {
        TableRows::Reload(TutorialDataManager::Instance(),
                          "[{\"State\": \"T1\", \"Block\": \"T\", \"PopupType\": \"Stay\", "
                          "\"TargetObjectName\": \"GoalButton\"}, {\"State\": \"C1\", \"Block\": \"C\", "
                          "\"PopupType\": \"Stay\", \"ShouldStartFunctionCall\": \"IsTargetObjectExist(" +
                              row + ")\"}]");
        const TutorialState* state = TutorialDataManager::Instance().GetData("C1", true);
        return state && TutorialController::ShouldStart(*state);
    };
    EXPECT_FALSE(holds("T1")) << "not there yet";
    Target("GoalButton");
    EXPECT_TRUE(holds("T1"));
    EXPECT_FALSE(holds("T9"));
}

// The new-mission step marks the event's presentation seen and saves it.
TEST_F(FrontEndSteps, TheNewMissionStepMarksItsEventSeenAndSaves) {
    Player().SetNewFtueMission("FTUE_FirstWin");
    ASSERT_TRUE(Player().IsNewFtueMission("FTUE_FirstWin"));
    ASSERT_FALSE(player->IsSaveInFlight());
    TutorialController::RunActions({"ShowNewFtueMissionPresentation( FTUE_FirstWin )"});
    EXPECT_FALSE(Player().IsNewFtueMission("FTUE_FirstWin"));
    EXPECT_TRUE(player->IsSaveInFlight());
}

} // namespace
