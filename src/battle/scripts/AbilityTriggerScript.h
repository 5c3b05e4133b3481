// The base of every script that carries out an effect: active and passive abilities, countdown
// and trap gems, consumables, and the board modes' powers. A script is made from the class name
// in its trigger-script row through AbilityTriggerScriptRegistry, told its row and ability item,
// and then asked by its ability state for its priority, whether it can be used or switch targets,
// and to trigger. Parameters come as a record or as a keyed map; a subclass overrides either
// form. A script that finishes in a later frame takes the completion callback out of the record
// and calls it itself.
#pragma once
#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "engine/util/Enum.h"

namespace Engine {
class Behaviour;
class Component;
}

class AbilityItem;
class AbilityState;
class PlayerState;
class TriggerScriptData;

// Why a script runs.
enum class ScriptTriggerType { None = 0, ActiveAbility = 1, PassiveAbility = 2, Countdown = 3, Trap = 4, Consumable = 5 };

template <> struct Engine::EnumTraits<ScriptTriggerType> {
    static constexpr bool flags = false;
    using S = ScriptTriggerType;
    static constexpr Engine::EnumMember<S> members[] = {
        {"None", S::None},           {"ActiveAbility", S::ActiveAbility}, {"PassiveAbility", S::PassiveAbility},
        {"Countdown", S::Countdown}, {"Trap", S::Trap},                   {"Consumable", S::Consumable},
    };
};

class AbilityTriggerScript {
public:
    // Priority bands for the computer player.
    static constexpr int BASE_PRIORITY = 10000000;
    static constexpr int PIN_PRIORITY = 30000000;
    static constexpr int SUBMISSION_PRIORITY = 20000000;

    // The keyed form of the parameters.
    using ParameterMap = std::map<std::string, std::any, std::less<>>;

    // The record form, filled by the ability state.
    struct ParameterValues {
        // The six values of the trigger row at the ability's level.
        std::array<int, 6> vals{};
        // The six parsed minimum and maximum cells.
        std::array<std::any, 6> minVals;
        std::array<std::any, 6> maxVals;
        std::optional<std::string> abilityName;
        std::optional<std::string> instructions;
        AbilityState* abilityState = nullptr;
        ScriptTriggerType triggerType = ScriptTriggerType::None;
        bool secondly = false;
        // Caller-specific extra entries; they overwrite the record's own in the map form.
        std::optional<ParameterMap> extraParams;
        std::function<void()> callback;

        // Returns the callback and clears it.
        std::function<void()> TakeCallback();
        // Takes the callback and invokes it once when there was one.
        void ProcessCallback();
        // "val1".."val6", "TriggerMinVal1".., "TriggerMaxVal1".., "AbilityName", "Instructions",
        // "AbilityState", "TriggerType", "Secondly", then the extra entries.
        ParameterMap ToMap() const;
    };

    // A priority and the cell or value it belongs to.
    struct SortItem {
        int priority = 0;
        std::any param;
    };

    // One shared set of selection parameters: a board script sets them just before it starts a
    // cell selection, the selection routines read them when it ends. One selection at a time.
    static inline int gemCount = 0;
    static inline GemModifier gemModifier = GemModifier::None;
    static inline std::any gemModifierParam1;
    static inline std::any gemModifierParam2;
    static inline AbilityState* gemModifierAbilityState = nullptr;
    static inline GemType gemType = GemType::None;
    static inline GemType gemType2 = GemType::None;
    static inline int areaXSize = 0;
    static inline int areaYSize = 0;

    virtual ~AbilityTriggerScript() = default;

    // The record forms build the map and call the map forms.
    virtual void Trigger(ParameterValues& values);
    virtual int CalcPriority(ParameterValues& values);
    virtual bool CanUse(ParameterValues& values);
    virtual bool CanSwitchTargets(ParameterValues& values);
    // Logs "Trigger() not implemented.".
    virtual void Trigger(ParameterMap& map);
    virtual int CalcPriority(ParameterMap& map);
    virtual bool CanUse(ParameterMap& map);
    virtual bool CanSwitchTargets(ParameterMap& map);

