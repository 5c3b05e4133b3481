/*
 * Builds the build menu's screen template in code and runs the popup that is made from it. A push
 * starts listening for job-house changes, then walks the city's slots and clones one hidden
 * pattern tile for a standing building or for a row that could be built. A tile keeps a copy of
 * its data and hands it back to the popup on a click; the popup checks it, pays through
 * CityUpsellPopup and sends the server request. selectedSlot, set just before the purchase, is how
 * the later job-house change is recognised as this popup's own. Closing runs through closeOnFocus
 * and hasFocus, which Update reads together, while the server's reply goes Back.
 */
#include "city/views/CityBuildMenuPopup.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "city/CityFeature.h"
#include "city/CityODBManager.h"
#include "city/CityUpsellPopup.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/JobHouseData.h"
#include "city/jobs/LatentJobData.h"
#include "city/views/CityScreenSteps.h"
#include "city/views/CityText.h"
#include "city/views/CityView.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

using Orv::GameFeatures::CityFeature;
using Status = OrvCore::JobHouseAvailability::Status;

using CityText::Loc;
using CityText::Replace;
using CityText::ToCostMap;

namespace {

// The key under which the template is registered and to which kShortName is mapped; both uses in
// RegisterTemplate must name the same path.
constexpr const char* kPath = "UI/Popups/CityBuildMenu";

// The lambda runs at static initialisation for its side effect, and the bool only gives it a place
// to run. The two names must equal the strings given to AddPersistentListener in BuildPopup, since
// those listeners are named by text and not by function pointer.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<CityBuildMenuTile>("OnClickUpgrade", &CityBuildMenuTile::OnClickUpgrade);
    Engine::Methods::Register<CityBuildMenuTile>("OnClickInfo", &CityBuildMenuTile::OnClickInfo);
    return true;
}();

// Sets the first text label found below the button. A null button, or one without a label, is
// passed over silently.
void SetButtonText(Engine::Button* button, const std::string& text) {
    if (button) {
        if (auto* label = button->gameObject()->GetComponentInChildren<Engine::TextLabel>(true)) {
            label->SetText(text);
        }
    }
}

