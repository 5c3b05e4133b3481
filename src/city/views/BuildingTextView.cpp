/*
 * Runs the label that floats over a city building: its name, level, progress bar, resource bubble
 * and vignette. Setup ties it to a building and a house id, LateUpdate keeps it over the building
 * on screen, and OrvUpdate refreshes the bar and bubble from the house's current job. Taps become
 * claims or speed-ups sent to the city server, and the callbacks hold a Ref to the label because
 * it may be gone when they run. A produce claim saves its figures before the request for the
 * flying icons, while a craft claim shows its results from the craft event.
 */
#include "city/views/BuildingTextView.h"

#include <algorithm>

#include "city/CityFeature.h"
#include "city/CityParamsDataManager.h"
#include "city/CityUpsellPopup.h"
#include "city/JobHouseAutoClaimer.h"
#include "city/crafting/CraftingHubScreen.h"
#include "city/crafting/CraftingSidePopups.h"
#include "city/jobs/JobTypes.h"
#include "city/views/BuildingManager.h"
#include "city/views/CityCamController.h"
#include "city/views/CityText.h"
#include "city/views/CityView.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/BottomMenuController.h"
#include "navigation/ResourceCounterBar.h"
#include "navigation/TopMenuController.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/ToastController.h"

using Orv::GameFeatures::CityFeature;
using OrvCore::eJobHouseState;

namespace {
// The resource bubble's button calls it by name.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<BuildingTextView>("OnClickCollectNow", &BuildingTextView::OnClickCollectNow);
    return true;
}();

CityFeature* City() {
    return CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
}
} // namespace

// Looks the job up afresh on each call and returns null without a city, house or job. Use the
// pointer at once and do not keep it across a server request, since a reply can replace the
// house's jobs.
Orv::Jobs::LatentJob* BuildingTextView::GetCurrentJob() const {
    CityFeature* city = City();
    const OrvCore::JobHouse* house = city ? city->city.jobHouses.GetJobHouse(UniqueId) : nullptr;
    return house ? house->GetCurrentJob() : nullptr;
}

void BuildingTextView::Setup(Engine::GameObject* tracker, const std::string& nameKey, eJobHouseState state,
                             const std::string& uniqueId) {
    // The order matters: FollowBuilding reads ViewParent, and UpdateBarsAndButtons reads UniqueId
    // and BuildingState, so these are set before the calls that need them.
    ViewParent.Reset(tracker);
    FollowBuilding();
    UniqueId = uniqueId;
    BuildingState = state;
    UIUtils::SetText(NameLabel, OrvCore::OrvLocalization::Get(nameKey));
    CityFeature* city = City();
    const OrvCore::JobHouse* house = city ? city->city.jobHouses.GetJobHouse(uniqueId) : nullptr;
    const int level = house ? house->Level : 1;
    UIUtils::SetText(LevelLabel, std::to_string(level));
    // The level goes first because UpdateBarsAndButtons may show the progress bar, which hides the
    // level again. A house at level 0 shows no number; a missing house counts as level 1.
    ToggleLevel(level >= 1 && state != eJobHouseState::JOBHOUSESTATE_LOCKED);
    UpdateBarsAndButtons();
    gameObject()->name = "BuildingText_" + BuildingManager::GetBuildingIdForBuilding(uniqueId).value_or("");
    currentTipState = ResourceTipState::None;
}

// The anchors follow the zoom on each call, while the bar and bubble are evaluated again only when
// the caller reports job progress. The first flag is ignored.
void BuildingTextView::OrvUpdate(bool, bool refreshFromJobProgress) {
    if (refreshFromJobProgress) {
        UpdateBarsAndButtons();
        UpdateClaimableResource(false);
    }
    UpdateAnchorsBasedOnZoom();
}

