// Step functions that test or drive the front end's screens: the roster's presentations and
// tabs, the pre-match pick, the level-up popup, the legal popup, the missions list, the gacha
// backstage, the bottom menu and the city's construction; and the slider and level-up routines.
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/model/CharacterItemExtensions.h"
#include "city/views/BuildingManager.h"
#include "city/views/NewBuildingPanel.h"
#include "core/data/DataTables.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Runtime.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "events/missions/MissionMainController.h"
#include "events/missions/NewMissionBannerController.h"
#include "factions/FactionRequestHelpController.h"
#include "loot/gacha/GachaSequenceController.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuTitleBarController.h"
#include "social/rankup/PlayerRankupController.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/details/RosterSuperstarDetailsController.h"
#include "roster/gear/GearEquipController.h"
#include "roster/moves/RosterSuperstarMovesController.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "session/PlayerInfoScript.h"
#include "teams/prematch/PreMatchController.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleData.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/steps/StartupTutorialHooks.h"
#include "ui/input/IgnoreButtonInput.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabManager.h"

namespace {

using Param = TutorialController::Param;

// Null while no UI manager exists, so OpenScreen, TopScreenAs and SetCurrentScreenShown can be
// called at a moment when there is no UI.
UIManager* Ui() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

// Asks the manager for a screen by its type. The result is null without a manager or when it has
// no such screen, and callers have to test it on each call, since screens come and go between
// steps.
template <class T> T* OpenScreen() {
    UIManager* ui = Ui();
    return ui ? ui->TryGetScreen<T>() : nullptr;
}

// Stricter than OpenScreen: the screen on top of the stack must itself be a T. With another screen
// above it, or an empty stack, the result is null.
template <class T> T* TopScreenAs() {
    UIManager* ui = Ui();
    return ui ? dynamic_cast<T*>(ui->TopScreen()) : nullptr;
}

// A missing parameter and one made of blanks both come out as an empty string, so the steps below
// need to test only for empty.
std::string Trimmed(const Param& param) {
    return std::string(Engine::Trim(param.value_or("")));
}

// No controller counts as no evo running. The Start conditions then read false and the End
// conditions read true.
bool EvoActive() {
    return EvoSequenceController::HasInstance() && EvoSequenceController::Instance()->IsEvoActive();
}

// Looks for the details page in two places, first as the active tab and then through the hub's own
// flag. If neither yields a page, nothing is animating.
bool LevelUpAnimating() {
    auto* details = UITabManager::GetActiveTab<RosterSuperstarHubController, RosterSuperstarDetailsController>();
    if (!details) {
        // The hub shows its details page by its own button, not through a tab bar.
        const RosterSuperstarHubController* hub = OpenScreen<RosterSuperstarHubController>();
        // The page counts only while the hub reports it as shown; a filled detailsTab alone is not
        // enough.
        details = hub && hub->isDetailsTabShown ? hub->detailsTab.Get() : nullptr;
    }
    return details && details->isAnimating;
}

RosterSuperstarMovesController* MovesTab() {
    return UITabManager::GetActiveTab<RosterSuperstarHubController, RosterSuperstarMovesController>();
}

// Joins two sources: the moves tab says which ability is selected, the hub says which wrestler
// would pay for it. If either is absent the answer is false.
bool IsCurrentAbilityUpgradable() {
    RosterSuperstarMovesController* moves = MovesTab();
    const RosterSuperstarHubController* hub = OpenScreen<RosterSuperstarHubController>();
    // selectedAbilityTile is an index into allMoveTiles. A negative value, or one past the end,
    // means there is no usable selection, and this has to be ruled out before the indexing below,
    // where a cast would turn -1 into a huge index.
    if (!moves || !hub || moves->selectedAbilityTile < 0 ||
        moves->selectedAbilityTile >= static_cast<int>(moves->allMoveTiles.size())) {
        return false;
    }
    const auto& ability = moves->allMoveTiles[static_cast<std::size_t>(moves->selectedAbilityTile)].ability;
    const CharacterItem* current = hub->CURRENT_WRESTLER().get();
    // The cost row is found by the form's pattern and the ability's present level. A tile without
    // an ability or form leaves cost null, which the return below reads as not upgradable.
    const AbilityUpgradeCostData* cost =
        ability && ability->Form()
            ? AbilityUpgradeCostDataManager::Instance().GetEntry(ability->Form()->Pattern(), ability->AbilityLevel())
            : nullptr;
    return cost && current && cost->hasEnoughCurrencyForUpgrade(*current);
}

// Answers a question about the character in the pre-match slot now being filled. The parameter
// names the question; the character comes from the player's saved team, not from the screen.
bool CheckPreSelected(const Param& param) {
    auto* prematch = TopScreenAs<PreMatchController>();
    if (!prematch || prematch->currentSlotIndex() < 0 || !PlayerInfoScript::HasInstance()) {
        return false;
    }
    const auto& team = PlayerInfoScript::Instance()->StateData.PlayerCharacters;
    const auto slot = static_cast<std::size_t>(prematch->currentSlotIndex());
    // A slot past the end of the team gives null, just as an empty slot does, and both make the
    // condition false.
    const std::shared_ptr<CharacterItem> character = slot < team.size() ? team[slot] : nullptr;
    if (!character) {
        return false;
    }
    using W = TutorialModuleData::WrestlerGetCondition;
    // Text that names no known condition falls back to None, which lands in the default case and
    // reads false.
    switch (TutorialModuleData::GetEnumParameter<W>(0, Trimmed(param), W::None)) {
    case W::LevelUpgradable:
        return character->CanLevelup();
    case W::GearEquippable:
        return character->GetEquippableGearCount() > 0;
    case W::GearUpgradable:
        return character->CanUpgradeGear();
    case W::WeaponEquippable: {
        // The helper works on a list of characters, so the single one is wrapped in a list. One
        // truthy entry in the result is enough.
        const CharacterItemExtensions::Characters one{character};
        for (const auto& passed : CharacterItemExtensions::GetWeaponEquippable(one)) {
            if (passed) {
                return true;
            }
        }
        return false;
    }
    case W::WeaponEquipped:
        return character->HasAnyWeaponsEquipped();
    case W::ActiveAbilityUpgradable:
        // The two flags pick active and passive abilities in that order, as the three cases show:
        // active alone, passive alone, then both.
        return character->IsMoveUpgradeAvailable(true, false);
    case W::PassiveAbilityUpgradable:
        return character->IsMoveUpgradeAvailable(false, true);
    case W::AllAbilityUpgradable:
        return character->IsMoveUpgradeAvailable(true, true);
    default:
        return false;
    }
}

// Turns the held references into plain pointers and drops the objects destroyed since they were
// found. The pointers are meant for immediate use, not for keeping across a frame.
std::vector<Engine::GameObject*> Live(const std::vector<Engine::Ref<Engine::GameObject>>& refs) {
    std::vector<Engine::GameObject*> out;
    for (const auto& ref : refs) {
        if (Engine::GameObject* object = ref.Get()) {
            out.push_back(object);
        }
    }
    return out;
}

// The slider routine (levelUp false: until the slider shows value) and the level-up routine
// (levelUp true: the level-up button is unlocked only once the slider has moved), one step a frame.
// Both first look each target up once a frame until it yields objects, show the chevron over all
// found, wait for the superstar hub's slider and undo its lock.
Engine::Routine SliderRoutine(std::vector<std::string> targets, float value, bool levelUp) {
    // The routine waits over many frames, so it holds references that become null when an object
    // is destroyed, not raw pointers. For the same reason the targets are taken by value: the
    // caller's list is gone after the first wait.
    std::vector<Engine::Ref<Engine::GameObject>> found;
    for (const std::string& target : targets) {
        // Targets are resolved strictly one after another. The second name is not looked up until
        // the first has yielded an object, and a name that yields nothing keeps the routine
        // waiting here.
        while (true) {
            const std::vector<Engine::GameObject*> objects = TutorialController::FindTargetObj(target);
            if (!objects.empty()) {
                for (Engine::GameObject* object : objects) {
                    found.emplace_back(object);
                }
                break;
            }
            co_await Engine::NextFrame{};
        }
    }
    // Goes through Live because objects found for the first target may have been destroyed while
    // the second was awaited.
    TutorialController::ShowChevron(Live(found), true);
    Engine::Ref<Engine::Slider> slider;
    // The hub is fetched anew each frame, since it may not be open yet when the step starts.
    while (!slider) {
        RosterSuperstarHubController* hub = OpenScreen<RosterSuperstarHubController>();
        if (Engine::Slider* s = hub ? hub->gameObject()->GetComponentInChildren<Engine::Slider>(true) : nullptr) {
            slider = Engine::Ref<Engine::Slider>(s);
            break;
        }
        co_await Engine::NextFrame{};
    }
    // The slider may carry a lock that swallows input. Unless it is released the player could not
    // move the slider and the loops below would have nothing to react to.
    if (auto* lock = slider->gameObject()->GetComponent<IgnoreButtonInput>()) {
        lock->Lock = false;
    }
    if (!levelUp) {
        while (slider) {
            // An exact comparison is enough because the target is a whole number converted to
            // float. With a target of 5 the slider must show 5 itself; 4.9 or 6 keeps the routine
            // waiting.
            if (slider->value() == value) {
                // The slider is frozen first so the reached value cannot be dragged away again;
                // then the hand goes and the active state is moved to Done.
                slider->SetInteractable(false);
                TutorialController::SetHandVisible(false);
                if (TutorialState* active = TutorialController::GetActiveState()) {
                    TutorialController::SetState(active, TutorialPhase::Done);
                }
                co_return;
            }
            co_await Engine::NextFrame{};
        }
        // Reached when the slider was destroyed before it showed the value. The state's phase is
        // left as it was.
        co_return;
    }
    TutorialState* state = TutorialController::GetActiveState();
    // The level-up button is taken to be the first object of the active state. Without a state, or
    // without a living first object, there is nothing to lock and the routine ends.
    if (!state || state->ObjectList.empty() || !state->ObjectList.front()) {
        co_return;
    }
    Engine::Ref<IgnoreButtonInput> button(state->ObjectList.front()->gameObject()->GetComponent<IgnoreButtonInput>());
    if (!button) {
        co_return;
    }
    // Runs until the state is completed or either control is destroyed. The panel is fetched again
    // on each pass because it can be replaced or closed between frames.
    while (slider && button && !state->Completed) {
        TutorialPanel* panel = TutorialPanel::Current();
        // Compares whole levels, so a slider with minimum 5 counts as moved at 6 but not at 5.4.
        // If minimum and maximum are the same level, say 5 and 5, the slider cannot move at all;
        // it then counts as moved, or the button would stay locked for good.
        const bool moved = static_cast<int>(slider->value()) > static_cast<int>(slider->minValue()) ||
                           static_cast<int>(slider->minValue()) == static_cast<int>(slider->maxValue());
        Engine::Transform* pointer = panel ? panel->PointerObject.Get() : nullptr;
        if (moved) {
            if (pointer) {
                pointer->gameObject()->SetActive(true);
            }
            button->Lock = false;
            TutorialController::SetHandVisible(false);
        } else {
            if (pointer) {
                pointer->gameObject()->SetActive(false);
            }
            // Also runs after the player has dragged the slider back to its minimum, so an
            // unlocked button is locked again.
            button->Lock = true;
            // The chevron is shown again only when it has gone, not on each frame.
            if (panel && !panel->IsChevronVisible()) {
                TutorialController::ShowChevron(Live(found), true);
                TutorialController::SetHandVisible(true);
            }
        }
        // Settles the hand for this frame whichever branch ran: visible while the button is
        // locked, hidden once it is free.
        TutorialController::SetHandVisible(button->Lock);
        co_await Engine::NextFrame{};
    }
}

// Hands the routine to the tutorial controller, which runs it under the given name. Without a
// controller or a current runtime the routine is dropped.
void StartOnController(Engine::Routine routine, const char* name) {
    if (TutorialController::HasInstance() && Engine::Runtime::Current()) {
        TutorialController::Instance()->StartRoutine(std::move(routine), name);
    }
}

// Splits at commas and trims each piece, so "a , b" gives "a" and "b". The number of pieces is not
// checked here; callers do that before they index.
std::vector<std::string> SplitTrimmed(const Param& param) {
    std::vector<std::string> pieces = OrvCore::DataTables::SplitList(param.value_or(""), ',', true);
    for (std::string& piece : pieces) {
        piece = std::string(Engine::Trim(piece));
    }
    return pieces;
}

// Accepts the text only if all of it, after trimming, is one int: " 12 " gives 12 and "-3" gives
// -3, while "12a", an empty text and a number too large for int give the fallback.
int WholeNumberOr(const std::string& text, int fallback) {
    const std::string_view t = Engine::Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars stops at the first character it cannot use without reporting an error, so the end
    // position must be compared too; otherwise "12a" would pass as 12.
    return error == std::errc() && end == t.data() + t.size() && !t.empty() ? value : fallback;
}

void SetCurrentScreenShown(bool shown) {
    if (UIManager* ui = Ui()) {
        ui->DisplayCurrentScreen(shown);
    }
}

} // namespace

