/*
 * Draws one recipe tile of a crafting hub and turns its taps into server requests. Populate takes
 * the recipe's data, settles on a look from the house level and the house's current job, and shows
 * the blocks for that look. A running job also starts a per-frame countdown, which ends by asking
 * the hub to refresh. House and job are looked up again through the hub at each use, since either
 * can change between a frame, a tap and a reply. Replies to the tile's own requests meet in
 * RefreshCallback, while a craft watch armed before a claim or speed-up raises the results popup.
 */
#include "city/crafting/CraftingRecipeTile.h"

#include <algorithm>
#include <climits>

#include "city/CityFeature.h"
#include "city/CityUpsellPopup.h"
#include "city/JobHouseAutoClaimer.h"
#include "city/crafting/CraftingCraftPopup.h"
#include "city/crafting/CraftingHubScreen.h"
#include "city/crafting/CraftingSidePopups.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/JobHouseData.h"
#include "city/jobs/JobTypes.h"
#include "city/views/CityText.h"
#include "content/OrvResourceManager.h"
#include "core/RJUtilsClock.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

using Orv::GameFeatures::CityFeature;

namespace {

CityFeature* City() { return CityFeature::HasInstance() ? CityFeature::Instance() : nullptr; }

Engine::Color WithAlpha(Engine::Color c, float a) {
    c.a = a;
    return c;
}

} // namespace

// ---- materials and pips -----------------------------------------------------------------------------------

int CraftingMaterialTile::Owned(const std::string& id) {
    // Without resources the player counts as owning nothing, so any cost above zero reads as
    // unmet.
    const QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrencyAmount(id) : 0;
}

// Being a currency changes two things: the amount is written as a plain price instead of owned /
// needed, and PopulateMaterials may move the tile to the front.
bool CraftingMaterialTile::IsCraftingCurrency(const std::string& id) {
    return id == "HardCurrency" || id == "SoftCurrency" || id == "SoftCurrency_Oil" || id == "SoftCurrency_Supply";
}

std::string CraftingMaterialTile::AmountText(const std::string& id, int owned, int needed) {
    // A material reads owned / needed, a crafting currency its plain price; the colours, the
    // "free" of a zero cost and the short form of a large balance are the shared price rules.
    return UIButtonArt::FormatPriceText(needed, owned, !IsCraftingCurrency(id), "", "", false);
}

void CraftingMaterialTile::Populate(const std::string& id, int owned, int needed) {
    if (ItemAttachPoint) {
        if (ItemTileScript* item = ItemTileScript::CreateItemTile(ItemAttachPoint.Get())) {
            item->FitToParent(); // beside the amount, not over it
            item->Populate(id, ItemNumberOrientation::None, 0);
        }
    }
    UIUtils::SetText(val_AmtOwned, AmountText(id, owned, needed));
    // Owning exactly the needed amount is enough: 5 of 5 shows the check, 4 of 5 does not, and a
    // cost of zero is met by an empty balance.
    UIUtils::SetShown(ReqCheck, owned >= needed);
}

void CraftingRecipeTileBoostPip::SetRunning(bool running) {
    UIUtils::SetShown(inProgressRoot, running);
    UIUtils::SetShown(completedRoot, !running);
}

// ---- the look ----------------------------------------------------------------------------------------------

const char* CraftingRecipeTile::LookName(Look look) {
    switch (look) {
    case Look::Locked: return "locked";
    case Look::Busy: return "busy";
    case Look::Running: return "running";
    case Look::Finished: return "finished";
    default: return "available";
    }
}

// The tests run in order of precedence. The lock comes first, so a recipe with unlock level 5 in a
// level 3 house is Locked whatever job runs there. Next, no job means Available, and a job with
// this recipe's id is Running or Finished. What remains is a job for another recipe, where a craft
// job makes this tile Busy.
CraftingRecipeTile::Look CraftingRecipeTile::DecideLook(int unlockLevel, int houseLevel, const std::string& recipeID,
                                                        const Orv::Jobs::RepeatableLatentJob* currentJob,
                                                        Engine::DateTime now) {
    const bool locked = houseLevel < unlockLevel;
    if (locked) {
        return Look::Locked;
    }
    if (!currentJob) {
        return Look::Available;
    }
    if (currentJob->DataID().value_or("") == recipeID) {
        return currentJob->IsFinished(now) ? Look::Finished : Look::Running;
    }
    // A running boost leaves the other recipes free: starting one offers to swap the boost.
    return dynamic_cast<const Orv::Jobs::CraftJob*>(currentJob) ? Look::Busy : Look::Available;
}

