/*
 * Builds the tips panel and runs the show on it as routines. TriggerSlideShow starts the SlideShow
 * loop, which fills the panel through Populate, waits, fades the tip out and moves to the next.
 * StopSlideShow hands a running show to Stopping, which ends the loop, hides the panel and reports
 * back through a callback. The download bar is separate from that loop: Update polls the counts of
 * LoadingScreenController each frame. Parts, tweens and managers are tested before use, so a
 * missing one drops only its own piece of the show.
 */
#include "navigation/loading/SlideShowController.h"

#include <utility>

#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "core/OrvUtils.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Random.h"
#include "navigation/loading/LoadingScreenController.h"
#include "navigation/loading/TipsDataManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace {

using namespace ScreenLayout;

// The loading parts left under an image while its texture comes.
void DestroyLoadingIndicator(Engine::Image* image) {
    if (!image) {
        return;
    }
    if (Engine::Transform* busy = image->transform()->Find("Loading")) {
        Engine::Object::Destroy(busy->gameObject());
    }
}

// Null when no resource manager exists; Populate then leaves the images without a new texture and
// still sets the texts.
OrvCore::OrvResourceManager* Resources() {
    return OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
}

} // namespace

Engine::GameObject* SlideShowController::BuildPanel() {
    Engine::GameObject* root = OverlayRoot("UI_All_Slide_Show", nullptr, 900);
    auto* slides = root->AddComponent<SlideShowController>();
    // These are group ids, not file paths: Populate looks one up in SSGroupDataManager to find a
    // portrait.
    slides->texturePaths = {"Character_1", "Character_2", "Character_3", "Character_4"};
    Engine::GameObject* panel = Box("Panel", root->transform(), {0, -500}, {1000, 600});
    Paint(panel, Engine::Color(0.06f, 0.07f, 0.12f, 0.92f))->raycastTarget = false;
    Engine::GameObject* tip = Box("Tip", panel->transform(), {0, 40}, {980, 500});
    slides->tipImage.Reset(Paint(Box("TipImage", tip->transform(), {-330, 40}, {300, 300}), Engine::Color(1, 1, 1)));
    slides->portraitImage.Reset(
        Paint(Box("Portrait", tip->transform(), {330, 40}, {300, 300}), Engine::Color(1, 1, 1)));
    slides->titleText.Reset(Label(Box("Title", tip->transform(), {0, 150}, {320, 60}), "", 34));
    slides->descriptionText.Reset(Label(Box("Description", tip->transform(), {0, 20}, {320, 180}), "", 26));
    slides->tipNumberText.Reset(Label(Box("TipNumber", tip->transform(), {0, -150}, {200, 50}), "", 26));
    // Neither picture takes pointer hits, so touches are not caught by them.
    for (Engine::Image* image : {slides->tipImage.Get(), slides->portraitImage.Get()}) {
        image->raycastTarget = false;
    }
    // Hidden until a racer's portrait has loaded into it.
    slides->portraitImage->SetEnabled(false);
    Engine::GameObject* bar = Box("Progress", panel->transform(), {0, -250}, {800, 30});
    Paint(bar, Engine::Color(0.2f, 0.22f, 0.3f))->raycastTarget = false;
    Engine::GameObject* fill = Box("Fill", bar->transform(), {0, 0}, {800, 30});
    Paint(fill, Engine::Color(0.4f, 0.7f, 1.0f))->raycastTarget = false;
    auto* fillBar = bar->AddComponent<UIWidthFillBar>();
    fillBar->Track.Reset(bar->GetComponent<Engine::RectTransform>());
    fillBar->Fill.Reset(fill->GetComponent<Engine::RectTransform>());
    slides->progressFill.Reset(fillBar);
    slides->progressLabel.Reset(Label(Box("ProgressLabel", panel->transform(), {-250, -200}, {360, 44}), "", 26));
    slides->progressCount.Reset(Label(Box("ProgressCount", panel->transform(), {300, -200}, {200, 44}), "0/0", 26));
    // The panel itself appears and goes at once: every scene change waits for its tweens.
    slides->showPanelTween.Reset(Fade(panel, root->transform(), "ShowPanel", true, 0.0f, false));
    slides->hidePanelTween.Reset(Fade(panel, root->transform(), "HidePanel", false, 0.0f, false));
    slides->showTipTween.Reset(Fade(tip, root->transform(), "ShowTip", true, 0.25f, false));
    slides->hideTipTween.Reset(Fade(tip, root->transform(), "HideTip", false, 0.25f, false));
    // Activation comes last, so whatever it sets off finds the parts and tweens already wired.
    root->SetActive(true);
    return root;
}

