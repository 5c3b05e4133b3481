/*
 * Builds the city's slot list and building menu as templates in code and drives them from the
 * CityFeature singleton. A click on a slot leads to the build menu with the slot's id, or to the
 * building menu with the house's unique id, from which that menu looks the house up again at each
 * click. Upgrades and speed-ups go through CityUpsellPopup before the server is called, while
 * collecting calls it directly. Finished jobs are queued for auto-claiming when the list is pushed
 * and when a row refreshes, and the list's Update works that queue off.
 */
#include "city/views/CityScreens.h"

#include <algorithm>

#include "city/CityFeature.h"
#include "city/CityUpsellPopup.h"
#include "city/JobHouseAutoClaimer.h"
#include "city/views/CityBuildMenuPopup.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/objects/Time.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

using namespace ScreenLayout;
using Orv::GameFeatures::CityFeature;

namespace {

// Each path serves twice, as the template's key in Resources and as the value UIPrefabs::Paths
// holds for the screen's short name, so both uses must agree.
constexpr const char* kListPath = "UI/Popups/CityList";
constexpr const char* kMenuPath = "UI/Popups/CityBuildingMenu";

// The lambda runs during static initialisation, and the variable exists just to trigger it. The
// strings must match the method names given to AddPersistentListener below, since listeners are
// bound by name and the compiler can't catch a mismatch.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<CitySlotEntry>("OnClickEntry", &CitySlotEntry::OnClickEntry);
    Engine::Methods::Register<CityBuildingMenu>("OnClickUpgrade", &CityBuildingMenu::OnClickUpgrade);
    Engine::Methods::Register<CityBuildingMenu>("OnClickCollect", &CityBuildingMenu::OnClickCollect);
    Engine::Methods::Register<CityBuildingMenu>("OnClickSpeedUp", &CityBuildingMenu::OnClickSpeedUp);
    Engine::Methods::Register<CityHomeButton>("OnClickCity", &CityHomeButton::OnClickCity);
    return true;
}();

// Turns an optional price into the popup's map. No price gives an empty map, and += works on a new
// key because operator[] starts it at zero.
CityUpsellPopup::CostMap Costs(const std::optional<CurrencyAmountMap>& costs) {
    CityUpsellPopup::CostMap out;
    for (const auto& [id, amount] : costs.value_or(CurrencyAmountMap{})) {
        out[id] += amount;
    }
    return out;
}

// Null when the city feature is absent, so callers have to test the result. The menu calls this
// afresh each time instead of holding on to the pointer.
OrvCore::JobHouse* HouseOf(const std::string& uid) {
    CityFeature* city = CityFeature::Instance();
    return city ? city->city.jobHouses.GetJobHouse(uid) : nullptr;
}

// The method name has to be registered for the target's own type in the block above.
Engine::Button* ListenedButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                               Engine::Vector2 size, const std::string& text, Engine::Object* target,
                               const char* method) {
    Engine::Button* button = MakeButton(name, parent, at, size, text);
    button->onClick.AddPersistentListener(target, method);
    return button;
}

Engine::GameObject* BuildList() {
    Engine::GameObject* root = ScreenRoot("CityList", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {900, 1100});
    auto* screen = root->AddComponent<CityListController>();
    screen->NoTitleBarTrigger = true;
    screen->showCloseButton = true;
    Engine::GameObject* list = Box("Slots", content->transform(), {0, 0}, {860, 1000});
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    // With size control off, rows keep their own 820 by 140 box. Three rows with the spacing of 12
    // take 3 * 140 + 2 * 12 = 444 units of height.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(12);
    // The row template hangs under Content, beside Slots and not inside it, because Populate
    // destroys the children of Slots and would take the template with them.
    Engine::GameObject* entry = Box("SlotEntry", content->transform(), {0, 0}, {820, 140});
    Paint(entry, Engine::Color(0.18f, 0.2f, 0.3f), "UI_Button");
    auto* script = entry->AddComponent<CitySlotEntry>();
    entry->AddComponent<Engine::Button>()->onClick.AddPersistentListener(script, "OnClickEntry");
    script->val_Name.Reset(Label(Box("Name", entry->transform(), {-150, 30}, {480, 60}), "", 40));
    script->val_Level.Reset(Label(Box("Level", entry->transform(), {260, 30}, {260, 60}), "", 36));
    script->val_State.Reset(Label(Box("State", entry->transform(), {0, -35}, {780, 50}), "", 30));
    // The template itself stays hidden; Populate activates each copy it makes.
    entry->SetActive(false);
    // Populate makes no rows unless both scrollListContent and entryPrefab are set here.
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->scrollListContent.Reset(list);
    screen->entryPrefab.Reset(script);
    return root;
}

