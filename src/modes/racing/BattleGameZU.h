// The race's controller. Its static side is the race entry: it records the racers and the match
// mode, sends the start request (without waiting for the reply) and fades to the battle scene.
// Its scene side steps the race's game state once per frame, counts the quick-time results, coins
// and turbo uses the end request reports, decides the result and the stars, and leaves through
// quit, forfeit or a restart.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "campaign/tables/QuestTrackColumns.h"
#include "core/SceneFlowManager.h"
#include "core/Singleton.h"
#include "engine/components/Animator.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/DateTime.h"
#include "gear/parts/WeaponType.h"
#include "modes/racing/controller/RaceTutorialMatch.h"
#include "modes/racing/race/RacingGame.h"
#include "services/ads/QFAdsPlacementType.h"

class CharacterItem;
class PVPTournamentEntry;
class QuestData;
class RacingCharacterItem;
class SSPreviewData;
class ZUUIFinishRace;

namespace Engine {
class RandomStream;
class Transform;
struct AudioClip;
} // namespace Engine

namespace ZUProto {
class RacingGameTrack;
class RacingGameVehicle;
class RaceRandomStreams;
class ZUUIQTEJudge;
struct RacerStats;
} // namespace ZUProto

class BattleGameZU : public OrvCore::Singleton<BattleGameZU> {
public:
    using QTEResult = ZUProto::RacingGame::QTEResult;
    using QTEType = ZUProto::RacingGame::QTEType;
    using Racers = std::vector<std::shared_ptr<RacingCharacterItem>>;

    enum class GameState : std::int32_t {
        Idle = 0,
        LoadingData = 1,
        LoadingLevel = 2,
        StartRace = 3,
        Racing = 4,
        RaceOver = 5,
        WinLoseSequence = 6,
        PostRace = 7,
        RestartRace = 8,
    };

    static constexpr float DELAY_BEFORE_COUNTDOWN_START = 0.0f;
    static constexpr float LOSE_TIME = 3.4028235e38f;

    // ---- static: set by the race entry, outliving scene changes ----
    // Index 0 is the player's racer.
    static inline Racers racers;
    // The active quest captured when loading began; null when it is not a sports quest.
    static inline const QuestData* currentQuestData = nullptr;
    // Off: the karts are neither heard nor shown (no sound, tire marks, body or driver
    // animation); the race runs exactly as with them.
    static inline bool presentKarts = true;

    // This controller runs the home screen's background race.
    bool InFrontEnd = false;
    // The tutorial block "Race1" was active when the controller was made.
    bool IsInTutorialRace = false;
    // The lap total the HUD shows; the track sets it when it is set up.
    int DisplayedTotalLapCount = 1;
    bool allowTurboButton = true;
    void AllowTurbo(bool allow) { allowTurboButton = allow; }
    // The player's engine at the start line: the start-up sound once, then the idle loop until
    // the countdown's "GO", a forfeit or the result of a race on a track that is no loop.
    std::shared_ptr<Engine::AudioClip> engineStartupSound;
    std::shared_ptr<Engine::AudioClip> engineLoopSound;
    void StopEngineIdleLoopSound();
    bool EngineIdleLoopOn() const { return engineIdleLoopOn_; }
    // The object the loaded track is placed under.
    Engine::Transform* GetTrackParent() const;
    Engine::Ref<Engine::Transform> trackParent;
    // Each kart's model script gives its kart and its driver copies of these controllers.
    Engine::Ref<Engine::Animator> carOverrideController;
    Engine::Ref<Engine::Animator> charOverrideController;

    // ---- counters for the end statistics ----
    int mNumQTEMisses = 0;
    int mNumQTEGoods = 0;
    int mNumQTEGreats = 0;
    int mNumQTEJumpsGreats = 0;
    int mNumQTEDriftGreats = 0;
    int mNumTurboUses = 0;
    int NumCoinsPickedUp = 0;
    // The coin pickups the track holds.
    int TotalCoinPickups = 0;
    int GetNumQTEMisses() const { return mNumQTEMisses; }
    int GetNumQTEGoods() const { return mNumQTEGoods; }
    int GetNumQTEGreats() const { return mNumQTEGreats; }
    int GetNumQTEJumpGreats() const { return mNumQTEJumpsGreats; }
    int GetNumQTEDriftGreats() const { return mNumQTEDriftGreats; }
    int GetNumTurboUses() const { return mNumTurboUses; }
    // "SoftCurrency" -> "[picked up,total]".
    std::map<std::string, std::string> GetTrackPickups() const;
    float GetCoinPickupPercent() const;
    void OnCoinPickedUp();
    void TurboUsed() { ++mNumTurboUses; }
    // Zeroes the six QTE and turbo counters.
    void ResetRaceStats();
    // Counts results 1..5; a failed corner or jump before the first-run tutorial is done starts
    // the miss tutorials.
    void AddToQTEResultCount(QTEResult result, QTEType type);

