// The generic post-match screens of the match framework: the victory screen (stars, one loot bag
// per star slot, the first-time and base rewards, the rank XP and the buttons) and the defeat
// screen (the team's tiles, what a PVP loss cost, and the exit, try-again and manage-team roads).
// Each runs one timed sequence under the input lock that waits for the end reply; a refused reply
// ends the wait at once and shows the buttons with the input free.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/StackCountManager.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace Engine {
struct AudioClip;
class Button;
class GameObject;
class Image;
class Sprite;
class TextLabel;
class Transform;
} // namespace Engine
namespace RGlyph {
class OrvRichGlyphLabel;
}
class CharacterItem;
class GameNoticeNode;
class PostMatchDefeatCharacterTileScript;
class PostMatchWarScoreRewardsScript;
class QuestData;
class RewardEntry;
class ItemDataStrings;
class StackBubbleSpawner;

// The base of both screens.
class PostMatchUIScreen : public UIScreen {
public:
    // Set once the deep-link prompt has been shown.
    bool mExitTriggeredByDeepLink = false;

    // A link that opened the app during the match asks, once, whether to leave for it.
    void Update() override;
};

// One star of the rating: won or lost once the sequence reaches it.
class PostMatchVictoryStarScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> wonArt, lostArt, flashArt;
    Engine::Ref<UITweenController> ShowWinStarTween, ShowLoseStarTween, ShowRewardFlashTween;
    enum class Shown { None, Won, Lost };
    Shown shown = Shown::None;

    void ShowWinStar();
    void ShowLoseStar();
    void ShowRewardFlash();
    // A star stays on its anchor whatever its tweens do.
    void Update() override;
};

// One loot bag: open when its star was earned, else locked and for sale.
class PostMatchVictoryStarLootScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> val_UnopenedImage, val_OpenedImage;
    // The closed and open art of each bag, by the bag's index (the better bags further on).
    std::vector<std::shared_ptr<Engine::Sprite>> openedImageSprites, unopenedImageSprites;
    Engine::Ref<Engine::GameObject> rewardAttachPoint, lockedArt;
    Engine::Ref<Engine::Button> unlockButton, gachaInfoButton;
    // The price's currency icon beside its text; hidden while the currency has no art.
    Engine::Ref<Engine::Image> val_UnlockCurrencyIcon;
    Engine::Ref<Engine::TextLabel> val_UnlockCost;
    // A price button's own art, when the layout gives the bag one: it takes the icon and price.
    Engine::Ref<UIButtonArt> unlockButtonArt;
    Engine::Ref<UITweenController> ShowSetupTween, ShowOpenBoxTween, ShowLockedTween, ShowUnlockButtonTween,
        ShowUnlockForOpenTween;
    bool isLocked = false;
    int lootIndex = 0;
    std::shared_ptr<ItemDataStrings> unlockCurrency;
    // The reward whose tile the bag shows last: the won one, then the bought one.
    std::shared_ptr<RewardEntry> shownReward;
    // A purchase is on its way to the server: further taps do nothing until it is answered.
    bool purchaseInFlight = false;
    int shakeCount = 0;

    void Populate(int index, std::shared_ptr<RewardEntry> reward, std::shared_ptr<ItemDataStrings> currency,
                  bool locked, bool showAsPercentBoost);
    void ShowUnlockButtonIfLocked();
    void UpdateUnlockButtonIfLocked();
    void ShowWonLoot();
    void ShowLostLoot();
    void OnClickUnlockButton();
    void OnClickDropRates();
    // The purchase's answer: on success the bag opens with the reply's first reward.
    void UnlockPurchaseCallback(bool success);

private:
    void PayToOpenConfirmed();
    void PlaceReward(const std::shared_ptr<RewardEntry>& reward, bool percent);
    void ShowPrice(bool asFraction);
    Engine::Routine LootShakingCo();
    Engine::Routine UnlockAndShowRewardCo();
    Engine::RoutineHandle shaking_, unlocking_;
    bool showAsPercent_ = false;
};

