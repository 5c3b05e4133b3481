// What core/ asks of the game's other subsystems outside the table framework: analytics reports,
// the resource manager and the bundles, the early managers of the start-up scene, the
// level-of-detail configuration, the app reload, the player and the server, the screen stack and
// the front end a finished match returns to. core/ cannot name those subsystems; the composition
// root (src/game/) implements this once.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SceneFlowManager.h"
#include "core/devtools/LoadTimerReportType.h"

namespace Engine {
class Asset;
class GameObject;
class Object;
} // namespace Engine

namespace OrvCore {

class GameHost {
public:
    virtual ~GameHost() = default;

    // ---- analytics ------------------------------------------------------------------------------
    // One frame-rate sample period of a scene; nothing when there is no analytics.
    virtual void TrackFramerate(const std::string& scene, float average, float low, float high, int samples,
                                float stddev) = 0;
    // A start-up timing mark.
    virtual void ReportStartupTime(const std::string& label, bool sendInternally,
                                   LoadTimerReportType type) = 0;

    // ---- resources and bundles ------------------------------------------------------------------
    // The fast UI shader on every graphic under parent.
    virtual void ApplyFastUIShaderToChildren(Engine::GameObject* parent) = 0;
    // The resource manager's fix-up of a fresh template copy; nothing without a manager.
    virtual void FixPrefabInstance(Engine::Object* instance) = 0;
    // Whether content comes from asset bundles; false without a resource manager.
    virtual bool IsUsingAssetBundles() = 0;
    // Unloads the bundles queued for release; called as a scene is left while bundles are in use.
    virtual void UnloadQueuedAssetBundles() = 0;
    // Points the audio sources of each object, in turn, at the game's mixers.
    virtual void FixAudioMixers(const std::vector<Engine::GameObject*>& objects) = 0;
    // Whether the content downloader exists (downloaded assets such as fonts come with it).
    virtual bool HasContentDownloader() = 0;
    // The progress (0..1) the asset download screen shows; 0 when there is no such screen.
    virtual float AssetDownloadProgress() = 0;
    // Whether content comes from on-demand bundles and none of those present holds the resource.
    virtual bool IsOnDemandResourceMissing(const std::string& path) = 0;
    // The asset at a resource path through the resource manager, asked quietly: null (and no
    // error logged) when no content holds it.
    virtual std::shared_ptr<Engine::Asset> FindResource(const std::string& path) = 0;
    // Every localised asset of the loaded scenes shows the current language's version again.
    virtual void ReapplyLocalizedAssets() = 0;
    // Asks the memory manager (made when there is none) to release, across frames, the assets
    // that nothing references; requester names who asks. Nothing without a running engine.
    virtual void ReleaseUnreferencedAssets(const std::string& requester) = 0;

    // ---- the start-up scene ---------------------------------------------------------------------
    // Brings up the managers the start-up scene needs before anything else: the memory manager,
    // the local notifications and the runtime quality level, which then follows every change of
    // the level-of-detail configuration. The debug battle is off from here on.
    virtual void StartEarlyManagers() = 0;
    // Makes sure the expansion file is present; done gets the outcome (the error text on failure).
    virtual void DownloadExpansionFile(std::function<void(bool success, const std::string& error)> done) = 0;
    // Switches local push notifications on; nothing without their manager.
    virtual void EnableLocalNotifications() = 0;

    // ---- the level-of-detail configuration ------------------------------------------------------
    struct FrameRateConfig {
        int renderFrameInterval = 1;
        int targetFrameRate = 60;
    };
    // Calls onChange after every change of the configuration until the answered function is
    // called (which does nothing once the configuration manager has gone); empty without one.
    virtual std::function<void()> FollowLodConfig(std::function<void()> onChange) = 0;
    // Whether the configuration is the high-resolution one; false without one.
    virtual bool IsHighRezConfig() = 0;
    // The frame-rate settings of the current configuration, if there is one.
    virtual std::optional<FrameRateConfig> CurrentFrameRateConfig() = 0;

    // ---- the app reload -------------------------------------------------------------------------
    virtual void LockInput() = 0;
    virtual void ForceUnlockInput() = 0;
    // Ends the session and lets go of what the run holds: segmentation, bundles, bundle use.
    virtual void ReleaseRunForReload() = 0;
    // Forgets the server's health and the player channel, after the run's objects are swept.
    virtual void ResetConnections() = 0;
    // Forgets the player id the experiment service keeps on the device, so that the new start
    // (perhaps of another account) does not inherit it.
    virtual void ClearExperimentUserId() = 0;

    // ---- the player and the server --------------------------------------------------------------
    // Whether a session has a player who is not new.
    virtual bool IsReturningPlayer() = 0;
    // The game server's address.
    virtual std::string ServerUrl() = 0;

    // ---- the screen stack and the front end -----------------------------------------------------
    // Empties the screen stack before a scene load through the scene flow.
    virtual void ClearScreenStack(SceneFlowManager::Scene next) = 0;
    // Lets the match's game controller unload its characters before the front end loads; nothing
    // without the controller.
    virtual void UnloadWrestlers() = 0;
    // Fades to black and calls done when the screen is dark; false (and no call) without a fader.
    virtual bool ShowBlackFade(std::function<void()> done) = 0;
    // Locks or frees the loading screen; false while there is none.
    virtual bool SetLoadingScreenLocked(bool locked) = 0;
    enum class MainMenuState { Missing, Populating, Populated };
    virtual MainMenuState GetMainMenuState() = 0;
    // The deep-link manager's jumps; nothing (false) without one.
    virtual void JumpToPvPTournament() = 0;
    // The league of the match's active quest opens next on the fight menu (nothing without an
    // active quest).
    virtual void SetLeagueToOpenOfActiveQuest() = 0;
    // A jump to the active quest's league, with its quest and difficulty, its prep screen closed.
    virtual void JumpToActiveQuestLeague() = 0;
    virtual void StartDeepLinkJump() = 0;
    virtual bool IsDeepLinkJumpActive() = 0;
};

// The game's host, defined by the composition root.
GameHost& GetGameHost();

} // namespace OrvCore
