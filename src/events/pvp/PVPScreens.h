// The PVP screens: the hub "frontEnd_pvp_hub" with its league tile, season countdown, fame track
// and three tabs; the leaderboard screen and the hub's leaderboard tab; the battle-log screen and
// the hub's battle-log tab with their rows and revenge; the league rewards, the fame milestones
// (with the fame award cell) and the tournament rules.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/features/MenuType.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/Math.h"
#include "session/pvp/QFLeaderboard.h"
#include "ui/input/TileDragHandler.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabManager.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace Engine {
class Button;
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;
class ItemTileScript;
class MailData;
class Mailbox;
class PVPLeaderboardEntry;
class MilestoneRewardTrack;
class PVPLeaderboardData;
class PVPMilestoneRewardTileScript;
class PVPMilestoneEntry;
class QFBattleLogEntry;
class RewardEntry;
class UITabManager;
class UITweenController;

// One league: its number in the tournament, name, rank points or range, tint and prizes.
class PVPLeagueTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> LeagueName, LeagueNumber, FameRange;
    // The league's icon and its gem behind the name, fetched on demand.
    Engine::Ref<Engine::Image> LeagueIcon, LeagueNameBG;
    std::vector<Engine::Ref<Engine::Image>> ColorTintList;
    Engine::Ref<Engine::GameObject> LeaderboardButton;
    // Marks the player's league in the league rewards list; absent elsewhere.
    Engine::Ref<Engine::GameObject> YouObject;
    Engine::Ref<Engine::Button> PrizesButton;
    std::vector<Engine::Ref<Engine::GameObject>> AwardParents;
    // The prize tiles' template; without it no prize shows. One tile per holder, made on demand.
    Engine::Ref<Engine::GameObject> AwardPrefab;
    std::vector<Engine::Ref<ItemTileScript>> mAwardInstances;
    // The slides in and out; a missing one is skipped.
    Engine::Ref<UITweenController> EnterFromLeftTween, EnterFromRightTween, ExitLeftTween, ExitRightTween;
    OrvCore::OrvSoundPlayer::Clip clickSound;
    bool mIsShown = true;
    Engine::Color mLeagueColor;

    // The league's number counts the tournament's reward entries from 0 (the last naming the
    // league; 1 when none does).
    static int LeagueNumberOf(const std::string& leagueId);
    void Populate(const PVPLeaderboardData* league, bool isPlayerTile);
    void PopulateRewards(const std::vector<std::shared_ptr<RewardEntry>>& rewards);
    void LeaderboardButtonSetVisible(bool visible);
    void PrizesButtonSetEnabled(bool enabled);
    // Slides in from the left (else the right) when hidden.
    void Show(bool left);
    // Slides out to the left (else the right) when shown.
    void Hide(bool left);
    // Back at the start of its entry, hidden.
    void ResetToHidden();
    // Takes the item tiles' template as the prizes' one when the template names none.
    void Awake() override;
    void OnClickLeaderboard();
    void OnClickPrizes();
    // Animation-event hooks of the league change; nothing to do here.
    void TriggerLeagueUpFX() {}
    void TriggerLeagueDownFX() {}
};

// A small character tile: portrait, class colour, power, class and tier icons.
class PVPBattleLogTileCharacterTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> CharacaterPortrait, CharacaterFrame, img_ClassIcon, img_TierIcon;
    Engine::Ref<Engine::TextLabel> Val_Power;
    void Populate(const std::shared_ptr<CharacterItem>& characterItem);
};