// Makes the whole tree once and stores the references that the popup and its pattern tile need
// later. Labels start empty because Populate fills them on the clones. The pattern tile lies under
// Content, beside the grid and not inside it, so clearing the grid never destroys it.
Engine::GameObject* BuildPopup() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("CityBuildMenu", 12);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    // The frame's body under its title bar: the list starts below the bar.
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {900, 860});
    auto* popup = root->AddComponent<CityBuildMenuPopup>();
    popup->NoTitleBarTrigger = true;
    popup->showCloseButton = true;
    Engine::GameObject* grid = Box("BuildingGrid", content->transform(), {0, 0}, {880, 840});
    auto* column = grid->AddComponent<Engine::VerticalLayoutGroup>();
    // The column leaves the tiles' sizes alone, so they keep the 880 by 200 given to the pattern
    // below, with 12 between them.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(12);
    Engine::GameObject* tile = Box("BuildingTile", content->transform(), {0, 0}, {880, 200});
    Paint(tile, Engine::Color(0.18f, 0.2f, 0.3f), "UI_Button");
    auto* script = tile->AddComponent<CityBuildMenuTile>();
    script->val_BuildingName.Reset(Label(Box("Name", tile->transform(), {-180, 60}, {480, 60}), "", 40));
    script->val_Desc.Reset(Label(Box("Desc", tile->transform(), {-180, 0}, {480, 50}), "", 24));
    Engine::GameObject* level = Box("Level_Root", tile->transform(), {-180, -60}, {480, 50});
    script->Level_Root.Reset(level);
    script->val_Level.Reset(Label(Box("Level", level->transform(), {0, 0}, {480, 50}), "", 30));
    Engine::GameObject* locked = Box("Locked_Root", tile->transform(), {250, 0}, {340, 180});
    // The cover overlaps the button's area, so it is kept from catching taps itself.
    Paint(locked, Engine::Color(0, 0, 0, 0.45f))->raycastTarget = false;
    script->Locked_Root.Reset(locked);
    script->val_UnlockCondition.Reset(Label(Box("Unlock", locked->transform(), {0, 0}, {340, 180}), "", 26));
    script->val_BuildingIcon.Reset(ArtImage("BuildingIcon", tile->transform(), {-370, -40}, {100, 100}));
    Engine::Button* button = MakeButton("UpgradeButton", tile->transform(), {250, -30}, {300, 110}, "");
    button->onClick.AddPersistentListener(script, "OnClickUpgrade");
    script->UpgradeButton.Reset(button);
    auto* art = button->gameObject()->AddComponent<UIButtonArt>();
    art->uiButtonStyle = UIButtonArt::UIButtonStyle::Purchase;
    // The name label is looked up before the price label is added below the same button. With the
    // order turned round, the search could meet the price label as well.
    art->val_ButtonName.Reset(button->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
    art->val_PurchaseCost.Reset(KeyLabel(Box("Price", button->transform(), {0, 85}, {340, 50}), "", 28));
    art->img_PurchaseIcon.Reset(ArtImage("PriceIcon", button->transform(), {-190, 85}, {40, 40}));
    art->parentButton.Reset(button);
    script->UpgradeButtonArt.Reset(art);
    // A gentle pulse of the whole tile towards the player when it was opened for its slot.
    script->AttractIntoTween.Reset(Scale(tile, tile->transform(), "AttractIntoTween", 1.0f, 1.06f, 0.25f));
    // The info button beside the name opens the production tool tip, its tail on the button.
    Engine::Button* info = MakeButton("InfoButton", tile->transform(), {-400, 60}, {64, 64}, "i");
    info->onClick.AddPersistentListener(script, "OnClickInfo");
    script->RewardTableToolTipAttachPoint.Reset(info->gameObject());
    script->RewardTableToolTipPrefab.Reset(BuildingRewardsTableToolTip::BuildTemplate(content->transform()));
    script->toolTipConfig->tailDirection = UIToolTipController::TailDirection::Auto;
    // The pattern stays inactive; CreateTile switches its copies on after filling them.
    tile->SetActive(false);
    popup->BuildingGrid.Reset(grid);
    popup->BuildingTile.Reset(script);
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    return root;
}

} // namespace

// ---- one tile --------------------------------------------------------------------------------------------

std::string CityBuildMenuTile::StatusKey(Status status) {
    switch (status) {
    case Status::stillLocked: return "!!STILL_LOCKED";
    case Status::numberLimitReached: return "!!NUMBER_LIMIT_REACHED";
    case Status::levelLimitReached: return "!!LEVEL_LIMIT_REACHED";
    case Status::maxNumberLimitReached: return "!!MAX_NUMBER_LIMIT_REACHED";
    case Status::maxLevelLimitReached: return "!!MAX_LEVEL_LIMIT_REACHED";
    case Status::alwaysLocked: return "!!ALWAYS_LOCKED";
    // Available, unknown and other statuses without a line end here. The empty key tells
    // BlockedUpgradeText to keep the text it was given.
    default: return {};
    }
}

// Populate may pass a null row, in which case the empty result clears the unlock text.
std::string CityBuildMenuTile::RequirementLine(const OrvCore::JobHouseData* unlock) {
    if (!unlock) {
        return {};
    }
    // The inner call fills in the localized name, the outer one the level: a row with lvl 3 turns
    // "<val2>" into "3".
    return Replace(Replace(Loc("!!CITY_BUILDING_LEVEL_REQUIREMENT"), "<val1>", Loc(unlock->nm)), "<val2>",
                   std::to_string(unlock->lvl));
}

// Builds one or two lines. For levelLimitReached with a row at level 3, the result is the
// localized limit line, a line break, then the requirement line naming that row and 3. Without a
// row the first line stands alone.
std::string CityBuildMenuTile::BlockedUpgradeText(const std::string& present,
                                                  const OrvCore::JobHouseAvailability& upgrade) {
    const std::string key = StatusKey(upgrade.status);
    std::string text = key.empty() ? present : Loc(key);
    if (upgrade.jobHouseToUnlock) {
        text += "\r\n" + RequirementLine(upgrade.jobHouseToUnlock);
    }
    return text;
}

