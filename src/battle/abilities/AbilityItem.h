// A move card a character holds. So far it keeps its ability row id, whether it is passive, and
// its level and priority; the rest belongs to the battle. Its texts are built by
// AbilityDescriptions, which keeps a comparison's working state here.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gear/parts/BuffData.h"

class AbilityItem {
public:
    // How a comparison text changes the values: states of one text are OR-ed.
    enum class AbilityPreviewState : std::int32_t { NO_CHANGE = 0, UP = 1, DOWN = 2, BOTH = 3 };

    // The damage and the six trigger values.
    static constexpr int VALUE_COUNT = 7;
    static constexpr std::string_view MACRO_BATTLEPHASE = "<battlephase>";
    static constexpr std::string_view MACRO_COOLDOWN = "<cooldown>";

    // The names the description functions accept.
    static const std::array<std::string_view, 12> validParam1Names;
    static const std::array<std::string_view, 19> validParam2Names;
    static const std::array<std::string_view, 19> validSumParamNames;

    AbilityItem() = default;
    AbilityItem(std::string abilityId, bool passive) : AbilityID(std::move(abilityId)), isPassive(passive) {}

    std::string AbilityID;
    bool isPassive = false;
    int AbilityLevel = 1;
    int AbilityPriority = -1;

    // Working state of a boost comparison, read by the descriptions it embeds.
    std::vector<BuffData> Buffs_Now;
    std::vector<BuffData> Buffs_New;
    std::string Up_Color;
    std::string Down_Color;
    AbilityPreviewState Return_State = AbilityPreviewState::NO_CHANGE;
    int Nest_Count = 0;
};

constexpr AbilityItem::AbilityPreviewState operator|(AbilityItem::AbilityPreviewState a,
                                                     AbilityItem::AbilityPreviewState b) {
    return AbilityItem::AbilityPreviewState(std::int32_t(a) | std::int32_t(b));
}
