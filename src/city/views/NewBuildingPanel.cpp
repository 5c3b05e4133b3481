/*
 * Assembles the popup's object tree once as a template, then fills it on each push from the slot
 * id in the screen info. The city supplies the availabilities and costs for that slot's type, and
 * a copy of the tile template is set up for each entry. A tap hands the cost to the purchase
 * popup, whose callback sends the request to the server. The panel does not wait for that reply:
 * it listens for job house updates, and one that concerns its own slot starts the closing. Closing
 * is a request kept in closeOnFocus, which Update carries out once the panel has focus.
 */
#include "city/views/NewBuildingPanel.h"

#include <algorithm>
#include <memory>

#include "city/CityFeature.h"
#include "city/CityODBManager.h"
#include "city/CityUpsellPopup.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/JobTypes.h"
#include "city/jobs/LatentJobData.h"
#include "city/views/CityCamController.h"
#include "city/views/CityScreenSteps.h"
#include "city/views/CityText.h"
#include "city/views/CityView.h"
#include "city/views/UpgradeBuildingPanel.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/widgets/UIButtonArt.h"

using Orv::GameFeatures::CityFeature;
using Status = OrvCore::JobHouseAvailability::Status;

using CityText::Loc;
using CityText::ToCostMap;

namespace {

constexpr const char* kPath = "UI/Popups/CityNewBuilding";

// The template's button refers to its handler by string, so the name registered here and the one
// given to AddPersistentListener in BuildPanel must stay the same. The variable exists for its
// initialiser, which runs during static initialisation; nothing reads its value.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<NewBuildingPanelTile>("OnClickBuildingTile", &NewBuildingPanelTile::OnClickBuildingTile);
    return true;
}();

// Null while the feature has no instance, so callers test the result before they use the city.
CityFeature* City() { return CityFeature::HasInstance() ? CityFeature::Instance() : nullptr; }

// Creates the tree that RegisterTemplate registers under kPath. Code below reaches widgets through
// the Ref fields and not by object name, so a widget added here must also be stored in its field
// with Reset.
Engine::GameObject* BuildPanel() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("CityNewBuilding", 12);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -300}, {1040, 560});
    auto* panel = root->AddComponent<NewBuildingPanel>();
    panel->NoTitleBarTrigger = true;
    panel->showCloseButton = true;
    Engine::GameObject* viewport = Box("Viewport", content->transform(), {0, 0}, {1000, 520});
    Engine::GameObject* row = Box("Tiles", viewport->transform(), {0, 0}, {1000, 520});
    auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
    // The layout positions the tiles but leaves their size alone, so each keeps its 320 width.
    // Three tiles with two gaps take 3 * 320 + 2 * 16 = 992 and fit the 1000 wide viewport; a
    // fourth brings the row to 1328 and past its edge.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetSpacing(16);
    // The scroll rect sits on the direct parent of the row. CenterToItem looks for it exactly
    // there, so another object placed between the two would stop the centring.
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetViewport(viewport->GetComponent<Engine::RectTransform>());
    scroll->SetContent(row->GetComponent<Engine::RectTransform>());
    panel->ScrollView.Reset(row);
    panel->VignetteRoot.Reset(Box("VignetteRoot", root->transform(), {0, 0}, {200, 200}));

    Engine::GameObject* tile = Box("NewBuildingTile", content->transform(), {0, 0}, {320, 500});
    Paint(tile, Engine::Color(0.18f, 0.2f, 0.3f), "UI_Button");
    auto* script = tile->AddComponent<NewBuildingPanelTile>();
    tile->AddComponent<Engine::Button>()->onClick.AddPersistentListener(script, "OnClickBuildingTile");
    Engine::Transform* t = tile->transform();
    Engine::GameObject* highlight = Box("HighlightFrame", t, {0, 0}, {330, 510});
    // The frame is larger than the tile and lies over it, 330 x 510 against 320 x 500, so it is
    // kept out of raycasts and taps reach the tile itself.
    Paint(highlight, Engine::Color(1.0f, 0.85f, 0.2f, 0.5f))->raycastTarget = false;
    highlight->SetActive(false);
    script->HighlightFrame.Reset(highlight);
    Engine::GameObject* unlock = Box("UnlockParent", t, {0, 0}, {320, 500});
    script->UnlockParent.Reset(unlock);
    Engine::Transform* u = unlock->transform();
    // The texts never take the tile's tap.
    auto text = [](Engine::GameObject* go, int size) {
        Engine::TextLabel* label = Label(go, "", size);
        label->raycastTarget = false;
        return Engine::Ref<Engine::TextLabel>(label);
    };
    script->val_Title = text(Box("Title", u, {0, 210}, {300, 60}), 34);
    script->img_Main.Reset(ArtImage("Art", u, {0, 80}, {200, 180}));
    script->val_Description = text(Box("Description", u, {0, -50}, {300, 90}), 22);
    script->val_BuildTime = text(Box("BuildTime", u, {0, -120}, {300, 40}), 26);
    script->img_CostIcon.Reset(ArtImage("CostIcon", u, {-100, -180}, {40, 40}));
    script->val_CostAmt = text(Box("Cost", u, {30, -180}, {220, 50}), 28);
    Engine::GameObject* lock = Box("LockParent", t, {0, 0}, {320, 500});
    Paint(lock, Engine::Color(0, 0, 0, 0.55f))->raycastTarget = false;
    script->val_UnlockReq = text(Box("UnlockReq", lock->transform(), {0, -60}, {300, 120}), 26);
    lock->SetActive(false);
    script->LockParent.Reset(lock);
    Engine::GameObject* max = Box("MaxLockParent", t, {0, 0}, {320, 500});
    Paint(max, Engine::Color(0, 0, 0, 0.55f))->raycastTarget = false;
    script->val_MaxNotice = text(Box("MaxNotice", max->transform(), {0, -60}, {300, 120}), 26);
    max->SetActive(false);
    script->MaxLockParent.Reset(max);
    // This object is the model for the copies and is not meant to be seen, so it stays inactive.
    // PushRoutine has to activate each copy it makes.
    tile->SetActive(false);
    panel->TilePrefab.Reset(script);
    panel->createBldgSound = Engine::AudioClip::Named("SFX_City_BuildingCreated");
    panel->frameRoot.Reset(frameRoot);
    panel->contentRoot.Reset(content);
    return root;
}

} // namespace

