/*
 * Resolves an ability item to its data row and derives its numbers from that row: cost, cooldown,
 * damage, trigger values, power and type flags. Most of these go through one path: the effective
 * level becomes a growth fraction, the row's range is interpolated at that fraction, and the
 * result is cut to an integer. The row pointer may be null, so the readers check it and fall back
 * to a fixed value. The text methods at the end do no work of their own; they wrap the item in a
 * short-lived adapter that feeds these same numbers to the description code. Whatever replaces the
 * row must also refresh the type flags, which are stored rather than worked out on demand.
 */
#include "battle/abilities/AbilityItem.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityBoosts.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityDescription.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "battle/scripts/TriggerScriptLookup.h"
#include "core/RJUtils.h"
#include "engine/util/Log.h"

namespace {

// Interpolation of a pair at a growth, truncated toward zero.
int Truncated(const MinMax& range, float growth) {
    // Drops the fraction without rounding: 7.9 gives 7 and -7.9 gives -7.
    return int(std::trunc(range.GetInterpolatedParamsValue(growth)));
}

// The passive flag alone picks the table, so an id is not retried in the other one. The result is
// null when that table's manager does not exist yet, and callers must cope with that.
AbilityData* FindRow(std::string_view id, bool passive) {
    if (passive) {
        return PassiveAbilityDataManager::HasInstance() ? PassiveAbilityDataManager::Instance().GetData(id, true)
                                                        : nullptr;
    }
    return AbilityDataManager::HasInstance() ? AbilityDataManager::Instance().GetData(id, true) : nullptr;
}

// The item's numbers as its texts read them.
class ItemDescriptionSource final : public AbilityDescriptionSource {
public:
    // Keeps only a reference, so the item has to outlive this object; WithTexts ensures that by
    // building it for a single call.
    explicit ItemDescriptionSource(const AbilityItem& item) : item_(item) {}

    bool HasRow() const override { return item_.Form() != nullptr; }
    // Without a row the stored id is still reported, so texts can name an item whose lookup
    // failed.
    std::string RowID() const override { return item_.Form() ? item_.Form()->ID() : item_.AbilityID; }
    const TriggerScriptData* TriggerScript() const override { return item_.TriggerScriptRow(); }
    std::optional<AbilityBattlePhase> PassiveBattlePhase() const override {
        // dynamic_cast on a null pointer yields null, so an item without a row takes the same way
        // out as one whose row is not passive.
        if (const auto* passive = dynamic_cast<const PassiveAbilityData*>(item_.Form())) {
            return passive->BattlePhase;
        }
        return std::nullopt;
    }
    bool IsConsumable() const override { return item_.isConsumable; }
    GemType CostType() const override { return item_.Form() ? item_.Form()->CostType() : GemType::None; }
    int ItemType() const override { return int(item_.Type()); }
    int VariantNo() const override { return item_.VariantNo(); }
    float LevelGrowth() const override { return item_.LevelGrowth(); }
    float NextLevelGrowth() const override { return item_.NextLevelGrowth(); }
    // Uses the item's own maximum level, so a preview of two levels measures both on the same
    // scale. The level bonus is not added here; the caller's level is taken as it is.
    float GrowthAtLevel(int level) const override { return AbilityItem::GetLevelGrowth(level, item_.MaxLevel()); }
    int CoolDown() const override { return item_.CoolDown(); }
    int CalcDamage(const TriggerScriptData* tsd, float growth) const override { return item_.CalcDamage(tsd, growth); }
    int GetTriggerVal(int n, const TriggerScriptData* tsd, const AbilityState* abilityState,
                      float growth) const override {
        return item_.GetTriggerVal(n, tsd, abilityState, growth);
    }
    std::optional<float> CalcDamageBoosted(const AbilityState& abilityState, float damage,
                                           const TriggerScriptData* tsd) const override {
        // An empty result tells the caller that no boost could be worked out, which differs from a
        // boosted damage of 0.
        if (!abilityState.OwnerPlayer()) {
            return std::nullopt;
        }
        const PlayerState* target = nullptr;
        // A target is looked up just for states owned by the user, and only while a battle scene
        // and its game exist. In every other case the boost is calculated with a null target.
        if (abilityState.Owner() == OrvCore::PlayerType::User() && BattleSceneRegistry::HasInstance()) {
            if (IBattleGame* game = BattleSceneRegistry::Instance()->BattleGame()) {
                target = game->GetCurrentTarget(abilityState.OwnerPlayer());
            }
        }
        // The interface hands the state over as const, and the cast removes that for this one
        // call. Do not assume that the state is unchanged after asking for boosted damage.
        return float(const_cast<AbilityState&>(abilityState).CalcDamageBoosted(target, damage, tsd, nullptr));
    }
    const TriggerScriptData* FindTriggerScript(std::string_view id) const override {
        return TriggerScriptLookup::GetTriggerScript(id, &item_);
    }
    BoostTypes GetBoostTypeArray(const TriggerScriptData& tsd, GemType& gem, GemModifier& modifier) const override {
        return tsd.GetBoostTypeArray<AbilityItem::VALUE_COUNT>(gem, modifier);
    }

private:
    const AbilityItem& item_;
};

} // namespace

