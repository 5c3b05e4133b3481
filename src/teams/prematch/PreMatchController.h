// The pre-match screen "frontEnd_preMatch": the player's team (slots filled from the quest's
// prepared slots, by hand from the character select list or by auto-fill), the opponents, up to
// three consumables, healing the team with health packs, and the start of the match. It opens for
// a campaign quest (PVE) or for a PVP match (offence, defence or revenge); the start hands the
// filled slots and the opponents to the race entry, whose start request carries the consumables.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "characters/model/SortEntry.h"
#include "core/data/GemType.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/input/InputLock.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class TextLabel;
} // namespace Engine
class CharacterItem;
class CharacterSelectController;
class ConsumableTileScript;
class FightCard;
class PreMatchConsumableFlyoutController;
class HealthInfoGroup;
class UIButtonArt;
class UIButtonArtSpawner;
class PreMatchCharacterInfoBar;
class BattleHudCharacterInfoController;
class PreMatchCharacterTileScript;
class PreMatchOpponentTileScript;
class PreMatchWeaponTileScript;
class ItemDataStrings;
class PVPTournamentEntry;
class QFOpponentData;
class QFOpponentCharacterData;
class QuestData;
class WeaponItem;
class WeaponSelectFlyoutController;
class WeaponTileScript;
class WrestlerTileScript;