// ---- a tile -----------------------------------------------------------------------------------------

NewBuildingPanelTile::Look NewBuildingPanelTile::LookFor(const OrvCore::JobHouseAvailability& availability) {
    // The decision touches no widget; Setup applies the result. The defaults already describe an
    // available building: no overlay, and overlays that are to be brought up to date.
    Look look;
    const OrvCore::JobHouseData* unlock = availability.jobHouseToUnlock;
    switch (availability.status) {
    case Status::available:
        break;
    case Status::stillLocked:
        look.lock = true;
        // The row that would unlock the building gives a precise line with name and level. Without
        // such a row the general locked text stands in.
        look.unlockReq = unlock ? UpgradeBuildingPanel::RequirementLine(*unlock) : Loc("!!CITY_BUILDING_LOCKED");
        break;
    case Status::alwaysLocked:
        look.lock = true;
        look.unlockReq = Loc("!!CITY_BUILDING_LOCKED");
        break;
    // The four limits differ in cause but look the same on a tile, so they share one overlay. The
    // reason follows the same pattern as a lock: the row's requirement if there is one, else a
    // general text.
    case Status::numberLimitReached:
    case Status::levelLimitReached:
    case Status::maxNumberLimitReached:
    case Status::maxLevelLimitReached:
        look.max = true;
        look.maxNotice = unlock ? UpgradeBuildingPanel::RequirementLine(*unlock) : Loc("!!CITY_BUILDING_MAX");
        break;
    // A status not handled above leaves the overlays as they are. On a fresh copy that means both
    // hidden, as the template has them.
    default:
        look.changesOverlays = false;
        break;
    }
    return look;
}