void BuildingTextView::UpdateAnchorsBasedOnZoom() {
    // The first pass only records the resting positions. Later ones are computed from these and
    // not from the current position, so repeated zooming does not add up.
    if (initialAnchorHeadPos == Engine::Vector3{} || !initialSizesSet) {
        const bool hq = BuildingManager::GetBuildingIdForBuilding(UniqueId).value_or("") == "BLD_HQ";
        const Engine::Ref<Engine::Transform>& right = hq ? AnchorRightHQ : AnchorRight;
        const Engine::Ref<Engine::Transform>& head = hq ? AnchorHeadHQ : AnchorHead;
        if (right) {
            initialAnchorRightPos = right->localPosition();
        }
        if (head) {
            initialAnchorHeadPos = head->localPosition();
        }
        initialSizesSet = true;
        return;
    }
    const Engine::Camera* camera =
        CityCamController::HasInstance() ? CityCamController::Instance()->CityCamWorld.Get() : nullptr;
    // An unchanged zoom needs no work, and comparing the floats exactly is enough because the
    // stored value is a plain copy of the camera's.
    if (!camera || camera->orthographicSize == lastKnownOrthoSize) {
        return;
    }
    lastKnownOrthoSize = camera->orthographicSize;
    // Maps the camera size to the curve's input: 30 gives 0, 40 gives 0.5 and 50 gives 1. The
    // curve's result then blends from the resting layout at 0 to the one multiplied by zoomFactor
    // at 1.
    const float c = zoomAdjustCurve.Evaluate((lastKnownOrthoSize - 30) / 20);
    if (AnchorRight) {
        AnchorRight->SetLocalPosition(
            Engine::Vector3::Lerp(initialAnchorRightPos, initialAnchorRightPos * zoomFactor, c));
    }
    if (AnchorHead) {
        AnchorHead->SetLocalPosition(
            Engine::Vector3::Lerp(initialAnchorHeadPos, initialAnchorHeadPos * zoomFactor, c));
    }
    if (VignetteScaleOffset) {
        const float scale = Engine::Mathf::Lerp(1.0f, zoomFactor, c);
        VignetteScaleOffset->SetLocalScale({scale, scale, 1});
    }
}

// Projects the building's world position into the UI and keeps the label's own z. stopUpdate
// freezes the label where it stands.
void BuildingTextView::FollowBuilding() {
    if (!ViewParent || stopUpdate || !CityCamController::HasInstance()) {
        return;
    }
    const Engine::Vector3 at = CityCamController::Instance()->GetProjectedUIPos(ViewParent->transform()->position());
    // Over the building on screen, in the canvas's own plane.
    transform()->SetPosition({at.x, at.y, transform()->position().z});
}

void BuildingTextView::LateUpdate() { FollowBuilding(); }

void BuildingTextView::ToggleLevel(bool enable) { UIUtils::SetShown(LevelParent, enable); }

// Level and progress bar are not shown together: showing the bar hides the level. Hiding the bar
// does not touch the level.
void BuildingTextView::ToggleProgressBar(bool enable) {
    UIUtils::SetShown(ProgressBarParent, enable);
    if (enable && LevelParent && LevelParent->activeSelf()) {
        ToggleLevel(false);
    }
}

bool BuildingTextView::IsProgressBarShown() const { return ProgressBarParent && ProgressBarParent->activeSelf(); }

