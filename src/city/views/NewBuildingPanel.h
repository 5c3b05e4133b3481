// The buildings an empty plot allows, as a row of tiles in availability order: name, description,
// art, build time and first cost, with a lock or maximum overlay and its reason. An available tile
// pays through the shortfall popup and asks the server for a timed construction; the panel closes
// onto the new building's menu once the building stands in the plot.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "city/jobs/JobHouseEvents.h"
#include "city/jobs/JobHouseList.h"
#include "core/data/CurrencyAmountParser.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
struct AudioClip;
}
class NewBuildingPanel;

class NewBuildingPanelTile : public Engine::Behaviour {
public:
    // The overlays and text of a tile by its availability.
    struct Look {
        bool lock = false, max = false;
        // Shown in the lock or the maximum label; empty: none.
        std::string unlockReq, maxNotice;
        bool changesOverlays = true;
    };
    static Look LookFor(const OrvCore::JobHouseAvailability& availability);

    Engine::Ref<Engine::TextLabel> val_Title, val_Description, val_BuildTime, val_CostAmt, val_UnlockReq, val_MaxNotice;
    Engine::Ref<Engine::Image> img_Main, img_CostIcon;
    Engine::Ref<Engine::GameObject> UnlockParent, LockParent, MaxLockParent, HighlightFrame;
    const OrvCore::JobHouseData* buildingData = nullptr;
    const OrvCore::LatentJobData* buildingJobData = nullptr;
    std::optional<OrvCore::JobHouseAvailability> jobHouseAvailability;
    std::optional<CurrencyAmountMap> costs;
    std::string slotId;
    Engine::Ref<NewBuildingPanel> parentScreen;

    void Setup(const std::string& slot, const OrvCore::JobHouseAvailability& availability,
               const std::optional<CurrencyAmountMap>& buildCosts, NewBuildingPanel* parent);
    // The three overlay states: buildable, at its limit (with its notice), locked (with what
    // unlocks it).
    void ToggleAsAvailable();
    void ToggleAsMaxed(const std::string& notice);
    void ToggleAsLocked(const std::string& requirement);
    void OnClickBuildingTile();
    void SetHighlight(bool on);
    std::optional<std::string> GetBuildingId() const;
};

class NewBuildingPanel : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_City_NewBuilding";
    static constexpr const char* infoSlotID = "SlotId";
    static constexpr const char* infoJobHouseID = "JobHouseId";
    static void RegisterTemplate();
    // The availabilities in the order the tiles show them.
    static std::vector<OrvCore::JobHouseAvailability> Sorted(std::vector<OrvCore::JobHouseAvailability> list);

    std::string SlotId, SuggestedJobHouseId;
    std::vector<Engine::Ref<NewBuildingPanelTile>> Tiles;
    Engine::Ref<NewBuildingPanelTile> suggestedTile;
    bool hasFocus = false, closeOnFocus = false;
    Engine::Ref<Engine::GameObject> ScrollView;
    Engine::Ref<NewBuildingPanelTile> TilePrefab;
    // The new building stands in the slot.
    std::shared_ptr<Engine::AudioClip> createBldgSound;
    // The highlight cut-out, kept over currentSlotPos as the city camera sees it.
    Engine::Ref<Engine::GameObject> VignetteRoot;
    Engine::Vector3 currentSlotPos{};

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void OnFocus() override;
    void OnLostFocus() override;
    void Update() override;
    void CloseScreen() override;

    void OnClickOutside() { closeOnFocus = true; }
    void CloseOnFocus() { closeOnFocus = true; }
    void PopToThisAndCloseOnFocus();
    void UpdateVignetteSourceRectPosition();
    void OnJobHouseUpdated(const OrvCore::JobHouseEventArgs& args);
    Engine::GameObject* FocusAndGetBuildingTileObject(const std::string& buildingId);
    void CenterToItem(int index);

private:
    int listener_ = -1;
};