// Keeps copies of the slot, the availability and the costs, because the list in PushRoutine is
// local and gone by the time the tile is tapped.
void NewBuildingPanelTile::Setup(const std::string& slot, const OrvCore::JobHouseAvailability& availability,
                                 const std::optional<CurrencyAmountMap>& buildCosts, NewBuildingPanel* parent) {
    slotId = slot;
    jobHouseAvailability = availability;
    costs = buildCosts;
    parentScreen.Reset(parent);
    // Reads the row for level 1, the level at which a new building is presented. If there is no
    // row, title, description, art and build time stay as in the template, while the cost and the
    // overlays are still filled in.
    buildingData = static_cast<const OrvCore::IJobHouseDataManager&>(BuildingDataManager::Instance())
                       .GetData(availability.jobHouseId, 1);
    buildingJobData = buildingData ? BuildingJobDataManager::Instance().GetData(buildingData->j, true) : nullptr;
    gameObject()->name = "NewBuilding_" + availability.jobHouseId;
    if (buildingData) {
        UIUtils::SetText(val_Title, Loc(buildingData->nm));
        UIUtils::SetText(val_Description, Loc(buildingData->desc));
        if (CityODBManager* art = CityODBManager::Instance(); art && img_Main) {
            art->LoadBuildingSprite(buildingData->a, img_Main.Get(), "", nullptr);
        }
        if (buildingJobData) {
            // Shows the duration that GetBoostedDuration returns for the building, not the plain
            // seconds of the job row.
            UIUtils::SetText(val_BuildTime, OrvCore::ScenicUtils::FormatSecondsToHMS(int(
                                                Orv::Jobs::BuildJob::GetBoostedDuration(buildingData->bid, buildingJobData->secs))));
        }
    }
    // There is room for one currency, so the front entry is shown, while a tap passes on the whole
    // map. A missing map and an empty one both leave the label blank here, but OnClickBuildingTile
    // treats them differently: missing costs stop it with an error, empty ones go on to the
    // purchase popup.
    if (costs && !costs->empty()) {
        const auto& [id, amount] = costs->front();
        QFResourceData* resources = Economy::Resources();
        // Without resource data the owned amount counts as 0.
        UIUtils::SetText(val_CostAmt, UIButtonArt::FormatPriceText(amount, resources ? resources->GetCurrencyAmount(id) : 0,
                                                                   true, id, {}, false));
        if (CurrencyData* row = CurrencyDataManager::Instance().GetData(id, true); row && img_CostIcon) {
            row->LoadTextureToImage(img_CostIcon.Get(), 0.25f, nullptr);
        }
    } else {
        UIUtils::SetText(val_CostAmt, "");
    }
    UIUtils::SetShown(UnlockParent, true);
    const Look look = LookFor(availability);
    if (!look.changesOverlays) {
        return;
    }
    // LookFor sets at most one of the two flags, so the order of these tests does not change the
    // result.
    if (look.lock) {
        ToggleAsLocked(look.unlockReq);
    } else if (look.max) {
        ToggleAsMaxed(look.maxNotice);
    } else {
        ToggleAsAvailable();
    }
}

// Each of the three toggles sets both overlays, not just its own, so that the states exclude each
// other whatever the tile showed before.
void NewBuildingPanelTile::ToggleAsAvailable() {
    UIUtils::SetShown(LockParent, false);
    UIUtils::SetShown(MaxLockParent, false);
}

void NewBuildingPanelTile::ToggleAsMaxed(const std::string& notice) {
    UIUtils::SetShown(LockParent, false);
    UIUtils::SetShown(MaxLockParent, true);
    UIUtils::SetText(val_MaxNotice, notice);
}

void NewBuildingPanelTile::ToggleAsLocked(const std::string& requirement) {
    UIUtils::SetShown(LockParent, true);
    UIUtils::SetShown(MaxLockParent, false);
    UIUtils::SetText(val_UnlockReq, requirement);
}

// Empty when Setup found no data row. An empty optional compares unequal to every string, so such
// a tile is never matched by FocusAndGetBuildingTileObject.
std::optional<std::string> NewBuildingPanelTile::GetBuildingId() const {
    return buildingData ? std::optional<std::string>(buildingData->bid) : std::nullopt;
}

void NewBuildingPanelTile::SetHighlight(bool on) { UIUtils::SetShown(HighlightFrame, on); }