void BuildingTextView::UpdateBarsAndButtons() {
    Orv::Jobs::LatentJob* job = GetCurrentJob();
    const auto* craft = dynamic_cast<const Orv::Jobs::CraftJob*>(job);
    const auto* boost = dynamic_cast<const Orv::Jobs::BoostJob*>(job);
    // The bar is for upgrades, crafts and boosts. Any other job, or none, hides it here and
    // returns, so it does not reach the auto-claim step at the end either.
    const bool applies = job && (BuildingState == eJobHouseState::JOBHOUSESTATE_UPGRADING || craft || boost);
    if (!applies) {
        ToggleProgressBar(false);
        fillRatio_ = 0;
        return;
    }
    const Orv::Jobs::Time now = clockOverride;
    const auto* repeatable = dynamic_cast<const Orv::Jobs::RepeatableLatentJob*>(job);
    // For a boost the time left is the total over all its repeats; for other jobs it starts as the
    // current run's and is replaced below if the job is repeatable.
    std::uint32_t remaining = boost ? boost->GetAllJobRemainingSeconds(now) : job->GetRemainingSeconds(now);
    const bool finished = repeatable && job->IsFinished(now);
    // A repeatable job that is not finished counts as running even when its current run has 0
    // seconds left, so the bar does not blink out between repeats.
    const bool runs = remaining > 0 || (repeatable && !finished);
    if (runs) {
        // The icon is chosen only when the bar appears or another job type takes over, because
        // choosing it can start a texture load that should not be repeated at each refresh.
        if (!IsProgressBarShown() || ShowingJobID != job->DataID()) {
            ChooseProgressIcon(*job, craft || boost);
            ShowingJobID = job->DataID();
        }
        UIUtils::SetShown(progressFillPulse, boost != nullptr);
        // A boost has no filling bar: the fill stays at 0, the pulse is shown and the timer alone
        // tells the time left.
        if (boost) {
            fillRatio_ = 0;
        } else if (repeatable) {
            // Bar and timer cover the whole batch of repeats here, not just the current one.
            fillRatio_ = repeatable->GetAllJobProgress(now);
            remaining = repeatable->GetAllJobRemainingSeconds(now);
        } else {
            fillRatio_ = job->GetProgress(now);
        }
        fillRatio_ = std::clamp(fillRatio_, 0.0f, 1.0f);
        if (progressFillRect && progressTrackRect) {
            // The fill is drawn by width alone: on a track 200 wide, a ratio of 0.25 makes it 50
            // wide, with its height unchanged.
            progressFillRect->SetSizeDelta({progressTrackRect->sizeDelta().x * fillRatio_, progressFillRect->sizeDelta().y});
        }
        UIUtils::SetText(TimerLabel, OrvCore::ScenicUtils::FormatSecondsToHMS(int(remaining)));
        ToggleProgressBar(true);
        return;
    }
    // From here the job has run out. A finished upgrade keeps a full bar marked as completed while
    // it waits to be claimed; a finished craft or boost loses its bar.
    if (BuildingState == eJobHouseState::JOBHOUSESTATE_UPGRADING) {
        fillRatio_ = 1;
        if (progressFillRect && progressTrackRect) {
            progressFillRect->SetSizeDelta({progressTrackRect->sizeDelta().x, progressFillRect->sizeDelta().y});
        }
        UIUtils::SetText(TimerLabel, Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!COMPLETED")));
        ToggleProgressBar(true);
    } else {
        ToggleProgressBar(false);
    }
    CityFeature* city = City();
    // Reached at each refresh while the ended job is still the house's current one, so the claimer
    // can be handed the same job more than once.
    if (city && city->AutoJobClaimer && city->AutoJobClaimer->IsAutoClaimType(*job)) {
        if (const OrvCore::JobHouse* house = city->city.jobHouses.GetJobHouse(UniqueId)) {
            city->AutoJobClaimer->EnqeueFinishedJob(*house, *job);
        }
    }
}

// An upgrade shows the building's own sprite. A craft or boost goes by the building: three
// crafting buildings have fixed sprites, and the rest load the texture named in the job's data
// row. With no row or an empty name the icon stays as it was.
void BuildingTextView::ChooseProgressIcon(const Orv::Jobs::LatentJob& job, bool craftOrBoost) {
    if (!ProgressIcon) {
        return;
    }
    if (!craftOrBoost) {
        ProgressIcon->SetSprite(BuildingSprite);
        return;
    }
    CityFeature* city = City();
    const OrvCore::JobHouse* house = city ? city->city.jobHouses.GetJobHouse(UniqueId) : nullptr;
    const std::string building = house ? house->DataID.value_or("") : std::string();
    if (building == "BLD_Crafting_Crew") {
        ProgressIcon->SetSprite(TrainingSprite);
    } else if (building == "BLD_Crafting_Consumable") {
        ProgressIcon->SetSprite(CraftingSprite);
    } else if (building == "BLD_Crafting_VehicleShard") {
        ProgressIcon->SetSprite(ForgingSprite);
    } else if (const OrvCore::LatentJobData* row = job.GetData(); row && !row->di.empty()) {
        if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
            resources->LoadOnDemandLooseTextureToImage(row->di, ProgressIcon.Get(), {}, {}, false, true, {},
                                                       0.1f, true);
        }
    }
}