// The camera is looked up once now, for the scene already open, and again after each later scene
// load, because the panel outlives the scene whose camera it draws with. A token of 0 means not
// subscribed, which keeps a second subscription from being made.
void SlideShowController::Awake() {
    OrvCore::Singleton<SlideShowController>::Awake();
    Engine::DontDestroyOnLoad(gameObject());
    ResetProgressBar();
    UpdateCamera();
    if (sceneLoaded_ == 0) {
        // The handler holds a Ref and tests it, so a scene load after this object is gone does
        // nothing.
        Engine::Ref<SlideShowController> self(this);
        sceneLoaded_ = Engine::SceneManager::sceneLoaded().Subscribe([self](Engine::Scene*, Engine::LoadSceneMode) {
            if (self) {
                self->UpdateCamera();
            }
        });
    }
}

void SlideShowController::OnDestroy() {
    if (sceneLoaded_ != 0) {
        Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoaded_);
        sceneLoaded_ = 0;
    }
    OrvCore::Singleton<SlideShowController>::OnDestroy();
}

// Tries the layers in order and stops at the first one that has a camera. If "UI ServerLoadingCam"
// has none but "UI Particle" does, the panel moves to "UI Particle". If no layer has a camera,
// targetCam becomes null and the canvas keeps the camera it had, while the panel still moves to
// "UI" when that layer exists.
void SlideShowController::UpdateCamera() {
    int layer = -1;
    Engine::Camera* camera = nullptr;
    for (const char* name : {"UI ServerLoadingCam", "UI Particle", "UI"}) {
        layer = Engine::LayerMask::NameToLayer(name);
        if (layer < 0) {
            continue;
        }
        camera = OrvCore::OrvUtils::FindCameraForLayer(layer);
        if (camera) {
            break;
        }
    }
    targetCam.Reset(camera);
    if (auto* canvas = GetComponent<Engine::Canvas>(); canvas && camera) {
        canvas->SetWorldCamera(camera);
    }
    if (layer >= 0) {
        ScenicExtensions::ChangeLayer(gameObject(), layer);
    }
}

// The earlier loop is stopped first; two loops would both advance mCurrentTipIdx and overwrite
// each other's tip.
void SlideShowController::TriggerSlideShow(TipsType tipType) {
    if (slideShowRoutine_) {
        StopRoutine(slideShowRoutine_);
    }
    slideShowRoutine_ = StartRoutine(SlideShow(tipType), "SlideShow");
}

void SlideShowController::Populate(const TipsData& tip) {
    Engine::Journey::Log("tip shown " + tip.ID());
    // The last tip's picture is switched off before the new one is requested, so it does not stand
    // beside the wrong text.
    if (tipImage) {
        tipImage->SetEnabled(false);
    }
    if (QFAssetBundleDownloaderUI::HasInstance()) {
        QFAssetBundleDownloaderUI::Instance()->ForceHideProgressBar = true;
    }
    DestroyLoadingIndicator(tipImage.Get());
    OrvCore::OrvResourceManager* resources = Resources();
    if (!tip.TipImage.empty() && tipImage && resources) {
        resources->LoadOnDemandLooseTextureToImage("UI/Tips/" + tip.TipImage, tipImage.Get(), {}, {}, false, true,
                                                   {}, 0.25f, false);
    }
    // The portrait comes from the tip itself, else from a randomly chosen group in texturePaths.
    // The index relies on the upper bound of Range being excluded: four entries give 0 to 3. When
    // that group has no row or no big portrait, the portrait already shown stays.
    if (!tip.SuperstarTexturePath.empty()) {
        DestroyLoadingIndicator(portraitImage.Get());
        if (portraitImage && resources) {
            resources->LoadOnDemandLooseTextureToImage(tip.SuperstarTexturePath, portraitImage.Get());
        }
    } else if (!texturePaths.empty()) {
        const std::string& group = texturePaths[std::size_t(Engine::Random::Range(0, int(texturePaths.size())))];
        const SSGroupData* data =
            SSGroupDataManager::HasInstance() ? SSGroupDataManager::Instance().GetData(group, true) : nullptr;
        if (data && !data->PortraitTextureBig().empty() && portraitImage && resources) {
            resources->LoadOnDemandLooseTextureToImage(data->PortraitTextureBig(), portraitImage.Get());
        }
    }
    // Title and Description are localization keys, resolved each time a tip is shown.
    if (titleText) {
        titleText->SetText(OrvCore::OrvLocalization::Get(tip.Title));
    }
    if (descriptionText) {
        descriptionText->SetText(OrvCore::OrvLocalization::Get(tip.Description));
    }
    if (tipNumberText) {
        tipNumberText->SetText(std::to_string(tip.TipNum));
    }
}