AbilityItem::AbilityItem(AbilityData* data, bool ispassive, bool isconsumable)
    : isPassive(ispassive), isConsumable(isconsumable) {
    SetForm(data);
}

// The lookup reads the member because the parameter has already been moved from. If no row is
// found, SetForm leaves this id in place.
AbilityItem::AbilityItem(std::string abilityId, bool ispassive) : AbilityID(std::move(abilityId)), isPassive(ispassive) {
    SetForm(FindRow(AbilityID, ispassive));
}

// The unnamed fourth argument is ignored. The level is stored as given, without a range check.
AbilityItem::AbilityItem(AbilityData* ability, int abilityLevel, int abilityPriority, int, bool ispassive)
    : isPassive(ispassive), AbilityPriority(abilityPriority) {
    SetForm(ability);
    _AbilityLevel = abilityLevel;
}

// isPassive has to be set before Deserialize runs, since it decides which table the id is looked
// up in.
AbilityItem::AbilityItem(const Engine::Json::Object& dict, bool ispassive) : isPassive(ispassive) {
    Deserialize(dict);
}

// A non-null row overwrites AbilityID with its own id, while null keeps the old id. The flags are
// rebuilt in both cases, so clearing the row also clears them.
void AbilityItem::SetForm(AbilityData* data) {
    _Form = data;
    if (data) {
        AbilityID = data->ID();
    }
    UpdateAbilityType();
}

// Gives the effective level that growth, power and upgrade cost are based on. Without a callback
// the stored level is returned unclamped. With one, the bonus for the row's cost type is added and
// the sum is held within range: level 8 plus 5 with a maximum of 10 gives 10.
int AbilityItem::AbilityLevel() const {
    if (!getAbilityLevelBonusCallback) {
        return _AbilityLevel;
    }
    const int bonus = getAbilityLevelBonusCallback(_Form ? _Form->CostType() : GemType::None);
    // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when the
    // upper bound is below the lower.
    return std::clamp(_AbilityLevel + bonus, 1, std::max(1, MaxLevel()));
}

// A maximum set on the item itself wins over the row's.
int AbilityItem::MaxLevel() const {
    if (_OwnMaxLevel) {
        return *_OwnMaxLevel;
    }
    return _Form ? _Form->MaxLevel() : 1;
}

// Maps level 1 to 0 and the maximum level to 1; level 5 of 9 gives 4 / 8 = 0.5. A maximum below 2
// returns 1 at once, which also avoids dividing by zero. Levels outside the range are not clamped.
float AbilityItem::GetLevelGrowth(int abilityLevel, int maxLevel) {
    if (maxLevel < 2) {
        return 1.0f;
    }
    return float(abilityLevel - 1) / float(maxLevel - 1);
}

float AbilityItem::LevelGrowth() const {
    return GetLevelGrowth(AbilityLevel(), MaxLevel());
}

// Same formula as GetLevelGrowth for one level higher, since (level + 1) - 1 is the level itself.
// Level 5 of 9 gives 5 / 8 = 0.625.
float AbilityItem::NextLevelGrowth() const {
    const int maxLevel = MaxLevel();
    return maxLevel < 2 ? 1.0f : float(AbilityLevel()) / float(maxLevel - 1);
}

