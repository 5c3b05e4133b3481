// The pre-race screen "frontEnd_preRace": between choosing a race and racing it. It shows the
// player's racer and the opponents with their stats, the track and league, the entry costs and
// the badges that point to upgrades and unlockable racers. The start tap checks the costs (a short
// currency raises the upsell for the full amount the race asks), waits 2 s with input locked,
// stores the player's racer as the PVP defence team and hands the racers to the race entry.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/ParticleEffect.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "gear/boosts/MatchMode.h"
#include "modes/racing/screens/RaceAdverts.h"
#include "services/ads/QFAdsPlacementType.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIScreen.h"
#include "ui/widgets/UIButtonArt.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class GameplayStatsDisplayScript;
class QFOpponentCharacterData;
class QFOpponentData;
class RacingCharacterItem;
class QuestData;
class UITweenController;
class ZUUIRaceSelectTile;

// One opponent portrait.
class ZUUIPreracePortrait : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> characterPortrait;
    Engine::Ref<Engine::TextLabel> characterName;
};

class PreRaceController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_preRace";
    static constexpr const char* kSuperstarHubName = "frontEnd_roster_ss";
    static constexpr const char* kGameModeKey = "gameMode";
    static constexpr const char* kQuestDataKey = "questData";
    static constexpr const char* kNoQuestError = "PreRaceController unable to find quest data";
    static constexpr const char* kNullRacerError = "PreRaceController: Cannot ODB Load a NULL Racer!";
    // The seconds between the start tap and the race entry.
    static constexpr float kStartDelaySeconds = 2.0f;
    // Racer slots: 0 the player, 1 the campaign opponent, 2 the PVP opponent.
    static constexpr int kSlots = 3;
    using CharacterPtr = std::shared_ptr<CharacterItem>;

    Engine::Ref<Engine::TextLabel> raceNameText;
    // The start button with its price line: the tournament's entry as one price in PVP, the
    // campaign race's costs as a row of prices.
    Engine::Ref<UIButtonArt> raceButton;
    // The advert that stands in for the entry costs, and its glow.
    Engine::Ref<Engine::GameObject> watchAdButton;
    Engine::Ref<Engine::GameObject> watchAdButtonVFX;
    Engine::Ref<Engine::GameObject> RPSAdvantageObj;
    Engine::Ref<Engine::GameObject> RPSDisadvantageObj;
    std::array<Engine::Ref<Engine::TextLabel>, kSlots> charNameText;
    std::array<Engine::Ref<Engine::TextLabel>, kSlots> charLevelText;
    std::array<Engine::Ref<Engine::TextLabel>, kSlots> charPowerText;
    std::array<Engine::Ref<Engine::TextLabel>, kSlots> charGearLevelText;
    std::array<Engine::Ref<GameplayStatsDisplayScript>, kSlots> charStats;
    // The badges show "!" or nothing.
    Engine::Ref<Engine::TextLabel> upgradeBadge;
    Engine::Ref<Engine::TextLabel> newCharacterAvailableBadge;
    Engine::Ref<Engine::GameObject> switchKartsLabel;
    Engine::Ref<Engine::GameObject> switchKartsButton;
    Engine::Ref<ZUUIPreracePortrait> characterPortraitPrefab;
    Engine::Ref<Engine::GameObject> opponentPortraitsParent;
    Engine::Ref<Engine::GameObject> PVEOpponentRootObj;
    Engine::Ref<Engine::GameObject> PVPOpponentRootObj;
    Engine::Ref<Engine::TextLabel> pvpOppPlayerNameText;
    Engine::Ref<Engine::TextLabel> pvpOppEloText;
    // The PVP opponent's panel leaves to one side and the next one comes in from the other.
    Engine::Ref<UITweenController> pvpTileExitRightTween, pvpTileExitLeftTween;
    Engine::Ref<UITweenController> pvpTileEnterFromRightTween, pvpTileEnterFromLeftTween;
    Engine::Ref<Engine::TextLabel> trackNameText;
    Engine::Ref<Engine::TextLabel> cupNameText;
    Engine::Ref<Engine::TextLabel> trackStyleText;
    Engine::Ref<ZUUIRaceSelectTile> raceTile;
    Engine::Ref<Engine::GameObject> oppRoot;
    // Per racer slot: the large portrait, the class icon and the rarity stars.
    std::array<Engine::Ref<Engine::Image>, kSlots> charPortraitLg;
    std::array<Engine::Ref<Engine::Image>, kSlots> rpsIcons;
    std::vector<Engine::Ref<Engine::GameObject>> playerRarityStars, opponentRarityStars, pvpOppRarityStars;
    // The league's art, the track's thumbnail and the style icon.
    Engine::Ref<Engine::Image> cupThumbImg, trackThumbImg, trackStyleIcon;
    // The first-playable parts: shown (and the tutorial's hidden) on every populate.
    std::vector<Engine::Ref<Engine::GameObject>> FirstPlayableRoots;
    Engine::Ref<Engine::GameObject> FirstPlayableTutorialRoot;
    // Played on the start tap.
    Engine::Ref<Engine::ParticleEffect> raceButtonParticles;
    // The tiles whose select effect plays on the car tap.
    std::vector<Engine::Ref<UITweenController>> charWrestlerTiles;

    std::vector<CharacterPtr> Characters;
    std::vector<CharacterPtr> Racers;
    MatchMode currentMode = MatchMode::PVE;
    QuestData* currentPvEQuest = nullptr;
    bool okToRace = true;
    int currentPvPOpponentIndex = 0;
    // The PVP opponent the match start names: the match context's PVP opponent, which the PVP
    // hub selects among the opponents the server offered.
    std::string pvpOpponentId;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void OnFocus() override;
    // Leaving the screen drops the racer's kart from the stand.
    void OnLostFocus() override;
    void Back() override;
    void OnShowByOtherScreen() override;

    // Bound to the start button.
    void OnTapStart();
    // The switch-kart control: the roster opens to pick another racer.
    void OnTapCar(int carIndex);
    void OnTapSwitchKarts() { OnTapCar(0); }
    // The upgrade badge's tap: the racer's superstar hub, or back to it when it is under this
    // screen.
    void OnTapUpgrade();
    // The advert button: a watched "PreRace" video starts the race without the costs; one that
    // fails or is closed early gives the button back.
    void ShowAd();
    void OnAdShown(bool watched);
    // The PVP opponent panel pages through the opponents the hub offered (wrapping both ways).
    void OnTapRightPVP();
    void OnTapLeftPVP();
    // Opens the class-advantage chart.
    void OnTapRPS();
    // The store button: the store, empty-handed.
    void OnClickStore();
    // The store through the bottom menu with the push info, or the menu walk without the bottom
    // menu; nothing while the screens are busy or have steps queued.
    static void OpenStore(UIScreen::InfoPtr info);
    // The opponent index a page step (+1 next, -1 previous) gives among count opponents.
    static int PageOpponentIndex(int index, int count, int step);
    // The race entry: the match context gets the player's racer and the first opponent, then the
    // race takes over (and with it the input lock the start tap took).
    // startSent: the pre-match screen sent the start itself, and the race only takes its racers.
    static void GoToBattle(MatchMode matchMode, const std::vector<CharacterPtr>& racers,
                           QFAdsPlacementType adPlacement, InputLock::Scope lock, bool startSent = false);

    // The characters the mode lets the player race with: every owned one in PVE and PVP; in a
    // feud the owned ones that stand in the player's lineups of the current matchup; none else.
    static std::vector<CharacterPtr> GetSelectableCharacterList();
    // The saved selection (owned, or built from its row) when it is a racer; without one, the
    // second selectable character (index 1) when it is a racer; otherwise none.
    static std::shared_ptr<RacingCharacterItem>
    GetCurrentlySelectedCharacterItem(const std::vector<CharacterPtr>* selectableCharacters);
    // The quest's opponents drawn into racers (sized to the quest's racer count, the player's
    // racers first), from the race's own stream for the next race.
    static void FillQuestOpponents(const QuestData& quest, std::vector<CharacterPtr>& racers);
    // The PVP opponent's character as a racer of the opponent's (not owned), at the given AI level
    // (the match's "PVPAILevel" without one); none when its row is unknown.
    static CharacterPtr BuildPVPOpponentRacer(const QFOpponentCharacterData& character);
    static CharacterPtr BuildPVPOpponentRacer(const QFOpponentCharacterData& character, int aiLevel);
    // How many races the front end has entered in this run: the opponents of the next race are
    // drawn from a stream seeded from the run's seed and this number, so a seed replays them.
    static int RacesEntered();

    // What the race asks to be entered, in order: currency and amount (in PVP the tournament's
    // entry cost, when it names a currency row).
    std::vector<std::pair<std::string, int>> RequiredItems() const;
    // The first required item owned below its amount; false when every cost is covered.
    bool FindShortCurrency(std::string& currency, int& amount) const;