// A battle-log row: result, age, opponent with their first character, rank points and the revenge
// button.
class PVPBattleLogTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> BattleDayTime, FamePointDelta, WinLossText, PlayerName, LeagueName,
        RankPoint, UserRankPoint;
    Engine::Ref<Engine::GameObject> WinGroup, LoseGroup, RevengeButton, Stack;
    // Where the opponent's first character goes, and its tile's template (a character card; every
    // small character tile inside it is filled too).
    Engine::Ref<Engine::GameObject> OppPortraitBladeGroup, OppCharacterTileTemplate;
    Engine::Color RankUpColor{0.3f, 0.85f, 0.4f}, RankDownColor{0.9f, 0.3f, 0.3f};
    OrvCore::OrvSoundPlayer::Clip clickSound;
    std::shared_ptr<QFBattleLogEntry> Entry;

    void Populate(std::shared_ptr<QFBattleLogEntry> entry);
    void OnClickRevenge();
    // The row template's back button: the top screen goes.
    void OnClickBack();
    // "+12" for a gain, the plain number otherwise.
    static std::string DeltaText(int delta);

private:
    void ShowOpponentCharacter();
};

// How a board row shows its points: PVP rank points, the feud's scores, or the top players' own.
enum class LeaderboardTileMode { Leaderboard = 0, TopPlayers = 1, FeudFaction = 2, FeudMember = 3 };

// A board row: rank, name, league, rank points and the rank change with its mark.
class PVPLeaderboardTileScript : public Engine::Behaviour {
public:
    // Rank, PlayerName and RankPoint are the row's UserRank, UserName and UserRankPoint texts;
    // YouMark is MySelfGroup, the frame of the player's own row.
    Engine::Ref<Engine::TextLabel> Rank, PlayerName, UserAlliance, RankPoint;
    Engine::Ref<Engine::GameObject> YouMark, OddRowBG, RankUpObject, RankDownObject, RankEvenObject,
        PointIconFameScore, PointIconFeudScore;
    // The player's own row takes the highlight; the others their column's colour.
    Engine::Color highlightTextColor{1.0f, 0.85f, 0.25f, 1.0f};
    Engine::Color rankColorTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color nameColorTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color allianceNameColorTextColor{0.7f, 0.8f, 1.0f, 1.0f};
    QFLeaderboardEntry Entry;
    LeaderboardTileMode TileMode = LeaderboardTileMode::Leaderboard;
    bool mIsMyself = false;

    // The row's rank, name, faction (hidden without one) and points; a row's rank change is not
    // shown.
    void Populate(const QFLeaderboardEntry& row, bool isPlayer,
                  LeaderboardTileMode mode = LeaderboardTileMode::Leaderboard);
    // The player's frame, the texts' colours and the odd-row background.
    void RefreshOverlay();
    // A tap on the row: the player's menu for the row's player and faction.
    void OnClick();
};

// One row of a board in the recycling list.
class PVPLeaderboardTileCell : public ScrollerDataBase {
public:
    QFLeaderboardEntry Entry;
    bool isMyself = false;
};