// One reward of the reward grid, hidden until the sequence reveals it.
class PostMatchRewardHolderScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> rewardAttachPoint, guaranteedHighlight, guaranteedHolder, headerHolder;
    Engine::Ref<Engine::TextLabel> val_RewardHeader, val_GuaranteedItemName;
    Engine::Ref<UITweenController> RevealTween, InstantShowTween;
    std::shared_ptr<RewardEntry> reward;
    bool revealed = false;

    void Populate(std::shared_ptr<RewardEntry> entry, bool startHidden, bool isGuaranteedReward);
    void RevealReward(bool instant);
};

// The layout's slots for the summaries of a road, versus, blitz or feud win. The screen's
// sequence does not fill them; they stay hidden in the layout.
class PostMatchSummaryVictory : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> roadVictorySpeechBubble, roadVictoryNames, roadVictoryTaglines;
    Engine::Ref<Engine::TextLabel> vsVictorySSOppName, vsVictorySSOppNoteriety, vsVictorySSWinStreak,
        vsVictorySSNoteriety, vsVictorySSFame;
    Engine::Ref<Engine::TextLabel> blitzVictoryNextUpName, blitzVictoryNextUpTagline,
        blitzVictoryNextFightNumber;
    Engine::Ref<Engine::GameObject> nextBlitzPrizeSpawnPoint;
    Engine::Ref<Engine::TextLabel> feudOppName;
    Engine::Ref<Engine::Image> feudOppFactionLogo;
    Engine::Ref<Engine::TextLabel> feudOppWarScore, feudAllyName;
    Engine::Ref<Engine::Image> feudAllyFactionLogo;
    Engine::Ref<Engine::TextLabel> feudAllyWarScore;
    Engine::Ref<UITweenController> summaryRoadShowTween, summaryVSOppInfoShowTween, summaryVSOppInfoHideTween,
        summaryVSNextInfoShowTween, summaryBlitzShowTween, summaryFeudOppInfoShowTween,
        summaryFeudOppInfoHideTween, summaryFeudAllyInfoShowTween;
};

class PostMatchVictoryController : public PostMatchUIScreen {
public:
    static constexpr const char* PREFAB_NAME = "battle_postmatch_victory";
    static constexpr const char* kTemplatePath = "UI/Battle/PostMatch/Victory";
    static constexpr const char* kBagTemplatePath = "UI/Battle/PostMatch/LootBag";
    static constexpr const char* kRewardTemplatePath = "UI/Battle/PostMatch/RewardHolder";
    static constexpr const char* kStarTemplatePath = "UI/Battle/PostMatch/Star";
    static constexpr const char* kBackgroundPath = "UI/Backgrounds/BG_PostMatchVictory";
    // The badge kinds counted on the "to base" button: what waits in the front end.
    static constexpr int TO_BASE_FLAGS =
        int(StackCountType::Stack_Roster) | int(StackCountType::Stack_Loot) | int(StackCountType::Stack_AllianceChat) |
        int(StackCountType::Stack_Missions) | int(StackCountType::Stack_MailRewards) |
        int(StackCountType::Stack_MailMessages) | int(StackCountType::Stack_AllianceHelp) |
        int(StackCountType::Stack_JobHouseBuild);
    // The badge kinds counted on the continue button.
    static constexpr int CONTINUE_FLAGS = int(StackCountType::Stack_PVP);

