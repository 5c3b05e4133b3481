// The status effects a fighter or a team can carry. Each points at its row of the status-effect
// table (how it is shown) and carries its own numbers; the owner (StatusEffectOwner) counts them
// down and answers the battle rules' questions about them.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "battle/effects/StatusEffectDataManager.h"
#include "core/data/GemType.h"

class AbilityState;

namespace Engine {
class RandomStream;
}

// The collapse board's gem kinds (bit flags); only passed through here as bits.
namespace GXProto {
enum class GemType : int;
}

class StatusEffectInfo {
public:
    virtual ~StatusEffectInfo() = default;

    // The row, looked up by ID when the effect is made; null when the table lacks it.
    const StatusEffectData* Data = nullptr;
    // Turns remaining; a negative count never runs out by turns.
    int turnsLeft = 0;

    // A beneficial effect.
    virtual bool isPositiveEffect() const = 0;
    // The row's name and description, localised; without a row, the row ID it looked for.
    virtual std::string name() const;
    virtual std::string description() const;
    // The row's icon; empty without a row.
    std::string iconPath() const;
    // "<turns> <localised "!!BATTLE_STATUS_TURNS">".
    std::string GetTurnsLeftText() const;
    // The row ID the effect looked up.
    const std::string& RowID() const { return rowId_; }
    // This effect's own number, never given to another effect of the run (a copy gets its own):
    // what keeps sight of an effect that its owner may free keeps this, not its address, which a
    // later effect can reuse.
    std::uint64_t Identity() const { return identity_.value; }

protected:
    StatusEffectInfo(std::string rowId, int turns);
    // The row's description key localised, or the row ID without a row.
    std::string RawDescription() const;

private:
    struct Serial {
        Serial();
        Serial(const Serial&) : Serial() {}
        Serial& operator=(const Serial&) { return *this; }
        std::uint64_t value;
    };
    std::string rowId_;
    Serial identity_;
};

// An effect measured in seconds, for the timed modes.
class TimedStatusEffectInfo : public StatusEffectInfo {
public:
    // Seconds left; a negative duration never runs out.
    float remainingDuration = 0;

protected:
    TimedStatusEffectInfo(std::string rowId, float duration)
        : StatusEffectInfo(std::move(rowId), 0), remainingDuration(duration) {}
};

// A timed change of a team's offensive or defensive stat by a fraction (0.1 is ten per cent).
class StatChangeStatusEffect : public TimedStatusEffectInfo {
public:
    enum class EffectType {
        OffenseStatBoost = 0,
        OffenseStatReduce = 1,
        DefenseStatBoost = 2,
        DefenseStatReduce = 3
    };

    StatChangeStatusEffect(float statChangePercent, float duration, bool isOffenseStat);

    float statChangePercent = 0;
    bool isOffenseStat = false;

    bool isPositiveEffect() const override { return statChangePercent >= 0; }
};

// A timed multiplier on the stat changes made while it lasts.
class StatChangeMultiplierStatusEffect : public TimedStatusEffectInfo {
public:
    static constexpr std::string_view STAT_CHANGE_MULTIPLIER_TYPE = "StatChangeMultiplier";

    StatChangeMultiplierStatusEffect(float boostPercent, float duration);

    float boostPercent = 0;

    bool isPositiveEffect() const override { return boostPercent >= 0; }
};

// A damage boost (or reduction, with a negative percent) for some colours, kinds of damage and
// phases of a turn.
class DamageBoostInfo : public StatusEffectInfo {
public:
    enum class DamageType { Gem = 0, Ability = 1, All = 2 };
    enum class Phase { Invalid = -1, None = 0, Offense = 1, Defense = 2, All = 3 };

    DamageBoostInfo(GemType color, int damageBoostPercent, int turnCount, DamageType damageType, Phase phase);
    // A boost of a collapse-board colour: its bits are kept in color as they stand (White and the
    // power kinds have no classic colour), read back through gxcolor.
    DamageBoostInfo(GXProto::GemType color, int damageBoostPercent, int turnCount, DamageType damageType,
                    Phase phase);

    GemType color = GemType::None;
    int damageBoostPercent = 0;
    DamageType damageType = DamageType::Gem;
    Phase phase = Phase::None;

    bool isPositiveEffect() const override { return damageBoostPercent >= 0; }
    // {0}: the absolute percent and "%"; {1}: the localised "!!ALL" for Rainbow, else the colour.
    std::string description() const override;
    bool DoesMatchDamageType(DamageType t) const;
    bool DoesMatchPhase(Phase p) const;
    GXProto::GemType gxcolor() const { return GXProto::GemType(int(color)); }
    bool IsCollapseColour() const { return collapseColour_; }

private:
    bool collapseColour_ = false;
};

// Health gained (hp ≥ 0) or lost each turn.
class HealthEffectInfo : public StatusEffectInfo {
public:
    HealthEffectInfo(int hp, int turnCount, bool isAreaOfEffect);

    // Set at the turn mark after it was added: only then does it act.
    bool turnPassed = false;
    int hp = 0;

    bool isPositiveEffect() const override { return hp >= 0; }
    // "<hp>" becomes the absolute hp.
    std::string description() const override;
};

// An effect whose countdown a callback may hold back: skipped turns, blocked abilities, counters,
// dodges, exposure, blocked healing and immunity.
class RecurringEffectInfo : public StatusEffectInfo {
public:
    enum class Types {
        SkipNumberOfTurns = 0,
        AbilityBlock = 1,
        Counter = 2,
        Dodge = 3,
        Expose = 4,
        HealBlock = 5,
        Immunity = 6
    };
    // Answers whether the effect was used this time; false holds its countdown.
    using Callback = std::function<bool(const std::any&)>;

    RecurringEffectInfo(AbilityState* abilityState, int turnCount, Callback callback, std::any param,
                        Types type, bool ignoreWhenPinned);

    AbilityState* abilityState = nullptr;
    Callback effectCallback;
    std::any effectCallbackParam;
    bool ignoreWhenPinned = false;
    Types Type = Types::SkipNumberOfTurns;

    bool isPositiveEffect() const override;
};

// Who may be targeted: taunt draws the attacks, stealth hides; confusion and berserk are only
// counted down and shown.
class TargetingEffectInfo : public StatusEffectInfo {
public:
    enum class Types { Taunt = 0, Stealth = 1, Confusion = 2, Berserk = 3 };

    TargetingEffectInfo(Types type, int turnCount, int percentChance);

    Types Type = Types::Taunt;
    // Below 1: always.
    int percentChance = 0;

    bool isPositiveEffect() const override { return Type == Types::Taunt || Type == Types::Stealth; }
    // "<pct>" becomes the chance.
    std::string description() const override;
    // Always below 1; else a draw of 0..99 below the chance, from the match's stream when there is
    // one (else the global generator).
    bool checkPercentChance(Engine::RandomStream* rules) const;
};
