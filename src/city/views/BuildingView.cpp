/*
 * Start subscribes each view to the city's job-house events, and OnJobHouseUpdated sorts them by
 * the state the view already holds. It runs the finish steps where a construction ended, then
 * Adopt stores the new state and Setup rebuilds the sprite, animated object, construction look,
 * label and boost effect from it. Sprites and prefabs come through callbacks that may find the
 * view gone or its wishes changed, so they check before they keep anything. City and CityView are
 * looked up at each use and may be absent. OnDestroy undoes the subscriptions and takes the view
 * off the city view's list of waiting finish effects.
 */
#include "city/views/BuildingView.h"

#include "city/jobs/JobHouseReport.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "store/ads/QFAdsManager.h"

#include "city/CityFeature.h"
#include "city/CityODBManager.h"
#include "city/jobs/JobHouseData.h"
#include "city/jobs/JobTypes.h"
#include "city/views/BuildingHighlights.h"
#include "city/views/BuildingManager.h"
#include "city/views/BuildingTextView.h"
#include "city/views/CityBuildMenuPopup.h"
#include "city/views/CityBuildingPanels.h"
#include "city/views/CityView.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/components/Animation.h"
#include "engine/components/Animator.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/Render.h"
#include "engine/components/SpriteShape.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "navigation/MainMenuStackRoot.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/screens/UIScreen.h"

using Orv::GameFeatures::CityFeature;
using OrvCore::eJobHouseState;

namespace {

constexpr const char* kHQ = "BLD_HQ";

const char* StateName(eJobHouseState state) {
    switch (state) {
    case eJobHouseState::JOBHOUSESTATE_NONE: return "NONE";
    case eJobHouseState::JOBHOUSESTATE_UPGRADING: return "UPGRADING";
    case eJobHouseState::JOBHOUSESTATE_IDLE: return "IDLE";
    case eJobHouseState::JOBHOUSESTATE_CLAIMED: return "CLAIMED";
    case eJobHouseState::JOBHOUSESTATE_JOB_RUNNING: return "JOB_RUNNING";
    case eJobHouseState::JOBHOUSESTATE_JOB_READY: return "JOB_READY";
    case eJobHouseState::JOBHOUSESTATE_LOCKED: return "LOCKED";
    }
    return "UNKNOWN";
}

// Null while the singleton does not exist, so callers test the result; the same goes for View
// below.
CityFeature* City() { return CityFeature::HasInstance() ? CityFeature::Instance() : nullptr; }
CityView* View() { return CityView::HasInstance() ? CityView::Instance() : nullptr; }

} // namespace

// A placeholder has no house in the city's list, so callers get null for it: Setup then works with
// level 1, and the boost display and the video preloading have nothing to act on. The house is
// looked up anew each time and the pointer is not kept.
OrvCore::JobHouse* BuildingView::House() const {
    if (placeholderHouse) {
        return nullptr;
    }
    CityFeature* city = City();
    return city ? city->city.jobHouses.GetJobHouse(UniqueId) : nullptr;
}

// An unknown building gives an empty id, which never equals kHQ, so it gets the ordinary
// construction effects.
std::string BuildingView::BuildingId() const { return BuildingManager::GetBuildingIdForBuilding(UniqueId).value_or(""); }

std::optional<std::string> BuildingView::SlotID() const { return BuildingManager::GetSlotIdForBuildingUniqueId(UniqueId); }

// ---- notifications -------------------------------------------------------------------------------------

void BuildingView::TakeIdFromName() {
    // Only the first underscore splits: an object named "plot_a_7" yields "a_7". A name without
    // one leaves the id empty, and an id already set is never replaced.
    if (UniqueId.empty()) {
        const std::string& name = gameObject()->name;
        if (const std::size_t at = name.find('_'); at != std::string::npos) {
            UniqueId = name.substr(at + 1);
        }
    }
}

