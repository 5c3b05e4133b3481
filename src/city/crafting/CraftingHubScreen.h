// The crafting hub "UI_FrontEnd_Crafting_Hub": every recipe one crafting or boost building offers
// over all its levels (the one running first), one tile each, and a row of tabs, one per building
// of the same kind plus a locked tab while another can still be built. The recipe list is rebuilt
// from the building's server state on every refresh.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabManager.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Sprite;
class TextLabel;
class Transform;
} // namespace Engine
namespace Orv::Jobs {
class BoostJob;
class CraftJob;
class LatentJob;
class RepeatableLatentJob;
} // namespace Orv::Jobs
namespace OrvCore {
class JobHouse;
}
class CraftingHubScreen;
class CraftingRecipeTile;
class RewardEntry;
class StackBubbleSpawner;
class UITweenController;

// One recipe as the hub lists it; made by the hub and shared, unchanged, with its tile and popups.
struct CraftingRecipeTileData {
    Engine::Ref<CraftingHubScreen> craftingHubScreen;
    // A blueprint job of the recipe's row (a craft or a boost job).
    std::shared_ptr<Orv::Jobs::LatentJob> latentJob;
    int unlockLevel = 0;
    int craftVerb = 0; // CraftingHubScreen::CraftVerb
    std::string iconPath;
    std::string recipeName;
    std::string recipeDesc;

    std::string DataID() const;
};

// One tab of the hub's row: a building of the hub's kind, or the locked tab without one. While its
// building runs a job the tab shows that job's icon, the running repeat as a fill and a badge of
// what can be collected.
class CraftingHubTabButton : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::Sprite> sprite_Locked, sprite_Craft, sprite_Forge, sprite_Train, sprite_Boost;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::GameObject> grayDownCover;
    Engine::Ref<Engine::Image> img_Icon, img_Fill;
    Engine::Ref<StackBubbleSpawner> stackSpawner;
    Engine::Ref<UITweenController> selectTween, deselectTween;
    Engine::Ref<Engine::TextLabel> val_Label;
    Engine::Ref<Engine::GameObject> selectedMark;
    std::string houseUniqueID; // empty for the locked tab
    std::string followedJobID; // the running job it follows (currentRepeatableLatentJob)
    bool isInit = false;
    bool startTimerOnInit = false;
    bool lastKnownSelected = false;
    // The badge's count as last set (0 hidden, -1 "!").
    int badgeCount = 0;

    OrvCore::JobHouse* House() const;
    void Populate(OrvCore::JobHouse* jobHouse, bool isSelected, bool update);
    void SetSelected(bool isSelected, bool force);
    void OnClickSelf();
    void StartUpdateTimer();
    bool TimerRunning() const { return timerRunning_; }
    void Start() override;
    void Update() override;
    // The count badge of a running job: -1 ("!") for a single job done, the runs done for a
    // queue, 0 while nothing can be collected.
    static int BadgeCount(const Orv::Jobs::RepeatableLatentJob& job, bool ended, bool claimable, int done);

private:
    void Tick();
    void SetBadge(int count);
    bool timerRunning_ = false;
    float sinceTick_ = 0;
};

class CraftingHubScreen : public UIScreen, public IUITabController {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_Crafting_Hub";
    static constexpr const char* infoSlotId = "infoSlotId";
    static constexpr const char* infoUniqueId = "infoUniqueId";
    static constexpr const char* kConsumableBuilding = "BLD_Crafting_Consumable";
    static constexpr const char* kBackground = "UI/Backgrounds/BG_Crafting";

    enum class CraftVerb : int { Craft = 0, Train = 1, Forge = 2, Boost = 3 };
    enum class BuildingTabType : int {
        BLD_Crafting_VehicleShard = 0,
        BLD_Crafting_Crew = 1,
        BLD_Crafting_Consumable = 2,
        BLD_Feature_Boost = 3,
    };
    static const char* BuildingTabName(int index);

    static void RegisterTemplate();
    // Pushes the hub for the building in the slot; a slot id that is empty or holds no building
    // gets the not-built notice and no hub. The building menu and the inventory's get-more use it.
    static bool OpenHub(const std::string& slotId, const std::string& uniqueId);

