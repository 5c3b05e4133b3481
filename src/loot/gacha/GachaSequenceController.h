// The reveal scene of a pull: a 3D room with the event's loot box, which the player taps open; the
// rewards then show one by one through a small tray, a big card and a superstar shard display, and
// the skip or next button hands the regrouped rewards to the results screen.
//
// A scene-placed singleton that lives with the front end. Show is static so that any pull (or any
// list of rewards) can start it; without a placed scene the rewards are only told in reveal order
// and the reveal is over at once.
//
// Every input lock the reveal takes is a scoped count held by the reveal or by the routine that
// releases it, so a skip, a stop by name or the scene going away never leaves the game locked.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/reveal/GachaRevealPlan.h"
#include "ui/input/InputLock.h"

namespace Engine {
class Animator;
struct AudioClip;
class AudioSource;
class Camera;
class CanvasGroup;
class Collider;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
namespace RGlyph {
class OrvRichGlyphLabel;
}
class CanvasFader;
class CurrencyData;
class GachaContainerTileScript;
class GachaTrayBigContainerScript;
class RewardEntry;
class UITweenController;

class GachaSequenceController : public OrvCore::Singleton<GachaSequenceController> {
public:
    enum class GachaModeEnum { Gacha = 0, PostMatch = 1, None = 2 };
    using RewardList = std::vector<std::shared_ptr<RewardEntry>>;
    static constexpr const char* kTrayRoutine = "NewGachaTrayRevealSequence";
    static constexpr const char* kOpenBoxRoutine = "NewGachaOpenBoxSequence";
    static constexpr const char* kResultScreen = "frontEnd_gacha_result";
    static constexpr const char* kBlastTexture = "UI/Tips/GachaBlast";

    // Starts the reveal of the rewards (in the order the pull gave them) of an event; packCount
    // is not used by the scene.
    static void Show(const RewardList& entries, int packCount, const GachaEventStatus* gachaEvent);
    // Whether a reveal runs.
    static bool GachaSequenceActive();
    // The placed scene, when there is one.
    static GachaSequenceController* Scene();
    // For pictures: the box waits for its tap (or there is none and the tray has begun), and the
    // reward last named by the tray has been turned face up; both hold when no reveal runs.
    bool BoxSettled() const {
        return !active_ || mBoxOpening || mTrayRoutine.IsRunning() || (mBoxWaiting && CanvasesFaded());
    }
    bool ItemSettled() const { return !active_ || mItemPresented; }
    // Every screen the reveal faded out is out.
    bool CanvasesFaded() const;

    // --- run state ---
    GachaModeEnum GachaMode = GachaModeEnum::None;
    RewardList mRewardEntries;
    std::optional<GachaEventStatus> mGachaEvent;
    std::map<std::string, int> currencyCounters;
    bool IsGachaSpinning = false;
    std::vector<Engine::Ref<CanvasFader>> CanvasFaders;
    Engine::Ref<Engine::AudioSource> mMusicAudioSource;
    float mOriginalVolume = 1.0f;

    // --- tuning ---
    float CameraFadeTime = 1.0f;
    float TargetVolume = 0.0f;
    float TrayTravelSpeed = 1.0f;
    int mSmallTrayCenter = 3;
    int mSmallTrayMax = 7;

    // --- the scene ---
    Engine::Ref<Engine::Camera> RayCastTargetCam;
    Engine::Ref<Engine::GameObject> GachaRoomSpawnPoint, GachaRoomMesh, GachaBoxSpawnPoint;
    Engine::Ref<Engine::Collider> GachaBoxCollider;
    Engine::Ref<Engine::GameObject> GachaBoxOpenVFX, GachaBoxOpenVFXSpawnPoint, GachaResultTileSpawnPoint;
    Engine::Ref<Engine::Image> img_GachaBlast, img_GachaBlast2;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> GachaBoxName;
    Engine::Ref<Engine::GameObject> GachaBoxTitleBarGroup, TapToContinue;
    Engine::Ref<Engine::GameObject> GachaBigTrayPanel, GachaContainerParentBig, GachaBigAttachPoint, ShardDisplayRoot;
    Engine::Ref<UITweenController> HideSmallTrayTween, HideSmallTrayButtonsTween, HideBigContainerTween,
        HideShardDisplayTween;
    std::shared_ptr<Engine::AudioClip> GachaEntrySound, GachaBoxOpenSound;
    Engine::Ref<Engine::Animator> GachaBoxAnimator;

