// The character selector: the list of portrait cards under section headers that the roster's
// inventory (and later the pre-match roster) shows. The owner sets a mode, a sort and the tap
// callbacks and hands each refresh the characters it may show; the selector decides which
// characters appear, in which sections and order, which are locked in the mode, and how each card
// looks (regular, ready to activate, from loot, to be found, coming soon). It opens no screen.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "characters/model/CharacterSelectSortType.h"
#include "characters/model/SortEntry.h"
#include "gear/boosts/BoostItem.h"
#include "gear/boosts/MatchMode.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "roster/inventory/RosterInventoryCells.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "roster/inventory/RosterSortBar.h"
#include "ui/lists/ScrollerController.h"

class UITweenController;

class BoostData;
class CharacterItem;
class MultiViewScrollerController;
class QFResourceData;
class RosterSortBar;
class WrestlerComparer;
namespace Engine {
class GameObject;
class Material;
}

namespace CharacterSelectUtils {
// Superstar group id -> the first available loot event that offers its recruit poster or shards.
std::vector<std::pair<std::string, std::string>> GetAvailableWrestlerListInLoot();
// The available loot events, each with the item ids its rewards can give; the loot screens fill it.
inline std::function<std::vector<std::pair<std::string, std::vector<std::string>>>()> AvailableLootEvents;
int CompareWrestlersByHealthStatus(CharacterItem* a, CharacterItem* b);
int CompareWrestlersBySuperstarStyle(const CharacterItem* a, const CharacterItem* b);
int CompareWrestlersByClass(const CharacterItem* a, const CharacterItem* b);
} // namespace CharacterSelectUtils

class CharacterSelectController : public Engine::Behaviour {
public:
    using SortType = CharacterSelectSortType;
    using Characters = std::vector<std::shared_ptr<CharacterItem>>;
    // Boost groups by their key, in the order the keys first came.
    using BoostGroups = std::vector<std::pair<std::string, BoostGroup>>;
    using Callback = WrestlerTileScript::CallbackDelegate;

    enum class MenuMode {
        Inventory = 0,
        WrestlerSelect = 1,
        PVP_DefenseSelect = 2,
        PVP_OffenseSelect = 3,
        FightCard = 4,
        FactionFeud = 5,
        Boosted = 6,
    };
    enum class TabMode { Regular = 0, LT_Boost = 1, SS_Link = 2 };
    enum class TileKind { Regular, ReadyToActivate, GetInLoot, ToBeFound, ComingSoon };

    static constexpr int PORTRAIT_COUNT_IN_ROW = 7;
    static constexpr float kTileWidth = 185;

    // --- set by the owner ---------------------------------------------------------------------
    MenuMode mMode = MenuMode::Inventory;
    SortTypeEnum currentSort = SortTypeEnum::Rarity;
    bool mReverseSort = false;
    bool mRosterPrefSave = false;
    TabMode mTabMode = TabMode::Regular;
    TabMode mTabModeInTagMatch = TabMode::Regular;
    int comparePower = -1;
    std::string mCurrentID;
    std::vector<std::string> mWrestlersSelected;
    Callback onSelected, onDefenseSelected, onOffenseSelected, onPortraitTapped, onActivateTapped,
        onLootJumpTapped, onGrayPortraitTapped, onSecretPortraitTapped;
    Characters mExcludeSS;
    std::vector<std::string> mSSGroupToBlock;
    int mSSRequiredTrainerCount = 0;

    // --- kept inputs of the last refresh --------------------------------------------------------
    Characters mWrestlerExclusiveList;
    Characters mAssignedSS;
    std::optional<std::vector<std::string>> mRequiredSSGroupIDs;
    std::optional<std::vector<std::string>> mSSStableRequirements;
    bool mCheckRequirement = false;
    int mPlayerSSCount = 1;
    int mOpponentSSCount = 1;
    bool bTagTeamMatch = false;

    // --- working lists ----------------------------------------------------------------------------
    Characters mWrestlerList, mNewWrestlerList, mGetInLootWrestlerList, mGreyedoutWrestlerList, mSecretWrestlerList;
    std::vector<std::pair<std::string, std::string>> WrestlerToLootDict;
    Characters registeredCharacterList;
    ScrollerController::Records mItemList;
    std::vector<SortEntry> mSorts;
    std::optional<std::vector<std::string>> currentFilters;
    bool useFilteringSystem = true;
    SortTypeEnum SortEntryType = SortTypeEnum::Rarity;
    int knownNumPerRow = 0;

    // --- scene references -------------------------------------------------------------------------
    Engine::Ref<MultiViewScrollerController> mMultiScroller;
    Engine::Ref<RosterSortBar> rosterSortBar;
    Engine::Ref<Engine::GameObject> iconAsc, iconDesc;
    // The portrait card the rows copy; fixed up once by the content when the list starts.
    Engine::Ref<Engine::GameObject> portraitTileTemplate;
    // The portrait material the tiles' two looks are copied from (the shared portrait material
    // when the scene sets none), and the two copies each refresh makes of it.
    std::shared_ptr<Engine::Material> mMatSource;
    std::shared_ptr<Engine::Material> mMatRegular, mMatGrayscale;
    // The resources read instead of the player's (tests).
    QFResourceData* resourcesOverride = nullptr;
    // Whether a feud screen is open (its picks choose their own members); the feud screens fill it.
    static inline std::function<bool()> FactionFeudScreenOpen;
    // The shown text of a requirement id; the pre-match screens fill it.
    static inline std::function<std::string(const std::string&)> RequirementText;
    // The team sizes (player, opponents) of the coming match; the pre-match screens fill it.
    static inline std::function<std::pair<int, int>()> WrestlerCount;
    // The game mode of the open pre-match context; the pre-match screens fill it (unset: PVE).
    static inline std::function<MatchMode()> GameMode;
    // Played around a refresh by a tab, sort or filter change (either may be missing).
    Engine::Ref<UITweenController> SortRefresh_Hide_R15, SortRefresh_Show_R15;

