/*
 * Turns rows of the formation boost table into buffs and display text. The short text fields are
 * parsed into enums on first read and cached in the row, while the condition and category rows are
 * looked up by ID in their own tables at each call. A caller asks whether the condition holds,
 * reads the target team and roles, then has the buff made. Bad data is logged and read as None,
 * null or a skipped entry, so a faulty row costs its own effect and the rest of the table stays
 * usable.
 */
#include "fightcard/formations/FormationBoostDataManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "core/data/OrvLocalization.h"
#include "core/data/ParamsDataManager.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"

// The header declares these two as extern templates, so other source files do not instantiate them
// and link against the ones built here.
template class OrvCore::DataManagerCore<FormationBoostDataManager, FormationBoostData>;
template class OrvCore::DataManagerV2<FormationBoostDataManager, FormationBoostData>;

namespace {

// The value of a name (exact case) or of its number among the given ones; none for anything else.
template <class E, std::size_t N>
std::optional<E> ParseNamed(const std::optional<std::string>& text, const std::pair<const char*, E> (&names)[N]) {
    // An absent field gives the same empty result as a bad text, so the callers report a row
    // without "t" or "s" and read it as None.
    if (!text) {
        return std::nullopt;
    }
    for (const auto& [name, value] : names) {
        if (*text == name) {
            return value;
        }
    }
    // The number must belong to a listed entry. With the team names "2" gives Opp, while "7" gives
    // nothing rather than an enum value without a name.
    if (const auto number = OrvCore::ParamsText::ParseInt(*text)) {
        for (const auto& entry : names) {
            if (int(entry.second) == *number) {
                return entry.second;
            }
        }
    }
    return std::nullopt;
}

} // namespace

FormationBoostData::TargetTeamEnum FormationBoostData::TargetTeam() const {
    // The parsed value stays for the life of the row: a bad text is logged once, and changing "t"
    // after the first read has no effect.
    if (!team_) {
        static const std::pair<const char*, TargetTeamEnum> kNames[] = {
            {"None", TargetTeamEnum::None}, {"Self", TargetTeamEnum::Self}, {"Opp", TargetTeamEnum::Opp}};
        team_ = ParseNamed(t, kNames);
        // An empty optional means unreadable. The text "None" is a proper value, so it passes here
        // without an error.
        if (!team_) {
            Engine::Debug::LogError("DATA ERROR: formation boost target team is invalid");
            team_ = TargetTeamEnum::None;
        }
    }
    return *team_;
}

FormationBoostData::TargetStatTypeEnum FormationBoostData::TargetStatType() const {
    if (!stat_) {
        static const std::pair<const char*, TargetStatTypeEnum> kNames[] = {{"None", TargetStatTypeEnum::None},
                                                                            {"Off", TargetStatTypeEnum::Off},
                                                                            {"Def", TargetStatTypeEnum::Def},
                                                                            {"Both", TargetStatTypeEnum::Both}};
        stat_ = ParseNamed(s, kNames);
        // None is stored after the error, so later reads return at once, and GetTeamBoosts skips
        // the boost because it has no stat to change.
        if (!stat_) {
            Engine::Debug::LogError("DATA ERROR: formation boost target stat is invalid");
            stat_ = TargetStatTypeEnum::None;
        }
    }
    return *stat_;
}

bool FormationBoostData::IsTargetingAllRoles() const {
    // A row without a role list targets nobody, not everybody.
    if (!r) {
        return false;
    }
    // One such entry is enough, whatever else the list holds. The word must be exactly three
    // letters, so "ALL" matches and "all " with a trailing space does not. The casts are needed
    // because tolower is undefined for negative char values.
    return std::any_of(r->begin(), r->end(), [](const std::string& role) {
        return role.size() == 3 && std::tolower((unsigned char)role[0]) == 'a' &&
               std::tolower((unsigned char)role[1]) == 'l' && std::tolower((unsigned char)role[2]) == 'l';
    });
}

const FormationBoostConditionData* FormationBoostData::GetCondition() const {
    const FormationBoostConditionData* row = FormationBoostConditionDataManager::HasInstance()
                                                 ? FormationBoostConditionDataManager::Instance().GetData(c, true)
                                                 : nullptr;
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: formation boost condition does not exist:" + c);
    }
    return row;
}