// The click sound comes before the checks, so a locked or maxed tile still answers a tap although
// nothing else happens.
void NewBuildingPanelTile::OnClickBuildingTile() {
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    if (!jobHouseAvailability || !jobHouseAvailability->isAvailable()) {
        return;
    }
    const std::string id = jobHouseAvailability->jobHouseId;
    if (!costs) {
        Engine::Debug::LogError("missing build cost: " + id);
        return;
    }
    // The callback gets copies of the slot and the building id and no pointer to the tile, so it
    // stays valid if it runs after the panel and its tiles are gone.
    const std::string slot = slotId;
    const OrvCore::LatentJobData* job = jobHouseAvailability->buildJobData;
    CityUpsellPopup::AttemptPurchase(
        [slot, id] {
            CityFeature* city = City();
            if (!city || !city->Server) {
                return;
            }
            // The reply is used for the log alone, and only on success. What the player sees next
            // is driven by the update event in OnJobHouseUpdated.
            city->Server->ConstructJobHouse(city->city.UniqueID.value_or(""), slot, id, false,
                                            [slot, id](bool success, const Engine::Json::Object*) {
                                                if (success) {
                                                    Engine::Journey::Log("city built " + id + " slot " + slot);
                                                }
                                            });
            OrvCore::OrvSoundPlayer::PlayClickSound1();
        },
        ToCostMap(*costs), true, job ? job->secs : 0, false);
}

// ---- the panel ----------------------------------------------------------------------------------------

void NewBuildingPanel::RegisterTemplate() {
    // Both registrations leave an existing entry in place, so repeated calls change nothing.
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, BuildPanel);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kPath);
}

std::vector<OrvCore::JobHouseAvailability> NewBuildingPanel::Sorted(std::vector<OrvCore::JobHouseAvailability> list) {
    // A stable sort keeps entries that compare equal in the order the city delivered them, so
    // their tiles do not swap places between two openings. The list is taken by value and the
    // caller's own stays unsorted.
    std::stable_sort(list.begin(), list.end(),
                     [](const OrvCore::JobHouseAvailability& a, const OrvCore::JobHouseAvailability& b) {
                         return a.CompareTo(b) < 0;
                     });
    return list;
}

