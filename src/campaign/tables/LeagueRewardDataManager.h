// The league rewards "db_LeagueRewards.json": reward tiers a league grants at a difficulty, each
// needing a qualifier counted the way its star requirement type says.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/tables/QuestStarRequirement.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class RewardEntry;

class LeagueRewardData : public OrvCore::LoadableDataV2 {
public:
    struct Tier {
        std::string o; // the reward text
        int w = 0;     // the qualifier a player needs
    };

    std::string id;
    std::vector<Tier> r;
    std::string starreqtype;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    // "starreqtype" read once (any letter case); a text that names no type is reported and none.
    QuestStarRequirement::ReqType RequirementType() const;
    // The tiers' rewards in order, up to the first tier that needs more than the qualifier.
    std::vector<std::shared_ptr<RewardEntry>> GetAllQualifiedRewards(int qualifier) const;

private:
    mutable std::optional<QuestStarRequirement::ReqType> type_;
};

void FromJson(const Engine::Json::Object& in, LeagueRewardData::Tier& tier);
void ToJson(Engine::Json::Object& out, const LeagueRewardData::Tier& tier);
void FromJson(const Engine::Json::Object& in, LeagueRewardData& row);
void ToJson(Engine::Json::Object& out, const LeagueRewardData& row);

class LeagueRewardDataManager : public OrvCore::DataManagerV2<LeagueRewardDataManager, LeagueRewardData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_LeagueRewards.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<LeagueRewardDataManager, LeagueRewardData>;
extern template class OrvCore::DataManagerV2<LeagueRewardDataManager, LeagueRewardData>;
