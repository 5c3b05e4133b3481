// The parts page of the roster hub: every owned part in one list, sorted and filtered, in one of
// four modes (browse, merge into the focused part, equip it, compare it). The list's order and
// filters, the filters a mode forces, the slot count and the merge preview are plain logic here;
// the page's buttons and requests sit beside them.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "navigation/dropdown/DropDownFilterControllerScript.h"
#include "roster/parts/WeaponCacheCompareTileScript.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UITabScreen.h"
#include "ui/tweens/UITweenController.h"

// The page's template, "frontEnd_roster_weaponTabScreen".
namespace Engine {
class GridLayoutGroup;
}
namespace WeaponCacheTabLayout {
Engine::GameObject* BuildPage();
}
enum class GemType;
class CharacterItem;
class WeaponItem;
class WeaponTileCell;
class WeaponCharacterSelectTileCell;

class WeaponCacheTabController : public UITabScreen {
public:
    enum class WeaponMenuMode { MAIN = 0, IMPROVE = 1, EQUIP = 2, COMPARE = 3, UNKNOWN = 4 };
    enum class SortType { Talent = 0, Level = 1, Grade = 2, Count = 3 };
    enum class FilterType { Red = 0, Green = 1, Blue = 2, Purple = 3, Yellow = 4, New = 5, Unequipped = 6, Count = 7 };
    using Filters = std::array<bool, static_cast<size_t>(FilterType::Count)>;
    using CellList = std::vector<std::shared_ptr<WeaponTileCell>>;

    static constexpr const char* TEMPLATE_NAME = "frontEnd_roster_weaponTabScreen";
    static constexpr const char* infoFocusedCharacter = "focusedCharacter";
    static constexpr const char* infoEquippedWeapon = "equippedWeapon";
    static constexpr const char* infoStartMode = "startMode";
    static constexpr float XpPresentationTime = 0.4f;
    static constexpr const char* colImprove = "#FFFFFF";

    // Shared by every tab for the run; a new tab clears the filters when it builds its drop-down.
    static SortType mSortType;
    static Filters mFilters;
    static bool mReverseSort;

    // ---- order and filters ----------------------------------------------------------------
    // Blue 10, Red 9, Green 8, Purple 7, Yellow 6, any other colour 0.
    static int ClassRank(GemType color);
    // Each compares one key ascending, negated unless mReverseSort: below 0 puts a first.
    static int classSort(const WeaponTileCell& a, const WeaponTileCell& b);
    static int levelSort(const WeaponTileCell& a, const WeaponTileCell& b);
    static int gradeSort(const WeaponTileCell& a, const WeaponTileCell& b);
    static int powerSort(const WeaponTileCell& a, const WeaponTileCell& b);
    // True when the filters hide the cell.
    static bool IsFiltered(const WeaponTileCell& cell);
    static std::string GetSortTypeName(SortType type);
    static std::string GetFilterTypeName(FilterType type);

    // Sorts mMasterList by mSortType, pass by pass over runs of equal keys.
    void SortMasterList();
    // The sort drop-down's three entries, the current one marked, and the direction icons.
    void PopulateDropdownMenu();
    // The tab's first filter drop-down clears the filters; then its seven entries from the flags.
    void PopulateDropdownFilterMenu();
    // The ascending icon while mReverseSort is on, the descending one otherwise.
    void UpdateSortDirectionArrow();
    // The filter drop-down's entries marked from the flags (the colours hidden while COMPARE forces
    // one), its button and title refreshed; nothing without the drop-down.
    void SyncFilterDropDown();
    std::vector<bool> FilterDropDownFlags() const;
    void OnClickSortType(int index);
    void OnClickSortReverseButton();
    void OnClickFilterType(int index);
    // The mode's forced filters (IMPROVE: Unequipped; COMPARE: the focused part's colour only;
    // MAIN and EQUIP: the player's own back), then the shown list again.
    void UpdateUnequippedFilterForImproveMenu();
    // Stores the mode (nothing when it is current), moves the back key to the mode's cancel and
    // applies its filters.
    void SetMenuMode(WeaponMenuMode mode);
    // The cancel the back key runs in a mode; empty in MAIN.
    static std::string BackMethod(WeaponMenuMode mode);
    // The current mode's back-key action removed.
    void Cleanup() override;
    void OnDestroy() override;
    // A page switched off mid-change ends its block changes (and their input lock) and its list
    // swap at once.
    void OnDisable() override;

