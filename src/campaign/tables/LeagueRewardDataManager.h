// The table "db_LeagueRewards.json". So far its rows read only their ID; the rest belongs to the campaign.
#pragma once
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class LeagueRewardData : public OrvCore::LoadableDataV2 {
public:
    std::string ID_;

    const std::string& ID() const override { return ID_; }
    void SetID(std::string value) override { ID_ = std::move(value); }
};

inline void FromJson(const Engine::Json::Object& in, LeagueRewardData& row) {
    OrvCore::JsonFields::Read(in, "ID", row.ID_);
}
inline void ToJson(Engine::Json::Object& out, const LeagueRewardData& row) {
    OrvCore::JsonFields::Write(out, "ID", row.ID_);
}

class LeagueRewardDataManager : public OrvCore::DataManagerV2<LeagueRewardDataManager, LeagueRewardData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_LeagueRewards.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<LeagueRewardDataManager, LeagueRewardData>;
extern template class OrvCore::DataManagerV2<LeagueRewardDataManager, LeagueRewardData>;
