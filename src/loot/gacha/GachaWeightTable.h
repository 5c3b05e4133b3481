// One weight table or pool: what a loot box can give and how heavily each item weighs in the
// server's draw. The client never draws; it shows the rewards and their odds.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/LoadableData.h"

class RewardEntry;

class GachaWeightTable : public OrvCore::LoadableData {
public:
    using RewardPtr = std::shared_ptr<RewardEntry>;

    GachaWeightTable() = default;
    explicit GachaWeightTable(std::string gachaId) { SetID(std::move(gachaId)); }

    // Tables are built by their managers' own parse, not row by row.
    void Populate(const Engine::Json::Object*) override {}

    // Registers itemId with its first weight; an entry with an item also joins the list.
    void AddEntry(const std::string& itemId, int weight, RewardPtr rewardEntry, int priority);
    // Keeps the top and the possible rewards and drops the working lists.
    void CompleteInitialization();

    // Empty stands for none.
    const std::vector<RewardPtr>& TopRewards() const { return mTopRewards; }
    const std::vector<RewardPtr>& AllPossibleRewards() const { return mAllPossibleRewards; }
    const std::vector<RewardPtr>& WeightEntries() const { return mWeightEntries; }
    // Each id (item or pool) with the weight it had when first added, in that order.
    const std::vector<std::pair<std::string, int>>& WeightEntriesDict() const { return mWeightEntriesDict; }
    const std::vector<RewardPtr>& WeightEntriesSkins() const { return mWeightEntriesSkins; }
    void SetWeightEntriesSkins(std::vector<RewardPtr> skins) { mWeightEntriesSkins = std::move(skins); }
    int TotalWeight() const { return mTotalWeight; }

    std::vector<RewardPtr> GetTopRewards(int max) const;
    // The table's own entries, then each named pool's entries, every entry once.
    std::vector<RewardPtr> GetAllPossibleRewards() const;
    // The table of that id among those a parse is building, made (owned by parent) when new:
    // rows of one id add to one table.
    static GachaWeightTable& Named(std::vector<std::unique_ptr<GachaWeightTable>>& made, std::string_view id,
                                   OrvCore::IDataManager* parent);
    static bool CompareWeight(const RewardPtr& a, const RewardPtr& b);
    static bool ComparePriority(const RewardPtr& a, const RewardPtr& b);
    bool IsItemInTable(std::string_view itemID) const;

private:
    std::vector<RewardPtr> mWeightEntries;
    std::vector<std::pair<std::string, int>> mWeightEntriesDict;
    int mTotalWeight = 0;
    std::vector<RewardPtr> mWeightEntriesSkins;
    std::vector<RewardPtr> mTopRewards;
    std::vector<RewardPtr> mAllPossibleRewards;
};