// The count names the run in progress, hence done + 1: with 1 of 3 runs complete the text ends in
// "2 / 3". A single run has no total to show and ends in "1".
std::string CraftingRecipeTile::CountText(const std::string& verb, int done, int total) {
    return total >= 2 ? verb + " " + std::to_string(done + 1) + " / " + std::to_string(total) : verb + " 1";
}

// Null when the tile has no data yet or its hub is gone, so callers test the result before use.
OrvCore::JobHouse* CraftingRecipeTile::House() const {
    CraftingHubScreen* hub = data ? data->craftingHubScreen.Get() : nullptr;
    return hub ? hub->House() : nullptr;
}

// Also null when the house's current job is not a repeatable one; the tile then behaves as if
// nothing were running.
Orv::Jobs::RepeatableLatentJob* CraftingRecipeTile::RunningJob() const {
    OrvCore::JobHouse* house = House();
    return house ? dynamic_cast<Orv::Jobs::RepeatableLatentJob*>(house->GetCurrentJob()) : nullptr;
}

Engine::GameObject* CraftingRecipeTile::GetShowMeButton() const { return button ? button->gameObject() : nullptr; }

void CraftingRecipeTile::Populate(std::shared_ptr<CraftingRecipeTileData> recipe) {
    data = std::move(recipe);
    // The craft watch is left armed: it ends itself when its event or its request's reply comes,
    // even when the hub repopulated this tile in between. A countdown of the earlier look stops.
    StopRoutine(timer_);
    // Cleared with the routine, or OnEnable would restart the countdown of the earlier look.
    runUpdateTimer = false;
    if (!data) {
        return;
    }
    craftVerb = data->craftVerb;
    OrvCore::JobHouse* house = House();
    Orv::Jobs::RepeatableLatentJob* current = RunningJob();
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    // The look has to be set before SetBusy and ShowRunning below, as both read it. Without a
    // house the level counts as 0, which locks each recipe whose unlock level is above 0.
    look = DecideLook(data->unlockLevel, house ? house->Level : 0, data->DataID(), current, now);

    UIUtils::SetText(val_RecipeName, OrvCore::OrvLocalization::Get(data->recipeName));
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    if (resources && img_RecipeIcon && !data->iconPath.empty()) {
        resources->LoadOnDemandLooseTextureToImage(data->iconPath, img_RecipeIcon.Get(), {}, {}, false, true, {}, 0.25f);
    }
    // A reused tile may still show the blocks of its last look, so it goes back to the plain
    // display here; ShowRunning then swaps in the progress blocks when they are needed.
    UIUtils::SetShown(displayBlock, true);
    UIUtils::SetShown(inProgressBlock, false);
    UIUtils::SetShown(progressCompleteBlock, false);
    SetLock(look == Look::Locked);
    SetBusy(look == Look::Busy);
    UIUtils::SetShown(MaterialsBlock, look == Look::Available);
    if (look == Look::Locked) {
        const OrvCore::JobHouseData* row = house ? house->GetData() : nullptr;
        // The inner call fills in the house name for <val1>, and the outer one puts the unlock
        // level in place of <val2>.
        UIUtils::SetText(val_LockedRequirement,
                         CraftingHubScreen::Filled(CraftingHubScreen::Filled(OrvCore::OrvLocalization::Get("!!CITY_BUILDING_LEVEL_REQUIREMENT"), "<val1>",
                                         OrvCore::OrvLocalization::Get(row ? row->nm : std::string())),
                                 "<val2>", std::to_string(data->unlockLevel)));
    }
    if ((look == Look::Running || look == Look::Finished) && current) {
        ShowRunning(*current);
    }
    if (look == Look::Available) {
        PopulateMaterials();
    }
    Engine::Journey::Log("crafting tile " + data->DataID() + " " + LookName(look));
}

void CraftingRecipeTile::SetLock(bool isLocked) {
    UIUtils::SetShown(lockedBlock, isLocked);
    UIUtils::SetShown(lockedBG, isLocked);
}

