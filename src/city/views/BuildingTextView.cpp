#include "city/views/BuildingTextView.h"

#include <algorithm>
#include <cctype>

#include "city/CityFeature.h"
#include "city/CityParamsDataManager.h"
#include "city/CityUpsellPopup.h"
#include "city/JobHouseAutoClaimer.h"
#include "city/jobs/JobTypes.h"
#include "city/views/BuildingManager.h"
#include "city/views/CityView.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "ui/lists/UIUtils.h"

using Orv::GameFeatures::CityFeature;
using OrvCore::eJobHouseState;

namespace {
CityFeature* City() { return CityFeature::HasInstance() ? CityFeature::Instance() : nullptr; }

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}
} // namespace

Orv::Jobs::LatentJob* BuildingTextView::GetCurrentJob() const {
    CityFeature* city = City();
    const OrvCore::JobHouse* house = city ? city->city.jobHouses.GetJobHouse(UniqueId) : nullptr;
    return house ? house->GetCurrentJob() : nullptr;
}

void BuildingTextView::Setup(Engine::GameObject* tracker, const std::string& nameKey, eJobHouseState state,
                             const std::string& uniqueId) {
    ViewParent.Reset(tracker);
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform()); rect && tracker) {
        rect->SetAnchoredPosition(CityView::LabelPosition(tracker->transform()->position()));
    }
    UniqueId = uniqueId;
    BuildingState = state;
    UIUtils::SetText(NameLabel, OrvCore::OrvLocalization::Get(nameKey));
    CityFeature* city = City();
    const OrvCore::JobHouse* house = city ? city->city.jobHouses.GetJobHouse(uniqueId) : nullptr;
    const int level = house ? house->Level : 1;
    UIUtils::SetText(LevelLabel, std::to_string(level));
    ToggleLevel(level >= 1 && state != eJobHouseState::JOBHOUSESTATE_LOCKED);
    UpdateBarsAndButtons();
    gameObject()->name = "BuildingText_" + BuildingManager::GetBuildingIdForBuilding(uniqueId).value_or("");
    currentTipState = ResourceTipState::None;
}

void BuildingTextView::OrvUpdate(bool, bool refreshFromJobProgress) {
    if (refreshFromJobProgress) {
        UpdateBarsAndButtons();
        UpdateClaimableResource(false);
    }
}

void BuildingTextView::ToggleLevel(bool enable) { UIUtils::SetShown(LevelParent, enable); }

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
    const bool applies = job && (BuildingState == eJobHouseState::JOBHOUSESTATE_UPGRADING || craft || boost);
    if (!applies) {
        ToggleProgressBar(false);
        fillRatio_ = 0;
        return;
    }
    const Orv::Jobs::Time now = clockOverride;
    const auto* repeatable = dynamic_cast<const Orv::Jobs::RepeatableLatentJob*>(job);
    std::uint32_t remaining = boost ? boost->GetAllJobRemainingSeconds(now) : job->GetRemainingSeconds(now);
    const bool finished = repeatable && job->IsFinished(now);
    const bool runs = remaining > 0 || (repeatable && !finished);
    if (runs) {
        ShowingJobID = job->DataID();
        if (boost) {
            fillRatio_ = 0;
        } else if (repeatable) {
            fillRatio_ = repeatable->GetAllJobProgress(now);
            remaining = repeatable->GetAllJobRemainingSeconds(now);
        } else {
            fillRatio_ = job->GetProgress(now);
        }
        fillRatio_ = std::clamp(fillRatio_, 0.0f, 1.0f);
        if (progressFillRect && progressTrackRect) {
            progressFillRect->SetSizeDelta({progressTrackRect->sizeDelta().x * fillRatio_, progressFillRect->sizeDelta().y});
        }
        UIUtils::SetText(TimerLabel, OrvCore::ScenicUtils::FormatSecondsToHMS(int(remaining)));
        ToggleProgressBar(true);
        return;
    }
    if (BuildingState == eJobHouseState::JOBHOUSESTATE_UPGRADING) {
        fillRatio_ = 1;
        if (progressFillRect && progressTrackRect) {
            progressFillRect->SetSizeDelta({progressTrackRect->sizeDelta().x, progressFillRect->sizeDelta().y});
        }
        UIUtils::SetText(TimerLabel, Upper(OrvCore::OrvLocalization::Get("!!COMPLETED")));
        ToggleProgressBar(true);
    } else {
        ToggleProgressBar(false);
    }
    CityFeature* city = City();
    if (city && city->AutoJobClaimer && city->AutoJobClaimer->IsAutoClaimType(*job)) {
        if (const OrvCore::JobHouse* house = city->city.jobHouses.GetJobHouse(UniqueId)) {
            city->AutoJobClaimer->EnqeueFinishedJob(*house, *job);
        }
    }
}

void BuildingTextView::UpdateClaimableResource(bool forceHide) {
    const Orv::Jobs::LatentJob* job = GetCurrentJob();
    const auto* produce = dynamic_cast<const Orv::Jobs::ProduceJob*>(job);
    const auto* craft = dynamic_cast<const Orv::Jobs::CraftJob*>(job);
    if (forceHide || (!produce && !craft)) {
        currentTipState = ResourceTipState::Hide;
        UIUtils::SetShown(resourceRoot, false);
        return;
    }
    const bool menuShown = isMenuOpen || (CityView::HasInstance() && CityView::Instance()->BuildingMenuObj);
    if (produce) {
        const float progress = produce->GetProgress(clockOverride);
        const float cap = CityParamsDataManager::HasInstance()
                              ? CityParamsDataManager::Instance().ClaimCapPercentToCollectID / 100.0f
                              : 0.0f;
        if (menuShown || (progress < 1 && progress <= cap)) {
            currentTipState = ResourceTipState::Hide;
        } else {
            currentTipState = progress >= 1 ? ResourceTipState::ShowHighlighted : ResourceTipState::Show;
        }
    } else {
        currentTipState = craft->IsClaimable(clockOverride) ? ResourceTipState::Show : ResourceTipState::Hide;
    }
    UIUtils::SetShown(resourceRoot, currentTipState != ResourceTipState::Hide);
}

bool BuildingTextView::OnFinishClicked(bool isPurchaseAllowed) {
    CityFeature* city = City();
    Orv::Jobs::LatentJob* job = GetCurrentJob();
    if (!city || !job || !job->CanSpeedUp()) {
        return false;
    }
    const std::optional<CurrencyAmountMap> costs = job->GetSpeedUpCosts(clockOverride);
    if (!costs) {
        // A job row without a speed-up price: nothing to offer, nothing to send.
        Engine::Debug::LogWarning("city label: no speed-up price for " + job->DataID().value_or(""));
        return false;
    }
    CityUpsellPopup::CostMap price;
    for (const auto& [id, amount] : *costs) {
        price[id] += amount;
    }
    const bool free = std::all_of(price.begin(), price.end(), [](const auto& entry) { return entry.second <= 0; });
    if (!free && !isPurchaseAllowed) {
        return false;
    }
    const std::string uid = UniqueId;
    const std::string jobUID = job->UniqueID().value_or("");
    CityUpsellPopup::AttemptPurchase(
        [uid, jobUID] {
            if (CityFeature* c = City(); c && c->Server) {
                c->Server->SpeedUpJob(uid, jobUID, [](bool, const Engine::Json::Object*) {});
            }
        },
        price);
    return true;
}
