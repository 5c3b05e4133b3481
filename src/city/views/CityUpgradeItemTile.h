// What a building gives now against what its next level adds: stat entries (storage, part
// inventory, hourly production and capacity, the upgrade job's rewards) with a current and an
// added value, and item entries (buildings whose number or level cap the next level raises, jobs it
// unlocks). CityUpgradeItemTile shows one entry; the upgrade panel keeps their value columns aligned.
// UpgradeComparison::Build makes the building tiles, the job tiles (JobTileOf) and the stat tiles in
// one pass over the result names; the panel adds the upgrade job's reward tiles (RewardTileOf).
// CurrencyCapacityForBuilding is the storage sum per building and currency.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "city/jobs/JobHouseData.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "ui/popups/UIToolTipController.h"

class BuildingJobData;
namespace Engine {
class Button;
}

struct CityUpgradeItemData {
    std::string iconPath;
    int addedHouseCount = 0;
    int addedLevelCap = 0;
    std::string itemName;
    std::string itemDescription;
    int currentValue = 0;
    int upgradeValue = 0;
    bool showDifferenceAsCap = false;
    bool showBoosted = false;
    const OrvCore::JobHouseData* buildingData = nullptr;
    bool hideValUpgrades = false;
    // Shown as a reward of the upgrade: no current value.
    bool asReward = false;
};

struct UpgradeComparison {
    std::vector<CityUpgradeItemData> stats;
    std::vector<CityUpgradeItemData> items;
    // The item header's key, and the verb it names when jobs are unlocked.
    std::string headerKey = "!!CITY_UNLOCKS";
    std::string headerVerbKey;
    bool showItemStats = false, showItemTiles = false;

    struct Inputs {
        const OrvCore::JobHouseData* current = nullptr;
        const OrvCore::JobHouseData* next = nullptr;
        int level = 0;
        bool infoType = false;
        int weaponInventorySpace = 0;
        // A building's present level cap.
        std::function<int(const std::string&)> levelCap;
        // The production and capacity boost multipliers of a currency now.
        std::function<float(const std::string&)> productionBoost, capacityBoost;
    };
    static UpgradeComparison Build(const Inputs& in);
    // A job row's tile, from the job made from it: a craft's recipe display, a boost's reward,
    // nothing for other kinds.
    static CityUpgradeItemData JobTileOf(const BuildingJobData& row);
    // A reward of the upgrade job: the item's icon and name, the amount as what is added.
    static CityUpgradeItemData RewardTileOf(const std::string& itemId, int amount, bool infoType);
    // The verb of "!!CITY_UNLOCKS_ITEMS" by building: each workshop's own, "Craft" otherwise.
    static std::string HeaderVerb(const std::string& buildingId);
    // The storage a building adds for a currency over its levels 1..level.
    static int CurrencyCapacityForBuilding(const std::string& jobHouseId, int level, const std::string& currencyId);
    // "x" rule for added values: "+n" from 1, the bare number below.
    static std::string UpgradeValueText(const CityUpgradeItemData& data);
    // The tool tip: the name in bold, a line break only after a name, then the description.
    static std::string ToolTipText(const CityUpgradeItemData& data);
};

class CityUpgradeItemTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> img_Icon, img_Building;
    Engine::Ref<Engine::GameObject> buildingIconRoot, icon_LevelCap, icon_Boosted, toolTipRoot;
    Engine::Ref<Engine::TextLabel> val_Count, val_Cap, val_Desc, val_CurrentValue, val_UpgradeValue;
    Engine::Ref<Engine::LayoutElement> frontSpacer, backSpacer;
    // The tile's own control that shows its tool tip.
    Engine::Ref<Engine::Button> infoButton;
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();
    CityUpgradeItemData cityUpgradeItemData;
    float lastKnownFrontTextWidth = 0, lastKnownBackTextWidth = 0;

    static Engine::GameObject* BuildTemplate(const std::string& name, Engine::Transform* parent);
    void Populate(const CityUpgradeItemData& data, bool asReward);
    void OnClickInfo();
    float UpdateFrontSpacer(float textWidth);
    float UpdateBackSpacer(float textWidth);
};