void CraftingRecipeTile::SetBusy(bool isBusy) {
    // The lock wins over the grey state, so the two overlays are not shown together. This relies
    // on look having been set already.
    const bool busy = isBusy && look != Look::Locked;
    UIUtils::SetShown(grayedBlock, busy);
    UIUtils::SetShown(grayedBG, busy);
    UIUtils::SetText(val_ErrorMessage, "");
    // Transparent until a tap on a busy tile fades it in.
    if (Engine::CanvasGroup* group =
            val_ErrorMessage ? val_ErrorMessage->GetComponent<Engine::CanvasGroup>() : nullptr) {
        group->SetAlpha(0.0f);
    }
}

// Fills the progress side of the tile. It expects look to be Running or Finished and the job to be
// the one for this recipe.
void CraftingRecipeTile::ShowRunning(Orv::Jobs::RepeatableLatentJob& job) {
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    // The repeats come on top of the first run: repeats of 2 means 3 runs in all.
    const int total = job.repeats + 1;
    const int done = job.GetAllJobCompleteCount(now);
    const std::string verb = CraftingHubScreen::GetCraftingVerb(craftVerb);
    UIUtils::SetShown(displayBlock, false);
    UIUtils::SetShown(MaterialsBlock, false);
    CityFeature* city = City();
    // While the auto claimer is due to take the job, the minus, cancel and add buttons are
    // switched off below, so that a tap cannot change a job that is about to be claimed.
    const bool autoClaimed = job.IsClaimable(now) && city && city->AutoJobClaimer &&
                             city->AutoJobClaimer->IsAutoClaimType(job);
    // A finished job has nothing left to count down, so this path returns before the timer starts.
    if (look == Look::Finished) {
        UIUtils::SetShown(progressCompleteBlock, true);
        UIUtils::SetText(val_CraftedCount, verb + " " + std::to_string(done));
        return;
    }
    UIUtils::SetShown(inProgressBlock, true);
    // A reused tile may come from a repeat whose end greyed the finish button.
    if (finishNowButton) {
        finishNowButton->UpdateButtonInteractivity(true);
    }
    UIUtils::SetText(val_CraftingCount, CountText(verb, done, total));
    // Runs that have not begun yet. With 3 runs and none done, left is 2 and the minus button can
    // drop one; with 2 done, left is 0 and the only choice is to cancel the run in progress. One
    // of the two buttons is shown at a time.
    const int left = total - done - 1;
    UIUtils::SetShown(minusButton, left > 0);
    UIUtils::SetShown(cancelButton, left <= 0);
    UIUtils::SetInteractable(minusButton, !autoClaimed);
    UIUtils::SetInteractable(cancelButton, !autoClaimed);
    bool canAdd = !autoClaimed;
    const QFResourceData* resources = Economy::Resources();
    const OrvCore::LatentJobData* row = job.GetData();
    if (row && resources) {
        canAdd = canAdd && resources->CanAfford(row->GetCosts().value_or(CurrencyAmountMap{}));
    }
    if (craftVerb == int(CraftingHubScreen::CraftVerb::Train) && resources) {
        // Training needs a free weapon slot for the extra run. The runs already in the job count
        // as taken: 17 weapons and 2 runs in a space of 20 give 19, so one more fits, while 18
        // weapons give 20 and switch the button off. OnClickAdd makes the same test again at the
        // tap.
        canAdd = canAdd && int(resources->Weapons.size()) + total < resources->WeaponInventorySpace;
    }
    UIUtils::SetInteractable(addButton, canAdd);
    if (img_AddIcon) {
        img_AddIcon->SetColor(WithAlpha(img_AddIcon->color(), canAdd ? 1.0f : 0.5f));
    }
    const bool boost = dynamic_cast<Orv::Jobs::BoostJob*>(&job) != nullptr;
    UIUtils::SetShown(boostPipGrid, boost);
    if (boost) {
        const int runsLeft = total - done;
        // A boost replaces the count set above with one over the runs that are left: 3 left ends
        // in "1 / 3", and a last run shows no numbers.
        UIUtils::SetText(val_CraftingCount, OrvCore::OrvLocalization::Get("!!BOOSTING") +
                                                (runsLeft >= 2 ? " 1 / " + std::to_string(runsLeft) : std::string()));
        // Old pips go first, since each redraw adds one pip for each run left. The first pip
        // stands for the run in progress.
        UIUtils::DestroyChildren(boostPipGrid);
        for (int i = 0; pipTemplate && boostPipGrid && i < runsLeft; ++i) {
            auto* pip = Engine::Instantiate(pipTemplate.Get(), boostPipGrid.Get());
            pip->gameObject()->SetActive(true);
            pip->SetRunning(i == 0);
        }
    }
    StartUpdateTimer();
}

