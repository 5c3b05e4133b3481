/*
 * Runs the screen shown between two scenes: it starts a slide show, preloads packages for a
 * battle, loads the target scene additively and then takes itself down. Start launches
 * LoadLevelCo, which hands over to DisplayLoadingScreen after one frame. Preloads are tracked by
 * name in two lists with matching counters, and the display routine waits until the done count
 * reaches the requested one. A front-end load closes the screen itself, while a battle load raises
 * waitShowCount and leaves the screen up until HideWaitIndicator brings that count to zero.
 */
#include "navigation/loading/LoadingScreenController.h"

#include <algorithm>
#include <cmath>

#include "battle/model/GameStateData.h"
#include "characters/CharacterItem.h"
#include "characters/visuals/packages/CharacterPackages.h"
#include "content/OrvMemoryManager.h"
#include "content/OrvResourceManager.h"
#include "core/OrvLogger.h"
#include "core/OrvSceneManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/components/Camera.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Format.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "navigation/loading/LoadingScreenProviders.h"
#include "navigation/loading/SlideShowController.h"
#include "core/analytics/QFAdsPlacementType.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/LoadingAnimPanelController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/BusyIcon3DController.h"
#include "ui/widgets/KQWaitIndicator.h"

using Scene = OrvCore::SceneFlowManager::Scene;

namespace {
// The back key waits while the loading screen is up.
[[maybe_unused]] const bool backKeyQueryInstalled = [] {
    BackButtonManager::SetLoadingScreenQuery([] { return LoadingScreenController::HasInstance(); });
    return true;
}();

float Now() {
    return Engine::Time::realtimeSinceStartup();
}

// Half to even, to two decimals.
double RoundTwoDecimals(double value) {
    // nearbyint follows the current rounding mode, by default half to even: 0.125 becomes 12.5,
    // rounds to 12 and gives 0.12, while 0.375 becomes 37.5, rounds to 38 and gives 0.38.
    return std::nearbyint(value * 100.0) / 100.0;
}
} // namespace

Engine::GameObject* LoadingScreenController::BuildLogoPanel() {
    using namespace ScreenLayout;
    // Its own overlay canvas (the busy icon moves that canvas to the UI camera after every scene
    // load), above the start-up panel, with no hit testing: it never stands in front of a tap.
    auto* root = Engine::GameObject::Create("ZRA_LogoPanel");
    root->AddComponent<Engine::RectTransform>();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = 110;
    auto* scaler = root->AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    auto* icon = root->AddComponent<BusyIcon3DController>();

    Engine::GameObject* faded = Fill("AlphaRoot", root->transform());
    auto* alpha = faded->AddComponent<Engine::CanvasGroup>();
    alpha->SetAlpha(0.0f);
    alpha->SetBlocksRaycasts(false);
    alpha->SetInteractable(false);
    faded->SetActive(false);
    // The logo in the lower right corner, above the version and user labels and the bottom bar,
    // with its spinner.
    Engine::GameObject* logo = Box("BusyIcon", faded->transform(), {440, -620}, {120, 120});
    Paint(logo, Engine::Color(0.95f, 0.62f, 0.12f))->raycastTarget = false;
    Engine::GameObject* spinner = Box("Spinner", logo->transform(), {0, 0}, {60, 60});
    Paint(spinner, Engine::Color(0.12f, 0.12f, 0.16f))->raycastTarget = false;

    icon->busyIconRoot.Reset(logo);
    icon->spinningRoot.Reset(spinner);
    icon->alphaRoot.Reset(alpha);
    icon->canvas.Reset(canvas);
    return root;
}

// Shows the native wait indicator, which DestroySelf hides again, and starts the load. The logo
// panel is made just when neither the singleton nor a search finds one, so an existing panel is
// reused.
void LoadingScreenController::Start() {
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->ShowNative();
    }
    StartRoutine(LoadLevelCo(), "LoadLevelCo");
    if (!BusyIcon3DController::HasInstance() && !Engine::FindObjectOfType<BusyIcon3DController>()) {
        if (Engine::GameObject* panel = OrvCore::OrvResourceManager::LoadResource(kLogoPanelPath)) {
            Engine::Instantiate(panel);
        }
    }
}

