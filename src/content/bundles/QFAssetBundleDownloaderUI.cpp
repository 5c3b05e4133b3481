/*
 * Turns how far the game has got into a bar, a percentage and a loading text, and asks the player
 * about downloading over mobile data. Update calls UpdateMessage, which gets a fraction from
 * GetProgressCallback and then asks ShouldDisplayProgressBar, whose running count also tells
 * Update when it may stop refreshing. A scene load clears the hidden flag and refreshes at once.
 * The warning runs apart from this: showing it sets a flag, and an answer is stored before that
 * flag is cleared. The background reports itself ready a frame after its Start, and
 * IsReadyToDownload passes that on.
 */
#include "content/bundles/QFAssetBundleDownloaderUI.h"

#include <algorithm>
#include <cmath>

#include "content/ContentHost.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/OrvUtils.h"
#include "core/data/LoadingManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Camera.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/SetCanvasBounds.h"
#include "ui/widgets/BusyIcon3DController.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace {
// A key that was never written gives the same answer as a stored 0, so callers cannot tell "not
// asked yet" from "refused".
bool SettingSet(const char* key) {
    return Engine::SettingsStore::HasKey(key) && Engine::SettingsStore::GetInt(key) != 0;
}

// The warning's buttons call their answers by name.
[[maybe_unused]] const bool registered = [] {
    using C = QFAssetBundleDownloaderUI;
    // Build hands these same strings to its two buttons. The compiler does not check that they
    // agree, so a renamed handler has to be changed in both places.
    Engine::Methods::Register<C>("OnClickDownloadWarningYes", &C::OnClickDownloadWarningYes);
    Engine::Methods::Register<C>("OnClickDownloadWarningNo", &C::OnClickDownloadWarningNo);
    return true;
}();
} // namespace

// ---- the background ------------------------------------------------------------------------------

void QFAssetBundleDownloaderBackground::Awake() {
    OrvCore::Singleton<QFAssetBundleDownloaderBackground>::Awake();
    if (!subscribed_) {
        // The handler holds a Ref instead of a bare this and tests it, so a scene load that
        // arrives after the object is gone does nothing.
        Engine::Ref<QFAssetBundleDownloaderBackground> self(this);
        sceneLoadedToken_ =
            Engine::SceneManager::sceneLoaded().Subscribe([self](Engine::Scene*, Engine::LoadSceneMode) {
                if (self) {
                    self->OnSceneLoaded();
                }
            });
        subscribed_ = true;
    }
}

void QFAssetBundleDownloaderBackground::OnDestroy() {
    if (subscribed_) {
        // The flag is cleared along with the token, so the token is given back once only.
        Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
        subscribed_ = false;
    }
    OrvCore::Singleton<QFAssetBundleDownloaderBackground>::OnDestroy();
}

void QFAssetBundleDownloaderBackground::OnSceneLoaded() {
    // The flag is set even when no camera was assigned: only the first scene load tries the
    // delete, and a camera assigned later stays.
    if (!cameraDeleted_) {
        cameraDeleted_ = true;
        if (Engine::Camera* camera = cameraToDelete.Get()) {
            Engine::Object::Destroy(camera);
        }
    }
    // Repeated on each load, since the camera the canvas used may have gone with the old scene or
    // with the delete above.
    if (Engine::Canvas* c = canvas.Get()) {
        c->SetWorldCamera(OrvCore::OrvUtils::FindCameraForLayer(gameObject()->layer));
    }
}

void QFAssetBundleDownloaderBackground::Start() {
    canvas.Reset(GetComponentInParent<Engine::Canvas>(true));
    // The search finds this object too, so a size of 1 means it is alone. With 2 or more, the one
    // whose Start is running destroys itself.
    if (Engine::FindObjectsOfType<QFAssetBundleDownloaderBackground>(true).size() < 2) {
        if (Engine::RawImage* image = background.Get(); image && !backgroundTextureResourceName.empty()) {
            // The name is assigned only after the resource has loaded; on failure the image keeps
            // the texture it had.
            if (OrvCore::OrvResourceManager::LoadResource(backgroundTextureResourceName,
                                                          Engine::AssetKind::Texture)) {
                image->texture = backgroundTextureResourceName;
            }
        }
        // Only a root outlives its scene: the background keeps the canvas it is drawn on.
        Engine::DontDestroyOnLoad(transform()->root()->gameObject());
    } else {
        Engine::Object::Destroy(gameObject());
    }
    // This runs for a duplicate as well, which may be gone by the next frame, hence the test of
    // self before ready is set.
    Engine::Ref<QFAssetBundleDownloaderBackground> self(this);
    StartRoutine([self]() -> Engine::Routine {
        co_await Engine::NextFrame{};
        if (self) {
            self->ready = true;
        }
    });
}

