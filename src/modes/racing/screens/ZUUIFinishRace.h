// The overlay of the race scene that closes a race: the finishing order, and after a win the star
// meter, the wait for the server's end reply, the racer's XP and level-up, the reward tiles and the
// racers the result unlocked, then the buttons. Every button flies the reward tiles into the karts
// button before it leaves the race.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "characters/tables/CharacterStatsDataManager.h"
#include "core/SceneFlowManager.h"
#include "engine/ui/Graphic.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "gear/boosts/MatchMode.h"
#include "modes/racing/screens/KartStand.h"
#include "modes/racing/screens/RaceAdverts.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace Engine {
class Sprite;
struct AudioClip;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;
class ItemTileScript;
class PostMatchDefeatCharacterTileScript;
class QuestData;
class ZUUIItemTileLerp;
class ZUUILevelUpDisplay;
class ZUUIStarRating;
class ZUUIUnlockDIsplay;

// One row of the finishing order.
class ZUUIRaceResultTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> racerIcon;
    Engine::Ref<Engine::TextLabel> racerName;
    Engine::Ref<Engine::TextLabel> placeText;
};

// What the end of a match delivered, as the finish screen reads it.
struct FinishRaceResult {
    enum class State { Waiting, Received, Failed };
    State state = State::Waiting;
    // The racer's level and XP after the race; none when the reply carried no progress.
    std::optional<int> level, xp;
    // The granted rewards in their order: item id and amount.
    std::vector<std::pair<std::string, int>> rewards;
};

class ZUUIFinishRace : public Engine::Behaviour {
public:
    enum class FinishAction { None, Continue, GoToKarts, Exit, TryAgain };
    using ReturnLocation = OrvCore::SceneFlowManager::ReturnLocation;
    // The name of the PVP drops tile among the reward tiles.
    static constexpr const char* kDropsTileName = "dropsPickedUp";

    // One racer and how far its kart went; the race fills the order before it shows the screen.
    struct RaceOrderTile {
        std::shared_ptr<CharacterItem> racer;
        float travelledDistance = 0;
        bool isPlayer = false;
    };

    // Where the screen reads the end reply: the post-match result and the reward manager's bundle,
    // unless a reader is set in their place.
    static inline std::function<FinishRaceResult()> ResultReader;
    static FinishRaceResult ReadEndReply();
    // How the race is left (none: no return location) and restarted in place; the race controller
    // sets them. Without a leave the front end is loaded at the location.
    static inline std::function<void(std::optional<ReturnLocation>)> LeaveRace;
    static inline std::function<void()> RestartRace;

    Engine::Ref<Engine::GameObject> winRoot, loseRoot;
    Engine::Ref<UITweenController> showWin, showLose;
    std::vector<Engine::Ref<Engine::TextLabel>> timeText;
    Engine::Ref<Engine::CanvasGroup> alphagroup;
    Engine::Ref<Engine::TextLabel> raceNameLabel;
    Engine::Ref<Engine::GameObject> newRecordObj;
    // The jingles played once at the result, before the results playlist starts.
    std::shared_ptr<Engine::AudioClip> winMusic, loseMusic;
    // The banner's sound, and the rewards': one per tile revealed, one per tile flying off, one
    // when the last has landed.
    std::shared_ptr<Engine::AudioClip> bannerWinSound, rewardItemSound, rewardFlySound, rewardLandSound;
    // The result banners' particles, made under their parents after their delays.
    Engine::Ref<Engine::GameObject> victoryParticlePrefab, defeatParticlePrefab;
    Engine::Ref<Engine::GameObject> victoryParticleParent, defeatParticleParent;
    float victoryParticleDelay = 0, defeatParticleDelay = 0;
    // The roster's badge count on the karts buttons.
    Engine::Ref<StackBubbleSpawner> kartsButtonWinStackSpawner, kartsButtonLoseStackSpawner;
    // The league trophy's picture.
    Engine::Ref<Engine::Image> trophyImage;
    Engine::Ref<Engine::TextLabel> continueButtonLabel;
    Engine::Ref<Engine::GameObject> continueButtObj, kartsButtObjwin, homeButtObjwin, tryAgainButtObj;
    Engine::Ref<Engine::GameObject> prizeGrid;
    // A feud race's war score, shown before Continue.
    Engine::Ref<Engine::GameObject> warScoreRoot;
    // The "PostRace" video offer: its button (with the reward amount after "x " and its glow) and
    // the message shown once it was watched.
    Engine::Ref<Engine::GameObject> watchAdButton, adWatchMessageHolder, adButtonVFX;
    Engine::Ref<Engine::TextLabel> adWatchButtonText;
    Engine::Ref<Engine::Button> adButton;
    // The advert button's image once it was pressed; its own image comes back when the video
    // gives nothing.
    std::shared_ptr<Engine::Sprite> disabledButton;
    // The icon of the PVP drops tile.
    std::shared_ptr<Engine::Sprite> dropsPickedUpSprite;
    Engine::Ref<Engine::GameObject> XPTileParent;
    Engine::Ref<PostMatchDefeatCharacterTileScript> charXPTile;
    Engine::Ref<ZUUIStarRating> StarRating;
    Engine::Ref<ZUUILevelUpDisplay> levelUpDisplay;
    Engine::Ref<ZUUIUnlockDIsplay> unlockDisplay;
    Engine::Ref<ZUUIRaceResultTile> firstPlaceTilePrefab, resultTilePrefab;
    Engine::Ref<Engine::GameObject> resultParent, lostResultParent;
    Engine::Ref<Engine::GameObject> trophyPresentation;
    // The turntable of the kart shown with a level-up or an unlock, and its camera, on only while
    // a kart is shown.
    Engine::Ref<Engine::GameObject> carSpawnPoint;
    Engine::Vector3 carRotation{0, 180, 0}, carScale{1, 1, 1};
    Engine::Ref<Engine::Camera> vehicleCamera;
    Engine::Ref<ZUProto::FrontEndRacingGameVehicle> loadedVehicleParent;
    Engine::Ref<Engine::GameObject> loadedCarModel;
    // The carrier the kart is shown on; without one a plain carrier is made.
    Engine::Ref<ZUProto::FrontEndRacingGameVehicle> ParentVehiclePrefab;
    // The animator controllers the shown kart and its driver are given (none: their own).
    Engine::Ref<Engine::Animator> carOverrideController, charOverrideController;
    // The karts button's punch as each reward tile lands in it.
    Engine::Ref<UITweenController> rewardLandTween;
    // The league trophy waits for the player to accept it.
    bool showTrophy = false;

