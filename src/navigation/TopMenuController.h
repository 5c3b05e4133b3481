// The bar across the top of the front end: a row of currency counters, the player's rank ring,
// the settings and home buttons and the play shortcuts with their badges. Every screen chooses
// which counters show (SetCurrencyBars on push and focus; the title bar falls back to the default
// set); the bars follow at the next per-frame refresh. It also carries the shared heading-home
// flag, the store shortcut, and the freezes of the bars while a reward animation flies currency
// into them.
//
// A scene-placed singleton; main thread only.
#pragma once
#include <limits>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/data/QuestLineEnum.h"
#include "core/features/MenuType.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "navigation/ResourceCounterBar.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace Engine {
class Canvas;
} // namespace Engine

class TopMenuController : public OrvCore::Singleton<TopMenuController> {
public:
    // The bars in field order, and the currency each is given the first time the bars are bound.
    enum Bar { HC, SC, SCO, TVW, PVE, PVP, LTE, FCT, SIM, XP, Gacha, kBarCount };
    // A lost animation never freezes the bars for longer than this many frames and one.
    static constexpr int kAnimatingSafetyTicks = 1000;
    static constexpr const char* kSettingsScreen = "frontEnd_more_menu";
    static constexpr const char* kModeSelectScreen = "frontEnd_battle_pve";
    // The fixed currency of each bar (the gacha bar's comes with SetCurrencyBars).
    static const char* FixedCurrency(Bar bar);

    // --- scene parts ----------------------------------------------------------------------------------
    Engine::Ref<Engine::GameObject> PlayerXP_Root, PlayerXPHiddenSpacer;
    std::vector<Engine::Ref<Engine::GameObject>> noCurrencySpacers;
    std::array<Engine::Ref<ResourceCounterBar>, kBarCount> ResourceBars;
    Engine::Ref<Engine::TextLabel> HardCurrency, SoftCurrency;
    Engine::Ref<UIWidthFillBar> xpFillBar;
    Engine::Ref<Engine::Transform> PlayerXpBG, PlayerXpTip;
    Engine::Ref<Engine::Image> PlayerXpTipImage;
    Engine::Ref<Engine::TextLabel> PlayerLevel, PlayerXpCount;
    Engine::Ref<UITweenController> PulseHardCurrencyUpTween, PulseHardCurrencyDownTween,
        PulseSoftCurrencyUpTween, PulseSoftCurrencyDownTween;
    // The rank ring's return when hidden mode ends; its end calls TweenCallback.
    Engine::Ref<UITweenController> hiddenModeTween;
    Engine::Ref<Engine::GameObject> missionRoot, inventoryRoot;
    // Where reward fly-ins are made, and where a hard-currency one lands.
    Engine::Ref<Engine::GameObject> MapExperience_RootNode, HardCurrencyTarget;
    // Where rewards that fly into the counters are carried while they fly, over every screen.
    Engine::Ref<Engine::GameObject> FlyIconCanvasRef;
    // The tool tips that tell the exact soft and hard currency totals.
    UIToolTipController::ConfigPtr TotalSCTipConfig, TotalHCTipConfig;
    Engine::Ref<Engine::GameObject> TotalSCTipTarget, TotalHCTipTarget;
    // The PVP play button and its idle animations, shown only while PVP is unlocked; its art
    // shows the enabled or the disabled look to match.
    Engine::Ref<Engine::GameObject> pvpButton;
    Engine::Ref<UIButtonArt> pvpButtonArt;
    // The limited-time modes shortcut.
    Engine::Ref<Engine::GameObject> playModesButton;
    // The bursts and the sound of a tap on the race and PVP shortcuts.
    Engine::Ref<Engine::ParticleEffect> raceButtonParticles, pvpButtonParticles;
    std::shared_ptr<Engine::AudioClip> raceButtonSound;
    // The city's build menu; shown only while the city is on.
    Engine::Ref<Engine::GameObject> buildButton;
    std::vector<Engine::Ref<Engine::GameObject>> pvpButtonTweens;
    Engine::Ref<StackBubbleSpawner> mainPlayButtonStack, buildButtonStack, pvpButtonStack, playButtonStack,
        lteButtonStack;
    // The effect copied where the player lets go of a touch; each copy removes itself.
    Engine::Ref<Engine::GameObject> tapSplatVfxPrefab;
    // The bottom-menu entries' icons.
    std::shared_ptr<Engine::Sprite> HomeSprite, RosterSprite, GachaSprite, StoreSprite, AllianceSprite, MoreSprite,
        InventorySprite;

