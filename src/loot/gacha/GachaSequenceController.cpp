#include "loot/gacha/GachaSequenceController.h"

#include <string>

#include "engine/util/Journey.h"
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
    for (const auto& entry : entries) {
        if (entry) {
            Engine::Journey::Log("gacha reward " + entry->GetItemID() + " " + std::to_string(entry->Amount) + " " +
                                 UsageName(*entry));
        }
    }
    active = false;
}
