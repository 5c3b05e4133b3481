// The bar above a character list: one sort button (Rarity, then Alphabetical) and a row of show
// filters, "ALL" first. Pressing a show while every show is active keeps only that show; switching
// off the last active show brings all of them back. The owner hears the sort and the active shows
// whenever either changes.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "characters/model/SortEntry.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "engine/ui/Text.h"


class RosterFilterButton : public Engine::Behaviour {
public:
    int index = -1;
    std::function<void(int)> actionButtonClick;
    Engine::Ref<Engine::GameObject> SelectedRoot;
    Engine::Ref<Engine::TextLabel> val_ButtonName;
    Engine::Color selectedTextColor{1, 1, 1, 1};
    Engine::Color deselectedTextColor{0.6f, 0.6f, 0.6f, 1};

    void PopulateButton(const std::string& buttonName, int index, std::function<void(int)> actionOnClick);
    void SetSelected(bool isSelected);
    bool IsSelected() const { return selected_; }
    void OnClickButton();
    // An inactive filter button, as a sort bar's button template.
    static Engine::GameObject* BuildTemplate();

private:
    bool selected_ = false;
};

class RosterSortBar : public Engine::Behaviour {
public:
    static constexpr std::array<const char*, 8> filterOrder = {
        "Show_Harbour_Sprint", "Show_Canal_Cup",   "Show_Dockside_Dash", "Show_Crane_Corner",
        "Show_Lighthouse_Loop", "Show_Lock_Gate", "Show_Bridge_Weave",  "Show_Canal_Crown"};
    static constexpr const char* kAll = "ALL";

    std::optional<std::vector<std::string>> filterRoles;
    std::vector<std::string> currentFilters;
    std::vector<Engine::Ref<RosterFilterButton>> filterButtons;
    std::optional<std::vector<SortTypeEnum>> sortOptions;
    int currentSortIndex = 0;
    SortTypeEnum currentSort = SortTypeEnum::Rarity;
    std::function<void(SortTypeEnum, const std::vector<std::string>&)> OnActionSortFilterChanged;
    Engine::Ref<Engine::GameObject> filterGrid;
    Engine::Ref<Engine::GameObject> filterButtonTemplate;
    Engine::Ref<Engine::TextLabel> val_Sort;
    Engine::Ref<Engine::GameObject> sortBox;

    void PopulateFilterBar();
    void OnClickFilterButton(int index);
    void UpdateFilterButtons();
    void UpdateSortButton();
    void OnClickSort();
    bool showSort() const { return sortBox && sortBox->activeSelf(); }
    void SetShowSort(bool shown);
    static std::string GetSortTypeName(SortTypeEnum sort) { return SortEntry::GetName(sort); }
    // The label of a filter entry: "Show_" cut off, underscores as spaces.
    static std::string ButtonLabel(const std::string& entry);
    bool AllActive() const { return currentFilters.size() == filterOrder.size(); }

private:
    void ActivateAll();
    void Tell();
};
