// A move card at a level: a character's slot, a part effect's ability, a consumable's or a quest
// opponent's. It joins its ability row to its stored level and priority and works out everything
// that depends on the level: growth, meter cost, cooldown, damage, trigger values and the power it
// adds to its character. Its texts are built by AbilityDescriptions, which keeps a comparison's
// working state here.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/GemType.h"
#include "engine/util/Json.h"
#include "gear/parts/BuffData.h"

class AbilityData;
class AbilityState;
class AbilityUpgradeCostData;
class CharacterItem;
class TriggerScriptData;

// The kind of a move, as flags.
enum class AbilityType : std::int32_t { None = 0, Finisher = 1, Submission = 2, Defensive = 4 };

constexpr AbilityType operator|(AbilityType a, AbilityType b) {
    return AbilityType(std::int32_t(a) | std::int32_t(b));
}
constexpr bool HasFlag(AbilityType value, AbilityType flag) {
    return (std::int32_t(value) & std::int32_t(flag)) != 0;
}

class AbilityItem {
public:
    // How a comparison text changes the values: states of one text are OR-ed.
    enum class AbilityPreviewState : std::int32_t { NO_CHANGE = 0, UP = 1, DOWN = 2, BOTH = 3 };
    // The level bonus a match gives the moves of a colour.
    using LevelBonusCallback = std::function<int(GemType)>;

    // The damage and the six trigger values.
    static constexpr int VALUE_COUNT = 7;
    static constexpr std::string_view MACRO_BATTLEPHASE = "<battlephase>";
    static constexpr std::string_view MACRO_COOLDOWN = "<cooldown>";
    // No move goes past this level, whatever its row's maximum.
    static constexpr int LEVEL_CAP = 10;

    // The names the description functions accept.
    static const std::array<std::string_view, 12> validParam1Names;
    static const std::array<std::string_view, 19> validParam2Names;
    static const std::array<std::string_view, 19> validSumParamNames;

    // Every form starts at level 1 and priority -1.
    AbilityItem() = default;
    explicit AbilityItem(bool ispassive) : isPassive(ispassive) {}
    AbilityItem(AbilityData* data, bool ispassive, bool isconsumable);
    // The row of that id in the passive table (passive) or the ability table; null when unknown,
    // the id is kept either way so the card is saved as it was read.
    AbilityItem(std::string abilityId, bool ispassive);
    AbilityItem(AbilityData* ability, int abilityLevel, int abilityPriority, int ss_rarity, bool ispassive);
    // The passive flag, then Deserialize(dict).
    AbilityItem(const Engine::Json::Object& dict, bool ispassive);
    // The item of a quest loadout entry (its row, level "lv", priority "p" and passive flag) is
    // made by QuestLoadoutEntry::BuildAbilityItem: the loadouts belong to a layer above this one.

    // The row's id, or the id the item was asked for when no row has it.
    std::string AbilityID;
    bool isPassive = false;
    bool isConsumable = false;
    // The computer opponent's priority.
    int AbilityPriority = -1;

    // The row; null when none.
    AbilityData* Form() const { return _Form; }
    void SetForm(AbilityData* data);

    // ---- level ----------------------------------------------------------------------------
    // The stored level plus the match's bonus for the row's colour, clamped to 1..MaxLevel (1..1
    // without a row); the stored level when there is no bonus callback.
    int AbilityLevel() const;
    // Stores the level as given.
    void SetAbilityLevel(int level) { _AbilityLevel = level; }
    int StoredAbilityLevel() const { return _AbilityLevel; }
    // The item's own maximum when one is set, else the row's; 1 without either. A part's passive
    // ability takes its maximum from the part, and parts of different maxima share one row.
    int MaxLevel() const;
    void SetOwnMaxLevel(int level) { _OwnMaxLevel = level; }
    // (AbilityLevel - 1) / (MaxLevel - 1) in single precision; 1 when MaxLevel < 2.
    float LevelGrowth() const;
    // AbilityLevel / (MaxLevel - 1); 1 when MaxLevel < 2.
    float NextLevelGrowth() const;
    static float GetLevelGrowth(int abilityLevel, int maxLevel);
    // Always the cap.
    int AbilityMaxLevel(const CharacterItem* character) const;
    int GetAbilityLevelCap(const CharacterItem* character) const;
    static int GetAbilityLevelCap(const AbilityItem* item, const CharacterItem* character);
    bool IsAtMaxLevel(const CharacterItem* character) const;
    // The owner marks whose callback it is: a later match's fighter may set its own on the same
    // item before the earlier fighter lets go, and that release must not clear the newer one.
    void SetAbilityLevelBonusCallback(LevelBonusCallback callback, const void* owner = nullptr) {
        getAbilityLevelBonusCallback = std::move(callback);
        levelBonusOwner_ = owner;
    }
    // Clears the callback only while it is still the one `owner` set.
    void ReleaseAbilityLevelBonusCallback(const void* owner) {
        if (levelBonusOwner_ == owner) {
            SetAbilityLevelBonusCallback(nullptr);
        }
    }
    bool HasAbilityLevelBonusCallback() const { return bool(getAbilityLevelBonusCallback); }

    // Which variant of the trigger-script row the item uses.
    int VariantNo() const { return _VariantNo; }
    void SetVariantNo(int no) { _VariantNo = no; }

    AbilityType Type() const { return _Type; }
    // Finisher for a pinning row, Submission for the "GenericSubmission" script, Defensive for a
    // defensive row; None without a row.
    void UpdateAbilityType();
    // Raises the shared counter and returns it; no id is stored on the item.
    static int AssignUniqueId();