// ---- the screen ----------------------------------------------------------------------------------

void QFAssetBundleDownloaderUI::Awake() {
    OrvCore::Singleton<QFAssetBundleDownloaderUI>::Awake();
    if (!subscribed_) {
        Engine::Ref<QFAssetBundleDownloaderUI> self(this);
        sceneLoadedToken_ = Engine::SceneManager::sceneLoaded().Subscribe(
            [self](Engine::Scene* scene, Engine::LoadSceneMode mode) {
                if (self) {
                    self->SetUnhide(scene, mode);
                }
            });
        subscribed_ = true;
    }
}

void QFAssetBundleDownloaderUI::OnDestroy() {
    if (subscribed_) {
        Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
        subscribed_ = false;
    }
    OrvCore::Singleton<QFAssetBundleDownloaderUI>::OnDestroy();
}

void QFAssetBundleDownloaderUI::Start() {
    // A background assigned beforehand is kept. If the search finds none, bg stays empty and
    // IsReadyToDownload answers true, as there is nothing to wait for.
    if (!bg) {
        bg.Reset(Engine::FindObjectOfType<QFAssetBundleDownloaderBackground>());
    }
    if (origMessageLabelText.empty() && messageLabel) {
        origMessageLabelText = messageLabel->text();
    }
    if (dataLabel) {
        dataLabel->SetText("");
    }
    messageLabelsHidden = false;
}

// The disable count enters the key only as on or off: going from 1 to 2 leaves the screen at rest,
// going from 1 to 0 wakes it. mainInitDone is left out because both phases it decides between show
// a full bar.
QFAssetBundleDownloaderUI::RestKey QFAssetBundleDownloaderUI::CurrentRestKey() const {
    RestKey key;
    if (const Engine::Scene* scene = Engine::SceneManager::GetActiveScene()) {
        key.scene = scene->name();
    }
    key.hidden = messageLabelsHidden;
    key.enabled = progressBarEnabled;
    key.forceHide = ForceHideProgressBar;
    key.disabled = disableProgressBarCount > 0;
    return key;
}

void QFAssetBundleDownloaderUI::Update() {
    // Once the loading is over (the full bar in the loading or a game scene, where nothing moves
    // it back) and the bar has been shown full, a refresh gives what the last one gave until the
    // scene or a switch changes; until then the frames do nothing.
    if (atRest_) {
        if (CurrentRestKey() == rest_) {
            return;
        }
        // The same frame goes on to a full refresh and can come to rest again at its end, under
        // the new key.
        atRest_ = false;
    }
    UpdateMessage();
    // Walks up from this object to the nearest scaler and applies the scale once, when it is
    // found. Until then the search is repeated each refresh and the screen does not come to rest.
    if (SetCanvasBounds* bounds = canvasBounds.Get(); bounds && !bounds->canvasScaler) {
        for (Engine::Transform* t = transform(); t; t = t->parent()) {
            if (auto* scaler = t->gameObject()->GetComponent<Engine::CanvasScaler>()) {
                bounds->canvasScaler.Reset(scaler);
                bounds->ApplyCanvasScale();
                break;
            }
        }
    }
    // Anchors in the parent's corners with no offset and no extra size make the rect cover its
    // parent exactly, whatever moved it since the last refresh.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    }
    const ABLoadingPhase phase = GetCurrentLoadingPhase();
    const bool over = phase == ABLoadingPhase::SceneLoading || phase == ABLoadingPhase::Completed;
    const SetCanvasBounds* bounds = canvasBounds.Get();
    // Each refresh with a full bar adds 3 to progressBarDone, so from 0 it reaches 3 and then 6,
    // and rest begins after the second. Resting after the first would leave a suppressed bar on
    // screen, as it is hidden only from the fourth count on.
    if (over && progressBarDone >= 4 && (!bounds || bounds->canvasScaler)) {
        atRest_ = true;
        rest_ = CurrentRestKey();
    }
}

