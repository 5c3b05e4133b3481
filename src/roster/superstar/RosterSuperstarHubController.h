// The superstar hub "frontEnd_roster_ss": one superstar with its kart on the roster stand, its
// power, level, stars, stats and racing skill, the arrows that page through a list of superstars
// without leaving the screen, and the level-up, promote, gear and parts panels that slide in over
// the stand, one at a time. The screen also feeds its own tab bar.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/EventSystem.h"
#include "core/analytics/AnalyticsKeySet.h"
#include "engine/util/Math.h"
#include "roster/superstar/EvoSequenceController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabManager.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;
class CharacterLevelUpFlyout;
class CharacterPartsFlyout;
class CharacterPromoteFlyout;
class RosterSuperstarDetailsController;
class GameplayStatsDisplayScript;
class PromoteChangeData;
class RacingCharacterItem;
class RosterSuperstarGearController;
class UITweenController;

enum class PanelFromEnum { None = 0, PVE = 1, PVP_OffensiveSS = 2, PVP_DefensiveSS = 3, FightCard = 4 };

class RosterSuperstarHubController : public UIScreen,
                                     public IUITabController,
                                     public Engine::IBeginDragHandler,
                                     public Engine::IDragHandler {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;
    using CharacterList = std::vector<CharacterPtr>;

    static constexpr const char* PREFAB_NAME = "frontEnd_roster_ss";
    static constexpr const char* kShortName = PREFAB_NAME;
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/RosterSuperstarHub";
    static constexpr const char* infoCurrentCharacter = "wrestler";
    static constexpr const char* CHARACTER_CYCLE_LIST = "character_list";
    static constexpr const char* infoAutoSelectBadged = "infoAutoSelectBadged";
    static constexpr const char* infoPromoteChangeData = "infoPromoteChangeData";
    static constexpr const char* kPanelFromKey = "panelFrom";
    static constexpr const char* kUnlockedKey = "Unlocked";
    static constexpr const char* kFromPreRaceKey = "FromPreRace";
    // The key the hub's tab pages read the superstar from (the pages of both spellings).
    static constexpr const char* kTabCharacterKey = "infoCharacter";
    static constexpr int GEAR_TAB_ENTRY = 0;
    static constexpr int PARTS_TAB_ENTRY = 1;
    static constexpr int EVO_TAB_ENTRY = 2;
    static constexpr float kBannerSeconds = 2.0f;
    static constexpr float kPartsFlyoutCloseSeconds = 0.2f;
    static constexpr float kPromoteHoldSeconds = 2.25f;
    // How long the power box's flash after a gain shows.
    static constexpr float kIncreaseOVREffectSeconds = 0.6f;
    static constexpr float kLowEndBannerSeconds = 1.5f;

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::Image> Roster_2d_Character_Texture;
    Engine::Ref<Engine::Image> Roster_2d_Background_Texture;
    Engine::Ref<Engine::TextLabel> val_OVR;
    Engine::Ref<Engine::TextLabel> val_OVR_LevelUp;
    Engine::Ref<Engine::TextLabel> gearLevelText;
    std::vector<Engine::Ref<Engine::GameObject>> RarityStars;
    std::vector<Engine::Ref<Engine::GameObject>> PromoteStars;
    Engine::Ref<Engine::TextLabel> val_CharcaterName;
    Engine::Ref<Engine::TextLabel> val_SkillName;
    Engine::Ref<Engine::TextLabel> val_SkillDesc;
    Engine::Ref<Engine::TextLabel> Val_Raritylevel;
    Engine::Ref<Engine::TextLabel> val_Level;
    Engine::Ref<Engine::Image> SmallPortrait;
    Engine::Ref<Engine::Image> ClassIcon;
    Engine::Ref<GameplayStatsDisplayScript> gameplayStats;
    float gameplayStatsSpacing = 2;
    Engine::Ref<Engine::GameObject> levelUpPowerEffect;
    Engine::Ref<Engine::GameObject> PromoteVFX;
    Engine::Ref<Engine::GameObject> BannerAttachPoint;
    Engine::Ref<UITweenController> ShowInfoTween, HideInfoTween, QuickHideAllTween, QuickShowAllTween;
    Engine::Ref<Engine::GameObject> nextCharButton, prevCharButton;
    std::vector<Engine::Ref<Engine::GameObject>> SSSelectArrows;
    Engine::Ref<Engine::GameObject> arrowsRoot;
    Engine::Ref<UITweenController> ShowArrowsTween, HideArrowsTween;
    Engine::Ref<UITabManager> tabManager;
    Engine::Ref<CharacterLevelUpFlyout> characterLevelUpFlyout;
    Engine::Ref<CharacterPromoteFlyout> characterPromoteFlyout;
    Engine::Ref<RosterSuperstarGearController> characterGearFlyout;
    Engine::Ref<CharacterPartsFlyout> characterPartsFlyout;
    // The details tab: its page lives in the template, shown by its button.
    Engine::Ref<RosterSuperstarDetailsController> detailsTab;
    Engine::Ref<UITweenController> ShowLevelUpFlyoutTween, HideLevelUpFlyoutTween, ShowPromoteFlyoutTween,
        HidePromoteFlyoutTween, ShowGearFlyoutTween, HideGearFlyoutTween, ShowPartsFlyoutTween,
        HidePartsFlyoutTween;
    // The level-up panel's fade while its level-up runs: the panel stays on, as the level-up
    // sequence is the panel's own routine.
    Engine::Ref<UITweenController> HideLevelUpFlyoutForLevelUpTween;
    // The hub's fade under the gear upgrade sequence and back.
    Engine::Ref<UITweenController> HideForUpgradeSeq, ShowFromUpgradeSeq;
    Engine::Ref<Engine::GameObject> infoToolTipRoot;
    UIToolTipController::ConfigPtr infoToolTipConfig;
    Engine::Ref<Engine::GameObject> infoToolTipPrefab;
    Engine::Ref<Engine::GameObject> partsTutorialButton, gearsTutorialButton;
    Engine::Ref<Engine::GameObject> shardItemTile;

    // ---- state ---------------------------------------------------------------------------------
    CharacterPtr currentCharacter;
    std::shared_ptr<RacingCharacterItem> currentRacingCharacter;
    std::string knownCharcaterGroupID;
    CharacterList characterList;
    std::shared_ptr<PromoteChangeData> promoteChangeData;
    PanelFromEnum mPanelFrom = PanelFromEnum::None;
    bool isAutoSelectBadged = false;
    bool showUnlockedPopUp = false;
    bool hasFocus = false;
    bool hasLostVisibility = false;
    bool isInSSTransition = false;
    bool isLevelUpFlyoutShown = false, isPromoteFlyoutShown = false, isGearFlyoutShown = false,
         isPartsFlyoutShown = false;
    bool isRefreshOnBack = false;
    bool isDetailsTabShown = false;
    bool allowModelFlash = false, showPartEquipVFX = false, showStuffEquipVFX = false;
    bool isLevelUpAnimationPlaying = false;
    int startingRarity = -1;
    int startingOVR = -1;
    bool isLevelUpBannerShown = false;
    bool areStacksUpdated = false;
    int level_stack = 0, crew_stack = 0, move_stack = 0, gear_stack = 0;
    std::function<void()> OnActionBack;
    int tabIndex = -1;
    float rotationSpeed = 5;
    Engine::Vector3 modelRotation{0, 45, 0};

    // ---- statics -------------------------------------------------------------------------------
    static void OpenCharacterHub(CharacterPtr c, std::shared_ptr<PromoteChangeData> promoteChangeData);
    static bool IsSuperstarHubActive();
    static void UpdateCharacterBanner();
    // The racer a panel's screen info holds under key (the first entry holding one), as a racing
    // racer or a plain one; none without.
    static CharacterPtr TabCharacterOf(const UIScreen::ScreenInfo* info, const std::string& key);
    const CharacterPtr& CURRENT_WRESTLER() const { return currentCharacter; }

    // ---- lifecycle -----------------------------------------------------------------------------
    // Binds the tab bar's buttons to the flyouts they open.
    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void PostPush() override;
    void Back() override;
    void OnFocus() override;
    void Update() override;
    void OnDestroy() override;

    // ---- tab controller ------------------------------------------------------------------------
    InfoPtr GetScreenInfo(const std::string& tabScreenPrefabName) override;
    bool CanTabBeOpened(int, const std::string&) override { return true; }
    bool CanTabBeClosed(int, const std::string&) override { return true; }
    void OnTabChangeStart() override { OnScreenUpdateDone(); }
    void OnTabChanged() override { OnScreenUpdateDone(); }

    // ---- buttons -------------------------------------------------------------------------------
    void OnClickNextSS() { SwitchSuperstar(+1); }
    void OnClickPrevSS() { SwitchSuperstar(-1); }
    void OnClickLevelUpFlyout();
    void OnClickPromoteFlyout();
    void OnClickGearFlyout();
    void OnClickPartsFlyout();
    // Shows or hides the details tab, handing it the shown superstar.
    void OnClickDetailsTab();
    void OnCloseLevelUpFlyout();
    void OnClosePromoteFlyout();
    void OnCloseGearFlyout();
    void OnClosePartsFlyout();
    void CloseActiveFlyout();
    void OnClickManage();
    // Opens the poster screen on the superstar as the player has it.
    void OnClickPoster();
    // The loot the roster inventory holds for a character group while it is the roster hub's
    // active tab; none otherwise.
    static std::optional<std::string> InventoryLootIdFor(const std::string& groupId);
    // Opens the skin select screen on the superstar shown, when the player owns it.
    void OnClickLooks();
    void OnClickCharacterInfo();
    void OnRPSInfoPressed();
    // The class icon: the class-and-style popup of the shown superstar.
    void OnClickClassInfo();
    void PressBackButton();
    void OnClickBack();
    void OnClickPartsTutorialButton();
    void TurnOffPartsTutorialButton();
    void AllowModelFlash(bool allow) { allowModelFlash = allow; }
    void ShowPartEquipVFXOnModelLoad(bool show) { showPartEquipVFX = show; }
    void ShowStuffEquipVFXOnModelLoad(bool show) { showStuffEquipVFX = show; }
    void SetFocusRootActive(bool active);

    // ---- paging --------------------------------------------------------------------------------
    // The list the arrows page through: the match's racers while a pre-match screen is cached,
    // else the pushed list; empty when there is neither.
    CharacterList GetSSList(bool getListFromPrematch) const;
    // GetSSList's list; refreshInventory false leaves the roster inventory as it is.
    CharacterList PagingList(bool getListFromPrematch, bool refreshInventory) const;
    // Whether paging uses the match's list (a pre-match screen is cached).
    bool PagesPreMatchList() const;
    // The entry a step in that direction lands on: the first owned superstar found within
    // entries - 1 steps from the shown one; none when no other owned entry is there.
    static CharacterPtr FindNextOwned(const CharacterList& list, const std::string& shownId, int direction);
    void UpdateSelectArrows();

    // ---- badges --------------------------------------------------------------------------------
    void RefreshStackSpawners();
    void UpdateSSNewStack();
    void UpdateLevelUpStatus();
    // Asked by the trainers tab after the superstar's trainers change or it shows another superstar:
    // the hub lists no trainer buffs of its own and shows its model whatever tab is open, so
    // neither changes what it shows.
    void PopulateTrainerBoostInfo() {}
    void Handle3DModelVisibility() {}
    // Whether the promote tab shows its mark for this superstar.
    static bool PromoteTabMarked(const CharacterItem& character);

    // ---- display -------------------------------------------------------------------------------
    // False when the superstar's group is no longer owned and the hub went back.
    bool RefreshStats();
    void UpdateWrestler();
    void PopulateWrestlerStats();
    void UpdateCharacterInfo();
    void UpdateTalentValue();
    void UpdateSimpleLevelText();
    void UpdateOVR(int newOVR);
    void ResetOVR(int actualOVR);
    void ResetOVR();
    void UpdateUpgradeStar(int newRarity);
    void ResetUpgradeStar();
    void PlayIncreaseOVREffect();
    void LoadCharacterModel(bool showAppearVFX, bool showPartEquipVFX, bool showStuffEquipVFX);
    // The superstar on the roster stand, on its background; the kart stand shows the racer.
    void ShowOnRosterStand();
    // The roster stand's camera and the kart stand's, by the cover rule.
    void EnableStandCameras(bool enable);
    void SpawnWrestler2dSprite(const CharacterItem& wrestler);
    void ReloadCurrentCharacterModel();
    void ToggleInfoUI(bool show, std::function<void()> optionalAction);
    void PopulateStatsWithPreview(RacingCharacterItem& preview);
    void ShowBanner(EvoSequenceMode mode, Engine::GameObject* overrideBannerAttachPoint);
    void HideBanner(std::function<void()> onFinished);
    static std::string GetBannerText(EvoSequenceMode mode);
    void LevelUpAnimation(int deltaPower, int deltaAttack, int deltaHealth);
    void PromoteAnimation();
    // The promotion animation with its badge, tiles, moves, stat changes and target rank: only
    // stops PromoteAnimationCo (nothing starts that routine; PromoteAnimationSeq ends at once).
    void PromoteAnimation(Engine::GameObject* badge, const std::vector<Engine::GameObject*>& tiles,
                          const std::vector<std::string>& abilities, const std::vector<int>& deltas,
                          int rank);
    Engine::Routine PromoteAnimationSeq(std::vector<int> deltas, std::vector<Engine::GameObject*> moveTiles);
    Engine::RoutineHandle PromoteAnimationCo;
    // Switches every cloth component under parent, inactive ones included, on or off.
    static void ActivateClothObject(Engine::Transform* parent, bool flag);
    // Developer kart swap: the stand's spawn point gets a vehicle with the named visuals.
    std::vector<Engine::Ref<Engine::GameObject>> TempCarPrefabs;
    Engine::Ref<Engine::GameObject> ParentVehiclePrefab;
    Engine::Ref<Engine::Transform> spawnPoint;
    void Debug_TempReplaceModel(const std::string& name);
    void QuickHideHub(bool hide);
    bool QuickHideRunning() const { return quickHideCo.IsRunning(); }
    void PlayHideTween(std::function<void()> onFinished);
    void ShowArrows();

    void OnBeginDrag(Engine::PointerEventData&) override {}
    void OnDrag(Engine::PointerEventData& eventData) override;

    // The superstar's power as the hub shows it: its racing overall rating.
    static int OverallOf(const CharacterItem& character);
    // Whether the shown superstar's kart has arrived on the stand since it was last asked for.
    bool IsStandShown() const { return standShown_; }
    // The kart is on the stand and no panel is sliding in or out.
    bool IsSettled() const;
    int IncreaseOVREffectsPlayed() const { return increaseOVREffects_; }

    // The character's "param.*" keys of the marketing triggers (none for no character).
    static OrvCore::AnalyticsKeySet InterstitialParameters(const CharacterItem* character);

private:
    void SwitchSuperstar(int direction);
    void GoBack();
    void RefreshScreen();
    void RefreshFlyout();
    void RefreshOnBack();
    void FocusFlyout();
    void SetTitleBar();
    void ClearScrims();
    void MarkNotNew();
    void LoadWrestlerModelAndStats();
    void RaiseExitRoster();
    void CloseToolTip();
    void SendLeanPlumInterstitialTrigger();
    void StartAutoSelectBadged();
    void LogShown();
    // The evolution presentation of a promotion pending for the shown superstar.
    void StartEvoPresentationIfPending();
    static void ResumeActivatePromoteNotices();
    void ShowFlyout(const char* kind, const Engine::Ref<UITweenController>& tween, bool& flag);
    void HideFlyout(const char* kind, const Engine::Ref<UITweenController>& tween, bool& flag);
    Engine::Routine PopulateRoutine(CharacterPtr character);
    Engine::Routine LevelUpAnimationCoroutine();
    Engine::Routine PromoteAnimationCoroutine();
    Engine::Routine LowEndPromotePresentation(EvoSequenceMode mode);
    Engine::Routine QuickHideHubCoroutine(bool hide);
    Engine::Routine HideBannerCoroutine(std::function<void()> onFinished);
    Engine::Routine AutoSelectBadgedCoroutine();
    Engine::Routine IncreaseOVREffectCoroutine();

    CharacterPtr mWrestlerToPopulate;
    Engine::RoutineHandle mWrestlerToPopulateCoRoutine, LevelUpAnimationCo, PromoteAnimCo,
        autoSelectedBadgedCo, presentationCo, quickHideCo, bannerWaitCo, increaseOVREffectCo;
    bool standShown_ = false;
    bool standAsked_ = false;
    bool wentBack_ = false;
    bool pushing_ = false;
    bool shownDuringPush_ = false;
    int increaseOVREffects_ = 0;
    // Loads asked of the stand; a callback of an older one finds it moved on.
    int standLoads_ = 0;
};
