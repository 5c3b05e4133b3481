/*
 * Shows what the city's produce jobs have ready, claims it all with one server call, and flies the
 * reward tiles to the menu counters. The popup fills itself when pushed; a click on claim holds
 * the top menu's counters and sends the request, and the reply copies the tiles and tweens into a
 * shared Flight. A routine on the top menu then plays that Flight, so the animation goes on after
 * the popup has closed. Each path out of a claim has to let the counters run again. The clickable
 * building that opens the popup is here too, and refreshes its sprite and its marker on a timer.
 */
#include "city/views/CityCollectPopup.h"

#include <algorithm>
#include <climits>
#include <cstdint>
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
#include "core/data/CurrencyAmountParser.h"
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
#include "navigation/TopMenuController.h"
#include "gear/economy/RewardEntry.h"
#include "engine/objects/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Journey.h"
#include "engine/components/AudioSource.h"
#include "ui/tweens/UITweenController.h"
#include "ui/tweens/Tweens.h"
#include "navigation/BottomMenuController.h"
#include "session/economy/QFResourceData.h"
#include "session/economy/EconomyMessages.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tutorial/TutorialHooks.h"
#include "gear/economy/CurrencyDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

using Orv::GameFeatures::CityFeature;

using CityText::Loc;

namespace {

constexpr const char* kPath = "UI/Popups/CityCollect";

// Runs during static initialisation, so the name "OnClickClaim" is already known when BuildPopup
// attaches its listener by that name.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<CityCollectPopup>("OnClickClaim", &CityCollectPopup::OnClickClaim);
    return true;
}();

Engine::DateTime Now() { return OrvCore::RJClockUtils::ServerTimeUtc(); }

// Builds the template in code and wires the fields the popup works with. Texts that never change
// are set here once; the timer value and the reward tiles are filled in later.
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
    auto* column = grid->AddComponent<Engine::HorizontalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetSpacing(40);
    popup->RewardGrid.Reset(grid);
    popup->collectOilSound = Engine::AudioClip::Named("SFX_City_CollectOil");
    popup->collectCurrencySound = Engine::AudioClip::Named("SFX_City_CollectCurrency");
    popup->collectSupplySound = Engine::AudioClip::Named("SFX_City_CollectSupply");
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
    // Null both for a house without a job and for one whose job is of another type, as
    // dynamic_cast passes null through.
    return dynamic_cast<const Orv::Jobs::ProduceJob*>(house.GetCurrentJob());
}

} // namespace

// ---- the totals ----------------------------------------------------------------------------------------

std::vector<std::pair<std::string, int>> CityCollectPopup::ClaimableTotals(const OrvCore::JobHouseList& houses,
                                                                           Engine::DateTime now) {
    // Skips empty house entries, houses without a produce job and jobs not yet claimable. The
    // caller's single time is used for both the claimable test and the reward, so the two cannot
    // disagree about a job on the edge.
    std::vector<std::pair<std::string, int>> out;
    for (const auto& house : houses.JobHouses()) {
        const Orv::Jobs::ProduceJob* job = house ? ProduceOf(*house) : nullptr;
        if (!job || !job->IsClaimable(now)) {
            continue;
        }
        const CurrencyAmount reward = job->GetProratedRewards(now);
        CurrencyAmountParser::Add(out, reward.itemID, reward.amount);
    }
    return out;
}

// ---- the popup -------------------------------------------------------------------------------------------

