// One buff in effect: a named modifier with a kind, a direction, a value that is a percentage or
// an amount, an optional second value, what it is limited to and its texts. Buffs are made from
// trainer rows, boost rows and a part's level-scaled boosts. A percent buff's first value is a
// fraction (10 % is 0.1); a boost row's second value stays as the row writes it (the regain-health
// chance reads it as a percent), so a part's boost brings it to the first value's unit itself.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "gear/parts/TrainerData.h"
#include "engine/util/Enum.h"

namespace Engine {
class Sprite;
} // namespace Engine
class AbilityItem;
class BoostData;
class BoostItem;
class CharacterCategoryData;
class ScaledBoostItem;
class WeaponEffectData;
class WeaponItem;


// The shown names of a gem colour and of a gem modifier come from the board's tables, which the
// game supplies; none when the table is missing or has no row for it.
std::optional<std::string> FindBuffGemName(GemType gem);
std::optional<std::string> FindBuffGemModifierName(GemModifier modifier);

class BuffData {
public:
    // The kinds a buff's name gives (the numbers are the kinds' own).
    enum class BuffEffectType {
        None = 0,
        GemDamage = 1,
        Generate = 2,
        GemColorChange_Random = 3,
        GemDestroy = 4,
        Health = 5,
        Charge = 6,
        StartCharge = 7,
        Droprate = 8,
        StartDroprate = 9,
        MoveEffectImprove = 10,
        MoveActiveEffectImprove = 11,
        MovePassiveEffectImprove = 12,
        GemEffectImprove = 13,
        MoveHealImprove = 14,
        MoveStealImprove = 15,
        MoveBleedImprove = 16,
        MoveStealGemImprove = 17,
        MoveSubmissionDamage = 18,
        MoveSubmissionTurn = 19,
        PinBarModifier = 20,
        MoveCostReduce = 21,
        TagCounterReduce = 22,
        ChanceToRegainHealth = 23,
        DangerPinBarModifier = 24,
        SkipTurn = 25,
        StopPinBar = 26,
        GenerateArea = 27,
        GenerateLine = 28,
        GemDestroyArea = 29,
        GemDestroyLine = 30,
        MoveModGemEffectImprove = 31,
        GemDamageAndMoveEffectImprove = 32,
        FactionFeudScoreMultiplier = 33,
        Offense = 34,
        Defense = 35,
        OffenseAndDefense = 36,
        TauntTurns = 37,
        AbilityBlockTurns = 38,
        StealthBaseDmg = 39,
        CounterDamage = 40,
        TauntChanceImprove = 41,
        StunTurns = 42,
        ExposeTurns = 43,
        StunBaseDmg = 44,
        ExposeBaseDmg = 45,
        BleedTurns = 46,
        BurningDmg = 47,
        DodgeBaseDmg = 48,
        ProduceJob = 49,
        ProduceCap = 50,
        BuildJob = 51,
        CraftJob = 52,
        CurrencyOwned = 53,
        Power = 54,
        Acceleration = 55,
        Drift = 56,
        Control = 57,
        Jump = 58,
        BoostPoints = 59,
        TurboTime = 60
    };
    // Move kinds a buff can be limited to, as flags.
    static constexpr int MoveFinisher = 1;
    static constexpr int MoveSubmission = 2;
    static constexpr int MoveDefensive = 4;
    enum class BuffType { Buff = 0, Debuff = 1 };
    enum class BuffParamType { Percent = 0, Absolute = 1 };
    enum class BuffSource {
        None = 0,
        Boost = 1,
        Link = 2,
        RPS = 3,
        Weapon = 4,
        Gear = 5,
        Trainer = 6,
        JobHouse = 7
    };

    // The source's member name ("Gear", "Weapon", ...): buff maps key by it.
    static std::string SourceName(BuffSource source);