void LoadingScreenController::Update() {
    if (!mInitializedVersionInfo && SessionManager::HasInstance() && SessionManager::Instance()->IsReady()) {
        mInitializedVersionInfo = true;
        if (mBuildVersion) {
            mBuildVersion->SetText("");
        }
    }
    // Both manual switches are cleared before their load starts, so setting one triggers a single
    // load and not one per frame.
    if (LoadNextSceneManually) {
        LoadNextSceneManually = false;
        LoadLevelForLowEnd();
    }
    if (LoadBattleDirectly) {
        LoadBattleDirectly = false;
        LoadBattleSceneDirectly();
    }
}

void LoadingScreenController::StartSlideShow(TipsType tipType) {
    if (!Engine::FindObjectOfType<SlideShowController>()) {
        if (Engine::GameObject* slides =
                OrvCore::OrvResourceManager::LoadResource("UI/All/UI_All_Slide_Show")) {
            Engine::Instantiate(slides);
        }
    }
    if (auto* slides = Engine::FindObjectOfType<SlideShowController>()) {
        slides->TriggerSlideShow(tipType);
    }
    if (auto* busy = Engine::FindObjectOfType<BusyIcon3DController>()) {
        busy->EnableBusyIcon(true);
    }
}

// Closes the whole screen, not just the slides: the callback destroys this object once the slide
// show has ended. It holds a Ref and tests it, because the screen may be gone by the time the
// callback runs.
void LoadingScreenController::StopSlideShow() {
    Engine::Debug::LogWarning("GGGGG 1 StopSlideShow called");
    Engine::Ref<LoadingScreenController> self(this);
    StopSlideShow([self] {
        if (self) {
            self->DestroySelf();
        }
    });
}

void LoadingScreenController::StopSlideShow(const std::function<void()>& callback) {
    // With no slide show in the scene the callback runs at once, so a caller waiting to destroy
    // the screen is not left hanging. The callback may destroy this object, and the code after it
    // uses no member.
    if (auto* slides = Engine::FindObjectOfType<SlideShowController>()) {
        slides->StopSlideShow(callback);
    } else if (callback) {
        callback();
    }
    if (auto* busy = Engine::FindObjectOfType<BusyIcon3DController>()) {
        busy->EnableBusyIcon(false);
    }
}

void LoadingScreenController::DestroySelf() {
    Engine::Debug::LogWarning("GGGGG DestroySelf called");
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::Instance()) {
        analytics->OnSceneFullyLoaded();
    }
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->HideNative();
    }
    if (LoadingCamera) {
        Destroy(LoadingCamera->gameObject());
    }
    // The scene is read before Destroy, while the object still surely belongs to it; the test
    // below needs it to decide on unloading.
    Engine::Scene* own = gameObject()->scene();
    Destroy(gameObject());
    // The loading scene holds nothing more once the screen goes: it is unloaded, unless it is
    // still the active scene (its target never loaded) or a newer change of scene has begun,
    // whose load replaces it anyway.
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::FindInstance();
    if (own && own->isLoaded() && own != Engine::SceneManager::GetActiveScene() && flow &&
        flow->mSceneIsLoaded) {
        Engine::SceneManager::UnloadSceneAsync(own->name());
    }
}

// Takes back one show. With a count of 2, the first call leaves 1 and changes nothing on screen;
// the second reaches 0, hides the indicator and closes the loading screen. Calls at zero are
// ignored, so the count cannot go negative.
void LoadingScreenController::HideWaitIndicator() {
    if (waitShowCount < 1) {
        return;
    }
    waitShowCount = std::max(0, waitShowCount - 1);
    if (waitShowCount == 0) {
        if (KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->Hide();
        }
        if (HasInstance()) {
            Instance()->StopSlideShow();
        }
    }
}

// Returns true just for a name not yet listed, and PreloadAssetBundles starts a load on true. Two
// characters with the same package therefore raise shouldLoadCount by one, not two, matching the
// single answer that counts.
bool LoadingScreenController::AddToLoadList(const std::string& name) {
    if (std::find(shouldLoadList.begin(), shouldLoadList.end(), name) != shouldLoadList.end()) {
        return false;
    }
    shouldLoadList.push_back(name);
    ++shouldLoadCount;
    return true;
}

