// The feud hub "frontEnd_factionFeud": before and between brawls its front page (the feud's name
// and timer, the top factions, the faction's pending team slot by slot, the player's own lineup
// tile, the join token picker and an info line); while the player's team brawls, the brawl panel.
// Everything it shows comes from the feud state manager; its mode follows the manager's state.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/tweens/UITweenController.h"
#include "factions/FactionFeudChatController.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudWarAnimsScript.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"

class CurrencyData;
class FactionFeudBrawlTileScript;
class FactionFeudMemberLineupTileScript;
namespace Engine {
struct AudioClip;
class CanvasGroup;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

// One join token of the feud in the hub's picker: its icon, name, the amount owned and its boost.
class FactionFeudTicketTypeTileScript : public Engine::Behaviour {
public:
    CurrencyData* currency = nullptr;
    Engine::Ref<Engine::Image> ticketIcon;
    Engine::Ref<Engine::TextLabel> ticketAmount, ticketName, ticketBuffDesc;

    void Populate(CurrencyData* newCurrency);
    void OnClick();
    std::string ticketNameText() const;
    std::string ticketAmountText() const;
    std::string ticketBuffDescText() const;
};

class FactionFeudController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_factionFeud";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/FactionFeud";
    static constexpr const char* infoData = "data";
    static constexpr const char* infoRouting = "routing";
    static constexpr const char* kLastSelectedToken = "FF_LAST_SELECTED_TOKEN";
    // The lineup screen and its push keys.
    static constexpr const char* kFightCardScreen = "frontEnd_factionfeud_fightcard";
    static constexpr const char* infoFightCardFeud = "FactionFeud";
    static constexpr const char* infoFightCardMember = "FactionFeudMember";
    static constexpr const char* infoFightCardAllianceName = "FactionFeudMemberAllianceName";
    static constexpr const char* infoFightCardWarScore = "FactionFeudMemberWarScore";
    static constexpr const char* kModalsScreen = "frontEnd_factionfeud_modals";
    static constexpr const char* kOpponentSelectionScreen = "frontEnd_factionFeud_opponentSelection";

    enum class DisplayMode : int {
        Unset = 0,
        Init = 1,
        PendingUnjoined = 2,
        PendingJoined = 3,
        PendingSearching = 4,
        BrawlingClaimedOpp = 5,
        BrawlingNoOpp = 6,
        Ended = 7,
    };
    static const char* ModeName(DisplayMode mode);
    static bool IsFrontPage(DisplayMode mode) {
        return mode == DisplayMode::PendingUnjoined || mode == DisplayMode::PendingJoined ||
               mode == DisplayMode::PendingSearching;
    }
    // The mode the hub wants for the feud's state.
    static DisplayMode WantedMode(FactionFeudManager::State state, bool feudEndChecked, bool isVisuallyJoined,
                                  bool isOppSelected, bool joined);
    // The token to preselect: the stored one when it is a cost of this feud, else the one owned
    // most (the first on a tie); -1 without tokens.
    static int ChooseToken(const std::vector<CurrencyData*>& tokens, const std::string& storedId,
                           const std::vector<int>& owned);

    // One row of the top-factions box.
    struct TopFactionRow {
        std::string rank, name;
        int score = 0;
        bool isMine = false;
    };
    // The first four factions of the board, the faction's own row replacing the fourth when it
    // ranks lower or not at all.
    static std::vector<TopFactionRow> TopFactionRows(const std::vector<FactionFeudLeaderboardEntryData>& board,
                                                     const std::string& factionName, int factionWarScore);

