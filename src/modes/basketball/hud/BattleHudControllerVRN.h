// The one controller of the basketball match's HUD. It holds no match rules: the match drives it
// and it shows the match's decisions (scoreboard, clocks, move counter, action bar, the user's
// character tiles, momentum bar, banners, the period views and the end view).
#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "ui/input/InputLock.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/SetCanvasBounds.h"
#include "ui/tweens/UITweenController.h"
#include "engine/ui/Selectable.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudPeriodViews.h"
#include "modes/basketball/hud/BattleHudStatusEffectView.h"
#include "modes/basketball/hud/GameClockTile.h"
#include "modes/basketball/hud/HUDConsumableFlyoutScript.h"
#include "modes/basketball/hud/PhaseShutters.h"
#include "modes/basketball/hud/ScoreboardView.h"
#include "modes/basketball/hud/StandingChangeDisplay.h"
#include "modes/basketball/hud/VRNAbilityButtons.h"
#include "modes/basketball/hud/VRNMomentumBar.h"
#include <array>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/data/GemType.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/match/BattleGameVRNSimulation.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class SportsPlayerState;

// The end of the match: both teams' scores, the title, then (once the result came back) the
// match's rewards and the season's standing change, then the continue button.
class RewardEntry;

class BattleHudGameEndView : public Engine::Behaviour {
public:
    // A team's end: its score and logo, its code (the team category's short name) and the name
    // shown under it (the player's name or "Your team"; "Opponent"), in that order, plus the
    // category's id, which the standings need.
    struct TeamEntry {
        int score = 0;
        std::string logoTexturePath;
        std::string shortName; // the team code
        std::string name;      // the user name
        std::string teamID;    // the team category's id
    };

    // One team's final score: every score label shows it, with the team's logo, code and name.
    struct TeamTile {
        std::vector<Engine::Ref<Engine::TextLabel>> val_Scores;
        Engine::Ref<Engine::Image> TeamLogo;
        Engine::Ref<Engine::TextLabel> val_TeamCode, val_Username;
        // Fills the tile; the scores take a gradient from white at the top to the outcome's colour
        // at the bottom unless that colour is fully clear.
        void Populate(const TeamEntry& team, Engine::Color textColor);
    };

    // Raised by the continue button.
    Engine::Event<> OnContinue;
    // Fits the view to the screen's safe area through its canvas's scaler.
    Engine::Ref<SetCanvasBounds> canvasBounds;
    Engine::Ref<Engine::TextLabel> titleText;
    TeamTile PlayerTile, OpponentTile;
    Engine::Ref<Engine::TextLabel> rewardsText;
    Engine::Ref<Engine::Button> continueButton;
    Engine::Ref<StandingChangeDisplay> standingChangeDisplay;
    Engine::Ref<Engine::GameObject> TransitionRoot;
    Engine::Ref<Engine::Image> img_TransitionLogo, img_ODLBackground, img_SimpleBackground, img_TransitionSlash,
        img_LightSlash, img_DarkSlash;
    Engine::Color TextColorVictory{1.0f, 0.78f, 0.2f};
    Engine::Color TextColorDefeat{0.75f, 0.3f, 0.3f};
    Engine::Ref<Engine::Transform> RewardGrid;
    Engine::Ref<Engine::GameObject> WinLoss_Root;
    Engine::Ref<Engine::TextLabel> val_PVPWin, val_PVPLoss;
    bool isPVP = false;
    Engine::Ref<UITweenController> ShowTransitionTween, ShowVictoryTween, ShowDefeatTween, ShowScoreTween,
        ShowScorePunchAsWinnerTween, ShowScorePunchAsLoserTween, ShowRewardsTween, ShowAdviceTween,
        ShowVictoryButtonsTween;
    OrvCore::OrvSoundPlayer::Clip transitionSound, showVictorySound, showScoreSound, showRewardsSound,
        scorePunchWinSound, scorePunchLoseSound;

    bool isVictory = false;
    // Whether the game was the season's current game (a first play) rather than a replay.
    bool isLeadingQuest = true;
    std::vector<QuestTeamMatchupDataManager::TeamWinLossRecord> records;
    std::string playerTeamID;
    std::string opponentTeamID;
    // The result's background, waited for before the transition (a failed or silent load goes on);
    // its being over is the background's loaded state.
    ViewTextureWait background;

