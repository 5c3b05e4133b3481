// The texts of an ability item: its description and instructions with their tokens filled in at
// the item's level, with colour tags, before/after arrows, values read from other trigger
// scripts, sums, the battle phase and the cooldown. The results are rich text for the UI.
//
// The item's level-dependent numbers (growth, cooldown, damage, trigger values, boosts) reach the
// texts through AbilityDescriptionSource, which the owner of those numbers implements; the
// scratch state of a comparison lives on the AbilityItem itself.
#pragma once
#include <any>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "core/MinMax.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "gear/parts/BuffData.h"

class AbilityState;
class TriggerScriptData;

// One variant of a trigger-script row as typed values: six value pairs with their damage flags
// and the damage pair.
struct AbilityTriggerValues {
    std::array<MinMaxVal, 6> TriggerVals;
    std::array<bool, 6> val_damage_flags{};
    MinMaxVal Damage;

    // Variant variantNo of the row (variant 0 when the row has no such variant; all empty when
    // it has none at all).
    static AbilityTriggerValues Of(const TriggerScriptData& tsd, int variantNo);
};

// What the texts need to know of an item and its row.
class AbilityDescriptionSource {
public:
    using BoostTypes = std::array<BuffData::BuffEffectType, AbilityItem::VALUE_COUNT>;

    virtual ~AbilityDescriptionSource() = default;

    // Whether the item has an ability row, and that row's id.
    virtual bool HasRow() const = 0;
    virtual std::string RowID() const = 0;
    // The row's trigger-script row; null without one.
    virtual const TriggerScriptData* TriggerScript() const = 0;
    // The battle phase when the row is a passive-ability row.
    virtual std::optional<AbilityBattlePhase> PassiveBattlePhase() const { return std::nullopt; }
    virtual bool IsConsumable() const { return false; }
    virtual GemType CostType() const { return GemType::Red; }
    // The item's ability type flags as the boosts see them.
    virtual int ItemType() const { return 0; }
    virtual int VariantNo() const { return 0; }
    virtual float LevelGrowth() const = 0;
    virtual float NextLevelGrowth() const = 0;
    // The growth at a given level of this item's row.
    virtual float GrowthAtLevel(int level) const = 0;
    virtual int CoolDown() const = 0;

    // The damage pair of variant VariantNo of tsd (the row's own when null) at growth (the item's
    // when negative), truncated.
    virtual int CalcDamage(const TriggerScriptData* tsd, float growth) const;
    // Trigger value n (1..6) of variant VariantNo of tsd at growth (the item's when negative),
    // truncated; the owner of an ability state may boost values marked as damage.
    virtual int GetTriggerVal(int n, const TriggerScriptData* tsd, const AbilityState* abilityState,
                              float growth) const;
    // The damage boosted for the state's current target; nothing when the state has no owner.
    virtual std::optional<float> CalcDamageBoosted(const AbilityState& abilityState, float damage,
                                                   const TriggerScriptData* tsd) const;
    // Another trigger-script row by id, from the table this item's kind reads.
    virtual const TriggerScriptData* FindTriggerScript(std::string_view id) const = 0;
    // The buff effect types that improve the seven values and the gem type and modifier they
    // concern (gem and modifier arrive holding their starting values).
    virtual BoostTypes GetBoostTypeArray(const TriggerScriptData& tsd, GemType& gem, GemModifier& modifier) const;
};

class AbilityDescriptions {
public:
    using Colors = std::array<std::string, AbilityItem::VALUE_COUNT>;
    using Values = std::array<float, AbilityItem::VALUE_COUNT>;
    using PreviewState = AbilityItem::AbilityPreviewState;

    AbilityDescriptions(AbilityItem& item, const AbilityDescriptionSource& source) : item_(item), source_(source) {}

