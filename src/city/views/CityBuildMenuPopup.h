// The build menu: one list of tiles for the whole city. A slot holding a building gives a tile
// with its level and upgrade (or why it cannot be upgraded); an empty slot gives a tile for each
// building its slot type allows, with its build cost and button (or why it cannot be built). Both
// pay through the shortfall popup and then ask the server for an instant build or upgrade.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "city/jobs/JobHouseEvents.h"
#include "city/jobs/JobHouseList.h"
#include "city/views/BuildingRewardsTableToolTip.h"
#include "core/data/CurrencyAmountParser.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class Button;
class Image;
} // namespace Engine
class UIButtonArt;
namespace OrvCore {
class JobHouse;
class JobHouseData;
} // namespace OrvCore

struct CityBuildMenuTileData {
    std::string iconPath;
    std::string fallbackIconPath;
    std::string itemName;
    std::string itemDescription;
    int itemLevel = 0;
    std::string slotID;
    std::optional<CurrencyAmountMap> upgradeCosts;
    // The standing building, or null for a building to build.
    OrvCore::JobHouse* jobHouse = nullptr;
    const OrvCore::JobHouseData* buildingData = nullptr;
    std::optional<OrvCore::JobHouseAvailability> jobHouseAvailability;
    bool autoShowTooltip = false;
    // What the info button's production tool tip shows.
    std::shared_ptr<BuildingRewardToolTipData> rewardToolTipData;
};

class CityBuildMenuTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_BuildingName, val_Desc, val_Level, val_UnlockCondition;
    Engine::Ref<Engine::Image> val_BuildingIcon;
    Engine::Ref<Engine::GameObject> Level_Root, Locked_Root;
    Engine::Ref<Engine::Button> UpgradeButton;
    // The build or upgrade button's look: its name and its price.
    Engine::Ref<UIButtonArt> UpgradeButtonArt;
    // Draws the eye to the info button; may be missing.
    Engine::Ref<UITweenController> AttractIntoTween;
    Engine::Ref<Engine::GameObject> RewardTableToolTipAttachPoint, RewardTableToolTipPrefab;
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();

    void Populate(const CityBuildMenuTileData& data);
    // Shows the building's production tool tip at the info button.
    void OnClickInfo();
    const CityBuildMenuTileData& TileData() const { return tileData; }
    void OnClickUpgrade();
    void RunAttractInfoTween();
    // The locked line of an availability's status; empty for a status without one.
    static std::string StatusKey(OrvCore::JobHouseAvailability::Status status);
    // "!!CITY_BUILDING_LEVEL_REQUIREMENT" for the row that unlocks; empty without one.
    static std::string RequirementLine(const OrvCore::JobHouseData* unlock);
    // The cover's text for an upgrade that is not available: its status line (a status without one
    // keeps the present text), then the requirement line below it when a row unlocks the upgrade.
    static std::string BlockedUpgradeText(const std::string& present,
                                          const OrvCore::JobHouseAvailability& upgrade);

private:
    CityBuildMenuTileData tileData;
};

class CityBuildMenuPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_City_BuildMenu";
    static void RegisterTemplate();
    static void RaiseBuildMenuPopup();
    static void RaiseBuildMenuPopup(InfoPtr info);

    Engine::Ref<Engine::GameObject> BuildingGrid;
    Engine::Ref<CityBuildMenuTile> BuildingTile;
    std::vector<Engine::Ref<CityBuildMenuTile>> BuildingTiles;
    std::optional<std::string> selectedSlot;
    bool hasFocus = false;
    bool closeOnFocus = false;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void PostTween() override;
    void OnFocus() override;
    void OnLostFocus() override;
    void Update() override;

    void Populate(const std::optional<std::string>& slotID);
    void OnJobHouseUpdated(const OrvCore::JobHouseEventArgs& args);
    void PopToThisAndCloseOnFocus();
    void PerformBuildingUpgrade(const CityBuildMenuTileData& data);
    void ConstructionStartedCallback(bool success, const std::string& jobHouseID, const std::string& slotID);
    void UpgradStartedCallback(bool success);
    void CloseOnFocus() { closeOnFocus = true; }

private:
    void CreateTile(OrvCore::JobHouse* jobHouse, const OrvCore::JobHouseData* row,
                    std::optional<OrvCore::JobHouseAvailability> availability, std::optional<CurrencyAmountMap> costs,
                    const std::string& slotID, bool autoShow);
    int listener_ = -1;
};
