// One fighter of a side in a match: a character with its seven match stats and health, the states
// of its active and passive abilities, its status effects, per-colour ability-level increases, its
// current target and its computer level. Every match mode builds its fighters from this class; it
// also fixes the mapping between gem colours and character stats that the boards, the damage and
// the ability descriptions share.
#pragma once
#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/effects/StatusEffectOwner.h"
#include "battle/model/PlayerType.h"
#include "battle/model/CharacterStat.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"

class AbilityItem;
class AbilityState;
class CharacterItem;
class IAILevelData;
class QuestData;

namespace Engine {
class RandomStream;
}

class PlayerState {
public:
    enum class CharacterState { Normal = 0, Attack = 1, Charged = 2, Critical = 3, Dead = 4, Unknown = 5 };
    // Whether abilities of a board colour are locked; handed to every active ability state.
    using IsAbilityLockedCallback = std::function<bool(GemType)>;

    static constexpr int STAT_COUNT = 7;
    static constexpr std::string_view PORTRAIT_PREFIX = "UI/Wrestlers/";

    PlayerState();
    virtual ~PlayerState();
    // Takes this player's level bonus off its abilities' items, which outlive it.
    void ReleaseAbilityItems();
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;

    // A new fighter with that index among all players.
    static std::unique_ptr<PlayerState> Create(int allplayersindex);

    // ---- set-up ---------------------------------------------------------------------------------
    // Takes the side and the character, builds the ability states (active ones get the level
    // bonus and the lock callback), ranks their priorities and runs InitStats.
    virtual void Init(const OrvCore::PlayerType& side, std::shared_ptr<CharacterItem> character,
                      IsAbilityLockedCallback isAbilityLockedCallback = {});
    // Health and stats for the match: boosted health, the character's stats, and for a campaign,
    // Fight Card or other non-PVP opponent the quest loadout's stat factors (single precision,
    // rounded up; a Fight Card keeps its maximum and the stored health, a feud scales nothing).
    virtual void InitStats();
    // The health a player's fighter for this character starts a match with on that side (the
    // stored or, in a first-playable build, full health, with the side's health boosts), worked
    // out without setting a fighter up: Init writes the character's health and points its moves'
    // level bonus at the new fighter, which a list sorted by health must not do. Not for an
    // opponent, whose health also takes the quest's factors.
    static int StartingHP(const OrvCore::PlayerType& side, const CharacterItem& character);
    void Reset() { InitStats(); }
    void InitAbilityStats();
    void UpdateAbilityMaxFillAmount();

    // The match's seeded stream for the rules' draws (the pick among tied abilities, the status
    // effects' chances); the match driver sets it. None draws from the global generator.
    void SetRulesRandom(Engine::RandomStream* rules);
    Engine::RandomStream* RulesRandom() const { return rules_; }

    // ---- identity -------------------------------------------------------------------------------
    // The side; none before Init.
    const OrvCore::PlayerType* Type() const { return type_; }
    const std::shared_ptr<CharacterItem>& Character() const { return character_; }
    int allPlayersIndex() const { return allPlayersIndex_; }
    // The side's integer (0 before Init).
    int GetPlayerIndex() const { return type_ ? type_->Index() : 0; }

    // ---- stats and health -----------------------------------------------------------------------
    int MaxHP() const { return maxHP_; }
    void SetMaxHP(int value) { maxHP_ = value < 0 ? 0 : value; }
    int MatchStartHP() const { return matchStartHP_; }
    int HP() const { return stats_[0]; }
    void SetHP(int value) { SetStat(CharacterStat::HP, value); }
    bool Eliminated() const { return HP() < 1; }
    bool pinned() const { return false; }
    bool inSubmission() const { return false; }
    // 0 outside 0..6.
    int GetStat(CharacterStat stat) const;
    // Stores max(0, value); an index outside 0..6 is ignored.
    void SetStat(CharacterStat stat, int value);
    // The stat a coloured gem maps to; 1 for Loot; 0 otherwise.
    int GetStatForGemType(GemType gt) const;
    static CharacterStat GetCharacterStatForGemType(GemType gt);
    static GemType GetGemTypeForCharacterStat(CharacterStat ws);
    // HP 0 and every active meter emptied (no fill event).
    void Eliminate();
    void Resurrect();
    CharacterState GetCharacterState() const;
    // The portrait for a state (tall is not used); altCombined takes the combined alternative
    // portrait for every state but Dead.
    std::string GetPortraitTexturePath(CharacterState state, bool tall, bool altCombined) const;
    float CalcAverageDamagePerTurn() const;