// Lists the costs of the recipe's own job data, not of a job running in the house. Earlier tiles
// are cleared before the data is checked, so a recipe without data ends with an empty grid.
void CraftingRecipeTile::PopulateMaterials() {
    UIUtils::DestroyChildren(MaterialTilesGrid);
    const OrvCore::LatentJobData* row = data && data->latentJob ? data->latentJob->GetData() : nullptr;
    if (!row) {
        Engine::Debug::LogWarning("Not Job Data!!!???");
        return;
    }
    // Remembers the last currency met, which is moved to the front after the loop: costs in the
    // order A, SoftCurrency, B show as SoftCurrency, A, B. With two currencies only the later one
    // moves, and with none the order stays.
    Engine::Transform* lastCurrency = nullptr;
    for (const auto& [id, amount] : row->GetCosts().value_or(CurrencyAmountMap{})) {
        if (!materialTemplate || !MaterialTilesGrid) {
            break;
        }
        auto* tile = Engine::Instantiate(materialTemplate.Get(), MaterialTilesGrid.Get());
        tile->gameObject()->SetActive(true);
        tile->Populate(id, CraftingMaterialTile::Owned(id), amount);
        if (CraftingMaterialTile::IsCraftingCurrency(id)) {
            lastCurrency = tile->transform();
        }
    }
    if (lastCurrency) {
        lastCurrency->SetAsFirstSibling();
    }
}

void CraftingRecipeTile::StartUpdateTimer() {
    // Set before the active check on purpose: a tile that is inactive now starts no routine, but
    // the flag lets OnEnable start it later.
    runUpdateTimer = true;
    if (isActiveAndEnabled()) {
        // Stopping the previous routine first keeps it to one countdown per tile, even when this
        // is called twice in a row.
        StopRoutine(timer_);
        timer_ = StartRoutine(UpdateTimer());
    }
}

void CraftingRecipeTile::OnEnable() {
    if (runUpdateTimer) {
        StartUpdateTimer();
    }
}

// Draws one frame of the countdown. Times and progress cover all runs of the job together, not
// just the active one. Craft jobs get a fill bar and perhaps a finish button, boosts get the pulse
// instead.
void CraftingRecipeTile::DrawTimer(Orv::Jobs::RepeatableLatentJob& job, Engine::DateTime now) {
    const std::uint32_t remaining = job.GetAllJobRemainingSeconds(now);
    const float progress = job.GetAllJobProgress(now);
    const bool craft = dynamic_cast<Orv::Jobs::CraftJob*>(&job) != nullptr;
    const bool boost = dynamic_cast<Orv::Jobs::BoostJob*>(&job) != nullptr;
    UIUtils::SetShown(progressFillPulse, boost);
    UIUtils::SetShown(progressFillRect, craft && progress > 0);
    if (craft && progress > 0 && progressFillRect && progressTrackRect) {
        // The width follows the track and the height is kept: progress 0.25 on a track 200 wide
        // gives a fill of 50.
        progressFillRect->SetSizeDelta(
            {progress * progressTrackRect->sizeDelta().x, progressFillRect->sizeDelta().y});
    }
    UIUtils::SetText(val_CraftingTimer, OrvCore::ScenicUtils::FormatSecondsToHMS(int(remaining)));
    const bool canFinish = craft && job.CanSpeedUp();
    UIUtils::SetShown(finishNowButton, canFinish);
    if (canFinish && finishNowButton) {
        const auto price = job.GetSpeedUpCosts(now);
        // The button shows the first entry of the price. With no price it keeps the one it had.
        if (price && !price->empty()) {
            finishNowButton->UpdateButtonPrice(price->front().first, price->front().second, false, true);
        }
    }
}

