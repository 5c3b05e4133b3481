// The table "db_Ability.json": the characters' moves. A row says what the move costs, which
// colours fill its meter, how its cost, cooldown and power grow between level 1 and its maximum
// level, which trigger-script row carries out its effect and how it is presented.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "battle/scripts/TriggerScriptDataManager.h"
#include "core/MinMax.h"
#include "core/data/DataManager.h"
#include "core/data/GemType.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"

namespace Engine {
class AssetBundle;
} // namespace Engine

// AbilityData::ParseValData(input[, damage_flag]) is AbilityValueParser::ParseValData
// (core/data/AbilityValue.h): a row's value texts ("Damage:12", a colour name, a number) are read
// there, shared with the trigger-value variants and the global parameter tables.
class AbilityData : public OrvCore::LoadableData {
public:
    // Reads a row: unknown keys are warned about, colour names that are no GemType are logged as
    // data errors and skipped.
    void Populate(const Engine::Json::Object* row) override;
    // The trigger-script row of the move; null for an empty or unknown id. The passive and
    // consumable rows look in their own trigger tables.
    virtual TriggerScriptData* GetTriggerScriptData() const;

    int MaxLevel() const { return _MaxLevel; }
    // Passive abilities and part effects overwrite it after reading.
    void SetMaxLevel(int level) { _MaxLevel = level; }
    // The colours that fill the ability's meter ("b1": colour names joined by ",", any letter
    // case; Red when empty).
    GemType CostType() const { return _CostType; }
    const std::string& TriggerScriptID() const { return _TriggerScriptID; }
    // The localised display name.
    const std::string& Name() const { return _Name; }
    // The name key as the row gives it.
    const std::string& NameKey() const { return _NameKey; }
    const std::string& MoveCardIconTexture() const { return _MoveCardIconTexture; }
    const std::string& LargeIcon() const { return _LargeIcon; }
    // The upgrade-cost pattern.
    const std::string& Pattern() const { return _Pattern; }
    const MinMax& Cost1Range() const { return _Cost1; }
    const MinMax& CooldownRange() const { return _Cooldown; }
    int MinTalentScoreAbility() const { return _MinTalentScoreAbility; }
    int MaxTalentScoreAbility() const { return _MaxTalentScoreAbility; }
    const std::string& AnimTrigger() const { return _AnimTrigger; }
    int CostToLearn() const { return _CostToLearn; }
    // The class name of the row's trigger script; empty without one.
    std::string TriggerScript() const;
    // The localised name of a single cost colour; empty for any other value.
    std::string GetColorName() const;
    Engine::Color GetGemColor() const;
    Engine::Color GetGemColorForText() const { return GetGemColor(); }
    // The text colour as six hexadecimal RGB digits.
    std::string GetStringGemColorForText() const;
    // "FINISHER" for a finisher's card frame.
    std::string GetMoveType() const;
    // The trigger-script row as resolved when the row was read.
    TriggerScriptData* triggerScriptData = nullptr;

    bool PlayAnimAfterScript = false;
    bool GenerateMP = true;
    bool Defensive = false;
    bool EndTurn = false;
    bool ExtraTurn = false;
    bool AutomaticPin = false;
    bool FreezePinMeter = false;
    bool IsTeamEffect = false;
    bool IsSimpleAbility = false;
    int MoveLimitCost = 0;
    bool IsTeamInitiated() const { return IsTeamEffect; }
    bool IsTeamTargeted() const { return IsTeamEffect; }

    // Developer set-up.
    void DebugSetTriggerScript(const std::string& triggerName) { _TriggerScriptID = triggerName; }
    void DebugSetConsumableAbility(const std::string& consumableName) {
        _AnimTrigger.clear();
        _Name = consumableName;
    }
    void SetDebugAnimTrigger(const std::string& triggerName) { _AnimTrigger = triggerName; }

    // ---- the result bundle: the package of the move's animation, named by it ----
    using ResultBundleCallback = std::function<void(const std::shared_ptr<Engine::AssetBundle>&, const std::any&)>;
    std::shared_ptr<Engine::AssetBundle> abilityAnimBundle;
    std::shared_ptr<Engine::AssetBundle> resultPackageBundle;
    // A result-bundle load is running.
    bool loading = false;
    // The generic-animation bundle of the animation's name; empty without an animation.
    std::string GetResultAssetBundleName() const;
    // Brings the result bundle (one already loaded is taken at once; a second load of the row
    // waits for the first) and hands it, or none, to the callback with param.
    Engine::Routine LoadResultAssetBundleAsync(ResultBundleCallback callback, std::any param);
    // The same, run on the resource manager.
    Engine::RoutineHandle StartLoadResultAssetBundle(ResultBundleCallback callback, std::any param = {});
    // Releases the bundle now, keeping what was made from it.
    void UnloadResultAssetBundle();

protected:
    // Keys a derived row reads itself, so that they are not warned about.
    virtual bool IsOwnField(std::string_view key) const {
        (void)key;
        return false;
    }

    std::string _Name;
    std::string _NameKey;
    std::string _MoveCardIconTexture;
    std::string _LargeIcon;
    std::string _Pattern;
    std::string _TriggerScriptID;
    int _MaxLevel = 2;
    MinMax _Cost1;
    MinMax _Cooldown;
    GemType _CostType = GemType::Red;
    int _MinTalentScoreAbility = 1;
    int _MaxTalentScoreAbility = 1;
    std::string _AnimTrigger;
    int _CostToLearn = 0;
};

class AbilityDataManager : public OrvCore::DataManager<AbilityDataManager, AbilityData> {
public:
    AbilityDataManager() { AddDependency(TriggerScriptDataManager::Instance()); }
    // Releases every row's result bundle when character models come from on-demand bundles.
    void UnloadAllResultPackage();

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Ability.json"); }
    // Rows whose trigger script is missing, or whose ranges run backwards, are data errors.
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AbilityDataManager, AbilityData>;
extern template class OrvCore::DataManager<AbilityDataManager, AbilityData>;