    // The text with every marker replaced by the value.
    static std::string Filled(std::string text, std::string_view marker, std::string_view value);
    static std::string GetCraftVerb(CraftVerb verb);
    static std::string GetCraftingVerb(CraftVerb verb);
    static std::string GetCraftVerb(int verb) { return GetCraftVerb(CraftVerb(verb)); }
    static std::string GetCraftingVerb(int verb) { return GetCraftingVerb(CraftVerb(verb)); }
    // Name, description, icon path and verb of a craft recipe.
    static std::tuple<std::string, std::string, std::string, CraftVerb> GetCraftJobDisplay(const Orv::Jobs::CraftJob& craftJob);
    static void GetBoostJobDisplay(const Orv::Jobs::BoostJob& boostJob, std::string& name, std::string& description,
                                   std::string& iconPath);
    static CraftVerb GetCraftVerbFromReward(const RewardEntry* reward);
    // The recipes of a building in list order, the running recipe first; rows of other job types
    // are left out.
    static std::vector<std::shared_ptr<CraftingRecipeTileData>> BuildRecipeList(CraftingHubScreen* hub,
                                                                                const OrvCore::JobHouse& house);
    static void ResortRecipeCells(std::vector<std::shared_ptr<CraftingRecipeTileData>>& cells,
                                  const OrvCore::JobHouse& house);
    // The job houses a tab row shows: those of the data id by level (stable), and whether a locked
    // tab follows.
    static std::vector<OrvCore::JobHouse*> TabHouses(const std::string& dataId, bool& lockedTab);

    std::string SlotId;
    std::string UniqueId;
    OrvCore::JobHouse* jobHouse = nullptr;
    // The recipe cells in display order. The list is short (one building's recipes), so each cell
    // has a tile of its own under recipeGrid instead of a recycling scroller: Refresh reuses the
    // tiles by index and repopulates them where a scroller would repopulate its cells (a tile with
    // a request out must outlive a refresh), and FocusAndGetRecipeTile centres the tile by the
    // scroll position.
    std::vector<std::shared_ptr<CraftingRecipeTileData>> RecipeCells;
    const std::vector<std::shared_ptr<CraftingRecipeTileData>>& RecipeCellList() const { return RecipeCells; }
    std::vector<Engine::Ref<CraftingHubTabButton>> tabButtons;
    bool isTabsInit = false;
    std::string lockedBldgID;

    Engine::Ref<Engine::Transform> recipeGrid, tabGrid;
    Engine::Ref<Engine::ScrollRect> recipeScroller;
    Engine::Ref<UITweenController> showScrollerTween, hideScrollerTween;
    Engine::Ref<CraftingRecipeTile> recipeTemplate;
    Engine::Ref<CraftingHubTabButton> tabTemplate;
    // A second way to switch buildings, one tab per crafting building kind.
    Engine::Ref<UITabManager> tabManager;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void OnFocus() override;

    // The shown building as the city holds it now.
    OrvCore::JobHouse* House() const;
    void Refresh();
    void SwitchTab(OrvCore::JobHouse* house);
    void SwitchBuildingTab(OrvCore::JobHouse* house);
    void SwitchBuildingTab(int index);
    bool CanTabBeOpened(int index);
    void OnClickIndexedAction(int index);
    void SetupTabManager(int defaultTabIndex);
    // The name key of a building kind's level-1 row, the id itself without one.
    static std::string BuildingName(const std::string& bldgID);

    UIScreen::InfoPtr GetScreenInfo(const std::string&) override { return nullptr; }
    bool CanTabBeOpened(int tabIndex, const std::string&) override { return CanTabBeOpened(tabIndex); }
    bool CanTabBeClosed(int, const std::string&) override { return true; }
    void OnTabChangeStart() override {}
    void OnTabChanged() override {}
    static void RaiseLockedContext(const std::string& bldgID);
    static void RaiseLockedContext(bool isBuilt, bool isUnderConstruction);
    // Scrolls the recipe's tile into the middle of the list and returns it; null when the recipe
    // is not listed.
    CraftingRecipeTile* FocusAndGetRecipeTile(const std::string& recipeId);
    // The list's vertical scroll position (1 the top, 0 the bottom) that centres cell index of count.
    static float CentredPosition(int index, int count);

private:
    void PopulateTabs();
    void ShowBackground();
    // The building's name, upper-cased, in the top menu's title bar.
    void ShowTitle();
    std::vector<Engine::Ref<CraftingRecipeTile>> tiles_;
};