    // ---- values by level --------------------------------------------------------------------
    // The meter cost at the level, truncated; 1 with the warning "Form is null." without a row.
    int Cost1() const;
    // The cooldown in turns at the level, truncated.
    int CoolDown() const;
    // The damage of the item's variant of tsd (the row's own when null) at growth (the item's
    // when negative), truncated.
    int CalcDamage(const TriggerScriptData* tsd = nullptr, float growth = -1.0f) const;
    // Trigger value valNumber (1..6) of the item's variant at growth (the item's when negative),
    // truncated; a value the variant marks as damage is boosted for the state's owner and rounded
    // up.
    int GetTriggerVal(int valNumber, const TriggerScriptData* tsd = nullptr, const AbilityState* abilityState = nullptr,
                      float growth = -1.0f) const;
    // The power the move adds to its character at AbilityLevel + levelDelta: the row's power at
    // level 1 plus the growth share of its span, truncated; 0 without a row.
    int GetPower(const CharacterItem* owner = nullptr, int levelDelta = 0) const;
    // A passive whose passive row acts at the start or end of a turn.
    bool isPassiveDuringTurn() const;
    // The row's trigger-script row; null without a row or script row.
    const TriggerScriptData* TriggerScriptRow() const;

    // Every "_<digit>Star" of the id becomes "_<new_rarity>Star".
    static std::string GetAbilityIdWithRarity(const std::string& current_id, int new_rarity);

    // ---- upgrades ---------------------------------------------------------------------------
    // The cost row of the upgrade from the current level; null when there is none.
    const AbilityUpgradeCostData* GetUpgradeCostData() const;
    // Whether the player can pay the next upgrade for the character: the currency covers the
    // cost, every required token is held and the character meets the row's condition. No cost
    // row, or a cost row whose text did not read, offers no upgrade. A row that asks for no token
    // is paid with the currency alone and so counts as available, as for hasEnoughCurrencyForUpgrade:
    // refusing it would hide the ready mark of an upgrade the player can pay.
    bool isUpgradeAvailable(const CharacterItem& wrestler) const;

    // ---- saving -----------------------------------------------------------------------------
    // The row by "ID" from the table the passive flag picks (an unknown id is warned about and
    // leaves no row), the level from "Level" (1 when absent).
    void Deserialize(const Engine::Json::Object& dict);
    void SaveToDict(Engine::Json::Object& dict) const;
    std::string Serialize() const { return "{}"; }
    void BuildAbilityItem() {}

    // ---- texts (built by AbilityDescriptions over this item's numbers) ------------------------
    std::optional<std::string> GetUnparsedDescription(bool includeTimingInfo);
    std::optional<std::string> GetParsedDescription(const AbilityState* abilityState);
    // The tokens of a text replaced with this item's values for the state (none: no state); none
    // without a trigger-script row.
    std::optional<std::string> ReplaceTokens(std::string_view input, const AbilityState* abilityState);
    std::optional<std::string> GetParsedPreviewDescription();
    std::optional<std::string> GetParsedPreviewDescription(int _oldLevel, int _newLevel, std::string_view _str_color);
    std::optional<std::string> GetParsedPreviewDescription(const std::vector<BuffData>* _buffs_now,
                                                           const std::vector<BuffData>* _buffs_new,
                                                           std::string_view _up_color, std::string_view _down_color,
                                                           AbilityPreviewState& _state);
    std::optional<std::string> GetParsedPreviewDescription(const std::vector<BuffData>* _buffs_now, bool showUpgrade);
    // The level-up preview and the boost comparison of a given text; the trainers' move rating
    // asks the comparison of the trigger script's description directly, with the losing check.
    std::optional<std::string> ReplaceTokensForPreview(std::string_view input, int _oldLevel, int _newLevel,
                                                       std::string_view _str_color);
    std::optional<std::string>
    ReplaceTokensForPreview(std::string_view input, const std::vector<BuffData>* _buffs_now,
                            const std::vector<BuffData>* _buffs_new, std::string_view _up_color,
                            std::string_view _down_color, AbilityPreviewState& _state,
                            const TriggerScriptData* _overwrite_tsd = nullptr, bool _check_lose = false,
                            bool showUpgrade = false);
    std::string GetParsedInstructions(const AbilityState* abilityState);
    std::string GetParsedInstructions(const std::vector<BuffData>* _buffs_now, const AbilityState* abilityState);
    std::optional<std::string> GetWeaponComparisonDescription(const std::vector<BuffData>* _buffs_now,
                                                              const std::vector<BuffData>* _buffs_new,
                                                              std::string_view _up_color, std::string_view _down_color,
                                                              AbilityPreviewState& _state);

    // Working state of a boost comparison, read by the descriptions it embeds.
    std::vector<BuffData> Buffs_Now;
    std::vector<BuffData> Buffs_New;
    std::string Up_Color;
    std::string Down_Color;
    AbilityPreviewState Return_State = AbilityPreviewState::NO_CHANGE;
    int Nest_Count = 0;

private:
    AbilityData* _Form = nullptr;
    static inline int mMaxUniqueId = 0;
    int _AbilityLevel = 1;
    LevelBonusCallback getAbilityLevelBonusCallback;
    const void* levelBonusOwner_ = nullptr;
    AbilityType _Type = AbilityType::None;
    int _VariantNo = 0;
    std::optional<int> _OwnMaxLevel;
};

constexpr AbilityItem::AbilityPreviewState operator|(AbilityItem::AbilityPreviewState a,
                                                     AbilityItem::AbilityPreviewState b) {
    return AbilityItem::AbilityPreviewState(std::int32_t(a) | std::int32_t(b));
}