// What the leaderboard screen and the hub's leaderboard tab share: the boards, the rows, the
// board's show and hide, and the glide to the player's row.
class PVPLeaderboardList : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> EmptyListObject;
    // The recycling list of the rows: one cell per row, tiles only for the rows in view.
    Engine::Ref<ScrollerController> Scrollers;
    std::vector<std::shared_ptr<PVPLeaderboardTileCell>> mEntryCellList;
    OrvCore::OrvSoundPlayer::Clip clickSound;
    Engine::Ref<Engine::TextLabel> MyRankText;
    // The board's show and hide (on the hub's tab, its showTabContent and hideTabContent).
    Engine::Ref<UITweenController> boardShowTween, boardHideTween;
    // The shown board (mLeaderboard) and its type (mLeaderboardCurType), both kept when a board
    // arrives: a request that fails leaves them as they were.
    LeaderboardType Shown = LeaderboardType::Global;
    LeaderboardTileMode TileMode = LeaderboardTileMode::Leaderboard;
    std::shared_ptr<QFLeaderboard> Board;
    std::optional<Engine::AnimationCurve> scrollMoveCurve;
    float scrollMoveSpeed = 650;
    Engine::RoutineHandle mMoveScrollToRout;
    // The host's part of a new board (the screen's title and bottom bar); called before the rows.
    std::function<void(LeaderboardType)> onBoardShown;
    // The prizes button; the hub's tab shows it on the global board only.
    Engine::Ref<Engine::GameObject> RewardsButtonRoot;
    bool rewardsOnGlobalOnly = false;

    void Awake() override;
    // Listens to the drag-start forwarder on the rows, when they have one.
    void Start() override;
    void OnDestroy() override;
    void Request(LeaderboardType type);
    void OnClickGlobal();
    void OnClickFindMe();
    void OnClickTop();
    void OnClickFaction();
    // The league prizes, once the player's PVP record is fetched again (a failed fetch tells so).
    // The hub controller's record refresh answers for the views (OnGetPVPDataForLeaderboard).
    void OnClickPrizes();
    // A drag on the list stops the glide where it is.
    void OnBeginDrag() { StopMoveScrollTo(); }
    // Where the list is scrolled to (0 without a list); the glide moves it to the player's row.
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    // The height of the list's cell at a data index (0 without a list).
    float CellHeight(int dataIndex) const;
    // Fills a tile the list shows (or reuses) from its cell; nothing without the tile.
    void PopulateLeaderboardEntryTile(ScrollerTileCellView* view, ScrollerDataBase* data,
                                      Engine::GameObject* obj);
    void Show(LeaderboardType type, const std::shared_ptr<QFLeaderboard>& board);
    // Rows of the feud's boards, in the faction or member mode.
    void ShowFeud(LeaderboardType type, const std::shared_ptr<QFLeaderboard>& board);
    // The feud's board of factions or of the player's faction's members as the feud manager holds
    // it (it sends nothing), with the player's faction or the player as the board's own rank.
    static std::shared_ptr<QFLeaderboard> FeudBoard(LeaderboardType type);
    // The row as the list shows it: on the faction board every row carries the player's own
    // faction.
    QFLeaderboardEntry ShownRow(const QFLeaderboardEntry& row) const;
    // The player's row at position i of the rows is scrolled to (i - 2.5) cells, so that rows
    // above it stay in view; 0 without the player's row. The row's place counts, not its rank:
    // the board around the player starts far below rank 1, where (rank - 3.5) cells would point
    // past the end of the list (on a board from rank 1 the two agree).
    static float ScrollTo(const QFLeaderboard& board, float cellHeight);
    void MoveScrollToPlayer();
    void MoveScrollTo(float destY);
    void StopMoveScrollTo();
    // Plays the hide, then asks for the board; with no hide tween asks at once.
    void BoardHide(std::function<void()> then);
    void BoardShow(bool moveToPlayerAfter);

private:
    void DrawRows(const char* modeName);
    Engine::Routine MoveScrollToRoutine(float start, float destY);
    // A feud board is up and no tournament board asked for since: boards the bus raises for
    // the other views leave it in place.
    bool feudShown_ = false;
    std::uint64_t token_ = 0;
    Engine::Ref<AuxBeginDrag> dragStart_;
    Engine::SubscriptionToken dragToken_ = 0;
};

// One row of the battle log in the recycling list.
class PVPBattleLogTileCell : public ScrollerDataBase {
public:
    std::shared_ptr<QFBattleLogEntry> Entry;
};

// The rows of the battle log, with the win strip and percentages on the hub tab: both the hub
// tab's nested view and the battle-log screen's list.
class PVPBattleLogList : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> EmptyListObject;
    // The recycling list of the rows: one cell per row of the log.
    Engine::Ref<ScrollerController> Scroller;
    std::vector<std::shared_ptr<PVPBattleLogTileCell>> mEntryCellList;
    Engine::Ref<Engine::TextLabel> winPercentText, lossPercentText;
    std::vector<Engine::Ref<Engine::GameObject>> greenChecks, redXs;
    // None: every row (the hub tab); else only defence or only offence rows.
    std::optional<bool> DefenceOnly;
    // The hub tab's roster badge beside its improve button.
    Engine::Ref<StackBubbleSpawner> kartsStackSpawner;

    void Populate();
    bool HasAnyUnreadLogs() const;
    // The hub tab's improve button: the roster.
    void OnClickImproveKarts();
};