void CityCollectPopup::RegisterTemplate() {
    // May be called repeatedly: the template is registered once, and try_emplace leaves an
    // existing path for the name alone.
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
    // Filled before the base class pushes the screen, so the tiles, title and timer are in place
    // by then.
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void CityCollectPopup::Populate() {
    SetTitle(Loc("!!CITY_COLLECT"), false, titleWidth, true);
    if (auto* button = ClaimButton ? ClaimButton->GetComponent<Engine::Button>() : nullptr) {
        // OnClickClaim locks the button and nothing there unlocks it, so each push has to.
        button->SetInteractable(true);
    }
    flyTweensCompleted = 0;
    UpdateClaimableItems();
}

namespace {

// A group of tweens on a new child of the tile, built inactive so that they wait to be played.
Engine::GameObject* TweenGroupObject(const std::string& name, Engine::GameObject* tile) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    // Deactivated before any tween is added, so none of them can start while it is still without
    // its target or end values.
    go->SetActive(false);
    go->AddComponent<Engine::RectTransform>();
    go->transform()->SetParent(tile->transform(), false);
    return go;
}

template <class T> T* Tween(Engine::GameObject* go, Engine::GameObject* target, float duration) {
    T* tween = go->AddComponent<T>();
    // The cast yields null if the target has a plain transform, so tweened objects need a
    // RectTransform.
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(target->transform()));
    tween->duration = duration;
    // Each tween stays disabled until its group plays it; EnableOnPlayIfDisabled on the group is
    // what allows that.
    tween->SetEnabled(false);
    return tween;
}

UITweenController* Group(Engine::GameObject* go) {
    auto* group = go->AddComponent<UITweenController>();
    group->DisableInput = false;
    group->EnableOnPlayIfDisabled = true;
    return group;
}

} // namespace

void CityCollectPopup::UpdateClaimableItems() {
    // These four lists run in parallel: index i means the same tile, fly group, fade group and
    // reward in each. They are cleared together and must grow together, because the claim
    // animation addresses them by one index.
    itemCollection.clear();
    iconFlyTweens.clear();
    iconFadeFrameTweens.clear();
    itemRewards.clear();
    UIUtils::DestroyChildren(RewardGrid);
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    totals = city ? ClaimableTotals(city->city.jobHouses, Now()) : std::vector<std::pair<std::string, int>>{};
    for (const auto& [currency, amount] : totals) {
        const CurrencyData* row = CurrencyDataManager::Instance().GetData(currency, true);
        ItemTileScript* tile = row && RewardGrid ? ItemTileScript::CreateItemTile(RewardGrid->transform()) : nullptr;
        // Leaving before anything is appended keeps the four lists aligned when a currency has no
        // data row or its tile could not be made.
        if (!tile) {
            continue;
        }
        tile->gameObject()->name = "Reward_" + currency;
        tile->Populate(currency, ItemNumberOrientation::RewardFrame, amount);
        itemCollection.emplace_back(tile);
        itemRewards.emplace_back(currency, amount);

        // The fly group: the tile from where it stands to its counter, shrinking on the way.
        Engine::GameObject* fly = TweenGroupObject("IconFlyTween", tile->gameObject());
        auto* move = Tween<TweenTransform>(fly, tile->gameObject(), kFlySeconds);
        move->method = UITweener::Method::EaseIn;
        // The scale tween below owns the tile's scale; two tweens writing it would fight.
        move->affectsScale = false;
        auto* shrink = Tween<TweenScale>(fly, tile->gameObject(), kFlySeconds);
        shrink->from = Engine::Vector3::one();
        shrink->to = Engine::Vector3(0.5f, 0.5f, 1.0f);
        iconFlyTweens.emplace_back(Group(fly));
        // Sets the destination and then activates the group's object. It has to come after the
        // tweens exist, since it looks up the TweenTransform on that object.
        SetupFlyTween(tile, fly);

        // The tile's frame fades and leaves the icon.
        Engine::GameObject* fade = TweenGroupObject("ShowIconOnlyTween", tile->gameObject());
        for (const auto& frame : tile->rewardFrameObjects) {
            if (frame) {
                auto* alpha = Tween<TweenAlpha>(fade, frame.Get(), kFadeSeconds);
                alpha->from = 1.0f;
                alpha->to = 0.0f;
            }
        }
        iconFadeFrameTweens.emplace_back(Group(fade));
        // Activating the object starts no fade, because its tweens are still disabled; they wait
        // for Play on the group.
        fade->SetActive(true);
    }
    UIUtils::SetShown(EmptyStateMessage, totals.empty());
    UpdateTimer();
}