    // --- state ------------------------------------------------------------------------------------------
    // The visibility flag of each bar; the default after construction is S, SC1, SC2 and HC.
    std::array<bool, kBarCount> isShowing = {true,  true,  true,  true,  false, false,
                                             false, false, false, false, false};
    // From a home request until the home screen is on top (read and cleared by the title bar).
    bool isHeadingHome = false;
    bool isAnimatingCurrency = false;
    int isAnimatingCurrencySafetyTick = 0;
    bool mPopulated = false;
    bool inventoryDisplayChecked = false;
    bool isTopBarInHiddenMode = false;
    bool mInTransition = false;
    std::string gachaCurrencyID;

    // While set, the bars keep their visibility.
    bool isLockCurrency() const { return mIsLockCurrency; }
    void SetLockCurrency(bool locked) { mIsLockCurrency = locked; }

    // --- operations ---------------------------------------------------------------------------------------
    // Stores the flags and lays the spacers out at once; the bars follow at the next refresh. An
    // empty gacha currency hides the gacha bar.
    void SetCurrencyBars(bool isShowingSC1Bar, bool isShowingSC2Bar, bool isShowingHCBar,
                         bool isShowingPVEBar, bool isShowingPVPBar, bool isShowingLTEBar,
                         bool isShowingFCTBar, bool isShowingSIMBar, bool isShowingXPBar,
                         const std::string& gachaCurrencyID, bool isShowingSCBar);
    // The set of a campaign quest line: Main shows S and SC2, Event S and PVE; showSimTickets
    // shows the limited-time energy bar.
    void SetCurrencyBars(QuestLineEnum questLine, bool showSimTickets);
    // The set of a league's quest line (only the league's quest line is read).
    template <class League>
    void SetCurrencyBars(const League& league, bool showSimTickets) {
        SetCurrencyBars(league.QuestLine, showSimTickets);
    }
    // The title bar's default: S, HC and PVE.
    void SetDefaultCurrencyBars();
    void HideTopBar(bool isHiding);
    void StopUpdatingCurrenciesForAnimation();
    void ResumeUpdatingCurrenciesForAnimation();
    // A bar active under the bars' parent shows the currency.
    bool IsResourceBarVisible(const std::string& currencyID) const;
    void AnimateCurrencyChange(Engine::TextLabel* targetCurrency, int startingValue, int endingValue);
    void PulseHardCurrency();
    void UpdateTopIconSprite(MenuType type) { (void)type; }
    // The localised label of a bottom-menu entry; empty for other menus.
    static std::string TopMenuLabelValue(MenuType type);
    // The icon of a bottom-menu entry; the home icon for other menus and missing icons.
    std::shared_ptr<Engine::Sprite> TopMenuIconSprite(MenuType type) const;
    // A copy of the tap effect where a pointer button was let go this frame.
    void CheckTapSplat();
    // The canvas on the bar's own object.
    Engine::Canvas* GetCanvas() const;
    // The end of the bar's transition tween (the ring's return from hidden mode).
    void TweenCallback() { mInTransition = false; }

    void OnClickHome();
    void OnClickSettings();
    void OnClickPlayMain();
    void OnClickPlayPVP();
    void OnClickPlayModes();
    void OnClickBuild();
    void OnClickTotalSC();
    void OnClickTotalHC();
    // The player's profile: as a faction member when the member list holds the player, else the
    // player's own outside any faction.
    void OnClickXPBar();
    // Opens the store at the tab named like a store tab ("Offers", "Gold", "Cash"; case ignored).
    void ShowStore(const std::string& storeTab);

    // The bars' visibility and the rank ring, as the per-frame refresh sets them.
    void UpdateCurrencies();
    void FitCounterRow();
    float counterRowX_ = std::numeric_limits<float>::quiet_NaN();
    void UpdateRankRing();

    void Update() override;

private:
    void UpdatePlayBadges();
    bool mIsLockCurrency = false;
    // The rank and XP the ring last showed, so that a change is told once.
    int shownRank_ = -1;
    long long shownXp_ = -1;
    Engine::RoutineHandle animateCo_;
};