    // ---- the quest's race values ----
    bool IsRaceGuaranteedWin() const;
    float AIAccuracyRating() const;
    float QTETime() const;
    // 2 at or above the top-tier margin over the track's stat threshold, 1 at or above it, else 0.
    int GetCarStatTier(float stat) const;
    // The track's stat threshold the tiers are measured from.
    float StatThreshold = 0;

    // ---- the race entry ----
    struct BattleRequest {
        MatchMode matchMode = MatchMode::PVE;
        std::optional<Racers> racers;
        QFAdsPlacementType adPlacement = QFAdsPlacementType::Invalid;
    };
    // False when the race cannot start (no racer for the player); nothing is sent then.
    static bool GoToBattle(MatchMode matchMode, std::optional<Racers> racers, QFAdsPlacementType adPlacement);
    // The racers of a match whose start request went out already (the pre-match screen's, which
    // loads the battle scene on its reply): the entry without a start or a scene load.
    static bool TakeStartedBattle(MatchMode matchMode, Racers racers);
    static void SendStartMatch(const Racers& racers, MatchMode matchMode, QFAdsPlacementType adPlacement);
    static void SetRacers(const Racers& newRacers, bool inFrontEnd);
    // The fallback racers: the player's first owned character, then opponents.
    static Racers DEBUG_GetCharacters();
    // The last race entry asked for, as it was asked.
    static inline std::optional<BattleRequest> PendingBattle;

    // ---- the home screen's race ----
    // NumFrontEndRacers racers (at least one): entry 0 the racer selected on the pre-race screen,
    // the others from the superstar preview rows running at the server time, drawn through a
    // stream of the coming race's seed so that a seed replays the line-up.
    static Racers GetFrontEndRacers();
    // The same from the given rows, time and stream. Rows of another superstar group than the
    // selected racer's and of the sets "Priority" or "DefaultSet" are drawn: the priority rows
    // first, then the default rows (each list shuffled), then any of them at random. A row whose
    // group has no character row, or no row at all, gives the selected racer again.
    static Racers FrontEndRacersFrom(const std::shared_ptr<RacingCharacterItem>& selected,
                                     const std::vector<const SSPreviewData*>& rows,
                                     const Engine::DateTime& now, int count, Engine::RandomStream& rng);
    // Equips a new level-1 part of that id in its slot; an empty id or one without a part row is
    // skipped.
    static void SetEquippedPart(CharacterItem& racer, const std::string& partID, WeaponType partType);

    // ---- the result ----
    struct RaceResult {
        bool won = false;
        int starRating = 0;
        int finalScore = 0;
        // Passed to the finish screen; empty unless stars could be earned.
        std::vector<int> thresholds;
        float time = LOSE_TIME;
    };
    // Stars only for a won quest race outside PVP; a win lifts the score to the first threshold.
    static RaceResult DecideResult(bool won, bool pvp, const QuestData* quest, int raceScore, float elapsed);
    // The currency the quest's track drops are paid in: the first part of its drops text when that
    // names a currency row, else the soft currency.
    static std::string DropCurrency(const QuestData* quest);

