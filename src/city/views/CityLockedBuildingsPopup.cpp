/*
 * Counts which buildings a zone's slots allow and shows them as a row of tiles in a queued popup.
 * The raising call does the counting and hands the result over in the screen info, so the push
 * routine only reads that info and never looks at the zone itself. The building list and the
 * counts are parallel vectors, matched by index from the count to the tiles. Tiles are clones of
 * one hidden template, and each keeps a plain pointer to its building's data for the tooltip.
 */
#include "city/views/CityLockedBuildingsPopup.h"

#include <algorithm>
#include <memory>

#include "city/CityFeature.h"
#include "city/CityODBManager.h"
#include "city/jobs/JobHouseData.h"
#include "city/views/CityText.h"
#include "city/views/CityView.h"
#include "city/views/CityZones.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

using Orv::GameFeatures::CityFeature;

using CityText::Loc;

namespace {

constexpr const char* kPath = "UI/Popups/CityLockedBuildings";

// Runs during static initialisation. The names must match the strings given to
// AddPersistentListener below, since the buttons refer to their handlers by name.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<CityLockedBuildingsPopup>("OnClickGo", &CityLockedBuildingsPopup::OnClickGo);
    Engine::Methods::Register<CityLockedBuildingsTile>("OnClickInfo", &CityLockedBuildingsTile::OnClickInfo);
    return true;
}();

Engine::GameObject* BuildPopup() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("CityLockedBuildings", 12);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {900, 800});
    auto* popup = root->AddComponent<CityLockedBuildingsPopup>();
    popup->NoTitleBarTrigger = true;
    popup->showCloseButton = true;
    popup->val_LockedBuildingsMessage.Reset(Label(Box("Message", content->transform(), {0, 300}, {860, 100}), "", 34));
    Engine::GameObject* grid = Box("BuildingGrid", content->transform(), {0, 40}, {860, 380});
    auto* row = grid->AddComponent<Engine::HorizontalLayoutGroup>();
    // With child control and forced expansion off, tiles keep their own 200 width and sit 12
    // apart: four take 4 * 200 + 3 * 12 = 836 of the grid's 860, a fifth would need 1048.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetSpacing(12);
    popup->BuildingGrid.Reset(grid);
    // The template hangs under the content, not the grid, so clearing the grid before a refill
    // leaves it alive to be cloned.
    Engine::GameObject* tile = Box("LockedBuildingTile", content->transform(), {0, 0}, {200, 240});
    Paint(tile, Engine::Color(0.18f, 0.2f, 0.3f), "UI_Button");
    auto* script = tile->AddComponent<CityLockedBuildingsTile>();
    tile->AddComponent<Engine::Button>()->onClick.AddPersistentListener(script, "OnClickInfo");
    script->img_Building.Reset(ArtImage("Building", tile->transform(), {0, 30}, {160, 160}));
    script->val_NumBuildings.Reset(Label(Box("Count", tile->transform(), {0, -90}, {180, 50}), "", 32));
    script->toolTipRoot.Reset(tile);
    tile->SetActive(false);
    popup->BuildingTile.Reset(script);
    MakeButton("ButtonGo", content->transform(), {0, -300}, {380, 130}, Loc("!!CITY_GO"))
        ->onClick.AddPersistentListener(popup, "OnClickGo");
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    return root;
}

} // namespace

void CityLockedBuildingsPopup::RegisterTemplate() {
    // A repeated call is harmless: the template is registered once, and try_emplace keeps a path
    // already stored for the name.
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kPath);
}

std::pair<CityLockedBuildingsPopup::BuildingList, std::vector<int>>
CityLockedBuildingsPopup::CountBuildings(const std::string& zoneGroupID) {
    BuildingList buildings;
    std::vector<int> counts;
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    // Without the city, its view or the zone unlocker the result is two empty lists; the popup is
    // still queued, just with no tiles.
    if (!city || !CityView::HasInstance() || !CityView::Instance()->ZoneUnlocker) {
        return {buildings, counts};
    }
    for (const OrvCore::SlotterData* slot : CityView::Instance()->ZoneUnlocker->GetUnlockedSlots(zoneGroupID)) {
        const OrvCore::SlotterData* row =
            city->city.slotterDataManager ? city->city.slotterDataManager->GetSlotRow(slot->ID()) : nullptr;
        if (!row) {
            continue;
        }
        // Availability goes by the type the slot starts with, as its table row gives it.
        for (const auto& availability : city->city.jobHouses.GetBuildAvailability(row->InitialSlotType())) {
            // The level 1 row stands for the building; an id without one is left out of the list.
            const OrvCore::JobHouseData* building =
                static_cast<const OrvCore::IJobHouseDataManager&>(BuildingDataManager::Instance())
                    .GetData(availability.jobHouseId, 1);
            if (!building) {
                continue;
            }
            // Compared by ID, so a building met again under another slot raises its count instead
            // of adding a tile. Slots allowing A and B, then B and C, give A, B, C with counts 1,
            // 2, 1.
            auto it = std::find_if(buildings.begin(), buildings.end(),
                                   [building](const OrvCore::JobHouseData* b) { return b->ID() == building->ID(); });
            if (it != buildings.end()) {
                ++counts[std::size_t(it - buildings.begin())];
            } else {
                buildings.push_back(building);
                counts.push_back(1);
            }
        }
    }
    return {buildings, counts};
}