    int TurnCount = 0;
    // Set by the tutorial for a match the player must not lose.
    bool cantLose = false;
    int totalDamageDealt = 0;

    // ---- abilities ------------------------------------------------------------------------------
    // One entry per ability slot of the character, null for an empty slot.
    std::vector<std::unique_ptr<AbilityState>> AbilitySet;
    // The character's passives (null for an empty slot), then the abilities its parts grant.
    std::vector<std::unique_ptr<AbilityState>> PassiveAbilitySet;

    void CalcAbilityPriorityOrdinals();
    bool HasUseableAbility() const;
    std::vector<AbilityState*> GetUseableAbilitySlots() const;
    bool CanUseAbility(AbilityState* ability) const;
    // Defensive abilities only while pinned or in submission, which never happens: a defensive
    // ability is never usable.
    bool IsAbilityEligible(const AbilityState* ability) const;
    // The slot of the ability to use, -1 for none: the first usable one, or with prioritize the
    // highest computer priority, a tie broken by a draw from the match's stream.
    int GetUseableAbilitySlot(bool prioritize);
    AbilityState* GetFinisherAbility(bool readyOnly) const;
    bool IsFinisherReady() const { return GetFinisherAbility(true) != nullptr; }
    // -1 when a1's priority is higher, 1 when a2's is, 0 when equal.
    static int CompareAbilityStates(const AbilityState* a1, const AbilityState* a2);
    // The active states whose cost colour is exactly gemType.
    std::vector<AbilityState*> GetAbilitiesOfType(GemType gemType) const;
    bool HasDefensiveAbility() const;
    AbilityState* GetAbilityState(std::string_view abilityID) const;
    AbilityState* GetPassiveAbilityState(std::string_view abilityID) const;
    void IncrementAbilityChargedTurnCount();

    // ---- ability-level increases ----------------------------------------------------------------
    void IncreaseAbilityLevel(GemType color, int amount);
    // For an index inside the character's ability slots, the entry of that ability's cost colour.
    void IncreaseAbilityLevel(int abilityIndex, int amount);
    void ClearIncreasedAbilityLevel(GemType color);
    // The colour's increase while the battle scene is the current scene, else 0.
    int GetAbilityLevelBonus(GemType color) const;

    // ---- status effects -------------------------------------------------------------------------
    StatusEffectOwner& statusEffects() { return *statusEffects_; }
    const StatusEffectOwner& statusEffects() const { return *statusEffects_; }
    const StatusEffectOwner::EffectList& statusEffectList() const {
        return statusEffects_->GetStatusEffects();
    }
    Engine::Event<StatusEffectOwner*>& OnStatusEffectAddOrRemove() {
        return statusEffects_->OnStatusEffectAddOrRemove;
    }

    void RemoveStatusEffect(const StatusEffectInfo* effect) { statusEffects_->RemoveStatusEffect(effect); }
    // The three below add nothing to an eliminated fighter.
    HealthEffectInfo* AddHealthEffect(int hp, int turnCount, bool isAreaOfEffect);
    DamageBoostInfo* AddDamageBoost(GemType color, int damageBoostPercent, int turnCount,
                                    DamageBoostInfo::DamageType damageType, DamageBoostInfo::Phase phase) {
        return statusEffects_->AddDamageBoost(color, damageBoostPercent, turnCount, damageType, phase);
    }
    DamageBoostInfo* AddDamageBoost(GXProto::GemType color, int damageBoostPercent, int turnCount,
                                    DamageBoostInfo::DamageType damageType, DamageBoostInfo::Phase phase) {
        return statusEffects_->AddDamageBoost(color, damageBoostPercent, turnCount, damageType, phase);
    }
    RecurringEffectInfo* AddRecurringEffect(AbilityState* abilityState, int turnCount,
                                            RecurringEffectInfo::Callback callback, std::any param,
                                            RecurringEffectInfo::Types effectType, bool ignoreWhenPinned,
                                            bool processNow, bool addToExistingEffect);
    TargetingEffectInfo* AddTargetingEffect(TargetingEffectInfo::Types type, int turnCount,
                                            int percentChance);
    bool HasRecurringEffect(RecurringEffectInfo::Types type) const {
        return statusEffects_->HasRecurringEffect(type);
    }
    RecurringEffectInfo* FindRecurringEffect(RecurringEffectInfo::Types type) const {
        return statusEffects_->FindRecurringEffect(type);
    }
    bool HasTargetingEffect(TargetingEffectInfo::Types type) const {
        return statusEffects_->HasTargetingEffect(type);
    }
    TargetingEffectInfo* FindTargetingEffect(TargetingEffectInfo::Types type, int percentChance) const {
        return statusEffects_->FindTargetingEffect(type, percentChance);
    }
    const StatusEffectOwner::EffectList& GetStatusEffects() const {
        return statusEffects_->GetStatusEffects();
    }
    int ClearStatusEffects(bool positive, int count) {
        return statusEffects_->ClearStatusEffects(positive, count);
    }
    std::map<StatusEffectData::EffectType, int> CalculateHealthEffects() {
        return statusEffects_->CalculateHealthEffects();
    }
    void SetTurnPassedForHealthEffects() { statusEffects_->SetTurnPassedForHealthEffects(); }
    int CalculateDamageBoostPercent(GemType color, DamageBoostInfo::DamageType damageType) const {
        return statusEffects_->CalculateDamageBoostPercent(color, damageType);
    }
    int CalculateDamageBoostPercent(GXProto::GemType color, DamageBoostInfo::DamageType damageType) const {
        return statusEffects_->CalculateDamageBoostPercent(color, damageType);
    }
    void ProcessDamageBoostEffects(bool isMyTeamsTurn) {
        statusEffects_->ProcessDamageBoostEffects(isMyTeamsTurn);
    }
    void ProcessRecurringEffects(bool isMyTeamsTurn) {
        statusEffects_->ProcessRecurringEffects(isMyTeamsTurn);
    }
    // A fighter is never pinned, so its targeting effects always count down.
    void ProcessTargetingEffects(bool isMyTeamsTurn) {
        statusEffects_->ProcessTargetingEffects(isMyTeamsTurn, !pinned() && !inSubmission());
    }

