#include "city/views/CityCollectPopup.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "city/CityFeature.h"
#include "city/CityODBManager.h"
#include "city/CityParamsDataManager.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/JobTypes.h"
#include "city/views/CityText.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtilsClock.h"
#include "core/ScenicExtensions.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/Render.h"
#include "engine/components/SpriteShape.h"
#include "engine/objects/GameObject.h"
#include "engine/components/Physics.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "menus/navigation/TopMenuController.h"
#include "session/CurrencyDataManager.h"
#include "tutorial/TutorialController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

using Orv::GameFeatures::CityFeature;

using CityText::Loc;

namespace {

constexpr const char* kPath = "UI/Popups/CityCollect";

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<CityCollectPopup>("OnClickClaim", &CityCollectPopup::OnClickClaim);
    return true;
}();

Engine::DateTime Now() { return OrvCore::RJClockUtils::ServerTimeUtc(); }

Engine::GameObject* BuildPopup() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("CityCollect", 12);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {860, 700});
    auto* popup = root->AddComponent<CityCollectPopup>();
    popup->NoTitleBarTrigger = true;
    popup->showCloseButton = true;
    Engine::Transform* c = content->transform();
    Engine::GameObject* grid = Box("RewardGrid", c, {0, 120}, {800, 300});
    auto* column = grid->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    popup->RewardGrid.Reset(grid);
    Engine::GameObject* row = Box("RewardRow", c, {0, 0}, {780, 70});
    Label(row, "", 36);
    row->SetActive(false);
    popup->RewardRowTemplate.Reset(row);
    popup->EmptyStateMessage.Reset(Label(Box("Empty", c, {0, 120}, {800, 80}), Loc("!!CITY_COLLECT_EMPTY"), 32)->gameObject());
    popup->val_Desc.Reset(Label(Box("Desc", c, {0, -100}, {800, 60}), "", 28));
    popup->lbl_Timer.Reset(Label(Box("TimerLabel", c, {-150, -100}, {300, 60}), "", 28));
    popup->val_Timer.Reset(Label(Box("Timer", c, {150, -100}, {300, 60}), "", 28));
    UIUtils::SetText(popup->val_Desc, Loc("!!CITY_COLLECT_NOTHING_RUNNING"));
    UIUtils::SetText(popup->lbl_Timer, Loc("!!CITY_COLLECT_NEXT"));
    Engine::Button* claim = MakeButton("ButtonClaim", c, {0, -260}, {380, 130}, Loc("!!BUTTON_COLLECT"));
    claim->onClick.AddPersistentListener(popup, "OnClickClaim");
    popup->ClaimButton.Reset(claim->gameObject());
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    return root;
}

const Orv::Jobs::ProduceJob* ProduceOf(const OrvCore::JobHouse& house) {
    return dynamic_cast<const Orv::Jobs::ProduceJob*>(house.GetCurrentJob());
}

} // namespace

// ---- the totals ----------------------------------------------------------------------------------------

std::vector<std::pair<std::string, int>> CityCollectPopup::ClaimableTotals(const OrvCore::JobHouseList& houses,
                                                                           Engine::DateTime now) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& house : houses.JobHouses()) {
        const Orv::Jobs::ProduceJob* job = house ? ProduceOf(*house) : nullptr;
        if (!job || !job->IsClaimable(now)) {
            continue;
        }
        const CurrencyAmount reward = job->GetProratedRewards(now);
        auto it = std::find_if(out.begin(), out.end(), [&reward](const auto& e) { return e.first == reward.itemID; });
        if (it == out.end()) {
            out.emplace_back(reward.itemID, reward.amount);
        } else {
            it->second += reward.amount;
        }
    }
    return out;
}

int CityCollectPopup::LongestProduceRemaining(const OrvCore::JobHouseList& houses, Engine::DateTime now) {
    int longest = 0;
    for (const auto& house : houses.JobHouses()) {
        if (const Orv::Jobs::ProduceJob* job = house ? ProduceOf(*house) : nullptr) {
            longest = std::max(longest, int(job->GetRemainingSeconds(now)));
        }
    }
    return longest;
}

// ---- the popup -------------------------------------------------------------------------------------------

void CityCollectPopup::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kPath);
}

void CityCollectPopup::RaiseCityCollectPopup() {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, std::make_shared<UIScreen::ScreenInfo>());
    }
}

