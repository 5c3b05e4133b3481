// The Fight Club lineup screen of a Fight Card, "frontEnd_fight_card_hub", opened with the card
// under "FightCard": three buckets of slot tiles, the talent and the tier it earns, the free plays
// and tickets, auto-fill, the join (with the heal check first), and for a joined card quit and
// continue. The card's time running out on a joined card goes home and shows its results.
// The same screen, as "frontEnd_factionfeud_fightcard" with a feud under "FactionFeud", shows one
// feud member's teams (team b in bucket b): the player's own editable and saved to the feud until
// matchmaking, anyone else's read-only.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/GemType.h"
#include "core/features/MenuType.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMemberTileScript.h"
#include "fightcard/FightClubLineup.h"
#include "fightcard/FightClubWrestlerSlot.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Button;
class Image;
class GameObject;
class RectTransform;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class FightCard;
class RewardEntry;
class FightCardCharacterTileScript;
class FightCardTierData;
class UIButtonArt;
class UITweenController;

class FightClubController : public UIScreen {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;
    static constexpr const char* PREFAB_NAME = "frontEnd_fight_card_hub";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/FightCard/FightClub";
    static constexpr const char* kFightCardKey = "FightCard";
    static constexpr const char* FEUD_PREFAB_NAME = "frontEnd_factionfeud_fightcard";
    static constexpr const char* kFeudKey = "FactionFeud";
    static constexpr const char* kFeudMemberKey = "FactionFeudMember";
    static constexpr const char* kFeudWarScoreKey = "FactionFeudMemberWarScore";

    // ---- state -----------------------------------------------------------------------------------
    FightClubLineup mBucketData;
    std::vector<Engine::Ref<FightCardCharacterTileScript>> mWrestlerBladeScripts;
    std::vector<CharacterPtr> mWrestlers;
    std::shared_ptr<FightCard> currentFightCard;
    int mCurrentTier = 1;
    int lastKnownTalent = 0;
    bool changesMade = false;
    // The feud lineup's save went out on this visit.
    bool feudSaveSent = false;
    bool isAutofill = false;
    bool isFreePlayAvailable = false;
    bool isLeaveAlreadyConfirmed = false;
    bool navAway = false;
    bool isViewOnly = false;
    int mRewardCurrentUnlockedIndex = 0;
    // The screen's automatic-tween setting when it opened; every focus puts it back.
    bool mLastTweenAutomatically = true;
    // The reward tiles are redrawn on the next focus (back from the card's race).
    bool mRewardRefreshOnFocus = false;
    // A confirmed leave for home goes on the next focus.
    bool mCloseOnFocus = false;

    // The card's or the feud's colours.
    FightClubTheme theme;
    // The card's hub art, in colour and desaturated.
    Engine::Ref<Engine::Image> logoImage, desaturatedLogoImage;
    // Two texture names are the same when the shorter is the end of the longer.
    static bool SameTextureName(const std::string& a, const std::string& b);
    // Loads art into the logo (and its desaturated copy) unless it already shows it; no art
    // hides them.
    void ShowLogoArt(const std::string& art);
    // The feud's background art on the buckets' two edges.
    std::array<Engine::Ref<Engine::Image>, 2> bucketEdgeImages;
    void ShowBucketEdgeArt(const std::string& art);
    std::vector<Engine::Ref<Engine::Image>> backgroundImages;
    std::vector<Engine::Ref<Engine::TextLabel>> accentTexts;
    std::vector<Engine::Ref<Engine::Image>> accentImages;
    // The card's banner, loaded once when the screen is made.
    static constexpr const char* kBannerTexture = "UI/Misc/FightCard_Banner";
    Engine::Ref<Engine::Image> bannerImage;
    // The tier's ticket currency beside the owned count.
    Engine::Ref<Engine::Image> ticketIcon;
    // The price lines of the paid and the free join buttons.
    Engine::Ref<UIButtonArt> joinButtonArt, freeJoinButtonArt;
    // The talent bar drawn back to nothing on opening, and revealed once the screen is shown.
    Engine::Ref<UITweenController> resetSliderTween, revealSliderTween;
    // A colour at the value the lineup's accents (0.9) and backgrounds (0.1) are drawn at.
    static Engine::Color GetFightCardAccentColor(Engine::Color c);
    static Engine::Color GetFightCardBackgroundColor(Engine::Color c);