class PVPHubPanel : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_pvp_hub";
    static constexpr const char* INFO_DEEP_LINK_JUMP = "DeepLinkJump";
    static constexpr const char* PVP_LAST_TOURNAMENT = "PVP_LAST_TOURNAMENT_START";
    static constexpr const char* PVP_NEW_TOURNAMENT = "PVP_NEW_TOURNAMENT_START";
    static void RegisterTemplate();

    Engine::Ref<Engine::TextLabel> val_SeasonName, val_Timer, val_Rank, val_Elo, val_UserName,
        val_FactionName, val_Fame, LeagueChangeText;
    // The season's picture, the tournament's own art fetched on demand.
    Engine::Ref<Engine::Image> img_SeasonArt;
    Engine::Ref<Engine::GameObject> leagueRoot, SetDefAttract, BattleAttract, RewardsTab_Root,
        BattleLogTab_Root, LeaderboardTab_Root, milestoneTrack;
    Engine::Ref<UITweenController> newLeagueTween, SwitchTabStartTween, SwitchTabFinishTween;
    // Developer switches: replay the league change as a promotion or a demotion.
    bool PlayDebugLeaguePromote = false, PlayDebugLeagueDemote = false;
    // The object templates of the league tile and of the two tab views; each is instantiated once,
    // under its root, when the hub first needs it.
    Engine::Ref<Engine::GameObject> LeagueTilePrefab, BattleLogPrefab, LeaderboardPrefab;
    Engine::Ref<PVPLeagueTileScript> mLeagueTile;
    Engine::Ref<PVPBattleLogList> battleLogView;
    Engine::Ref<PVPLeaderboardList> leaderboardView;
    Engine::Ref<MilestoneRewardTrack> milestoneRewardTrack;
    float newLeaguePresentationWait = 2.0f;
    float newLeagueTween1Length = 0.8f;

    MenuType deepLinkJump = MenuType::None;
    bool mIsGrabbingPVP = false;
    bool isTournamentOver = false;
    const PVPLeaderboardData* mLeagueData = nullptr;
    bool mSeasonTimerOn = false;
    bool mLeagueChangeAnimating = false;
    bool isRewardsOpen = false, isBattleLogOpen = false, isLeaderboardOpen = false;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void PostPush() override;
    void PostTween() override;
    void OnFocus() override;
    void OnDestroy() override;
    // Disabling the hub stops the season countdown.
    void OnDisable() override;
    void Update() override;

    void PopulateHubPanel();
    // The league tile under leagueRoot and the tab views under their roots, each made from its
    // template on the first call and kept; none without the template or the root.
    PVPLeagueTileScript* CreateLeagueTile();
    PVPBattleLogList* CreateBattleLogView();
    PVPLeaderboardList* CreateLeaderboardView();
    void UpdateLeaderboardPrizes();
    void UpdateButtonAttract();
    // Fetches the "PVP" mailbox when it needs it, then draws the fame track from it.
    void PopulateMilestonRewardTrack();
    void DrawMilestoneTrack();
    // Fetches the "PVP" mailbox now; its answer changes nothing else here.
    void RefreshFameMilestones();
    void GrabPVP(bool grab);

    void OnClickOffensiveSS();
    void OnClickOffensiveSS(bool deepLink);
    void OnClickDefensiveSS();
    void OnClickLeaderboards();
    // The leaderboard, the hub hidden beneath it.
    void OnClickLeaderboard(bool deepLink);
    // The reward screens and the fame awards, the hub staying visible beneath them.
    void OnClickLeaderboardReward(bool deepLink);
    void OnClickFameReward(bool deepLink);
    void OnClickFameAwards();
    void OnClickBack(bool doNotShow = false);
    // The title bar's back reaches the hub here.
    void Back() override { OnClickBack(false); }
    void TournamentEndCallback();
    void OnClickPrizes();
    void OnClickMilestoneRewards();
    void OnClickTournamentRules();
    // A prize tile of the hub: the item's popup, the hub staying visible beneath it.
    void OnClickRewardTile(const std::shared_ptr<RewardEntry>& entry);
    void OnClickRewardTab();
    void OnClickBattleLogTab();
    void OnClickLeaderboardTab();
    // Animation-event hooks; nothing to do here.
    void TriggerWinMaxParticle() {}
    void TriggerWinZeroParticle() {}
    void PlayClaimTweens() {}
    void PopulateFameMilestones(Mailbox*) {}

    // The new-tournament keys and the PVP badge.
    static void UpdateNewTournamentBubble(const std::optional<std::string>& tournamentId);
    static void ClearNewTournamentBubble();

