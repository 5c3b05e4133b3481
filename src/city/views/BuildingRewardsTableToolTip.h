// The production tool tip of a building: its picture, its description and one row per level with
// what that level's job produces. The build menu's tiles show it from their info button.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"

namespace OrvCore {
class JobHouse;
class JobHouseData;
} // namespace OrvCore

struct BuildingRewardToolTipData {
    std::string iconPath; // a building sprite name
    std::string description;
    const OrvCore::JobHouse* jobHouse = nullptr; // none for a building still to build
    const OrvCore::JobHouseData* buildingData = nullptr;
};

struct BuildingRewardToolTipItemData {
    int level = 0;
    int amount = 0;
    int time = 0; // the amount per hour, rounded; not shown
};

class BuildingRewardsTableToolTipItem : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_Level, val_Reward;
    void Populate(const BuildingRewardToolTipItemData& rewardToolTipData);
};

class BuildingRewardsTableToolTip : public Engine::Behaviour, public UIToolTipScreen {
public:
    static constexpr const char* kInfoKey = "rewardToolTipData";

    Engine::Ref<Engine::Image> img_RewardIcon;
    Engine::Ref<Engine::TextLabel> val_Desc;
    Engine::Ref<Engine::GameObject> rewardGrid;
    Engine::Ref<BuildingRewardsTableToolTipItem> rewardTile;
    std::vector<Engine::Ref<BuildingRewardsTableToolTipItem>> rows;

    // Reads "rewardToolTipData" (a std::shared_ptr<BuildingRewardToolTipData>).
    void Populate(UIScreen::InfoPtr info) override;
    void Close();
    // The rows of the building's levels, 1 up to its highest, that have a producing job.
    static std::vector<BuildingRewardToolTipItemData> RowsFor(const OrvCore::JobHouseData& building);
    // The tool tip's layout, inactive under parent, for a tile to show.
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);
};
