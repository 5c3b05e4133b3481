/*
 * Collects the weighted rewards of one table and reduces them to two lists, the top rewards and
 * all possible rewards. AddEntry fills the working lists; CompleteInitialization derives both
 * results and then empties the entries, so it belongs after the last AddEntry and runs once. A
 * pool must still hold its own entries when a table naming it is completed.
 */
#include "loot/gacha/GachaWeightTable.h"

#include <algorithm>

#include "loot/gacha/GachaPoolDataManager.h"
#include "gear/economy/RewardEntry.h"

void GachaWeightTable::AddEntry(const std::string& itemId, int weight, RewardPtr rewardEntry, int priority) {
    // An id is recorded once with its first weight, while each reward is kept: the same item added
    // with 5 and then 3 gives one id, two entries and a total of 8.
    const bool known = std::any_of(mWeightEntriesDict.begin(), mWeightEntriesDict.end(),
                                   [&](const auto& pair) { return pair.first == itemId; });
    if (!known) {
        mWeightEntriesDict.emplace_back(itemId, weight);
    }
    if (!rewardEntry || !rewardEntry->ItemRewarded) {
        return;
    }
    rewardEntry->Priority = priority;
    mWeightEntries.push_back(rewardEntry);
    if (rewardEntry->ItemRewarded->ItemType == InventoryItemType::Skin) {
        mWeightEntriesSkins.push_back(rewardEntry);
    }
    mTotalWeight += weight;
}

void GachaWeightTable::CompleteInitialization() {
    mTopRewards = GetTopRewards(10);
    mAllPossibleRewards = GetAllPossibleRewards();
    mWeightEntries.clear();
    mWeightEntriesDict.clear();
    mTotalWeight = 0;
}

GachaWeightTable& GachaWeightTable::Named(std::vector<std::unique_ptr<GachaWeightTable>>& made, std::string_view id,
                                          OrvCore::IDataManager* parent) {
    for (auto& table : made) {
        if (table->ID() == id) {
            return *table;
        }
    }
    made.push_back(std::make_unique<GachaWeightTable>(std::string(id)));
    made.back()->SetParent(parent);
    return *made.back();
}

bool GachaWeightTable::CompareWeight(const RewardPtr& a, const RewardPtr& b) { return a->Weight < b->Weight; }

bool GachaWeightTable::ComparePriority(const RewardPtr& a, const RewardPtr& b) { return a->Priority > b->Priority; }

std::vector<GachaWeightTable::RewardPtr> GachaWeightTable::GetTopRewards(int max) const {
    const std::size_t limit = static_cast<std::size_t>(std::max(0, max));
    std::vector<RewardPtr> prioritised;
    std::copy_if(mWeightEntries.begin(), mWeightEntries.end(), std::back_inserter(prioritised),
                 [](const RewardPtr& entry) { return entry->Priority >= 0; });
    // One entry with a priority is enough to leave weights out of the choice: 3 prioritised
    // entries among 40 give 3 top rewards, not 10.
    if (!prioritised.empty()) {
        std::stable_sort(prioritised.begin(), prioritised.end(), &ComparePriority);
        prioritised.resize(std::min(limit, prioritised.size()));
        return prioritised;
    }
    std::vector<RewardPtr> rarest = mWeightEntries;
    std::stable_sort(rarest.begin(), rarest.end(), &CompareWeight);
    // For weights 1, 2, 2, 5 and a limit of 2, the third entry ties with the second and is taken
    // too, so 3 come back.
    std::size_t taken = std::min(limit, rarest.size());
    // Ties with the last one taken come along.
    while (taken > 0 && taken < rarest.size() && rarest[taken]->Weight == rarest[taken - 1]->Weight) {
        ++taken;
    }
    rarest.resize(taken);
    return rarest;
}

std::vector<GachaWeightTable::RewardPtr> GachaWeightTable::GetAllPossibleRewards() const {
    std::vector<RewardPtr> all = mWeightEntries;
    if (!GachaPoolDataManager::HasInstance()) {
        return all;
    }
    // Goes by ids, not rewards, so that an id recorded without a reward can still be expanded. A
    // pool named by several rows is expanded once, and its entries keep the pool's own weights.
    for (const auto& [id, weight] : mWeightEntriesDict) {
        (void)weight;
        // A pool's skins already stand among its entries: each entry is listed once, so the odds
        // shown are the odds drawn.
        if (const GachaWeightTable* pool = GachaPoolDataManager::Instance().GetData(id, true)) {
            all.insert(all.end(), pool->mWeightEntries.begin(), pool->mWeightEntries.end());
        }
    }
    return all;
}

// Searches the finished list, so items from pools are found too, but nothing is before
// CompleteInitialization has run.
bool GachaWeightTable::IsItemInTable(std::string_view itemID) const {
    return std::any_of(mAllPossibleRewards.begin(), mAllPossibleRewards.end(), [&](const RewardPtr& entry) {
        return entry && entry->ItemRewarded && entry->ItemRewarded->GetItemID() == itemID;
    });
}