    BuffData() = default;
    // A buff taken over from another source (the boost controller's copy of a part's buff): every
    // field but IsLimitedTime, which starts false. Plain value copies keep every field, as any
    // list or map of buffs must.
    static BuffData CopyOf(const BuffData& original);
    // A trainer's buff: the row's ID, its main value, its second value (a number, or the names it
    // lists), its band's lower edge and its sides.
    explicit BuffData(const TrainerData& trainer);
    // A boost row's buff: its values (percent ones as fractions), kind and side.
    explicit BuffData(const BoostData& boost);
    // A part's boost at its level: the scaled value; the part's row id as the buff's id.
    explicit BuffData(const ScaledBoostItem& scaledBoost);
    // A held boost's buff: the row's buff when the row exists (else kind None), limited in time
    // unless the boost is perpetual.
    explicit BuffData(const BoostItem& boost);
    // A part effect's buff at the part's growth, from the variance the part's variant picks: the
    // effect's ID, the value as the row gives it (a percent effect already holds fractions).
    BuffData(const WeaponItem& part, const WeaponEffectData& weaponEffect, int variantNo);
    // A link bonus's buff from its category row (none: the defaults): the row's link values, logo
    // and buff name; the buff's id stays unset, its map key is the link's.
    static BuffData FromLink(const CharacterCategoryData* row);

    // Sets the kind, direction and percent/absolute reading of a buff name; a name not known
    // leaves the kind as it was.
    void RegisterBuffData(std::string_view name);
    // The class-advantage buff of a modifier: "RPS", every colour, |modifier| as a percent, a
    // debuff below 0.
    void SetRPSBuffData(float percent, const std::string& iconName);
    // Whether the buff applies to a gem (colour flags and modifier), a move colour and kind, a
    // secondary effect or not, an ability (passive or not, null for any) and a trigger script.
    bool IsActive(GemType gem, GemModifier gemMod, GemType moveColor, int moveType, bool secondly,
                  const AbilityItem* ability = nullptr, std::string_view triggerScript = {}) const;
    // A number goes to Value2; any other text to Value2Strings (split at commas, trimmed, repeats
    // dropped); an empty text changes nothing.
    void LoadValue2(const std::string& text);
    // Fills "<gem_type>", "<move_color>", "<val1>" and "<val2>" with this buff's gem words,
    // second-value names and values (a percent buff's as whole percents with one decimal at most).
    void ReplaceDescription(std::string& text) const;
    // This part buff's description (the text of sourceBuffID) as it would read with the part at
    // newLevel: the values of that level, each value that changes preceded by an up mark in
    // colIncrease. Empty when the part at that level has no buff of this ID or the text is missing.
    std::string GetPreviewDescription(const WeaponItem& base, float newLevel, std::string_view colIncrease,
                                      const std::string& sourceBuffID) const;
    // Value2Strings, or one empty name.
    std::vector<std::string> GetValue2List() const;
    // Buffs of one key stack by adding their values.
    void MergeBuffEffect(const BuffData& other) {
        Value += other.Value;
        Value2 += other.Value2;
    }
    // The player-side and opponent-side texts of a character category's link buff, for the
    // character lists: both empty without the row, its buff name or the buff's description. The
    // value is read after the name, so a negated kind shows its value as written.
    static void GetBuffDescription(const CharacterCategoryData* era, std::string& player_desc,
                                   std::string& enemy_desc);
    // The draw of the regain-health chance: an integer in 0..10000; the match gives its own rule
    // stream.
    static std::function<int()>& ChanceRoll();

private:
    // The description texts of a buff name, with their placeholders filled.
    void FillDescriptions(const std::string& buffName);

public:
    std::string BuffID;
    BuffEffectType Effect = BuffEffectType::None;
    BuffType Type = BuffType::Buff;
    // Percent when the buff's name contains "_Perc".
    BuffParamType ParamType = BuffParamType::Absolute;
    TrainerData::TrainerType TrainerType = TrainerData::TrainerType::Both;
    BuffSource Source = BuffSource::None;
    bool IsTeamBuff = false;
    GemModifier ModGemType = GemModifier::None;
    GemType Gem = GemType::None;
    // Move kind flags the buff is limited to; 0 for none.
    int Move = 0;
    std::string IconName;
    // The icon as a ready sprite: a trainer buff's is its superstar group's portrait.
    std::shared_ptr<Engine::Sprite> spIcon;
    float Value = 0;
    float Value2 = 0;
    std::optional<std::vector<std::string>> Value2Strings;
    std::string Desc;
    std::string DescAI;
    int MinTalent = 0;
    bool SecondlyBuff = false;
    int TrainerRarity = 0;
    bool IsLimitedTime = false;
};