// Shows the data that CreateTile prepared and Populate stored, so it has nothing of its own to
// look up. Without a controller or a tool tip prefab the click does nothing.
void CityBuildMenuTile::OnClickInfo() {
    if (!UIToolTipController::HasInstance() || !RewardTableToolTipPrefab) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(BuildingRewardsTableToolTip::kInfoKey, tileData.rewardToolTipData);
    // Without an attach point the tip hangs on the tile itself.
    UIToolTipController::Instance()->Show(
        RewardTableToolTipAttachPoint ? RewardTableToolTipAttachPoint.Get() : gameObject(), toolTipConfig,
        RewardTableToolTipPrefab.Get(), info);
}

// Fills a tile in two parts: name, description, level, icon and price are common, then a standing
// building and a building to build part ways. The first part leaves with its own return, so the
// status switch at the end applies to new buildings alone. CreateTile calls this before the tile
// is made active.
void CityBuildMenuTile::Populate(const CityBuildMenuTileData& data) {
    // Kept first and whole, since both click handlers and the popup's PostTween work from this
    // copy.
    tileData = data;
    UIUtils::SetText(val_BuildingName, Loc(data.itemName));
    UIUtils::SetText(val_Desc, Loc(data.itemDescription));
    UIUtils::SetText(val_Level, std::to_string(data.itemLevel));
    // CreateTile passes level 0 for a building not yet built, which hides the whole level row
    // instead of showing "0".
    UIUtils::SetShown(Level_Root, data.itemLevel > 0);
    if (CityODBManager* art = CityODBManager::Instance(); art && val_BuildingIcon) {
        art->LoadBuildingSprite(data.iconPath, val_BuildingIcon.Get(), data.fallbackIconPath, nullptr);
    }
    // The button has one price label, so the first entry is the one shown. With costs in two
    // currencies the second is not seen here, though the purchase is given the complete map.
    // Missing or empty costs leave the price art untouched.
    if (data.upgradeCosts && !data.upgradeCosts->empty() && UpgradeButtonArt) {
        const auto& [currency, amount] = data.upgradeCosts->front();
        UpgradeButtonArt->UpdateButtonPrice(CurrencyDataManager::Instance().GetData(currency, true), amount,
                                            true, true);
    }
    Engine::Button* button = UpgradeButton.Get();
    if (data.jobHouse) {
        SetButtonText(button, Loc("!!BUTTON_UPGRADE"));
        UIUtils::SetShown(Locked_Root, false);
        // Decided before availability is asked: at the top level both the button and the cover
        // stay hidden, and no reason is given.
        if (data.jobHouse->IsMaxLevel()) {
            UIUtils::SetShown(UpgradeButton, false);
            return;
        }
        UIUtils::SetShown(UpgradeButton, true);
        CityFeature* city = CityFeature::Instance();
        // A null UniqueID is looked up as an empty string. No city, or no answer from the list,
        // leaves the button showing; PerformBuildingUpgrade asks again on the click and turns such
        // an upgrade down.
        const std::optional<OrvCore::JobHouseAvailability> upgrade =
            city ? city->city.jobHouses.GetUpgradeAvailability(data.jobHouse->UniqueID.value_or(""), true)
                 : std::nullopt;
        if (upgrade && !upgrade->isAvailable()) {
            // The label's present text is read first because a status without its own line keeps
            // it.
            UIUtils::SetText(
                val_UnlockCondition,
                BlockedUpgradeText(val_UnlockCondition ? val_UnlockCondition->text() : std::string(),
                                   *upgrade));
            UIUtils::SetShown(UpgradeButton, false);
            UIUtils::SetShown(Locked_Root, true);
            // Disables just the cover's own image. The unlock label is a child object, so the
            // reason stays readable without the dark panel behind it.
            if (Locked_Root) {
                if (auto* cover = Locked_Root->GetComponent<Engine::Image>()) {
                    cover->SetEnabled(false);
                }
            }
        }
        return;
    }
    SetButtonText(button, Loc("!!BUTTON_BUILD"));
    // A tile without availability counts as unknown and falls to the default case.
    const Status status = data.jobHouseAvailability ? data.jobHouseAvailability->status : Status::unknown;
    const OrvCore::JobHouseData* unlock =
        data.jobHouseAvailability ? data.jobHouseAvailability->jobHouseToUnlock : nullptr;
    switch (status) {
    case Status::available:
        UIUtils::SetShown(Locked_Root, false);
        UIUtils::SetShown(UpgradeButton, true);
        break;
    // The requirement line needs both stillLocked and a row. An alwaysLocked building gets the
    // general locked text even when a row is present.
    case Status::stillLocked:
    case Status::alwaysLocked:
        UIUtils::SetShown(Locked_Root, true);
        UIUtils::SetShown(UpgradeButton, false);
        UIUtils::SetText(val_UnlockCondition, status == Status::stillLocked && unlock ? RequirementLine(unlock)
                                                                                      : Loc("!!CITY_BUILDING_LOCKED"));
        break;
    case Status::levelLimitReached:
    case Status::maxLevelLimitReached:
        // Without an unlocking row there is nothing to explain: the cover keeps the state it had
        // and the text below becomes empty. The button is hidden in both cases.
        if (unlock) {
            UIUtils::SetShown(Locked_Root, true);
        }
        UIUtils::SetShown(UpgradeButton, false);
        UIUtils::SetText(val_UnlockCondition, RequirementLine(unlock));
        break;
    default: // the limits by number and an unknown status leave the template as it is
        break;
    }
}

