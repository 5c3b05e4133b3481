// The controller of "ConnectScene": it follows the start-up session to READY with a loading text,
// reports a failed connection with a retry, and then hands over to the game: the front end for a
// player who has run the first race, else the first-run race.
#pragma once
#include <optional>
#include <string>

#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"

namespace Engine {
class AudioMixer;
class Scene;
} // namespace Engine

class ConnectScreenController : public Engine::Behaviour {
public:
    static constexpr float SESSION_TIMEOUT_TIME = 5.0f;

    // ---- the character bundles of the connect scene ----
    // Set once the character bundles have been loaded in this run.
    static inline bool assetBundlesDownloaded = false;
    bool characterPassStarted = false;
    bool progressScreenReleased = false;
    // The start-up downloader's screen found when this screen started; absent without bundles.
    Engine::Ref<QFAssetBundleDownloaderUI> assetBundleDownloaderUI;
    // True once the character bundles are in (at once when the game reads no bundles); until then
    // the loading text says so.
    bool CharacterBundlesReady();
    // ---- end of the character bundles ----

    // Set once the screen's first frame after the logo has run its one-time setup.
    bool mInitializedVersionInfo = false;
    // The wait spinner's background colour, kept while the connect screen shows it clear.
    std::optional<Engine::Color> savedColor;
    // Seconds spent without internet reachability since the last retry, enable or hand-over.
    float mConnectionWaitTime = 0.0f;
    std::string LoadingText = "Connecting";
    std::string origLoadingText;
    // The loading label; gone while the start-up downloader's screen shows the progress.
    bool hasLoadingLabel = true;
    // The object named "PopupCamera" exists, so popups can be shown.
    bool PopupCameraFound = false;
    bool mShowingErrorMessage = false;
    bool tutorialRestartProcessed = false;
    // The mixer whose "sfxVol" carries the effects level: the start-up downloader's once content
    // comes from bundles, else the game's master mixer.
    Engine::AudioMixer* masterMixer = nullptr;
    // Set by the end of the company logo sequence; nothing happens per frame before it.
    bool IsLogoTweenCompleted = false;

    // ---- the ads-tracking permission prompts ----
    // The first-time-experience tracker key of the answered permission version.
    static constexpr const char* ADS_PERMISSIONS_TRACKER = "AdsPermissions";
    // The platform requires asking for tracking permission; a desktop host does not.
    bool mOSRequiresPermissions = false;
    bool mWaitingForPermissions = false;
    // The tracker already held a permission version (an older one was answered).
    bool AdsPermssionsUpdated = false;
    bool hasShownPermissionsScreen = false;
    bool OSRequiresPermissions() const { return mOSRequiresPermissions; }
    // The platform requires the prompt and the platform has not been answered yet.
    bool ShouldAskPermissions() const;
    // True once the soft prompt has been on top of the screen stack and has gone (at once when
    // the platform requires no prompt).
    bool CheckDoneWithAdsPermissions();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Sets the loading label's text while the label is there.
    void SetLoadingText(const std::string& txt) {
        if (hasLoadingLabel) {
            LoadingText = txt;
        }
    }
    void OnClickRetry();
    void LaunchRace1();

    // The scene's content: the start-up managers (made once, kept across scene loads), this
    // controller and the company logo sequence that releases it.
    static void BuildScene(Engine::Scene& scene);

private:
    // The player's stored sound levels, applied each time the screen is enabled.
    void ApplyStoredVolumes();
    void ShowConnectionError();
    // The retry's reload: the input freed, then the game reloaded through the session.
    static void ReloadAfterRetry();
    void LaunchTutorial();
    void CheckPermissionPrompts();
    // Hands the progress display back from the start-up downloader's screen to the spinner.
    void ReleaseProgressDisplay();
    static Engine::Routine SetGetProgressCallback(Engine::Ref<QFAssetBundleDownloaderUI> screen);
    Engine::Routine OpenAdsPermissonSoftPopupAfterCameraSpawn();
    Engine::Routine OpenAdsPermissonHardPopupAfterCameraSpawn();
    Engine::Routine DoneWithAdsPermissions();
    Engine::SubscriptionToken loginFailToken_{};
    bool subscribed_ = false;
};
