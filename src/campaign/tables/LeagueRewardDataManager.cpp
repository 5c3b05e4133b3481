/*
 * Turns a league reward row into what the game asks of it: the parsed star requirement type and
 * the rewards earned for a qualifier. The rewards are made by the quest rows' own factory, so both
 * tables read reward texts alike.
 */
#include "campaign/tables/LeagueRewardDataManager.h"

#include "campaign/tables/QuestDataManager.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/economy/RewardEntry.h"

template class OrvCore::DataManagerCore<LeagueRewardDataManager, LeagueRewardData>;
template class OrvCore::DataManagerV2<LeagueRewardDataManager, LeagueRewardData>;

QuestStarRequirement::ReqType LeagueRewardData::RequirementType() const {
    // The result is kept even when it is none, so a bad text is logged on the first call only.
    if (!type_) {
        type_ = QuestStarRequirement::ParseType(starreqtype);
        // A written "none" is legal, so only a text that parsed to none without saying so is
        // reported.
        if (*type_ == QuestStarRequirement::ReqType::none &&
            !Engine::EqualsIgnoreCase(Engine::Trim(starreqtype), "none")) {
            Engine::Debug::LogError("DATA ERROR: league reward star requirement type is not valid: " +
                                    starreqtype);
        }
    }
    return *type_;
}

std::vector<std::shared_ptr<RewardEntry>> LeagueRewardData::GetAllQualifiedRewards(int qualifier) const {
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    for (const Tier& tier : r) {
        // Tiers must stand in rising w: with 3, 6, 9 and a qualifier of 6, the first two are
        // granted.
        if (tier.w > qualifier) {
            break;
        }
        // A tier whose text yields no entry is skipped.
        if (auto entry = QuestData::CreateRewardEntry(tier.o)) {
            rewards.push_back(std::move(entry));
        }
    }
    return rewards;
}

void FromJson(const Engine::Json::Object& in, LeagueRewardData::Tier& tier) {
    OrvCore::JsonFields::Read(in, "o", tier.o);
    OrvCore::JsonFields::Read(in, "w", tier.w);
}
void ToJson(Engine::Json::Object& out, const LeagueRewardData::Tier& tier) {
    OrvCore::JsonFields::Write(out, "o", tier.o);
    OrvCore::JsonFields::Write(out, "w", tier.w);
}
void FromJson(const Engine::Json::Object& in, LeagueRewardData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "r", row.r);
    OrvCore::JsonFields::Read(in, "starreqtype", row.starreqtype);
}
void ToJson(Engine::Json::Object& out, const LeagueRewardData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "r", row.r);
    OrvCore::JsonFields::Write(out, "starreqtype", row.starreqtype);
}