void CityBuildMenuTile::RunAttractInfoTween() {
    if (AttractIntoTween) {
        AttractIntoTween->Play();
    }
}

// The tile does not know its popup, so it finds it through the screen manager and passes on its
// stored data. If the popup is not found, the click has no effect.
void CityBuildMenuTile::OnClickUpgrade() {
    if (!UIManager::HasInstance()) {
        return;
    }
    if (auto* popup = UIManager::Instance()->TryGetScreen<CityBuildMenuPopup>()) {
        popup->PerformBuildingUpgrade(tileData);
    }
}

// ---- the popup -------------------------------------------------------------------------------------------

void CityBuildMenuPopup::RegisterTemplate() {
    // Makes repeated calls harmless: a registered template is kept, and try_emplace likewise
    // leaves an existing path for the short name as it is.
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kPath);
}

// The empty info has no "slotID", so no tile is singled out to pulse.
void CityBuildMenuPopup::RaiseBuildMenuPopup() { RaiseBuildMenuPopup(std::make_shared<UIScreen::ScreenInfo>()); }

// Queues the screen. A "slotID" string in the info picks the slot whose tile pulses after opening;
// the list still covers the whole city.
void CityBuildMenuPopup::RaiseBuildMenuPopup(InfoPtr info) {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, std::move(info));
    }
}

void CityBuildMenuPopup::Setup() {}

// Subscribes, fills the list, then lets the base class push. The tiles must exist before the base
// push, and "slotID" must be read before info is moved into it.
Engine::Routine CityBuildMenuPopup::PushRoutine(InfoPtr info) {
    // A negative listener_ means not subscribed, so a second push without a pop between does not
    // add a second listener.
    if (CityFeature* city = CityFeature::Instance(); city && listener_ < 0) {
        // The listener holds a Ref and tests it, so a change arriving after the popup is gone is
        // ignored.
        Engine::Ref<CityBuildMenuPopup> self(this);
        listener_ =
            city->EventManager.AddJobHouseUpdatedListener([self](const OrvCore::JobHouseEventArgs& args) {
                if (self) {
                    self->OnJobHouseUpdated(args);
                }
            });
    }
    std::optional<std::string> slotID;
    if (info && info->KeyExists("slotID")) {
        slotID = info->TryGet<std::string>("slotID");
    }
    Populate(slotID);
    co_await PopupContentScreen::PushRoutine(std::move(info));
    // Update closes only with focus, so a closing asked for earlier can be carried out from here
    // on.
    hasFocus = true;
}

// Unsubscribes before the base pop runs, so changes during the closing no longer reach this popup.
// The id goes back to -1 even without a city, which lets the next push subscribe afresh.
Engine::Routine CityBuildMenuPopup::PopRoutine() {
    if (CityFeature* city = CityFeature::Instance(); city && listener_ >= 0) {
        city->EventManager.RemoveJobHouseUpdatedListener(listener_);
    }
    listener_ = -1;
    co_await PopupContentScreen::PopRoutine();
}