void LoadingScreenController::PreloadDoneCallback(const std::shared_ptr<Engine::AssetBundle>&,
                                                  const std::any& param) {
    // The pointer form of any_cast gives null for another type instead of throwing. That becomes
    // an empty name, which PreloadAssetBundles does not request, so the other overload drops it.
    // The bundle is not looked at: an answer without one counts as done too.
    const std::string* name = std::any_cast<std::string>(&param);
    PreloadDoneCallback(name ? *name : std::string());
}

void LoadingScreenController::PreloadDoneCallback(const std::string& param) {
    // Only the first answer for a requested name counts: a repeated or unasked answer would push
    // the count past the requests, and the preload would never read as done.
    if (std::find(shouldLoadList.begin(), shouldLoadList.end(), param) == shouldLoadList.end() ||
        std::find(doneLoadList.begin(), doneLoadList.end(), param) != doneLoadList.end()) {
        return;
    }
    doneLoadList.push_back(param);
    ++doneLoadingCount;
    const double elapsed = RoundTwoDecimals(double(Now() - preloadStartTime));
    QFAnalyticsManager::ReportStartupTime("ODB_PRELOAD_DONE:" + param, false, LoadTimerReportType::Initial);
    OrvLogger::Log("EO", Engine::Format("EO : preload done : {0}/{1}\t{2}\t{3}", doneLoadingCount,
                                        shouldLoadCount, elapsed, param));
}

// Lists the names asked for but not yet answered, in request order, each with a newline in front.
// With a, b and c requested and b answered, the result holds a and c; an empty result means
// nothing is outstanding.
std::string LoadingScreenController::GetUndone() const {
    std::string out;
    for (const std::string& name : shouldLoadList) {
        if (std::find(doneLoadList.begin(), doneLoadList.end(), name) == doneLoadList.end()) {
            out += "\n" + name;
        }
    }
    return out;
}

void LoadingScreenController::PrintLoadingScreenState() const {
    Engine::Debug::LogWarning(
        Engine::Format("LoadingScreenController: doneLoadingCount={0} shouldLoadCount={1}", doneLoadingCount,
                       shouldLoadCount));
}

void LoadingScreenController::LoadLevelForLowEnd() {
    // What the scene being left held goes before the next one loads.
    if (OrvCore::OrvMemoryManager* memory = OrvCore::OrvMemoryManager::Instance()) {
        memory->UnloadUnusedAssetsAsync();
    }
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    OrvSceneManager::Instance()->LoadLevel(flow->GetNameFromScene(flow->GetCurrentScene()).value_or(""));
}

void LoadingScreenController::LoadBattleSceneDirectly() {
    if (OrvCore::OrvMemoryManager* memory = OrvCore::OrvMemoryManager::Instance()) {
        memory->UnloadUnusedAssetsAsync();
    }
    OrvCore::SceneFlowManager::Instance()->LoadBattleScene(true, false);
}

// The matchup is taken by value: the sequence runs after the call, when a temporary is gone.
Engine::Generator<std::shared_ptr<CharacterItem>>
LoadingScreenController::GetAllOpponentWrestlerItem(std::any playerMatchup) {
    // Picks one source and stops there: a given matchup wins, even when its provider is not
    // installed and the sequence stays empty. Otherwise the player's state decides.
    LoadingScreenProviders::EnsureInstalled();
    if (playerMatchup.has_value()) {
        if (LoadingScreenProviders::matchupOpponents) {
            for (const std::shared_ptr<CharacterItem>& character :
                 LoadingScreenProviders::matchupOpponents(playerMatchup)) {
                co_yield character;
            }
        }
        co_return;
    }
    if (!PlayerInfoScript::HasInstance()) {
        co_return;
    }
    // A reference into the live player state, kept across the yields: the opponents must not be
    // replaced while a caller is still stepping through the sequence.
    const GameStateData& context = PlayerInfoScript::Instance()->StateData;
    const MatchMode mode = context.GetMatchMode();
    // These two modes use the team held in the state; the others flatten the quest waves into one
    // sequence, in wave order.
    if (mode == MatchMode::PVP || mode == MatchMode::FF) {
        for (const std::shared_ptr<CharacterItem>& character : context.OpponentCharacters) {
            if (character) { // an empty place of the team is no racer
                co_yield character;
            }
        }
        co_return;
    }
    if (LoadingScreenProviders::questWaveOpponents) {
        for (const auto& wave : LoadingScreenProviders::questWaveOpponents(context)) {
            for (const std::shared_ptr<CharacterItem>& character : wave) {
                co_yield character;
            }
        }
    }
}