    // The tray reveal's parts.
    std::vector<Engine::Ref<Engine::GameObject>> GachaTrayGridSmall;
    Engine::Ref<Engine::GameObject> GachaContainerParentSmall, GachaContainerPrefabSmall, GachaContainerPrefabBig;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> SkipButtonLabel;
    Engine::Ref<Engine::GameObject> GantrekPortrait, DisplayShardAttachRoot;
    Engine::Ref<Engine::Image> img_GantrekPortrait, img_Commander;
    Engine::Ref<Engine::GameObject> PortraitUnderEffect, PortraitAltUnderEffect;
    Engine::Ref<Engine::GameObject> StartingShardProgressBar, ShardProgressBar;
    Engine::Ref<Engine::TextLabel> val_GantrekName, val_CommanderName, val_ClassName, val_ReadyMessage,
        val_ShardFillCounter, val_CurrentShardCount, val_CounterCurrencyTotal;
    Engine::Ref<Engine::Image> img_ClassIcon, img_TierIcon, CounterCurrencyIcon;
    std::shared_ptr<Engine::AudioClip> singlePullSound, GachaRevealSound, GachaCounterSound;
    Engine::Ref<UITweenController> ShowSmallTrayTween, ShowSmallTrayButtonsTween, ResetToTrayTween,
        ShowCardSinglePullTween, PrepShardDisplayTween, ShowShardDisplayTween, CenterToShardTween, TrayToShardTween,
        ShowCardTrayToCenterTween, HologramNotReadyTween, HologramReadyTween, HologramWhiteFlashTween,
        ShardDisplayToActivateTween, ShardDisplayToPromoteTween, ShowCounterTween, ShowCounterNowTween,
        ChangeCounterTween, TickUpCounterTween, HideCounterTween;

    // --- the tray reveal's state ---
    std::vector<GachaReveal::GachaRevealItem> mRevealItems;
    bool IsShardOnlyGacha = false;
    std::vector<Engine::Ref<GachaContainerTileScript>> GachaTraySmallTiles;
    std::size_t mLastRewardIdxSmall = 0;
    std::size_t mLastRewardIdxBig = 0;
    bool isCounterVisible = false;
    bool isCounterFading = false;
    std::string currentCurrencyID;
    bool isPortraitLoaded = false;
    int portraitsLoaded = 0;

    void TriggerGachaOpen(const RewardList& entries, const GachaEventStatus* gachaEvent);
    void InitCurrencyCounters();
    void OnTapBox();
    void OnClickSkipTraySequence();
    void OpenBackstage();
    void CloseBackstage();
    void ResetGachaBoxScene();
    void ResetGachaTrays();
    // Whether the input locks of the reveal are held now (for the tests of every stop).
    bool HoldsShowLock() const { return mShowLock && mShowLock->held(); }

    // The tray reveal, started by name from the box opening; it takes over the tap's lock.
    Engine::Routine NewGachaTrayRevealSequence(InputLock::Scope tapLock);
    void ShardReSort();
    void PrepGachaRevealSequence();
    void InitSmallGachaTray();
    GachaContainerTileScript* PopulateSmallContainer(const std::shared_ptr<RewardEntry>& entry, int slot,
                                                     GachaContainerTileScript* inheritObj);
    Engine::Transform* GetDestSmallTray(int slot) const;
    void InitBigGachaTray();
    GachaTrayBigContainerScript* PopulateBigContainer(const std::shared_ptr<RewardEntry>& entry);
    void InitShardCounterDisplay();
    void DisplayCounter(const CurrencyData* awardedCurrency, int awardedValue);

    void OnDestroy() override;

private:
    void GachaSceneStart();
    void InitGachaBox();
    bool PopulateGachaBox();
    void show(bool doShow);
    void CanvasFadeOut();
    Engine::Routine CanvasFadeBackIn();
    void UnlockInputBox();
    void DisableGachaMainPanel(bool disable);
    Engine::Routine NewGachaOpenBoxSequence(InputLock::Scope tapLock);
    Engine::Routine LowerMusicVolume(float fadespeed);
    Engine::Routine RestoreMusicVolume(float fadespeed);
    void ShowGachaResultScreen();
    void StartGachaEndSequence();
    void AdvanceSmallTray();
    void SetTitle(std::size_t shown);
    void SetSkipLabel(const std::string& key);
    Engine::Routine WaitForTween(UITweenController* tween);
    Engine::Routine FillShardDisplay(const GachaReveal::GachaRevealItem& item);
    Engine::Routine FillShardBar(const GachaReveal::GachaRevealItem& item);
    Engine::Routine CounterSequence(float startDelay, std::string curIconPath, int startingValue, int endingValue);
    Engine::Routine ChangeCounterSequence(std::string curIconPath, int startingValue, int endingValue);
    Engine::Routine LingerCloseCounter(float lingerDelay);

    // Held from Show until the box can be tapped (or the reveal ends); none outside a reveal.
    std::optional<InputLock::Scope> mShowLock;
    // The faded canvases' groups took taps before the fade; they take none while faded.
    std::vector<std::pair<Engine::Ref<Engine::CanvasGroup>, bool>> mFadedBlocks;
    bool mBackCallAdded = false;
    bool mSkipping = false;
    Engine::RoutineHandle mTrayRoutine;
    bool mBoxOpening = false;
    bool mBoxWaiting = false;
    bool mItemPresented = true;
    // The least reveal of a scene-less run is over at once.
    static inline bool sceneLessActive = false;
    bool active_ = false;
};
