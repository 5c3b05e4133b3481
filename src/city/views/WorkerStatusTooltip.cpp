/*
 * Builds the tool tip that shows a tile for each builder, idle or busy, and sometimes an offer
 * below them. Template() makes one inactive object tree on demand; Populate then reads the job
 * list, the city's concurrency limit and the boost calendar, and fills copies of the tile
 * prototype. From there each tile runs by itself: its Update counts the job down, refreshes the
 * boost text and sets the divider lines. The click handlers close the tip through the shared tool
 * tip controller, and the Go button then moves the city view to a building.
 */
#include "city/views/WorkerStatusTooltip.h"

#include <algorithm>
#include <any>
#include <cctype>

#include "city/CityFeature.h"
#include "city/CityODBManager.h"
#include "city/jobs/JobHouse.h"
#include "city/views/CityText.h"
#include "city/views/CityView.h"
#include "core/ScenicExtensions.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "gear/boosts/BoostDataManager.h"
#include "crew/boosts/BoostEventCalendar.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "store/offers/CashContractDetailsController.h"
#include "session/PlayerInfoScript.h"
#include "store/StoreMain.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContracts.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"

using Orv::GameFeatures::CityFeature;

using CityText::Loc;
using CityText::Replace;

namespace {

// The button listeners in BuildTemplate name their handlers by string, so each name registered
// here has to match the one given to AddPersistentListener. Registration runs during static
// initialisation, before a template can be built by ordinary calls.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<WorkerStatusTooltipTile>("OnClickGo", &WorkerStatusTooltipTile::OnClickGo);
    Engine::Methods::Register<WorkerStatusTooltip>("OnClickUpsell", &WorkerStatusTooltip::OnClickUpsell);
    return true;
}();

// Converts byte by byte. The lambda takes unsigned char because std::toupper has undefined
// behaviour for negative values, which a plain char can hold in non-ASCII text.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// Creates the whole tree in code and wires the component fields to it. Root, tile prototype, boost
// lines and upsell box all start inactive; Populate decides what becomes visible.
Engine::GameObject* BuildTemplate() {
    using namespace ScreenLayout;
    Engine::GameObject* root = Engine::GameObject::Create("WorkerStatusTooltip");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({560, 200});
    root->SetActive(false);
    auto* tooltip = root->AddComponent<WorkerStatusTooltip>();
    Engine::GameObject* grid = Box("Workers", root->transform(), {0, 0}, {540, 180});
    auto* column = grid->AddComponent<Engine::VerticalLayoutGroup>();
    // The column only positions the tiles. With width and height control off, each copy keeps the
    // 540 by 150 size of the prototype.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    tooltip->workerGrid.Reset(grid);

    // The prototype sits beside the grid, not in it, so it takes no row there and is not counted
    // when a tile checks whether it is the last child.
    Engine::GameObject* tileObject = Box("WorkerTile", root->transform(), {0, 0}, {540, 150});
    tileObject->SetActive(false);
    auto* tile = tileObject->AddComponent<WorkerStatusTooltipTile>();
    Engine::GameObject* idle = Box("Idle", tileObject->transform(), {0, 0}, {540, 150});
    tile->IdeRoot.Reset(idle);
    Engine::GameObject* idleText = Box("IdleText", idle->transform(), {0, 20}, {520, 50});
    KeyLabel(idleText, "!!CITY_WORKER_IDLE", 28);
    // A free builder nudges once when the tip opens, to invite the player to give it work.
    tile->WorkerIdleTween.Reset(Scale(idleText, idle->transform(), "WorkerIdleTween", 1.0f, 1.08f, 0.4f));
    Engine::GameObject* idleBoost = Box("IdleBoost", idle->transform(), {0, -30}, {520, 40});
    tile->SecondWorkerIdleTimeLeftRoot.Reset(idleBoost);
    tile->val_SecondWorkerIdleTimeLeft.Reset(Label(idleBoost, "", 24));
    idleBoost->SetActive(false);
    tile->divIdleLine.Reset(Box("IdleLine", idle->transform(), {0, -72}, {520, 3}));
    MakeButton("GoIdle", idle->transform(), {200, 20}, {120, 70}, Loc("!!CITY_GO"))
        ->onClick.AddPersistentListener(tile, "OnClickGo");
    Engine::GameObject* busy = Box("Busy", tileObject->transform(), {0, 0}, {540, 150});
    tile->ProgressRoot.Reset(busy);
    tile->img_Building.Reset(ArtImage("Building", busy->transform(), {-220, 10}, {80, 80}));
    tile->val_BuildingMessage.Reset(Label(Box("Message", busy->transform(), {0, 40}, {300, 50}), "", 26));
    Engine::GameObject* track = Box("Track", busy->transform(), {0, -10}, {300, 30});
    Paint(track, Engine::Color(0.1f, 0.1f, 0.1f));
    // The fill starts at the full track width; StepCountdown rewrites its width from the track's
    // rect while a job runs.
    Engine::GameObject* fill = Box("Fill", track->transform(), {0, 0}, {300, 30});
    Paint(fill, Engine::Color(0.3f, 0.8f, 0.3f));
    tile->progBarTrackRect.Reset(track->GetComponent<Engine::RectTransform>());
    tile->progBarFillRect.Reset(fill->GetComponent<Engine::RectTransform>());
    tile->val_progTimer.Reset(Label(Box("Timer", track->transform(), {0, 0}, {300, 30}), "", 22));
    Engine::GameObject* busyBoost = Box("BusyBoost", busy->transform(), {0, -50}, {300, 36});
    tile->SecondWorkerProgressTimeLeftRoot.Reset(busyBoost);
    tile->val_SecondWorkerProgressTimeLeft.Reset(Label(busyBoost, "", 22));
    busyBoost->SetActive(false);
    tile->divLine.Reset(Box("Line", busy->transform(), {0, -72}, {520, 3}));
    MakeButton("Go", busy->transform(), {210, 10}, {110, 70}, Loc("!!CITY_GO"))
        ->onClick.AddPersistentListener(tile, "OnClickGo");
    tooltip->workerTilePrefab.Reset(tile);

    Engine::GameObject* upsell = Box("Upsell", root->transform(), {0, -160}, {540, 120});
    tooltip->val_upsellDesc.Reset(Label(Box("UpsellText", upsell->transform(), {-60, 0}, {400, 110}), "", 24));
    MakeButton("UpsellButton", upsell->transform(), {200, 0}, {120, 70}, Loc("!!CITY_GO"))
        ->onClick.AddPersistentListener(tooltip, "OnClickUpsell");
    upsell->SetActive(false);
    tooltip->upsellRoot.Reset(upsell);
    return root;
}

} // namespace

