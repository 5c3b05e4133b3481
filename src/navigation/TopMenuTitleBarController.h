// The strip under the top bar shown whenever the player is away from the home screen: the title
// of the screen on top, the back and home buttons and the settings holder. It slides in when the
// player leaves home and out when the player returns; between other screens it stays and only
// changes its title. The screen stack drives it (push queued, push done, focus, uncovered, close)
// and it never polls.
//
// States: home (in) -> coming out (show tween) -> out -> going in (hide tween) -> home. A show
// asked while a hide waits for the end of the show tween is remembered and run after the hide, so
// the strip never slides home under a screen that is not the home screen.
//
// A scene-placed singleton; main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"
#include "ui/text/ScrollTextObject.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace Orv::Jobs {
class BuildJob;
}

class TopMenuTitleBarController : public OrvCore::Singleton<TopMenuTitleBarController> {
public:
    static constexpr const char* HomeScreenName = "frontEnd_main_menu_root";
    // How long the home button stays unusable after the strip came out.
    static constexpr float kHomeButtonDelay = 1.5f;
    // The badge kinds the notice badge sums: roster, loot, faction chat, missions, inventory, PVP,
    // mail rewards and messages, faction help and city builds.
    static constexpr int NOTICE_FLAGS = 131839;

    // --- scene parts ----------------------------------------------------------------------------------
    Engine::Ref<UITweenController> ShowTween, HideTween;
    Engine::Ref<UITweenController> ShowTitleTween, HideTitleTween;
    Engine::Ref<UITweenController> ShowDifficultyTween, HideDifficultyTween;
    Engine::Ref<UITweenController> ShowLockedCircuitTween, HideLockedCircuitTween;
    Engine::Ref<UITweenController> ShowFightCardInfoTween, HideFightCardInfoTween;
    Engine::Ref<UITweenController> DifficultyToggleNormalTween, DifficultyToggleHardTween, DifficultyToggleResetTween;
    // "<stars>/<maximum>" of the map's league at a difficulty.
    Engine::Ref<Engine::TextLabel> StarTallyText;
    // The settings button's holder, whose least width the flex sequence animates.
    Engine::Ref<Engine::LayoutElement> SettingsHolder;
    Engine::Ref<Engine::GameObject> DifficultySelectObj, DifficultyDisplayObj;
    Engine::Ref<Engine::Button> SettingsButton, HomeButton;
    Engine::Ref<Engine::GameObject> BackButton;
    Engine::Ref<Engine::TextLabel> TitleBar;
    Engine::Ref<ScrollTextObject> ScrollText;
    Engine::Ref<StackBubbleSpawner> NoticeStackSpawner, MissionStackSpawner, DuplicateMissionStackSpawner;

    // --- state ----------------------------------------------------------------------------------------
    Engine::Ref<UIScreen> mHidingScreen;
    // The screen on top at the last show; target of Back and Home.
    Engine::Ref<UIScreen> mShowingScreen;
    bool IsShowingDifficulty = false;
    bool IsShowingFightCard = false;
    bool bShowingQuestLocked = false;
    // Short names for which the strip neither hides nor shows (filled at start).
    std::vector<std::string> popupScreens;
    std::vector<std::string> difficultyScreens;
    std::string CurrentScreenName = HomeScreenName;
    std::optional<std::string> HideScreenName;
    std::optional<std::string> ShowScreenName;
    bool mLeavingHomeMenu = false;
    bool bHomeButtonShowing = false;
    bool isShowTweenShown = false;
    bool QuestLockInitialized = false;
    bool difficultyToggleAnimating = false;

    // The city's builders: one fill per build-job slot, the group of the second, and the tool tip
    // the worker button opens with the running build jobs.
    std::vector<Engine::Ref<Engine::Image>> workerFillBars;
    Engine::Ref<Engine::GameObject> workerButton, secondWorkerBarGroup, workerToolTipRoot;
    const Engine::GameObject* workerStatusTooltipPrefab = nullptr;
    UIToolTipController::ConfigPtr workerToolTipConfig = std::make_shared<UIToolTipController::Config>();
    std::vector<Orv::Jobs::BuildJob*> jobList;

    // The 54 short names of the popup list, in order.
    static const std::vector<std::string>& PopupScreenNames();

    // --- operations -----------------------------------------------------------------------------------
    // The screen of that short name is on top: sets the title and brings the strip out when the
    // way leaves home; onTitleBarShown runs right after the show tween starts.
    void ShowTitleBar(const std::string& ShowingShortName, std::function<void()> onTitleBarShown,
                      bool shownByOtherScreen);
    // The top screen gives way to the named screen (a push), or to what lies below (a close,
    // goBackward and an empty name); slides the strip in when the way leads home.
    void HideTitleBar(bool goBackward, const std::string& nextShowingShortName);
    void OnClickBack();
    void OnClickHome();
    // The localised text, upper-cased when asked.
    void OverrideTitleText(const std::string& newText, bool forceUpper);
    bool IsHomeButtonActive() const { return bHomeButtonShowing; }
    bool IsTitlebarEnabled() const { return true; }
    // The title the strip shows (already localised and upper-cased).
    std::string ShownTitle() const;
    void ShowFightCardInfo(bool show);
    void SetQuestLockedTile(bool lock, const std::string& desc);
    // Campaign-map remnants: the map is not part of this front end, so these only log.
    void ShowDifficulty();
    bool CheckCylinderFightCard();
    void OnClickDifficultyNormal();
    void OnClickDifficultyHard();
    void OnClickFightCardRewards();
    // The difficulty toggle's animation towards the other difficulty of the map's league; a tap
    // while one runs does nothing.
    void OnClickDifficultyToggle();
    // The stars the map's league has earned at that difficulty, of 3 a race.
    void ResetMapDifficulty(int difficulty);
    // The settings holder widens (home button shown) or narrows over 0.2 s; the settings button
    // is usable only while narrow.
    void StartTitleBarFlex(bool showHomeButton);
    static constexpr float kFlexSeconds = 0.2f;
    static constexpr float kFlexNarrow = 50.0f;
    static constexpr float kFlexWide = 112.0f;

    // Tween-finished handlers.
    void ShowHomeButtonTweenCallback();
    void HideTweenToHomeCallback();
    void ShowTweenCallback();
    void HideTweenCallback();

    void UpdateNoticeStack(int count);
    void UpdateMissionsStack(int count);
    // Once a second while home (the city on): the build jobs by time left, the fills, the second bar.
    void StartWorkerProgress();
    void UpdateWorkerProgress();
    void OnClickWorkerButton();

    void Start() override;
    void OnDestroy() override;

private:
    // The title for the top screen (before localisation).
    std::string TitleFor(UIScreen* top) const;
    void SetTitle(const std::string& title);
    void HideDifficultyAndFightCard();
    bool IsPopupScreen(const std::string& name) const;
    bool GoingHome(const std::string& next) const;
    void StartShowTween(bool leavingHome);
    void StartHideTween(bool enteringHome);
    void RunPendingShow();
    Engine::Routine EnableHomeButtonLater();
    Engine::Routine TitleBarFlex(float from, float to);
    Engine::RoutineHandle titleBarFlexCo;

    // A show refused while a hide waited: run once the strip is home.
    struct PendingShow {
        std::string name;
        std::function<void()> onShown;
        bool byOther = false;
    };
    std::optional<PendingShow> pendingShow_;
    // The title logged last since the strip came out.
    std::optional<std::string> loggedTitle_;
    Engine::RoutineHandle homeButtonCo_;
    Engine::Routine WorkerProgressRoutine();
    std::optional<Engine::RoutineHandle> workerProgressCo_;
};