    Engine::Ref<Engine::Image> ODLBackground;
    Engine::Ref<Engine::TextLabel> val_NodeTitle, val_NodeSubTitle;
    std::vector<Engine::Ref<Engine::GameObject>> star_AttachPoints, starLoot_AttachPoints;
    std::vector<Engine::Ref<PostMatchVictoryStarScript>> starScripts;
    std::vector<Engine::Ref<PostMatchVictoryStarLootScript>> starLootScripts;
    Engine::Ref<Engine::GameObject> standardRewards_Root, warscoreRewards_Root, reward_Grid,
        guaranteedAttachPoint, guaranteedMoveTarget;
    Engine::Ref<Engine::TextLabel> val_XP;
    // The rank level record writes the rank into a rich label and its progress into a fill image.
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_Rank;
    Engine::Ref<Engine::Image> val_XPFill;
    Engine::Ref<Engine::GameObject> CurrencyCounterTopBar, CurrencyCounterHC;
    Engine::Ref<Engine::TextLabel> val_CurrencyHC;
    // The premium-currency total's tool tip, and the rank XP's.
    UIToolTipController::ConfigPtr TotalHCTipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::Ref<Engine::GameObject> TotalSCTipTarget, TotalHCTipTarget;
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::Ref<Engine::GameObject> toolTipRoot;
    Engine::Ref<StackBubbleSpawner> ToBaseButtonStackSpawner, ContinueButtonStackSpawner;
    Engine::Ref<Engine::GameObject> storageFull_Root;
    Engine::Ref<Engine::TextLabel> val_StorageFull;
    Engine::Ref<Engine::GameObject> toBaseButton_Root, buttons_Root, victory_Root, bags_Root, rewards_Root;
    Engine::Ref<PostMatchWarScoreRewardsScript> warsScoreRewards;
    // The sequence's animations; each may be absent.
    Engine::Ref<UITweenController> ResetTween, ShowBackgroundTween, ShowVictoryTween, ShowLootBagsTween,
        ShowGuaranteedTween, MoveGuaranteedTween, ShowRewardsTween, ShowButtonsTween, RevealXPTween;
    std::shared_ptr<Engine::AudioClip> XPSound, XPLightSound;
    bool hasWonGuaranteedReward = false;
    bool isShowingCurrencyCounterHC = false;
    // The sequence has ended on the buttons.
    bool buttonsShown = false;
    // The XP bar's shown value, which rises to the rank XP.
    double animatedXP = 0;

    static void StartPostMatch();
    static void RegisterTemplate();

    void Setup() override {}
    // The two buttons' badges follow the front end's counts while the screen lives.
    void Start() override;
    void OnDestroy() override;
    Engine::Routine PushRoutine(InfoPtr info) override;

    void OnClickExit();
    void OnClickToBase();
    void OnClickTotalHC();
    void OnClickXP();
    void ShowBuiltInMainCurrencyCounters(bool showHC);
    void RefreshBuiltInMainCurrencyCounters() { ShowBuiltInMainCurrencyCounters(isShowingCurrencyCounterHC); }

    // The open victory screen, if any.
    static PostMatchVictoryController* Open();

    // Waits while the rank-up notice is being presented: until its screen has opened and closed,
    // or at once when the notice ends without opening one (refused, or a rank shown before).
    static Engine::Routine WaitForRankUpScreen(std::shared_ptr<GameNoticeNode> notice);

private:
    void Populate();
    void InitializeScreen();
    void PopulateXPBar();
    void PopulateGuaranteedRewards();
    void PopulateStorageFullWarning();
    void PopulateActionButtons();
    void PopulateWarScoreRewards();
    void ShowButtons();
    bool TryShowLevelUpPopup();
    void OnToBaseCount(int count);
    void OnContinueCount(int count);
    bool countingBadges_ = false;
    Engine::Routine VictorySequence();
    Engine::Routine XPBarRoutine();
    Engine::Routine RankUpRoutine();
    Engine::RoutineHandle victorySequenceCo_;
    std::vector<Engine::Ref<PostMatchRewardHolderScript>> guaranteedCopies_;
};

// One PVP prize currency the loss cost.
class PostMatchDefeatStatLossTileScript : public Engine::Behaviour {
public:
    // The currency's icon, loaded on demand; hidden while the currency has no art.
    Engine::Ref<Engine::Image> val_StatLossIcon;
    Engine::Ref<Engine::TextLabel> val_StatLossName, val_StatLossQty;
    void Populate(const RewardEntry& reward);
};

// A tip panel of the defeat screen: an icon, up to two prompts, a fight count and an attached
// reward. Its buttons have nothing to do yet.
class PostMatchDefeatTip : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> TipIcon;
    Engine::Ref<Engine::TextLabel> Val_Prompt, Val_Prompt2, Val_FightCount;
    Engine::Ref<Engine::GameObject> RewardTarget;
    Engine::Ref<UITweenController> ShowTween, PulseIconTween;

    // Empty texts and a missing sprite leave what the panel shows; the reward moves under
    // RewardTarget.
    void Populate(std::shared_ptr<Engine::Sprite> iconSprite, const std::string& promptText,
                  const std::string& fightCountText, Engine::GameObject* attachedReward,
                  const std::string& promptText2);
    void OnClickLevelUp() {}
    void OnClickRequestHelp() {}
    void OnClickUsePosters() {}
};