Engine::Routine LoadingScreenController::StepLoadYieldingCo(float, std::string) {
    co_await Engine::NextFrame{};
}

Engine::Routine LoadingScreenController::LoadLevelCo() {
    // Taken before the slide show starts, so the duration reported at the end of
    // DisplayLoadingScreen includes the wait for the slides' tweens.
    startTime = Now();
    StartSlideShow(TipsType::Common);
    co_await Engine::NextFrame{};
    StartRoutine(DisplayLoadingScreen(), "DisplayLoadingScreen");
}

// Asks for the packages a battle needs: for both teams, the character, its car and up to three
// fitted parts. For another target, or without the resource setting or the player, nothing is
// requested, and the later wait has nothing new to wait for.
void LoadingScreenController::PreloadAssetBundles(Scene target) {
    LoadingScreenProviders::EnsureInstalled();
    QFAnalyticsManager::ReportStartupTime("ODB_PRELOAD_START", false, LoadTimerReportType::Initial);
    // Set before the requests, because a load that completes at once would call
    // PreloadDoneCallback, which measures from this time.
    preloadStartTime = Now();
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (target == Scene::Battle && resources && resources->LoadSSFromODB() && player) {
        const GameStateData& context = player->StateData;
        // A season race without its matchup still preloads; the table is told of the gap.
        if (LoadingScreenProviders::checkBattle) {
            LoadingScreenProviders::checkBattle(context);
        }
        // Each completion lands here only while this screen is still up.
        Engine::Ref<LoadingScreenController> self(this);
        auto done = [self](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param) {
            if (self) {
                self->PreloadDoneCallback(bundle, param);
            }
        };
        // A package without a name has nothing to load and would never report back, so it is
        // not asked for.
        auto request = [this](const std::string& name) { return !name.empty() && AddToLoadList(name); };
        for (const GameStateData::Team* team : {&context.PlayerCharacters, &context.OpponentCharacters}) {
            for (const std::shared_ptr<CharacterItem>& character : *team) {
                if (!character) {
                    continue;
                }
                // The provider is tested before request, because request also raises
                // shouldLoadCount. The other way round, a missing provider would leave a counted
                // name that nothing loads, and DisplayLoadingScreen would wait forever. Listing
                // the name before loading also lets an immediate answer be recognised.
                if (const std::string name = CharacterBundle::PackageNameOf(*character);
                    LoadingScreenProviders::preloadCharacterPackage && request(name)) {
                    LoadingScreenProviders::preloadCharacterPackage(character, done, name);
                }
                if (const std::string name = LoadingScreenProviders::carPackageNameOf
                                                 ? LoadingScreenProviders::carPackageNameOf(*character)
                                                 : std::string();
                    LoadingScreenProviders::preloadCarPackage && request(name)) {
                    LoadingScreenProviders::preloadCarPackage(character, done, name);
                }
                for (const WeaponType slot : {WeaponType::Engine, WeaponType::Exhaust, WeaponType::Wheels}) {
                    const std::shared_ptr<WeaponItem> part = character->GetEquippedWeapon(int(slot), true);
                    const WeaponData* row = part ? part->Weapon : nullptr;
                    if (row && request(row->WeaponModelPackageName)) {
                        PartsODBManager::Instance()->PreLoadPartsPackage(*row, done,
                                                                         row->WeaponModelPackageName);
                    }
                }
            }
        }
    }
    // Set for every target, also when nothing was requested: it says the list is final, not that
    // the loads are done.
    isDoneGeneratingLoadList = true;
}