    // ---- state ----------------------------------------------------------------------------------
    DisplayMode currentDisplayMode = DisplayMode::Unset;
    std::deque<DisplayMode> DisplayModeQueue;
    std::shared_ptr<FactionFeudData> mCurFactionFeud;
    std::string routing;
    FactionFeudManager::State lastKnownState = FactionFeudManager::State::Inactive;
    bool hasBeenPushed = false;
    bool isRedrawRequested = false;
    bool isRedrawBusy = false;
    bool isVisuallyJoined = false;
    bool isOppSelected = false;
    bool isJoinRequested = false;
    bool isUnjoinRequested = false;
    bool isClosing = false;
    bool isSearching = false;
    bool chatPopupShown = false;
    bool suppressWarAnim_EndFeud = false;
    bool suppressWarAnim_OppFound = false;
    bool suppressWarAnim_EndBrawl = false;
    bool hadWarAnimBeenShown_OppFound = false;
    bool isShowingWarAnim = false;
    std::deque<FactionFeudWarAnimsScript::WarAnimModes> queuedWarAnims;
    int lastKnownEmptyIndex = 0;
    int lastKnownMyIndex = -1;
    // Seconds from now till the feud's prior, start and end times, kept by the timer's last pass.
    double secondsTillPrior = 0, secondsTillStart = 0, secondsTillEnd = 0;
    // Set by nothing here; the manager's previous-teams handling and every redraw request clear it.
    bool isWaitingForPreviousTeams = false;

    // ---- layout ---------------------------------------------------------------------------------
    Engine::Ref<Engine::GameObject> TopBarRoot, MainBoxRoot, LeaderboardBoxRoot, TeamBoxRoot,
        TeamBoxPlaceholder, MemberLineupTileRoot, BrawlTileParent, pendingTeamGrid, ticketType_Grid,
        ticketType_Template, searchGroup, val_NoLBData, Button_TeamChat, Button_StatssScores, helpButton,
        helpPosFrontPage, TargetGrid, ticketFlyoutArrow, ticketFlyoutRefRoot;
    Engine::Ref<Engine::TextLabel> val_Title, val_FrontPageTimerType, val_FrontPageTimer, val_MainInfo,
        val_MainBoxTitle, val_PendingTeam, val_FactionFleet, val_CurrentTicketName, val_CurrentTicketDesc,
        val_CurrentTicketPrice, val_FactionWarScoreMultiplier;
    // The feud's header art, its trophy and logo, and the faction's emblem beside its team.
    Engine::Ref<Engine::Image> BackgroundODL, TrophyODL, FFLogoImage, PendingFactionImage,
        img_CurrentTicketIcon;
    std::vector<Engine::Ref<Engine::TextLabel>> val_TopFactionNum, val_TopFaction, val_TopFactionWarScore;
    Engine::Ref<FactionFeudMemberLineupTileScript> MemberLineupTileTemplate;
    std::vector<Engine::Ref<FactionFeudMemberLineupTileScript>> pendingTeamTiles;
    std::vector<Engine::Ref<FactionFeudTicketTypeTileScript>> tokenTypeTiles;
    Engine::Ref<FactionFeudTicketTypeTileScript> selectedTokenTypeTile;
    // The token flyout: the token tiles open over the picker, as tall as they need up to a cap.
    bool isTokenFlyoutOpen = false;
    float ticketFlyoutAnimRootBaseHeight = 86;
    float ticketFlyoutAnimRootMaxHeight = 510;
    Engine::Ref<Engine::GameObject> ticketFlyoutAnimRoot;
    Engine::Ref<UITweenController> ShowTicketFlyoutTween, HideTicketFlyoutTween;
    Engine::Ref<FactionFeudBrawlTileScript> BrawlTileScript;
    Engine::Event<CurrencyData*> OnSelectedTokenChanged;
    // The team chat panel, made under its root after the push; the unread badge beside its button.
    Engine::Ref<FactionFeudChatController> ffChatController;
    Engine::Ref<Engine::GameObject> chatControllerRoot, hideChatButton, pressedChatButtonBG, chatStackRoot;
    Engine::Ref<Engine::TextLabel> ChatStack;

    int membersPerTeam() const;
    CurrencyData* SelectedToken() const;

    // ---- screen lifecycle -----------------------------------------------------------------------
    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void PostTween() override;
    void CloseScreen() override;
    void OnFocus() override;
    void OnLostFocus() override;
    void OnDestroy() override;
    void Update() override;
    std::string GetTitle() override;