Engine::Routine SlideShowController::SlideShow(TipsType tipType) {
    IsNextSceneReady = false;
    IsNowShowing = showing = true;
    mStop = false;
    if (showPanelTween) {
        showPanelTween->Play();
    }
    // The list holds pointers to rows the table owns, so those rows must outlive the show.
    mCurrentTipList = TipsDataManager::HasInstance() ? TipsDataManager::Instance().GetTipsList(tipType)
                                                     : std::vector<const TipsData*>{};
    // With no tips the routine ends but the panel stays up and IsNowShowing stays true, so
    // StopSlideShow still takes the path that hides it.
    if (mCurrentTipList.empty()) {
        co_return;
    }
    while (!mStop) {
        // The index survives from the previous show, whose list may have been longer: index 7 with
        // a list of 3 starts again at 0.
        if (mCurrentTipIdx < 0 || std::size_t(mCurrentTipIdx) >= mCurrentTipList.size()) {
            mCurrentTipIdx = 0;
        }
        Populate(*mCurrentTipList[std::size_t(mCurrentTipIdx)]);
        if (showTipTween) {
            showTipTween->Play();
        }
        co_await Engine::WaitForSeconds{SlideShowInterval};
        if (hideTipTween) {
            hideTipTween->Play();
        }
        // The index moves on before the fade is awaited. A show stopped during the fade therefore
        // resumes with the next tip, one stopped during the interval with the same tip. With four
        // tips, index 3 wraps to 0.
        mCurrentTipIdx = (mCurrentTipIdx + 1) % int(mCurrentTipList.size());
        // The next Populate must wait for the fade, or the text would change while the old tip is
        // still visible.
        while (hideTipTween && hideTipTween->AnyTweenPlaying()) {
            co_await Engine::NextFrame{};
        }
    }
}

// Without a running show the callback runs inside this call; otherwise it runs later, from the
// Stopping routine, so callers cannot count on either timing.
void SlideShowController::StopSlideShow(const std::function<void()>& callback) {
    mStop = true;
    if (!IsNowShowing) {
        if (callback) {
            callback();
        }
        return;
    }
    StartRoutine(Stopping(callback), "StopSlideShow");
}

// The callback is taken by value because the routine suspends, and a reference to the caller's
// function could be dead when it resumes.
Engine::Routine SlideShowController::Stopping(std::function<void()> callback) {
    if (slideShowRoutine_) {
        StopRoutine(slideShowRoutine_);
        slideShowRoutine_ = {};
    }
    // A panel still appearing is allowed to finish, so the show and hide tweens do not work
    // against each other.
    while (showPanelTween && showPanelTween->AnyTweenPlaying()) {
        co_await Engine::NextFrame{};
    }
    // When an earlier stop is already hiding the panel, the tweens are not restarted; this routine
    // only waits for them and then runs its own callback.
    if (!(hidePanelTween && hidePanelTween->AnyTweenPlaying())) {
        if (hidePanelTween) {
            hidePanelTween->Play();
        }
        if (hideTipTween) {
            hideTipTween->Play();
        }
    }
    // Set as soon as hiding has begun, not when it has ended.
    IsNextSceneReady = true;
    while (hidePanelTween && hidePanelTween->AnyTweenPlaying()) {
        co_await Engine::NextFrame{};
    }
    if (callback) {
        callback();
    }
    // Cleared after the callback, which therefore still sees the show as running.
    IsNowShowing = showing = false;
    ResetProgressBar();
}

// Covers the panel's tweens only; a tip fading in or out does not count.
bool SlideShowController::AnyTweenPlaying() const {
    return (hidePanelTween && hidePanelTween->AnyTweenPlaying()) ||
           (showPanelTween && showPanelTween->AnyTweenPlaying());
}

// Plays the panel's tween alone: no tip loop starts and no flag changes.
void SlideShowController::Show() {
    if (showPanelTween) {
        showPanelTween->Play();
    }
}

void SlideShowController::ResetProgressBar() {
    if (progressCount) {
        progressCount->gameObject()->SetActive(false);
        progressCount->SetText("0/0");
    }
    if (progressLabel) {
        progressLabel->gameObject()->SetActive(false);
    }
    if (progressFill) {
        progressFill->fillPercent = 0;
    }
}

void SlideShowController::Update() {
    if (!progressFill || !LoadingScreenController::HasInstance()) {
        return;
    }
    const LoadingScreenController* loading = LoadingScreenController::Instance();
    const int toLoad = loading->shouldLoadCount;
    // Until the load list is complete the total still grows and the bar could run backwards. A
    // total of 0 is left out because it would be the divisor below.
    if (!loading->isDoneGeneratingLoadList || toLoad == 0) {
        return;
    }
    const int done = loading->GetDoneCount();
    // The casts keep the fraction: 3 of 8 gives 0.375, where integer division would give 0.
    progressFill->fillPercent = float(done) / float(toLoad);
    if (progressCount) {
        progressCount->gameObject()->SetActive(true);
        progressCount->SetText(std::to_string(done) + "/" + std::to_string(toLoad));
    }
    if (progressLabel) {
        progressLabel->gameObject()->SetActive(true);
        progressLabel->SetText(OrvCore::OrvLocalization::Get("!!DOWNLOADING"));
    }
}
