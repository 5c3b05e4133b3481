/*
 * Builds the status effects and the texts shown for them. A constructor picks a table row ID from
 * the effect's kind, in some cases with the sign of its number, and the base constructor looks
 * that row up and keeps the pointer. The description methods then put the effect's own numbers
 * into the row's localised text. Without a row the effect still exists, and its row ID stands in
 * for name and description.
 */
#include "battle/effects/StatusEffectInfo.h"

#include <atomic>
#include <cstdlib>
#include <utility>

#include "battle/model/BattleRandom.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Text.h"

namespace {

// Asking HasInstance first lets an effect be made before the table manager exists; it then holds a
// null row, and nothing here repeats the lookup.
const StatusEffectData* RowOf(const std::string& id) {
    return StatusEffectDataManager::HasInstance() ? StatusEffectDataManager::Instance().GetData(id, true)
                                                  : nullptr;
}

// The type's row name, with Boost turned into its Reduce row for a negative percent.
std::string DamageBoostRow(DamageBoostInfo::DamageType type, int percent) {
    const char* kind = type == DamageBoostInfo::DamageType::Gem       ? "Gem"
                       : type == DamageBoostInfo::DamageType::Ability ? "Ability"
                                                                      : "All";
    // Zero counts as a boost, in step with isPositiveEffect: Gem with 0 gives "GemDamageBoost",
    // with -20 "GemDamageReduce".
    return std::string(kind) + (percent < 0 ? "DamageReduce" : "DamageBoost");
}

std::string StatChangeRow(float percent, bool offense) {
    using T = StatChangeStatusEffect::EffectType;
    const T type = offense ? (percent >= 0 ? T::OffenseStatBoost : T::OffenseStatReduce)
                           : (percent >= 0 ? T::DefenseStatBoost : T::DefenseStatReduce);
    switch (type) {
    case T::OffenseStatBoost:
        return "OffenseStatBoost";
    case T::OffenseStatReduce:
        return "OffenseStatReduce";
    case T::DefenseStatBoost:
        return "DefenseStatBoost";
    default:
        return "DefenseStatReduce";
    }
}

const char* RecurringRow(RecurringEffectInfo::Types type) {
    switch (type) {
    case RecurringEffectInfo::Types::SkipNumberOfTurns:
        return "SkipNumberOfTurns";
    case RecurringEffectInfo::Types::AbilityBlock:
        return "AbilityBlock";
    case RecurringEffectInfo::Types::Counter:
        return "Counter";
    case RecurringEffectInfo::Types::Dodge:
        return "Dodge";
    case RecurringEffectInfo::Types::Expose:
        return "Expose";
    case RecurringEffectInfo::Types::HealBlock:
        return "HealBlock";
    // Immunity is the one type left for the default, so a type added without a case would be shown
    // and counted down as Immunity.
    default:
        return "Immunity";
    }
}

const char* TargetingRow(TargetingEffectInfo::Types type) {
    switch (type) {
    case TargetingEffectInfo::Types::Taunt:
        return "Taunt";
    case TargetingEffectInfo::Types::Stealth:
        return "Stealth";
    case TargetingEffectInfo::Types::Confusion:
        return "Confusion";
    default:
        return "Berserk";
    }
}

} // namespace

StatusEffectInfo::Serial::Serial() {
    // One counter serves the whole run. Relaxed order is enough, since a number only has to be
    // unique and orders no other memory.
    static std::atomic<std::uint64_t> next{1};
    value = next.fetch_add(1, std::memory_order_relaxed);
}

// Data is declared before rowId_ in the class, so the lookup reads rowId before the move empties
// it; swapping those members would break this.
StatusEffectInfo::StatusEffectInfo(std::string rowId, int turns)
    : Data(RowOf(rowId)), turnsLeft(turns), rowId_(std::move(rowId)) {}

std::string StatusEffectInfo::name() const {
    return Data ? OrvCore::OrvLocalization::Get(Data->Name()) : rowId_;
}

std::string StatusEffectInfo::RawDescription() const {
    return Data ? OrvCore::OrvLocalization::Get(Data->Description()) : rowId_;
}

std::string StatusEffectInfo::description() const {
    return RawDescription();
}

std::string StatusEffectInfo::iconPath() const {
    return Data ? Data->IconPath() : std::string();
}

std::string StatusEffectInfo::GetTurnsLeftText() const {
    return std::to_string(turnsLeft) + " " + OrvCore::OrvLocalization::Get("!!BATTLE_STATUS_TURNS");
}