private:
    void ShowPVPCurrencyBar();
    void ClearFrontEndBackground();
    Engine::Routine DoLeagueChange(const PVPLeaderboardData* prevLeagueData);
    Engine::Routine UpdateSeasonEndTimer();
    Engine::Routine DeeplinkSequence();
    Engine::Routine RefreshFameAfterLeagueShown();
    void OpenTab(int tab);
    void ShowTab(int tab);
    bool mBattleLogFilled = false, mLeaderboardFilled = false;
    void FindOpponents(bool openPreRace);
    std::uint64_t getPvpToken_ = 0;
    std::uint64_t boardToken_ = 0;
    bool mDefaultHideOnFocusLost = false;
};

// The leaderboard screen: the player's league as a title on the board around the player, the
// board, the season countdown and the bottom bar of board buttons. It also answers its tab bar.
class PVPLeaderboardController : public UIScreen, public IUITabController {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_pvp_leaderboard";
    Engine::Ref<PVPLeaderboardList> list;
    // The league title's tile (mLeagueTileInst), built with the template under LeagueTitleObject.
    Engine::Ref<PVPLeagueTileScript> leagueTile;
    Engine::Ref<Engine::TextLabel> SeasonTimeLeft;
    Engine::Ref<Engine::GameObject> findMeButtonRoot, topButtonRoot, LeagueTitleObject, BottomMenuObject;
    Engine::Ref<UITweenController> topShowTween, topHideTween, bottomShowTween, bottomHideTween;
    Engine::Ref<UITabManager> tabManager;
    // The feud tab's buttons (factions, members), in place of the bottom bar.
    Engine::Ref<Engine::GameObject> FeudMenuObject;
    bool mIsTopShown = false, mIsBottomShown = false;
    bool mSeasonTimerOn = false;
    // The tab bar: the tournament's boards, then the feud's (which needs the faction menu).
    enum class Tab { Tournament = 0, Feud = 1 };
    Tab mShownTab = Tab::Tournament;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void PostPush() override;
    void OnFocus() override;
    void OnDisable() override;
    void OnClickBack() { CloseScreen(); }
    void OnClickTournamentTab();
    void OnClickFeudTab();
    // The tabs' show events.
    void OnShowTournamentTab();
    void OnShowFeudTab();
    void OnClickFeudFactions();
    void OnClickFeudMembers();

    // The text of the countdown for the seconds left in the season: the prefix of the key, then
    // the days string (nothing below a second).
    static std::string SeasonText(int secondsLeft, const char* prefixKey = "!!PVP_SEASON_END_COUNTDOWN");
    void ShowTitle();
    void HideTitle();
    void ShowBottom();
    void HideBottom();

    UIScreen::InfoPtr GetScreenInfo(const std::string& tabScreenPrefabName) override;
    bool CanTabBeOpened(int tabIndex, const std::string& tabScreenPrefabName) override;
    bool CanTabBeClosed(int, const std::string&) override { return true; }
    void OnTabChangeStart() override {}
    void OnTabChanged() override {}

private:
    void OnBoard(LeaderboardType type);
    void SetTopBars() const;
    Engine::Routine UpdateSeasonEndTimer();
};

