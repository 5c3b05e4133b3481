/*
 * Works out how much of a star requirement a list of star counts meets and how much is still
 * missing, with the type parsed from text on first use.
 */
#include "campaign/tables/QuestStarRequirement.h"

#include <algorithm>

#include "core/JSONSerializer.h"

QuestStarRequirement::ReqType QuestStarRequirement::ParseType(std::string_view text) {
    // Only names: a number would name a type no row means.
    const std::string_view name = Engine::Trim(text);
    // Tested after trimming, so " 3" and "-1" give none as well.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '-' || name[0] == '+') {
        return ReqType::none;
    }
    return Engine::ParseEnum<ReqType>(name, true).value_or(ReqType::none);
}

QuestStarRequirement::ReqType QuestStarRequirement::RequirementType() const {
    // Parsed once; a change to t after this has no effect on the type.
    if (!type_) {
        type_ = ParseType(t);
    }
    return *type_;
}

// For counts 0, 1 and 3, oneStars gives 2, twoStars 1 and leagueStars 4, the sum.
int QuestStarRequirement::GetRequirementsSatisfied(ReqType type, const std::vector<int>& starCounts) {
    int satisfied = 0;
    for (int stars : starCounts) {
        switch (type) {
        case ReqType::wins:
        case ReqType::oneStars:
            satisfied += stars >= 1 ? 1 : 0;
            break;
        case ReqType::twoStars:
            satisfied += stars >= 2 ? 1 : 0;
            break;
        case ReqType::threeStars:
            satisfied += stars >= 3 ? 1 : 0;
            break;
        case ReqType::leagueStars:
            satisfied += std::max(stars, 0);
            break;
        case ReqType::none:
            break;
        }
    }
    return satisfied;
}

int QuestStarRequirement::GetRequirementsNeeded(const std::vector<int>& starCounts) const {
    // Never negative: 4 satisfied of amt 3 gives 0. Type none satisfies nothing, so a positive amt
    // stays needed in full.
    return std::max(0, amt - GetRequirementsSatisfied(RequirementType(), starCounts));
}

void FromJson(const Engine::Json::Object& in, QuestStarRequirement& value) {
    OrvCore::JsonFields::Read(in, "t", value.t);
    OrvCore::JsonFields::Read(in, "amt", value.amt);
}

void ToJson(Engine::Json::Object& out, const QuestStarRequirement& value) {
    OrvCore::JsonFields::Write(out, "t", value.t);
    OrvCore::JsonFields::Write(out, "amt", value.amt);
}