private:
    void Populate();
    void FillOpponents(const QuestData& quest);
    static int& racesEntered();
    void UpdateTrackPanel();
    void UpdateOpponentTile(bool forceUpdate);
    void UpdateRacerSlot(int slot, RacingCharacterItem* racer);
    void UpdateRaceCosts();
    void SetAdButtonLive(bool live);
    // Selects the opponent at index + step and shows it, the panel's tweens around the change.
    void PagePVPOpponent(int step);
    void UpdateBadges();
    // The title strip and the mode's currency bar.
    void ShowTitleAndBars();
    // The mode's currency bar alone: the campaign's outside PVP, the tournament's in it.
    void RefreshTopBar();
    // The racer's stars, class icon and portrait in the slot.
    void UpdateRacerLooks(int slot, const RacingCharacterItem* racer);
    void ShowStartError(const char* key, const char* fallback);
    Engine::Routine DelayBeforeRaceStart(QFAdsPlacementType adPlacement);
    // Sends the PVP match start with the UI blocked until its message; the race does not wait.
    void StartPVPMatch();
    // The quest the costs and track panel read: the one pushed, else none.
    const QuestData* CostQuest() const { return currentPvEQuest; }
    bool starting_ = false;
    bool paging_ = false;
    RaceAdverts::Watch adWatch_;
    std::shared_ptr<QFOpponentData> pvpOpponent_;
};