class PVPBattleLogController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_pvp_battle_log";
    enum class BattleLogCurTab { Off = 0, Def = 1 };
    Engine::Ref<PVPBattleLogList> list;
    // The list goes out before a tab switch rebuilds it and comes back after.
    Engine::Ref<UITweenController> HideList, ShowList;
    bool ListHidden = false;
    BattleLogCurTab CurrentTab = BattleLogCurTab::Def;
    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void OnFocus() override;
    void OnClickOffTab();
    void OnClickDefTab();
    // The title bar's back: the screen closes.
    void OnClickBack();
    void Back() override { OnClickBack(); }
    void Populate();

private:
    void SwitchTab(BattleLogCurTab tab);
};

// One league of the league rewards list.
// The league row is a copy: the popup outlives neither a reload of the reward table nor a new
// tournament in the hub, and the cell must not read into either.
class PVPLeaderboardRewardTileCell : public ScrollerDataBase {
public:
    std::shared_ptr<const PVPLeaderboardEntry> Entry;
};

// A league of the league rewards list: its name, icon and gem backgrounds, its rank point range,
// a tile per prize, and the mark of the player's league.
class PVPLeaderboardRewardTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> LeagueName, LeagueRankRange;
    Engine::Ref<Engine::Image> LeagueIcon;
    std::vector<Engine::Ref<Engine::Image>> LeagueBackgrounds;
    Engine::Ref<Engine::GameObject> TileGrid, CurrentGroup;
    std::shared_ptr<const PVPLeaderboardEntry> LeaderboardEntry;

    void Populate(std::shared_ptr<const PVPLeaderboardEntry> reward);
    // The mark, on the player's league only.
    void RefreshOverlay();
    // "1200 - 1499"; a league without an upper end (0) shows "1500 - ".
    static std::string RangeText(int start, int end);
};

class PVPLeaderboardRewardController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_pvp_leaderboard_rewards";
    // The recycling list of the leagues, the best first.
    Engine::Ref<ScrollerController> Scroller;
    std::vector<std::shared_ptr<PVPLeaderboardRewardTileCell>> mEntryCellList;
    // The cell of the player's league.
    std::shared_ptr<PVPLeaderboardRewardTileCell> mCenterCell;
    // val_LeagueName, val_Elo and val_Timer are the LeagueName, RankPointRange and SeasonTimeLeft
    // texts: the player's league, rank points and the season countdown.
    Engine::Ref<Engine::TextLabel> val_Elo, val_Timer, val_LeagueName;
    Engine::Ref<Engine::Image> LeagueIcon;
    // The popup's body; the popup counts as open while it is active.
    Engine::Ref<Engine::GameObject> LeaderboardRewardRoot;
    // Where the prizes' help points, and how its bubble sits.
    Engine::Ref<Engine::GameObject> toolTipRoot;
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();
    // The position in the list of the cell the list was last centred on (-1 before any).
    int centeredIndex = -1;
    // The season countdown ticks while this is set; disabling the popup clears it.
    bool mSeasonTimerOn = false;
    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void PostPush() override;
    void OnFocus() override;
    void OnDisable() override;
    void PopulateLeaderboardRewardEntryTile(ScrollerTileCellView* view, ScrollerDataBase* data,
                                            Engine::GameObject* obj);
    // The help on how the league prizes are given.
    void OnClickInfo();
    // Centres the list on the tile before the league's (on the league's when it is the first), so
    // the league shows below the one above it; false when the list has no tile of it.
    bool StartCenteringCell(const std::string& leagueId);
    bool PVPLeaderboardRewardOpen() const;
    // The frame's close button is the popup's back button.
    void OnClickBack() { CloseScreen(); }
    // The league the player's PVP record places them in; "Unranked" without a record.
    static std::string PlayerLeagueId();