// ---- the tool tip ------------------------------------------------------------------------------------

Engine::GameObject* WorkerStatusTooltip::Template() {
    // Kept in a function static, so the tree is built on the first call and later calls return the
    // same object while the reference holds.
    static Engine::Ref<Engine::GameObject> made;
    if (!made) {
        made.Reset(BuildTemplate());
    }
    return made.Get();
}

// Two lookups are needed: the active boost list says whether the boost applies now, and the
// calendar then supplies the event that carries its remaining time. Null means no calendar, no
// active boost or no matching event, and the tiles then hide their boost line.
EventCalendar::EventPtr WorkerStatusTooltip::GetSecondWorkerBoost() {
    const EventCalendar* calendar = PlayerEventCalendar();
    if (!calendar) {
        return nullptr;
    }
    for (const BoostData* boost : BoostEventCalendar::GetActiveBoosts(*calendar)) {
        if (boost && boost->ID() == kSecondWorkerBoostID) {
            if (EventCalendar::EventPtr event = calendar->FindEvent(kSecondWorkerBoostID)) {
                return event;
            }
        }
    }
    return nullptr;
}

// Rebuilds the tip from scratch, so it can be called again with a new job list. Without an info or
// its job key the list stays empty and every tile shows an idle builder.
void WorkerStatusTooltip::Populate(UIScreen::InfoPtr info) {
    jobList.clear();
    if (info && info->KeyExists(infoJobList)) {
        jobList = info->TryGet<std::vector<Orv::Jobs::BuildJob*>>(infoJobList);
    }
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    // The limit sets the number of tiles, not the job list. With a limit of 2 and one job, tile 0
    // is busy and tile 1 idle; jobs past the limit get no tile. Without a city the limit is 0 and
    // no tile is made.
    const int limit = city ? city->GetBuildJobConcurrencyLimit() : 0;
    secondWorkerBoost = GetSecondWorkerBoost();
    for (const auto& tile : tiles) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    tiles.clear();
    int busy = 0;
    for (int i = 0; i < limit; ++i) {
        // Reached only when the limit exceeds kMaxTiles, so a limit equal to it logs nothing. The
        // error is logged once because the loop ends here.
        if (i == kMaxTiles) {
            Engine::Debug::LogError("Too many workers (" + std::to_string(limit) + ").  Not supported. Cutting off at " +
                                    std::to_string(kMaxTiles) + ".");
            break;
        }
        if (!workerTilePrefab || !workerGrid) {
            break;
        }
        Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(workerGrid.Get(), workerTilePrefab->gameObject());
        copy->SetActive(true);
        auto* tile = copy->GetComponent<WorkerStatusTooltipTile>();
        // A missing entry and a null entry both give a null job, which the tile shows as idle.
        const Orv::Jobs::BuildJob* job = i < int(jobList.size()) ? jobList[std::size_t(i)] : nullptr;
        busy += job ? 1 : 0;
        // Only the second tile, index 1, receives the boost event, whether that builder is busy or
        // idle.
        tile->Populate(job, i == 1 ? secondWorkerBoost : nullptr);
        tiles.emplace_back(tile);
    }
    const QFCashContractOffers::ContractOffer* offer = QFCashContractOffers::ForPlayer().FindAnyValidOffer();
    // The offer appears only to a player with fewer than two builders, with the feature gate on
    // and a valid offer whose contract is the expected one. The null test on offer must stay ahead
    // of the contractId read.
    const bool upsell =
        limit < 2 && FeatureGateManager::IsFeatureActive("gate_hc_contract") && offer && offer->contractId == kUpsellContractID;
    if (upsell) {
        const std::string name = offer->contractData ? Loc(offer->contractData->ContractName()) : std::string();
        UIUtils::SetText(val_upsellDesc, Replace(Loc("!!CITY_WORKER_TOOLTIP_UPSELL"), "<val1>", name));
        if (upsellRoot) {
            upsellRoot->transform()->SetSiblingIndex(upsellRoot->transform()->childCount());
        }
    }
    UIUtils::SetShown(upsellRoot, upsell);
    Engine::Journey::Log("city workers " + std::to_string(busy) + "/" + std::to_string(limit));
}