// Refreshes at once instead of waiting for Update. The setting holds until the next scene load,
// when SetUnhide clears it.
void QFAssetBundleDownloaderUI::HideMessageLabel(bool hide) {
    messageLabelsHidden = hide;
    UpdateMessage();
}

void QFAssetBundleDownloaderUI::SetUnhide(Engine::Scene*, Engine::LoadSceneMode) {
    messageLabelsHidden = false;
    UpdateMessage();
}

// Calls nest: two disables need two enables, and a surplus enable stops at 0 instead of cancelling
// a later disable. The count matters only once the bar has been full, since
// ShouldDisplayProgressBar keeps showing it during the loading.
void QFAssetBundleDownloaderUI::DisableProgressBar(bool disable) {
    disableProgressBarCount = disable ? disableProgressBarCount + 1 : std::max(0, disableProgressBarCount - 1);
}

QFAssetBundleDownloaderUI::LoadingState QFAssetBundleDownloaderUI::CurrentLoadingState() {
    LoadingState state;
    if (Engine::Scene* scene = Engine::SceneManager::GetActiveScene()) {
        state.scene = scene->name();
    }
    OrvCore::ContentHost& host = OrvCore::GetContentHost();
    // Without a session these five fields stay false; hasSessionManager is what lets PhaseOf tell
    // that from a session that has not started anything.
    if (const OrvCore::ContentHost::SessionProgress session = host.CurrentSessionProgress(); session.exists) {
        state.hasSessionManager = true;
        state.sessionReady = session.ready;
        state.loadingDataFinished = session.loadingDataFinished;
        state.dataLoadingStarted = session.dataLoadingStarted;
        state.versionCheckStarted = session.versionCheckStarted;
    }
    state.mainInitDone = host.IsMainInitDone();
    return state;
}

ABLoadingPhase QFAssetBundleDownloaderUI::PhaseOf(const LoadingState& s) {
    if (s.scene == "AssetLoaderScene" || s.scene == "StartUpScene") {
        return ABLoadingPhase::InitialAB;
    }
    if (s.scene == "ConnectScene") {
        // Until the session exists the bundle phase simply goes on, so entering this scene does
        // not by itself drop the bar to 0.
        if (!s.hasSessionManager) {
            return ABLoadingPhase::InitialAB;
        }
        // Tested from the last step back to the first, because earlier flags may still be set:
        // with versionCheckStarted and dataLoadingStarted both true the answer is DataLoading. A
        // new step has to be put in at its place in this order.
        return s.sessionReady           ? ABLoadingPhase::CharacterODB
               : s.loadingDataFinished  ? ABLoadingPhase::UserLoading
               : s.dataLoadingStarted   ? ABLoadingPhase::DataLoading
               : s.versionCheckStarted  ? ABLoadingPhase::VersionCheck
                                        : ABLoadingPhase::None;
    }
    if (s.scene == "LoadingScreen") {
        return ABLoadingPhase::SceneLoading;
    }
    if (s.scene == "FrontEndScene" || s.scene == "BattleScene") {
        return s.mainInitDone ? ABLoadingPhase::Completed : ABLoadingPhase::SceneLoading;
    }
    // In a scene not named above the fraction is 0, and Update keeps refreshing because the
    // loading does not count as over.
    return ABLoadingPhase::None;
}

ABLoadingPhase QFAssetBundleDownloaderUI::GetCurrentLoadingPhase() const {
    return PhaseOf(CurrentLoadingState());
}

float QFAssetBundleDownloaderUI::GetSegmentRatio(ABLoadingPhase phase) const {
    switch (phase) {
    case ABLoadingPhase::None:
        return 0.0f;
    case ABLoadingPhase::SceneLoading:
    case ABLoadingPhase::Completed:
        return 1.0f;
    default:
        // Phases 1 to 5 use entries 0 to 4. SceneLoading and Completed must keep their own cases,
        // as their index would run past the array.
        return SegmentRatio[std::size_t(static_cast<int>(phase) - 1)];
    }
}