class PreMatchController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_preMatch";
    // The screen information keys: the match mode, the PVP sub-mode, the quest, its difficulty and
    // a test marker nothing reads.
    static constexpr const char* infoMatchMode = "matchMode";
    static constexpr const char* infoPvpMode = "PvpMode";
    static constexpr const char* infoQuest = "Quest";
    static constexpr const char* infoDiff = "Difficulty";
    static constexpr const char* infoTestData = "TEST_data";
    static constexpr int kMaxSlots = 5;
    static constexpr int kConsumableSlots = 3;
    // Consumables in one row of the flyout.
    static constexpr int kConsumablesPerRow = 5;
    // The enemy summary shows at most this many, the strongest.
    static constexpr int kEnemySummaryTiles = 5;

    enum class PVPSubMode { Offense = 0, Defense = 1, Revenge = 2 };
    // The screen's menu modes (PrematchMenuMode elsewhere). DEFAULT is no layout of its own: set,
    // it picks the mode's main layout (DefaultLayout).
    enum class Layout {
        NONE = 0,
        PVE_MAIN = 1,
        PVP_MAIN = 2,
        ROSTER = 3,
        WEAPONS = 4,
        WEAPONS_COMPARE = 5,
        CONSUMABLES = 6,
        PVP_SET_DEFENSE = 7,
        DEFAULT
    };
    // The blocks the layouts show and hide (WeaponGrid is the part grid, WeaponInfoBar the part
    // info bar, Spacer the spacer).
    enum class Block {
        PveOpponents,
        PvpOpponents,
        SetDefense,
        TeamBar,
        PlayerGrid,
        ConsumableGrid,
        InfoBar,
        RosterFlyout,
        ConsumableFlyout,
        ButtonBar,
        WeaponFlyout,
        WeaponCompare,
        WeaponGrid,
        WeaponInfoBar,
        Spacer,
        Count
    };
    // Whether a layout shows a block; the consumable grid of the PVE layout only once the
    // consumables menu is unlocked.
    static bool BlockInLayout(Block block, Layout layout, bool consumablesUnlocked);
    static constexpr int kBlockCount = int(Block::Count);
    // A block whose visibility changes after the intro takes this long, with input locked.
    static constexpr float kBlockAnimationSeconds = 0.2f;
    using CharacterPtr = std::shared_ptr<CharacterItem>;
    using OpponentPtr = std::shared_ptr<QFOpponentData>;
    // Enemies summed by character over a quest's waves.
    struct EnemyListItem {
        std::string Id;
        int Count = 0;
        int MaxPower = 0;
        int MinPower = 0;
        GemType gemFocus = GemType::None;
        CharacterPtr wrestlerItem;
        std::string iconPath;
    };

    // The faction feud fills these when it opens the screen for a brawl: the teams of the player's
    // feud roster (each a list of characters in roster order) and the opponent teams that can be
    // raced (one record per unclaimed team with an uninjured character, each carrying its
    // characters). Without them a feud match has no team and no opponent.
    static inline std::function<std::vector<std::vector<CharacterPtr>>()> FeudPlayerTeams;
    static inline std::function<std::vector<OpponentPtr>()> FeudOpponents;
    // The feud's claim, given the shown team page's roster index and the opponent record; a claim
    // that goes through calls OnFeudOpponentClaimed, any other answer frees the start.
    static inline std::function<void(int teamIndex, const OpponentPtr& opponent)> FeudStart;
    // What a start needs of the race and of the tutorial, which the game fills: the race takes
    // the match's racers (the player's first, then the opponents) for the battle scene without a
    // start request of its own; the mission tutorial counts a battle; whether the first-run
    // tutorial, and one of its blocks, is complete. Unfilled, a start takes no racers and counts
    // nothing, and the tutorial reads as complete.
    struct StartHooks {
        std::function<void(MatchMode mode, const std::vector<CharacterPtr>& racers)> enterRace;
        std::function<void()> countBattle;
        std::function<bool()> ftueComplete;
        std::function<bool(const std::string& blockId)> blockComplete;
    };
    static StartHooks& Hooks();

    // --- bound in the template ------------------------------------------------------------------
    Engine::Ref<Engine::TextLabel> titleText;
    Engine::Ref<Engine::TextLabel> opponentsText;
    // The enemy summary's tiles, one per kind of opponent.
    std::array<Engine::Ref<PreMatchOpponentTileScript>, kEnemySummaryTiles> opponentTiles;
    // The shown opponent's name and team power.
    Engine::Ref<Engine::TextLabel> pvpOpponentText;
    Engine::Ref<Engine::TextLabel> opponentPowerText;
    Engine::Ref<Engine::TextLabel> playerNameText;
    Engine::Ref<Engine::TextLabel> playerRankText;
    Engine::Ref<Engine::TextLabel> opponentRankText;
    // The rank points a win gives and a loss takes against the shown opponent.
    Engine::Ref<Engine::TextLabel> opponentRankWinText;
    Engine::Ref<Engine::TextLabel> opponentRankLoseText;
    // The shown PVP or feud opponent's racers, one tile each; a tap shows the racer's move.
    std::array<Engine::Ref<PreMatchCharacterTileScript>, kMaxSlots> pvpOppCharacterTiles;
    std::array<Engine::Ref<PreMatchWeaponTileScript>, kMaxSlots> pvpOppWeaponTiles;
    // The moves tool tip an opponent racer's tap opens, and where it places it.
    UIToolTipController::ConfigPtr toolTipConfig;
    Engine::Ref<Engine::GameObject> movesToolTipPrefab;
    // The row of the opponent's racers, and its paging arrows; a row wider than the screen is
    // scaled down to fit while an arrow shows. The player's slots likewise on the feud's pages.
    Engine::Ref<Engine::RectTransform> opponentGrid, playerGrid;
    std::array<Engine::Ref<Engine::GameObject>, 2> opponentArrows;
    // The one-at-a-time opponent (name, power, rank, racers, arrows): in the PVP opponent block in
    // PVP; a feud's main layout is the PVE one, so there it sits in the PVE opponent block.
    Engine::Ref<Engine::GameObject> pvpOpponentSide;
    // Where each slot's part tile stands in the part grid, shown while its slot is.
    std::array<Engine::Ref<Engine::GameObject>, kMaxSlots> partAnchors;
    // Each block's root; the animation scales it and fades its canvas group.
    std::array<Engine::Ref<Engine::GameObject>, kBlockCount> blocks;
    std::array<float, kBlockCount> blockHeights{};
    Engine::Ref<PreMatchCharacterInfoBar> infoBar;
    // The battle info panel, showing the info bar's character in depth.
    Engine::Ref<BattleHudCharacterInfoController> battleInfoPanel;
    Engine::Ref<Engine::GameObject> infoHealRoot;
    // The info bar's health widget: the heal of the character it shows.
    Engine::Ref<HealthInfoGroup> infoHealthGroup;
    Engine::Ref<Engine::GameObject> infoImproveRoot;
    // On the improve button while the info bar's character has something to improve now.
    Engine::Ref<Engine::GameObject> infoImproveBadge;
    Engine::Ref<Engine::GameObject> autoFillRoot;
    // The auto-fill button's art: a utility look once the team has a racer, a progress look while
    // it is empty and filling it is the way on.
    Engine::Ref<UIButtonArtSpawner> autoFillButtonArt;
    Engine::Ref<Engine::GameObject> confirmRoot;
    // Takes the start's place while the part cache holds more parts than it fits: a match could
    // win a part that has no room. A tap opens the cache.
    Engine::Ref<Engine::GameObject> weaponCacheFullRoot;
    Engine::Ref<Engine::GameObject> cooldownRoot;
    Engine::Ref<Engine::TextLabel> cooldownText;
    // The price of clearing the cooldown: the entry currency's icon and its cost against the balance.
    Engine::Ref<UIButtonArt> cooldownPriceArt;
    Engine::Ref<Engine::GameObject> spendRoot;
    Engine::Ref<Engine::TextLabel> spendPriceText;
    // The PVP entry's price on the spend button: the currency's icon and the cost against the balance.
    Engine::Ref<UIButtonArt> spendPriceArt;
    // The spend art's spawner: a quest's required items go through it, one price a currency.
    Engine::Ref<UIButtonArtSpawner> spendPriceArtSpawner;
    // When the first missing entry currency that regenerates has its next step.
    Engine::Ref<Engine::TextLabel> spendRefillTimerText;
    // The currencies are fetched once, the first time the refill timer shows.
    bool hasForceRefreshedCurrencies = false;
    Engine::Ref<Engine::GameObject> teamPagingRoot;
    Engine::Ref<Engine::TextLabel> playerPowerText;
    Engine::Ref<Engine::TextLabel> infoText;
    std::array<Engine::Ref<Engine::GameObject>, kMaxSlots> slotRoots;
    // One character tile per slot; a tap selects the slot.
    std::array<Engine::Ref<PreMatchCharacterTileScript>, kMaxSlots> playerCharacterTiles;
    std::array<Engine::Ref<HealthInfoGroup>, kMaxSlots> slotHealth;
    // The engine part under each slot; a tap opens the part flyout for the slot.
    std::array<Engine::Ref<PreMatchWeaponTileScript>, kMaxSlots> slotWeaponTiles;
    // The part flyout: the selector's grid of the character's class, the equipped part's name and
    // effects, and the prompt shown while the slot has only its stock part.
    Engine::Ref<WeaponSelectFlyoutController> weaponSelector;
    Engine::Ref<Engine::TextLabel> weaponNameText;
    Engine::Ref<Engine::TextLabel> weaponEffectsText;
    Engine::Ref<Engine::GameObject> weaponPromptRoot;
    // The comparison: the current part on the left, the picked one on the right.
    Engine::Ref<Engine::Transform> compareLeftRoot, compareRightRoot;
    Engine::Ref<Engine::TextLabel> compareLeftName, compareLeftEffects, compareRightName, compareRightEffects;
    Engine::Ref<Engine::GameObject> comparePromptRoot, compareHighlight;
    // The three battle slots' consumable tiles, made on first use under their anchors; a tap opens
    // the consumable flyout. The flyout's own slot tiles cover them while it is open.
    std::array<Engine::Ref<ConsumableTileScript>, kConsumableSlots> EquippedConsumableTiles;
    std::array<Engine::Ref<Engine::Transform>, kConsumableSlots> consumableSlotAnchors;
    Engine::Ref<Engine::GameObject> consumableSlotsRoot;
    Engine::Ref<Engine::GameObject> consumableTileTemplate;
    Engine::Ref<Engine::GameObject> consumablesButtonRoot;
    Engine::Ref<Engine::Button> battleButton;
    Engine::Ref<Engine::GameObject> healAllRoot;
    Engine::Ref<Engine::TextLabel> healAllLabel;
    // The repair kits a full heal of the team takes, under the button.
    Engine::Ref<Engine::TextLabel> healAllPacksText;
    Engine::Ref<Engine::GameObject> dropRoot;
    Engine::Ref<Engine::GameObject> rosterFlyout;
    Engine::Ref<CharacterSelectController> selector;
    // The roster flyout's switch between all racers and those with a limited-time boost now; it
    // shows only while some selectable racer has one.
    Engine::Ref<Engine::GameObject> boostToggleRoot;
    Engine::Ref<Engine::GameObject> boostToggleMark;
    Engine::Ref<Engine::GameObject> consumableFlyout;
    Engine::Ref<PreMatchConsumableFlyoutController> consumableFlyoutController;

    // --- state ------------------------------------------------------------------------------------
    MatchMode currentMode = MatchMode::PVE;
    PVPSubMode pvpSubMode = PVPSubMode::Offense;
    QuestData* currentQuest = nullptr;
    // The difficulty being prepared: the "Difficulty" information, else the quest's own.
    int currentDifficulty = 0;
    // The card of a fight-card league's quest: its lineup races, against its standing opponents.
    std::shared_ptr<FightCard> currentFightCard;
    int playerTeamSize = 1;
    int opponentCount = 1;
    // False for a quest whose team size cannot be shown (below 1 or above 5): nothing starts.
    bool teamSizeValid = true;
    // The last slot selected (-1 before the first); a deselection keeps it and clears slotSelected.
    int selectedPlayerSlotIndex = -1;
    bool slotSelected = false;
    // The selected player slot, -1 while none is.
    int currentSlotIndex() const { return slotSelected ? selectedPlayerSlotIndex : -1; }
    // The character the info bar shows.
    CharacterPtr currentPlayerCharacter;
    std::string backgroundPath;
    bool introComplete = false;
    bool isPostTween = false;
    // The shown opponent (PVP offence and feud) and the shown feud team page.
    int mCurOpponentIndex = 0;
    int mCurPlayerTeamIndex = 0;
    std::vector<std::vector<CharacterPtr>> ffPlayerTeamsList;
    std::vector<int> ffPlayerTeamIndexList;
    std::vector<OpponentPtr> ffOpponentDataList;
    bool autoFilled = false;
    bool toggleBoostOnly = false;
    // A slot has been selected since opening: the team power then reads as the bare number.
    bool slotEverSelected = false;
    bool mMatchStart = false;
    bool isPVPInitialized = false;
    // The selected opponent racer, -1 for none.
    int selectedPvpOppSlotIndex = -1;
    bool isWeaponFlyoutOpen = false;
    bool isConsumFlyoutOpen = false;
    // The grid tile picked for comparison.
    Engine::Ref<WeaponTileScript> compareWeaponTile;
    Layout layout = Layout::NONE;
    std::vector<CharacterPtr> opponents;
    std::vector<EnemyListItem> enemySummary;

    // The campaign road: the quest as the match context's active quest, and the screen pushed for
    // it. False (with an error logged) for a quest id that names no quest.
    static bool OpenPvePrematch(const std::string& questId, int difficulty = 0);
    // The PVP road: the screen pushed in the sub-mode, against the context's PVP opponent.
    static void OpenPvpPrematch(PVPSubMode subMode);
    // The feud road: the screen pushed in FF mode against the feud's opponents.
    static void OpenFactionFeudPrematch();

    static void RegisterTemplate();
    // The character selector's primary sort; Talent without a selector.
    SortTypeEnum GetPrimarySort() const;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void PostPush() override;
    void PostTween() override;
    void OnFocus() override;
    void ManagedUpdate() override;

    // The background chosen at opening for the mode, the sub-mode and the quest.
    static std::string BackgroundFor(MatchMode mode, PVPSubMode sub, const QuestData* quest);
    // One entry per character id, the strongest first, at most five.
    static std::vector<EnemyListItem> BuildEnemySummary(const std::vector<CharacterPtr>& enemies);
    void SetLayout(Layout next);
    // PVP_SET_DEFENSE in the Defense sub-mode, PVP_MAIN in PVP, PVE_MAIN in every other mode.
    Layout DefaultLayout() const;
    bool IsBlockShown(Block block) const;
    // Opponents that can be paged through: the feud's, the requested ones in a PVP offence, the
    // one revenge opponent; 0 otherwise.
    int OpponentCount() const;
    // Opponent tiles shown: 5 in a feud, the opponents' team size in PVP, none otherwise.
    int OpponentSize() const;
    // The opponent side, built once per screen object: the shown opponent becomes the first.
    void PopulatePVP();
    // Readies the opponent tile pairs: opponent look, moves tip on tap, empty part tiles.
    void InitPvpOppCharacterTiles();
    // The requested PVP opponents' answer: a success builds the side while the match is still PVP.
    void OnReceivedOpponents(bool success);
    // Shows the opponent at the index: name, power (recomputed from the racers in a feud and an
    // offence), rank points and racers. No opponent there leaves the side as it was.
    void RefreshPVPOpponents(int index);
    // The feud's opponent teams, one record per unclaimed team that can still race.
    void InitFFOpponents();
    OpponentPtr CurrentPVPOpponent() const;
    void OnClickPVPNext();
    void OnClickPVPPrev();
    // The moves tip of the opponent racer in the slot.
    void OnActionClickPvpOppCharacterTile(const CharacterPtr& character, int slot);
    void OnClickPlayerCharactersNext();
    void OnClickPlayerCharactersPrev();
    // Closes the flyouts; in the Defense sub-mode it then saves the slots as the defence team and
    // closes the screen once the server has it.
    void OnClickConfirm();
    // The roster page of the info bar's character.
    void OnClickImprove();
    // The heal popup for the info bar's character.
    void OnClickHealCurrent();
    void PopulateCharacterInfo(const CharacterPtr& character);
    // Pays the entry cost (a paid PVP entry, a quest's required items) and starts.
    void OnClickSpendItemAndGo();
    // Pays the PVP cooldown and tries the match again.
    void OnClickClearCooldown();
    void ClearCooldown();
    // False (with the end popup) when no tournament is running.
    static bool CheckTournamentAvailability();
    // A stored defence that cannot field the match is replaced by a copy of the offence, locally:
    // none, or fewer members than both the entry quest's opponents and the offence. True when
    // replaced.
    static bool ReplaceInvalidDefense();

    // The slots' characters in slot order (empty entries for empty slots), up to the team size.
    std::vector<CharacterPtr> PlayerSlots() const;
    std::vector<CharacterPtr> FilledSlots() const;
    // The slots a start checks for knocked-out and hurt racers, by slot: the first in a feud
    // brawl, else the team's.
    std::vector<CharacterPtr> StartingSlots() const;

    // The boost preview of the filled slots against, in PVP and the feud, the shown opponent.
    void UpdatePreviewBoosts();
    void InitPlayerGridTiles();
    // -1 only unselects; `skipCloseFlyouts` keeps the part and consumable flyouts as they are.
    // `isPvpOpp` is kept for callers of the opponent's side; the player's slots ignore it.
    void SelectCharacterTile(int slotIndex, bool skipCloseFlyouts = false, bool isPvpOpp = false);
    // The slot's tiles drawn again, its character swapped for the owned one of its group (none
    // owned empties it); the boost preview and the team power follow.
    void RefreshPlayer(int index);
    // The selected slot shown again: its character in the info bar, or, for a slot left empty,
    // no selection. With force every other tile is drawn unselected. The player's side only;
    // nothing while the consumable flyout covers the slots.
    void RefreshSelectedTile(bool isPvpOpp, bool force);
    // A slot tile's tap: selects its slot.
    void OnActionClickPlayerCharacterTile(const CharacterPtr& character, int slot);
    // The roster flyout closes: the default layout and no slot selected.
    void CloseRosterFlyout();
    void SetMenuModeDefault();
    // The selector shows the selectable racers, those already in the team and the selected
    // slot's requirement.
    void RefreshRoster();
    // The racers in the team's slots, slot order.
    std::vector<CharacterPtr> GetAssignedCharacterList() const;
    // After a pick: the slots redrawn and the selected slot, when it holds a racer, selected again.
    void UpdateCharacterInSlot();
    // The slots become the first `size` of the characters, the rest empty.
    void SetLocalCharacterList(int size, const std::vector<CharacterPtr>& characters);
    // The heal and improve buttons for the info bar's character.
    void UpdateCharacterInfoButtonBar(const CharacterPtr& character);
    // Saves the slots as the PVP defence; the confirm also closes the screen once the server has it.
    void OnClickSetPVPDefenseTeam();
    void SaveDefenseTeam(bool closeOnReply);
    void OnWrestlerSelected(WrestlerTileScript* tile);
    // The defence's pick: into the selected slot without checks.
    void OnPVPCharacterSelected(WrestlerTileScript* tile);
    // A tile's activate shortcut: the activate screen, by poster when the player holds one.
    void OnNewSSPortraitClicked(WrestlerTileScript* tile);
    // The tile whose activate shortcut was last used.
    Engine::Ref<WrestlerTileScript> activateTile;
    void OnClickBoostToggle();
    // For the tutorial's pointers: with the roster flyout open, its unlocked tiles showing one of
    // the characters; otherwise the slot tiles holding one.
    std::vector<Engine::GameObject*> FindWrestlerTiles(const std::vector<CharacterPtr>& characters) const;
    // The racers the roster flyout offers, boosted ones only while the toggle asks.
    std::vector<CharacterPtr> GetSelectableCharacterList() const;
    void OnClickAutoFill();
    void OnClickHealAll();
    void OnClickDrop();
    // A slot's tile let go of its character: the slot empties and is selected for a new pick.
    void OnActionDropCharacterTile(const CharacterPtr& character, int slot);
    // The three slots drawn from the selection, its placeholders dropped first.
    void UpdateEquippedConsumables();
    // The consumables button and the slot tiles open the flyout.
    void OnClickConsumables();
    void OnClickConsumableSlot(int index);
    // The owned consumable's tile in the open flyout, tapped (nothing when it is not listed).
    void OnClickConsumable(const std::string& consumableId);
    void CloseConsumableFlyout();
    void OnClickCloseConsumableFlyout() { CloseConsumableFlyout(); }
    void CloseOpenFlyouts();

    // The part flyout for a slot; an empty slot (and the plain part button, which names none)
    // shows the pick-a-racer notice instead.
    void OnClickWeapon();
    void OpenWeaponFlyout(int slot);
    void PopulateWeaponInfo();
    void RefreshWeaponFlyout();
    void WeaponEquipCallback();
    void CloseWeaponFlyout();
    void OnClickCloseWepaonFlyout() { CloseWeaponFlyout(); }
    void OnClickCompareWeapon();
    void PopulateWeaponCompare(const std::shared_ptr<WeaponItem>& current, const std::shared_ptr<WeaponItem>& compared);
    void OnClickCompareTile(WeaponTileScript* tile);
    void OnClickCancel() { ExitWeaponCompareMode(); }
    void ExitWeaponCompareMode();
    void OnClickSwap();
    void OnClickImproveWeapon();
    void OnClickWeaponsCache();
    void OnClickStartBattle();
    // The feud's claim of the shown opponent team went through: the start runs again shortly,
    // once the claim's block has ended, and finds the team claimed.
    void OnFeudOpponentClaimed();
    // The start error popup's button: back to the home menu.
    static void MatchStartErrorHandle();
    // The tutorial's way into a battle: waits until the tutorial block is complete and the
    // message bus is no longer blocked, then counts the battle and loads the battle scene.
    static Engine::Routine LoadBattleSceneSequenceInFTUE(std::string blockId);
    // Packs a full heal of every filled slot takes.
    int GetHealthPackCountToFull() const;
    // full - current above the "BattlePrepHealthWarning" share of full.
    static bool IsHealthWarningRequired(int current, int full);
    static bool CanGoIntoFight(const std::vector<CharacterPtr>& slots);
    // Scales a grid down to fit its grandparent, less the margin: against its parent's width
    // (its preferred width when asked), or back to 1 when that fits or is 0. The scale set.
    static float FitGridScale(Engine::RectTransform* grid, float margin, bool preferredWidth);
    // The filled slots become the stored PVP offence (formation teams are left alone).
    void UpdatePVPOffense();


