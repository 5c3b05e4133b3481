// The basketball season in the front end: the season screen "frontEnd_playSeason" with its calendar
// tab (one entry per game: result, rewards, a replay for a lost game, a wins-required notice) and
// its standings tab (the player's conference, the conference reward track, an empty playoffs
// bracket), the rows and tiles they are made of, and the playoffs notice popup.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabManager.h"
#include "ui/screens/UITabScreen.h"
#include "ui/tweens/UITweenController.h"

class CharacterCategoryData;
class MilestoneRewardTrackTile;
class RewardEntry;
class SportsQuestData;

// ---- standings rows and bracket tiles --------------------------------------------------------------

class StandingsRankTeamTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> animRoot;
    Engine::Ref<Engine::GameObject> bb_Alt;
    Engine::Ref<Engine::GameObject> bg_Highlight;
    Engine::Ref<Engine::Image> img_TeamLogo;
    Engine::Ref<Engine::TextLabel> val_Rank, val_TeamName, val_Wins, val_Losses, val_WinLoss;
    Engine::Ref<UITweenController> resetPosTween, swapUpLinearTween, swapDownLinearTween;

    void Populate(int rank, const std::string& teamName, const std::string& logoPath, int wins, int losses,
                  bool highlight);
    // A rank of -1 keeps the shown rank; a record of -1 keeps the shown record.
    void UpdateRecord(int newRank, int wins, int losses);
    void SwapPos(bool isReset, bool isUp, bool easeOut = false, bool easeIn = false);
    // wins / (wins + losses) as "0.000" (0 without games).
    static std::string WinLossText(int wins, int losses);
    // A hidden row under the parent.
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);
};

class StandingsMatchupTeamTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> img_BG, img_Bar, img_Logo;
    Engine::Ref<Engine::TextLabel> val_TeamCode, val_Score;
    // The logo of a slot no team fills yet.
    std::shared_ptr<Engine::Sprite> emptyLogo;

    void Populate(const CharacterCategoryData* team, int score, bool isEastern, bool isLoser);
};

class StandingsMatchupTile : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<StandingsMatchupTeamTile>> teamTiles;
    Engine::Ref<Engine::GameObject> nextMatchObj;

    void Populate(const std::vector<const CharacterCategoryData*>& teams, const std::vector<int>& scores,
                  bool isEastern, bool isNextMatch, bool isFinal);
};

// The conference's reward track: a node per tier along the bar, the wins earned and claimed filled.
class ConferenceRewardsTile : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<MilestoneRewardTrackTile>> trackTiles;
    Engine::Ref<Engine::RectTransform> barTrack, barFillEarned, barFillClaimed;

    void PopulateConferenceRewardsTile(const std::vector<std::shared_ptr<RewardEntry>>& rewards,
                                       const std::vector<int>& winsRequired, int winsEarned, int winsClaimed);
};

class PlayoffsRewardTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_RewardName;
    Engine::Ref<Engine::Transform> itemAttachPoint;

    void PopulatePlayoffsRewardTile(const std::shared_ptr<RewardEntry>& reward);
};

// ---- the standings tab -------------------------------------------------------------------------------

class PlayStandingsTabScreen : public UITabScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_playStandingsTab";
    enum class ConferenceTab { Eastern = 0, Western = 1, Playoffs = 2 };

    // The Eastern, Western and Playoffs sub-tab buttons.
    Engine::Ref<UITabManager> subTabs;
    Engine::Ref<ConferenceRewardsTile> conferenceRewardsTile;
    Engine::Ref<PlayoffsRewardTile> playoffsRewardTile;
    Engine::Ref<Engine::ScrollRect> standingsScroller;
    Engine::Ref<Engine::Transform> standingsGrid;
    Engine::Ref<StandingsRankTeamTile> standingsPrefab;
    // The frame that marks the conference's playoff places beside the standings.
    Engine::Ref<Engine::GameObject> playoffsSpotsFrame;
    Engine::Ref<Engine::ScrollRect> playoffsScroller;
    std::vector<Engine::Ref<Engine::GameObject>> conferenceObjs, playoffObjs;
    std::vector<Engine::Ref<StandingsMatchupTile>> round1EasternMatchups, round2EasternMatchups;
    Engine::Ref<StandingsMatchupTile> round3EasternMatchup, finalsMatchup, round3WesternMatchup;
    std::vector<Engine::Ref<StandingsMatchupTile>> round2WesternMatchups, round1WesternMatchups;
    Engine::Ref<UITweenController> BeginSwapScroller, FinishSwapScroller, BeginSwapContent, FinishSwapContent;
    ConferenceTab conferenceTab = ConferenceTab::Eastern;
    std::vector<Engine::Ref<StandingsRankTeamTile>> standingsRankTeamTileScripts;

    void Setup() override;
    void Populate(UIScreen::InfoPtr info) override;
    void PopulateConference();
    void PopulateConferenceReward();
    void PopulatePlayoffs();
    void PopulatePlayoffsReward() {}
    void ToggleTabObjects(bool isConference);
    void SwitchSubTab(ConferenceTab tab);
    void OnClickEastern() { SwitchSubTab(ConferenceTab::Eastern); }
    void OnClickWestern() { SwitchSubTab(ConferenceTab::Western); }
    void OnClickPlayoffs() { SwitchSubTab(ConferenceTab::Playoffs); }

    // The tab a favourite team's conference opens on: Western when its id names it (any case).
    static ConferenceTab TabForConference(const std::string& conferenceID);
    // The share the view scrolls to so that row (of rows) shows: clamp01((row + 0.5 - 4.1) / (rows - 8.2)).
    static float ScrollFraction(int row, int rows, float firstRows = 4.1f);
    // The scroll's length: clamp(fraction x content height / 1000 x 0.2, 0.2, 2) seconds.
    static float ScrollSeconds(float fraction, float contentHeight);
};