// Adds up the shares of the phases before this one: for UserLoading 0.1 + 0.1 + 0.6 = 0.8. For
// SceneLoading all five shares make 1, which is what marks the bar full, so changed shares must
// still add up to 1.
float QFAssetBundleDownloaderUI::GetDoneLoadProgress(ABLoadingPhase phase) const {
    float done = 0.0f;
    for (int p = 1; p < static_cast<int>(phase); ++p) {
        done += GetSegmentRatio(static_cast<ABLoadingPhase>(p));
    }
    return done;
}

// Gathers raw counts only. When the object that would report them is absent, the default 0 of 0
// stays, which FractionOf takes as 0 of 10.
QFAssetBundleDownloaderUI::PhaseProgress QFAssetBundleDownloaderUI::ProgressWithin(ABLoadingPhase phase) const {
    PhaseProgress p;
    using OrvCore::QFAssetBundleDownloader;
    QFAssetBundleDownloader* downloader = QFAssetBundleDownloader::FindInstance();
    const OrvCore::ContentHost::SessionProgress session = OrvCore::GetContentHost().CurrentSessionProgress();
    switch (phase) {
    case ABLoadingPhase::InitialAB:
        if (downloader) {
            p = {downloader->GetLoadProgress(), downloader->totalLoadProgress()};
        }
        break;
    case ABLoadingPhase::VersionCheck:
        if (session.exists) {
            p = {float(session.initProgress), session.totalInitProgress};
        }
        break;
    case ABLoadingPhase::DataLoading:
        if (OrvCore::LoadingManager::HasInstance()) {
            const auto* loading = OrvCore::LoadingManager::Instance();
            p = {loading->GetLoadProgress(), loading->totalLoadProgress()};
        } else {
            p.known = false;
        }
        break;
    case ABLoadingPhase::UserLoading:
        if (session.exists) {
            p = {float(session.userLoadProgress), session.totalUserLoadProgress};
        }
        break;
    case ABLoadingPhase::CharacterODB:
        if (downloader) {
            p = {downloader->GetCharLoadProgress(), downloader->TotalCharLoadProgress()};
        }
        break;
    default:
        break;
    }
    return p;
}

int QFAssetBundleDownloaderUI::GetPhaseTotalProgress(ABLoadingPhase phase) const {
    const int total = ProgressWithin(phase).total;
    // Never returns 0, so a caller can divide by it; 10 is also the total FractionOf falls back
    // on.
    return total == 0 ? 10 : total;
}

// The shares already finished plus the done part of the current one: DataLoading at 30 of 60 steps
// gives 0.2 + 0.6 * 0.5 = 0.5. None, SceneLoading and Completed have no steps of their own and add
// nothing.
float QFAssetBundleDownloaderUI::FractionOf(ABLoadingPhase phase, const PhaseProgress& within) {
    float fraction = GetDoneLoadProgress(phase);
    const int p = static_cast<int>(phase);
    if (p >= 1 && p <= 5 && within.known && !(phase == ABLoadingPhase::CharacterODB && fraction >= 1.0f)) {
        const int total = within.total == 0 ? 10 : within.total;
        fraction += GetSegmentRatio(phase) * (within.done / float(total));
    }
    // Completed adds SceneLoading's 1 to the five shares and arrives here with 2.
    fraction = std::min(fraction, 1.0f);
    // currentProgress keeps the highest fraction reached; the returned value is the present one
    // and can be lower.
    if (fraction > currentProgress) {
        currentProgress = fraction;
    }
    return fraction;
}

bool QFAssetBundleDownloaderUI::GetProgressCallback(std::string& message, float& progress) {
    const ABLoadingPhase phase = HasInstance() ? Instance()->GetCurrentLoadingPhase() : GetCurrentLoadingPhase();
    progress = FractionOf(phase, ProgressWithin(phase));
    message = OrvCore::OrvLocalization::Get("!!LOADING");
    return true;
}