bool TutorialController::IsReachedTargetLevel(const Param& param) {
    const std::string text = param.value_or("");
    // Only the part before the first comma is the level, so "12,x" asks for level 12. Without a
    // comma find gives npos and substr keeps the whole text. An unreadable level becomes 1.
    const int level = WholeNumberOr(text.substr(0, text.find(',')), 1);
    if (!PlayerInfoScript::HasInstance()) {
        return false;
    }
    const auto current = PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrentCharacter();
    return current && current->Level >= level;
}

void TutorialController::JumpToMenu(const Param& param) {
    const std::string text = param.value_or("");
    if (BottomMenuController::HasInstance()) {
        // Takes the menu's name from before the first comma, trimmed, in the same way as
        // IsReachedTargetLevel reads its level.
        BottomMenuController::Instance()->MenuForceOpen(std::string(Engine::Trim(text.substr(0, text.find(',')))));
    }
}

bool TutorialController::IsBottomMenuAnimationFinished() {
    return BottomMenuController::HasInstance() &&
           BottomMenuController::Instance()->IsAnimationActiveForCurrentFocusedMenu();
}

// Fills the two tables that map a step's name to its function. The functions capture no screens or
// controllers; each looks them up when it is called, so registration can run before any screen
// exists. The names are the keys by which steps are found, so renaming one cuts off the data that
// uses it.
void TutorialController::RegisterScreenSteps() {
    // ---- presentations of the roster ----
    sConditions["IsRecruitPresentationStart"] = [](const Param&) { return EvoActive(); };
    // The plain opposite of the Start condition, so it also holds before the presentation has
    // begun. It marks an end only for a step that has already seen the start.
    sConditions["IsRecruitPresentationEnd"] = [](const Param&) { return !EvoActive(); };
    sConditions["IsEnhancePresentationStart"] = [](const Param&) { return EvoActive(); };
    sConditions["IsEnhancePresentationEnd"] = [](const Param&) { return !EvoActive(); };
    sConditions["PresentationNotWaitingForAdvance"] = [](const Param&) {
        return !EvoSequenceController::HasInstance() || !EvoSequenceController::Instance()->IsWaitingForAdvance();
    };
    sConditions["IsLevelUpPresentationStart"] = [](const Param&) { return LevelUpAnimating(); };
    sConditions["IsLevelUpPresentationEnd"] = [](const Param&) { return !LevelUpAnimating(); };
    sConditions["IsCurrentAbilityUpgradable"] = [](const Param&) { return IsCurrentAbilityUpgradable(); };
    sConditions["IsAbilityUpgradePresentationStart"] = [](const Param&) {
        RosterSuperstarMovesController* moves = MovesTab();
        return moves && moves->IsUpgradePresentation();
    };
    // Holds as well when the moves tab is not open, so leaving the tab during the presentation
    // does not hold the tutorial up.
    sConditions["IsAbilityUpgradePresentationEnd"] = [](const Param&) {
        RosterSuperstarMovesController* moves = MovesTab();
        return !moves || !moves->IsUpgradePresentation();
    };
    // No hub and no current wrestler both count as having no gear to equip.
    sConditions["IsNoEquippableGear"] = [](const Param&) {
        RosterSuperstarHubController* hub = OpenScreen<RosterSuperstarHubController>();
        return !hub || !hub->CURRENT_WRESTLER() || hub->CURRENT_WRESTLER()->GetEquippableGearCount() < 1;
    };
    sConditions["NoEquipPopup"] = [](const Param&) { return !OpenScreen<GearEquipController>(); };
    sConditions["CheckPreSelected"] = [](const Param& param) { return CheckPreSelected(param); };
    sConditions["IsStillSSInjured"] = [](const Param&) {
        FactionRequestHelpController* help = OpenScreen<FactionRequestHelpController>();
        return !help || !help->IsTUT_SS_StillInjured();
    };
    // A guided step that ends on the pre-match screen hands over to the battle once the named block
    // is done and the server has answered.
    sActions["LoadBattleSceneSequenceInFTUE"] = [](const Param& param) {
        // The block's name is required: without it the error is logged and no routine starts.
        const std::string block = Trimmed(param);
        if (block.empty()) {
            Engine::Debug::LogError("LoadBattleSceneSequenceInFTUE needs a tutorial block.");
            return;
        }
        StartOnController(PreMatchController::LoadBattleSceneSequenceInFTUE(block),
                          "LoadBattleSceneSequenceInFTUE");
    };
    sActions["ForceSetSlider"] = [](const Param& param) {
        const std::vector<std::string> pieces = SplitTrimmed(param);
        if (pieces.size() != 3) {
            Engine::Debug::LogError("Expected 3 parameters for ForceSetSlider.");
        }
        // Too few pieces stop here, before they are indexed. With more than three the error above
        // is logged and the first three are still used.
        if (pieces.size() < 3) {
            return;
        }
        // For "a, b, 5" the routine marks a and b and waits until the slider shows 5. A third
        // piece that is not a whole number counts as 0.
        StartOnController(SliderRoutine({pieces[0], pieces[1]}, static_cast<float>(WholeNumberOr(pieces[2], 0)), false),
                          "ForceSetSlider");
    };
    sActions["ForceLevelUp"] = [](const Param& param) {
        const std::vector<std::string> pieces = SplitTrimmed(param);
        if (pieces.size() != 2) {
            Engine::Debug::LogError("Expected 2 parameters for ForceSetSlider.");
        }
        if (pieces.size() < 2) {
            return;
        }
        // The 0 only fills the value parameter, which the level-up path does not read.
        StartOnController(SliderRoutine({pieces[0], pieces[1]}, 0, true), "ForceLevelUp");
    };
    sActions["CheckForUnlocks"] = [](const Param&) {
        PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        if (!player || !player->SaveData.PlayerData) {
            return;
        }
        // One popup is raised for each id returned, so several unlocks at once give several
        // popups.
        for (const std::string& id : player->SaveData.PlayerData->CheckForUnlockableCharacters(true)) {
            CharacterDetailsPopup::RaiseUnlockedPopup(id);
        }
    };

    // ---- front-end screens and menus ----
    sConditions["IsMenuReady"] = [](const Param& param) {
        // Without a bottom menu the condition holds, so a step does not wait for a menu that is
        // not there.
        return !BottomMenuController::HasInstance() || BottomMenuController::Instance()->IsMenuReady(Trimmed(param));
    };
    sConditions["HomeButtonNotActive"] = [](const Param&) {
        return !TopMenuTitleBarController::HasInstance() || !TopMenuTitleBarController::Instance()->IsHomeButtonActive();
    };
    // Hides the current screen, then opens the backstage. HideBackStage undoes both, so the two
    // steps belong together: without the second the screen stays hidden.
    sActions["ShowBackStage"] = [](const Param&) {
        SetCurrentScreenShown(false);
        if (GachaSequenceController::HasInstance()) {
            GachaSequenceController::Instance()->OpenBackstage();
        }
    };
    sActions["HideBackStage"] = [](const Param&) {
        SetCurrentScreenShown(true);
        if (GachaSequenceController::HasInstance()) {
            GachaSequenceController::Instance()->CloseBackstage();
        }
    };
    sActions["PlayTermsAndPrivacy"] = [](const Param&) {
        StartupTutorialHooks::OpenLegalPopup([] { isLegalPopupDone = true; });
    };
    sConditions["IsLegalPopupComplete"] = [](const Param&) {
        // Both parts are needed: the callback must have run, and the popup must also have left the
        // screen stack.
        return isLegalPopupDone && !StartupTutorialHooks::LegalPopupOpen();
    };
    // A missing or unreadable rank is shown as 1.
    sActions["OpenRankupPopup"] = [](const Param& param) { PlayerRankupController::Show(WholeNumberOr(param.value_or(""), 1), ""); };
    sActions["CloseRankupPopup"] = [](const Param&) { PlayerRankupController::Close(); };
    sActions["ShowArrowOnBuff"] = [](const Param& param) {
        // The routine reads the panel after each wait, so it lives no longer than the panel.
        if (TutorialPanel* panel = TutorialPanel::Current(); panel && Engine::Runtime::Current()) {
            panel->StartRoutine(panel->AttachTutorialObjectToBuffedItem(param.value_or("")),
                                "ShowArrowOnBuff");
        }
    };

    // ---- missions ----
    sActions["ShowNewFtueMissionPresentation"] = [](const Param& param) {
        const std::string eventId = Trimmed(param);
        NewMissionBannerController::StartPresentation(eventId, 2);
        PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        if (player && player->SaveData.PlayerData) {
            // Recorded and saved straight after the start call; nothing here waits for the player
            // to finish watching. Without player data the banner is still started, but nothing is
            // recorded.
            player->SaveData.PlayerData->SetNewFtueMissionPresentationComplete(eventId);
            player->SaveQF();
        }
    };
    // One function serves both step names below, so a change here affects both.
    auto missionScroll = [](const Param& param) {
        if (MissionMainController* missions = OpenScreen<MissionMainController>()) {
            missions->GetTrainingMissionShowMeObject(Trimmed(param), true);
        }
    };
    sActions["TutorialMissionScroll"] = missionScroll;
    sActions["TrainingMissionScroll"] = missionScroll;

    // ---- campaign and city ----
    sActions["CenteringChapterTile"] = [](const Param& param) {
        const std::string id = Trimmed(param);
        // The id must name a row of the league table before any screen is asked to centre on it.
        if (id.empty() || !LeagueDataManager::HasInstance() || !LeagueDataManager::Instance().GetData(id, true)) {
            return;
        }
        if (auto* modes = TopScreenAs<ModeSelectPVEController>()) {
            modes->CenteringPanel(id);
        }
    };
    sActions["CenteringNewBuildingTile"] = [](const Param& param) {
        const std::string id = Trimmed(param);
        if (id.empty()) {
            return;
        }
        // Acts only while the building panel is the top screen; otherwise the step passes without
        // effect.
        if (auto* panel = TopScreenAs<NewBuildingPanel>()) {
            panel->FocusAndGetBuildingTileObject(id);
        }
    };
    sConditions["IsConstructionComplete"] = [](const Param& param) {
        return BuildingManager::IsConstructionComplete(Trimmed(param));
    };
    sConditions["IsConstructionInProgress"] = [](const Param& param) {
        return BuildingManager::IsConstructionInProgress(Trimmed(param));
    };
}