    // ---- loading and set-up ----
    // One kart per racer, in racer order; empty slots until their kart has arrived.
    std::vector<ZUProto::RacingGameVehicle*> cars;
    ZUProto::RacingGameVehicle* PlayerCar() const { return cars.empty() ? nullptr : cars.front(); }
    // A loaded kart for racer i, in whatever order they arrive; once every racer has one the race
    // is set up. An index outside the racers is logged and dropped.
    void OnKartArrived(int racerIndex, ZUProto::RacingGameVehicle* kart);
    // Why a race could not be loaded: a bundle that did not arrive, or data that cannot be raced
    // (a track that cannot be driven, a quest without a track, a skin without kart bundles, a
    // kart that can never move).
    enum class LoadFailure { Content, Data };
    // Loading failed: logged, and the race goes no further. Outside the front end the player is
    // told: a missing bundle with the content road's retry popup naming it, data with the
    // data-error popup; "Retry" and "Restart" both reload the game, whose start-up offers an
    // unfinished first-run race again. The home screen's race only stops.
    void OnLoadFailed(const std::string& what, LoadFailure kind = LoadFailure::Content,
                      const std::string& bundle = {});
    // With recreateCars: loads the quest's track and props, then one kart per racer from its
    // bundles, sets the race up and runs _initDoneCallback; a failure at any step stops it
    // (OnLoadFailed) without the callback. Without it only the home race's racers are refreshed.
    void InitializeRacing(bool recreateCars, std::function<void()> _initDoneCallback);
    // The track and props of GetTrackPackageName/GetPropPackageName, in place of the old track,
    // under the track parent and set up with the quest's columns; the callback runs once its
    // common objects are placed (not on a failure, which OnLoadFailed reports).
    void CreateTrack(std::function<void()> trackCreatedCallback);
    // The karts of the last load go.
    void DestroyCars();
    // One kart per racer: its kart, driver and parts loaded and joined by the kart bundle
    // manager, fitted onto a copy of the kart template; _initDoneCallback runs once all are in
    // and the race is set up.
    void CreateCars(std::function<void()> _initDoneCallback);
    // Racer i's loaded objects (kart, driver, parts). Without a kart model or a driver the race
    // cannot be run: it fails once (OnLoadFailed).
    void OnKartModelArrived(int racerIndex, const std::vector<Engine::GameObject*>& objects);
    // Fits a racer's loaded kart model (kart, driver, parts) onto a kart, with the race's kart and
    // driver controllers; false, with nothing done, without a kart model or a driver.
    static bool AttachKartModel(ZUProto::RacingGameVehicle* kart, const std::shared_ptr<CharacterItem>& racer,
                                const std::vector<Engine::GameObject*>& objects);
    // The bundle names of the race's track and props: the home screen's in the front end, the
    // overrides when a track override is set, the PVP tournament's quest's (or the PVP default
    // track) in PVP, else the quest's; empty when none is named.
    std::string GetTrackPackageName() const;
    // The quest whose track columns the race uses (none in a PVP match without an entry).
    const QuestData* TrackQuest() const;
    std::string GetPropPackageName() const;
    std::string trackNameOverride;
    std::string propNameOverride;
    // The PVP hub's active tournament, else the last one the message bus saw; null without either.
    static std::shared_ptr<PVPTournamentEntry> GetActivePVPTournamentEntry();
    // The scene's race objects, made when the battle scene is built.
    static void BuildScene();
    // The home screen's background race: a front-end controller with its track, race and cameras
    // (no HUD, scoring or pause menu), made only while the home-screen race is enabled. Null
    // when it is not.
    static BattleGameZU* BuildFrontEndRace();
    // The track the karts race on; set before the karts arrive.
    ZUProto::RacingGameTrack* track = nullptr;
    // The race set-up: the race state machine gets the karts and this controller's rules, each
    // kart its racer's stats, and the quick-time events are wired to the QTE controller and the
    // player's kart. The stats overload takes each racer's driving numbers as given. False, the
    // race failing as data (OnLoadFailed), when a kart's top speed or acceleration is not above 0:
    // that kart would never reach the finish.
    bool SetupRace();
    bool SetupRace(const std::vector<ZUProto::RacerStats>& stats,
                   std::shared_ptr<ZUProto::RaceRandomStreams> streams, const ZUProto::RaceRules& rules);
    ZUProto::RaceRules Rules() const;

    // ---- scripted input ----
    // A scripted tap on the next quick-time event with the needle in the middle of the zone
    // ("green", "yellow", "early"; "late" and "none" let it run out); true once that QTE is done.
    bool ScriptQTE(const std::string& zone, bool begin);
    // Presses the turbo button when it can be pressed; true once it was.
    bool ScriptTurbo();

    // ---- game state ----
    GameState GetCurrentGameState() const { return gameState; }
    void SetGameState(GameState state, bool updateNow = false);
    void UpdateGameState();
    // A front-end controller while the home-screen race is off stays out: it neither registers
    // as the race controller nor subscribes to anything.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The tutorial race has shown its last tutorial (the tap prompt then comes with each QTE).
    bool FinalTutorialShown() const { return mFinalTutorialShown; }
    bool TurboTutorialShown() const { return mTurboTutorialShown; }
    // The turbo tutorial may come once the first corner's has been shown.
    bool ReadyToShowTurboTutorial() const { return !mTurboTutorialShown && mCornerTutorialShown; }
    // The final tutorial may come once the corner and turbo tutorials have been shown.
    bool ReadyToShowFinalTutorial() const {
        return !mFinalTutorialShown && mCornerTutorialShown && mTurboTutorialShown;
    }
    // The kart intro's signal: the player's driver plays the starting-line animation.
    void PlayPlayerIntroAnimation();
    // The player's kart's engine sound, off and on again (the tutorial's steps).
    void TurnOffPlayerVehicleAudio();
    void TurnOnPlayerVehicleAudio();
    // Forgets the current QTE; with hideUI the HUD's QTE widget goes too.
    void ClearQTE(bool hideUI);