namespace {

bool Playing(const Engine::Ref<UITweenController>& tween) { return tween && tween->AnyTweenPlaying(); }

// Without a tween the follow-up runs at once, so a label that lacks an animation still goes
// through the same steps.
void Play(const Engine::Ref<UITweenController>& tween, std::function<void()> then = {}) {
    if (tween) {
        UITweenController::PlayThen(tween.Get(), tween.Get(), std::move(then));
    } else if (then) {
        then();
    }
}

// Applies only while the tutorial is unfinished and the saved flag asks for it. Without a player
// or player data the tip is not held back.
bool HideTipForFirstRun() {
    if (TutorialHooks::IsFTUEComplete()) {
        return false;
    }
    const PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    return player && player->SaveData.PlayerData && player->SaveData.PlayerData->FTUEHideResourceTip;
}

} // namespace

void BuildingTextView::UpdateClaimableResource(bool forceHide) {
    // The first evaluation after a claim is skipped: the claim's reply is still on its way.
    tipClaimCooldownTime = std::max(tipClaimCooldownTime + 1, tipClaimCooldownTimeMax);
    const Orv::Jobs::LatentJob* job = GetCurrentJob();
    const auto* produce = dynamic_cast<const Orv::Jobs::ProduceJob*>(job);
    const auto* craft = dynamic_cast<const Orv::Jobs::CraftJob*>(job);
    if (!forceHide && !produce && !craft) {
        if (lastKnownTipState != ResourceTipState::None) {
            // The label's job no longer yields a tip, so one that may still be up is taken down.
            // This inner call advances the cooldown a second time, which lets the hide through
            // even straight after a claim.
            UpdateClaimableResource(true);
        }
        return;
    }
    // A counter below the limit was lifted to the limit itself, which is still refused here; the
    // next call makes it one more and passes. With a limit of 3, a counter of 0 goes to 3 and then
    // to 4. During a tip tween the evaluation is dropped too, and as the remembered state is
    // unchanged, a later refresh picks the change up.
    if (tipClaimCooldownTime <= tipClaimCooldownTimeMax || Playing(ShowResourceTipTween) ||
        Playing(HideResourceTipTween)) {
        return;
    }
    // A menu open on any building counts, not only this label's own.
    const bool menuShown = isMenuOpen || (CityView::HasInstance() && CityView::Instance()->BuildingMenuObj);
    // A forced hide is recorded as Hide, so the state remembered below matches the hidden tip
    // instead of the last evaluated one.
    if (forceHide) {
        currentTipState = ResourceTipState::Hide;
    } else if (produce) {
        const float progress = produce->GetProgress(clockOverride);
        const float cap = CityParamsDataManager::HasInstance()
                              ? CityParamsDataManager::Instance().ClaimCapPercentToCollectID / 100.0f
                              : 0.0f;
        // With a cap setting of 25, progress of 0.2 hides the tip, 0.3 shows it and 1 highlights
        // it. Testing for full progress as well keeps a finished production visible even with a
        // cap of 100. Without the parameters the cap is 0 and anything above zero shows.
        if (menuShown || (progress < 1 && progress <= cap)) {
            currentTipState = ResourceTipState::Hide;
        } else {
            currentTipState = progress >= 1 ? ResourceTipState::ShowHighlighted : ResourceTipState::Show;
        }
    } else {
        currentTipState = ResourceTipState::Hide;
        if (craft->IsClaimable(clockOverride)) {
            currentTipState = ResourceTipState::Show;
            if (stackSpawner) {
                stackSpawner->gameObject()->SetActive(true);
                // The number of finished repeats is passed only for a batch of two or more; a
                // single craft passes -1 instead.
                stackSpawner->SetCount(craft->RepeatCount() >= 2 ? craft->GetAllJobCompleteCount(clockOverride) : -1, false);
            }
        } else if (stackSpawner) {
            stackSpawner->SetCount(0, false);
        }
    }
    if (forceHide || HideTipForFirstRun()) {
        Play(HideResourceTipTween);
        UIUtils::SetShown(resourceRoot, false);
        lastKnownTipState = currentTipState;
        return;
    }
    // Nothing changed since the last evaluation, so the tweens are not started again at each
    // refresh. None never counts as a match, which lets the first evaluation through.
    if (lastKnownTipState != ResourceTipState::None && lastKnownTipState == currentTipState) {
        return;
    }
    lastKnownTipState = currentTipState;
    // Hide is acted on, not only recorded: an open menu or production under the cap would
    // otherwise leave a shown tip standing.
    if (currentTipState == ResourceTipState::Hide) {
        UIUtils::SetShown(resourceRoot, false);
        return;
    }
    // A changed tip goes out first and comes back with its icon.
    Engine::Ref<BuildingTextView> self(this);
    // The tween may end after the label is destroyed, so the callback tests a Ref instead of
    // capturing this.
    Play(HideResourceTipTween, [self] {
        if (self) {
            self->TipResourceIconLoaded();
        }
    });
}

