#include "loot/gacha/GachaSequenceController.h"

#include <string>

#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "loot/reveal/GachaRevealPlan.h"
#include "loot/reveal/GameRevealFacts.h"
#include "session/economy/RewardEntry.h"

namespace {
const char* UsageName(const RewardEntry& entry) {
    const PosterUsageType usage = entry.ItemRewarded ? entry.ItemRewarded->PosterUsage : PosterUsageType::None;
    switch (usage) {
    case PosterUsageType::New:
        return "New";
    case PosterUsageType::Dupe:
        return "Dupe";
    default:
        return "None";
    }
}
} // namespace

void GachaSequenceController::Show(const std::vector<std::shared_ptr<RewardEntry>>& entries, int packCount, const GachaEventStatus*) {
    active = true;
    Engine::Journey::Log("gacha reveal " + std::to_string(entries.size()) + " of " + std::to_string(packCount));
    std::vector<std::shared_ptr<RewardEntry>> present;
    std::vector<GachaReveal::RevealReward> rewards;
    for (const auto& entry : entries) {
        if (!entry) {
            Engine::Debug::LogError("NULL REWARD ENTRY");
            continue;
        }
        present.push_back(entry);
        rewards.push_back(GachaReveal::ToRevealReward(*entry));
    }
    // Each superstar's rewards come together, in the order of its first.
    const std::vector<std::size_t> order = GachaReveal::ShardReSort(rewards);
    if (order.size() < rewards.size()) {
        for (const auto& reward : rewards) {
            if ((reward.Kind != GachaReveal::RewardKind::Item && reward.Kind != GachaReveal::RewardKind::Skin) &&
                reward.GroupId.empty()) {
                Engine::Debug::LogError("DATA ERROR: reward " + reward.ItemId +
                                        " belongs to no superstar group; it is left out of the reveal");
            }
        }
    }
    for (const std::size_t i : order) {
        const RewardEntry& entry = *present[i];
        Engine::Journey::Log("gacha reward " + entry.GetItemID() + " " + std::to_string(entry.Amount) + " " +
                             UsageName(entry));
    }
    active = false;
}