    static constexpr const char* kVictoryBackground = "UI/Backgrounds/BG_PostMatchVictory";
    static constexpr const char* kDefeatBackground = "UI/Backgrounds/BG_PostMatchDefeat";

    void Populate(const TeamEntry& user, const TeamEntry& opponent);
    // The season table of the played game as it stands before the result is stored; empty
    // outside a season (a fight card's game).
    void RememberStoreStandings();
    // The sequence alone, for that score difference (user minus opponent).
    void ShowIntroAnimation(int scoreDelta);
    void OnClickContinue() { OnContinue.Invoke(); }
    void OnPressContinue() { OnClickContinue(); }
    // The reward tiles of the match: the XP tile, then one per reward entry; the tiles made.
    // An entry's icon comes from the battle icon cache when it has loaded there.
    std::vector<Engine::GameObject*> BuildRewardTiles(int xp, const std::vector<std::shared_ptr<RewardEntry>>& entries);
    // Starts loading the icons of the rewards the view will show, while its tweens play.
    static void PreloadRewardIcons(const std::vector<std::shared_ptr<RewardEntry>>& entries);

    static constexpr float kResultPatienceSeconds = 30.0f;

    // A refused end frees the input at once, whatever the sequence is showing.
    void Update() override;

private:
    Engine::Routine Sequence(int scoreDelta);
    Engine::RoutineHandle sequence_;
    // Held across the sequence (shared, so that the view is copied with its template).
    std::shared_ptr<InputLock::Scope> lock_;
};

class BattleHudControllerVRN : public OrvCore::Singleton<BattleHudControllerVRN> {
public:
    using MatchMoment = BattleGameVRN::MatchMoment;
    using Callback = std::function<void()>;

    // The HUD of the battle scene on its own canvas, built from the HUD template.
    static BattleHudControllerVRN* Build();
    // The moment banner's key; empty for none.
    static std::string MomentKey(MatchMoment moment);
    // The two lines of a banner text: split at "<br>" (the first two pieces), else at the first
    // blank, else all on the top line.
    static std::array<std::string, 2> SplitBannerLines(const std::string& text);
    // The move-count category: 0 none left, 1 few, 2 many (few is up to 3 on the user's turn and
    // 1 on the opponent's).
    static int MoveCountCategory(int moveLimit, bool userTurn);

    // ---- widgets (looked up at start) and template references -------------------------------------
    Engine::Ref<ScoreboardView> scoreboard;
    Engine::Ref<VRNAbilityTilesController> abilityTilesController;
    Engine::Ref<VRNMomentumBar> momentumBar;
    Engine::Ref<BattleHudPhaseTurnBanner> phaseTurnBanner;
    std::vector<Engine::Ref<BattleHudStatusEffectView>> statusEffectViews;
    Engine::Ref<GameClockTile> gameClock;
    Engine::Ref<GameClockTile> shotClock;
    Engine::Ref<VRNCountDownPlayer> countdownDisplay;
    Engine::Ref<BattleHudActionBar> actionBar;
    Engine::Ref<HUDConsumableFlyoutScript> consumablesView;
    Engine::Ref<PhaseShutters> phaseShutters;
    Engine::Ref<OpponentAbilityDisplay> opponentAbilityDisplay;
    Engine::Ref<PlayerAbilityPresentation> playerAbilityPresentation;
    Engine::Ref<Player1v1StatsController> playerStatsDisplay;
    Engine::Ref<Engine::Transform> CharacterTilesRoot;
    Engine::Ref<Engine::GameObject> CharacterTilePrefab;
    std::vector<Engine::Ref<Engine::GameObject>> hideBattleUIObjects;
    Engine::Ref<Engine::TextLabel> ScoredText;
    Engine::Ref<Engine::TextLabel> AbilityText;
    Engine::Ref<Engine::Transform> GameOverlayRoot;
    Engine::Ref<Engine::GameObject> GameSimulationPrefab;
    Engine::Ref<Engine::GameObject> GameEndPrefab;
    Engine::Ref<Engine::TextLabel> val_FirstToX;
    Engine::Ref<Engine::TextLabel> val_QXLBannerTopLine;
    Engine::Ref<Engine::TextLabel> val_QXLBannerBottomLine;
    Engine::Ref<Engine::TextLabel> val_MomentBanner;
    Engine::Ref<Engine::TextLabel> val_MomentBannerCopy;
    Engine::Ref<Engine::TextLabel> val_BlurBanner;
    Engine::Ref<Engine::TextLabel> val_BlurBannerCopy;
    // The blur banner's font material for a good and a bad outcome (material names).
    std::string PurplishMat;
    std::string ReddishMat;
    Engine::Ref<Engine::GameObject> PurplishBlur;
    Engine::Ref<Engine::GameObject> RedishBlur;
    Engine::Ref<Engine::TextLabel> val_StatFlyout_PlayerPhase;
    Engine::Ref<Engine::TextLabel> val_StatFlyout_OpponentPhase;
    Engine::Ref<Engine::TextLabel> val_StatFlyout_PlayerStat;
    Engine::Ref<Engine::TextLabel> val_StatFlyout_OpponentStat;
    Engine::Ref<Engine::GameObject> arrowOffensePhase;
    Engine::Ref<Engine::GameObject> arrowDefensePhase;
    UIToolTipController::ConfigPtr toolTipConfig;
    // The ability text's sound (each show) and the crowd under the blur banner (once at a time).
    OrvCore::OrvSoundPlayer::Clip abilityBannerSound;
    OrvCore::OrvSoundPlayer::Clip scoreCrowdSound;
    // The shown root of each banner (activated before its show tween plays).
    Engine::Ref<Engine::GameObject> QXLBannerRoot;
    Engine::Ref<Engine::GameObject> MomentBannerRoot;
    Engine::Ref<Engine::GameObject> BlurBannerRoot;

