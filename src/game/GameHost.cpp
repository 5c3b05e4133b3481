// core/'s host in the game: analytics, the resource manager and the bundles, the early managers,
// the level-of-detail configuration, the app reload, the session, the screen stack and the front
// end.
#include "core/GameHost.h"

#include "battle/BattleSceneRegistry.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "content/OrvLODConfigManager.h"
#include "content/audio/OrvMusicController.h"
#include "content/LocalizedAssets.h"
#include "content/OrvMemoryManager.h"
#include "content/OrvOBBDownloader.h"
#include "content/OrvResourceManager.h"
#include "content/OrvRuntimeLODManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/Find.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "game/ToastOpenActions.h"
#include "game/AdvertHooks.h"
#include "game/PlatformHooks.h"
#include "home/MainMenuController.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "navigation/loading/LoadingScreenController.h"
#include "server/HXSettings.h"
#include "server/OrvHttpHealthMonitor.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "social/QFLocalNotificationManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

namespace OrvCore {

namespace {

// Every program that brings up the core links this host: the screens without a start-up of
// their own register their toast jumps with it.
[[maybe_unused]] const bool toastActionsRegistered = ToastOpenActions::Register();

// Null without a player script, and callers also treat null as no active quest, so test the result
// before use.
const QuestData* ActiveQuest() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->StateData.CurrentActiveQuest() : nullptr;
}
// The id of the quest's league, empty when it names none.
std::string LeagueIdOf(const QuestData& quest) {
    const LeagueData* league = quest.League();
    return league ? league->ID() : std::string();
}

// Adapter with no fields of its own. Managers are looked up when a method is called rather than
// cached, since scene changes and the app reload can replace them while this object lives on.
class GameCoreHost final : public GameHost {
public:
    void TrackFramerate(const std::string& scene, float average, float low, float high, int samples,
                        float stddev) override {
        // Without an analytics manager the sample is dropped, not kept for later.
        if (auto* analytics = QFAnalyticsManager::Instance()) {
            analytics->TrackFramerate(scene, average, low, high, samples, stddev);
        }
    }
    void ReportStartupTime(const std::string& label, bool sendInternally, LoadTimerReportType type) override {
        QFAnalyticsManager::ReportStartupTime(label, sendInternally, type);
    }