// Releases old shows, lets the slide tweens finish, starts the preload, loads the target
// additively and waits for both. The two loads can overlap, since PreloadAssetBundles returns
// without waiting for its answers.
Engine::Routine LoadingScreenController::DisplayLoadingScreen() {
    // Shows left over from a battle load whose match never started belong to that load: release
    // them, but leave this screen's own slide show running.
    while (waitShowCount > 0) {
        --waitShowCount;
        if (KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->Hide();
        }
    }
    co_await Engine::WaitWhile{[] {
        auto* slides = Engine::FindObjectOfType<SlideShowController>();
        return slides && slides->AnyTweenPlaying();
    }};

    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    // Both scenes are copied here because the routine is suspended several times below; a scene
    // change meanwhile would otherwise alter the target halfway through.
    const Scene target = flow->GetCurrentScene();
    const Scene leaving = flow->mPreviousScene;

    if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
        // Earlier resource work is stopped before the new requests go out; after
        // PreloadAssetBundles, the same call could stop those and leave the done count short.
        resources->ForceStopAllResourceCoroutine(true);
    }
    PreloadAssetBundles(target);

    LoadingScreenProviders::EnsureInstalled();
    // An advert is requested just on the way from a battle to the front end, with both the feature
    // gate and the placement active. It is not awaited.
    if (leaving == Scene::Battle && target == Scene::FrontEnd &&
        FeatureGateManager::IsFeatureActive(FeatureGate::gate_interstitial_ads) &&
        GameSegmentationManager::Instance().IsAdvertPlacementActive(int(QFAdsPlacementType::Interstitial)) &&
        LoadingScreenProviders::requestInterstitial) {
        LoadingScreenProviders::requestInterstitial();
    }

    const std::string targetName = flow->GetNameFromScene(target).value_or("");
    // Without an operation the wait is skipped and the steps below still run.
    if (auto operation = OrvSceneManager::Instance()->LoadLevelAdditiveAsync(targetName)) {
        // The target is the live scene from the moment it is there: what it makes from then on
        // belongs to it, not to the loading scene that goes with this screen.
        operation->completed = [targetName](Engine::AsyncOperation&) {
            if (Engine::Scene* scene = Engine::SceneManager::GetSceneByName(targetName)) {
                Engine::SceneManager::SetActiveScene(scene);
            }
        };
        co_await operation;
    }

    if (target == Scene::FrontEnd || target == Scene::Battle) {
        // While mIsLocked is set the routine stays here, even with the preload complete; whoever
        // sets it must clear it for the screen to go on.
        co_await Engine::WaitWhile{[this] { return mIsLocked; }};
        Engine::Debug::LogWarning(
            Engine::Format("EEEEE : preload is NOT done yet. Done count is {0}:shouldLoad count is {1}",
                           doneLoadingCount, shouldLoadCount));
        // No time-out: a bundle that is late is still waited for, and the slide show runs on.
        co_await Engine::WaitWhile{[this] { return doneLoadingCount < shouldLoadCount; }};
        Engine::Debug::LogWarning(
            Engine::Format("EEEEE : preload is Done. Done count is {0}:shouldLoad count is {1}",
                           doneLoadingCount, shouldLoadCount));
        if (target == Scene::Battle) {
            // This show keeps the screen up for a battle. The loop at the top has released older
            // ones, so normally the count goes from 0 to 1 here, and one HideWaitIndicator call
            // closes the screen.
            ++waitShowCount;
            if (KQWaitIndicator::HasInstance()) {
                KQWaitIndicator::Instance()->Show();
            }
        }
        ReadyToMoveForward = true;
        if (target == Scene::FrontEnd) {
            StopSlideShow();
        }
        if (auto* panel = Engine::FindObjectOfType<LoadingAnimPanelController>()) {
            panel->DestroyAnimPanel();
        }
    }
    // Measured from LoadLevelCo, so it covers the tweens, the scene load, the lock and the preload
    // wait. For a battle it is reported while the screen is still up.
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::Instance()) {
        analytics->TrackLoadingEnds(Now() - startTime, "LoadingScreen_" + Engine::EnumToString(target));
    }
}
