// A trigger module: a tutorial row with a condition text, the screens it may fire on, how often it
// may repeat, and the conditions that must all hold.
#pragma once
#include "battle/model/PlayerType.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TutorialState;

class TutorialModuleData {
public:
    enum class Condition {
        Match4,
        Match5,
        GemDamage,
        Combo,
        MatchWrong,
        AbilityReady,
        AbilityActivated,
        PassiveAbilityActivated,
        PassiveAbilityReady,
        StatusEffect,
        PlayerType,
        CurrentQuest,
        CurrentLeague,
        CompleteQuest,
        CompleteLeague,
        QuestUnlocked,
        LeagueUnlocked,
        CharacterRarityInBattle,
        SurvivorStoryUnlocked,
        AbilityTurnCount,
        PassiveAbilityTurnCount,
        HumanOpponentTurnCount,
        WeaponEquip,
        WeaponImprove,
        HasEquippableWeapon,
        SimAvailable,
        GachaAvailable,
        Activate_Ready,
        Promote_Ready,
        LevelUpReady,
        AbilityUpgradeReady,
        GearUpgradeReady,
        GearEquipReady,
        CharacterEnhanceReady,
        NotOpeningMission,
        SessionCount,
        IsNodeSelected,
        PreMatchCharacterAvailable,
        CharacterOwn,
        CharacterInTeam,
        CharacterCurrent,
        PlayerLevel,
        ItemRewarded,
        WeaponTotalPower,
        WeaponCount,
        ConsumableEquipped,
        MissionUnlocked,
        Repeat,
        TutorialComplete,
        CurrencyCapacity,
        IsFTUEComplete,
        JobHouse,
        ItemInfoDisplay,
        Unknown
    };
    enum class CharacterStateType { Owned = 0, Team = 1, Current = 2 };
    enum class WrestlerGetCondition {
        None = 0,
        LevelUpgradable = 1,
        GearEquippable = 2,
        GearUpgradable = 3,
        WeaponEquippable = 4,
        WeaponEquipped = 5,
        ActiveAbilityUpgradable = 6,
        PassiveAbilityUpgradable = 7,
        AllAbilityUpgradable = 8
    };

    struct TriggerCondition {
        Condition Type = Condition::Unknown;
        std::string Params; // the whole group, keyword included
    };

    // Built from the row's condition and dependency texts.
    explicit TutorialModuleData(TutorialState* state);

    // Every condition holds (an empty list holds); false for none.
    static bool CheckTrigger(const std::vector<TriggerCondition>* conditions);
    bool IsRepeatDone() const;
    // Counts one firing and saves; true once the repeats are used up.
    bool IncrementRepeat();

    std::string Location = "battle";
    int Repeat = 0;
    int RepeatedCount = -1;
    TutorialState* State = nullptr;
    std::vector<TriggerCondition> Conditions;
    std::optional<std::vector<std::string>> Dependencies;
    std::optional<std::vector<TriggerCondition>> DependencyConditions;
    // The indicators a simple-indicator module hung on its targets.
    std::vector<Engine::Ref<Engine::Behaviour>> GameObjesToDestroy;

    // ---- parameter readers: pieces of the text between ':' and ',' ----
    static std::string GetStringParameter(int index, std::string_view text, std::string fallback);
    static int GetIntParameter(int index, std::string_view text, int fallback);
    static bool GetBoolParameter(int index, std::string_view text, bool fallback);
    static std::vector<std::string> Pieces(std::string_view text);
    // The piece read as a name of the enumeration (exact case, spaces around allowed); a piece of
    // no such name logs a DATA ERROR warning and gives the fallback, as does a missing one.
    template <class T> static T GetEnumParameter(int index, std::string_view text, T fallback) {
        return static_cast<T>(EnumParameter(index, text, NamesOf(fallback), static_cast<int>(fallback)));
    }
    // Opponent for the piece "Opponent", else (also for a missing piece, without a warning) User.
    static const OrvCore::PlayerType& GetPlayerTypeParameter(int index, std::string_view text);
    static const std::vector<std::string_view>& NamesOf(WrestlerGetCondition);
    static const std::vector<std::string_view>& NamesOf(CharacterStateType);
    // The value of the piece among names (its position), else the fallback.
    static int EnumParameter(int index, std::string_view text, const std::vector<std::string_view>& names,
                             int fallback);
    // The condition named by the text exactly, or none.
    static std::optional<Condition> ConditionByName(std::string_view name);
    // The bracket groups of a text, in order.
    static std::vector<std::string> Groups(std::string_view text);
};