    // ---- hub frame ------------------------------------------------------------------------------
    // ---- transitions ----------------------------------------------------------------------------
    // The front page's parts come in group by group and go the same way; the brawl page comes with
    // its panel. Each is told as "feud anim <sequence> start|end" and holds the input lock.
    std::vector<Engine::Ref<UITweenController>> FrontPageShowTweenControllers, FrontPageHideTweenControllers;
    Engine::Ref<UITweenController> JoinTween, UnJoinTween;
    // The page reset at push, the focus pair, the player's tile back in place for the brawl page,
    // the team's multipliers reset after a redraw, the info text's and the search group's fades.
    Engine::Ref<UITweenController> ResetTween, RegainFocusTween, LoseFocusTween, ResetJoinPositionTween,
        ResetMultiplierTween, UpdateTextHideTween, UpdateTextShowTween, ShowSearchGroupTween, HideSearchGroupTween;
    // The top-factions rows: each row's fade group, show and hide, and own-faction flag.
    std::vector<Engine::Ref<Engine::CanvasGroup>> TopFactionGroups;
    std::vector<Engine::Ref<UITweenController>> ShowTopTweens, HideTopTweens;
    std::vector<Engine::Ref<Engine::GameObject>> MyTopFactionYouFlag;
    Engine::Color MyTopFactionColor{1.0f, 0.8f, 0.25f}, topFactionDefaultColor = Engine::Color::white();
    std::shared_ptr<Engine::AudioClip> clickSound, clickSound2;
    // The four colour groups, painted in the shown feud's colours (texts and images alike).
    std::vector<Engine::Ref<Engine::GameObject>> ColorizePrimary1, ColorizePrimary2, ColorizeSecondary1,
        ColorizeSecondary2;
    void FeudColorize();
    static void FeudColorizeArray(const std::vector<Engine::Ref<Engine::GameObject>>& group, Engine::Color colour);
    // The four groups, each in its colour of the feud; nothing without a feud.
    static void FeudColorizeGroups(const FactionFeudData* shown,
                                   const std::vector<Engine::Ref<Engine::GameObject>>& primary1,
                                   const std::vector<Engine::Ref<Engine::GameObject>>& primary2,
                                   const std::vector<Engine::Ref<Engine::GameObject>>& secondary1,
                                   const std::vector<Engine::Ref<Engine::GameObject>>& secondary2);
    bool isIntroComplete = false, isIntroPlaying = false, isOutroPlaying = false, isGoingBack = false;
    void StartTrans(bool isIntro, bool repopulateOnComplete, bool fastClose);
    void StopTrans();
    // The countdown routine, restarted by every repopulation.
    void StartTimer();
    void StopTimer();
    // The largest delay plus duration over the group's tweens (0 for none).
    static float EstimateTweenEndTime(const UITweenController* group);
    // An intro or an outro (with the repopulation after it) is under way.
    bool TransitionRunning() const { return bool(transCo_) || bool(joinCo_); }

    void RedrawFactionFeudData(bool forceFullRedraw = false);
    void FlagPreviousTeamsComplete() { isWaitingForPreviousTeams = false; }
    void Populate(bool playIntroSequence, bool skipSwitchCheck);
    void PopulateState(bool skipSwitchCheck, bool skipControlBox);
    bool CheckSwitchDisplayMode();
    void PerformSwitchDisplayMode();
    bool CheckIfJoined() const;
    void routeToSubscreen();
    // True when war sequences are queued: one is shown and the repopulation waits for its end.
    bool CheckAndPlayWarAnim();
    void ShowWarAnim(FactionFeudWarAnimsScript::WarAnimModes mode);