// Everything is prepared before the base class's push is awaited, so the row is complete when that
// push begins. A negative listener_ means not subscribed, which keeps a repeated push from
// registering a second listener.
Engine::Routine NewBuildingPanel::PushRoutine(InfoPtr info) {
    CityFeature* city = City();
    if (city && listener_ < 0) {
        // The event manager may hold the callback longer than the panel lives, so the callback
        // carries a Ref and tests it before each use.
        Engine::Ref<NewBuildingPanel> self(this);
        listener_ = city->EventManager.AddJobHouseUpdatedListener([self](const OrvCore::JobHouseEventArgs& args) {
            if (self) {
                self->OnJobHouseUpdated(args);
            }
        });
    }
    // Tiles of an earlier push go first, along with the references to them; otherwise the row
    // would show both sets.
    UIUtils::DestroyChildren(ScrollView);
    Tiles.clear();
    suggestedTile.Reset();
    if (info) {
        SlotId = info->TryGet<std::string>(infoSlotID);
        // The slot id is replaced whenever there is info, the suggestion only if its key is
        // present, so a suggestion set beforehand survives.
        if (info->KeyExists(infoJobHouseID)) {
            SuggestedJobHouseId = info->TryGet<std::string>(infoJobHouseID);
        }
    }
    // A missing city and an unknown slot both end up as an empty type and the same log line. A
    // type that is present therefore proves that city is not null, which the other branch relies
    // on.
    const std::optional<std::string> type = city ? city->city.GetSlotType(SlotId) : std::nullopt;
    if (!type) {
        Engine::Debug::LogError("Error!! Unable to get slot data for slot: " + SlotId);
    } else {
        const std::vector<OrvCore::JobHouseAvailability> list = city->city.jobHouses.GetBuildAvailability(*type);
        if (list.empty()) {
            Engine::Debug::LogError("Error!! No available buildings to construct in slot: " + SlotId + ". Check blueprints!");
        }
        for (const OrvCore::JobHouseAvailability& availability : Sorted(list)) {
            if (!TilePrefab || !ScrollView) {
                break;
            }
            auto* tile = ScenicExtensions::InstantiateAsChild(ScrollView.Get(), TilePrefab.Get());
            tile->gameObject()->SetActive(true);
            tile->Setup(SlotId, availability, city->city.jobHouses.GetBuildCosts(availability.jobHouseId), this);
            // The test for an empty suggestion keeps a tile from being highlighted when nothing
            // was suggested.
            if (!SuggestedJobHouseId.empty() && SuggestedJobHouseId == availability.jobHouseId) {
                suggestedTile.Reset(tile);
            }
            Tiles.emplace_back(tile);
        }
    }
    // Focus is assumed from the push on, since Update ignores close requests without it.
    hasFocus = true;
    if (suggestedTile) {
        suggestedTile->SetHighlight(true);
        Engine::Journey::Log("city suggested " + SuggestedJobHouseId + " slot " + SlotId);
    }
    // The info is moved away here, so it must not be read after this point.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// Unsubscribes before the base class's pop is awaited, so no update reaches a panel that is on its
// way out. The index is reset even if the city is already gone, which lets a later push subscribe
// again.
Engine::Routine NewBuildingPanel::PopRoutine() {
    if (CityFeature* city = City(); city && listener_ >= 0) {
        city->EventManager.RemoveJobHouseUpdatedListener(listener_);
    }
    listener_ = -1;
    co_await PopupContentScreen::PopRoutine();
}

void NewBuildingPanel::OnFocus() {
    hasFocus = true;
    PopupContentScreen::OnFocus();
}

void NewBuildingPanel::OnLostFocus() {
    hasFocus = false;
    PopupContentScreen::OnLostFocus();
}

void NewBuildingPanel::Update() {
    // The flag may be raised while another screen still covers the panel; it then waits for the
    // focus. It is cleared before the call so that one request closes once.
    if (closeOnFocus && hasFocus) {
        closeOnFocus = false;
        CloseScreen();
    }
    UpdateVignetteSourceRectPosition();
}

void NewBuildingPanel::UpdateVignetteSourceRectPosition() {
    if (!VignetteRoot || !CityCamController::HasInstance() || !FrontEndCameraController::HasInstance()) {
        return;
    }
    const Engine::Camera* world = CityCamController::Instance()->CityCamWorld.Get();
    const Engine::Camera* ui = FrontEndCameraController::Instance()->FrontEndUICam.Get();
    if (!world || !ui) {
        return;
    }
    // The slot goes from the city's world to screen coordinates through one camera and back into
    // the interface's world through the other. The depth measured by the city camera has no
    // meaning for the second one, so it is dropped. Update repeats this each frame, so the cut-out
    // follows a moving camera.
    Engine::Vector3 screen = world->WorldToScreenPoint(currentSlotPos);
    screen.z = 0;
    VignetteRoot->transform()->SetPosition(ui->ScreenToWorldPoint(screen));
}

void NewBuildingPanel::PopToThisAndCloseOnFocus() {
    CityScreenSteps::PopToAndCloseOnFocus(typeid(NewBuildingPanel), closeOnFocus);
}

void NewBuildingPanel::OnJobHouseUpdated(const OrvCore::JobHouseEventArgs& args) {
    CityFeature* city = City();
    // Updates arrive for other buildings too; only the one standing in this panel's slot counts.
    if (!city || !args.jobHouse || city->city.GetSlotIDFromJobHouse(*args.jobHouse) != SlotId) {
        return;
    }
    if (CityView::HasInstance()) {
        // The view gets its building before the close is requested, because CloseScreen pans to
        // the menu of that very slot.
        CityView::Instance()->CreateNewBuildingAtSlot(SlotId, args);
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(createBldgSound);
    PopToThisAndCloseOnFocus();
    CityScreenSteps::EnableRemindersAfterFirstRun();
}

void NewBuildingPanel::CloseScreen() {
    if (CityView::HasInstance()) {
        CityView::Instance()->AutoPanToBuildingMenu(SlotId, nullptr, nullptr, true);
    }
    PopupContentScreen::CloseScreen();
}

Engine::GameObject* NewBuildingPanel::FocusAndGetBuildingTileObject(const std::string& buildingId) {
    // Returns the first tile with the id after scrolling to it, or null without scrolling if there
    // is none.
    for (std::size_t i = 0; i < Tiles.size(); ++i) {
        if (Tiles[i] && Tiles[i]->GetBuildingId() == buildingId) {
            CenterToItem(int(i));
            return Tiles[i]->gameObject();
        }
    }
    return nullptr;
}

void NewBuildingPanel::CenterToItem(int index) {
    if (!ScrollView || !ScrollView->transform()->parent()) {
        return;
    }
    auto* scroll = ScrollView->transform()->parent()->gameObject()->GetComponent<Engine::ScrollRect>();
    const int count = ScrollView->transform()->childCount();
    if (scroll && count > 0) {
        // The casts matter: an integer division would yield 0 for each index. With five tiles,
        // index 2 gives 2 / 5 = 0.4. The test for a positive count rules out a division by zero.
        scroll->SetHorizontalNormalizedPosition(float(index) / float(count));
    }
}