private:
    // Drops the part flyout's state and its selector's tips, without a change of layout.
    void LeaveWeaponFlyout();
    // Drops the consumable flyout's state and redraws the slots, without a change of layout.
    void LeaveConsumableFlyout();
    void RefreshPlayers();
    // One slot's character and tiles, without the preview or the buttons.
    void RefreshSlot(int index);
    void UpdatePlayerPowerText();
    void RefreshButtons();
    void OpenRosterFlyout();
    void OpenConsumableFlyout();
    void ApplyBackground();
    // The top bar's counters: the PVP set, or the quest league's (no quest: left as it is).
    void SetTopBar() const;
    void ShowBlock(Block block, bool shown);
    // The opponent side into the block the mode's main layout shows it in.
    void PlaceOpponentSide();
    // Each part tile shows while its slot does.
    void SyncPartGrid();
    Engine::Routine AnimateBlock(Block block, bool shown, InputLock::Scope lock);
    void UpdateUpperButtons();
    void UpdateButtonBar();
    void UpdateGridScale();
    // Spend-and-battle with its refill timer for the currencies it asks, or neither.
    void ShowSpend(bool shown, const std::vector<std::string>& currencies, const std::vector<int>& amounts);
    void UpdateSpendRefillTimer(const std::vector<std::string>& currencies, const std::vector<int>& amounts);
    bool CooldownRemaining(int& seconds) const;
    // The cooldown price at opening: the entry's cost, or "--" and no tap without one.
    void ShowCooldownPrice(const PVPTournamentEntry* entry);
    // The entry's price on the spend button; without a cost neither icon nor text.
    void ShowEntryPrice(const ItemDataStrings* cost);
    bool NeedsSpend(std::vector<std::string>& currencies, std::vector<int>& amounts) const;
    void InitPlayerTeams();
    void ShowFeudPage();
    void ShowFeudPageAt(int index);
    void UpdatePVPOpponentCharacters(const QFOpponentData& opponent);
    static CharacterPtr FeudOpponentCharacter(const QFOpponentData& opponent,
                                              const QFOpponentCharacterData& record);
    void RefreshOpponentTiles();
    void GetPVPOpponents();
    void FillOpponents();
    void OnClickMatchMake();
    void PVPPrep(const OpponentPtr& opponent);
    void MatchStartWithFinalUpdates();
    bool CheckForWarningMessage(const std::vector<CharacterPtr>& slots, std::function<void()> continuation);
    void OpenHealAllModal(int type, std::function<void()> continueAction);
    void ContinueStart(bool reportBattleStart);
    void LoadBattleScene();
    void LoadBattleSceneFF();
    // Whether the player holds the claim of the shown feud opponent team.
    bool FeudOpponentClaimed() const;
    // The start request's reply: the server's refusal in its error popup, else the battle.
    static void OnStartMatchReply(const std::string& book, int difficulty, const std::string& league,
                                  const std::string& questId, bool pvp);
    static void ShowMatchStartError(int code, const std::string& book, int difficulty, const std::string& league,
                                    const std::string& questId);
    // A black fade (none headless), then the battle scene; the mission tutorial counts the battle
    // when asked.
    static void FadeToBattle(bool countBattle);
    void MatchStart();
    void FreeStart(const char* key, const char* fallback);
    // No session to send the start with: the start is freed and the player told.
    void FreeStartWithoutSession();
    void LogConsumables() const;
};