// Pulses at most one tile once the opening tween is over. An empty slot with three buildable rows
// marks all three of its tiles, and the break keeps the pulse to the first.
void CityBuildMenuPopup::PostTween() {
    PopupContentScreen::PostTween();
    for (const auto& tile : BuildingTiles) {
        if (tile && tile->TileData().autoShowTooltip) {
            tile->RunAttractInfoTween();
            break;
        }
    }
}

// Acts on a change only if a purchase was begun here and the job house sits in that purchase's
// slot. Changes to the claimed state are left out, so collecting from a building in the same slot
// neither places anything nor closes the menu.
void CityBuildMenuPopup::OnJobHouseUpdated(const OrvCore::JobHouseEventArgs& args) {
    CityFeature* city = CityFeature::Instance();
    if (!city || !selectedSlot || !args.jobHouse ||
        args.NewState == OrvCore::eJobHouseState::JOBHOUSESTATE_CLAIMED ||
        city->city.GetSlotIDFromJobHouse(*args.jobHouse) != selectedSlot) {
        return;
    }
    // A new building is placed in the slot; a standing one (an upgrade) hears this same change
    // through its own listener, and handing it over again would finish it twice.
    if (CityView::HasInstance()) {
        CityView* view = CityView::Instance();
        const auto standing = view->Buildings.find(args.jobHouse->UniqueID.value_or(""));
        // An entry whose building is null counts as absent, so the building is created for it too.
        if (standing == view->Buildings.end() || !standing->second) {
            view->CreateNewBuildingAtSlot(*selectedSlot, args);
        }
    }
    PopToThisAndCloseOnFocus();
    CityScreenSteps::EnableRemindersAfterFirstRun();
}

// Passes this popup's type as the screen to pop to, along with its closing flag. Update does the
// actual closing when it finds the flag set and the popup in focus.
void CityBuildMenuPopup::PopToThisAndCloseOnFocus() {
    CityScreenSteps::PopToAndCloseOnFocus(typeid(CityBuildMenuPopup), closeOnFocus);
}

void CityBuildMenuPopup::OnFocus() {
    // Recorded before the base call, so the flag is already right for whatever the base does.
    hasFocus = true;
    PopupContentScreen::OnFocus();
}

void CityBuildMenuPopup::OnLostFocus() {
    hasFocus = false;
    PopupContentScreen::OnLostFocus();
}

void CityBuildMenuPopup::Update() {
    if (closeOnFocus && hasFocus) {
        // Cleared before closing, so the next frame does not ask for a second close.
        closeOnFocus = false;
        // CloseScreen closes once per push: the request's reply may already have gone back, and
        // a second close would pop the screen under this one.
        CloseScreen();
    }
}