    bool replayingLevel = false, wonRace = false;
    int endStarRating = 0, score = 0;
    std::vector<int> starThresholds;
    int startingLevel = 0, startingXP = 0, startingOVR = 0;
    std::vector<CharacterStatsData> startingStats;
    int numRewardFlyoutsComplete = 0;
    std::vector<Engine::Ref<ItemTileScript>> rewardTiles;
    FinishAction CompleteAction = FinishAction::None;
    std::vector<RaceOrderTile> raceOrderTiles;
    int dropsPickedUp = 0;

    // The race the screen closes: its mode, campaign quest (none outside the campaign), the racers
    // with their distances, the race time, and whether a completed quest was raced again.
    void SetRace(MatchMode matchMode, const QuestData* activeQuest, std::vector<RaceOrderTile> order,
                 float elapsedTime, bool replaying);

    void Init() { Hide(); }
    void Hide();
    void SetInitialCharacterStats(int level, int xp, int ovr, std::vector<CharacterStatsData> characterDatas);
    void Show(bool win, int comboStreak, int starRating, int dropsPickedUp, const std::string& dropCurrency,
              int score, std::vector<int> starThresholds);
    bool IsShown() const;

    void OnTapContinue() { StartAction(FinishAction::Continue); }
    void OnTapKarts() { StartAction(FinishAction::GoToKarts); }
    void OnTapExit() { StartAction(FinishAction::Exit); }
    void OnTapTryAgain() { StartAction(FinishAction::TryAgain); }
    void OnAcceptTrophy() { showTrophy = false; }
    // The advert button: a watched "PostRace" video adds its row's rewards as tiles, which fly out
    // with the others; one that fails or is closed early gives the button back.
    void ShowAd();
    void OnAdShown(bool watched);

    // The localised place key of a position: "!!1ST" to "!!7TH", "!!1ST" past those.
    static std::string PlaceKey(int place);
    // The reward tiles to show: "XP_Character_1" left out and every "SoftCurrency" summed into
    // one tile after the others; the drops tile only in PVP.
    static std::vector<std::pair<std::string, int>>
    RewardTilesFor(const std::vector<std::pair<std::string, int>>& rewards, int dropsPickedUp, bool pvp);
    // Whether the rewards routine has reached the buttons.
    bool ButtonsShown() const;

    // Loads the racer's kart with its driver and parts from their bundles onto the turntable;
    // CarLoadDone() once it is placed or could not be had.
    void LoadCarForLevelUp(std::shared_ptr<CharacterItem> character);
    bool CarLoadDone() const { return carLoadDone_; }
    // Removes the shown kart and lets its kart, driver and part bundles go.
    void UnloadCar();

private:
    void DetermineRaceFinishOrder();
    void ShowRaceResults(bool win);
    // The rows and reward tiles of an earlier showing (a PVP race run again in place) go, so the
    // new result neither lists the racers twice nor flies the old rewards again.
    void ClearEarlierShowing();
    std::vector<Engine::Ref<Engine::GameObject>> resultRows_;
    void StartAction(FinishAction action);
    void RunAction(FinishAction action);
    void Leave(std::optional<ReturnLocation> location);
    void ShowButtons();
    void RewardLandedAtKart();
    // The loaded kart (first of the objects) assembled on the turntable, or the failure told.
    void PlaceCar(const std::shared_ptr<CharacterItem>& character, const std::string& id,
                  const std::vector<Engine::GameObject*>& objects);
    Engine::Routine StarMeterAfterDelay();
    Engine::Routine ShowRewards();
    Engine::Routine RewardFlyoutCo();
    Engine::Routine PlayMusicCo(bool won);
    Engine::Routine ShowBannerParticle(bool win);
    Engine::Routine ShowAdRewards();
    void SetAdButtonLive(bool live);
    // The advert button's own image, kept while it shows disabledButton.
    std::shared_ptr<Engine::Sprite> adButtonSprite_;
    bool adButtonPressedLook_ = false;
    // A reward tile in the prize grid as the rewards show it (0.7 of its size, its frame hidden
    // until revealed); none without a grid.
    ItemTileScript* MakeRewardTile(const std::string& item, int amount);
    RaceAdverts::Watch adWatch_;

    MatchMode matchMode_ = MatchMode::PVE;
    const QuestData* activeQuest_ = nullptr;
    float elapsedTime_ = 0;
    bool flyoutRunning_ = false;
    // A watched video's reward tiles are still being added: the fly-out waits for them.
    bool adRewardsShowing_ = false;
    // The kart load: done (placed or failed), whether bundles were asked for, and which load is
    // the current one (a later load or an unload makes an earlier answer stale).
    bool carLoadDone_ = false;
    bool carBundlesLoaded_ = false;
    int carLoad_ = 0;
};