// Not a plain query: each call with a full bar moves the count on, and once begun it goes on
// counting even if the fraction falls. Call it only where a count is meant.
bool QFAssetBundleDownloaderUI::ShouldDisplayProgressBar(float fraction) {
    if (fraction >= 1.0f || progressBarDone > 0) {
        ++progressBarDone;
    }
    if (messageLabelsHidden || fraction < 0.0f || !progressBarEnabled) {
        return false;
    }
    // With the bar suppressed, it still shows while the count is below 4, which covers the whole
    // loading and the first three calls at full.
    if (!ForceHideProgressBar && disableProgressBarCount <= 0) {
        return true;
    }
    return progressBarDone < 4;
}

std::string QFAssetBundleDownloaderUI::PercentText(float fraction) {
    if (fraction < 0.0f) {
        return {};
    }
    // Rounds to the nearest whole number, so 0.996 already reads "100%" while the bar does not yet
    // count as full.
    return std::to_string(std::lround(double(fraction) * 100.0)) + "%";
}

// Asks ShouldDisplayProgressBar three times, for the labels, the percentage and the bar. The first
// full refresh counts 1, 2, 3 and the second 4, 5, 6, so the limit of 4 falls between two
// refreshes and a suppressed screen loses all its parts together. Adding or dropping a call would
// split them.
void QFAssetBundleDownloaderUI::UpdateMessage() {
    float fraction = -1.0f;
    std::string message;
    GetProgressCallback(message, fraction);
    const bool labels = ShouldDisplayProgressBar(fraction);
    const std::string loading = labels ? OrvCore::OrvLocalization::Get("!!LOADING") : std::string();
    // When there is a data label it takes the loading text and the message label is emptied, so
    // the text does not appear twice.
    if (dataLabel) {
        dataLabel->gameObject()->SetActive(labels);
        if (labels) {
            dataLabel->SetText(loading);
            if (messageLabel) {
                messageLabel->SetText("");
            }
        }
    }
    if (messageLabel) {
        messageLabel->gameObject()->SetActive(labels);
        if (labels && !dataLabel) {
            messageLabel->SetText(loading);
        }
    }
    const bool percent = ShouldDisplayProgressBar(fraction);
    if (percentLabel) {
        percentLabel->gameObject()->SetActive(percent);
        percentLabel->SetText(PercentText(fraction));
    }
    const bool bar = ShouldDisplayProgressBar(fraction);
    if (progressBar) {
        progressBar->SetActive(bar);
    }
    // A hidden bar keeps its last fill.
    if (bar && fraction >= 0.0f && fillBar) {
        fillBar->fillPercent = fraction;
    }
}

void QFAssetBundleDownloaderUI::EnableBusyIcon(bool on) {
    if (BusyIcon3DController::HasInstance()) {
        BusyIcon3DController::Instance()->EnableBusyIcon(on);
    }
}

bool QFAssetBundleDownloaderUI::IsReadyToDownload() const {
    return !bg || bg->IsReadyToDownload();
}

void QFAssetBundleDownloaderUI::DestroyUI() {
    if (QFAssetBundleDownloaderBackground* background = bg.Get()) {
        Engine::Object::DestroyImmediate(background->gameObject());
    }
    Engine::Object::Destroy(gameObject());
}

bool QFAssetBundleDownloaderUI::shouldDownloadViaCarrierData() const {
    return SettingSet(OrvCore::QFAssetBundleDownloader::DOWNLOAD_VIA_CARRIER_DATA_WARNIUNG);
}

bool QFAssetBundleDownloaderUI::allowDownloadingData() const {
    return SettingSet(OrvCore::QFAssetBundleDownloader::ALLOW_DATA_DOWNLOADING);
}

// The flag is set even if no popup or tween is bound, and it stays set until CloseDownloadWarning
// runs, so the warning still counts as shown while the hide tween plays.
void QFAssetBundleDownloaderUI::ShowDownloadWarning() {
    downloadWarningShown_ = true;
    if (DownloadWarningPopUp) {
        DownloadWarningPopUp->SetActive(true);
    }
    if (UITweenController* tween = ShowDownloadWarningTween.Get()) {
        tween->Play();
    }
}

void QFAssetBundleDownloaderUI::CloseDownloadWarning(int allow) {
    if (DownloadWarningPopUp) {
        DownloadWarningPopUp->SetActive(false);
    }
    // Stored and saved before the flag is cleared: code that waits for IsDownloadWarningShown to
    // turn false then finds the answer in place.
    Engine::SettingsStore::SetInt(OrvCore::QFAssetBundleDownloader::ALLOW_DATA_DOWNLOADING, allow);
    Engine::SettingsStore::Save();
    downloadWarningShown_ = false;
}