// Redraws once a frame until the job is gone, a new repeat begins or no time is left. It then
// hands a finished job to the auto claimer if that applies, waits for the claim, and refreshes the
// hub. The job is fetched anew after each wait because it may have been removed meanwhile.
Engine::Routine CraftingRecipeTile::UpdateTimer() {
    // Starts so high, and lastDone at -1, that the first pass cannot be mistaken for the start of
    // a new repeat.
    float lastActiveRemaining = float(INT_MAX);
    int lastDone = -1;
    std::uint32_t remaining = 0;
    do {
        Orv::Jobs::RepeatableLatentJob* job = RunningJob();
        if (!job || !data || job->DataID().value_or("") != data->DataID()) {
            // The job went away under the tile (claimed or cancelled elsewhere): the hub shows it.
            break;
        }
        const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
        const float activeRemaining = job->GetActiveJobProgress(now).remaining;
        // The next repeat has begun. The count is checked too: a clock that jumped over a whole
        // repeat (the game paused) can leave the new repeat's time below the last one seen.
        const int done = job->GetAllJobCompleteCount(now);
        // Remaining time that goes up, say from 1 to 600, marks a new repeat. The count covers the
        // jump: in runs of 600 seconds, going from 200 to 900 elapsed takes the remaining time
        // from 400 down to 300, yet done rises from 0 to 1. Leaving the loop leads to the hub
        // refresh, which brings the run count up to date.
        if (activeRemaining > lastActiveRemaining || (lastDone >= 0 && done != lastDone)) {
            break;
        }
        lastActiveRemaining = activeRemaining;
        lastDone = done;
        remaining = job->GetAllJobRemainingSeconds(now);
        DrawTimer(*job, now);
        co_await Engine::NextFrame{};
    } while (remaining > 0);
    // The countdown is over, so enabling the tile again must not restart it. The finish button
    // stays off until ShowRunning switches it on for a running job.
    runUpdateTimer = false;
    if (finishNowButton) {
        finishNowButton->UpdateButtonInteractivity(false);
    }

    CityFeature* city = City();
    Orv::Jobs::RepeatableLatentJob* job = RunningJob();
    OrvCore::JobHouse* house = House();
    // The loop also ends for a new repeat or a vanished job, so the job must be finished in full
    // before it is queued for claiming.
    if (job && house && city && city->AutoJobClaimer && city->AutoJobClaimer->IsAutoClaimType(*job) &&
        job->IsFinished(OrvCore::RJClockUtils::ServerTimeUtc())) {
        UIUtils::SetInteractable(cancelButton, false);
        UIUtils::SetInteractable(minusButton, false);
        UIUtils::SetInteractable(addButton, false);
        // The id is copied because the job itself may be gone while the loop below waits.
        const std::string jobUID = job->UniqueID().value_or("");
        city->AutoJobClaimer->EnqeueFinishedJob(*house, *job);
        // Holds the refresh back until the house no longer has the job, so that the hub is not
        // redrawn with a job still waiting to be claimed. It also ends when the house can no
        // longer be reached.
        while (true) {
            OrvCore::JobHouse* shown = House();
            if (!shown || !shown->GetJob(jobUID)) {
                break;
            }
            co_await Engine::NextFrame{};
        }
    }
    if (data) {
        if (CraftingHubScreen* hub = data->craftingHubScreen.Get()) {
            hub->Refresh();
        }
    }
}

// ---- taps and requests -------------------------------------------------------------------------------------

void CraftingRecipeTile::OnClickTile() {
    // Acts on the look of the last Populate, not on the state at the moment of the tap. Only the
    // finished case sends a request directly; an available recipe opens the craft popup.
    switch (look) {
    case Look::Locked:
    case Look::Running:
        return;
    case Look::Busy:
        // SetBusy left this text empty and transparent, so it is filled in before the tween makes
        // it visible.
        UIUtils::SetText(val_ErrorMessage, CraftingHubScreen::Filled(OrvCore::OrvLocalization::Get("!!CRAFT_BUSY"), "<val1>",
                                                   CraftingHubScreen::GetCraftingVerb(craftVerb)));
        if (showErrorMessageTween) {
            showErrorMessageTween->Play();
        }
        return;
    case Look::Finished:
        OnClickComplete();
        return;
    default:
        CraftingCraftPopup::Raise(data);
    }
}