Engine::Transform* CityCollectPopup::FlyTarget(const std::string& itemId) {
    // Matches "XP_" anywhere in the id, and such rewards go to the bottom menu's team button
    // instead of a counter. Null means there is no place to fly to: an id not listed below, or a
    // menu that is not there.
    if (itemId.find("XP_") != std::string::npos) {
        BottomMenuController* bottom = BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
        return bottom && bottom->TeamButton ? bottom->TeamButton->transform() : nullptr;
    }
    TopMenuController::Bar bar;
    if (itemId == "HardCurrency") {
        bar = TopMenuController::HC;
    } else if (itemId == "SoftCurrency") {
        bar = TopMenuController::SC;
    } else if (itemId == "SoftCurrency_Oil") {
        bar = TopMenuController::SCO;
    } else if (itemId == "SoftCurrency_Supply") {
        bar = TopMenuController::TVW;
    } else {
        return nullptr;
    }
    TopMenuController* top = TopMenuController::HasInstance() ? TopMenuController::Instance() : nullptr;
    const ResourceCounterBar* counter = top ? top->ResourceBars[std::size_t(bar)].Get() : nullptr;
    if (!counter) {
        return nullptr;
    }
    // Takes the most exact target available: the icon itself, then the icon's root, then the whole
    // counter bar.
    if (counter->img_Icon) {
        return counter->img_Icon->transform();
    }
    return counter->iconRoot ? counter->iconRoot->transform() : counter->gameObject()->transform();
}

void CityCollectPopup::SetupFlyTween(ItemTileScript* tile, Engine::GameObject* fly) {
    if (!tile || !fly || !tile->rewardEntry) {
        // A tile without a reward entry keeps its fly object inactive and gets no destination.
        return;
    }
    const std::string id = tile->rewardEntry->GetItemID();
    std::shared_ptr<Engine::AudioClip> sound;
    if (id == "SoftCurrency_Oil") {
        sound = collectOilSound;
    } else if (id == "SoftCurrency_Supply") {
        sound = collectSupplySound;
    } else if (id == "HardCurrency" || id == "SoftCurrency" || id.find("XP_") != std::string::npos) {
        sound = collectCurrencySound;
    } else {
        // An id not handled here is only logged. Its tile gets neither sound nor destination, but
        // its fly object is still activated below.
        Engine::Debug::Log("CityCollectPopup.SetupFlyTween - unhandled item reward " + id);
    }
    if (sound) {
        if (Engine::Transform* target = FlyTarget(id)) {
            if (auto* move = fly->GetComponent<TweenTransform>()) {
                // Without a target the tween's end point is left unset rather than overwritten
                // with null.
                move->to.Reset(target);
            }
        }
        OrvCore::OrvSoundPlayer::PlaySound(sound, true, false, false, 1.0f, 1, 0.0f);
    }
    fly->SetActive(true);
}

void CityCollectPopup::UpdateTimer() {
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    const Engine::DateTime now = Now();
    // The longest remaining produce job sets the countdown, so it runs until the last of them is
    // finished, not until the next one is. No job or no city gives 0.
    const Orv::Jobs::LatentJob* job =
        city ? city->city.GetJobWithLongestRemainingTime(Orv::Jobs::ProduceJob::TYPE, now) : nullptr;
    remainingTime = job ? int(job->GetRemainingSeconds(now)) : 0;
    UpdateTimerUI();
}

void CityCollectPopup::UpdateTimerUI() {
    const bool counting = remainingTime >= 1;
    if (counting) {
        UIUtils::SetText(val_Timer, OrvCore::ScenicUtils::FormatSecondsToHMS(remainingTime));
    }
    // The timer with its label and the "nothing running" text exclude each other, so exactly one
    // side is shown. The timer's text is left untouched at 0, as it is hidden then.
    UIUtils::SetShown(val_Timer ? val_Timer->gameObject() : nullptr, counting);
    UIUtils::SetShown(lbl_Timer ? lbl_Timer->gameObject() : nullptr, counting);
    UIUtils::SetShown(val_Desc ? val_Desc->gameObject() : nullptr, !counting);
}