    // ---- feud mode -------------------------------------------------------------------------------
    std::shared_ptr<FactionFeudData> currentFactionFeud;
    FactionFeudManager::State lastKnownState = FactionFeudManager::State::Inactive;
    std::string ffMemberId;
    bool ffMemberIsPlayer = false;
    // The member's teams, copied: editing them leaves the feud's records alone until a save.
    std::vector<FeudLineup> ffWrestlerTeams;
    std::string cardTitleString;
    bool isWarInProgress = false;
    bool IsFeudMode() const { return currentFactionFeud != nullptr; }

    // ---- layout ----------------------------------------------------------------------------------
    Engine::Ref<Engine::TextLabel> val_Timer, val_TotalTalent, val_TierName, val_MinTalent, val_MaxTalent, val_NextTier,
        val_Status, val_HeadCount, val_FreePlays, val_Tickets, val_MatchesWon;
    std::array<Engine::Ref<Engine::TextLabel>, FightClubLineup::kBuckets> bucketNameTexts, fillBonusTexts;
    // Each bucket's fill-bonus line sits in a group shown only while its template names a bonus.
    std::array<Engine::Ref<Engine::GameObject>, FightClubLineup::kBuckets> fillBonusEnabledObjects;
    std::array<Engine::Ref<Engine::Transform>, FightClubLineup::kBuckets> bladeGrids;
    Engine::Ref<Engine::GameObject> joinGroup, freePlayGroup, ticketGroup;
    Engine::Ref<Engine::Button> joinButton, freeJoinButton, quitButton, continueButton, autoFillButton;
    // A card's own objects and a feud's: one group shows, the other hides.
    Engine::Ref<Engine::GameObject> cardGroup, feudGroup, feudSetupHeader, feudBattleHeader;
    Engine::Ref<Engine::TextLabel> val_FeudTimerLabel, val_FeudTimer, val_MemberName, val_WarScore, val_CardTitle,
        val_CurrentMultiplier, val_NextMultiplier, val_FeudPower, val_NextPower, val_FleetMultiplier;
    Engine::Ref<Engine::Button> saveButton;
    // The member whose lineup is shown, with the war score the feud screens passed.
    Engine::Ref<FactionFeudMemberTileScript> feudMemberTile;
    // Builds that tile under parent.
    static FactionFeudMemberTileScript* BuildFeudMemberTile(Engine::Transform* parent, Engine::Vector2 center,
                                                            Engine::Vector2 size);
    // The reward the lineup's tier earns and the next tier's; the tool tip's anchor.
    Engine::Ref<Engine::Transform> currentRewardParent, nextRewardParent;
    Engine::Ref<Engine::GameObject> nextRewardLabel, toolTipAnchor;
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();
    // The league's stars towards the card's simulation, the sims on offer, and the button once
    // every star is earned.
    Engine::Ref<Engine::GameObject> simEventProgressGroup, simsAvailableGroup;
    Engine::Ref<Engine::TextLabel> val_SimEventProgress, val_SimsAvailable;
    Engine::Ref<Engine::Button> simEventButton;
    // The talent bar: a horizontal fill and a marker between two limit markers.
    Engine::Ref<Engine::GameObject> talentBar;
    Engine::Ref<Engine::Image> progressFill;
    Engine::Ref<Engine::RectTransform> talentMarker, leftLimitMarker, rightLimitMarker;
    // The lineup's racers by class: Black, Purple, Green, Red, Blue, Yellow.
    std::vector<Engine::Ref<Engine::TextLabel>> ownClassTexts;
    // The card's opponents by class, in the same order; counted only with exactly six texts.
    std::vector<Engine::Ref<Engine::TextLabel>> oppClassTexts;
    // The compact layout (only the middle bucket has slots): these hide, these show, and the
    // middle bucket's objects move up to the first row.
    bool isMiniBlitz = false;
    std::vector<Engine::Ref<Engine::GameObject>> compactHideObjects, compactShowObjects;
    // Slides the middle bucket up to the first row for a compact lineup.
    Engine::Ref<UITweenController> compactLayoutTween;
    // Each bucket's objects (name, fill bonus, grid), moved as one by the compact layout.
    std::array<Engine::Ref<Engine::RectTransform>, FightClubLineup::kBuckets> bucketContainers;

    // Pushes the lineup screen for the card; nothing without a screen manager.
    static void PushFightClub(const std::shared_ptr<FightCard>& card);
    // Pushes one member's feud lineup; nothing without a screen manager.
    static void PushFeudLineup(const std::shared_ptr<FactionFeudData>& feud, const FactionFeudMember& member,
                               int warScore);
    static void RegisterTemplate();