// The layout's slots for the summaries of a road, versus, blitz or feud loss. The screen's
// sequence does not fill them; they stay hidden in the layout.
class PostMatchSummaryDefeat : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> roadDefeatSpeechBubble, healthPackCounter;
    Engine::Ref<Engine::TextLabel> vsDefeatOppName, vsDefeatNotorietyLoss, vsDefeatNotoriety;
    Engine::Ref<Engine::TextLabel> blitzDefeatRewardName;
    Engine::Ref<Engine::GameObject> blitzDefeatRewardSpawnPoint;
    Engine::Ref<Engine::TextLabel> feudDefeatWarScoreDelta, feudDefeatWarScore, feudAllyNameDefeat;
    Engine::Ref<Engine::Image> feudAllyFactionLogoDefeat;
    Engine::Ref<Engine::TextLabel> feudOppNameDefeat;
    Engine::Ref<Engine::Image> feudOppFactionLogoDefeat;
    Engine::Ref<Engine::TextLabel> feudOppDefeatWarScore, quoteTip;
    Engine::Ref<UITweenController> defeatRoadShowTween, defeatVSShowTween, defeatBlitzShowTween,
        defeatFeudShowTween, defeatFeudShowNoWarScoreTween;
};

class PostMatchDefeatController : public PostMatchUIScreen {
public:
    static constexpr const char* PREFAB_NAME = "battle_postmatch_defeat";
    static constexpr const char* kTemplatePath = "UI/Battle/PostMatch/Defeat";
    static constexpr const char* kCharacterTemplatePath = "UI/Battle/PostMatch/DefeatCharacter";
    static constexpr const char* kStatLossTemplatePath = "UI/Battle/PostMatch/StatLoss";
    static constexpr const char* kBackgroundPath = "UI/Backgrounds/BG_PostMatchDefeat";

    Engine::Ref<Engine::Image> ODLBackground;
    Engine::Ref<Engine::TextLabel> val_NodeTitle, val_NodeSubTitle, val_DefeatTitle, val_DefeatMessage,
        val_StatLossTitle;
    Engine::Ref<Engine::GameObject> character_Grid, statLoss_Grid, warscoreRewards_Root, buttons_Root;
    Engine::Ref<PostMatchWarScoreRewardsScript> warsScoreRewards;
    std::vector<Engine::Ref<PostMatchDefeatCharacterTileScript>> charTiles;
    // The sequence's animations; each may be absent.
    Engine::Ref<UITweenController> ResetTween, ShowBackgroundTween, ShowNodeInfoTween, ShowCharactersTween,
        ShowStatLossTween, ShowWarScoreRewardsTween, ShowButtonsTween;
    bool isModePVP = false, isModeFF = false;
    bool buttonsShown = false;

    static void StartPostMatch();
    static void RegisterTemplate();

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Back() override {}

    void OnTapExit();
    void OnTapTryAgain();
    void OnTapManageTeam();

    static PostMatchDefeatController* Open();

private:
    void InitializeScreen();
    void PopulateCharacters();
    void PopulatePVPStatLoss();
    void PopulateWarScoreRewards();
    void Leave(const char* why);
    Engine::Routine DefeatSequence();
    Engine::RoutineHandle defeatSequenceCo_;
};

namespace PostMatchScreens {
// Loads a screen's background on demand, fading it in.
void LoadBackground(const Engine::Ref<Engine::Image>& image, const char* path);
// Plays a tween when there is one.
void Play(const Engine::Ref<UITweenController>& tween);
// Waits frame by frame until none of the tween's parts plays.
Engine::Routine WhilePlaying(Engine::Ref<UITweenController> tween);
// The templates of both screens and their parts.
void RegisterTemplates();
// Places the active children of a row side by side, step apart, centred.
void LayOutRow(Engine::Transform* row, float step);
} // namespace PostMatchScreens
