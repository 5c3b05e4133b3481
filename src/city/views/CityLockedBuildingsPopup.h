// What a locked zone will allow: the headquarters level that opens it and each building its slots
// allow, with how many of the zone's slots allow it; Go leads to the headquarters.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/UIToolTipController.h"

namespace OrvCore {
class JobHouseData;
}

class CityLockedBuildingsTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_NumBuildings;
    Engine::Ref<Engine::Image> img_Building;
    Engine::Ref<Engine::GameObject> toolTipRoot;
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();
    const OrvCore::JobHouseData* buildingData = nullptr;

    void Populate(const OrvCore::JobHouseData* data, int num);
    void OnClickInfo();
};

class CityLockedBuildingsPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_CityLockedBuildings";
    static constexpr const char* infoBuildingList = "infoBuildingList";
    static constexpr const char* infoBuildingCount = "infoBuildingCount";
    static constexpr const char* infoUnlockHQLevel = "infoUnlockHQLevel";
    static void RegisterTemplate();

    using BuildingList = std::vector<const OrvCore::JobHouseData*>;
    // The buildings the zone's slots allow, each once in order of first appearance, with counts.
    static std::pair<BuildingList, std::vector<int>> CountBuildings(const std::string& zoneGroupID);
    static void RaiseLockedBuildingsPopup(int atHQLevel, const std::string& zoneGroupID);

    Engine::Ref<Engine::TextLabel> val_LockedBuildingsMessage;
    Engine::Ref<Engine::GameObject> BuildingGrid;
    Engine::Ref<CityLockedBuildingsTile> BuildingTile;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnClickGo();
};