void BuildingTextView::TipResourceIconLoaded() {
    // The bubble has to be active before its tween starts, as hiding leaves the root inactive.
    UIUtils::SetShown(resourceRoot, true);
    Play(ShowResourceTipTween);
}

Engine::Button* BuildingTextView::ResourceButton() const {
    return resourceRoot ? resourceRoot->GetComponentInChildren<Engine::Button>(true) : nullptr;
}

// ---- name and vignette ---------------------------------------------------------------------------------

void BuildingTextView::ToggleName(bool enable) {
    Engine::Ref<BuildingTextView> self(this);
    if (enable && !isNameShown) {
        UIUtils::SetShown(NameLabel ? NameLabel->gameObject() : nullptr, true);
        // The name label is switched on before its show tween and off only after its hide tween,
        // so both animations can be seen. isNameShown changes when a tween ends, not when it
        // starts.
        Play(ShowNameTween, [self] {
            if (self) {
                self->isNameShown = true;
            }
        });
    } else if (!enable && isNameShown) {
        Play(HideNameTween, [self] {
            if (self) {
                self->isNameShown = false;
                UIUtils::SetShown(self->NameLabel ? self->NameLabel->gameObject() : nullptr, false);
            }
        });
    }
}

bool BuildingTextView::isVignetteShown() const {
    // Read from the canvas group itself and not from a flag, so a vignette that is still fading
    // counts as shown.
    return vignetteCancasGroup && vignetteCancasGroup->gameObject()->activeInHierarchy() && vignetteCancasGroup->alpha() > 0;
}

void BuildingTextView::ToggleVignette(bool enable, bool isHQ) {
    if (enable && !isVignetteShown()) {
        if (vignetteRoot) {
            // The headquarters gets a vignette half again as large. The scale is set just before
            // showing, so it does not jump while the vignette is visible.
            const float scale = isHQ ? 1.5f : 1.0f;
            vignetteRoot->transform()->SetLocalScale({scale, scale, 1});
        }
        Play(ShowVignetteTween);
    } else if (!enable && isVignetteShown()) {
        Play(HideVignetteTween);
    }
}

// ---- collecting ----------------------------------------------------------------------------------------------

void BuildingTextView::OnClickCollectNow() {
    if (BuildingState == eJobHouseState::JOBHOUSESTATE_UPGRADING) {
        // During an upgrade the same button finishes it, but with purchases off: a tap here goes
        // through only when finishing costs nothing.
        OnFinishClicked(false);
        return;
    }
    QFResourceData* resources = Economy::Resources();
    // A full store stops the tap before any request is sent, with an error tween and a toast. The
    // check is skipped while no currency is known yet; a produce claim below sets it.
    if (currency && resources && resources->IsCurrencyAtCapacity(*currency)) {
        Play(ResourceTipErrorTween);
        const CurrencyData* row = CurrencyDataManager::Instance().GetData(*currency, true);
        std::string text = OrvCore::OrvLocalization::Get("!!CITY_STORAGE_FULL");
        // The six characters of the placeholder give way to the currency's name, or to its id
        // without a data row. A translation that lacks the placeholder is shown as it is.
        if (const std::size_t at = text.find("<val1>"); at != std::string::npos) {
            text.replace(at, 6, row ? row->CurrencyName() : *currency);
        }
        OrvCore::ToastController::ShowSimpleTextWithODLIcon(text, row ? row->IconTexture() : std::string(), "", true);
        return;
    }
    Orv::Jobs::LatentJob* job = GetCurrentJob();
    if (!job) {
        return;
    }
    if (auto* produce = dynamic_cast<Orv::Jobs::ProduceJob*>(job)) {
        CityFeature* city = City();
        if (!produce->IsClaimable(clockOverride) || !city || !city->Server) {
            return;
        }
        // Progress, reward and balance are read before the request, because the reply may replace
        // this job and change the balance. CollectCallback works from these saved values alone.
        collectedProgress = produce->GetProgress(clockOverride);
        const CurrencyAmount reward = produce->GetProratedRewards(clockOverride);
        collectedCount = reward.amount;
        currency = reward.itemID;
        startingCollectCount = resources ? resources->GetCurrencyAmount(reward.itemID) : 0;
        Engine::Ref<BuildingTextView> self(this);
        city->Server->ClaimJob(UniqueId, produce->UniqueID().value_or(""),
                               [self](bool success, const Engine::Json::Object* reply) {
                                   if (self) {
                                       self->CollectCallback(success, reply);
                                   }
                               });
        return;
    }
    if (dynamic_cast<Orv::Jobs::CraftJob*>(job)) {
        OnClickComplete();
    }
}

