// The trigger-module registry: tutorial rows with a condition text, by the screens where they may
// fire. A check at a screen leads the first-run tutorial, resumes later states of blocks, starts
// blocks whose conditions hold (the earlier row wins) and counts their repeats in the save. All
// state is class-level, as the table registers its rows while it loads.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Routine.h"
#include "engine/util/JsonFwd.h"
#include "tutorial/modules/TutorialModuleData.h"

class CharacterItem;
class TutorialState;

class TutorialModuleController {
public:
    static void AddToDict(TutorialState* state);
    // Forgets every module (the table is read again).
    static void Clear();
    // True when a block or state was started.
    static bool CheckTrigger(const std::string& location);
    static bool IsRepeatDone(const std::string& blockId);
    static void SaveToDict(Engine::Json::Object& dict);
    static void LoadFromDict(const Engine::Json::Object& dict);
    static void CleanupConditions(const std::vector<std::string>& completedBlocks);
    static void RemoveModule(TutorialModuleData* module);
    static void CheckDependencyAndRemove(TutorialModuleData* module);
    static void CleanModuleDict();
    // A simple indicator's target was tapped: counts the repeat, completes the block when they are
    // used up, and takes the module's indicators down.
    static void TargetClicked(TutorialModuleData* module);
    static void DestroySIs(TutorialModuleData* module);
    static void IncrementBattleCountForMissionTutorialTrigger() { ++battleCountWithoutMissionMenu; }
    static void ClearBattleCountForMissionTutorialTrigger() { battleCountWithoutMissionMenu = 0; }
    // Writes the tutorial progress into the player's save and saves it.
    static void SaveProgress(std::function<void()> saved = nullptr);
    // The re-check after a block a module started: a frame later, once no tutorial step runs,
    // the modules of the top screen (or of "battle") are checked again, so the next module of the
    // same screen may fire at once. Tick runs it one frame at a time.
    static void TriggerCheckSequenceAfterBlock() { recheckFrames = 0; }
    static void Tick();
    static bool RecheckPending() { return recheckFrames >= 0; }

    // Whether one condition holds now.
    static bool Check(const TutorialModuleData::TriggerCondition& condition);

    static const std::vector<TutorialModuleData*>* ModulesAt(const std::string& location);

    // The classic board's tests: a match of 4, of 5 or more, any match, combos, wrong-match turns.
    static bool Check_Match4(const std::string& params);
    static bool Check_Match5(const std::string& params);
    static bool Check_GemDamage(const std::string& params);
    static bool Check_Combo(const std::string& params);
    static bool Check_MatchWrong(const std::string& params);
    static bool Check_PlayerLevel(const std::string& params);
    static bool Check_TutorialComplete(const std::string& params);
    static bool Check_IsFTUEComplete(const std::string& params);
    static bool Check_NotOpeningMission(const std::string& params);
    static bool Check_SessionCount(const std::string& params);
    static bool Check_CurrencyCapacity(const std::string& params);
    // The campaign's tests: the active quest or league, a quest's stars, a league's boss, and
    // what the player's progress has unlocked.
    static bool Check_Campaign(TutorialModuleData::Condition type, const std::string& params);
    // The running match's (false outside the battle scene).
    static bool Check_AbilityReady(const std::string& params);
    static bool Check_AbilityActivated(const std::string& params);
    static bool Check_PassiveAbilityActivated(const std::string& params);
    static bool Check_PassiveAbilityReady(const std::string& params);
    static bool Check_StatusEffect(const std::string& params);
    static bool Check_PlayerType(const std::string& params);
    static bool Check_CharacterRarityInBattle(const std::string& params);
    static bool Check_AbilityTurnCount(const std::string& params);
    static bool Check_PassiveAbilityTurnCount(const std::string& params);
    static bool Check_HumanOpponentTurnCount(const std::string& params);
    static bool Check_SurvivorStoryUnlocked(const std::string& params);
    // Parts.
    static bool Check_WeaponEquip(const std::string& params);
    static bool Check_WeaponImprove(const std::string& params);
    static bool Check_HasEquippableWeapon(const std::string& params);
    static bool Check_WeaponTotalPower(const std::string& params);
    static bool Check_WeaponCount(const std::string& params);
    // Economy, loot, missions and the city.
    static bool Check_SimAvailable(const std::string& params);
    static bool Check_GachaAvailable(const std::string& params);
    static bool Check_ConsumableEquipped(const std::string& params);
    static bool Check_MissionUnlocked(const std::string& params);
    static bool Check_JobHouse(const std::string& params);
    // The player has a record of the item (a count of 0 or more).
    static bool Check_ItemRewarded(const std::string& params);
    // The activate-and-promote popup is on top and its multi-cost button asks for the currency.
    static bool Check_ItemInfoDisplay(const std::string& params);
    // The roster: readiness of the owned, lineup or current characters, and who is owned.
    static bool Check_LevelUpReady(const std::string& params);
    static bool Check_AbilityUpgradeReady(const std::string& params);
    static bool Check_GearUpgradeReady(const std::string& params);
    static bool Check_CharacterEnhanceReady(const std::string& params);
    static bool Check_GearEquipReady(const std::string& params);
    static bool Check_PreMatchCharacterAvailable(const std::string& params);
    static bool Check_CharacterOwn(const std::string& params);
    static bool Check_CharacterInTeam(const std::string& params);
    static bool Check_CharacterCurrent(const std::string& params);

    static inline int battleCountWithoutMissionMenu = 0;

private:
    static bool CheckGearUpgradeState(const std::string& params, bool levelUpgrade, bool equip);
    static bool GetGearUpgradeState(const CharacterItem& character, bool levelUpgrade, bool equip);
    // Hangs indicators on the module's targets once they are on screen.
    static Engine::Routine AttachSI(TutorialModuleData* module);
    static void StartAttachSI(TutorialModuleData* module);
    // Still in a location's list (built modules stay owned after they leave the registry).
    static bool IsRegistered(const TutorialModuleData* module);
    static inline std::map<std::string, Engine::RoutineHandle> CoDictForSI;
    static inline std::vector<std::unique_ptr<TutorialModuleData>> owned;
    static inline std::map<std::string, std::vector<TutorialModuleData*>> Dict;
    // Frames waited by the re-check; -1 when none is pending.
    static inline int recheckFrames = -1;
};
