// The inventory screen "frontEnd_inventory_grid": the player's currency-like items in six tabs,
// one list at a time, sorted by a chosen option (a main key and tie-breaking keys) and direction.
// A tap on an entry opens its item modal, or the grab bag opener for a bag token.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
struct AudioClip;
class Button;
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class CurrencyData;
class DropDownControllerScript;
class GrabBag;
class InventoryTileScript;
class UITweenController;

enum class InventoryType : int { Loot = 0, Firmware = 1, ResearchTokens = 2, Shards = 3, Stratagems = 4, Materials = 5 };

class InventoryController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_inventory_grid";
    enum class SortType : int { Alphabetical = 0, Amount = 1, Color = 2, Rarity = 3, ID = 4, ItemID = 5 };
    enum class ScrollerType : int { Square = 0, Consumable = 1 };
    using SortOption = std::vector<SortType>;
    using Stored = std::unordered_map<std::string, int>;

    // One list entry: a currency row, or a grab bag with its currency.
    struct ScrollerDataLoot {
        const CurrencyData* inventoryData = nullptr;
        std::shared_ptr<GrabBag> mGrabBag;
        int CompareTo(SortType sort, const ScrollerDataLoot& other, const Stored& stored) const;
    };

    // What the lists are built from; the live game's by default, any for a test.
    struct Sources {
        std::vector<const CurrencyData*> table; // the currency table, in its order
        Stored stored;                          // the stored balances
        std::function<int(const std::string&)> balance;
        bool inFaction = false;
        std::function<std::shared_ptr<GrabBag>(const std::string&)> tokenBag;
        static Sources Live();
    };

    static void RegisterTemplate();
    static const char* TypeName(InventoryType type);
    static std::string GetInventoryTypeText(int type);
    static std::vector<SortOption> SortOptions(InventoryType type);
    static bool ResetAscending(InventoryType type);
    static std::vector<ScrollerDataLoot> BuildEntries(InventoryType type, const Sources& sources);
    // The option's order: the main key by direction, every tie-breaking key reversed.
    static int Compare(const SortOption& keys, bool ascending, const ScrollerDataLoot& a, const ScrollerDataLoot& b,
                       const Stored& stored);
    static void Sort(std::vector<ScrollerDataLoot>& entries, const SortOption& keys, bool ascending, const Stored& stored);

    InventoryType currentInventoryType = InventoryType::Loot;
    std::string InventoryTitle;
    std::vector<SortOption> mInventorySortFilter;
    int mInventorySortFilterInd = 0;
    bool mInventorySortAscending = true;
    std::vector<ScrollerDataLoot> mData;
    bool hasClickedTile = false;
    bool refreshOnFocus = false;

    Engine::Ref<Engine::TextLabel> mTextTitle;
    // Shown while the tab lists nothing.
    Engine::Ref<Engine::TextLabel> emptyText;
    Engine::Ref<DropDownControllerScript> categoryDropDown, sortDropDown;
    Engine::Ref<Engine::GameObject> iconAsc, iconDesc;
    Engine::Ref<Engine::GameObject> mScrollerSquareRoot;
    Engine::Ref<Engine::Transform> mScrollerSquare;
    Engine::Ref<InventoryTileScript> tileTemplate;
    Engine::Ref<UITweenController> SortRefresh_Show;
    std::shared_ptr<Engine::AudioClip> clickSound;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void OnFocus() override;

    void Populate(bool resetFilter);
    void SortApply();
    void UpdateSortDirectionArrow();
    // Only the square list exists; the consumable list is never made current.
    void SetCurrentScroller(ScrollerType type);
    void PopulateDropDown();
    void OnSetCategory(int index);
    void PanelHideTweenCallback();
    void OnClickSortType(int index);
    void OnClickSortReverse();
    std::string GetSortDisplayName(int index) const;
    void GrabBagCheckCallback(bool resetFilter);
    void CurrencyRegenerationTimerCallback(bool success);
    // The inventory's badge on the tab chooser.
    void OnInventoryStackCountChanged(int count);
    int InventoryStackCount() const { return stackCount_; }
    void OnEntryTapped(const ScrollerDataLoot& entry);
    static int GetItemCount(InventoryType type);
    static int GetItemCount(InventoryType type, const Sources& sources);
    // Coins, gacha and bag tokens and consumables held, summed.
    static int GetTotalItemCount();
    static int GetTotalItemCount(const Sources& sources);

private:
    void RequestTokenBags();
    static void ClearGlobalBackground();
    void ShowList();
    void ShowStackCount();
    bool dropDownsReady_ = false;
    int stackCount_ = 0;
    Engine::SubscriptionToken stackToken_ = 0;
    bool subscribed_ = false;
};

// One row of the tab chooser. The category drop-down puts one on each row of its drawer; a tap on
// the row reaches the tab change through the drop-down's own selection (OnSetCategory).
class InventoryDropDownItem : public Engine::Behaviour {
public:
    Engine::Ref<InventoryController> controller;
    Engine::Ref<Engine::TextLabel> mLabel;
    Engine::Ref<Engine::GameObject> mStackObj;
    InventoryType Type = InventoryType::Loot;

    void Populate(InventoryType type);
    void OnClickDropDownItem();
};