// The switch goes by the view's own BuildingState, not by args.CurrentState, because what has to
// be shown depends on what this view last showed.
void BuildingView::OnJobHouseUpdated(const OrvCore::JobHouseEventArgs& args) {
    TakeIdFromName();
    if (!args.jobHouse) {
        Engine::Debug::LogError("Error!! OnJobHouseUpdated called without jobhouse data!");
        return;
    }
    // The view hears the events of other houses too and drops them here. A view still without an
    // id lets the house through, and if the event is adopted, Setup takes that house's id.
    if (!UniqueId.empty() && args.jobHouse->UniqueID.value_or("") != UniqueId) {
        return;
    }
    const eJobHouseState to = args.NewState;
    switch (BuildingState) {
    case eJobHouseState::JOBHOUSESTATE_NONE:
        // The first event a view gets often just describes a building that already stands, so a
        // finish is played and counted only when the event asks for it through
        // showConstructionCompleteVFX.
        if (to == eJobHouseState::JOBHOUSESTATE_IDLE && args.showConstructionCompleteVFX) {
            FinishedEffectNow();
            CompletionSteps(args);
        }
        Adopt(args);
        break;
    case eJobHouseState::JOBHOUSESTATE_UPGRADING:
        // The ending of a construction seen by this view hands the effect to the city view's list
        // instead of playing it here. An event that leaves the state at UPGRADING skips this and
        // is only adopted.
        if (to == eJobHouseState::JOBHOUSESTATE_IDLE || to == eJobHouseState::JOBHOUSESTATE_CLAIMED) {
            TriggerConstructionFinish();
            CompletionSteps(args);
        }
        Adopt(args);
        break;
    case eJobHouseState::JOBHOUSESTATE_IDLE:
    case eJobHouseState::JOBHOUSESTATE_CLAIMED:
        // An IDLE event for a view that is already idle or claimed counts as a finish whose
        // UPGRADING step this view never saw, so the effect plays at once. Other targets, such as
        // UPGRADING or JOB_RUNNING, are adopted without it.
        if (to == eJobHouseState::JOBHOUSESTATE_IDLE) {
            FinishedEffectNow();
            CompletionSteps(args);
        }
        Adopt(args);
        break;
    case eJobHouseState::JOBHOUSESTATE_JOB_RUNNING:
        // Only the stored state moves here. Setup is not run, so the sprite, the animated object
        // and the label stay as they are; other events leave a view with a running job in its
        // state.
        if (to == eJobHouseState::JOBHOUSESTATE_CLAIMED &&
            args.CurrentState == eJobHouseState::JOBHOUSESTATE_JOB_RUNNING) {
            BuildingState = eJobHouseState::JOBHOUSESTATE_CLAIMED;
        }
        break;
    case eJobHouseState::JOBHOUSESTATE_JOB_READY:
    case eJobHouseState::JOBHOUSESTATE_LOCKED:
        break;
    default:
        Engine::Debug::LogError("ERROR!! A new building state has been added and not handled here?");
        break;
    }
    // The cases that skip Adopt also skip Setup's boost refresh, so a boost building gets it here.
    // After an Adopt the repeat is cheap, as ActivateBoost returns early for the same job.
    if (IsBoostBuilding) {
        UpdateBoostDisplay();
    }
}

void BuildingView::Adopt(const OrvCore::JobHouseEventArgs& args) {
    // The state must be stored before Setup runs: the locked tint and the state passed to the
    // label are both read from BuildingState there.
    BuildingState = args.NewState;
    Setup(args);
    const OrvCore::JobHouse* house = args.jobHouse;
    // A locked building is logged at level 1, whatever level its house holds.
    Engine::Journey::Log("city building " + BuildingId() + " slot " + SlotID().value_or("") + " level " +
                         std::to_string(house && !IsLocked() ? house->Level : 1) + " " + StateName(BuildingState));
}

void BuildingView::TrackBuildJobClaimed(const OrvCore::JobHouse& house) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::Instance();
    if (!analytics) {
        return;
    }
    analytics->TrackBuildJobClaimed(JobHouseReport(house));
}

