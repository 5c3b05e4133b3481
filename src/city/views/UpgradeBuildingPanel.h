// One standing building over the city: in the Upgrade type its level beside the next, the cost
// and duration of the upgrade with a regular (a builder works for the duration) and an instant
// action, or why it cannot be upgraded with a way to the building that must come first; in the
// Info type its description and a move action. It follows the building's job house events.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "city/jobs/JobHouse.h"
#include "city/jobs/JobHouseEvents.h"
#include "city/jobs/JobHouseList.h"
#include "city/views/CityUpgradeItemTile.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
struct AudioClip;
class LayoutElement;
class ScrollRect;
} // namespace Engine
class UIButtonArt;

class UpgradeBuildingPanel : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_City_UpgradeBuilding";
    static constexpr const char* infoSlotId = "infoSlotId";
    static constexpr const char* infoUniqueId = "infoUniqueId";
    static constexpr const char* infoPanelType = "infoPanelType";
    enum class PanelType { Upgrade = 0, Info = 1 };
    static void RegisterTemplate();

    // The status texts of an unavailable upgrade; none for `unknown`.
    static std::optional<std::string> StatusKey(OrvCore::JobHouseAvailability::Status status);
    // "!!CITY_BUILDING_LEVEL_REQUIREMENT" with the row's name and level.
    static std::string RequirementLine(const OrvCore::JobHouseData& row);

    std::string SlotId, UniqueId;
    PanelType panelType = PanelType::Upgrade;
    int Level = 0;
    std::string BuildingId;
    std::string hqSlotID = "Slot_10_01";
    std::pair<std::string, const OrvCore::JobHouseData*> showSlot{"", nullptr};
    std::string tooltipString;
    bool shouldAutoPan = false;
    bool storageBlocked = false;
    bool hasFocus = false, closeOnFocus = false;
    // Set once the outro/lost-focus tween has played for the current loss of focus.
    bool lostTweenPlayed = false;

    Engine::Ref<Engine::TextLabel> val_BuildingName, val_CurrentLevel, val_NextLevel, val_UpgradeTileHeader,
        val_BuildTimer, val_Maxed, val_Requirement, InfoDescriptionText;
    // Priced through their art: the upgrade shows its duration, the instant its currency and price.
    Engine::Ref<UIButtonArt> ButtonInstant, ButtonUpgrade;
    Engine::Ref<Engine::GameObject> UpgradeItemTilesRoot, UpgradeItemTileGrid, UpgradeGridsDiv, UpgradeItemStatsRoot,
        UpgradeItemStatGrid, UpgradeItemTile, UpgradeItemStat;
    bool showItemTiles = false, showItemStats = false;
    std::vector<Engine::Ref<Engine::GameObject>> UpgradeItemTiles, UpgradeItemStats, BuildCosts;
    // One tile per upgrade cost (a currency icon and "owned / amount"), made under BuildCostGrid.
    Engine::Ref<Engine::GameObject> BuildCostPrefab, BuildCostGrid;
    Engine::Ref<Engine::ScrollRect> UpgradeItemTilesScroller;
    Engine::Ref<Engine::LayoutElement> UpgradeItemTilesScrollerLayoutElement;
    std::vector<Engine::Ref<CityUpgradeItemTile>> listScripts;
    Engine::Ref<Engine::GameObject> upgradeSeparator, infoSeparator, MainCostRoot, BuildCostLayout, BuildTimeLayout,
        RegularButtons, SpecialButtons, InfoMoveButton, InfoSpacingLayout, InfoDescriptionLayout, UpgradesHeader,
        InfoButton, toolTipRoot, toolTipHolder;
    std::vector<Engine::Ref<Engine::GameObject>> CostRoots;
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();
    // The upgrade finished; a regular upgrade started.
    std::shared_ptr<Engine::AudioClip> bldgUpgradeSound, bldgUpgradeSoundNotInstant;

    void Setup() override;
    void PostPush() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void OnFocus() override;
    void OnLostFocus() override;
    void Update() override;
    // Takes the building's highlight away with the panel.
    void CloseScreen() override;

    void Populate();
    void PopulateNewInfo(const OrvCore::JobHouseData& current, const OrvCore::JobHouseData* next);
    void UpdateListSpacers();
    void PerformBuildingUpgrade(bool isInstant);
    void UpgradStartedCallback(bool success, const std::string& uniqueId, int toLevel);
    void GoToSlotID(std::string slotID, const OrvCore::JobHouseData* jobHouseData);
    void ReopenInfoPanel(bool cancel);
    void OnJobHouseUpdated(const OrvCore::JobHouseEventArgs& args);
    void CloseOnFocus(bool autoPanOnClose);
    // Pops what stands over the panel, then closes it once it has focus again, or repopulates it.
    void PopToThisAndCloseOnFocus();
    void PopToThisAndPopulate();

    void OnRegularClick();
    void OnInstantClick();
    void OnMoveClick();
    void OnClickGo();
    void OnClickInfo();
    void OnClickOutside();

private:
    void RemoveListener();
    void AddCostTile(const std::string& currencyId, int amount, int owned);
    void OpenMoveScreen();
    void ClearTiles();
    CityUpgradeItemTile* AddTile(bool stat, const CityUpgradeItemData& data, bool asReward);
    int listener_ = -1;
};