void BuildingTextView::CollectCallback(bool success, const Engine::Json::Object*) {
    if (!success) {
        return;
    }
    // A refused claim has already returned, so the label is marked as claimed only after a
    // success.
    MarkResourceClaimed();
    if (!currency) {
        return;
    }
    // Maps the currency to its counter in the top menu and its sound. A currency not listed here
    // has neither and takes the inventory route further down.
    std::optional<TopMenuController::Bar> bar;
    OrvCore::OrvSoundPlayer::Clip sound;
    if (*currency == "HardCurrency") {
        bar = TopMenuController::HC;
        sound = collectCurrencySound;
    } else if (*currency == "SoftCurrency") {
        bar = TopMenuController::SC;
        sound = collectCurrencySound;
    } else if (*currency == "SoftCurrency_Oil") {
        bar = TopMenuController::SCO;
        sound = collectOilSound;
    } else if (*currency == "SoftCurrency_Supply") {
        bar = TopMenuController::TVW;
        sound = collectSupplySound;
    }
    if (sound) {
        // One shot at pitch 1, fully spatial, at most 20 at once.
        OrvCore::OrvSoundPlayer::PlaySound(sound, true, false, false, 1.0f, 20, 1.0f);
    }
    ResourceCounterBar* counter = bar && TopMenuController::HasInstance()
                                      ? TopMenuController::Instance()->ResourceBars[std::size_t(*bar)].Get()
                                      : nullptr;
    Engine::Ref<BuildingTextView> self(this);
    auto done = [self] {
        if (self) {
            self->CollectingComplete();
        }
    };
    Engine::GameObject* source = ViewParent ? ViewParent.Get() : gameObject();
    // The icons fly to the counter only if it is on screen; otherwise they go to the inventory
    // button of the bottom menu.
    if (counter && counter->gameObject()->activeInHierarchy()) {
        // The last number grows with progress, in tenths rounded up: 0.35 gives 4 and a full
        // production 10.
        counter->TriggerFlyIcons(source, startingCollectCount, std::to_string(collectedCount),
                                 int(std::ceil(collectedProgress * 10)), done);
        return;
    }
    if (BottomMenuController::HasInstance()) {
        // On this route the number follows the amount, held between 1 and 10: 3 stays 3 and 25
        // becomes 10.
        BottomMenuController::Instance()->StartFlyIcon(MenuType::Inventory, *currency, source, startingCollectCount,
                                                       std::to_string(collectedCount),
                                                       int(std::ceil(std::clamp(collectedCount, 1, 10))), done);
    }
    if (collectSupplySound) {
        OrvCore::OrvSoundPlayer::PlaySound(collectSupplySound, true, false, false, 1.0f, 20, 1.0f);
    }
}

// ---- crafts ----------------------------------------------------------------------------------------------------