void CityCollectPopup::Update() {
    // Reads the job again each frame instead of counting down, so the display follows server time.
    // Once the value reaches 0 this stops, and only UpdateClaimableItems starts it again.
    if (remainingTime > 0) {
        UpdateTimer();
    }
}

void CityCollectPopup::OnDestroy() {
    // The flag is set from the click until the reply. A popup destroyed in between would otherwise
    // leave the top menu's counters held.
    if (claimPending_ && TopMenuController::HasInstance()) {
        TopMenuController::Instance()->ResumeUpdatingCurrenciesForAnimation();
    }
    claimPending_ = false;
    PopupContentScreen::OnDestroy();
}

void CityCollectPopup::OnClickClaim() {
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    // Checked before the counters are held and the button is locked, so a click without a server
    // changes nothing.
    if (!city || !city->Server) {
        return;
    }
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->StopUpdatingCurrenciesForAnimation();
    }
    claimPending_ = true;
    if (auto* button = ClaimButton ? ClaimButton->GetComponent<Engine::Button>() : nullptr) {
        button->SetInteractable(false);
    }
    // The reply may come after the popup is gone. The callback therefore tests this reference
    // instead of using a bare this, and lets the counters run itself if the popup no longer
    // exists.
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

void CityCollectPopup::CollectCallback(bool success, const Engine::Json::Object*) {
    // From here the routine's CountersHeld takes over the duty to resume the counters, so
    // OnDestroy must not do it as well.
    claimPending_ = false;
    auto flight = std::make_shared<Flight>();
    // Copies, so that the routine needs nothing from the popup's own lists once the popup has
    // closed.
    flight->tiles = itemCollection;
    flight->rewards = itemRewards;
    flight->flyTweens = iconFlyTweens;
    flight->fadeTweens = iconFadeFrameTweens;
    TopMenuController* top = TopMenuController::HasInstance() ? TopMenuController::Instance() : nullptr;
    if (!top) {
        Back();
        return;
    }
    // Started on the top menu rather than on the popup: the routine closes the popup halfway and
    // has to run on after that.
    top->StartRoutine(AnimateCollectionItems(Engine::Ref<CityCollectPopup>(this), success, std::move(flight)),
                      "AnimateCollectionItems");
}

namespace {

std::weak_ptr<CityCollectPopup::Flight>& RunningFlight() {
    // Weak, so that it only observes: the entry expires by itself when the routine lets go of the
    // flight, and FlightProgress then reports 1.
    static std::weak_ptr<CityCollectPopup::Flight> flight;
    return flight;
}

// Holds the top menu's counters for as long as it lives: a stopped or abandoned animation still
// lets them count again.
struct CountersHeld {
    CountersHeld() = default;
    // A copy would resume the counters a second time from its own destructor.
    CountersHeld(const CountersHeld&) = delete;
    CountersHeld& operator=(const CountersHeld&) = delete;
    ~CountersHeld() { Release(); }
    void Release() {
        // Only the first call has an effect, so the explicit release in the routine and the later
        // one from the destructor add up to a single resume.
        if (!released && TopMenuController::HasInstance()) {
            TopMenuController::Instance()->ResumeUpdatingCurrenciesForAnimation();
        }
        released = true;
    }
    bool released = false;
};

} // namespace

float CityCollectPopup::FlightProgress() {
    const std::shared_ptr<Flight> flight = RunningFlight().lock();
    if (!flight) {
        return 1.0f;
    }
    // Reports the tile that is furthest behind. With two tweens playing at 0.4 and 0.7 the result
    // is 0.4; when the first has finished, only the 0.7 counts. Groups that are not playing are
    // left out, and with none playing the result is 1.
    float progress = 1.0f;
    bool any = false;
    for (const auto& group : flight->flyTweens) {
        if (group && group->AnyTweenPlaying()) {
            progress = any ? std::min(progress, group->tweenFactor()) : group->tweenFactor();
            any = true;
        }
    }
    return any ? progress : 1.0f;
}