private:
    Engine::Routine UpdateSeasonEndTimer();
    // Once the intro has played, the list gets its cells and centres on the player's league.
    Engine::Routine DoCenterOnCell();
    void CentreOn(std::size_t index);
};

// What the fame milestones share: the claim of a milestone's reward mail and a reward's label.
class PVPFameAwardCell {
public:
    // The claim of a milestone's reward mail: (milestone index, done(ok, error code)); the hub
    // controller's mail claim unless a test sets another.
    static inline std::function<void(int, std::function<void(bool, int)>)> Claim;
    // A reward as the player reads it: the item's name and "x<amount>" ("Coins x200"); only the
    // amount for an item without a name, never its id.
    static std::string RewardLabel(const RewardEntry& reward);
    // The claim of the milestone's reward mail, logged; a refusal leaves it unclaimed and shows the
    // server's error. The open milestone screen and the hub's track are drawn again after it, or,
    // given a follow-up (the milestone tile or the hub's track playing its claim), the follow-up
    // gets the outcome.
    static void ClaimMilestone(int index, std::function<void(bool)> then = nullptr);
};

// One fame milestone of the list: its index in the group, the milestone and its reward mail.
class PVPMilestoneRewardTileCell : public ScrollerDataBase {
public:
    int index = 0;
    const PVPMilestoneEntry* Entry = nullptr;
    std::shared_ptr<MailData> RewardMailData;
};

// The fame milestones of the tournament, the highest first, focused on the lowest reward mail
// waiting (else the next milestone to reach); only the focused milestone offers its claim, and each
// claim moves the focus up one.
class PVPMilestoneRewardController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_pvp_milestone_rewards";
    static constexpr const char* kTemplatePath = "UI/Popups/PVPMilestoneRewards";
    static constexpr const char* kTitle = "!!PVP_REWARD_MILESTONE_V2";
    Engine::Ref<Engine::TextLabel> TournamentEndDate, FamePoint;
    Engine::Ref<Engine::GameObject> MilestoneRewardRoot;
    Engine::Ref<ScrollerController> Scroller;
    std::vector<std::shared_ptr<PVPMilestoneRewardTileCell>> mEntryCellList;
    std::shared_ptr<PVPMilestoneRewardTileCell> mFocusedTile;
    int mFocusedTileIndex = -1;
    // The milestone index of the cell the list was last centred on.
    int centredIndex = -1;
    // The countdown ticks while this is set; disabling the popup clears it.
    bool mSeasonTimerOn = false;
    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnDisable() override;
    void Populate();
    void PopulateLeaderboardRewardEntryTile(ScrollerTileCellView* view, ScrollerDataBase* data,
                                            Engine::GameObject* obj);
    void OnClaimed(PVPMilestoneRewardTileScript* tile);
    // The milestone the list focuses: the lowest reward waiting to be claimed; else the next one
    // to reach; else none (-1).
    static int FocusIndex(const std::vector<int>& fameRequired, int fame, const std::vector<int>& unclaimed);
    // Centres the list on the milestone above the one of those fame points (on it when it is the
    // highest); false when the list has none.
    bool StartCenteringCell(int famePoints);
    bool PVPMilestoneRewardOpen() const;
    void OnClickBack() { CloseScreen(); }

private:
    Engine::Routine UpdateSeasonEndTimer();
    Engine::Routine CenterFocusedCell();
    void Centre(const std::shared_ptr<PVPMilestoneRewardTileCell>& cell);
    void LogState() const;
    Engine::RoutineHandle centring_;
};

class PVPTournamentRulesScript : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_pvp_tournament_rules";
    // Three league belts, fetched on demand.
    Engine::Ref<Engine::Image> beltImage1, beltImage2, beltImage3;
    void Setup() override;
};

namespace PVPScreens {
void RegisterTemplates();
// A league tile as the hub shows it, under parent at its centre.
PVPLeagueTileScript* MakeLeagueTile(Engine::Transform* parent);
} // namespace PVPScreens