// Common end of the tile's claim, speed-up, repeat count and cancel requests. The hub is refreshed
// after a refusal too, so the tiles go back to what the house really holds.
void CraftingRecipeTile::RefreshCallback(bool success) {
    // A refused request raises no craft event; nothing may answer a later one for it.
    craftWatch_.Disarm();
    if (!success) {
        Engine::Debug::LogWarning("crafting: the server refused the request for " + (data ? data->DataID() : std::string()));
    }
    if (data && data->craftingHubScreen) {
        data->craftingHubScreen->Refresh();
    }
}

void CraftingRecipeTile::OnClickComplete() {
    CityFeature* city = City();
    Orv::Jobs::RepeatableLatentJob* job = RunningJob();
    OrvCore::JobHouse* house = House();
    if (!city || !city->Server || !job || !house) {
        return;
    }
    // The reply or the craft event may come after the tile is destroyed. The callbacks hold this
    // reference and test it before they touch the tile.
    Engine::Ref<CraftingRecipeTile> self(this);
    // The verb is kept from the time of the request, because Populate may give the tile another
    // recipe, and so another craftVerb, before the event arrives.
    watchVerb_ = craftVerb;
    // Armed before the request goes out, so that an event arriving ahead of the reply is not
    // missed. RefreshCallback disarms it again.
    craftWatch_.Arm([self](const Orv::Jobs::CraftJobEvent& ev) {
        if (self) {
            self->OnCraftJobComplete(ev);
        }
    });
    city->Server->ClaimJob(house->UniqueID.value_or(""), job->UniqueID().value_or(""),
                           [self](bool success, const Engine::Json::Object*) {
                               if (self) {
                                   self->RefreshCallback(success);
                               }
                           });
}

void CraftingRecipeTile::OnCraftJobComplete(const Orv::Jobs::CraftJobEvent& ev) {
    Engine::Debug::Log("craft job complete: " + ev.ToString());
    CraftingResultsPopup::RaiseResults(ev, watchVerb_);
}

// Works out the price at the tap and passes it to the purchase step, which gets the speed-up
// request as a callback. Nothing is armed or sent until that callback runs.
void CraftingRecipeTile::OnClickFinishNow() {
    Orv::Jobs::RepeatableLatentJob* job = RunningJob();
    if (!job) {
        return;
    }
    const CityUpsellPopup::CostMap price =
        CityText::ToCostMap(job->GetSpeedUpCosts(OrvCore::RJClockUtils::ServerTimeUtc()).value_or(CurrencyAmountMap{}));
    Engine::Ref<CraftingRecipeTile> self(this);
    CityUpsellPopup::AttemptPurchase(
        [self] {
            // House and job are looked up again here, since the job may have ended or been
            // cancelled while the purchase was being settled. In that case no request is sent.
            CityFeature* city = City();
            Orv::Jobs::RepeatableLatentJob* running = self ? self->RunningJob() : nullptr;
            OrvCore::JobHouse* house = self ? self->House() : nullptr;
            if (!city || !city->Server || !running || !house) {
                return;
            }
            self->watchVerb_ = self->craftVerb;
            self->craftWatch_.Arm([self](const Orv::Jobs::CraftJobEvent& ev) {
                if (self) {
                    self->OnCraftJobComplete(ev);
                }
            });
            city->Server->SpeedUpJob(house->UniqueID.value_or(""), running->UniqueID().value_or(""),
                                     [self](bool success, const Engine::Json::Object*) {
                                         if (self) {
                                             self->RefreshCallback(success);
                                         }
                                     });
        },
        price, false, 0, false);
}