// Sent from here, where every way a construction ends meets (an instant build, a speed-up, a
// claim), and not from the claim's reply, so that each finish counts once.
void BuildingView::CompletionSteps(const OrvCore::JobHouseEventArgs& args) {
    // The house is dereferenced without a test, relying on OnJobHouseUpdated having turned away
    // events without one.
    TrackBuildJobClaimed(*args.jobHouse);
    // The build count rises only while the main menu is not at the top of its stack.
    if (!MainMenuStackRoot::isTop()) {
        StackCountManager::Instance().Increment(StackCountType::Stack_JobHouseBuild, 1);
    }
}

// ---- setup ---------------------------------------------------------------------------------------------

void BuildingView::Setup(const OrvCore::JobHouseEventArgs& args) {
    if (UniqueId.empty()) {
        UniqueId = args.jobHouse->UniqueID.value_or("");
    }
    const std::string buildingId = BuildingId();
    // This is the city's own record, not args.jobHouse, and is null for a placeholder, which is
    // why the level falls back to 1 and the boost steps are guarded.
    const OrvCore::JobHouse* house = House();
    const int level = house ? house->Level : 1;
    CityFeature* city = City();
    // A house under its first construction stands at level 0 and has no row of its own: it shows
    // its level-1 row (the construction sprite covers it meanwhile) rather than nothing.
    const OrvCore::JobHouseData* row =
        city && city->city.jobHouses.jobHouseDataManager
            ? city->city.jobHouses.jobHouseDataManager->GetData(buildingId, std::max(level, 1))
            : nullptr;
    // Without a row nothing below runs, so the building keeps its earlier look and label although
    // Adopt has already changed its state.
    if (!row) {
        Engine::Debug::LogError("Error!! Failed to get building data for " + buildingId + " : " + std::to_string(level));
        return;
    }
    if (house) {
        // Asked again at each Setup, since what a house has unlocked can change with its level.
        // Buildings that cannot boost do not listen for boost events.
        IsBoostBuilding = house->HasUnlockableJobType("Boost");
        if (IsBoostBuilding) {
            ListenForBoostUpdates();
        }
    }
    LoadBaseSprite(row->a);
    if (BaseSpriteRenderer) {
        // The picture writes the building's name across its sprite, as it shows no pixels.
        BaseSpriteRenderer->gameObject()->name = OrvCore::OrvLocalization::Get(row->nm, "");
    }
    // White leaves the sprite's own colours as they are, so a view that is no longer locked loses
    // the tint here.
    BaseTint = IsLocked() ? kLockedTint : Engine::Color::white();
    if (BaseSpriteRenderer) {
        BaseSpriteRenderer->color = BaseTint;
    }
    LoadAnimObject(row);
    // This has to follow the LoadBaseSprite call above: while the state is UPGRADING it asks for
    // the construction sprite in place of the row's picture, and in the other order the row's
    // picture would be the last one asked for.
    ToggleConstruction(args);
    CityView* view = View();
    // The label is made once and later Setups only refresh it. It hangs under the city's canvas
    // when there is one, not under this object, so OnBuildingRemoved has to destroy it separately.
    if (!BuildingText && view && view->buildingTextPrefab) {
        Engine::GameObject* parent = view->canvasRoot ? view->canvasRoot.Get() : gameObject();
        Engine::GameObject* label = ScenicExtensions::InstantiateAsChild(parent, view->buildingTextPrefab.Get());
        label->SetActive(true);
        BuildingText.Reset(label->GetComponent<BuildingTextView>());
    }
    if (BuildingText) {
        BuildingText->Setup(gameObject(), row->nm, BuildingState, UniqueId);
    }
    if (house) {
        UpdateBoostDisplay();
    }
    HandleRewardedVideoPreloading(house);
}

void BuildingView::HandleRewardedVideoPreloading(const OrvCore::JobHouse* jobHouse) {
    // Without a house given, the view looks up its own, which needs an id. OnEnable can run before
    // any id is known, and then nothing is asked for; the call from Setup covers that case later.
    if (!jobHouse) {
        if (UniqueId.empty()) {
            return;
        }
        jobHouse = House();
    }
    if (jobHouse && jobHouse->HasUnlockedFeature(MenuTypes::Name(MenuType::RewardedVideo))) {
        QFAdsManager::Instance()->LoadRewardedVideo();
    }
}

