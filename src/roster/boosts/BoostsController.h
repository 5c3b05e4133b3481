// The boosts panel: a header of three boost slots and a link slot over a drop-down area that lists
// boost entries as a list or a grid. Pressing a slot opens the area for it (closing another one
// first), pressing it again closes it; in the list one entry is picked per slot and a remove
// button clears the pick. The link slot shows the player side's active link. The panel holds no
// boost data of its own: its entries are placeholders that exist only after PopulateTest.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "city/InventoryTileScript.h"
#include "ui/lists/ScrollerController.h"

class BoostData;
class UITweenController;

// A header button: its icon, and the selected state with the pointer to the open area.
class BoostsButtonScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> BoostIcon;
    Engine::Ref<Engine::GameObject> SelectedStateGraphic;
    Engine::Ref<Engine::GameObject> PopupPointerGraphic;

    bool mIsSelected = false;

    void SetDefault();
    void SetEmpty();
    void Populate();
    // Shows the icon with the picture at path, or hides it for none.
    void PopulateIcon(const std::string& picture);
    void PopulateLink(const std::string& linkLogo) { PopulateIcon(linkLogo); }
    void SetSelected(bool aSelected);

private:
    void ApplySelected();
};

// One row of the boost list.
class BoostsListItemScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> InventoryTilePrefab;
    Engine::Ref<Engine::TextLabel> ItemName;
    Engine::Ref<Engine::TextLabel> ItemDecription;
    Engine::Ref<Engine::GameObject> ItemParent;
    Engine::Ref<Engine::Image> BGImage;
    Engine::Color BGColor1 = Engine::Color::white();
    Engine::Color BGColor2 = Engine::Color::white();
    Engine::Color BGColorSelected = Engine::Color::white();

    int index = -1;
    Engine::Ref<InventoryTileScript> mInventoryTile;
    Engine::Event<BoostsListItemScript*> onClick;

    void Populate(int aIndex) { index = aIndex; }
    // Also makes the row's inventory tile, once.
    void PopulateTest(int aIndex);
    void SetSelected(bool aSelected);
    void OnItemClick() { onClick.Invoke(this); }
    bool IsSelected() const { return selected_; }

private:
    bool selected_ = false;
};

class BoostsController : public Engine::Behaviour {
public:
    enum class LayoutMode { List = 0, Grid = 1, Count = 2 };
    static constexpr int LinkBoostIndex = 3;
    // The panel's own screen: the header, the detail row and the drop-down area with both lists.
    static constexpr const char* kTemplatePath = "UI/Roster/BoostsPanel";
    static void RegisterTemplate();

    // What the link slot shows of a side's active link.
    struct LinkShown {
        std::string link_ID;
        std::string link_logo;
        std::string link_name;
        std::string link_description;
    };
    // The link bonus controller, when there is one, tells the panel of the player's active link
    // and of every change to either side's (player first).
    static inline std::function<std::optional<LinkShown>()> ActiveUserLink;
    static Engine::Event<const std::optional<LinkShown>&, const std::optional<LinkShown>&>& ActiveLinkUpdated();

    struct BoostListItem : ScrollerDataBase {
        int index = 0;
        std::function<void(BoostsListItemScript*)> onClick;
        std::function<void(BoostsListItemScript*)> onRefresh;
        bool isTest = false;
    };
    struct BoostGridItem : ScrollerDataBase {
        int index = 0;
        std::function<void(InventoryTileScript*)> onClick;
        std::function<void(InventoryTileScript*)> onRefresh;
    };

    // ---- template parts (each optional) ----
    std::vector<Engine::Ref<Engine::GameObject>> BoostButtons;
    Engine::Ref<ScrollerController> BoostsListScrollerControl;
    Engine::Ref<ScrollerController> BoostsGridScrollerControl;
    Engine::Ref<Engine::GameObject> FilterCombobox;
    Engine::Ref<Engine::TextLabel> FilterLabel;
    Engine::Ref<Engine::Image> ActiveBoostIcon;
    Engine::Ref<Engine::TextLabel> ActiveBoostName;
    Engine::Ref<Engine::TextLabel> ActiveBoostDescription;
    Engine::Ref<Engine::GameObject> LayoutToggleImageList;
    Engine::Ref<Engine::GameObject> LayoutToggleImageGrid;
    Engine::Ref<Engine::GameObject> RemoveButtonRoot;
    std::string NoLinkButtonSpriteRef;
    std::string NoLinkDetailSpriteRef;
    std::string NoLinkTextRef;
    Engine::Ref<UITweenController> ShowLinkTween;
    Engine::Ref<UITweenController> HideLinkTween;
    Engine::Ref<UITweenController> ShowBoostsTween;
    Engine::Ref<UITweenController> HideBoostsTween;

    // ---- state ----
    std::vector<Engine::Ref<BoostsButtonScript>> mBoostButtonCtrls;
    std::vector<int> mBoostCurItemIndices;
    int mCurBoostIndex = -1;
    bool mIsBoostListOpen = false;
    LayoutMode mCurDisplayMode = LayoutMode::List;
    Engine::RoutineHandle mBoostRout;
    std::optional<ScrollerController::Records> mBoostListItems;
    std::optional<ScrollerController::Records> mBoostGridItems;
    std::optional<LinkShown> mCurLinkInfo;
    // The no-link pictures, as their resource paths (loaded when shown).
    std::string mNoLinkButtonSprite;
    std::string mNoLinkDetailSprite;
    bool mIsTest = false;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void PopulateTest(bool isTagTeam);
    // index counts from 1: 1 to 3 the boost slots, 4 the link slot.
    void OnClickBoostButton(int index);
    void OnClickChangeLayout();
    void OnClickRemoveBoost();
    void OnClickFilter(int index) { (void)index; }
    void OnClickReverseSort() {}
    void ForceBoostClose();
    void OnLinkUpdate(const std::optional<LinkShown>& p1, const std::optional<LinkShown>& p2);

    void OnItemListClick(BoostsListItemScript* row);
    void OnItemListRefreshIndex(BoostsListItemScript* row);
    void OnItemGridClick(InventoryTileScript* tile);
    void OnItemGridRefreshIndex(InventoryTileScript* tile);

    bool isBoostOpen() const { return mCurBoostIndex >= 0 && mCurBoostIndex < LinkBoostIndex; }
    bool isLinkInfoOpen() const { return mCurBoostIndex == LinkBoostIndex; }
    int mCurBoostItemIndex() const;
    void SetCurBoostItemIndex(int value);
    bool IsOpening() const { return bool(mBoostRout); }

    // Fills one cell from its record (the lists' populate callback; also called directly).
    void FillListEntry(Engine::GameObject* rowObject, BoostListItem& record);
    void FillGridEntry(Engine::GameObject* cellObject, BoostGridItem& record);

private:
    BoostsButtonScript* Button(int slot) const;
    void Select(int slot, bool selected);
    UITweenController* HideTweenOf(int slot) const;
    void RefreshHeaderLink();
    void RefreshHeaderBoost();
    void PopulateListBoost(LayoutMode mode);
    void RefreshCurrentList();
    void SetLayoutActive(LayoutMode mode, bool active);
    ScrollerController* ListOf(LayoutMode mode) const;
    Engine::GameObject* ToggleImageOf(LayoutMode mode) const;
    void StartOpen(int slot);
    Engine::Routine DoBoostOpen(int toIndex);

    Engine::SubscriptionToken linkToken_ = 0;
};