    // ---- tweens ---------------------------------------------------------------------------------------
    Engine::Ref<UITweenController> HideAbilityTilesTween;
    Engine::Ref<UITweenController> ShowManyMovesTween;
    Engine::Ref<UITweenController> ShowLowMovesTween;
    Engine::Ref<UITweenController> ShowZeroMovesTween;
    Engine::Ref<UITweenController> ShowScoredTween;
    std::vector<Engine::Ref<UITweenController>> HideScoredTweens;
    std::vector<Engine::Ref<UITweenController>> HighlightTeamScoreTweens;
    Engine::Ref<UITweenController> ShowScoreboardTween;
    Engine::Ref<UITweenController> HideScoreboardTween;
    Engine::Ref<UITweenController> ShowAbilityFlashTween;
    Engine::Ref<UITweenController> HideAbilityFlashTween;
    std::vector<Engine::Ref<UITweenController>> ShowAbilityTextTweens;
    std::vector<Engine::Ref<UITweenController>> HideAbilityTextTweens;
    Engine::Ref<UITweenController> ShowFirstToXTween;
    Engine::Ref<UITweenController> HideFirstToXTween;
    Engine::Ref<UITweenController> ShowStatFlyoutTween;
    Engine::Ref<UITweenController> HideStatFlyoutTween;
    Engine::Ref<UITweenController> ShowQXLBannerTween;
    Engine::Ref<UITweenController> HideQXLBannerTween;
    Engine::Ref<UITweenController> ShowMomentBannerTween;
    Engine::Ref<UITweenController> HideMomentBannerTween;
    Engine::Ref<UITweenController> ShowBlurBannerTween;
    Engine::Ref<UITweenController> HideBlurBannerTween;

    // ---- state -----------------------------------------------------------------------------------------
    std::vector<Engine::Ref<BattleHudCharacterTileScript>> CharacterTileScripts;
    bool isShowingUI = true;
    bool isShowingUserActiveTurn = true;
    bool isShowingScoreboard = true;
    bool isShowingScoredEffect = false;
    bool isShowingAbilityText = false;
    bool isShowingAbilityFlash = false;
    bool hasShownFirstToXBanner = false;
    bool isShowingStatFlyout = false;
    Engine::Ref<UITweenController> showingMoveCountTween;
    Engine::Ref<BattleHudGameSimulationViewBase> simulationView;

    // Looks the widgets up and checks the required tweens (a missing one is a DATA ERROR; its
    // play then calls back at once).
    void Start() override;
    // Whether every required tween of the template is there.
    bool HasRequiredTweens() const;

    // ---- set-up ----------------------------------------------------------------------------------------
    void Initialize(const std::vector<const BattleGameVRN::TeamInfo*>& teamsInfo,
                    const std::vector<MomentumMilestoneAbilityState*>& milestoneAbilities);
    void SetTeamInfo(int teamIndex, Engine::Color teamColor, const std::string& teamImagePath);