    void ApplyFastUIShaderToChildren(Engine::GameObject* parent) override {
        OrvResourceManager::ApplyFastUIShaderToChildren(parent);
    }
    void FixPrefabInstance(Engine::Object* instance) override {
        if (auto* manager = OrvResourceManager::Instance()) {
            manager->FixPrefabInstance(instance);
        }
    }
    bool IsUsingAssetBundles() override {
        OrvResourceManager* resources = OrvResourceManager::Instance();
        return resources && resources->IsUsingAssetBundles();
    }
    void UnloadQueuedAssetBundles() override {
        OrvAssetBundleManager::Instance()->UnloadQueuedAssetBundles(false);
    }
    void FixAudioMixers(const std::vector<Engine::GameObject*>& objects) override {
        OrvResourceManager::FixAudioMixers(objects);
    }
    bool HasContentDownloader() override { return QFAssetBundleDownloader::HasInstance(); }
    // True means the resource should come from a bundle and no bundle holds it. With bundles
    // switched off the answer is false, since there is no bundle to wait for. With bundles on but
    // no bundle manager yet, it is true for whatever path is asked.
    bool IsOnDemandResourceMissing(const std::string& path) override {
        if (!OrvResourceManager::HasInstance() || !OrvResourceManager::Instance()->IsUsingAssetBundles()) {
            return false;
        }
        OrvAssetBundleManager* bundles = OrvAssetBundleManager::HasInstance() ? OrvAssetBundleManager::Instance() : nullptr;
        // The bundle lookup goes by the path FixPath returns, as in FindResource, so pass the
        // plain resource path here.
        return !bundles || !bundles->GetAssetBundleForResource(OrvResourceManager::FixPath(path));
    }
    // Three forms of the name are in play: the bundle lookup takes FixPath(path), the template
    // lookup takes GetResourceName(path), and LoadResource gets the path as the caller gave it.
    // Null means that no runtime is up, that neither lookup knows the resource, or that the load
    // itself gave nothing.
    std::shared_ptr<Engine::Asset> FindResource(const std::string& path) override {
        if (!Engine::Runtime::Current()) {
            return nullptr;
        }
        // Asked quietly first: a resource that no content holds is no fault here.
        OrvAssetBundleManager* bundles = OrvAssetBundleManager::FindInstance();
        const bool inBundle =
            bundles && bundles->GetAssetBundleForResource(OrvResourceManager::FixPath(path));
        // One hit is enough. A resource found in a bundle goes on to LoadResource even if no
        // template has its name, and a built-in template does so with no bundle manager at all.
        if (!inBundle && !Engine::Resources::HasTemplate(OrvResourceManager::GetResourceName(path))) {
            return nullptr;
        }
        return OrvResourceManager::LoadResource(path, Engine::AssetKind::Any);
    }
    void ReapplyLocalizedAssets() override {
        if (!Engine::Runtime::Current()) {
            return;
        }
        // The true argument takes in inactive objects, so hidden screens already show the new
        // language when they reappear.
        for (LocalizedAsset* asset : Engine::FindObjectsOfType<LocalizedAsset>(true)) {
            asset->LocalizeAsset();
        }
    }
    // Uses the same GetInstance arguments as StartEarlyManagers, so the memory manager is set up
    // alike whichever of the two runs first.
    void ReleaseUnreferencedAssets(const std::string& requester) override {
        if (!Engine::Runtime::Current()) {
            return;
        }
        // Made as the start-up scene makes it, on an object of its own.
        if (OrvMemoryManager* memory = OrvMemoryManager::GetInstance(true, false)) {
            memory->UnloadUnusedAssetsAsync(requester, false);
        }
    }
    // 0 can mean that the download has not moved or that there is no downloader screen, so it is
    // no proof that a download is running.
    float AssetDownloadProgress() override {
        return QFAssetBundleDownloaderUI::HasInstance() ? QFAssetBundleDownloaderUI::Instance()->currentProgress
                                                        : 0.0f;
    }

    // May run more than once, as the start-up scene can come round again. The subscription below
    // is therefore replaced on a repeat instead of added to.
    void StartEarlyManagers() override {
        // The memory manager gets an object of its own, outside the shared singleton parent.
        OrvMemoryManager::GetInstance(true, false);
        QFLocalNotificationManager::GetInstance(true, true);
        // The music takes the player's stored music state from the first scene on.
        OrvMusicController::UpdateMusicStatus();
        GameAdverts::InstallAdvertHooks();
        GamePlatform::InstallPlatformHooks();
        // The quality level is set at once for the present configuration, then again on each
        // configuration change through the handler below.
        if (OrvRuntimeLODManager* lod = OrvRuntimeLODManager::Instance()) {
            lod->SetQualityLevelVRN();
            if (OrvLODConfigManager* config = OrvLODConfigManager::Entity()) {
                // Once per configuration manager, however often the start-up scene runs.
                static Engine::Ref<OrvLODConfigManager> subscribed;
                static Engine::SubscriptionToken token = 0;
                // The two statics remember the last manager and the token it gave out. First run
                // with manager A: nothing to remove, A's token is stored. Second run with A: that
                // token is removed before a new one is taken, so A keeps one handler. Run with a
                // new manager B: the stored token was A's and means nothing to B, so it is not
                // used there.
                if (subscribed == config) {
                    config->OnLODConfigChange.Unsubscribe(token);
                }
                subscribed.Reset(config);
                // The handler holds a Ref and tests it on each change, because the configuration
                // manager may outlive the level-of-detail manager and a raw pointer would then
                // dangle.
                Engine::Ref<OrvRuntimeLODManager> runtimeLod(lod);
                token = config->OnLODConfigChange.Subscribe([runtimeLod] {
                    if (runtimeLod) {
                        runtimeLod->SetQualityLevelVRN();
                    }
                });
            }
        }
        // Outside the level-of-detail block on purpose of order: the debug flag is cleared on
        // every start, whether or not those managers exist.
        BattleSceneRegistry::IsDebugBattle = false;
    }
    void DownloadExpansionFile(std::function<void(bool, const std::string&)> done) override {
        OrvOBBDownloader::DownloadOBB(std::move(done));
    }
    void EnableLocalNotifications() override {
        if (QFLocalNotificationManager* manager = QFLocalNotificationManager::Instance()) {
            manager->EnableNotification();
        }
    }

