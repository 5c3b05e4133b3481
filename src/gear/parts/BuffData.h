// One buff in effect: a named modifier with a kind, a direction, a value that is a percentage or
// an amount, an optional second value, what it is limited to and its texts. Buffs are made from
// trainer rows, boost rows and a part's level-scaled boosts. A percent buff holds fractions
// (10 % is 0.1): a boost row writes both of its values in percent, and both are divided by 100,
// so a part's boost read between them stays in one unit at every level.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "crew/trainers/TrainerData.h"

class BoostData;
class ScaledBoostItem;

class BuffData {
public:
    // The kinds a buff's name gives (the numbers are the kinds' own).
    enum class BuffEffectType {
        None = 0,
        GemDamage = 1,
        Health = 5,
        ChanceToRegainHealth = 23,
        Power = 54,
        Acceleration = 55,
        Drift = 56,
        Control = 57,
        Jump = 58,
        BoostPoints = 59,
        TurboTime = 60
    };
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

    BuffData() = default;
    // A trainer's buff: the row's ID, its main value, its second value (a number, or the names it
    // lists), its band's lower edge and its sides.
    explicit BuffData(const TrainerData& trainer);
    // A boost row's buff: its values (percent ones as fractions), kind and side.
    explicit BuffData(const BoostData& boost);
    // A part's boost at its level: the scaled value; the part's row id as the buff's id.
    explicit BuffData(const ScaledBoostItem& scaledBoost);

    // Sets the kind, direction and percent/absolute reading of a buff name; a name not known
    // leaves the kind as it was.
    void RegisterBuffData(std::string_view name);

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
    std::string IconName;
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