    std::optional<std::string> GetUnparsedDescription(bool includeTimingInfo) const;
    std::optional<std::string> GetParsedDescription(const AbilityState* abilityState) const;
    std::optional<std::string> GetParsedPreviewDescription() const;
    // The level-up preview: values that grow between the levels in _str_color.
    std::optional<std::string> GetParsedPreviewDescription(int _oldLevel, int _newLevel,
                                                           std::string_view _str_color) const;
    // The boost comparison of the description.
    std::optional<std::string> GetParsedPreviewDescription(const std::vector<BuffData>* _buffs_now,
                                                           const std::vector<BuffData>* _buffs_new,
                                                           std::string_view _up_color, std::string_view _down_color,
                                                           PreviewState& _state) const;
    // The description with boosts applied.
    std::optional<std::string> GetParsedPreviewDescription(const std::vector<BuffData>* _buffs_now,
                                                           bool showUpgrade) const;
    std::string GetParsedInstructions(const AbilityState* abilityState) const;
    std::string GetParsedInstructions(const std::vector<BuffData>* _buffs_now, const AbilityState* abilityState) const;
    // The part comparison of the description.
    std::optional<std::string> GetWeaponComparisonDescription(const std::vector<BuffData>* _buffs_now,
                                                              const std::vector<BuffData>* _buffs_new,
                                                              std::string_view _up_color, std::string_view _down_color,
                                                              PreviewState& _state) const;

    std::optional<std::string> ReplaceTokensForPreview(std::string_view input, int _oldLevel, int _newLevel,
                                                       std::string_view _str_color) const;
    std::optional<std::string> ReplaceTokensForPreview(std::string_view input, const std::vector<BuffData>* _buffs_now,
                                                       const std::vector<BuffData>* _buffs_new,
                                                       std::string_view _up_color, std::string_view _down_color,
                                                       PreviewState& _state,
                                                       const TriggerScriptData* _overwrite_tsd = nullptr,
                                                       bool _check_lose = false, bool showUpgrade = false) const;
    std::optional<std::string> ReplaceTokens(std::string_view input, const AbilityState* abilityState) const;

    // The central replacement.
    std::string ReplaceTokens(std::string_view input, const TriggerScriptData* tsd, const AbilityState* abilityState,
                              float damage, const Colors* _colors, const Values* _trainer_preview_values,
                              bool _showUpgrade, float _preview_growth, const Values* _upgraded_preview_values) const;

    // A stored value as text: a modifier's or gem's name, else the value's text, numbers negated
    // when asked.
    static std::string ConvertToString(const std::any& o, bool negate);

private:
    // Nested descriptions read through GetTriggerScriptParam stop at this depth, so rows that
    // name each other cannot recurse without end.
    static constexpr int kMaxNesting = 8;

    std::string ReplaceFunctions(std::string text, const TriggerScriptData& tsd, const AbilityState* abilityState,
                                 float damage, bool showUpgrade, float growth) const;
    std::string TriggerScriptParam(std::string_view params, const TriggerScriptData& tsd,
                                   const AbilityState* abilityState, bool showUpgrade, float growth) const;
    // The damage and six values at growth, each boosted by buffs as a match applies them.
    Values BoostedValues(const TriggerScriptData& tsd, const std::vector<BuffData>* buffs,
                         const AbilityState* abilityState, float growth) const;
    std::string SumOf(std::string_view params, const TriggerScriptData& tsd, float damage) const;
    std::optional<std::string> BoostComparison(std::string_view input, const std::vector<BuffData>* now,
                                               const std::vector<BuffData>* next, std::string_view up,
                                               std::string_view down, PreviewState& state,
                                               const TriggerScriptData* overwrite, bool checkLose, bool showUpgrade,
                                               bool weaponComparison) const;

    AbilityItem& item_;
    const AbilityDescriptionSource& source_;
    mutable int depth_ = 0;
};

// A trigger-script row's text with the item's tokens replaced, its damage and values taken at
// that level growth (texts elsewhere that quote the row, such as a gem modifier's).
std::string ReplaceItemTokens(AbilityItem& item, std::string_view input, const TriggerScriptData* tsd,
                              const AbilityState* abilityState, float growth);