    // ---- the lists --------------------------------------------------------------------------
    // The shown list from the master list: the cell marks from the saved state, the filters, and
    // without the focused part in COMPARE and IMPROVE, nor favourites in IMPROVE.
    void RefreshShownList();
    // "{0} / {1}", the count in red above the limit; in IMPROVE less the parts marked to merge.
    std::string SlotCountText(int owned, int limit) const;
    // The parts marked to merge, the target left out, in list order.
    std::vector<std::shared_ptr<WeaponItem>> MarkedForMerge() const;

    // ---- on screen ---------------------------------------------------------------------------
    Engine::Ref<DropDownControllerScript> sortDropDown;
    Engine::Ref<DropDownFilterControllerScript> filterDropDown;
    Engine::Ref<Engine::GameObject> ascendingIcon, descendingIcon;
    // The layout blocks, each shown in the modes that use it.
    Engine::Ref<Engine::GameObject> SortBarBlock, SortBarInstructionBlock, ImproveBlock, EquipRequirementBlock,
        EquipBlock, ButtonBarBlock, CompareBlock, CurrentWeaponBlock;
    // The blocks of the current mode shown, the others hidden; the warning's while it is up.
    void ShowModeBlocks();
    // Every layout block, with its height when shown at the same index.
    std::vector<Engine::Ref<Engine::GameObject>> FlexBlocks;
    std::vector<float> FlexBlockHeights;
    static constexpr float FlexBlockTime = 0.2f;
    // Before the intro has finished the block is shown or hidden at once; afterwards a change runs
    // over 0.2 s (height, alpha and vertical scale eased) with the input locked.
    void FlexBlock(Engine::GameObject* block, bool show);
    // The shown state a block has or is heading to.
    bool FlexBlockShown(const Engine::GameObject* block) const;
    void OnIntroFinished() override { introComplete = true; }
    bool introComplete = false;
    bool isShowingWarning = false;
    // The running change of each block (by its index in FlexBlocks) and where it is heading.
    struct FlexRun {
        Engine::RoutineHandle routine;
        bool show = false;
    };
    std::vector<FlexRun> flexRuns;
    Engine::Routine FlexBlockRoutine(int index, bool show);
    Engine::Ref<Engine::TextLabel> val_EquipRequirement;
    // The focused part's tile (rebuilt when the part changes) and its effect lines; in IMPROVE
    // the lines as they would read at the preview's level.
    Engine::Ref<Engine::GameObject> focusTileAnchor;
    Engine::Ref<Engine::TextLabel> val_EffectList;
    std::shared_ptr<WeaponItem> displayedWeapon;
    void RefreshFocusPanel(bool force);
    // Each frame: Equip, Improve, Compare and Drop usable as their checks allow; the favourite
    // and Drop buttons only in MAIN with a focused part.
    Engine::Ref<Engine::GameObject> equipButton, improveButton, compareButton, dropButton, favoriteButton;
    // Where the favourite button's tool tip shows (the button itself without a target).
    Engine::Ref<Engine::GameObject> favoriteToolTipTarget;
    UIToolTipController::ConfigPtr favoriteToolTipConfig;
    // The favourite button's marks, from the focused part's saved favourite state.
    Engine::Ref<Engine::GameObject> favoriteOnMark, favoriteOffMark;
    void RefreshFavoriteMarks();
    // Shown and hidden with the cache-full warning.
    std::vector<Engine::Ref<Engine::GameObject>> warningBackgrounds;
    void RefreshButtons();
    // "!!WEAPON_EQUIP_REQUIREMENT" with the class of the focused part's colour and, under a level
    // gate, its level.
    std::string EquipRequirementText() const;
    // COMPARE: the focused part, then the compared one (or the blank while none is chosen).
    Engine::Ref<Engine::GameObject> compareRoot, compareBlank, compareManage;
    Engine::Ref<WeaponCacheCompareTileScript> compareTileCurrent, compareTileOther;
    void RefreshCompareTiles();
    // The compare tile's Manage: the compared part is focused and COMPARE left.
    void OnTapManageCompare();
    // The get-parts buttons: the top one over an empty list, the corner one beside a list while the
    // cache has room.
    // While the loot hub is open in the screen stack both stay hidden.
    Engine::Ref<Engine::GameObject> weaponButton_Top, weaponButton_Corner;
    void RefreshGetMoreButtons(int shownParts);
    static bool GachaHubOpen();

