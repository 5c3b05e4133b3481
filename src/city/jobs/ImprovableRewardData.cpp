/*
 * Reads and writes rows of tiered rewards and turns their tiers into reward entries. Both getters
 * pass the same check first, which logs a row without tiers, and then build new entries from the
 * output text on each call. An output that throws while being parsed is logged and gives null.
 */
#include "city/jobs/ImprovableRewardData.h"

#include <algorithm>

#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"

// The header declares these instantiations extern, so they have to be made here for other units to
// link.
template class OrvCore::DataManagerCore<CraftingRewardDataManager, CraftingRewardData>;
template class OrvCore::DataManagerV2<CraftingRewardDataManager, CraftingRewardData>;

namespace OrvCore {

std::shared_ptr<RewardEntry> ImprovableRewardData::RewardTier::ToRewardEntry() const {
    try {
        auto entry = std::make_shared<RewardEntry>(o);
        entry->Weight = w;
        return entry;
    } catch (const std::exception& error) {
        Engine::Debug::LogError("DATA ERROR: improvable reward tier could not parse output: " + o + "\n" +
                                error.what());
        return nullptr;
    }
}

bool ImprovableRewardData::HasTiers() const {
    if (r && !r->empty()) {
        return true;
    }
    Engine::Debug::LogError("DATA ERROR: improvable reward has no reward tiers defined: " + id);
    return false;
}

std::shared_ptr<RewardEntry> ImprovableRewardData::GetReward(int tierIndex) const {
    if (!HasTiers()) {
        return nullptr;
    }
    if (tierIndex < 0) {
        Engine::Debug::LogError("DATA ERROR: improvable reward " + id + " asked for tier " + std::to_string(tierIndex) +
                                "; the first tier is given");
        tierIndex = 0;
    }
    // An index past the end gives the last tier: with 3 tiers, 5 reads index 2. The cast relies on
    // the negative case handled above, and size() - 1 on the list not being empty.
    return (*r)[std::min<std::size_t>(std::size_t(tierIndex), r->size() - 1)].ToRewardEntry();
}

std::optional<std::vector<std::shared_ptr<RewardEntry>>> ImprovableRewardData::GetRewardTiers() const {
    if (!HasTiers()) {
        return std::nullopt;
    }
    std::vector<std::shared_ptr<RewardEntry>> entries;
    for (const RewardTier& tier : *r) {
        // A tier that fails to parse stays in the list as null, which keeps positions equal to
        // tier indexes.
        entries.push_back(tier.ToRewardEntry());
    }
    return entries;
}

void FromJson(const Engine::Json::Object& in, ImprovableRewardData::RewardTier& tier) {
    JsonFields::Read(in, "o", tier.o);
    JsonFields::Read(in, "w", tier.w);
}
void ToJson(Engine::Json::Object& out, const ImprovableRewardData::RewardTier& tier) {
    JsonFields::Write(out, "o", tier.o);
    JsonFields::Write(out, "w", tier.w);
}
void FromJson(const Engine::Json::Object& in, ImprovableRewardData& row) {
    JsonFields::Read(in, "id", row.id);
    JsonFields::Read(in, "r", row.r);
}
void ToJson(Engine::Json::Object& out, const ImprovableRewardData& row) {
    JsonFields::Write(out, "id", row.id);
    JsonFields::Write(out, "r", row.r);
}

} // namespace OrvCore
