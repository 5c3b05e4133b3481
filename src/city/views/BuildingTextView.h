// A building's floating label on the city canvas: its name and level, and while the building
// builds, crafts or runs a boost, a progress bar with a countdown on the server clock. It also owns
// the finish action of a running construction and queues finished builds and boosts for claiming.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "city/crafting/CraftEventWatch.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/JobTypes.h"
#include "city/jobs/LatentJob.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/Json.h"
#include "engine/util/Math.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace Engine {
class RectTransform;
class Transform;
}

class BuildingTextView : public Engine::Behaviour {
public:
    enum class ResourceTipState { None = 0, Hide = 1, Show = 2, ShowHighlighted = 3, ShowError = 4 };

    static constexpr int tipClaimCooldownTimeMax = 100;

    Engine::Ref<Engine::TextLabel> NameLabel, LevelLabel, TimerLabel;
    Engine::Ref<Engine::GameObject> ProgressBarParent, LevelParent, resourceRoot;
    Engine::Ref<Engine::RectTransform> progressTrackRect, progressFillRect;
    // Shown instead of a fill while a boost runs.
    Engine::Ref<Engine::GameObject> progressFillPulse;
    // The bar's icon: the workshops' own, a build's, or the job row's picture.
    Engine::Ref<Engine::Image> ProgressIcon;
    std::shared_ptr<Engine::Sprite> BuildingSprite, CraftingSprite, TrainingSprite, ForgingSprite;
    // Zoom adaptation: the anchors move towards zoomFactor of their first place as the world
    // camera's size grows, by the curve; the vignette shrinks with them.
    Engine::Ref<Engine::Transform> AnchorRight, AnchorHead, AnchorRightHQ, AnchorHeadHQ, VignetteScaleOffset;
    Engine::AnimationCurve zoomAdjustCurve;
    static constexpr float zoomFactor = 0.6f;
    float lastKnownOrthoSize = 0;
    Engine::Vector3 initialAnchorRightPos, initialAnchorHeadPos;
    bool initialSizesSet = false;
    Engine::Ref<Engine::GameObject> vignetteRoot;
    Engine::Ref<Engine::CanvasGroup> vignetteCancasGroup;
    Engine::Ref<UITweenController> ShowVignetteTween, HideVignetteTween, ShowNameTween, HideNameTween,
        ShowResourceTipTween, HideResourceTipTween, ResourceTipErrorTween;
    OrvCore::OrvSoundPlayer::Clip collectOilSound, collectCurrencySound, collectSupplySound;
    // The count of finished craft repeats over the resource bubble.
    Engine::Ref<StackBubbleSpawner> stackSpawner;

    Engine::Ref<Engine::GameObject> ViewParent;
    std::string UniqueId;
    OrvCore::eJobHouseState BuildingState = OrvCore::eJobHouseState::JOBHOUSESTATE_NONE;
    std::optional<std::string> ShowingJobID;
    bool isMenuOpen = false;
    bool isNameShown = false;
    int tipClaimCooldownTime = 0;
    ResourceTipState lastKnownTipState = ResourceTipState::None;
    // The last collection: its currency, the balance before it, the amount and the job's progress.
    std::optional<std::string> currency;
    int startingCollectCount = 0, collectedCount = 0;
    float collectedProgress = 0;
    // Set to stop following the building.
    bool stopUpdate = false;
    ResourceTipState currentTipState = ResourceTipState::None;
    // Set when a test or the label itself wants another time than the server's now.
    Orv::Jobs::Time clockOverride;

    void Setup(Engine::GameObject* tracker, const std::string& nameKey, OrvCore::eJobHouseState state,
               const std::string& uniqueId);
    void OrvUpdate(bool showUpgradable, bool refreshFromJobProgress);
    void UpdateBarsAndButtons();
    // Produce and craft jobs decide whether the collect bubble shows.
    void UpdateClaimableResource(bool forceHide);
    Orv::Jobs::LatentJob* GetCurrentJob() const;
    OrvCore::eJobHouseState GetBuildingState() const { return BuildingState; }
    const std::string& GetUniqueID() const { return UniqueId; }
    void ToggleLevel(bool enable);
    void ToggleProgressBar(bool enable);
    // The menu's items carry their own buttons: nothing to switch here.
    void ToggleButton(bool enable, bool enableBuy) {
        (void)enable;
        (void)enableBuy;
    }
    void UpdateAnchorsBasedOnZoom();
    bool IsProgressBarShown() const;
    // The fill's share of the track, 0..1.
    float FillRatio() const { return fillRatio_; }
    // Finishes the running construction: free, a claim once ended or else a speed-up; paid, the
    // first currency short raises the shortfall popup, else the speed-up goes. False when nothing
    // is offered or sent (not upgrading, no job, no speed-up price, a price without purchase).
    bool OnFinishClicked(bool isPurchaseAllowed);

    // The resource bubble's first button, which the tutorial points at.
    Engine::Button* ResourceButton() const;
    void ToggleName(bool enable);
    void ToggleVignette(bool enable, bool isHQ);
    bool isVignetteShown() const;
    void MarkResourceClaimed() { tipClaimCooldownTime = 0; }
    // Collects a produce job's resource, finishes a construction without purchase, or claims a
    // finished craft.
    void OnClickCollectNow();
    void CollectCallback(bool success, const Engine::Json::Object* reply);
    // Claims the finished craft and shows what it gave once the server's answer arrives.
    void OnClickComplete();
    void OnCraftJobComplete(const Orv::Jobs::CraftJobEvent& ev);
    // The tip's icon is there: the tip shows.
    void TipResourceIconLoaded();
    void OnDestroy() override;

    // Over the building's screen position, through the city's cameras.
    void FollowBuilding();
    void LateUpdate() override;

private:
    void CollectingComplete() {}
    void ChooseProgressIcon(const Orv::Jobs::LatentJob& job, bool craftOrBoost);
    void SendSpeedUp(const std::string& jobUID) const;
    float fillRatio_ = 0;
    // Answers only the claim this label sent.
    CraftEventWatch craftWatch_;
};
