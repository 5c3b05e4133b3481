// The popup "frontEnd_gacha_weightList": every reward a loot box can give with its drop rate, the
// reward's weight over the table's total weight. Rewards of one item share one row, so the rates
// shown always add up to the whole table.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "gear/economy/RewardEntry.h"
#include "ui/popups/PopupContentScreen.h"

namespace RGlyph {
class OrvRichGlyphLabel;
}
namespace Engine {
class RectTransform;
}

// One row: an item and the weight of all its entries.
struct RewardWeightInfo {
    std::string ID;
    std::string Name;
    InventoryItemType ItemType = InventoryItemType::Empty;
    int ItemRarity = 0;
    std::int64_t GachaWeight = 0;
};

class GachaProbabilityListTileScript : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> DescriptionText;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> DropRateText;
};

class GachaProbabilityListController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_gacha_weightList";
    static constexpr const char* infoKey_GachaWeightTable = "weightTable";
    static constexpr const char* infoKey_GachaWeightTableName = "weightTableName";

    Engine::Ref<GachaProbabilityListTileScript> templateWeightTile;
    Engine::Ref<Engine::GameObject> templateContent;
    Engine::Ref<Engine::RectTransform> ListContainer;
    Engine::Ref<Engine::RectTransform> ContainedScalingObject;
    float TopAndBottomCombinedOffsetFromTarget = 0;
    float ContainerHeightMaximum = 500;

    // Queues the popup with the rewards a table can give (its possible rewards, pools expanded).
    // tableName names the weights' table in a data error.
    static void ShowGachaProbabilityListPopup(const std::vector<std::shared_ptr<RewardEntry>>& allPossibleRewards,
                                              const std::string& tableName = {});
    static std::string FormatPercentage(float pct);
    // The rows of the rewards in display order, and the total weight they share.
    // No rows, and a data error naming the table, when no weight is above 0.
    static std::vector<RewardWeightInfo> BuildRows(const std::vector<std::shared_ptr<RewardEntry>>& rewards, std::int64_t& total,
                                                   const std::string& tableName = {});
    // The row's description: a poster's rarity as six star sprites, then its name.
    static std::string DescriptionOf(const RewardWeightInfo& row);

    Engine::Routine PushRoutine(InfoPtr info) override;
    const std::vector<Engine::Ref<GachaProbabilityListTileScript>>& Rows() const { return rows; }

private:
    void Populate();
    Engine::Routine ResizeRoutine();

    std::vector<std::shared_ptr<RewardEntry>> rewardWeights;
    std::string tableName_;
    std::vector<Engine::Ref<GachaProbabilityListTileScript>> rows;
};