    // ---- turns and targeting --------------------------------------------------------------------
    // False for a fighter with passives but no active ability entries; else only the user's side.
    bool CanTakeActiveTurn() const;
    bool ShouldSkipTurn() const { return HasRecurringEffect(RecurringEffectInfo::Types::SkipNumberOfTurns); }
    PlayerState* targetCharacter() const { return targetCharacter_; }
    bool isTargetLocked() const { return isTargetLocked_; }
    // A locked target stays while shouldLockTarget asks to lock another.
    void SetTargetCharacter(PlayerState* target, bool shouldLockTarget);

    // ---- computer opponent ----------------------------------------------------------------------
    int GetAILevel() const;
    // The row of the fighter's level: none for a negative level, or when the table lacks it.
    const IAILevelData* GetAILevelData() const;
    // For a negative level L, -L - 1; else the row's look-ahead, 0 without a row.
    int GetAILookaheadLevel() const;
    // The row's values; 0 without a row or entry.
    int GetAIFiveMatchPriority() const;
    int GetAIGemModifierPriority_AffectsSelf(GemModifier modifier) const;
    int GetAIGemModifierPriority_AffectsOpponent(GemModifier modifier) const;
    float GetAITagHPThresholdPercent_Self() const;
    float GetAITagHPThresholdPercent_Partner() const;
    float GetAIHighestDamageChancePercent() const;
    // GetAITargetingPriorityList is AITargeting::GetAITargetingPriorityList(attacker) in
    // campaign/tables/AILevelDataManager.h: its entries are the level table's own type, which
    // this layer cannot name.
    // The level table's lookup by level (filled by the table's owner); none while unset.
    static inline std::function<const IAILevelData*(int level)> AILevelDataLookup;

private:
    std::unique_ptr<AbilityState> MakeState(const std::shared_ptr<AbilityItem>& item, bool active,
                                            const IsAbilityLockedCallback& lock);

    int maxHP_ = 0;
    int matchStartHP_ = 0;
    std::map<GemType, int> increasedAbilityLevels_;
    const OrvCore::PlayerType* type_ = nullptr;
    std::shared_ptr<CharacterItem> character_;
    int allPlayersIndex_ = 0;
    std::array<int, STAT_COUNT> stats_{};
    std::unique_ptr<StatusEffectOwner> statusEffects_;
    PlayerState* targetCharacter_ = nullptr;
    bool isTargetLocked_ = false;
    Engine::RandomStream* rules_ = nullptr;
};

// What the fighters read of the rest of the game, answered by the features that own it.
namespace PlayerStateHooks {
// The loadout stat factor of the active quest's set loadout for a stat index 0..6, or none when the
// quest has no set loadout (the campaign answers).
std::optional<float> QuestSetLoadoutStatFactor(const QuestData& quest, int stat);
// The computer priorities of ability slots 0, 1 and 2 in a PVP match (the PVP settings).
std::array<int, 3> PVPMoveTrayPriorities();
} // namespace PlayerStateHooks