    // ---- turn, moves and clocks ------------------------------------------------------------------------
    void ShowUserActiveTurn(bool active);
    void ShowMoveLimit(bool show, bool animate, const Callback& callback);
    void SetMoveLimit(int moveLimit, bool animate, bool showMoveCountEffect);
    void ShowMoveCountEffect(int moveLimit, bool animate);
    Engine::Vector3 GetMoveLimitPosition() const;
    bool IsMoveLimitTweening() const;
    void UpdateConsumableButtonInteractability(int moveLimit);
    void ResetForNewTurn();
    void DisableUnfilledAbilityButtons();
    // The game clock: the period (its ordinal, or the overtime caption) and the time left.
    void ShowGameClock(int gamePeriod, float seconds, const std::string& periodText, bool animate = false);
    void SetGameClockSeconds(float seconds, bool animate);
    void SetShotClockSeconds(float seconds, bool animate);
    void HideGameClock();

    // ---- action bar and stat flyout ------------------------------------------------------------------
    void ShowActionBar(bool show, const Callback& callback);
    // A play is watched without the turn's parts: the user-turn highlight, the opponent's ability
    // display and, when asked, the action bar. The next turn's start shows them again.
    void HideTurnParts(bool hideActionBar);
    bool IsFullyShowingActionBar() const;
    void OnClickStatFlyout();
    // The pause button: the pause menu, while the turn waits for a move.
    void OnTapPause();
    void ShowStatFlyout();
    void SetStatFlyout(bool isOffensePhase, int playerStat, int opponentStat);
    void HideStatFlyout();

    // ---- scores ---------------------------------------------------------------------------------------
    void ShowScoreboard(bool show, bool animate = true, const Callback& callback = {});
    void HideScoreboard(bool animate) { ShowScoreboard(false, animate, {}); }
    // The side's scoreboard tile shows the score, then the callback runs.
    void UpdateScoreDisplay(int teamIndex, int score, bool animate, const Callback& done);
    void HighlightTeamScore(int teamIndex, const Callback& callback);
    void SetScoredAmount(int scored, Engine::Color color, Engine::Color color2);
    void ShowScoredEffect(bool show, int teamIndex, const Callback& callback);

    // ---- ability feedback -----------------------------------------------------------------------------
    void ShowAbilityFlash(bool show, const Callback& callback);
    void SetAbilityText(const std::string& text, Engine::Color color, Engine::Color color2);
    void ShowAbilityText(bool show, int index, const Callback& callback);

    // ---- banners -------------------------------------------------------------------------------------
    bool TryShowPhaseFeedbackBanner(MatchMoment moment);
    void ShowQXLBanner(const std::string& bannerText, const Callback& callback);
    void ShowQXLBanner(const std::string& topLineText, const std::string& bottomLineText, const Callback& callback);
    void ShowMomentBanner(const std::string& bannerText, const Callback& callback);
    // The blur banner shows the localised text; with a value, its "<val>" becomes the value once
    // the text is looked up (and the journey names the text shown).
    void ShowBlurBanner(const std::string& bannerText, bool isPositive, const Callback& callback,
                        const std::string& value = {});
    // The phase-turn banner: "YOUR BALL" from the right on the user's turn, "THEIR BALL" from the
    // left on the opponent's.
    void ShowPhaseBanner(bool userTurn);
    void ShowFirstToXSequence();
    void SetFirstToXPoints(int points);
    void ShowFirstToXBanner(bool show, const Callback& callback);

    // ---- character tiles -------------------------------------------------------------------------------
    void PopulateCharacterTiles(const std::vector<SportsPlayerState*>& playerStates);
    // The name of the tile at that place of the user's team: "CharacterTile1" for the first.
    static std::string CharacterTileName(int index) { return "CharacterTile" + std::to_string(index + 1); }
    void ShowCharacterTiles(bool show);
    void UpdateCharacterTileAbilityDisplays();
    void UpdateCharacterTileStatusEffects();
    void SetFocusedTeammate(const SportsPlayerState* focusedTeammate);
    BattleHudCharacterTileScript* GetCharacterTileScript(const PlayerState* player) const;
    int GetCharacterTileIndex(const CharacterItem* characterItem) const;
    BattleHudCharacterTileScript* GetCharacterTileAtIndex(int index) const;