    // --- operations -------------------------------------------------------------------------------
    void Initialize(MenuMode mode, SortTypeEnum sortType, bool reverseSort, bool rosterPrefSave);
    void Populate();
    void RefreshList() { Populate(); }
    void RefreshRoster(const Characters& listExclusive, const Characters& listAssigned,
                       const std::optional<std::vector<std::string>>& listRequirement);
    void OnClickGroupButton(TabMode tab);
    void UpdateSorting(SortTypeEnum sort, const std::vector<std::string>& filters);
    void OnClickSortType(int sort);
    void OnClickSortReverseButton();
    void OnClickSortButton() {}
    SortTypeEnum GetPrimarySort() const;
    bool GetWrestlerLockState(const CharacterItem* character) const;
    // The lock rule over its inputs, shared by the roster inventory through its selector mode.
    static bool LockStateOf(const CharacterItem* character, MenuMode mode, const std::vector<std::string>& groupsToBlock,
                            const std::optional<std::vector<std::string>>& stableRequirements,
                            int requiredTrainerCount);
    MenuMode GetCurrentInventoryMode() const { return mMode; }
    const Characters& GET_IN_LOOT_SS_LIST() const { return mGetInLootWrestlerList; }
    const std::vector<std::pair<std::string, std::string>>& GET_LOOT_SS_DICT() const { return WrestlerToLootDict; }
    Engine::GameObject* GetScrollerRoot() const;
    const Characters& GetWrestlerList() const { return mWrestlerList; }
    const Characters& RegisteredCharacterList() const { return registeredCharacterList; }
    bool mWrestlerListLocked() const { return !mWrestlerExclusiveList.empty(); }
    WrestlerTileScript* GetTutorialTargetObject(const std::string& id) const;
    WrestlerTileScript* GetWrestlerCell(const std::string& id) const;
    void UpdateSortDirectionArrow();

    // The parts of a refresh, public for the screens that reuse them.
    void PopulateWrestlerList(bool exclusive);
    Characters GetReadyToActivateCharacterList() const;
    Characters GetFinalList(const Characters& list, const WrestlerComparer& comparer) const;
    // Fills a card as the kind says, with the callback of the mode.
    void FillTile(WrestlerTileScript* tile, const std::shared_ptr<CharacterItem>& character, TileKind kind);
    void PopulateWrestlerTileR15(WrestlerTileScript* tile, const std::shared_ptr<CharacterItem>& character) {
        FillTile(tile, character, TileKind::Regular);
    }
    // The boost tab's grouping: per boost, the characters of the owned and the loot lists it
    // reaches; boosts of one category, or else of one description, form one group. The reached
    // characters are added to used when it is given.
    BoostGroups ProcessBoostGroup(const std::vector<BoostData*>& list, Characters* used) const;
    // Tiles per row for a width: floor(width / 185) within 1..7.
    static int TilesPerRow(float width);
    // Whether the last refresh has been drawn: every shown row cell holds its record.
    int RefreshCount() const { return refreshCount_; }

    void Start() override;
    void Update() override;

private:
    QFResourceData* Resources() const;
    bool Owns(const CharacterItem& character) const;
    bool InList(const Characters& list, const CharacterItem& character) const;
    bool GroupInList(const Characters& list, const std::string& group) const;
    std::shared_ptr<CharacterItem> MakeCharacter(const std::string& id) const;
    std::string GroupRowId(const std::string& groupId) const;
    void AddSection(const std::string& title, int count, RosterInventorySection::sectionType type);
    void AddRows(const Characters& list, RosterInventorySection::sectionType type, std::optional<TileKind> kind);
    void RefreshThroughTweens();
    // The hidden list is refilled and shown again.
    void PanelHideTweenCallback();
    int NumPerRow() const;
    // The regular and grey copies of the portrait material for this refresh's tiles.
    void CreatePortraitMaterials();
    static constexpr const char* kPortraitMaterial = "UI_Portrait";

    // The boost tab's sections: by the boosts' match kind, each group of one effect with the
    // characters it reaches, then the characters no boost reaches as owned.
    void AddLTBoostSections(const WrestlerComparer& comparer);
    void ProcesAllBoosts(std::vector<BoostData*>& list);
    void AddBoostTiles(const BoostGroups& groups);
    void AddGamewideBoostTile(const std::string& title, const BoostGroups& groups);
    void AddBoostTitleTile(const std::string& title, const std::vector<BoostData*>& boosts);
    void AddBoostAllTile(const std::string& title);

    int refreshCount_ = 0;
    bool portraitTemplateFixed_ = false;
};