void CraftingRecipeTile::OnClickAdd() {
    CityFeature* city = City();
    Orv::Jobs::RepeatableLatentJob* job = RunningJob();
    OrvCore::JobHouse* house = House();
    if (!city || !city->Server || !job || !house) {
        return;
    }
    const int done = job->GetAllJobCompleteCount(OrvCore::RJClockUtils::ServerTimeUtc());
    if (craftVerb == int(CraftingHubScreen::CraftVerb::Train)) {
        const QFResourceData* resources = Economy::Resources();
        // The job's runs are counted as repeats + 1 and must leave a free slot: 18 weapons and
        // repeats of 1 fill a space of 20, so the upsell popup opens instead of the request.
        if (resources && int(resources->Weapons.size()) + job->repeats + 1 >= resources->WeaponInventorySpace) {
            Engine::Ref<CraftingRecipeTile> self(this);
            CityUpsellPopup::RaiseUpsellOverLimitPopup(CityUpsellPopup::infoOverLimitIDCrew, -1, [self] {
                if (self) {
                    // Starts over from the top rather than sending the request, so the job, the
                    // weapon space and the queue limit are all tested afresh.
                    self->OnClickAdd();
                }
            });
            return;
        }
    }
    if (!CanQueueMore(job->repeats, done, job->RepeatMax())) {
        Engine::Debug::LogError("crafting: the queue is at its maximum of " + std::to_string(job->RepeatMax()));
        return;
    }
    Engine::Ref<CraftingRecipeTile> self(this);
    // The request carries the new repeat count itself, not a difference: repeats of 2 are sent as
    // 3, which makes 4 runs in all.
    city->Server->SetJobRepeatCount(house->UniqueID.value_or(""), job->UniqueID().value_or(""), job->repeats + 1,
                                    [self](bool success, const Engine::Json::Object*) {
                                        if (self) {
                                            self->RefreshCallback(success);
                                        }
                                    },
                                    true);
}

void CraftingRecipeTile::OnClickSubtract() {
    CityFeature* city = City();
    Orv::Jobs::RepeatableLatentJob* job = RunningJob();
    OrvCore::JobHouse* house = House();
    if (!city || !city->Server || !job || !house) {
        return;
    }
    // Runs already complete are passed in along with the repeats, because only a run that has not
    // begun can be taken off the queue. The run in progress is ended through OnClickCancel
    // instead.
    if (!CanQueueLess(job->repeats, job->GetAllJobCompleteCount(OrvCore::RJClockUtils::ServerTimeUtc()))) {
        Engine::Debug::LogError("crafting: no queued run to remove");
        return;
    }
    Engine::Ref<CraftingRecipeTile> self(this);
    // As in OnClickAdd the count is absolute: repeats of 2 are sent as 1, which leaves 2 runs in
    // all.
    city->Server->SetJobRepeatCount(house->UniqueID.value_or(""), job->UniqueID().value_or(""), job->repeats - 1,
                                    [self](bool success, const Engine::Json::Object*) {
                                        if (self) {
                                            self->RefreshCallback(success);
                                        }
                                    },
                                    true);
}

// Asks before cancelling, and does nothing when there is no popup controller to ask with.
void CraftingRecipeTile::OnClickCancel() {
    if (!OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    const std::string verb = CraftingHubScreen::GetCraftingVerb(craftVerb);
    const std::string title = CraftingHubScreen::Filled(OrvCore::OrvLocalization::Get("!!CRAFT_CANCEL_TITLE"), "<val1>", verb);
    const std::string body = CraftingHubScreen::Filled(OrvCore::OrvLocalization::Get("!!CRAFT_CANCEL_DESC"), "<val1>", verb);
    Engine::Ref<CraftingRecipeTile> self(this);
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        title, body,
        [self](auto&&...) {
            // The prompt may stay open for a while, so the job is fetched when the player
            // confirms. If it has gone by then, nothing is sent. Declining runs an empty callback
            // and leaves the job alone.
            CityFeature* city = City();
            Orv::Jobs::RepeatableLatentJob* job = self ? self->RunningJob() : nullptr;
            OrvCore::JobHouse* house = self ? self->House() : nullptr;
            if (!city || !city->Server || !job || !house) {
                return;
            }
            city->Server->CancelJob(house->UniqueID.value_or(""), job->UniqueID().value_or(""),
                                    [self](bool success, const Engine::Json::Object*) {
                                        if (self) {
                                            self->RefreshCallback(success);
                                        }
                                    });
        },
        [](auto&&...) {}, title, OrvCore::OrvLocalization::Get("!!BUTTON_DO_NOT_CANCEL"));
}

// Ends a watch that is still armed, so that a later craft event is not delivered on behalf of a
// tile that no longer exists.
void CraftingRecipeTile::OnDestroy() { craftWatch_.Disarm(); }
