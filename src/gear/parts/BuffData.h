// One buff in effect: a named modifier with a direction, a value that is a percentage or an
// amount, an optional second value, what it is limited to and its texts. So far buffs are made
// from trainer rows, with their ID, values, band, side and source; the buff kinds behind the
// names, the limits and the texts with their values filled in belong to the buffs' own code.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "crew/trainers/TrainerData.h"

class BuffData {
public:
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

    std::string BuffID;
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