// All three buttons report to the menu component on the root, so it has to be added before they
// are made. Their centres lie 180 apart and they are 140 tall, which leaves gaps of 40.
Engine::GameObject* BuildMenu() {
    Engine::GameObject* root = ScreenRoot("CityBuildingMenu", 12);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {800, 700});
    auto* menu = root->AddComponent<CityBuildingMenu>();
    menu->NoTitleBarTrigger = true;
    menu->showCloseButton = true;
    ListenedButton("Upgrade", content->transform(), {0, 200}, {500, 140}, "Upgrade", menu, "OnClickUpgrade");
    ListenedButton("Collect", content->transform(), {0, 20}, {500, 140}, "Collect", menu, "OnClickCollect");
    ListenedButton("SpeedUp", content->transform(), {0, -160}, {500, 140}, "Speed up", menu, "OnClickSpeedUp");
    menu->frameRoot.Reset(frameRoot);
    menu->contentRoot.Reset(content);
    return root;
}

} // namespace

// ---- one slot -------------------------------------------------------------------------------------

OrvCore::JobHouse* CitySlotEntry::House() const {
    // Goes from slot to item id to house, so a missing city, an unknown slot and a slot without an
    // item all come back as null.
    CityFeature* city = CityFeature::Instance();
    if (!city) {
        return nullptr;
    }
    const OrvCore::SlotterSlot* slot = city->city.GetSlot(slotID);
    return slot && slot->item_id ? city->city.jobHouses.GetJobHouse(*slot->item_id) : nullptr;
}

// Unscaled time keeps the countdown going when the game's time scale changes. Refresh restarts the
// count at zero and drops any overshoot: 0.98 plus a frame of 0.05 gives 1.03, and the next second
// counts from 0, not 0.03.
void CitySlotEntry::Update() {
    sinceRefresh_ += Engine::Time::unscaledDeltaTime();
    if (sinceRefresh_ >= 1.0f) {
        Refresh();
    }
}

void CitySlotEntry::Refresh() {
    sinceRefresh_ = 0;
    OrvCore::JobHouse* house = House();
    if (!house) {
        UIUtils::SetText(val_Name, "Empty");
        UIUtils::SetText(val_Level, "");
        UIUtils::SetText(val_State, "");
        return;
    }
    const OrvCore::JobHouseData* row = house->GetData();
    // Without a data row there is no name to localise, so the raw data id is shown instead.
    UIUtils::SetText(val_Name, row ? OrvCore::OrvLocalization::Get(row->nm) : house->DataID.value_or(""));
    UIUtils::SetText(val_Level, "Level " + std::to_string(house->Level));
    const Orv::Jobs::LatentJob* job = house->GetCurrentJob();
    std::string state = "idle";
    std::uint32_t remaining = 0;
    if (job) {
        remaining = job->GetRemainingSeconds();
        const bool finished = job->IsFinished();
        // A job of type "build" with 42 seconds left reads "build 42 s", and "build finished" once
        // it is done.
        state = job->type.value_or("") + (finished ? " finished" : " " + std::to_string(remaining) + " s");
        CityFeature* city = CityFeature::Instance();
        // This runs at each refresh, so the same finished job is handed over again about once a
        // second for as long as it remains the house's current job.
        if (finished && city && city->AutoJobClaimer && city->AutoJobClaimer->IsAutoClaimType(*job)) {
            city->AutoJobClaimer->EnqeueFinishedJob(*house, *job);
        }
    }
    UIUtils::SetText(val_State, state);
    const std::string line = "city jobhouse " + house->UniqueID.value_or("") + " " + house->DataID.value_or("") +
                             " level " + std::to_string(house->Level) + " job " +
                             (job ? job->type.value_or("none") : std::string("none")) + " remaining " +
                             std::to_string(remaining);
    // Logs on change instead of at each refresh. An idle house is logged once, while a running job
    // gives a new line whenever its remaining seconds differ, because they are part of the text.
    if (line != lastLine_) {
        lastLine_ = line;
        Engine::Journey::Log(line);
    }
}

void CitySlotEntry::OnClickEntry() {
    OrvCore::JobHouse* house = House();
    if (!UIManager::HasInstance()) {
        return;
    }
    if (!house) {
        // An empty plot: the build menu, its tiles for this slot drawing attention.
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set("slotID", slotID);
        CityBuildMenuPopup::RaiseBuildMenuPopup(info);
        return;
    }
    // The menu is given the unique id, not the house pointer, and resolves it when needed.
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("jobHouseUID", house->UniqueID.value_or(""));
    UIManager::Instance()->QueuePush(CityBuildingMenu::kShortName, info);
}

// ---- the list ---------------------------------------------------------------------------------------

void CityListController::RegisterTemplate() {
    // Both steps tolerate repeated calls: the template is registered once, and try_emplace leaves
    // a path already stored under the short name untouched.
    if (!Engine::Resources::HasTemplate(kListPath)) {
        Engine::Resources::RegisterTemplate(kListPath, BuildList);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kListPath);
}

void CityListController::Setup() { SetTitle("City", false, titleWidth, true); }