void CityLockedBuildingsPopup::RaiseLockedBuildingsPopup(int atHQLevel, const std::string& zoneGroupID) {
    auto [buildings, counts] = CountBuildings(zoneGroupID);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // Each value must be stored with the type that the push routine names in TryGet for the same
    // key.
    info->Set(infoBuildingList, buildings);
    info->Set(infoBuildingCount, counts);
    info->Set(infoUnlockHQLevel, atHQLevel);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

void CityLockedBuildingsPopup::Setup() { PopupContentScreen::Setup(); }

Engine::Routine CityLockedBuildingsPopup::PushRoutine(InfoPtr info) {
    BuildingList buildings;
    std::vector<int> counts;
    int level = 0;
    // Each key is optional: a missing one leaves an empty list or level 0.
    if (info) {
        if (info->KeyExists(infoBuildingList)) {
            buildings = info->TryGet<BuildingList>(infoBuildingList);
        }
        if (info->KeyExists(infoBuildingCount)) {
            counts = info->TryGet<std::vector<int>>(infoBuildingCount);
        }
        if (info->KeyExists(infoUnlockHQLevel)) {
            level = info->TryGet<int>(infoUnlockHQLevel);
        }
    }
    SetTitle(Loc("!!CITY_LOCKED_BUILDINGS_TITLE"), false, titleWidth, true);
    std::string message = Loc("!!CITY_LOCKED_BUILDINGS_DESC");
    if (const std::size_t at = message.find("<val1>"); at != std::string::npos) {
        // 6 is the length of "<val1>". Only the first marker is replaced, and a text without one
        // is shown unchanged.
        message.replace(at, 6, std::to_string(level));
    }
    UIUtils::SetText(val_LockedBuildingsMessage, message);
    // Clears tiles of an earlier push, which would otherwise stay in front of the new ones.
    UIUtils::DestroyChildren(BuildingGrid);
    for (std::size_t i = 0; i < buildings.size() && BuildingTile && BuildingGrid; ++i) {
        auto* tile = ScenicExtensions::InstantiateAsChild(BuildingGrid.Get(), BuildingTile.Get());
        if (tile) {
            // A building with no matching count shows as "x0" rather than reading past the end of
            // the shorter list.
            tile->Populate(buildings[i], i < counts.size() ? counts[i] : 0);
        }
    }
    // The base routine comes last, so title, message and tiles are in place before it runs; info
    // is moved away here and must not be used afterwards.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void CityLockedBuildingsPopup::OnClickGo() {
    Close();
    if (CityView::HasInstance()) {
        CityView::Instance()->AutoPanToBuildingMenu(CityView::kHQSlot, nullptr, nullptr, true);
    }
}

void CityLockedBuildingsTile::Populate(const OrvCore::JobHouseData* data, int num) {
    // Kept for the tooltip and not owned: the data has to outlive the tile.
    buildingData = data;
    if (data && img_Building) {
        if (CityODBManager* art = CityODBManager::Instance()) {
            art->LoadBuildingSprite(data->a, img_Building.Get(), "", nullptr);
        }
    }
    UIUtils::SetText(val_NumBuildings, "x" + std::to_string(num));
    // The template is inactive and so is its fresh clone; this makes the tile visible once filled.
    gameObject()->SetActive(true);
}

void CityLockedBuildingsTile::OnClickInfo() {
    if (!buildingData || !UIToolTipController::HasInstance()) {
        return;
    }
    // Anchored to toolTipRoot when set, otherwise to the tile itself. Name and description are
    // localised at the tap.
    UIToolTipController::Instance()->Show(toolTipRoot ? toolTipRoot.Get() : gameObject(), toolTipConfig,
                                          "<b>" + Loc(buildingData->nm) + "</b>\r\n" + Loc(buildingData->desc), -1);
}