Engine::Routine CityCollectPopup::AnimateCollectionItems(Engine::Ref<CityCollectPopup> popup, bool success,
                                                         std::shared_ptr<Flight> flight) {
    CountersHeld held;
    if (!success) {
        // Nothing was claimed, so the counters are let go at once, before the wait, and the tiles
        // go nowhere.
        held.Release();
        co_await Engine::NextFrame();
        if (popup) {
            popup->Back();
        }
        co_return;
    }
    // Every tile flies as shown: the server decides what is granted, and the counters it lands on
    // show what was paid; the tiles are only the popup's picture of it.
    std::shared_ptr<Flight> flying = std::move(flight);
    // Published before the first tween plays, so FlightProgress can see the flight from its start.
    RunningFlight() = flying;
    TopMenuController* top = TopMenuController::HasInstance() ? TopMenuController::Instance() : nullptr;
    Engine::GameObject* canvas = top && top->FlyIconCanvasRef ? top->FlyIconCanvasRef.Get() : nullptr;
    for (std::size_t i = 0; i < flying->tiles.size(); ++i) {
        ItemTileScript* tile = flying->tiles[i].Get();
        if (canvas && tile) {
            // Has to happen before Back below: while still a child of the popup, the tile would
            // share its fate.
            tile->transform()->SetParent(canvas->transform(), true);
        }
        Engine::Journey::Log("city collect fly " + flying->rewards[i].first + " " +
                             std::to_string(flying->rewards[i].second));
        // The tween's callback does not keep the flight alive. If the routine has ended and
        // dropped it, a late callback finds nothing and does nothing.
        std::weak_ptr<Flight> weak = flying;
        if (UITweenController* group = flying->flyTweens[i].Get()) {
            group->PlayWithCallback(
                [weak, i] {
                    if (auto f = weak.lock()) {
                        FlyTweenCallback(f, i);
                    }
                },
                true);
        } else {
            // A missing group counts as landed straight away. Otherwise flyTweensCompleted could
            // never reach the number of tiles.
            FlyTweenCallback(flying, i);
        }
    }
    if (popup) {
        popup->Back();
    }
    // The fades begin 0.2 s after the take-off and the counters are let go 0.5 s later, so about
    // 0.7 s in, whether or not every tile has landed.
    co_await Engine::WaitForSeconds{0.2f};
    for (const auto& group : flying->fadeTweens) {
        if (group) {
            group->Play();
        }
    }
    co_await Engine::WaitForSeconds{0.5f};
    held.Release();
    // The flight is the top menu's to finish: its tiles go once the last has landed.
    while (!flying->Done()) {
        co_await Engine::NextFrame();
    }
    // Ended by a tile lost in flight: the last callback that clears the landed ones never comes.
    for (const auto& tile : flying->tiles) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    // Also makes Done true and stops a callback that is still to come from touching these tiles
    // again.
    flying->tiles.clear();
}

bool CityCollectPopup::Flight::Done() const {
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // A tile holds the flight open only while it exists and has not landed. With three tiles,
        // the first and third landed and the second destroyed on the way, the count stops at 2 of
        // 3 but this still returns true. An empty list is done at once.
        if (tiles[i] && !(i < landed.size() && landed[i])) {
            return false;
        }
    }
    return true;
}

void CityCollectPopup::FlyTweenCallback(const std::shared_ptr<Flight>& flight, std::size_t index) {
    if (!flight) {
        return;
    }
    ++flight->flyTweensCompleted;
    // The list grows as tiles land, in whatever order that is. If index 2 lands first, it becomes
    // {false, false, true}; Done treats indexes beyond its end as not landed.
    if (index >= flight->landed.size()) {
        flight->landed.resize(index + 1, false);
    }
    flight->landed[index] = true;
    if (index < flight->rewards.size()) {
        const std::string& currency = flight->rewards[index].first;
        const QFResourceData* resources = Economy::Resources();
        Engine::Journey::Log("city collect landed " + currency + " " +
                             std::to_string(resources ? resources->GetCurrencyAmount(currency) : 0));
    }
    // The last landing removes all tiles together, so those that arrive early stay at their
    // counter until then. Clearing the list also ends the routine's wait.
    if (flight->flyTweensCompleted >= int(flight->tiles.size())) {
        for (const auto& tile : flight->tiles) {
            if (tile) {
                Engine::Object::Destroy(tile->gameObject());
            }
        }
        flight->tiles.clear();
    }
}