// Rebuilds the list from nothing. The title is set before the city is looked up, so without a city
// the menu is titled but empty.
void CityBuildMenuPopup::Populate(const std::optional<std::string>& slotID) {
    SetTitle(Loc("!!CITY_BUILD_MENU"), false, titleWidth, true);
    // Forgets an earlier purchase; until a new one starts, OnJobHouseUpdated ignores all changes.
    selectedSlot.reset();
    // The grid's children and the references to them go together, otherwise PostTween would walk
    // tiles of the previous list.
    UIUtils::DestroyChildren(BuildingGrid);
    BuildingTiles.clear();
    CityFeature* city = CityFeature::Instance();
    if (!city) {
        return;
    }
    OrvCore::JobHouseList& houses = city->city.jobHouses;
    for (const auto& slot : city->city.GetSlots()) {
        // False for all slots when no slot was asked for.
        const bool autoShow = slotID && *slotID == slot->slot_id;
        // A slot without an item_id is empty and goes on to the list of buildings below. One whose
        // item_id finds no house, or a house without data, gives no tile.
        OrvCore::JobHouse* house = slot->item_id ? houses.GetJobHouse(*slot->item_id) : nullptr;
        if (house && house->GetData()) {
            // For a standing building the build availability mainly serves the icon, whose path
            // comes from the build job. Whether it can be upgraded is asked separately in the
            // tile's Populate.
            CreateTile(house, house->GetData(), houses.GetBuildAvailabilityForJobHouse(house->DataID.value_or("")),
                       house->GetUpgradeCosts(), slot->slot_id, autoShow);
            continue;
        }
        if (slot->item_id) {
            // A building of this slot the list does not hold: the slot is taken, so offering new
            // buildings for it would only ask for a construction the server refuses.
            continue;
        }
        // The choice depends on the slot's type, not on its id, so two empty slots of one type
        // each get the full set of tiles. A missing type is asked for as an empty string.
        std::vector<OrvCore::JobHouseAvailability> list = houses.GetBuildAvailability(slot->slot_type.value_or(""));
        if (list.empty()) {
            Engine::Debug::LogError("Error!! No available buildings to construct in slot: " +
                                    slot->slot_type.value_or("") + ". Check blueprints!");
            continue;
        }
        // Stable, so buildings that compare equal keep the order the list gave them and do not
        // change places between openings.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
        for (const OrvCore::JobHouseAvailability& availability : list) {
            // A new building is described by its level 1 row. The cast selects GetData as the
            // interface declares it; an id without such a row gets no tile.
            const OrvCore::JobHouseData* row = 
                static_cast<OrvCore::IJobHouseDataManager&>(BuildingDataManager::Instance()).GetData(availability.jobHouseId, 1);
            if (row) {
                CreateTile(nullptr, row, availability, houses.GetBuildCosts(availability.jobHouseId), slot->slot_id,
                           autoShow);
            }
        }
    }
}

// Clones the pattern, packs everything the tile needs into one data record and shows it. The row
// must not be null: it is read without a check, and both calls in Populate test it first.
void CityBuildMenuPopup::CreateTile(OrvCore::JobHouse* jobHouse, const OrvCore::JobHouseData* row,
                                    std::optional<OrvCore::JobHouseAvailability> availability,
                                    std::optional<CurrencyAmountMap> costs, const std::string& slotID,
                                    bool autoShow) {
    if (!BuildingGrid || !BuildingTile) {
        return;
    }
    auto* tile = ScenicExtensions::InstantiateAsChild(BuildingGrid.Get(), BuildingTile.Get());
    BuildingTiles.emplace_back(tile);
    CityBuildMenuTileData data;
    // Reads availability, so it has to come before availability is moved into the record further
    // down. The row's own picture is the fallback.
    data.iconPath = availability && availability->buildJobData ? availability->buildJobData->di : std::string();
    data.fallbackIconPath = row->a;
    data.itemName = row->nm;
    data.itemDescription = row->desc;
    // A building to build shows no level although its row is level 1; jobHouse, not the row,
    // decides this.
    data.itemLevel = jobHouse ? row->lvl : 0;
    data.slotID = slotID;
    data.upgradeCosts = std::move(costs);
    data.jobHouse = jobHouse;
    data.buildingData = row;
    data.jobHouseAvailability = std::move(availability);
    data.autoShowTooltip = autoShow;
    // Held by shared pointer, so the copies of the record made by the tile share one tool tip
    // object.
    data.rewardToolTipData = std::make_shared<BuildingRewardToolTipData>();
    data.rewardToolTipData->description = row->desc;
    data.rewardToolTipData->iconPath = row->a;
    data.rewardToolTipData->buildingData = row;
    data.rewardToolTipData->jobHouse = jobHouse;
    // Slot and building together tell the tiles apart: slot "s1" with bid "mill" gives
    // "Tile_s1_mill", and its button "Build_s1_mill" or "Upgrade_s1_mill".
    tile->gameObject()->name = "Tile_" + slotID + "_" + row->bid;
    if (tile->UpgradeButton) {
        tile->UpgradeButton->gameObject()->name = (jobHouse ? "Upgrade_" : "Build_") + slotID + "_" + row->bid;
    }
    tile->Populate(data);
    tile->gameObject()->SetActive(true);
}