void BuildingView::OnEnable() { HandleRewardedVideoPreloading(); }

void BuildingView::ToggleConstruction(const OrvCore::JobHouseEventArgs& args) {
    CityView* view = View();
    const bool hq = BuildingId() == kHQ;
    // The start effect is placed and not remembered, while the active one is kept so that it can
    // be destroyed when the construction ends. The HQ has its own sprite and its own version of
    // both effects.
    if (args.NewState == eJobHouseState::JOBHOUSESTATE_UPGRADING) {
        LoadBaseSprite(hq ? kConstructionSpriteHQ : kConstructionSprite);
        ToggleCraftVFX(true);
        if (view) {
            PlaceEffect(hq ? view->ConstructionStartFXHQ.Get() : view->ConstructionStartFX.Get());
            constructionActiveFXObj.Reset(
                PlaceEffect(hq ? view->ConstructionActiveFXHQ.Get() : view->ConstructionActiveFX.Get()));
        }
        return;
    }
    // The kept effect doubles as the sign that a construction was being shown. Without it the
    // craft effect is left untouched, so an ordinary state change does not switch it off.
    if (constructionActiveFXObj) {
        Engine::Object::Destroy(constructionActiveFXObj.Get());
        constructionActiveFXObj.Reset();
        ToggleCraftVFX(false);
    }
}

void BuildingView::LoadBaseSprite(const std::string& spriteName) {
    // The name is recorded even when there is no art manager or renderer to load it with, so
    // BaseSprite tells what was asked for, not what has arrived.
    BaseSprite = spriteName;
    if (CityODBManager* art = CityODBManager::Instance(); art && BaseSpriteRenderer) {
        // The picture may arrive after the view was destroyed, so the callback holds a Ref and
        // tests it instead of capturing this.
        Engine::Ref<BuildingView> self(this);
        art->LoadBuildingSprite(spriteName, BaseSpriteRenderer.Get(), "", [self] {
            if (self) {
                self->OnSpriteLoaded();
            }
        });
    }
}

void BuildingView::OnSpriteLoaded() {
    // Taps follow the first picture's shape; later pictures (construction) keep that area.
    if (BaseSpriteRenderer && !BaseSpriteRenderer->gameObject()->GetComponent<Engine::Collider>()) {
        Engine::AddSpriteShapeCollider(*BaseSpriteRenderer);
    }
}

Engine::GameObject* BuildingView::PlaceEffect(Engine::GameObject* effect) {
    if (!effect) {
        return nullptr;
    }
    // The copy is a child of the building, so it follows the building when it moves and goes when
    // it is destroyed. A missing prefab gives null, which callers may pass straight to Reset.
    Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(gameObject(), effect);
    copy->SetActive(true);
    return copy;
}

void BuildingView::ToggleCraftVFX(bool enable) {
    if (craftVFX) {
        craftVFX->SetActive(enable);
    }
}

// ---- the animated object -------------------------------------------------------------------------------------

void BuildingView::DestroyAnimObject() {
    if (spawnedAnimObj) {
        Engine::Object::Destroy(spawnedAnimObj.Get());
    }
    spawnedAnimObj.Reset();
}

void BuildingView::LoadAnimObject(const OrvCore::JobHouseData* row) {
    // The old object goes first, even when the row names no new one, so a level without an
    // animated object does not keep that of the level before.
    DestroyAnimObject();
    CityODBManager* art = CityODBManager::Instance();
    if (!row || row->ap.empty() || !art) {
        return;
    }
    Engine::Ref<BuildingView> self(this);
    const std::string wanted = row->ap;
    art->LoadPrefabFromODB(
        wanted, AnimObjSpawnpoint ? AnimObjSpawnpoint.Get() : transform(), [self](Engine::GameObject* spawned) {
            if (self) {
                self->GetSpawnedAnim(spawned);
            } else {
                // With the view gone nobody else would hold the object that has just been spawned,
                // so it is destroyed here.
                Engine::Object::Destroy(spawned);
            }
        });
}