// This and the two cap queries below answer with a constant and ignore their arguments. The
// maximum that growth is scaled by comes from MaxLevel() instead.
int AbilityItem::AbilityMaxLevel(const CharacterItem*) const {
    return LEVEL_CAP;
}

int AbilityItem::GetAbilityLevelCap(const CharacterItem*) const {
    return LEVEL_CAP;
}

int AbilityItem::GetAbilityLevelCap(const AbilityItem*, const CharacterItem*) {
    return LEVEL_CAP;
}

bool AbilityItem::IsAtMaxLevel(const CharacterItem*) const {
    return AbilityLevel() == LEVEL_CAP;
}

// Starts again from None on each call, so flags of an earlier row cannot linger. The flags are
// independent and can be combined.
void AbilityItem::UpdateAbilityType() {
    _Type = AbilityType::None;
    if (!_Form) {
        return;
    }
    if (_Form->AutomaticPin) {
        _Type = _Type | AbilityType::Finisher;
    }
    if (const TriggerScriptData* tsd = _Form->triggerScriptData; tsd && tsd->TriggerScript() == "GenericSubmission") {
        _Type = _Type | AbilityType::Submission;
    }
    if (_Form->Defensive) {
        _Type = _Type | AbilityType::Defensive;
    }
}

// Raises the counter before reading it, so a counter at 41 hands out 42. The id is only returned,
// not stored as this item's id.
int AbilityItem::AssignUniqueId() {
    return ++mMaxUniqueId;
}

// Without a row the cost is 1 and a warning is logged, whereas CoolDown quietly gives 0.
int AbilityItem::Cost1() const {
    if (!_Form) {
        Engine::Debug::LogWarning("Form is null.");
        return 1;
    }
    return Truncated(_Form->Cost1Range(), LevelGrowth());
}

int AbilityItem::CoolDown() const {
    return _Form ? Truncated(_Form->CooldownRange(), LevelGrowth()) : 0;
}

const TriggerScriptData* AbilityItem::TriggerScriptRow() const {
    return _Form ? _Form->triggerScriptData : nullptr;
}

// A null tsd means the item's own row and a negative growth means the item's current growth. The
// variant always comes from this item, even when the row passed in belongs to something else.
int AbilityItem::CalcDamage(const TriggerScriptData* tsd, float growth) const {
    if (!tsd) {
        tsd = TriggerScriptRow();
    }
    if (!tsd) {
        return 0;
    }
    if (growth < 0) {
        growth = LevelGrowth();
    }
    return Truncated(tsd->GetVariant(_VariantNo).Damage, growth);
}

// valNumber counts from 1 while the arrays count from 0. Numbers outside 1 to 6 give 0, as does
// having no row at all.
int AbilityItem::GetTriggerVal(int valNumber, const TriggerScriptData* tsd, const AbilityState* abilityState,
                               float growth) const {
    if (!tsd) {
        tsd = TriggerScriptRow();
    }
    if (!tsd || valNumber < 1 || valNumber > 6) {
        return 0;
    }
    // The negated test also catches NaN, which falls back to the item's growth just as a negative
    // number does.
    if (!(growth >= 0)) {
        growth = LevelGrowth();
    }
    const TriggerScriptDataVariant& variant = tsd->GetVariant(_VariantNo);
    const int value = Truncated(variant.TriggerVals[std::size_t(valNumber - 1)], growth);
    // Only values flagged as damage are boosted, and only for a state with an owner. The value is
    // truncated before the boost and rounded up after it: 40.9 becomes 40, and if the boost makes
    // that 44.2 the result is 45.
    if (abilityState && abilityState->OwnerPlayer() && variant.val_damage_flags[std::size_t(valNumber - 1)]) {
        return int(std::ceil(AbilityBoosts::ApplyGemDamage(abilityState->OwnerPlayer(), float(value),
                                                           tsd->SecondlyEffect(), GemType::None, GemModifier::None)));
    }
    return value;
}