Engine::Routine CityCollectPopup::PushRoutine(InfoPtr info) {
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void CityCollectPopup::Populate() {
    SetTitle(Loc("!!CITY_COLLECT"), false, titleWidth, true);
    if (auto* button = ClaimButton ? ClaimButton->GetComponent<Engine::Button>() : nullptr) {
        button->SetInteractable(true);
    }
    UpdateClaimableItems();
}

void CityCollectPopup::UpdateClaimableItems() {
    UIUtils::DestroyChildren(RewardGrid);
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    totals = city ? ClaimableTotals(city->city.jobHouses, Now()) : std::vector<std::pair<std::string, int>>{};
    for (const auto& [currency, amount] : totals) {
        const CurrencyData* row = CurrencyDataManager::Instance().GetData(currency, true);
        if (!row || !RewardGrid || !RewardRowTemplate) {
            continue;
        }
        Engine::GameObject* line = ScenicExtensions::InstantiateAsChild(RewardGrid.Get(), RewardRowTemplate.Get());
        line->name = "Reward_" + currency;
        if (auto* label = line->GetComponent<Engine::TextLabel>()) {
            label->SetText(row->CurrencyName() + " " + std::to_string(amount));
        }
        line->SetActive(true);
    }
    UIUtils::SetShown(EmptyStateMessage, totals.empty());
    UpdateTimer();
}

void CityCollectPopup::UpdateTimer() {
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    remainingTime = city ? LongestProduceRemaining(city->city.jobHouses, Now()) : 0;
    UpdateTimerUI();
}

void CityCollectPopup::UpdateTimerUI() {
    const bool counting = remainingTime >= 1;
    if (counting) {
        UIUtils::SetText(val_Timer, OrvCore::ScenicUtils::FormatSecondsToHMS(remainingTime));
    }
    UIUtils::SetShown(val_Timer ? val_Timer->gameObject() : nullptr, counting);
    UIUtils::SetShown(lbl_Timer ? lbl_Timer->gameObject() : nullptr, counting);
    UIUtils::SetShown(val_Desc ? val_Desc->gameObject() : nullptr, !counting);
}

void CityCollectPopup::Update() {
    if (remainingTime > 0) {
        UpdateTimer();
    }
}

void CityCollectPopup::OnClickClaim() {
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    if (!city || !city->Server) {
        return;
    }
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->StopUpdatingCurrenciesForAnimation();
    }
    if (auto* button = ClaimButton ? ClaimButton->GetComponent<Engine::Button>() : nullptr) {
        button->SetInteractable(false);
    }
    Engine::Ref<CityCollectPopup> self(this);
    city->Server->ClaimAllJobs([self](bool success, const Engine::Json::Object* data) {
        if (self) {
            self->CollectCallback(success, data);
        } else if (TopMenuController::HasInstance()) {
            TopMenuController::Instance()->ResumeUpdatingCurrenciesForAnimation();
        }
    });
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

void CityCollectPopup::CollectCallback(bool, const Engine::Json::Object*) {
    // The counters rise again once the popup is gone; the icons' flight is the counters' own.
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->ResumeUpdatingCurrenciesForAnimation();
    }
    Back();
}

// ---- the shop building -------------------------------------------------------------------------------------

std::string CustomBuildingViewVRN::SpriteFor(const std::vector<std::pair<int, std::string>>& steps,
                                             std::optional<float> progress) {
    if (steps.empty()) {
        return kDefaultSprite;
    }
    std::string sprite = steps.front().second;
    if (!progress) {
        return sprite;
    }
    const int percent = int(std::nearbyint(*progress * 100.0f));
    for (const auto& [at, name] : steps) {
        if (at > percent) {
            break;
        }
        sprite = name;
    }
    return sprite;
}

std::optional<bool> CustomBuildingViewVRN::MarkerFor(std::int64_t lastCollected, std::int64_t now, int claimable) {
    // Whole seconds: single-precision floats of Unix time step by 128 s and misplace the window.
    if (lastCollected + COLLECT_NOTIFICATION_INTERVAL > now || claimable < 1) {
        return false;
    }
    if (lastCollected + COLLECT_NOTIFICATION_INTERVAL < now) {
        return true;
    }
    return std::nullopt;
}

void CustomBuildingViewVRN::Refresh() {
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    std::optional<float> progress;
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    if (city) {
        const Orv::Jobs::ProduceJob* longest = nullptr;
        for (const auto& house : city->city.jobHouses.JobHouses()) {
            const Orv::Jobs::ProduceJob* job = house ? ProduceOf(*house) : nullptr;
            if (job && (!longest || job->GetRemainingSeconds(now) > longest->GetRemainingSeconds(now))) {
                longest = job;
            }
        }
        if (longest) {
            progress = longest->GetProgress(now);
        }
    }
    const std::vector<std::pair<int, std::string>> steps =
        CityParamsDataManager::HasInstance() ? CityParamsDataManager::Instance().CollectAllODLs
                                             : std::vector<std::pair<int, std::string>>{};
    const std::string sprite = SpriteFor(steps, progress);
    if (sprite != shownSprite) {
        LoadSpriteFromODB(sprite);
    }
    if (CollectNotificationSprite && city) {
        if (const auto shown = MarkerFor(lastCollected, OrvCore::RJClockUtils::EpochTime(now),
                                         city->city.jobHouses.CountClaimableProduceJobs())) {
            CollectNotificationSprite->SetActive(*shown);
        }
    }
}

void CustomBuildingViewVRN::LoadSpriteFromODB(const std::string& name) {
    shownSprite = name;
    if (CityODBManager* art = CityODBManager::Instance(); art && BaseSpriteRenderer) {
        Engine::Ref<Engine::SpriteQuad> quad = BaseSpriteRenderer;
        art->LoadBuildingSprite(name, BaseSpriteRenderer.Get(), "", [quad] {
            if (!quad) {
                return;
            }
            // Refit the touch area to the picture now shown.
            Engine::GameObject* go = quad->gameObject();
            while (auto* old = go->GetComponent<Engine::TriangleListCollider>()) {
                Engine::Object::DestroyImmediate(old);
            }
            Engine::AddSpriteShapeCollider(*quad);
        });
    }
}

void CustomBuildingViewVRN::Update() {
    const float now = Engine::Time::time();
    if (now > nextUpdate) {
        nextUpdate = now + UPDATE_INTERVAL;
        Refresh();
    }
}

void CustomBuildingViewVRN::OnPointerClick(Engine::PointerEventData& eventData) {
    if (TutorialController::IsRestrictingOnPointerClick(eventData.dragging, gameObject())) {
        return;
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    CityCollectPopup::RaiseCityCollectPopup();
}
