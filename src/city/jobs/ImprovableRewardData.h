// A reward that comes in tiers, lowest first: the server picks the tier when a craft ends. The
// city's table of craft outputs is "db_ImprovableReward.json".
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class RewardEntry;

namespace OrvCore {

class ImprovableRewardData : public LoadableDataV2 {
public:
    struct RewardTier {
        std::string o;
        int w = 0;
        const std::string& Ouput() const { return o; }
        int Weight() const { return w; }
        // The tier's output with its weight; none (logged) when the output names no item.
        std::shared_ptr<RewardEntry> ToRewardEntry() const;
    };

    std::string id;
    std::optional<std::vector<RewardTier>> r;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    int RewardTierCount() const { return r ? int(r->size()) : 0; }
    // The tier at the index, clamped into the tiers the row has (an index below the first is a
    // data error and reads the first); none without tiers.
    std::shared_ptr<RewardEntry> GetReward(int tierIndex) const;
    std::optional<std::vector<std::shared_ptr<RewardEntry>>> GetRewardTiers() const;

private:
    bool HasTiers() const;
};

// The generic table of tiered rewards: any table whose rows are tiered rewards.
template <class P, class T> class ImprovableRewardDataManager : public DataManagerV2<P, T> {};

void FromJson(const Engine::Json::Object& in, ImprovableRewardData::RewardTier& tier);
void ToJson(Engine::Json::Object& out, const ImprovableRewardData::RewardTier& tier);
void FromJson(const Engine::Json::Object& in, ImprovableRewardData& row);
void ToJson(Engine::Json::Object& out, const ImprovableRewardData& row);

} // namespace OrvCore

class CraftingRewardData : public OrvCore::ImprovableRewardData {};

inline void FromJson(const Engine::Json::Object& in, CraftingRewardData& row) {
    FromJson(in, static_cast<OrvCore::ImprovableRewardData&>(row));
}
inline void ToJson(Engine::Json::Object& out, const CraftingRewardData& row) {
    ToJson(out, static_cast<const OrvCore::ImprovableRewardData&>(row));
}

class CraftingRewardDataManager
    : public OrvCore::ImprovableRewardDataManager<CraftingRewardDataManager, CraftingRewardData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_ImprovableReward.json");
    }
};

extern template class OrvCore::DataManagerCore<CraftingRewardDataManager, CraftingRewardData>;
extern template class OrvCore::DataManagerV2<CraftingRewardDataManager, CraftingRewardData>;