    // Loads the banner.
    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void OnFocus() override;
    void PostPush() override;
    // Once the screen is shown: the buckets again and the talent bar's reveal.
    void PostTween() override;
    void Back() override;
    void OnDestroy() override;

    // ---- lineup ----------------------------------------------------------------------------------
    void PopulateBlades();
    // Every filled tile shows the player's current instance of its superstar, or nothing once
    // the player no longer owns it.
    void RefreshAllTiles();
    // The first slot holding a character of the group; -1 when none does.
    int GetSlotIndexByWrestlerGroup(const std::string& group) const;
    void UpdateBuckets();
    // The next return to the top keeps the buckets as they are (a popup over the lineup asks it).
    bool isPreventUpdateBuckets = false;
    void preventUpdateBuckets() { isPreventUpdateBuckets = true; }
    int GetCurrentTotalTalent() const;
    int CurrentRewardTier() const { return mCurrentTier; }
    // An owned character changed: the first tile holding its superstar shows the new record.
    void OnWrestlerUpdated(CharacterItem* changed);
    // Every owned character was reloaded: each tile shows the player's record of its character,
    // or none once it is no longer owned.
    void OnWrestlerGetAll();
    // The opponents of every match of the card's league, counted by class.
    void UpdateOppClassCount();
    // The opponents' class counts (Black, Purple, Green, Red, Blue, Yellow) of the league's matches.
    static std::array<int, 6> OpponentClassCounts(const FightCard& card);
    // Applies or lifts the compact layout.
    void ApplyCompactLayout(bool compact);
    // Rewrites every bucket's fill-bonus line from its template, in either mode.
    void RefreshFillBonusLines();
    // The owned characters and the superstars a held poster can recruit.
    static std::vector<CharacterPtr> GetWrestlerListForEntry();
    std::vector<std::string> GetSelectedWrestlerIdList() const;
    // One id per slot ("" for an empty one); the placed characters; the filled count.
    int GetWrestlerIdsFromBlades(std::vector<std::string>& ids, std::vector<CharacterPtr>& wrestlers) const;
    // Writes one slot of the card's lineup (the card keeps it for the next rebuild).
    void PlaceInLineup(int slot, const CharacterPtr& character);
    int FilledCount() const;
    int RequiredCount() const;

    // ---- buttons ---------------------------------------------------------------------------------
    void OnClickJoin();
    void OnClickAutofill();
    void AutoFillCard();
    void OnClickQuit();
    void OnClickContinue();
    void OnClickViewRewards();
    // The rewards screen at a given tier and match (deep links).
    void OpenRewardsPopup(int tier, int questIndex);
    bool IsAutofill() const { return isAutofill; }
    void SetAutofill(bool value) { isAutofill = value; }
    void OnClickHelp();
    // The card's tutorial, once: with its block not yet complete, the block is recorded as
    // played and the rules open; true when it showed them.
    bool StartFightCardTutorial();
    static constexpr const char* kTutorialBlock = "FightCard";
    void OnClickTicketHelp();
    // The ticket help's text for the card: free plays, the restoring generic ticket, or a
    // premium ticket; secondsToRestore is the wait for the generic tickets to come back.
    static std::string TicketHelpText(const FightCard& card, long long secondsToRestore);
    // The reward a tier earns: the first reward of the last match of the first row of that tier.
    static std::shared_ptr<RewardEntry> TierReward(const std::vector<FightCardTierData*>& tiers, int tier);
    void RefreshReward();
    // What the sim-event objects show for the league's stars earned of total and its sim count.
    struct SimEventView {
        bool progress = false;
        bool button = false;
        bool sims = false;
    };
    static SimEventView SimEventState(int earned, int total, int sims);
    // How far total lies through the tier row, 0..1.
    static float TierProgress(const FightCardTierData& row, int total);
    // The talent bar's fill and marker at f (0 to 1) of the way.
    void ShowTalentProgress(float f);
    // The count index of a class (Black 0, Purple 1, Green 2, Red 3, Blue 4, Yellow 5); -1 for
    // any other gem.
    static int ClassIndex(GemType gem);
    void OnSimEventClicked();
    void OnClickLeave(bool isHomeButton);
    // A menu change asked for while this screen is open. A leave that needs the player's word
    // opens its confirmation and answers true: the change waits as the post-leave action. A leave
    // at once is marked confirmed and answers false: the change itself takes the screen down.
    bool CheckAndShowWarning(bool isHomeButton);
    // Leaving asks the player first (a card or feud whose lineup was set to be left, not read-only).
    bool LeaveNeedsConfirmation() const;