// Looks the offer up again at click time instead of keeping the pointer from Populate, since the
// gate or the offer may have changed while the tip was open. The tip closes even when no buy
// screen opens.
void WorkerStatusTooltip::OnClickUpsell() {
    const QFCashContractOffers::ContractOffer* offer = QFCashContractOffers::ForPlayer().FindAnyValidOffer();
    if (FeatureGateManager::IsFeatureActive("gate_hc_contract") && offer) {
        CashContractDetailsController::OpenContractBuyScreen(*offer, &StoreMain::OfferConfirmModalCallback, std::any{});
    }
    Close();
}

void WorkerStatusTooltip::Close() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->CloseIfOpen();
    }
}

// ---- one worker ---------------------------------------------------------------------------------------

void WorkerStatusTooltipTile::Populate(const Orv::Jobs::LatentJob* latentJob, EventCalendar::EventPtr workerBoostEvent) {
    // dynamic_cast yields null for a null pointer as well as for a job of another type, so both
    // take the idle branch.
    const auto* job = dynamic_cast<const Orv::Jobs::BuildJob*>(latentJob);
    if (job) {
        UIUtils::SetShown(IdeRoot, false);
        UIUtils::SetShown(ProgressRoot, true);
        UIUtils::SetShown(SecondWorkerProgressTimeLeftRoot, workerBoostEvent != nullptr);
        const OrvCore::JobHouse* house = job->jobHouse;
        CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
        if (house && house->jobHouseDataManager) {
            // The house still holds its level from before the upgrade, so data and message use the
            // next one: a house at level 3 is shown as going to level 4.
            buildingData = house->jobHouseDataManager->GetData(house->DataID.value_or(""), house->Level + 1);
            if (buildingData) {
                UIUtils::SetText(val_BuildingMessage,
                                 Replace(Replace(Loc("!!CITY_BUILDING_TO_LEVEL"), "<val1>", Loc(buildingData->nm)), "<val2>",
                                         std::to_string(house->Level + 1)));
            }
            if (city) {
                // An idle tile never sets this slot, and an unknown slot becomes an empty string;
                // OnClickGo relies on empty to mean the HQ slot.
                showSlotID = city->city.GetSlotIDFromJobHouse(*house).value_or("");
            }
        }
        if (buildingData && img_Building) {
            if (CityODBManager* art = CityODBManager::Instance()) {
                art->LoadBuildingSprite(buildingData->a, img_Building.Get(), "", nullptr);
            }
        }
        progCurrentTime = float(job->GetRemainingSeconds());
        progTotalTime = float(job->GetDuration());
        isTimerNeeded = true;
    } else {
        UIUtils::SetShown(IdeRoot, true);
        UIUtils::SetShown(ProgressRoot, false);
        isIdleTweenNeeded = true;
        UIUtils::SetShown(SecondWorkerIdleTimeLeftRoot, workerBoostEvent != nullptr);
    }
    secondWorkerBoostEvent = std::move(workerBoostEvent);
    UpdateSecondWorkerTimeLeftText();
}