void BuildingView::GetSpawnedAnim(Engine::GameObject* spawned) {
    if (!spawned) {
        return;
    }
    // A second load that finished later replaces the first.
    DestroyAnimObject();
    // The lock is read when the object arrives, not when it was asked for, so a state that changed
    // during the load is respected. A locked building stands still and dark.
    if (IsLocked()) {
        if (auto* animator = spawned->GetComponentInChildren<Engine::Animator>(true)) {
            animator->SetEnabled(false);
        }
        if (auto* animation = spawned->GetComponentInChildren<Engine::Animation>(true)) {
            animation->SetEnabled(false);
        }
        TintBuilding(spawned, kLockedAnimTint);
    }
    spawnedAnimObj.Reset(spawned);
    ScenicExtensions::ChangeLayer(spawned, gameObject()->layer);
    // The child named CRAFTING becomes what ToggleCraftVFX switches. An object without such a
    // child leaves craftVFX as it was.
    if (Engine::GameObject* craft = ScenicExtensions::FindInChildren(spawned, "CRAFTING")) {
        craftVFX.Reset(craft);
    }
}

void BuildingView::TintBuilding(Engine::GameObject* obj, Engine::Color color) {
    if (!obj) {
        return;
    }
    for (Engine::Renderer* renderer : obj->GetComponentsInChildren<Engine::Renderer>(true)) {
        if (auto* quad = dynamic_cast<Engine::SpriteQuad*>(renderer)) {
            quad->color = color;
        } else if (auto* mesh = dynamic_cast<Engine::MeshRenderer*>(renderer); mesh && mesh->sharedMaterial()) {
            mesh->sharedMaterial()->SetColor("_TintColor", color);
        }
    }
}

// ---- finished constructions ----------------------------------------------------------------------------------

void BuildingView::TriggerConstructionFinish() {
    // The view only queues itself here; TriggerConstructionFinishEffects is the step that places
    // the effect. With no city view nothing is queued.
    if (CityView* view = View()) {
        view->AddViewToTriggerEffects(this);
    }
}

void BuildingView::FinishedEffectNow() { TriggerConstructionFinishEffects(); }

void BuildingView::TriggerConstructionFinishEffects() {
    if (CityView* view = View()) {
        PlaceEffect(BuildingId() == kHQ ? view->ConstructionFinishFXHQ.Get() : view->ConstructionFinishFX.Get());
    }
    Engine::Journey::Log("city finished " + BuildingId());
}

// ---- move mode ------------------------------------------------------------------------------------------------

void BuildingView::StartBlink(bool isMoving) {
    // The blink component sits on the sprite's object, or on the view's own when there is no
    // sprite. IsBlinking and StopBlink choose the same way and must keep doing so, or they would
    // look for it on another object.
    Engine::GameObject* base = BaseSpriteRenderer ? BaseSpriteRenderer->gameObject() : gameObject();
    CityBuildingBlinking* blink = base->GetOrAddComponent<CityBuildingBlinking>();
    if (!blink->blinkSprite && BaseSpriteRenderer) {
        blink->blinkSprite = BaseSpriteRenderer;
    }
    blink->StartBlink(isMoving);
}

bool BuildingView::IsBlinking() const {
    const Engine::GameObject* base = BaseSpriteRenderer ? BaseSpriteRenderer->gameObject() : gameObject();
    // This only looks the component up, so asking does not add one to a building that has never
    // blinked.
    const auto* blink = base->GetComponent<CityBuildingBlinking>();
    return blink && blink->shouldBlink;
}