bool FormationBoostData::IsConditionMet(const BoostConditionTeam& team) const {
    const FormationBoostConditionData* condition = GetCondition();
    return condition && condition->IsMet(team);
}

std::vector<const CharacterCategoryData*> FormationBoostData::GetTargetCharacterCategories() const {
    std::vector<const CharacterCategoryData*> out;
    if (!r) {
        return out;
    }
    for (const std::string& roleId : *r) {
        // True for an empty ID as well as for one made of white space, as no other character is
        // found in either.
        if (roleId.find_first_not_of(" \t\r\n") == std::string::npos) {
            continue;
        }
        const CharacterCategoryData* category = CharacterCategoryDataManager::HasInstance()
                                                    ? CharacterCategoryDataManager::Instance().GetData(roleId, true)
                                                    : nullptr;
        if (!category) {
            Engine::Debug::LogError("DATA ERROR: missing character category: " + roleId);
            continue;
        }
        // This is a warning and not a filter: the category is still returned and named in the
        // text.
        if (category->Category() != Link_Category::Role) {
            Engine::Debug::LogWarning(
                "DATA WARNING: formation boosts were designed for roles, but it's a different type: " +
                category->LinkCategory());
        }
        out.push_back(category);
    }
    return out;
}

BuffData FormationBoostData::CreateBuffData(float effectivePercent) const {
    BuffData buff;
    buff.BuffID = id;
    // "e" is in whole percent and effectivePercent is a factor. With e = 10, a factor of 1 gives
    // 0.1 and a factor of 0.5 gives 0.05.
    buff.Value = float(e) / 100.0f * effectivePercent;
    buff.Source = BuffData::BuffSource::Link;
    buff.Effect = FormationBoostDataExtensions::GetBuffEffectType(TargetStatType());
    buff.Type = BuffData::BuffType::Buff;
    buff.ParamType = BuffData::BuffParamType::Percent;
    return buff;
}

std::string FormationBoostData::ToString(float boostPercent) const {
    // Here the result stays in percent: e = 10 with a boostPercent of 1.5 shows "+15% ".
    const float v = float(e) * boostPercent;
    // A negative number brings its own minus sign from to_string, and zero gets no sign.
    std::string text = v > 0 ? "+" : "";
    // In the default rounding mode halves go to the even neighbour, so 12.5 is shown as 12.
    text += std::to_string(static_cast<long long>(std::nearbyint(v)));
    text += "% ";
    switch (TargetStatType()) {
        case TargetStatTypeEnum::Off: text += OrvCore::OrvLocalization::Get("!!TARGET_STAT_OFFENSE"); break;
        case TargetStatTypeEnum::Def: text += OrvCore::OrvLocalization::Get("!!TARGET_STAT_DEFENSE"); break;
        case TargetStatTypeEnum::Both: text += OrvCore::OrvLocalization::Get("!!TARGET_STAT_BOTH"); break;
        default: text += "None"; break;
    }
    text += " <b>";
    // This test must come first: the word "all" would otherwise be looked up as a category ID. The
    // bold tags are written in both cases, empty when the boost is for all roles.
    if (!IsTargetingAllRoles()) {
        std::string roles;
        for (const CharacterCategoryData* category : GetTargetCharacterCategories()) {
            roles += (roles.empty() ? "(" : " (") + category->ShortName() + ")";
        }
        text += roles;
    }
    text += "</b> ";
    return text;
}

namespace FormationBoostDataExtensions {
BuffData::BuffEffectType GetBuffEffectType(FormationBoostData::TargetStatTypeEnum targetStatType) {
    using S = FormationBoostData::TargetStatTypeEnum;
    switch (targetStatType) {
        case S::Off: return BuffData::BuffEffectType::Offense;
        case S::Def: return BuffData::BuffEffectType::Defense;
        case S::Both: return BuffData::BuffEffectType::OffenseAndDefense;
        default: return BuffData::BuffEffectType::None;
    }
}
} // namespace FormationBoostDataExtensions