    // ---- IMPROVE ---------------------------------------------------------------------------
    struct UpgradePreview {
        int count = 0;
        int addedXp = 0;
        int newLevel = 1;
        bool maxLevel = false;
        // The level plus the fraction of the next; one short of the cap at the cap.
        float barValue = 1.0f;
        long long cost = 0;
    };
    // The merge preview of the marked parts for the focused part.
    UpgradePreview ComputeUpgradePreview() const;
    // The preview again: the panel, its description and price, the effect lines, and the bar moving
    // over 0.4 s with presentation, 0.05 s without.
    void UpdataWeaponUpgrade(bool presentation);
    // A tap in IMPROVE: below the cap, or on a marked part, flips its mark and recomputes.
    // Answers whether the mark changed.
    bool HandleTapInImproveMode(WeaponTileCell& cell);
    // The level text of the bar at value v on level L: L, then a green + and the levels gained.
    static std::string ImproveLevelText(int currentLevel, float value);
    // Opens the upgrade modal when the level-up currency covers the cost, else offers the
    // shortfall; once bought, the modal opens when the page next has the focus.
    void OnTapImproveProceed();
    void OpenWeaponUpgradeModalOnFocus() { openWeaponUpgradeModalOnFocus = true; }
    // The upgrade modal for the marked parts; nothing without any.
    void OpenWeaponUpgradeModal();
    // With the crew cap on, whether the city's crew building stops a merge to newLevel (then its
    // toast shows); the marks stay.
    static bool CrewCapStops(int newLevel);
    // When the roster hub shows a part cache, its parts changed: it rebuilds on its next focus.
    static void SetWeaponUpgradedFlag();
    // The focus back: after a change of parts the lists again and MAIN; else a modal owed.
    void OnFocus() override;
    bool weaponUpgraded = false;
    bool openWeaponUpgradeModalOnFocus = false;
    // The share of the bar filled at value v: its fraction, within 0..1.
    static float ImproveFillShare(float value);
    // The improve panel: the level text and the fill bar at value v on level L (stored as the
    // shown value), the description and the proceed button's price.
    void UpdateImproveInfo(int currentLevel, float value);
    void UpdateImproveTexts();
    // The bar moves from the shown value to the preview's over the time given (0.4 s after a tap,
    // 0.05 s otherwise); starting one stops the running one.
    void StartXpPresentation(int currentLevel, float target, float duration);
    // One frame of the running presentation; false when none runs.
    bool StepXpPresentation(float deltaTime);
    void Update() override;
    float xpFillValue = 0.0f;
    struct XpPresentation {
        bool running = false;
        float elapsed = 0.0f, duration = 0.0f, target = 0.0f;
        int baseLevel = 1;
    } xpPresentation;
    Engine::Ref<Engine::TextLabel> val_ImproveLevel, val_ImproveDesc, val_ImprovePrice;
    // The price's currency icon beside its text.
    Engine::Ref<Engine::Image> img_ImprovePriceIcon;
    Engine::Ref<Engine::GameObject> improveFillTrack, improveFill, improveProceed;

    WeaponMenuMode menuMode = WeaponMenuMode::UNKNOWN;
    std::shared_ptr<WeaponItem> currentWeapon;
    std::shared_ptr<WeaponItem> compareWeapon;
    CellList mMasterList;
    CellList mDispList;
    std::shared_ptr<WeaponTileCell> upgradeTargetCell;
    // The unique ids of parts on a racer, and the saved favourite and seen marks.
    std::set<std::string> equippedIds;
    std::set<std::string> favoriteIds;
    std::set<std::string> seenIds;

    bool FilterStateStored = false;
    Filters preUnequippedFilterState{};
    // The filter drop-down: a title in place of "!!WEAPON_FILTER", and the colour entries hidden.
    std::string filterTitleOverride;
    bool colorEntriesHidden = false;
    bool filterMenuBuilt = false;