    // What runs once a lineup screen has been left, instead of going home or back: one
    // registration shared by every lineup screen, cleared after it ran or by a popup's close.
    using PostLeaveAction = std::function<void(MenuType, const InfoPtr&)>;
    static PostLeaveAction& onPostLeaveActionWithType();
    static MenuType& postLeaveActionType();
    static InfoPtr& postLeaveActionScreenInfo();
    static void ResetPostLeaveActions();
    // The requirement notice's loot button: leave (asking first) and open the loot menu.
    static void LeaveForLoot();
    // The join popup's word that the server took the join.
    void OnJoinCallback();
    // The join asked again once this screen is on top and the screens are still (after a heal,
    // whose popup may still be closing).
    void JoinWhenOnTop();
    bool canEnterMap() const;
    // The heal popup for one character about to be placed in tile.
    void OpenHealthModal(const CharacterPtr& character, FightCardCharacterTileScript* tile);

    // The packs and hard currency the lineup's heal takes: packs counted towards full HP until
    // the owned ones run out, hard currency for the rest. needs[i] is character i's packs to full
    // HP; cashFor(i, packs) the hard currency for character i healed with that many owned packs.
    struct HealPlan {
        int packs = 0;
        int cash = 0;
    };
    static HealPlan PlanLineupHeal(int owned, const std::vector<int>& needs,
                                   const std::function<int(std::size_t, int)>& cashFor);

    // ---- feud mode -------------------------------------------------------------------------------
    void InitFactionFeudButtons();
    // The feud manager reloaded the feud: the buttons again, or closed once the phase moved on.
    void RedrawFactionFeudData();
    void UpdateFeudMultipliers(int power);
    // The player is a member of the pending matchup (of the current one while searching).
    bool CheckIfJoined() const;
    void OnClickSave();
    // Sends the feud manager's roster for the player (blocking till its reply); false when there
    // was nothing to send it with.
    bool SavePlayerRoster();
    // Sets the feud buttons up again one frame on, once the tap has been handled.
    void OnClickSelect();
    void OnClickHelpFeud();
    void OnClickFeudHelp();
    void OnClaimCallback(bool success) {
        if (success) {
            InitFactionFeudButtons();
        }
    }
    const std::string& GetCardTitle() const { return cardTitleString; }
    bool TilesClickable() const;
    // The feud timer's label and seconds for the seconds to the feud's start and end.
    struct FeudTimerText {
        std::string label;
        int seconds = 0;
    };
    static FeudTimerText FeudTimer(double toStart, double toEnd);

private:
    void OpenFeudMode(const ScreenInfo& info);
    void FeudTimerTick(bool first);
    Engine::Routine UpdateFeudTimerCo();
    void OnConfirmLeaveClose(bool goHome, bool quitting);
    // The leave confirmation's answer when it was asked for home.
    void OnConfirmLeaveHomeButton();
    // A screen over the lineup that the bottom menu's home takes down itself.
    static bool HomeMenuOwnsTheStack();
    void UpdateJoinedButtons();
    void UpdateFreePlays();
    // The ticket icon and the paid join button's price: the tier's ticket currency and cost.
    void UpdateTicketPrices();
    void RefreshTicketCount();
    void UpdateTierCount(const FightCardTierData* row);
    void UpdateSimEvent(bool enough);
    void OpenHealthAllModal(const std::vector<CharacterPtr>& wrestlers);
    void PushJoinConfirm();
    void SetInputLock(bool locked);
    Engine::Routine DoFightCardUpdate();
    Engine::Routine CommitAutoFillScratchpad();
    Engine::Routine AfterJoin();
    Engine::Routine JoinOnTop();
    Engine::Routine OpenHealthModalOnTop(CharacterPtr character,
                                         Engine::Ref<FightCardCharacterTileScript> tile);
    Engine::RoutineHandle timerCo_, autoFillCo_, feudTimerCo_;
    bool mIsInputLock = false;
    int loggedTier_ = -1;
    int loggedTalent_ = -1;
    int rewardTier_ = -1;
    Engine::SubscriptionToken characterToken_ = 0, allCharactersToken_ = 0, evoToken_ = 0, inventoryToken_ = 0;
    // The character and inventory events, taken while the screen is open.
    void SubscribeCharacters(bool on);
    std::array<Engine::Vector2, FightClubLineup::kBuckets> bucketHomes_{};
    bool bucketHomesKnown_ = false;
    // The art last asked for, so that a redraw does not ask again while it loads or after it failed.
    std::string logoArt_, edgeArt_;
};
