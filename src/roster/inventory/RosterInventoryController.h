// The roster hub's first page: the player's racers as portrait cards in sections, built by the
// character selector on the same page. By its mode the page browses the roster (a tap opens the
// superstar hub) or picks a racer for another screen (a tap selects and closes the hub). Other
// screens use it as a service: its lists, a full rebuild on their next focus, the lock rule.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "characters/model/SortEntry.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "roster/CharacterSelectController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UITabScreen.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"

class AbilityItem;
class CharacterItem;
class UITweenController;
class WrestlerTileScript;
namespace Engine {
struct AudioClip;
class AudioSource;
} // namespace Engine

// The cell a move screen needs: the racer and the move it opens on.
struct RosterMoveTileCell {
    std::shared_ptr<CharacterItem> character;
    std::shared_ptr<AbilityItem> ability;
};

class RosterInventoryController : public UITabScreen {
public:
    static constexpr const char* kShortName = "frontEnd_roster_inventoryTabScreen";
    static constexpr const char* kMovePanelName = "frontEnd_roster_move_upgrade";
    static constexpr const char* kTeamsScreenName = "UI_FrontEnd_Teams";
    static constexpr const char* kSuperstarHubName = "frontEnd_roster_ss";

    enum class MenuMode {
        Inventory = 0,
        InventoryWithRequirements = 1,
        WrestlerSelect = 2,
        PVP_DefenseSelect = 3,
        PVP_OffenseSelect = 4,
        FightCard = 5,
        FactionFeud = 6,
        Boosted = 7,
    };
    using OnWrestlerSelect = std::function<void(const std::shared_ptr<CharacterItem>& wrestler)>;
    using Characters = std::vector<std::shared_ptr<CharacterItem>>;

    // The selector's mode of a page mode (Boosted browses as Inventory with the boost tab).
    static CharacterSelectController::MenuMode SelectorMode(MenuMode mode);

    MenuMode mMode = MenuMode::Inventory;
    Characters mAssignedSS;
    std::optional<Characters> mExcludeSS;
    std::vector<std::string> mSSGroupToBlock;
    std::optional<std::vector<std::string>> mRequiredSSGroupIDs;
    std::optional<std::vector<std::string>> mSSStableRequirements;
    int mSSRequiredTrainerCount = 0;
    int slotIndex = -1;
    OnWrestlerSelect mWrestlerSelectOverride;
    Characters mWrestlerExclusiveList;
    Characters mWrestlers;
    // The hub's info as handed over: the keys this page does not read ("Current", "currentList",
    // "fightCard", the wrestler counts) stay with it.
    UIScreen::InfoPtr mScreenInfo;
    bool mSelectActive = true;
    bool bFullRefresh = false;
    std::string mSelectedSSGroupID;
    Engine::Ref<WrestlerTileScript> cachedWrestlerTile;
    std::string wrestlerCacheID;
    Engine::Ref<WrestlerTileScript> loot_jump_tile;
    std::string jump_gacha_id;

    Engine::Ref<CharacterSelectController> selector;
    Engine::Ref<Engine::GameObject> availButtonSelected, boostButtonSelected, linksButtonSelected;
    Engine::Ref<Engine::TextLabel> totalTalentText;
    // Where the total-talent tip points, and how it shows.
    Engine::Ref<Engine::GameObject> totalTalentTipAnchor;
    UIToolTipController::ConfigPtr totalTalentTipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::Ref<Engine::GameObject> teamsButton;
    Engine::Ref<Engine::GameObject> teamStack;
    // Plays when the formations badge drops to zero; it switches the badge off at its end.
    Engine::Ref<UITweenController> teamStackHide;
    std::shared_ptr<Engine::AudioClip> clickSound, kartSwitchSound;
    Engine::Ref<Engine::AudioSource> sortButtonAudio;
    // The cell the move button hands the move screen; built on the first press.
    std::optional<RosterMoveTileCell> moveTile;

    // --- the page ---------------------------------------------------------------------------------
    void Populate(UIScreen::InfoPtr info) override;
    void OnFocus() override;
    void OnLostFocus() override;
    void Populate();
    void RefreshList() { Populate(); }
    void FlagForFullRefresh() { bFullRefresh = true; }
    void FlagForFullRefresh(const std::shared_ptr<CharacterItem>&) { FlagForFullRefresh(); }
    void CheckForEvoAndRefresh();

    // --- lookups ----------------------------------------------------------------------------------
    Characters GetWrestlerList() const;
    Characters GET_IN_LOOT_SS_LIST() const;
    std::vector<std::pair<std::string, std::string>> GET_LOOT_SS_DICT() const;
    SortTypeEnum GetPrimarySort() const;
    static MatchMode GetPreMatchMode();
    MenuMode GetCurrentInventoryMode() const { return mMode; }
    bool ShouldShowBottomMenuByMode() const;
    bool mWrestlerListLocked() const { return !mWrestlers.empty(); }
    Engine::GameObject* GetScrollerRoot() const;
    WrestlerTileScript* GetWrestlerCell(const std::string& id) const;
    std::vector<WrestlerTileScript*> FindWrestlerTiles(const Characters& characters) const;
    bool GetWrestlerLockState(const CharacterItem* character) const;
    // Whether the page's cards are drawn: a refresh has run and the list shows its cells.
    bool CardsShown() const;
    // The page of the roster hub's open tab, when it is this page.
    static RosterInventoryController* ActivePage();

    // --- taps -------------------------------------------------------------------------------------
    void OnPortraitClicked(WrestlerTileScript* tile);
    void OnPortraitClicked(const std::shared_ptr<CharacterItem>& wrestler, bool showUnlock);
    void OnWrestlerSelected(WrestlerTileScript* tile);
    void OnPVPSelected(WrestlerTileScript* tile);
    void OnActivateTapped(WrestlerTileScript* tile);
    void OnGrayPortraitTapped(WrestlerTileScript* tile);
    void OnSecretPortraitTapped(WrestlerTileScript* tile);
    void OnLootJumpTapped(WrestlerTileScript* tile);
    void OnClickGroupButton(int type);
    void OnTapTotalTalent();
    void OnRPSInfoPressed();
    void OnClickRPS() { OnRPSInfoPressed(); }
    // Opens the stats panel of the selected superstar.
    void OnClickStats();
    void OnMoveClicked();
    void OnClickHealthPack();
    void OnAudioPlay();
    void OnClickTeams();
    void OnClickAvailable() { OnClickGroupButton(0); }
    void OnClickBoosted() { OnClickGroupButton(1); }
    void OnClickLinks() { OnClickGroupButton(2); }

    std::string TotalTalentLabel() const;
    std::string lastTip;

    // The character popup; a test may watch the raise instead.
    static inline std::function<void(const std::string& characterId)> RaiseCharacterDetails;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowTabMarks();
    void RefreshCurrentCards();
    void CloseHubWhenOnTop();
    void ShowTeamBadge(int count);
    CharacterSelectController::TabMode SelectorTab() const;

    Engine::SubscriptionToken teamBadgeToken_ = 0;
    bool busSubscribed_ = false;
    Engine::SubscriptionToken evoToken_ = 0, allToken_ = 0;
};