// Places the talent score between the row's minimum and maximum by growth at the shifted level.
// With scores 100 to 300, level 5 of 9 and a delta of 2, growth is 6 / 8 = 0.75 and the power is
// 250. The shifted level is not clamped.
int AbilityItem::GetPower(const CharacterItem*, int levelDelta) const {
    if (!_Form) {
        return 0;
    }
    const float growth = GetLevelGrowth(AbilityLevel() + levelDelta, MaxLevel());
    const int span = _Form->MaxTalentScoreAbility() - _Form->MinTalentScoreAbility();
    return _Form->MinTalentScoreAbility() + int(std::trunc(growth * float(span)));
}

bool AbilityItem::isPassiveDuringTurn() const {
    const auto* passive = dynamic_cast<const PassiveAbilityData*>(_Form);
    return isPassive && passive &&
           (passive->BattlePhase == AbilityBattlePhase::TurnStart || passive->BattlePhase == AbilityBattlePhase::TurnEnd);
}

// Swaps the digit in each "_nStar" part, so "_3Star" with rarity 5 becomes "_5Star". Ids without
// such a part come back unchanged. Only a single digit matches. The pattern is static, so it is
// compiled just once.
std::string AbilityItem::GetAbilityIdWithRarity(const std::string& current_id, int new_rarity) {
    static const std::regex kStar("_[0-9]Star");
    return std::regex_replace(current_id, kStar, "_" + std::to_string(new_rarity) + "Star");
}

const AbilityUpgradeCostData* AbilityItem::GetUpgradeCostData() const {
    if (!_Form || !AbilityUpgradeCostDataManager::HasInstance()) {
        return nullptr;
    }
    // The level includes any callback bonus, so a bonus also shifts which cost entry is found.
    return AbilityUpgradeCostDataManager::Instance().GetEntry(_Form->Pattern(), AbilityLevel());
}

// Having no cost entry counts as not upgradable.
bool AbilityItem::isUpgradeAvailable(const CharacterItem& wrestler) const {
    const AbilityUpgradeCostData* cost = GetUpgradeCostData();
    return cost && cost->hasEnoughCurrencyForUpgrade(wrestler);
}

// Needs isPassive to be set already, as it is not read from the dictionary. An unknown id is kept
// with a null row, and a missing level becomes 1.
void AbilityItem::Deserialize(const Engine::Json::Object& dict) {
    AbilityID = OrvCore::RJUtils::LoadString(dict, "ID", "");
    _Form = FindRow(AbilityID, isPassive);
    if (!_Form) {
        Engine::Debug::LogWarning("Attempted to deserialize an ability with a non-existent ID '" + AbilityID + "'");
    }
    _AbilityLevel = OrvCore::RJUtils::LoadInt(dict, "Level", 1);
    UpdateAbilityType();
}

void AbilityItem::SaveToDict(Engine::Json::Object& dict) const {
    // Falling back to the stored id lets an item whose row was not found be saved under the id it
    // was loaded with.
    dict["ID"] = _Form ? _Form->ID() : AbilityID;
}

// ---- texts -------------------------------------------------------------------------------------

namespace {
// The texts of an item over its own numbers.
template <class F> auto WithTexts(AbilityItem& item, F&& read) {
    // The source is declared before the texts that refer to it, so it is destroyed after them.
    // Both are gone when this returns, so the callback must return values and not references into
    // them. Each call also starts with a fresh nesting counter.
    const ItemDescriptionSource source(item);
    const AbilityDescriptions texts(item, source);
    return read(texts);
}
} // namespace

std::string ReplaceItemTokens(AbilityItem& item, std::string_view input, const TriggerScriptData* tsd,
                              const AbilityState* abilityState, float growth) {
    // Damage is taken at the same growth that is passed on for the trigger values, so both parts
    // of the text describe the same level.
    const float damage = float(item.CalcDamage(tsd, growth));
    return WithTexts(item, [&](const AbilityDescriptions& texts) {
        return texts.ReplaceTokens(input, tsd, abilityState, damage, nullptr, nullptr, false, growth, nullptr);
    });
}