// Rows are built before the base class's push starts, so they are in place while it runs. Queuing
// finished jobs here covers the whole city at once, without waiting for the rows' own refreshes.
Engine::Routine CityListController::PushRoutine(InfoPtr info) {
    Populate();
    if (CityFeature* city = CityFeature::Instance(); city && city->AutoJobClaimer) {
        city->AutoJobClaimer->EnqeueFinishedJobs();
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void CityListController::Update() {
    if (CityFeature* city = CityFeature::Instance(); city && city->AutoJobClaimer) {
        city->AutoJobClaimer->ProcessQueue();
    }
}

void CityListController::Populate() {
    // The old rows and their entries go before the checks, so without a city the list ends up
    // empty instead of showing stale slots.
    UIUtils::DestroyChildren(scrollListContent);
    entries.clear();
    CityFeature* city = CityFeature::Instance();
    if (!city || !scrollListContent || !entryPrefab) {
        return;
    }
    for (const auto& slot : city->city.GetSlots()) {
        auto* entry = ScenicExtensions::InstantiateAsChild(scrollListContent.Get(), entryPrefab.Get());
        // The id must be set before Refresh, which finds the house through it. Refreshing at once
        // fills the row without waiting a second for its Update.
        entry->slotID = slot->slot_id;
        entry->gameObject()->name = slot->slot_id;
        entry->gameObject()->SetActive(true);
        entry->Refresh();
        entries.emplace_back(entry);
    }
}

// ---- the building's menu ------------------------------------------------------------------------------

void CityBuildingMenu::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kMenuPath)) {
        Engine::Resources::RegisterTemplate(kMenuPath, BuildMenu);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kMenuPath);
}

// The title is the building's localised name, or "City" when the house or its data row can't be
// found.
void CityBuildingMenu::Setup() {
    const OrvCore::JobHouse* house = HouseOf(jobHouseUID);
    const OrvCore::JobHouseData* row = house ? house->GetData() : nullptr;
    SetTitle(row ? OrvCore::OrvLocalization::Get(row->nm) : std::string("City"), false, titleWidth, true);
}

Engine::Routine CityBuildingMenu::PushRoutine(InfoPtr info) {
    if (info) {
        // Read before info is moved into the base push below. A push without info leaves the
        // earlier id in place.
        jobHouseUID = info->TryGet<std::string>("jobHouseUID");
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void CityBuildingMenu::OnClickUpgrade() {
    CityFeature* city = CityFeature::Instance();
    const OrvCore::JobHouse* house = HouseOf(jobHouseUID);
    if (!city || !city->Server || !house) {
        return;
    }
    const OrvCore::LatentJobData* job = house->GetUpgradeJobData();
    // The callback captures a copy of the id and fetches the city again, so it depends on neither
    // this menu nor the house pointer still being there when it runs.
    const std::string uid = jobHouseUID;
    CityUpsellPopup::AttemptPurchase(
        [uid] {
            if (CityFeature* c = CityFeature::Instance(); c && c->Server) {
                c->Server->UpgradeJobHouse(uid, false, [](bool, const Engine::Json::Object*) {});
            }
        },
        Costs(house->GetUpgradeCosts()), true, job ? job->secs : 0);
}

// Nothing is paid here, so the claim skips the purchase step. A house without a current job ends
// the click quietly.
void CityBuildingMenu::OnClickCollect() {
    CityFeature* city = CityFeature::Instance();
    const OrvCore::JobHouse* house = HouseOf(jobHouseUID);
    const Orv::Jobs::LatentJob* job = house ? house->GetCurrentJob() : nullptr;
    if (!city || !city->Server || !job) {
        return;
    }
    city->Server->ClaimJob(jobHouseUID, job->unique_id.value_or(""), [](bool, const Engine::Json::Object*) {});
}

void CityBuildingMenu::OnClickSpeedUp() {
    CityFeature* city = CityFeature::Instance();
    const OrvCore::JobHouse* house = HouseOf(jobHouseUID);
    const Orv::Jobs::LatentJob* job = house ? house->GetCurrentJob() : nullptr;
    if (!city || !city->Server || !job || !job->CanSpeedUp()) {
        return;
    }
    // No price at all stops the speed-up, whereas a price that is present but empty still goes on
    // to the purchase step.
    const std::optional<CurrencyAmountMap> costs = job->GetSpeedUpCosts();
    if (!costs) {
        return;
    }
    const std::string uid = jobHouseUID;
    // Fixing the job's id now means the request names the job that was clicked, even if the house
    // has moved on to another by the time the purchase completes.
    const std::string jobUID = job->unique_id.value_or("");
    CityUpsellPopup::AttemptPurchase(
        [uid, jobUID] {
            if (CityFeature* c = CityFeature::Instance(); c && c->Server) {
                c->Server->SpeedUpJob(uid, jobUID, [](bool, const Engine::Json::Object*) {});
            }
        },
        Costs(costs));
}

// ---- the home button -----------------------------------------------------------------------------------

void CityHomeButton::Update() { UIUtils::SetShown(button, CityFeature::HasInstance()); }

// The TryGetScreen test keeps a second list from being pushed on top of one that already exists.
void CityHomeButton::OnClickCity() {
    if (CityFeature::HasInstance() && UIManager::HasInstance() &&
        !UIManager::Instance()->TryGetScreen<CityListController>()) {
        UIManager::Instance()->QueuePush(CityListController::kShortName, std::make_shared<UIScreen::ScreenInfo>());
    }
}