    UpgradePreview preview;

private:
    // The equipped, favourite and seen marks from the saved state, when there is one.
    void LoadSavedMarks();
    static void WriteSave();

public:

    // ---- the page ----------------------------------------------------------------------------
    // "focusedCharacter", "equippedWeapon" (never a stock part) and "startMode"; the lists from the
    // owned parts, then the start mode.
    void Populate(UIScreen::InfoPtr info) override;
    // Back or another tab: IMPROVE, COMPARE and EQUIP return to MAIN and keep the page.
    bool CloseScreen() override;
    // The owned parts again, in the current order; the focus stays when the part is still owned.
    void BuildMasterList();
    // A part tile: focus it (MAIN), mark it (IMPROVE) or compare with it (COMPARE); in every mode
    // it is seen from now on, and the save is written at once.
    void OnWeaponTileTapped(WeaponTileCell& cell);
    void OnTapFavorite();
    void OnTapImprove();
    void OnTapCompare();
    void OnTapEquip();
    void OnTapCancelImprove() { SetMenuMode(WeaponMenuMode::MAIN); }
    void OnTapCancelCompare() { SetMenuMode(WeaponMenuMode::MAIN); }
    void OnTapCancelEquip();
    // Leaves the equip-ready state: the open tool tip closed, the picked racer's cell back to WAIT,
    // the equip tool tip and the picked racer forgotten.
    void CancelEquipReadyState();
    void OnLostFocus() override;
    // Asks before dropping the focused part.
    void OnTapDrop();
    // The drop itself, after the prompt.
    void DropFocusedWeapon();
    // Refused with a message while the cache holds more parts than its limit.
    bool CloseClicked();
    bool CanEquip() const;
    bool CanImprove() const;
    bool CanCompare() const;
    bool CanDrop() const;
    // The slot count, the warning and the focused part's name.
    void RefreshTexts();

    std::shared_ptr<CharacterItem> targetCharacter;
    Engine::Ref<Engine::TextLabel> val_SlotCount;
    Engine::Ref<Engine::TextLabel> val_WeaponName;
    Engine::Ref<Engine::TextLabel> val_Warning;
    Engine::Ref<Engine::GameObject> WarningMessageBlock;
    // The list's place on the page; its child "Container" (tileGrid) holds the grid of tiles, one
    // per shown cell, and a fitter of its height to the grid.
    Engine::Ref<Engine::GameObject> listScroller;
    Engine::Ref<Engine::GameObject> tileGrid;
    // The swap's reset: a routine that, once the list has children, finds the grid under it and
    // sizes its cells (110 by 330 for racers, 110 by 110 for parts), fits the container's height
    // to the tall racer rows only, then sets the get-parts buttons from the shown parts.
    void SetCellSizes(bool racers);
    Engine::Routine CellSizeRoutine(bool racers);
    void ApplyCellSizes(Engine::GridLayoutGroup& grid, bool racers);
    Engine::RoutineHandle cellSizeRun;
    bool cellSizeRacers = false;
    // The tiles again from the shown list; in EQUIP the racers who may take the focused part. While
    // the list's content is being swapped, the swap's own rebuild shows the latest lists.
    void RefreshTiles();
    // The list's content swapped: the hide tween, the tiles rebuilt, the show tween. Before the
    // intro has finished, or without the tweens, the tiles are rebuilt at once.
    void SwapListContent();
    // A part tile filled without a focus, or showing the focused part, counts as tapped in MAIN:
    // selected, focused and seen. Answers whether it did.
    bool TakeFilledTileAsTapped(WeaponTileCell& cell);
    Engine::Ref<UITweenController> listHideTween, listShowTween;
    bool swappingList = false;
    // One cell per owned racer in roster order, rebuilt on Populate only: a cell keeps the
    // comparison it made for the focused part across refreshes.
    std::vector<std::shared_ptr<WeaponCharacterSelectTileCell>> mCharacterList;
    void BuildCharacterList();
    // EQUIP: the tool tip shown at the picked racer's tile, when the template gives one.
    Engine::Ref<Engine::GameObject> equipToolTip;
    UIToolTipController::ConfigPtr equipToolTipConfig;
    // Each frame in EQUIP: the tool tip follows the picked racer's tile; with the tile gone, the
    // equip-ready state is left.
    void PlaceEquipToolTip();
    // For the tutorial: the shown part tiles, in grid order.
    std::vector<Engine::GameObject*> GetWeaponTiles() const;
    // A racer's tile in EQUIP: name, level and the change of power the focused part brings.
    static std::string RacerTileText(const CharacterItem& racer, const WeaponItem& part);
    // Get more parts: the grab bag of GetWeaponsUpsellGrabBagID, else the gacha of
    // GetWeaponsUpsellGachaID, else the store's offers with parts first. The select flyout uses it.
    static void RedirectToGetMore();
    void OnTapGetMore() { RedirectToGetMore(); }
    // Raising the cache limit goes through the city's building for it: with one, a prompt that
    // leads there; without, the notice naming the building it takes.
    void OnTapIncreaseCap();
    static void IncreaseCapFromJobHouse();
    // The city's side of the limit, filled by the city; empty, there is no such building.
    struct CityHooks {
        std::function<bool()> hasCacheLimitBuilding;
        std::function<void()> openCacheLimitBuilding;
    };
    static CityHooks& City();
    bool hasBarracks = false;
    // The close button: closes the roster hub unless the cache is too full.
    void OnTapClose();