std::optional<std::string> AbilityItem::GetUnparsedDescription(bool includeTimingInfo) {
    return WithTexts(*this, [&](const AbilityDescriptions& texts) { return texts.GetUnparsedDescription(includeTimingInfo); });
}

std::optional<std::string> AbilityItem::GetParsedDescription(const AbilityState* abilityState) {
    return WithTexts(*this, [&](const AbilityDescriptions& texts) { return texts.GetParsedDescription(abilityState); });
}

std::optional<std::string> AbilityItem::ReplaceTokens(std::string_view input,
                                                      const AbilityState* abilityState) {
    return WithTexts(
        *this, [&](const AbilityDescriptions& texts) { return texts.ReplaceTokens(input, abilityState); });
}

std::optional<std::string> AbilityItem::GetParsedPreviewDescription() {
    return WithTexts(*this, [&](const AbilityDescriptions& texts) { return texts.GetParsedPreviewDescription(); });
}

std::optional<std::string> AbilityItem::GetParsedPreviewDescription(int _oldLevel, int _newLevel,
                                                                    std::string_view _str_color) {
    return WithTexts(*this, [&](const AbilityDescriptions& texts) { return texts.GetParsedPreviewDescription(_oldLevel, _newLevel, _str_color); });
}

std::optional<std::string> AbilityItem::GetParsedPreviewDescription(const std::vector<BuffData>* _buffs_now,
                                                                    const std::vector<BuffData>* _buffs_new,
                                                                    std::string_view _up_color,
                                                                    std::string_view _down_color,
                                                                    AbilityPreviewState& _state) {
    // _state is passed on by reference, so the comparison's outcome reaches the caller through it
    // as well as through the returned text.
    return WithTexts(*this, [&](const AbilityDescriptions& texts) { return texts.GetParsedPreviewDescription(_buffs_now, _buffs_new, _up_color, _down_color, _state); });
}

std::optional<std::string> AbilityItem::GetParsedPreviewDescription(const std::vector<BuffData>* _buffs_now,
                                                                    bool showUpgrade) {
    return WithTexts(*this, [&](const AbilityDescriptions& texts) { return texts.GetParsedPreviewDescription(_buffs_now, showUpgrade); });
}

std::optional<std::string> AbilityItem::ReplaceTokensForPreview(std::string_view input, int _oldLevel,
                                                                int _newLevel, std::string_view _str_color) {
    return WithTexts(*this, [&](const AbilityDescriptions& texts) {
        return texts.ReplaceTokensForPreview(input, _oldLevel, _newLevel, _str_color);
    });
}

std::optional<std::string> AbilityItem::ReplaceTokensForPreview(
    std::string_view input, const std::vector<BuffData>* _buffs_now, const std::vector<BuffData>* _buffs_new,
    std::string_view _up_color, std::string_view _down_color, AbilityPreviewState& _state,
    const TriggerScriptData* _overwrite_tsd, bool _check_lose, bool showUpgrade) {
    return WithTexts(*this, [&](const AbilityDescriptions& texts) {
        return texts.ReplaceTokensForPreview(input, _buffs_now, _buffs_new, _up_color, _down_color, _state,
                                             _overwrite_tsd, _check_lose, showUpgrade);
    });
}

std::string AbilityItem::GetParsedInstructions(const AbilityState* abilityState) {
    return WithTexts(*this, [&](const AbilityDescriptions& texts) { return texts.GetParsedInstructions(abilityState); });
}

std::string AbilityItem::GetParsedInstructions(const std::vector<BuffData>* _buffs_now,
                                               const AbilityState* abilityState) {
    return WithTexts(*this, [&](const AbilityDescriptions& texts) { return texts.GetParsedInstructions(_buffs_now, abilityState); });
}

std::optional<std::string> AbilityItem::GetWeaponComparisonDescription(const std::vector<BuffData>* _buffs_now,
                                                                       const std::vector<BuffData>* _buffs_new,
                                                                       std::string_view _up_color,
                                                                       std::string_view _down_color,
                                                                       AbilityPreviewState& _state) {
    return WithTexts(*this, [&](const AbilityDescriptions& texts) { return texts.GetWeaponComparisonDescription(_buffs_now, _buffs_new, _up_color, _down_color, _state); });
}