void BuildingView::StopBlink(bool isMoving) {
    const Engine::GameObject* base = BaseSpriteRenderer ? BaseSpriteRenderer->gameObject() : gameObject();
    if (auto* blink = base->GetComponent<CityBuildingBlinking>()) {
        blink->StopBlink();
    }
    // With isMoving set, the end of the blink is also marked by the construction start effect.
    if (isMoving) {
        if (CityView* view = View()) {
            PlaceEffect(view->ConstructionStartFX.Get());
        }
    }
}

void BuildingView::SetBaseDarken(bool darken) {
    // The wish is recorded even if the look cannot change yet. The swap needs both materials, so
    // that a darkened sprite can always be given its own back.
    BaseDarkened = darken;
    if (BaseSpriteRenderer && DarkenMaterial && OriginalMat) {
        BaseSpriteRenderer->SetSharedMaterial(darken ? DarkenMaterial : OriginalMat);
    }
}

// ---- boosts ------------------------------------------------------------------------------------------------------

void BuildingView::UpdateBoostDisplay() {
    const OrvCore::JobHouse* house = House();
    // The effect is derived from the house's current job instead of from the event, so one path
    // serves a boost that started, changed or ended: a job of another kind, or none, clears the
    // effect.
    const auto* boost = house ? dynamic_cast<const Orv::Jobs::BoostJob*>(house->GetCurrentJob()) : nullptr;
    if (!boost) {
        DeactivateBoost();
        return;
    }
    const OrvCore::LatentJobData* row = boost->GetData();
    // A boost without a row passes an empty name: its id is still recorded as the active one, but
    // no effect is loaded.
    ActivateBoost(boost->DataID().value_or(""), row ? row->wa : std::string());
}

void BuildingView::ActivateBoost(const std::string& jobDataId, const std::string& workingAnim) {
    // Setup and each boost event end up here, and this return keeps a running effect from being
    // destroyed and reloaded each time.
    if (BoostVFXJobID && *BoostVFXJobID == jobDataId) {
        return;
    }
    DeactivateBoost();
    // The id must be set before the load starts, because the callback compares against it. If "A"
    // is replaced by "B" while A's effect loads, A's callback finds "B" here and destroys its
    // object.
    BoostVFXJobID = jobDataId;
    if (CityODBManager* art = CityODBManager::Instance(); art && !workingAnim.empty()) {
        Engine::Ref<BuildingView> self(this);
        art->LoadPrefabFromODB(workingAnim, transform(), [self, jobDataId](Engine::GameObject* fx) {
            // A boost that ended or changed while its effect loaded keeps no effect of it.
            if (!self || self->BoostVFXJobID != jobDataId) {
                Engine::Object::Destroy(fx);
                return;
            }
            self->BoostVFXObj.Reset(fx);
        });
    }
}

void BuildingView::ListenForBoostUpdates() {
    CityFeature* city = City();
    if (!city) {
        return;
    }
    Orv::Jobs::LatentJobEventManager& events = city->city.jobEventManager();
    // Setup runs again at each adopted event, so the earlier listener goes first. Otherwise three
    // Setups would leave three listeners, and one boost event would run the handler three times.
    if (boostListener_ >= 0) {
        events.RemoveListener<Orv::Jobs::BoostJobUpdatedEvent>(boostListener_);
    }
    Engine::Ref<BuildingView> self(this);
    boostListener_ = events.AddListener<Orv::Jobs::BoostJobUpdatedEvent>(
        [self](const Orv::Jobs::BoostJobUpdatedEvent& ev) {
            if (self) {
                self->OnBoostJobUpdated(ev);
            }
        });
}

void BuildingView::OnBoostJobUpdated(const Orv::Jobs::BoostJobUpdatedEvent& ev) {
    // The event's contents are only logged. An event about another building's boost does no harm,
    // since the display is worked out from this view's own house.
    UpdateBoostDisplay();
    Engine::Debug::Log("boost job updated: " + ev.ToString());
}

void BuildingView::DeactivateBoost() {
    if (BoostVFXObj) {
        Engine::Object::Destroy(BoostVFXObj.Get());
    }
    BoostVFXObj.Reset();
    // Clearing the id as well lets the same boost load its effect again later; it also makes a
    // load still under way discard its result.
    BoostVFXJobID.reset();
}