    // ---- EQUIP ------------------------------------------------------------------------------
    using Characters = std::vector<std::shared_ptr<CharacterItem>>;
    // The owned racers whose row's class is the focused part's colour, in roster order.
    Characters EquipCandidates() const;
    // The candidates last handed to the assign popup.
    Characters availableCharacters;
    enum class EquipTap { Ignored, RequirementNotMet, AlreadyEquipped, AssignRaised };
    // A racer picked in EQUIP: below the part's level the requirement message; holding the part in
    // the slot of its family already, the notice; otherwise the assign popup with the candidates.
    EquipTap OnCharacterTileTapped(const std::shared_ptr<CharacterItem>& character);
    // The racer confirmed in the assign popup gets the focused part; on success the lists again
    // and MAIN.
    void WeaponAssignCallback(const std::shared_ptr<CharacterItem>& character);
    // The requirement message; the part select flyout shows it too.
    static void ShowRequirementError();
    // Where the assign popup is raised with the part, the tapped racer, the candidates and the
    // confirmation; empty raises WeaponAssignPopup. Tests answer here.
    using AssignConfirm = std::function<void(const std::shared_ptr<CharacterItem>&)>;
    using AssignRaiser = std::function<void(const std::shared_ptr<WeaponItem>&, const std::shared_ptr<CharacterItem>&,
                                            const Characters&, AssignConfirm)>;
    static AssignRaiser& RaiseAssignPopup();

    // ---- requests (class-level: the select flyout and the upgrade modal send through these) --
    // Each sends one request, blocks the input until its message, and calls back with the
    // server's answer; nothing changes here before it.
    using RequestDone = std::function<void(bool success)>;
    // Equips the part in the slot of its family; the journey line follows a success.
    static void EquipWeapon(const std::string& characterID, const std::string& uniqueID, RequestDone callback);
    // Drops the part; on success it leaves the owned parts and loses its new mark.
    static void DropWeapon(const std::string& uniqueID, RequestDone callback);
    // Merges the consumed parts into the part; on success they leave the owned parts. An empty
    // list is refused here, as the server would.
    static void UpgradeWeapon(const std::string& uniqueID, const std::vector<std::string>& consumedUids,
                              RequestDone callback);
    // Raises the part cache limit to its next step; the reply stores the new limit.
    static void IncreaseWeaponLimit(RequestDone callback);
    // The part (nothing when it is not owned) becomes the subject of the next part analytics event.
    static void PresetWeaponEventParams(const std::string& uniqueID);
    // The slot a part goes into: its row's family; -1 without a row.
    static int SlotOf(const WeaponItem& part);

    // Where the requests go; empty sends through the session. Tests answer here.
    struct Senders {
        std::function<void(const std::string& characterID, const std::string& uniqueID, int slot, RequestDone)> equip;
        std::function<void(const std::string& uniqueID, RequestDone)> drop;
        std::function<void(const std::string& uniqueID, const std::vector<std::string>& consumed, RequestDone)> upgrade;
        std::function<void(RequestDone)> increaseLimit;
    };
    static Senders& RequestSenders();
};