// ---- the shop building -------------------------------------------------------------------------------------

std::string CustomBuildingViewVRN::SpriteFor(const std::vector<std::pair<int, std::string>>& steps,
                                             std::optional<float> progress) {
    if (steps.empty()) {
        return kDefaultSprite;
    }
    std::string sprite = steps.front().second;
    // No progress means no produce job is running, and the first step's sprite is shown.
    if (!progress) {
        return sprite;
    }
    const int percent = int(std::nearbyint(*progress * 100.0f));
    // Takes the last step that has been reached, so the steps must be sorted by rising percentage.
    // With steps at 0, 50 and 100, a progress of 0.496 rounds to 50 and picks the second, while
    // 0.49 stays on the first. A value below the first step keeps the first sprite.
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
    // Exactly at the end of the interval there is no verdict, and Refresh leaves the marker as it
    // stands. With an interval of 60 and a collection at 1000, 1059 gives false, 1060 nothing and
    // 1061 true.
    return std::nullopt;
}

void CustomBuildingViewVRN::Refresh() {
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    std::optional<float> progress;
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    if (city) {
        if (const Orv::Jobs::LatentJob* longest =
                city->city.GetJobWithLongestRemainingTime(Orv::Jobs::ProduceJob::TYPE, now)) {
            // The sprite follows the produce job that finishes last, the same choice the popup's
            // timer makes.
            progress = longest->GetProgress(now);
        }
    }
    const std::vector<std::pair<int, std::string>> steps =
        CityParamsDataManager::HasInstance() ? CityParamsDataManager::Instance().CollectAllODLs
                                             : std::vector<std::pair<int, std::string>>{};
    const std::string sprite = SpriteFor(steps, progress);
    // Loads only on a change of name, since this runs at every interval and each load also
    // rebuilds the touch area.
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
    // Noted before the load starts, so the next Refresh does not ask for the same sprite again
    // while it is under way.
    shownSprite = name;
    if (CityODBManager* art = CityODBManager::Instance(); art && BaseSpriteRenderer) {
        // The callback holds a reference to the renderer and not the view, and checks it, because
        // the renderer may be gone when the picture arrives.
        Engine::Ref<Engine::SpriteQuad> quad = BaseSpriteRenderer;
        art->LoadBuildingSprite(name, BaseSpriteRenderer.Get(), "", [quad] {
            if (!quad) {
                return;
            }
            // Refit the touch area to the picture now shown.
            Engine::GameObject* go = quad->gameObject();
            while (auto* old = go->GetComponent<Engine::TriangleListCollider>()) {
                // Has to remove the collider immediately: if removal were put off, GetComponent
                // would keep finding the same one and the loop would not end.
                Engine::Object::DestroyImmediate(old);
            }
            Engine::AddSpriteShapeCollider(*quad);
        });
    }
}

void CustomBuildingViewVRN::Update() {
    const float now = Engine::Time::time();
    if (now > nextUpdate) {
        // Counted from the present time, so after a long pause there is one refresh and not a run
        // of missed ones.
        nextUpdate = now + UPDATE_INTERVAL;
        Refresh();
    }
}

void CustomBuildingViewVRN::OnPointerClick(Engine::PointerEventData& eventData) {
    // The tutorial can hold back the click, in which case there is neither a sound nor a popup.
    if (TutorialHooks::IsRestrictingOnPointerClick(eventData.dragging, gameObject())) {
        return;
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    CityCollectPopup::RaiseCityCollectPopup();
}
