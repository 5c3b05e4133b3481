/*
 * Reads the pools in two steps. ParseRows creates the pools and queues each usable drop with a
 * pointer to its pool, and ResolveDrops later turns the queue into reward entries, once the tables
 * of the named items are loaded. Until then a pool exists but lacks the queued drops.
 */
#include "loot/gacha/GachaPoolDataManager.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"

// The header declares these instantiations extern, so the other sources rely on the definitions
// made here to link.
template class OrvCore::DataManagerCore<GachaPoolDataManager, GachaWeightTable>;
template class OrvCore::DataManager<GachaPoolDataManager, GachaWeightTable>;

// Before the table exists no id counts as a pool.
void GachaPoolDataManager::RegisterRewardKind() {
    RewardKinds::RegisterGachaPools(
        [](std::string_view id) { return HasInstance() && Instance().GetData(id, true) != nullptr; });
}

void GachaPoolDataManager::ParseRows(const Engine::Json::Array& list) {
    using OrvCore::RJUtils;
    std::vector<std::unique_ptr<GachaWeightTable>> made;
    for (const Engine::Json::Value& element : list) {
        if (!element.is_object()) {
            continue;
        }
        const Engine::Json::Object& row = element.get_object();
        const std::string id = RJUtils::LoadString(row, "id", "");
        const Engine::Json::Value* drops = row.if_contains("drops");
        if (id.empty() || !drops || !drops->is_array()) {
            continue;
        }
        for (const Engine::Json::Value& dropValue : drops->get_array()) {
            if (!dropValue.is_object()) {
                continue;
            }
            const Engine::Json::Object& drop = dropValue.get_object();
            std::string itemId = RJUtils::LoadString(drop, "Poster", "");
            if (itemId.empty()) {
                itemId = RJUtils::LoadString(drop, "Skin", "");
            }
            // A missing weight reads as 0, so the drop is skipped. A pool whose drops are all
            // skipped is never made.
            const int weight = RJUtils::LoadInt(drop, "weight", 0);
            if (weight < 1 || itemId.empty()) {
                continue;
            }
            // The pool exists from its first drop on, rewards or not.
            pendingDrops_.push_back({&GachaWeightTable::Named(made, id, this), itemId, weight});
        }
    }
    // Only ownership moves here; the pool objects stay where they are, so the pointers in
    // pendingDrops_ remain good.
    for (auto& pool : made) {
        AddToDatabase(std::move(pool), nullptr);
    }
}

void GachaPoolDataManager::ResolveDrops() {
    std::vector<Drop> drops;
    // Taking the queue leaves it empty, so a second call adds nothing twice.
    drops.swap(pendingDrops_);
    for (const Drop& drop : drops) {
        std::shared_ptr<RewardEntry> entry;
        try {
            entry = std::make_shared<RewardEntry>(drop.item, 1, drop.weight, 1, PosterUsageType::None, 0);
        } catch (const std::exception&) {
            Engine::Debug::LogError("DATA ERROR: db_GachaPoolsV2.json pool " + drop.pool->ID() + ": drop " + drop.item +
                                    " names no poster or skin");
        }
        // Reached after a failure too, with a null entry but the drop's id and weight.
        drop.pool->AddEntry(drop.item, drop.weight, entry, -1);
    }
}

void GachaPoolDataManager::ClearRows() {
    // Drops still queued from the rows being cleared must not reach the next ResolveDrops.
    pendingDrops_.clear();
    OrvCore::DataManager<GachaPoolDataManager, GachaWeightTable>::ClearRows();
}