    // ---- the finish-line camera ----
    static constexpr float kFinishLineCamDistance = 8.0f;
    static constexpr float kFinishLineCamGapSeconds = 1.0f;
    // Whether the finish-line camera should come on: two karts within reach of the line, or one
    // whose lead over the other kart (cars 0 and 1) that kart closes within a second.
    struct KartProgress {
        float travelled = 0;
        float speed = 0;
        bool finished = false;
    };
    static bool FinishLineCameraDue(const std::vector<KartProgress>& karts, float trackLength);
    // The race as the tutorial's match, from its set-up until the race is over.
    RaceTutorialMatch& TutorialMatch() { return tutorialMatch_; }

    // ---- leaving ----
    // A new start request only when the restart is taken (a race that is loading ignores it).
    void RestartRace();
    // Leaves without an end request.
    void ForfeitGame();
    void Quit();
    // Leaves through the post-match exit to the front end at the given location.
    void Quit(OrvCore::SceneFlowManager::ReturnLocation nextLocation);
    // A campaign race other than the player's frontier quest.
    bool ReplayingCompletedLevel() const;
    // The active quest is the last of its league and not a replay (a first win there is cheered).
    bool WonLeaguesLastQuest() const;
    // The HUD's finish screen shown at the result; none without a HUD.
    ZUUIFinishRace* FinishScreen();

private:
    void SetupAndStartQTE(QTEType type, float duration, float relevantCarStat, float skillBonus,
                          std::function<void(QTEResult)> onResult,
                          ZUProto::QTEController::SwipeDirection swipe = ZUProto::QTEController::SwipeDirection::None,
                          const std::string& triggerTutorialAtStart = {},
                          const std::string& triggerTutorialInGreen = {});
    void OnWaitForGas();
    // The tutorial race's steps for its next corner (the one shown as its QTE starts, the one
    // shown in its green zone), each possibly empty; the corner flags move on.
    void NextCornerTutorials(std::string& atStart, std::string& inGreen);
    // A corner of the tutorial race that the player's kart reaches with no QTE started for it (a
    // QTE time of 0, or a window too short for any frame to start one) ends the corner's tutorial
    // steps, which would open with its QTE, with a journey line: the tutorial never waits for it.
    void EndCornerTutorialsWithoutQTE();
    // The first kart that can never move (top speed or acceleration not above 0), as a data
    // error's text; empty when every kart can.
    std::string KartThatCannotMove(const std::vector<ZUProto::RacerStats>& stats) const;
    void FinishLineCameraRule();
    // Fills the finish screen with the race just decided and shows it; its buttons leave or
    // restart through this controller.
    void ShowFinishScreen(const RaceResult& result);

    GameState gameState = GameState::LoadingData;
    // A front-end controller made while the home-screen race was off: it does nothing.
    bool standingBy_ = false;
    RaceTutorialMatch tutorialMatch_{*this};
    // The quest's track columns the track was set up from; the track keeps pointing at them.
    QuestTrackColumns trackColumns_;
    // Whether a quest's track settings apply (not on the home screen, not without a quest): the
    // track is set up without a quest otherwise.
    bool trackColumnsFromQuest_ = false;
    // The QTE judge of a race without a widget of its own.
    std::shared_ptr<ZUProto::ZUUIQTEJudge> judge_;
    int arrivedKarts_ = 0;
    // What runs once the karts being loaded are all in and the race is set up.
    std::function<void()> initDoneCallback_;
    // A scripted QTE or turbo tap has its finger down until the next frame.
    bool scriptFingerDown_ = false;
    bool kartLoadFailed_ = false;
    ZUProto::RacingGameVehicle* MakeKartFromTemplate(int racerIndex);
    // One line per kart: sounds started, tire ribbons finished, driver animations played.
    static void LogPresentation(const ZUProto::RacingGame& race);
    // QTEs started in this race, and the one a scripted QTE step waits for.
    int qteStarts_ = 0;
    int scriptedQTE_ = 0;
    int handledQTE_ = 0;
    bool startGasNextFrame_ = false;
    bool engineIdleLoopOn_ = false;
    bool mCornerTutorialShown = false;
    bool mSecondCornerHelpShown = false;
    bool mTurboTutorialShown = false;
    bool mFinalTutorialShown = false;
    // Where the corner whose tutorial steps ended without a QTE last starts.
    std::optional<float> tutorialCurveWithoutQTE_;
    // Races set up in this run: each race's random streams are seeded from its number.
    static inline int raceNumber_ = 0;
};