StatChangeStatusEffect::StatChangeStatusEffect(float percent, float duration, bool offense)
    : TimedStatusEffectInfo(StatChangeRow(percent, offense), duration), statChangePercent(percent),
      isOffenseStat(offense) {}

StatChangeMultiplierStatusEffect::StatChangeMultiplierStatusEffect(float percent, float duration)
    : TimedStatusEffectInfo(std::string(STAT_CHANGE_MULTIPLIER_TYPE), duration), boostPercent(percent) {}

DamageBoostInfo::DamageBoostInfo(GemType c, int percent, int turnCount, DamageType type, Phase p)
    : StatusEffectInfo(DamageBoostRow(type, percent), turnCount), color(c), damageBoostPercent(percent),
      damageType(type), phase(p) {}

// A delegating constructor can't initialise members itself, so the flag is set in the body, after
// the other constructor has run. The choice of row does not depend on it.
DamageBoostInfo::DamageBoostInfo(GXProto::GemType c, int percent, int turnCount, DamageType type, Phase p)
    : DamageBoostInfo(GemType(int(c)), percent, turnCount, type, p) {
    collapseColour_ = true;
}

namespace {
// The collapse board's colour names (its Rainbow holds the six colours, White and Loot).
constexpr int kCollapseWhite = 64;
// 262271 is 262144 + 127 and so includes the 64 of White, which is why BoostColourName compares
// whole values instead of testing bits.
constexpr int kCollapseRainbow = 262271;

std::string BoostColourName(const DamageBoostInfo& boost) {
    const int bits = int(boost.color);
    if (boost.IsCollapseColour() ? bits == kCollapseRainbow : boost.color == GemType::Rainbow) {
        return OrvCore::OrvLocalization::Get("!!ALL");
    }
    if (boost.IsCollapseColour() && bits == kCollapseWhite) {
        return "White";
    }
    return Engine::EnumToString(boost.color);
}
} // namespace

std::string DamageBoostInfo::description() const {
    const std::string colour = BoostColourName(*this);
    return Engine::Format(RawDescription(), std::to_string(std::abs(damageBoostPercent)) + "%", colour);
}

bool DamageBoostInfo::DoesMatchDamageType(DamageType t) const {
    // All is a wildcard on both sides: asking Gem accepts boosts of Gem and of All, and asking All
    // accepts any boost.
    return t == DamageType::All || t == damageType || damageType == DamageType::All;
}

bool DamageBoostInfo::DoesMatchPhase(Phase p) const {
    // A boost left at None matches neither Offense nor Defense, so the sums in StatusEffectOwner
    // pass over it.
    return p == Phase::All || p == phase || phase == Phase::All;
}

// The area flag matters for losses alone: -10 gives "Burning" with it and "Bleed" without, while 0
// or more gives "Heal" either way.
HealthEffectInfo::HealthEffectInfo(int health, int turnCount, bool isAreaOfEffect)
    : StatusEffectInfo(health < 0 ? (isAreaOfEffect ? "Burning" : "Bleed") : "Heal", turnCount), hp(health) {}

std::string HealthEffectInfo::description() const {
    std::string text = RawDescription();
    Engine::ReplaceAll(text, "<hp>", std::to_string(std::abs(hp)));
    return text;
}

RecurringEffectInfo::RecurringEffectInfo(AbilityState* state, int turnCount, Callback callback,
                                         std::any param, Types type, bool ignorePinned)
    : StatusEffectInfo(RecurringRow(type), turnCount), abilityState(state),
      effectCallback(std::move(callback)), effectCallbackParam(std::move(param)),
      ignoreWhenPinned(ignorePinned), Type(type) {}

bool RecurringEffectInfo::isPositiveEffect() const {
    // The types left out count as harmful, so an owner's immunity refuses them and
    // ClearStatusEffects(false, n) can remove them.
    return Type == Types::Counter || Type == Types::Dodge || Type == Types::Immunity;
}

TargetingEffectInfo::TargetingEffectInfo(Types type, int turnCount, int chance)
    : StatusEffectInfo(TargetingRow(type), turnCount), Type(type), percentChance(chance) {}

std::string TargetingEffectInfo::description() const {
    std::string text = RawDescription();
    Engine::ReplaceAll(text, "<pct>", std::to_string(percentChance));
    return text;
}

bool TargetingEffectInfo::checkPercentChance(Engine::RandomStream* rules) const {
    // With 30, the draws 0 to 29 pass, which is 30 in 100. The left test comes first, so a certain
    // effect takes no number from rules and later draws are unchanged.
    return percentChance < 1 || BattleRandom::GetRandomIndex(rules, 100) < percentChance;
}