// Advances the local countdown by one frame. The bar shows the elapsed share: with 100 seconds in
// total, 25 left after the step and a 300 wide track, the fill is (1 - 0.25) * 300 = 225. Only the
// width changes; the height is read back and kept.
void WorkerStatusTooltipTile::StepCountdown(float dt) {
    isTimerStarted = true;
    const float track = progBarTrackRect ? progBarTrackRect->rect().width : 0.0f;
    if (progTotalTime > 0 && progCurrentTime > 0) {
        progCurrentTime -= dt;
        if (progBarFillRect) {
            progBarFillRect->SetSizeDelta({(1.0f - progCurrentTime / progTotalTime) * track, progBarFillRect->sizeDelta().y});
        }
        UIUtils::SetText(val_progTimer, OrvCore::ScenicUtils::FormatSecondsToHMS(int(progCurrentTime)));
    } else {
        // Also taken when the total time is zero, which keeps the division above from running with
        // a zero divisor.
        if (progBarFillRect) {
            progBarFillRect->SetSizeDelta({track, progBarFillRect->sizeDelta().y});
        }
        UIUtils::SetText(val_progTimer, Upper(Loc("!!COMPLETED")));
    }
}

void WorkerStatusTooltipTile::UpdateSecondWorkerTimeLeftText() {
    if (!secondWorkerBoostEvent) {
        return;
    }
    std::string text = OrvCore::OrvLocalization::Get("!!SECOND_WORKER_TIME_LEFT");
    // An empty result or the key itself counts as a missing translation, and the English text
    // stands in. It needs the <time> mark for the replacement below.
    if (text.empty() || text == "!!SECOND_WORKER_TIME_LEFT") {
        text = "BUILDER 2 AVAILABLE: <time>";
    }
    text = Replace(text, "<time>", PlayerInfoScript::BuildSeasonDaysString(secondWorkerBoostEvent->GetRemainingTime()));
    // Both labels get the text, since Populate shows the boost line of just one half and this
    // method need not know which.
    UIUtils::SetText(val_SecondWorkerProgressTimeLeft, text);
    UIUtils::SetText(val_SecondWorkerIdleTimeLeft, text);
}

void WorkerStatusTooltipTile::Update() {
    if (isTimerNeeded) {
        StepCountdown(Engine::Time::deltaTime());
    }
    // The started flag limits the nudge to one play per tile, although this check runs every
    // frame.
    if (isIdleTweenNeeded && !isIdleTweenStarted) {
        isIdleTweenStarted = true;
        if (WorkerIdleTween) {
            WorkerIdleTween->Play();
        }
    }
    UpdateSecondWorkerTimeLeftText();
    Engine::Transform* parent = transform()->parent();
    // Worked out each frame from the sibling order, so the divider follows when tiles are added or
    // removed. Among three children, index 2 is last and hides its line; a tile without a parent
    // counts as last.
    const bool last = !parent || transform()->GetSiblingIndex() == parent->childCount() - 1;
    UIUtils::SetShown(divLine, !last);
    UIUtils::SetShown(divIdleLine, !last);
}

void WorkerStatusTooltipTile::OnClickGo() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->CloseIfOpen();
    }
    const std::string slot = showSlotID.empty() ? std::string(CityView::kHQSlot) : showSlotID;
    if (CityView::HasInstance()) {
        CityView::Instance()->AutoPanToBuildingMenu(slot, nullptr, nullptr, true);
    }
}