    // ---- panels ---------------------------------------------------------------------------------
    void PopulateFrontPage(bool skipControlBox);
    void PopulateTopFactions();
    void RedrawPendingTiles(bool searching);
    // Fills the team's slots one by one (a tile per 0.2 s, each with its multiplier pop).
    Engine::Routine PopulateTeamGrid();
    void ShowMyLineupTile(bool shown);
    void PopulateFactionFeudTokens();
    void SelectFactionFeudToken(FactionFeudTicketTypeTileScript* tile);
    // Opens the token flyout with the feud's tokens (ignored while open); closes it.
    void OnClickChangeFactionFeudToken();
    void OnClickCloseFactionFeudToken();
    // The flyout's height for that many token tiles of that height.
    float TicketFlyoutHeight(int tiles, float tileHeight) const;
    // Fades the old text out and the new one in; instant sets it at once.
    void UpdateMainInfoText(const std::string& text, bool instant = false);
    void ShowSearchGroup(bool shown);
    bool isSearchGroupShown = false;
    // The search's start and its drawn end, for a search animation; nothing calls them now.
    void SearchingStarted();
    void SearchingStartedComplete();
    void ClearTopFactions();
    void ShowBrawlPage(bool playIntro);
    // The header and trophy art (each only when it changes) and the logo, from the feud's record.
    void PopulateArt();
    // Two texture names are the same when the shorter is the end of the longer.
    static bool SameTextureName(const std::string& a, const std::string& b);
    // The team's channel while brawling, the faction's otherwise.
    void SetChatChannel();
    void ShowTeamChat();
    void HideTeamChat();
    void UpdateChatBadge(int unread);

    // ---- actions --------------------------------------------------------------------------------
    void OnClickGo();
    void JoinPendingMatchup();
    void OnClickLeave();
    void OnClickSetupTeam();
    void OnClickMyTeam();
    void OnClickSelectOpponent(const std::string& memberID);
    void OnClickBattle() {}
    void OnClickLeaderboard();
    void OnClickShowTeamChat();
    void OnClickHelpMain();
    void OnClickHelpBrawl() { OnClickHelpMain(); }
    // The team information panel comes in and goes by its pair of tweens.
    void OnClickTeamInfo();
    void OnClickInfoMain() { OnClickTeamInfo(); }
    void OnClickInfoBrawl() { OnClickTeamInfo(); }
    void OnClickHideTeamInfo();
    // The multiplier's help as a tool tip at its root.
    void OnClickMultiplierInfo();
    Engine::Ref<Engine::GameObject> TeamInfoPopupRoot, mutliplierToolTipRoot;
    Engine::Ref<UITweenController> ShowTeamInfoPopupTween, HideTeamInfoPopupTween;
    UIToolTipController::ConfigPtr mutliplierToolTipConfig;
    void OnClickBack();
    void JoinAttemptComplete() { isJoinRequested = false; }
    void UnjoinAttemptComplete() { isUnjoinRequested = false; }

private:
    void SetMode(DisplayMode mode);
    // The heal-cost step of Go; false when nothing needs paying and the join may go on.
    bool ShowHealCost();
    Engine::RoutineHandle timerCo_;
    Engine::RoutineHandle transCo_, joinCo_;
    // The player's tile goes into the team (0.8 s) or back out of it (0.3 s), then the page redraws.
    Engine::Routine PerformJoinCo();
    Engine::Routine PerformUnJoinCo();
    Engine::Routine IntroSequence();
    Engine::Routine OutroSequence(bool repopulateOnComplete, bool fastClose);
    Engine::SubscriptionToken chatBadgeToken_ = 0;
    Engine::Routine UpdateTimerCo();
    Engine::RoutineHandle infoTextCo_, topFactionsCo_, teamGridCo_, pendingRedrawCo_;
    // The team the grid fill draws: a copy at full health, so the tiles' health stays theirs.
    FactionFeudMatchup gridTeam_;
    Engine::Routine UpdateMainInfoTextCo(std::string text);
    Engine::Routine PopulateTopFactionsCo(std::vector<TopFactionRow> rows, int taken);
    Engine::Routine ShowNextWarAnimCo();
    Engine::Routine RedrawPendingTilesNextFrame();
};
