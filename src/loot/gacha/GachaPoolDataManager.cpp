#include "loot/gacha/GachaPoolDataManager.h"

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/economy/RewardEntry.h"

template class OrvCore::DataManagerCore<GachaPoolDataManager, GachaWeightTable>;
template class OrvCore::DataManager<GachaPoolDataManager, GachaWeightTable>;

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
            const int weight = RJUtils::LoadInt(drop, "weight", 0);
            if (weight < 1 || itemId.empty()) {
                continue;
            }
            std::shared_ptr<RewardEntry> entry;
            try {
                entry = std::make_shared<RewardEntry>(itemId, 1, weight, 1, PosterUsageType::None, 0);
            } catch (const std::exception&) {
                Engine::Debug::LogError("DATA ERROR: db_GachaPoolsV2.json pool " + id + ": drop " + itemId +
                                        " names no poster or skin");
            }
            GachaWeightTable::Named(made, id, this).AddEntry(itemId, weight, entry, -1);
        }
    }
    for (auto& pool : made) {
        AddToDatabase(std::move(pool), nullptr);
    }
}