// Starts an upgrade when the tile has a standing building, otherwise a build. Both check first,
// then set selectedSlot, then hand AttemptPurchase a callback that sends the request. A click
// turned down by the checks leaves selectedSlot as it was.
void CityBuildMenuPopup::PerformBuildingUpgrade(const CityBuildMenuTileData& data) {
    CityFeature* city = CityFeature::Instance();
    if (!city) {
        return;
    }
    if (data.jobHouse) {
        const std::string uid = data.jobHouse->UniqueID.value_or("");
        // Asked again here because the answer the tile was drawn with may be out of date by the
        // time of the click. Here a missing answer counts as a refusal.
        const auto upgrade = city->city.jobHouses.GetUpgradeAvailability(uid, true);
        if (!upgrade || !upgrade->isAvailable()) {
            Engine::Debug::LogWarning("CityBuildMenuPopup.PerformBuildingUpgrade - No upgrade available");
            return;
        }
        if (data.jobHouse->IsMaxLevel()) {
            Engine::Debug::LogWarning("CityBuildMenuPopup.PerformBuildingUpgrade - Already At Max Level");
            return;
        }
        const std::optional<CurrencyAmountMap> costs = data.jobHouse->GetUpgradeCosts();
        if (!costs) {
            Engine::Debug::LogWarning("CityBuildMenuPopup.PerformBuildingUpgrade - Cost data could not be found");
            return;
        }
        // Set before the purchase starts, because the job-house change can arrive ahead of the
        // server's reply and would otherwise be ignored.
        selectedSlot = data.slotID;
        const OrvCore::LatentJobData* job = data.jobHouse->GetUpgradeJobData();
        Engine::Ref<CityBuildMenuPopup> self(this);
        // The callback takes the id by value and looks the city up again, so it relies on neither
        // the tile nor the job-house pointer. If the popup is gone by then the request is still
        // sent; just the handling of its reply is skipped.
        CityUpsellPopup::AttemptPurchase(
            [self, uid] {
                if (CityFeature* c = CityFeature::Instance(); c && c->Server) {
                    c->Server->UpgradeJobHouse(uid, true, [self](bool success, const Engine::Json::Object*) {
                        if (self) {
                            self->UpgradStartedCallback(success);
                        }
                    });
                }
            },
            ToCostMap(*costs), true, job ? job->secs : 0, FeatureGateManager::IsFeatureActive("instant_auto_convert"));
        return;
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    // Builds trust the availability stored in the tile, while the cost is fetched again below.
    if (!data.jobHouseAvailability || !data.jobHouseAvailability->isAvailable()) {
        return;
    }
    const std::string id = data.jobHouseAvailability->jobHouseId;
    const std::optional<CurrencyAmountMap> costs = city->city.jobHouses.GetBuildCosts(id);
    if (!costs) {
        Engine::Debug::LogError("missing build cost: " + id);
        return;
    }
    selectedSlot = data.slotID;
    const OrvCore::LatentJobData* job = data.jobHouseAvailability->buildJobData;
    Engine::Ref<CityBuildMenuPopup> self(this);
    // A copy of its own, since data refers to the tile's record and the tile may be destroyed
    // before the purchase is confirmed.
    const std::string slotID = data.slotID;
    CityUpsellPopup::AttemptPurchase(
        [self, id, slotID] {
            CityFeature* c = CityFeature::Instance();
            if (!c || !c->Server) {
                return;
            }
            c->Server->ConstructJobHouse(c->city.UniqueID.value_or(""), slotID, id, true,
                                         [self, id, slotID](bool success, const Engine::Json::Object*) {
                                             if (self) {
                                                 self->ConstructionStartedCallback(success, id, slotID);
                                             }
                                         });
            OrvCore::OrvSoundPlayer::PlayClickSound1();
        },
        ToCostMap(*costs), true, job ? job->secs : 0, false);
}

// Goes Back whether or not the build was accepted; success decides only whether a journey line is
// written.
void CityBuildMenuPopup::ConstructionStartedCallback(bool success, const std::string& jobHouseID,
                                                     const std::string& slotID) {
    // The building itself was placed by the job-house change that came before this reply.
    if (success) {
        Engine::Journey::Log("city built " + jobHouseID + " slot " + slotID);
    }
    Back();
}

void CityBuildMenuPopup::UpgradStartedCallback(bool success) {
    (void)success;
    Back();
}