void BuildingTextView::OnClickComplete() {
    CityFeature* city = City();
    Orv::Jobs::LatentJob* job = GetCurrentJob();
    if (!city || !city->Server || !job) {
        return;
    }
    Engine::Ref<BuildingTextView> self(this);
    // The watch is armed before the claim is sent because the craft event arrives ahead of the
    // reply; armed in the reply, it would miss it.
    craftWatch_.Arm([self](const Orv::Jobs::CraftJobEvent& ev) {
        if (self) {
            self->OnCraftJobComplete(ev);
        }
    });
    city->Server->ClaimJob(UniqueId, job->UniqueID().value_or(""), [self](bool, const Engine::Json::Object*) {
        // The claim's event came before its reply; a refused claim raises none, and a later
        // event belongs to another screen's request.
        if (self) {
            self->craftWatch_.Disarm();
        }
    });
}

void BuildingTextView::OnCraftJobComplete(const Orv::Jobs::CraftJobEvent& ev) {
    Engine::Debug::Log("craft job complete: " + ev.ToString());
    // Without a first reward there is nothing to show. That reward alone decides the verb for the
    // whole popup, even when the job gave several.
    if (ev.rewardsWithTier.empty() || !ev.rewardsWithTier.front().first) {
        return;
    }
    const auto verb = CraftingHubScreen::GetCraftVerbFromReward(ev.rewardsWithTier.front().first.get());
    CraftingResultsPopup::RaiseResults(ev, int(verb));
}

// Ends the watch with the label, in case the claim's reply has not come by then.
void BuildingTextView::OnDestroy() { craftWatch_.Disarm(); }

// Takes the job's id and not a pointer, because the upsell popup may call this much later, when
// the job object could have been replaced.
void BuildingTextView::SendSpeedUp(const std::string& jobUID) const {
    if (CityFeature* city = City(); city && city->Server) {
        city->Server->SpeedUpJob(UniqueId, jobUID, nullptr);
    }
}

// Finishes a running or ended upgrade. True means the tap was dealt with, by a claim, a speed-up
// or the upsell popup; false means there was no upgrade job, no price, or a cost the caller did
// not allow.
bool BuildingTextView::OnFinishClicked(bool isPurchaseAllowed) {
    CityFeature* city = City();
    Orv::Jobs::LatentJob* job =
        BuildingState == eJobHouseState::JOBHOUSESTATE_UPGRADING ? GetCurrentJob() : nullptr;
    if (!city || !job) {
        return false;
    }
    const std::optional<CurrencyAmountMap> costs = job->GetSpeedUpCosts(clockOverride);
    if (!costs) {
        // A job row without a speed-up price: nothing to offer, nothing to send.
        Engine::Debug::LogWarning("city label: no speed-up price for " + job->DataID().value_or(""));
        return false;
    }
    const std::string jobUID = job->UniqueID().value_or("");
    // Free means that no currency asks for 1 or more. An empty price list is free as well, since
    // all_of is true for an empty range; a missing list was turned away above.
    const bool free =
        std::all_of(costs->begin(), costs->end(), [](const auto& entry) { return entry.second < 1; });
    if (free) {
        MarkResourceClaimed();
        if (job->IsFinished(clockOverride)) {
            // An ended build is claimed; the house's current job goes with it.
            if (city->Server) {
                city->Server->ClaimJob(UniqueId, "", nullptr);
            }
        } else {
            // The upgrade still has time left but costs nothing to finish, so it is sped up
            // instead of claimed.
            SendSpeedUp(jobUID);
        }
        return true;
    }
    if (!isPurchaseAllowed) {
        return false;
    }
    QFResourceData* resources = Economy::Resources();
    for (const auto& [currencyID, amount] : *costs) {
        // The first currency that falls short opens the popup and ends the loop. The popup gets
        // the full price, not the gap: with a price of 50 and a balance of 30 it is raised for 50.
        // Missing resource data counts as falling short.
        if (!resources || resources->GetCurrencyAmount(currencyID) < amount) {
            Engine::Ref<BuildingTextView> self(this);
            CityUpsellPopup::RaiseUpsellPopup(currencyID, amount, [self, jobUID] {
                if (self) {
                    self->SendSpeedUp(jobUID);
                }
            });
            return true;
        }
    }
    // Reached only when the balance covers each currency in the price.
    SendSpeedUp(jobUID);
    return true;
}