    // The row's script: nothing for an empty class name (silently); for a class the registry
    // does not hold, the error "AbilityTriggerScript \"<name>\" not defined in code!" and nothing.
    static std::unique_ptr<AbilityTriggerScript> GetTriggerScript(const TriggerScriptData& triggerScriptData,
                                                                  AbilityItem* abilityItem);
    // Trigger(values), then values.ProcessCallback(). A DataError out of the script is logged
    // ("DATA ERROR: AbilityTriggerScript <class>: <what>"), the callback still runs and the board
    // is handed back through HandBackHook; false then.
    bool TriggerWithCallback(ParameterValues& values);

    // Counts and amounts go through the boosts only for active and passive abilities.
    static bool IsBoostableAbility(ScriptTriggerType triggerType);
    // Countdown and trap effects leave the board's puzzle state alone.
    static bool ShouldChangeGameState(ScriptTriggerType triggerType);

    // The object every script starts its routines that span frames on: the battle scene's
    // registry, so they stop with the match's scene; none outside a battle scene.
    static Engine::Behaviour* CoroutineRunner();

    // The match's damage step, which only the classic board provides: its driver sets the hook
    // while its match runs (HP less the damage, a negative damage heals; the change dealt). Without
    // it this logs "Need a replacement for QFGame.ApplyDamage()" and gives no result, so no caller
    // can take "no damage dealt" for success.
    static inline std::function<std::optional<int>(PlayerState* attackingPlayer, PlayerState* targetPlayer, int damage)>
        ApplyDamageHook;
    static std::optional<int> BattleGame_ApplyDamage(PlayerState* attackingPlayer, PlayerState* targetPlayer,
                                                     int damage, bool showDamageEffects, bool canDamageBeAffected,
                                                     bool applyPowerGems);

    // A key the row does not give, or a value of another type than the script reads: the trigger
    // ends there. TriggerWithCallback reports it as a data error and hands the board back.
    struct DataError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // The value under the key as the type the script reads (int, bool, GemType, GemModifier,
    // GemModifierAffectedPlayer, std::string, AbilityState*, ScriptTriggerType, ...); DataError
    // for a missing key or another type.
    template <class T> static T ReadValue(const ParameterMap& map, std::string_view key) {
        const auto at = map.find(key);
        if (at == map.end()) {
            throw DataError("the key " + std::string(key) + " is missing");
        }
        if (const T* value = std::any_cast<T>(&at->second)) {
            return *value;
        }
        if constexpr (std::is_same_v<T, std::string>) {
            // Names of the ability and the instructions are optional texts.
            if (const auto* text = std::any_cast<std::optional<std::string>>(&at->second); text && *text) {
                return **text;
            }
        }
        throw DataError("the key " + std::string(key) + " does not hold the type the script reads");
    }
    // Hands the board back after a script that ended early (a data error): the classic driver sets
    // it while its match runs; it changes the puzzle state only when the trigger type allows.
    static inline std::function<void(ScriptTriggerType)> HandBackHook;
    // Where the HUD shows an ability's meter, for a flight to or from it: set by the classic driver
    // while its match runs; none without a HUD that shows that meter.
    static inline std::function<Engine::Component*(const AbilityState*)> MeterTargetHook;

    // Highest priority first: -1 when i1's is higher, 1 when lower, 0 when equal.
    static int CompareSortItems(const SortItem& i1, const SortItem& i2);

    // The row the script was made from, and the item it was made for (may be null).
    const TriggerScriptData* triggerScriptData = nullptr;
    AbilityItem* abilityItem = nullptr;
};

// The script classes by their short class name. Each subclass registers under its own name,
// usually from the composition root or its subsystem's setup, so that a static library keeps it.
class AbilityTriggerScriptRegistry {
public:
    using Factory = std::function<std::unique_ptr<AbilityTriggerScript>()>;

    static void Register(std::string name, Factory factory);
    template <class T> static void Register(std::string name) {
        Register(std::move(name), [] { return std::unique_ptr<AbilityTriggerScript>(std::make_unique<T>()); });
    }
    static void Unregister(std::string_view name);
    static bool Has(std::string_view name);
    // A new script of that class; null for a name not registered.
    static std::unique_ptr<AbilityTriggerScript> Create(std::string_view name);
};
