// The table "db_AdRewards.json": per advert placement, what a watched advert there is worth and
// how often it may be watched (AllowedViewsRate per Cooldown minutes).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"
#include "gear/economy/RewardEntry.h"

enum class BasicRewardAction {
    None = 0,
    SpecialPowerActivated = 1,
};

template <>
struct Engine::EnumTraits<BasicRewardAction> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<BasicRewardAction> members[] = {
        {"None", BasicRewardAction::None},
        {"SpecialPowerActivated", BasicRewardAction::SpecialPowerActivated},
    };
};

class OrvAdRewardsData : public OrvCore::LoadableData {
public:
    OrvAdRewardsData() = default;
    OrvAdRewardsData(std::string placement, RewardEntry reward);
    OrvAdRewardsData(std::string placement, BasicRewardAction bonus);

    void Populate(const Engine::Json::Object* row) override;

    // "id[:amount], ..." in text order. An entry whose item no table holds is left out with a
    // log line: a screen showing the list must not fail on one bad id.
    static std::vector<RewardEntry> ParseRewards(std::string_view str);
    static std::vector<BasicRewardAction> ParseImmediateBonuses(std::string_view str);

    const std::string& Placement() const { return placement_; }
    const std::vector<RewardEntry>& Rewards() const { return rewards_; }
    const std::vector<BasicRewardAction>& ImmediateBonuses() const { return immediateBonuses_; }
    int AllowedViewsRate() const { return allowedViewsRate_; }
    int AllowedViewsTimeFrameInHours() const { return allowedViewsTimeFrameInHours_; }
    int AllowedViewsLifetime() const { return allowedViewsLifetime_; }
    int Cooldown() const { return cooldown_; }
    int MinLevelToView() const { return minLevelToView_; }
    const std::string& RewardString() const { return rewardString_; }

private:
    std::string placement_ = "Invalid";
    std::vector<RewardEntry> rewards_;
    std::vector<BasicRewardAction> immediateBonuses_;
    int allowedViewsRate_ = 0;
    int allowedViewsTimeFrameInHours_ = 24;
    int allowedViewsLifetime_ = 0;
    int cooldown_ = 0;
    int minLevelToView_ = 0;
    std::string rewardString_;
};

class OrvAdRewardsDataManager : public OrvCore::DataManager<OrvAdRewardsDataManager, OrvAdRewardsData> {
public:
    std::string Platform;
    bool DataReady = false;

    // The first row of the placement, or null.
    const OrvAdRewardsData* GetRewards(std::string_view placement);
    // The row's Cooldown in minutes; MiscParams.AdvertVideoCooldownMinutes without a row.
    int GetRewardCooldown(std::string_view placement);

    // The per-placement view counter in the player's saved advert data (AdData): the entry is made
    // when missing, and its count starts again once the placement's cooldown has passed since its
    // window began. Ready unless the placement's AllowedViewsRate (above 0) has been reached.
    // These are the player section's advert limits (QFPlayerData's CheckResetAdCount, IsAdReady and
    // RecordAdView): they live by the table they read, which the section below cannot reach, and
    // the races call them through RaceAdverts with the player's AdData and the server clock.
    void CheckResetAdCount(Engine::Json::Object& adData, const std::string& placement, long long now);
    bool IsAdReady(Engine::Json::Object& adData, const std::string& placement, long long now);
    void RecordAdView(Engine::Json::Object& adData, const std::string& placement, long long now);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_AdRewards.json"); }
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<OrvAdRewardsDataManager, OrvAdRewardsData>;
extern template class OrvCore::DataManager<OrvAdRewardsDataManager, OrvAdRewardsData>;