    // Returns the function that ends the subscription, which the caller must keep and call when it
    // stops listening. Without a configuration manager the result is an empty function and
    // onChange is discarded, so test it first: calling an empty std::function throws. onChange is
    // not called here for the configuration already in force.
    std::function<void()> FollowLodConfig(std::function<void()> onChange) override {
        OrvLODConfigManager* config = OrvLODConfigManager::Entity();
        if (!config) {
            return {};
        }
        Engine::Ref<OrvLODConfigManager> followed(config);
        const Engine::SubscriptionToken token = config->OnLODConfigChange.Subscribe(std::move(onChange));
        return [followed, token] {
            // The manager may be gone by the time the caller lets go, and then there is nothing to
            // unsubscribe from.
            if (followed) {
                followed->OnLODConfigChange.Unsubscribe(token);
            }
        };
    }
    bool IsHighRezConfig() override {
        OrvLODConfigManager* config = OrvLODConfigManager::Entity();
        return config && config->isHighRez();
    }
    // No value covers both a missing manager and a manager without a current configuration, so
    // callers never mistake either for real frame settings.
    std::optional<FrameRateConfig> CurrentFrameRateConfig() override {
        OrvLODConfigManager* manager = OrvLODConfigManager::Entity();
        const OrvLODConfig* config = manager ? manager->GetCurrentLODConfig() : nullptr;
        if (!config) {
            return std::nullopt;
        }
        // Filled by position: the render interval first, the target rate second.
        return FrameRateConfig{config->RenderFrameInterval, config->TargetFrameRate};
    }

    void LockInput() override { InputLock::Lock(); }
    void ForceUnlockInput() override { InputLock::ForceUnlock(); }
    // Tears down the run in order: the session manager first, then the segmentation readiness,
    // then the bundles. The bundles are unloaded before the resource manager is told to stop using
    // them.
    void ReleaseRunForReload() override {
        if (SessionManager::HasInstance()) {
            SessionManager::Instance()->Destroy();
        }
        // SessionServices::IsSegmentationReady reads this readiness. Left set, it would let the
        // next session go ahead on the answer of the previous run.
        GameSegmentationManager::Instance().ResetIsReady();
        OrvAssetBundleManager::Instance()->UnloadAllAssetBundles();
        OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
    }
    void ResetConnections() override {
        OrvHttpHealthMonitor::Reset();
        KQMultiplayer::Reset();
    }

    // Removes the stored id only. A segmentation manager that is already running is not told.
    void ClearExperimentUserId() override {
        Engine::SettingsStore::DeleteKey(OrvSegmentationManager::UserIdPrefsKey);
    }

    // False stands for a new player and also for a player not known yet. The answer is meaningful
    // only once the session has its player.
    bool IsReturningPlayer() override {
        if (!SessionManager::HasInstance()) {
            return false;
        }
        const SessionManager* manager = SessionManager::Instance();
        return manager->session && manager->session->player && !manager->session->player->isNew;
    }
    std::string ServerUrl() override { return HXSettings::serverUrl(); }

