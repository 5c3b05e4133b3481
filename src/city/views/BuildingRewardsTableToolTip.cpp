/*
 * Fills a tool tip with a building's picture, its description and a column of production rows
 * worked out from the data tables. BuildTemplate lays the tool tip out once, with a hidden sample
 * row. Populate takes its data from the screen info, clears the rows of the last showing and
 * clones the sample for each entry RowsFor returns. Close goes through the shared tool tip
 * controller and does nothing when there is none.
 */
#include "city/views/BuildingRewardsTableToolTip.h"

#include <cmath>

#include "city/CityODBManager.h"
#include "city/jobs/JobHouseData.h"
#include "city/jobs/LatentJobData.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/util/Text.h"
#include "ui/screens/ScreenLayout.h"

namespace {
// The initializer runs during static initialization, which makes "Close" callable by name; the
// constant itself is never read.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<BuildingRewardsTableToolTip>("Close", &BuildingRewardsTableToolTip::Close);
    return true;
}();
} // namespace

void BuildingRewardsTableToolTipItem::Populate(const BuildingRewardToolTipItemData& data) {
    if (val_Level) {
        val_Level->SetText(OrvCore::OrvLocalization::Get("!!SORT_LEVEL") + " " + std::to_string(data.level));
    }
    if (val_Reward) {
        std::string text = OrvCore::OrvLocalization::Get("!!GENERATION_PER_HOUR");
        Engine::ReplaceAll(text, "[0]", std::to_string(data.amount));
        val_Reward->SetText(text);
    }
}

std::vector<BuildingRewardToolTipItemData> BuildingRewardsTableToolTip::RowsFor(const OrvCore::JobHouseData& building) {
    std::vector<BuildingRewardToolTipItemData> items;
    BuildingDataManager& table = BuildingDataManager::Instance();
    // Every row of the building up to its highest level, in level order.
    for (const OrvCore::JobHouseData* row : table.GetLevelsData(building.bid, table.GetMaxLevel(building.bid))) {
        if (!row || row->lvl < 1) {
            continue;
        }
        // A level without a job, or whose job yields no rewards, is left out, so the list can have
        // gaps: with no job at level 3 the rows read 1, 2, 4.
        const auto* job = BuildingJobDataManager::Instance().GetData(row->j, true);
        if (!job) {
            continue;
        }
        // The window is one hour in seconds, so the rate that comes back is per hour.
        const auto rewards = job->GetRewardsAndRate(3600, true);
        if (rewards.empty()) {
            continue;
        }
        // Just the first reward counts; a job that yields several kinds still gets one row.
        const auto& [amount, hourly] = rewards.front().second;
        // lround rounds halves away from zero, so a rate of 12.5 is stored as 13.
        items.push_back({row->lvl, amount, int(std::lround(hourly))});
    }
    return items;
}

void BuildingRewardsTableToolTip::Populate(UIScreen::InfoPtr info) {
    // Old rows go before the data is checked, so a call without data still leaves an empty list
    // instead of the previous building's rows.
    for (auto& row : rows) {
        if (row) {
            Destroy(row->gameObject());
        }
    }
    rows.clear();
    const auto data = info ? info->TryGet<std::shared_ptr<BuildingRewardToolTipData>>(kInfoKey) : nullptr;
    if (!data) {
        return;
    }
    if (img_RewardIcon) {
        if (CityODBManager* art = CityODBManager::Instance()) {
            art->LoadBuildingSprite(data->iconPath, img_RewardIcon.Get(), "", nullptr);
        }
    }
    if (val_Desc) {
        val_Desc->SetText(OrvCore::OrvLocalization::Get(data->description));
    }
    // Picture and description are already set here, so a tool tip without level data still shows
    // those two.
    if (!data->buildingData || !rewardTile || !rewardGrid) {
        return;
    }
    for (const BuildingRewardToolTipItemData& item : RowsFor(*data->buildingData)) {
        auto* row = Engine::Instantiate(rewardTile.Get(), rewardGrid->transform());
        row->Populate(item);
        // The sample row is inactive and so is its clone, which has to be switched on to be seen.
        row->gameObject()->SetActive(true);
        rows.emplace_back(row);
    }
}

void BuildingRewardsTableToolTip::Close() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->CloseIfOpen();
    }
}

Engine::GameObject* BuildingRewardsTableToolTip::BuildTemplate(Engine::Transform* parent) {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("BuildingRewardsTableToolTip", parent, {0, 0}, {420, 360});
    root->AddComponent<Engine::LayoutElement>()->SetPreferredWidth(420);
    auto* tip = root->AddComponent<BuildingRewardsTableToolTip>();
    tip->img_RewardIcon.Reset(ArtImage("RewardIcon", root->transform(), {-150, 130}, {90, 90}));
    tip->val_Desc.Reset(BlankText("Desc", root->transform(), {50, 130}, {300, 90}, 24));
    Engine::GameObject* grid = Box("RewardGrid", root->transform(), {0, -40}, {400, 240});
    auto* column = grid->AddComponent<Engine::VerticalLayoutGroup>();
    // The column places its rows but leaves their size alone, so each keeps the 400 by 44 given to
    // the sample below.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    tip->rewardGrid.Reset(grid);
    // The sample hangs under the root, not the grid, so it is never one of the column's own rows.
    Engine::GameObject* tile = Box("RewardRow", root->transform(), {0, 0}, {400, 44});
    auto* item = tile->AddComponent<BuildingRewardsTableToolTipItem>();
    item->val_Level.Reset(BlankText("Level", tile->transform(), {-110, 0}, {170, 44}, 24));
    item->val_Reward.Reset(BlankText("Reward", tile->transform(), {90, 0}, {220, 44}, 24));
    tile->SetActive(false);
    tip->rewardTile.Reset(item);
    root->SetActive(false);
    return root;
}