// ---- life ----------------------------------------------------------------------------------------------------------

void BuildingView::OrvUpdate(bool showUpgradable, bool refreshFromJobProgress) {
    // Each request is cleared as it is taken up, so it runs once however often the update is
    // called.
    if (LoadSingleSprite) {
        LoadSingleSprite = false;
        LoadBaseSprite(SingleSpriteName);
    }
    if (LoadBuildingAnim) {
        LoadBuildingAnim = false;
        DestroyAnimObject();
    }
    if (BuildingText) {
        BuildingText->OrvUpdate(showUpgradable, refreshFromJobProgress);
    }
}

void BuildingView::OnBuildingRemoved(const std::string& uniqueId) {
    // A removal can reach a view that has had no job-house event yet, so the id is taken from the
    // name first. A view that still has none ignores the removal, as it cannot tell whether it is
    // meant.
    TakeIdFromName();
    if (UniqueId.empty() || uniqueId != UniqueId) {
        return;
    }
    if (BuildingText) {
        Engine::Object::Destroy(BuildingText->gameObject());
    }
    Engine::Object::Destroy(gameObject());
}

void BuildingView::OnPointerClick(Engine::PointerEventData& eventData) {
    // The order matters: the tutorial may block the tap altogether, then move mode claims it, and
    // only a tap that neither takes opens the build menu.
    if (TutorialHooks::IsRestrictingOnPointerClick(eventData.dragging, gameObject())) {
        return;
    }
    // In move mode a plot chooses where the moving building goes.
    if (MoveBuildingPanel* move = MoveBuildingPanel::Active()) {
        const std::string slot = SlotID().value_or("");
        // The slot the building is leaving and the permanent slots are no targets. A tap on them
        // is still used up, so the menu does not open during a move.
        if (slot != move->MoveFromSlotID && !CityView::IsPermanentSlot(slot)) {
            move->ClickedSlot(slot);
        }
        return;
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("slotID", SlotID().value_or(""));
    CityBuildMenuPopup::RaiseBuildMenuPopup(info);
}

void BuildingView::Start() {
    // Taken before any darkening, as SetBaseDarken does not swap materials until OriginalMat is
    // set. One assigned earlier is kept.
    if (BaseSpriteRenderer && !OriginalMat) {
        OriginalMat = BaseSpriteRenderer->sharedMaterial();
    }
    CityFeature* city = City();
    if (!city) {
        return;
    }
    Engine::Ref<BuildingView> self(this);
    // The numbers returned are kept for OnDestroy. Without a city the method has already returned
    // and they stay at -1, meaning not subscribed.
    updatedListener_ =
        city->EventManager.AddJobHouseUpdatedListener([self](const OrvCore::JobHouseEventArgs& args) {
            if (self) {
                self->OnJobHouseUpdated(args);
            }
        });
    removedListener_ = city->EventManager.AddBuildingRemoveListener([self](const std::string& uid) {
        if (self) {
            self->OnBuildingRemoved(uid);
        }
    });
}

void BuildingView::OnDestroy() {
    // A view still waiting for its finish effect must leave the list, or the city view would be
    // left holding a destroyed view.
    if (CityView* view = View()) {
        view->RemoveViewFromTriggerEffects(this);
    }
    // On shutdown the city may already be gone, and then there is nothing to unsubscribe from. The
    // boost listener lives in the job event manager, apart from the other two.
    if (CityFeature* city = City()) {
        if (updatedListener_ >= 0) {
            city->EventManager.RemoveJobHouseUpdatedListener(updatedListener_);
        }
        if (removedListener_ >= 0) {
            city->EventManager.RemoveBuildingRemoveListener(removedListener_);
        }
        if (boostListener_ >= 0) {
            city->city.jobEventManager().RemoveListener<Orv::Jobs::BoostJobUpdatedEvent>(boostListener_);
        }
    }
    updatedListener_ = removedListener_ = boostListener_ = -1;
}
