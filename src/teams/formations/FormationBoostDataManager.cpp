/*
 * Turns the raw text columns of a formation boost row into typed answers: which team and which
 * stat it targets, whether its roles cover everyone, and whether its condition holds. The team and
 * stat are parsed on first use and kept in the row, so later calls return the stored value. The
 * condition is looked up by id in its own table on each call. Bad data is logged with the row id
 * and then treated as no target or an unmet condition, so callers need no error path.
 */
#include "teams/formations/FormationBoostDataManager.h"

#include <algorithm>
#include <cctype>

#include "core/data/ParamsDataManager.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"

template class OrvCore::DataManagerCore<FormationBoostDataManager, FormationBoostData>;
template class OrvCore::DataManagerV2<FormationBoostDataManager, FormationBoostData>;

namespace {

// The value of a name (exact case) or of its number among the given ones; none for anything else.
template <class E, std::size_t N>
std::optional<E> ParseNamed(const std::optional<std::string>& text, const std::pair<const char*, E> (&names)[N]) {
    if (!text) {
        return std::nullopt;
    }
    for (const auto& [name, value] : names) {
        if (*text == name) {
            return value;
        }
    }
    // Names are tried first, then numbers, and a number counts when a listed enum value equals it:
    // "1" gives the entry whose value is 1, while a number outside the table gives none.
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
    if (!team_) {
        static const std::pair<const char*, TargetTeamEnum> kNames[] = {
            {"None", TargetTeamEnum::None}, {"Self", TargetTeamEnum::Self}, {"Opp", TargetTeamEnum::Opp}};
        team_ = ParseNamed(t, kNames);
        // An absent or unknown text is stored as None, so the error is logged once for the row and
        // not on every call. A row that says "None" itself logs nothing.
        if (!team_) {
            Engine::Debug::LogError("DATA ERROR: formation boost target team is invalid (db_FormationBoosts.json row " +
                                    id + ")");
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
        if (!stat_) {
            Engine::Debug::LogError("DATA ERROR: formation boost target stat is invalid (db_FormationBoosts.json row " +
                                    id + ")");
            stat_ = TargetStatTypeEnum::None;
        }
    }
    return *stat_;
}

bool FormationBoostData::IsTargetingAllRoles() const {
    if (!r) {
        return false;
    }
    // One role spelled "all" in any letter case is enough, even among other roles. The casts
    // matter because tolower is undefined for negative char values.
    return std::any_of(r->begin(), r->end(), [](const std::string& role) {
        return role.size() == 3 && std::tolower((unsigned char)role[0]) == 'a' &&
               std::tolower((unsigned char)role[1]) == 'l' && std::tolower((unsigned char)role[2]) == 'l';
    });
}

const FormationBoostConditionData* FormationBoostData::GetCondition() const {
    const FormationBoostConditionData* row = FormationBoostConditionDataManager::HasInstance()
                                                 ? FormationBoostConditionDataManager::Instance().GetData(c, true)
                                                 : nullptr;
    // A table that is not loaded ends here just like an unknown id. Nothing is cached, so each
    // call on such a row logs again.
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: formation boost condition does not exist:" + c +
                                " (db_FormationBoosts.json row " + id + ")");
    }
    return row;
}

bool FormationBoostData::IsConditionMet(const BoostConditionTeam& team) const {
    const FormationBoostConditionData* condition = GetCondition();
    return condition && condition->IsMet(team);
}