    // The screens are cleared before the templates are dropped. Going to Battle does both steps;
    // going to any other scene clears the stack and keeps the templates.
    void ClearScreenStack(SceneFlowManager::Scene next) override {
        if (UIManager::HasInstance()) {
            UIManager::Instance()->ClearStackImmediate(next);
        }
        // A match needs none of the front end's preloaded templates; the front end loads them
        // again when it comes back.
        if (next == SceneFlowManager::Scene::Battle) {
            UIPrefabs::RemoveAllPrefabs();
        }
    }
    void UnloadWrestlers() override {
        if (QFGame::HasInstance()) {
            QFGame::Instance()->UnloadWrestlers();
        }
    }
    // True means the fader has taken over the done callback. False means no active fader was found
    // and done is discarded uncalled, so the caller must carry on by itself.
    bool ShowBlackFade(std::function<void()> done) override {
        ScreenFadeController* fader = Engine::FindObjectOfType<ScreenFadeController>();
        if (!fader) {
            return false;
        }
        fader->ShowBlackFade(std::move(done), false);
        return true;
    }
    // An inactive loading screen is found too, so it can be locked before it is shown. False means
    // there was none to lock and the request is not remembered.
    bool SetLoadingScreenLocked(bool locked) override {
        LoadingScreenController* screen = Engine::FindObjectOfType<LoadingScreenController>(true);
        if (!screen) {
            return false;
        }
        screen->mIsLocked = locked;
        return true;
    }
    // Missing and Populating are kept apart so that a waiting caller can tell a menu that does not
    // exist from one that is still filling its content.
    MainMenuState GetMainMenuState() override {
        // A menu the screen stack has hidden still exists: the return road waits on it.
        MainMenuController* menu = Engine::FindObjectOfType<MainMenuController>(true);
        if (!menu) {
            return MainMenuState::Missing;
        }
        return menu->mPopulated ? MainMenuState::Populated : MainMenuState::Populating;
    }
    void JumpToPvPTournament() override {
        if (DeepLinkManager* deepLinks = Engine::FindObjectOfType<DeepLinkManager>()) {
            deepLinks->JumpToPvPTournament(std::nullopt, "", -1);
        }
    }
    // Only notes the league to open and starts no jump, unlike JumpToActiveQuestLeague. Without a
    // deep link manager or an active quest nothing changes.
    void SetLeagueToOpenOfActiveQuest() override {
        DeepLinkManager* deepLinks = Engine::FindObjectOfType<DeepLinkManager>();
        const QuestData* quest = ActiveQuest();
        if (deepLinks && quest) {
            deepLinks->SetLeagueToOpen(LeagueIdOf(*quest));
        }
    }
    void JumpToActiveQuestLeague() override {
        DeepLinkManager* deepLinks = Engine::FindObjectOfType<DeepLinkManager>();
        const QuestData* quest = ActiveQuest();
        if (deepLinks && quest) {
            // A quest that names no league still jumps, with an empty league id beside its own id
            // and difficulty.
            deepLinks->JumpToPvELeague(LeagueIdOf(*quest), quest->ID(), quest->Difficulty(), false, nullptr);
        }
    }
    void StartDeepLinkJump() override {
        if (DeepLinkManager* deepLinks = Engine::FindObjectOfType<DeepLinkManager>()) {
            deepLinks->StartDeepLinkJump(true);
        }
    }
    // Without a deep link manager StartDeepLinkJump does nothing and this stays false, so a caller
    // waiting for the jump to end is not held up.
    bool IsDeepLinkJumpActive() override {
        DeepLinkManager* deepLinks = Engine::FindObjectOfType<DeepLinkManager>();
        return deepLinks && deepLinks->JumpActive;
    }
};

} // namespace

// Built on the first call and shared by all callers for the rest of the run; the language makes
// that first construction thread-safe.
GameHost& GetGameHost() {
    static GameCoreHost host;
    return host;
}

} // namespace OrvCore