template <> struct Engine::EnumTraits<BuffData::BuffEffectType> {
    using E = BuffData::BuffEffectType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<E> members[] = {
        {"None", E::None},
        {"GemDamage", E::GemDamage},
        {"Generate", E::Generate},
        {"GemColorChange_Random", E::GemColorChange_Random},
        {"GemDestroy", E::GemDestroy},
        {"Health", E::Health},
        {"Charge", E::Charge},
        {"StartCharge", E::StartCharge},
        {"Droprate", E::Droprate},
        {"StartDroprate", E::StartDroprate},
        {"MoveEffectImprove", E::MoveEffectImprove},
        {"MoveActiveEffectImprove", E::MoveActiveEffectImprove},
        {"MovePassiveEffectImprove", E::MovePassiveEffectImprove},
        {"GemEffectImprove", E::GemEffectImprove},
        {"MoveHealImprove", E::MoveHealImprove},
        {"MoveStealImprove", E::MoveStealImprove},
        {"MoveBleedImprove", E::MoveBleedImprove},
        {"MoveStealGemImprove", E::MoveStealGemImprove},
        {"MoveSubmissionDamage", E::MoveSubmissionDamage},
        {"MoveSubmissionTurn", E::MoveSubmissionTurn},
        {"PinBarModifier", E::PinBarModifier},
        {"MoveCostReduce", E::MoveCostReduce},
        {"TagCounterReduce", E::TagCounterReduce},
        {"ChanceToRegainHealth", E::ChanceToRegainHealth},
        {"DangerPinBarModifier", E::DangerPinBarModifier},
        {"SkipTurn", E::SkipTurn},
        {"StopPinBar", E::StopPinBar},
        {"GenerateArea", E::GenerateArea},
        {"GenerateLine", E::GenerateLine},
        {"GemDestroyArea", E::GemDestroyArea},
        {"GemDestroyLine", E::GemDestroyLine},
        {"MoveModGemEffectImprove", E::MoveModGemEffectImprove},
        {"GemDamageAndMoveEffectImprove", E::GemDamageAndMoveEffectImprove},
        {"FactionFeudScoreMultiplier", E::FactionFeudScoreMultiplier},
        {"Offense", E::Offense},
        {"Defense", E::Defense},
        {"OffenseAndDefense", E::OffenseAndDefense},
        {"TauntTurns", E::TauntTurns},
        {"AbilityBlockTurns", E::AbilityBlockTurns},
        {"StealthBaseDmg", E::StealthBaseDmg},
        {"CounterDamage", E::CounterDamage},
        {"TauntChanceImprove", E::TauntChanceImprove},
        {"StunTurns", E::StunTurns},
        {"ExposeTurns", E::ExposeTurns},
        {"StunBaseDmg", E::StunBaseDmg},
        {"ExposeBaseDmg", E::ExposeBaseDmg},
        {"BleedTurns", E::BleedTurns},
        {"BurningDmg", E::BurningDmg},
        {"DodgeBaseDmg", E::DodgeBaseDmg},
        {"ProduceJob", E::ProduceJob},
        {"ProduceCap", E::ProduceCap},
        {"BuildJob", E::BuildJob},
        {"CraftJob", E::CraftJob},
        {"CurrencyOwned", E::CurrencyOwned},
        {"Power", E::Power},
        {"Acceleration", E::Acceleration},
        {"Drift", E::Drift},
        {"Control", E::Control},
        {"Jump", E::Jump},
        {"BoostPoints", E::BoostPoints},
        {"TurboTime", E::TurboTime},
    };
};