// ---- the calendar tab --------------------------------------------------------------------------------

struct PlayCalendarTileData {
    std::string leagueID;
    std::string questID;
    bool hasBeenPlayed = false;
    bool isNextGame = false;
    std::string gameName;
    std::string iconPath;
    bool hasWon = false;
    std::string scores;
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    std::function<void()> retryCallback;
    bool isWinReqMode = false;
    int winReq = 0;
    int index = 0;
};

class PlayCalendarTileCell : public ScrollerDataBase {
public:
    PlayCalendarTileData Entry;
};

class PlayCalendarTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> Calendar_Root, WinReq_Root;
    Engine::Ref<Engine::TextLabel> val_WinReq;
    Engine::Ref<Engine::GameObject> bg_Alt, BG_Default, BG_Highlight, BG_Dull;
    Engine::Ref<Engine::TextLabel> val_GameName;
    Engine::Ref<Engine::Image> img_TeamIcon;
    Engine::Ref<Engine::TextLabel> val_WinOrLose, val_Scores;
    Engine::Ref<Engine::Transform> itemGrid;
    Engine::Ref<Engine::Button> buttonReplay;
    Engine::Color winColor{0.3f, 0.85f, 0.4f};
    Engine::Color loseColor{0.9f, 0.35f, 0.35f};
    std::function<void()> retryCallback;
    int index = 0;

    void Populate(const PlayCalendarTileData& data);
    void OnClickReplay();
};

class PlayCalendarTabScreen : public UITabScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_playCalendarTab";
    static constexpr const char* infoLeague = "infoLeague";

    Engine::Ref<Engine::ScrollRect> scroller;
    Engine::Ref<Engine::GameObject> calendarTile_Prefab;
    // The list view's controller: it shows the cells in view, each filled by its cell's callback.
    Engine::Ref<ScrollerController> scrollerController;
    const class LeagueData* leagueData = nullptr;
    std::vector<std::shared_ptr<PlayCalendarTileCell>> mEntryCellList;

    void Setup() override;
    void Populate(UIScreen::InfoPtr info) override;
    void Populate();
    void PopulateCalendarTile(ScrollerTileCellView* cellView, ScrollerDataBase* data, Engine::GameObject* object);
    static void OnClickReplay(const SportsQuestData* quest);
    // The journey line of an entry: "<quest> <W|L|next|open> <player>-<opponent>|-".
    static std::string EntryLine(const PlayCalendarTileData& entry);
};

// ---- the season screen and the playoffs notice --------------------------------------------------------

class PlaySeasonScreen : public UIScreen, public IUITabController {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_playSeason";

    Engine::Ref<UITabManager> tabManager;

    static void PushPlaySeason();
    static void RegisterTemplates();

    InfoPtr GetScreenInfo(const std::string&) override { return std::make_shared<ScreenInfo>(); }
    bool CanTabBeOpened(int, const std::string&) override { return true; }
    bool CanTabBeClosed(int, const std::string&) override { return true; }
    void OnTabChangeStart() override {}
    void OnTabChanged() override {}

    void Setup() override;
    void PostPush() override;
    void OnFocus() override;
    void OnLostFocus() override;
    void OnClickCalendarTab();
    void OnClickStandingsTab();
};

class SpecialNoticePlayoffsPopup : public PopupContentScreen {
public:
    static constexpr const char* prefabName = "UI_FrontEnd_SpecialNotice_Playoffs_Popup";

    Engine::Ref<ConferenceRewardsTile> conferenceRewardsTile;
    Engine::Ref<UITweenController> AlsoOnIntroTween, AlsoOnOutroTween;

    static void RaiseSpecialNoticePlayoffsPopup();
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Back() override;
    void CloseScreen() override;
    void Populate() {}
    void OnClickReplayGames() { Back(); }
    void OnClickStartPlayoffs() { Back(); }
};

class JerseyTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> SelectFrame, LockedRoot;
    Engine::Ref<Engine::Image> img_Jersey, img_UnlockCurrency;
    Engine::Ref<Engine::TextLabel> val_UnlockCost;
    std::function<void(const std::string& jerseyID, bool isLocked)> OnActionClickTile;
    std::string JerseyID;
    bool isLocked = false;

    void Populate();
    void OnClickTile();
};