    // ---- input -------------------------------------------------------------------------------------
    // The collapse board's help for a block that cannot be played: its name and description, 13
    // units above the block. The block's picture, colour and modifier name come along and are kept
    // with the help; the tip itself shows the two texts.
    void ShowGemHelpTooltip(Engine::Vector3 position, const std::string& title, const std::string& desc,
                            std::shared_ptr<Engine::Sprite> gemSprite = nullptr, Engine::Color gemColor = {},
                            const std::string& modDisplayName = {});
    struct GemHelpShown {
        std::string title;
        std::shared_ptr<Engine::Sprite> gemSprite;
        Engine::Color gemColor;
        std::string modDisplayName;
    };
    // The last help opened (empty before any).
    const GemHelpShown& LastGemHelp() const { return lastGemHelp_; }
    static std::string GemHelpText(const std::string& title, const std::string& desc);

    // ---- views and overlays ----------------------------------------------------------------------------
    BattleHudGameSimulationViewBase* GetGameSimulationView();
    // A fresh end view on every call, so that nothing of an earlier end (its sequence, its
    // continue listeners) carries over; none without a template.
    BattleHudGameEndView* ShowGameEnd();
    void ShowUI(bool show);
    // ---- what the match hands over (its calling order, one call per step) -------------------------
    // While the match loads: Initialize with its teams and milestones, then the scores at once.
    void InitializeFor(const BattleGameVRN& match);
    // When a turn is introduced, after the match's own banner: the first-to banner of a game
    // played to a score, once, a second and a half later.
    void PresentTurnIntro(const BattleGameVRN& match);
    // At turn start: the bar for the play, the user's tiles, the active turn, the bar shown.
    // `shown` is called once the action bar has finished showing.
    void PresentTurnStart(const BattleGameVRN& match, int pointsValue, int fullCost, float fill,
                          const Callback& shown = {});
    void PresentActionBarFill(float fill, bool animate);
    // The praise of a move ("!!NICE"...) on the bar, in the display colour of the colour the move
    // was worth most in.
    void PresentPraise(const std::string& key, GemType colour);
    // The game clock tile: the match's period (its ordinal, or the overtime caption) and seconds.
    void PresentGameClock(const BattleGameVRN& match, bool animate);
    // When periods were simulated and the set shows them: the period view, hooked to the match.
    // False when there is no view (the match then goes on at once).
    bool PresentPeriodView(BattleGameVRN& match, const std::vector<BattleGameVRNSimulation::Results>& results);
    // Before an active ability plays: the user's character ability on the presentation (until
    // its show ends, waitingOnAbilityText), or a scoring play's match-point text; then the user
    // team's focused player.
    void PresentAbilityText(const BattleGameVRN& match, const AbilityState* ability, bool isCharacterAbility,
                            int pointsValue);
    // After the play: a text still coming in is cut short; a play of no character's is never
    // left on the presentation.
    void EndAbilityText(bool isCharacterAbility);
    bool waitingOnAbilityText = false;
    // The switch-team shutters between possessions, when the match uses them: true when they
    // started (the callback comes as they open), false when the match goes on at once.
    bool PresentSwitchTeams(std::function<void()> then);
    // Whether the shutters still cover the switch of possession.
    bool IsSwitchingTeams() const;

    // Whether nothing of the turn's presentation still moves: the action bar is fully shown and
    // no period view is up (the turn's picture waits for it).
    bool TurnPresentationSettled() const;
    // Whether a banner is still coming in or showing.
    bool AnyBannerShowing() const;

private:
    // Plays the tween with the callback; a missing tween calls back at once.
    void PlayOrCallBack(UITweenController* tween, const Callback& callback);
    // Plays show, then the callback, then hide.
    void ShowThenHide(Engine::GameObject* root, UITweenController* show, UITweenController* hide,
                      const Callback& callback);
    Engine::Routine FirstToXRoutine();
    Engine::Routine ShowFirstToXSequenceLater();
    Engine::RoutineHandle firstToXDelay_;
    void LogBanner(const std::string& key);
    int bannersShowing_ = 0;
    GemHelpShown lastGemHelp_;
    // Where the crowd sounds, so that a banner while it still cheers adds no second crowd.
    Engine::Ref<Engine::AudioSource> crowdSource_;
};