void QFAssetBundleDownloaderUI::OnClickDownloadWarningYes() {
    UITweenController::PlayThen(HideDownloadWarningTween.Get(), this, [this] { CloseDownloadWarning(1); });
}

void QFAssetBundleDownloaderUI::OnClickDownloadWarningNo() {
    UITweenController::PlayThen(HideDownloadWarningTween.Get(), this, [this] {
        // The answer is kept before the app goes, so the next start remembers it.
        CloseDownloadWarning(0);
        Engine::Application::Quit();
    });
}

QFAssetBundleDownloaderUI* QFAssetBundleDownloaderUI::Build(Engine::Transform* parent) {
    using namespace ScreenLayout;
    // Its own overlay canvas scaled from 1080 x 1920, above the scenes' screens it outlives and
    // below their popups; the message, percentage and bar sit in the lower part of the screen.
    Engine::GameObject* root = OverlayRoot("AssetBundleDownloaderUI", parent, 100);
    // dataLabel, canvasBounds and bg are left unset here. The loading text therefore goes to
    // messageLabel, Update skips the scaler search, and Start looks for the background.
    auto* screen = root->AddComponent<QFAssetBundleDownloaderUI>();
    Engine::TextLabel* message = Label(Box("MessageLabel", root->transform(), {0, -640}, {900, 70}), "", 44);
    screen->messageLabel.Reset(message);
    screen->percentLabel.Reset(Label(Box("PercentLabel", root->transform(), {0, -720}, {300, 60}), "", 40));
    Engine::GameObject* bar = Box("ProgressBar", root->transform(), {0, -790}, {800, 36});
    Engine::GameObject* track = Fill("Track", bar->transform());
    Paint(track, Engine::Color(0.32f, 0.33f, 0.38f, 0.9f));
    // The fill grows from the track's left end.
    Engine::GameObject* fill = Fill("Fill", track->transform());
    auto* fillRect = fill->GetComponent<Engine::RectTransform>();
    // Both anchors sit at x 0 and span the full height, so the x of the size delta alone is the
    // fill's width, and it starts at 0.
    fillRect->SetAnchorMin({0, 0});
    fillRect->SetAnchorMax({0, 1});
    fillRect->SetPivot({0, 0.5f});
    fillRect->SetSizeDelta({0, 0});
    Paint(fill, Engine::Color(0.3f, 0.75f, 0.35f));
    // The outer box is what UpdateMessage switches, so track and fill come and go together.
    screen->progressBar.Reset(bar);
    auto* fillBar = bar->AddComponent<UIWidthFillBar>();
    fillBar->Track.Reset(track->GetComponent<Engine::RectTransform>());
    fillBar->Fill.Reset(fillRect);
    screen->fillBar.Reset(fillBar);
    // The mobile-data warning: its text over the screen, and its two answers.
    auto* warning = Fill("DownloadWarningPopUp", root->transform());
    // Stays off until ShowDownloadWarning switches it on.
    warning->SetActive(false);
    Paint(warning, Engine::Color(0, 0, 0, 0.75f));
    KeyLabel(Box("Message", warning->transform(), {0, 140}, {900, 320}),
             "!!DOWNLOAD_VIA_CARRIER_DATA_WARNING", 46);
    // The two buttons are 420 apart and 340 wide, which leaves 80 between them.
    KeyButton("YesButton", warning->transform(), {-210, -140}, {340, 120}, "!!YES", screen,
              "OnClickDownloadWarningYes");
    KeyButton("NoButton", warning->transform(), {210, -140}, {340, 120}, "!!NO", screen,
              "OnClickDownloadWarningNo");
    screen->DownloadWarningPopUp.Reset(warning);
    screen->ShowDownloadWarningTween.Reset(
        Fade(warning, root->transform(), "ShowDownloadWarningTween", true, 0.25f, false));
    screen->HideDownloadWarningTween.Reset(
        Fade(warning, root->transform(), "HideDownloadWarningTween", false, 0.25f, false));
    root->SetActive(true);
    return screen;
}
