// The progress screen of the start-up: one bar with a percentage and "loading", split into fixed
// shares for the successive phases (start-up bundles, version check, data tables, the player's
// data, character bundles). It lives under the start-up downloader, so it spans the asset-loader,
// start-up, connect and loading scenes. It also holds the warning about downloading over mobile
// data, and the background the download waits for.
#pragma once
#include <array>
#include <string>

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/screens/SetCanvasBounds.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace Engine {
class Scene;
enum class LoadSceneMode;
} // namespace Engine

enum class ABLoadingPhase {
    None = 0,
    InitialAB = 1,
    VersionCheck = 2,
    DataLoading = 3,
    UserLoading = 4,
    CharacterODB = 5,
    SceneLoading = 6,
    Completed = 7,
};

// The background of the download screen; the download waits until it has been up for a frame.
// It stays over scene loads until the connect screen removes it; a second one goes at once.
class QFAssetBundleDownloaderBackground : public OrvCore::Singleton<QFAssetBundleDownloaderBackground> {
public:
    Engine::Ref<Engine::RawImage> background;
    std::string backgroundTextureResourceName;
    // The boot scene's camera, which has no use once another scene has loaded.
    Engine::Ref<Engine::Camera> cameraToDelete;
    Engine::Ref<UITweenController> fadeInTween; // not played
    Engine::Ref<Engine::Canvas> canvas;
    bool ready = false;

    bool IsReadyToDownload() const { return ready; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded();

    Engine::SubscriptionToken sceneLoadedToken_{};
    bool subscribed_ = false;
    bool cameraDeleted_ = false;
};

class QFAssetBundleDownloaderUI : public OrvCore::Singleton<QFAssetBundleDownloaderUI> {
public:
    // What the phase is read from: the scene on screen and how far the session has got.
    struct LoadingState {
        std::string scene; // the active scene's name
        bool hasSessionManager = false;
        bool sessionReady = false;
        bool loadingDataFinished = false;
        bool dataLoadingStarted = false;
        bool versionCheckStarted = false;
        bool mainInitDone = false;
    };
    // One phase's progress: done steps of a total.
    struct PhaseProgress {
        float done = 0.0f;
        int total = 0;
        bool known = true; // false: the phase has nothing to report (no table loader)
    };

    Engine::Ref<SetCanvasBounds> canvasBounds;
    Engine::Ref<Engine::TextLabel> messageLabel;
    Engine::Ref<Engine::TextLabel> dataLabel;
    Engine::Ref<Engine::TextLabel> percentLabel;
    Engine::Ref<UIWidthFillBar> fillBar;
    Engine::Ref<Engine::GameObject> progressBar;
    Engine::Ref<Engine::GameObject> DownloadWarningPopUp;
    Engine::Ref<UITweenController> ShowDownloadWarningTween;
    Engine::Ref<UITweenController> HideDownloadWarningTween;
    bool forceBusy = false;
    std::string origMessageLabelText;
    bool progressBarEnabled = true;
    Engine::Ref<QFAssetBundleDownloaderBackground> bg;
    bool messageLabelsHidden = false;
    int disableProgressBarCount = 0;
    bool ForceHideProgressBar = false;
    std::array<float, 5> SegmentRatio{0.1f, 0.1f, 0.6f, 0.1f, 0.1f};
    int progressBarDone = 0;
    int totalLoadProgress = 0;
    float currentProgress = 0.0f;

    bool IsDownloadWarningShown() const { return downloadWarningShown_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void UpdateMessage();
    void HideMessageLabel(bool hide);
    void SetUnhide(Engine::Scene* scene, Engine::LoadSceneMode mode);
    void DisableProgressBar(bool disable);
    ABLoadingPhase GetCurrentLoadingPhase() const;
    static ABLoadingPhase PhaseOf(const LoadingState& state);
    // The state of the running game.
    static LoadingState CurrentLoadingState();
    float GetSegmentRatio(ABLoadingPhase phase) const;
    float GetDoneLoadProgress(ABLoadingPhase phase) const;
    int GetPhaseTotalProgress(ABLoadingPhase phase) const;
    // The overall fraction in the phase, from the phase's own progress.
    float FractionOf(ABLoadingPhase phase, const PhaseProgress& within);
    bool GetProgressCallback(std::string& message, float& progress);
    bool ShouldDisplayProgressBar(float fraction);
    // "46%" for 0.456; empty for a negative fraction.
    static std::string PercentText(float fraction);
    void EnableBusyIcon(bool on);
    bool IsReadyToDownload() const;
    void DestroyUI();

    bool shouldDownloadViaCarrierData() const;
    bool allowDownloadingData() const;
    void ShowDownloadWarning();
    // Each answer closes the warning through its hide tween and is stored when that ends.
    void OnClickDownloadWarningYes();
    void OnClickDownloadWarningNo();

    // The progress screen of the start-up, under parent: bar, labels and the mobile-data warning.
    static QFAssetBundleDownloaderUI* Build(Engine::Transform* parent);

private:
    // What a refresh's result hangs on once the start-up is over (the scene and the switches);
    // the frames leave the screen alone while it is unchanged.
    struct RestKey {
        std::string scene;
        bool hidden = false, enabled = false, forceHide = false, disabled = false;
        bool operator==(const RestKey&) const = default;
    };
    RestKey CurrentRestKey() const;
    PhaseProgress ProgressWithin(ABLoadingPhase phase) const;
    bool atRest_ = false;
    RestKey rest_;
    void CloseDownloadWarning(int allow);
    bool downloadWarningShown_ = false;
    Engine::SubscriptionToken sceneLoadedToken_{};
    bool subscribed_ = false;
};
