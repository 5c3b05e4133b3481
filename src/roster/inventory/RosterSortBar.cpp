/*
 * Builds the row of filter buttons from a template and keeps the set of active shows and the
 * chosen sort. A filter press comes back by index through the callback its button was given,
 * changes currentFilters, and reaches the owner before the buttons are redrawn. PopulateFilterBar
 * has to run first, because a press is dropped while filterRoles is unset. The sort button works
 * apart from the filters: a press steps an index, tells the owner and rewrites the label.
 */
#include "roster/inventory/RosterSortBar.h"

#include <algorithm>

#include "engine/objects/Resources.h"
#include "engine/ui/Text.h"

void RosterFilterButton::PopulateButton(const std::string& buttonName, int buttonIndex,
                                        std::function<void(int)> actionOnClick) {
    index = buttonIndex;
    actionButtonClick = std::move(actionOnClick);
    if (val_ButtonName) {
        val_ButtonName->SetText(buttonName);
    }
}

void RosterFilterButton::SetSelected(bool isSelected) {
    selected_ = isSelected;
    if (SelectedRoot) {
        SelectedRoot->SetActive(isSelected);
    }
    if (val_ButtonName) {
        val_ButtonName->SetColor(isSelected ? selectedTextColor : deselectedTextColor);
    }
}

void RosterFilterButton::OnClickButton() {
    if (actionButtonClick) {
        actionButtonClick(index);
    }
}

// "Show_Canal_Cup" becomes "Canal Cup"; "ALL" has no prefix and passes through unchanged.
std::string RosterSortBar::ButtonLabel(const std::string& entry) {
    std::string label = entry.find("Show_") != std::string::npos && entry.size() >= 5 ? entry.substr(5) : entry;
    std::replace(label.begin(), label.end(), '_', ' ');
    return label;
}

void RosterSortBar::PopulateFilterBar() {
    // The bar is built once; a later call keeps the buttons and the player's filters.
    if (filterRoles) {
        return;
    }
    filterRoles = std::vector<std::string>{kAll};
    filterRoles->insert(filterRoles->end(), filterOrder.begin(), filterOrder.end());
    Engine::Ref<RosterSortBar> self(this);
    for (std::size_t i = 0; i < filterRoles->size(); ++i) {
        RosterFilterButton* button = nullptr;
        if (filterButtonTemplate && filterGrid) {
            Engine::GameObject* copy = Engine::Instantiate(filterButtonTemplate.Get(), filterGrid->transform());
            if (copy) {
                copy->SetActive(true);
                button = copy->GetComponent<RosterFilterButton>();
            }
        }
        if (button) {
            button->PopulateButton(ButtonLabel((*filterRoles)[i]), int(i), [self](int index) {
                if (self) {
                    self->OnClickFilterButton(index);
                }
            });
        }
        // Added even when no button could be made, so that filterButtons and filterRoles keep the
        // same indices; UpdateFilterButtons skips the empty entries.
        filterButtons.emplace_back(button);
    }
    // Emptied so that the press of "ALL" below does not stop at its AllActive check: it then fills
    // in the eight shows, tells the owner and colours the buttons.
    currentFilters.clear();
    OnClickFilterButton(0);
}

void RosterSortBar::ActivateAll() {
    currentFilters.assign(filterOrder.begin(), filterOrder.end());
}

void RosterSortBar::OnClickFilterButton(int index) {
    if (!filterRoles || index < 0 || index >= int(filterRoles->size())) {
        return;
    }
    if (index == 0) {
        if (AllActive()) {
            return;
        }
        ActivateAll();
    } else {
        const std::string& show = (*filterRoles)[std::size_t(index)];
        if (AllActive()) {
            currentFilters = {show};
        } else {
            // AllActive compares only sizes, so a show must not be listed twice. With seven shows
            // on, pressing the eighth makes the sizes equal, and "ALL" lights up instead of the
            // single buttons.
            auto it = std::find(currentFilters.begin(), currentFilters.end(), show);
            if (it != currentFilters.end()) {
                currentFilters.erase(it);
            } else {
                currentFilters.push_back(show);
            }
        }
        if (currentFilters.empty()) {
            ActivateAll();
        }
    }
    Tell();
    UpdateFilterButtons();
}

void RosterSortBar::Tell() {
    if (OnActionSortFilterChanged) {
        OnActionSortFilterChanged(currentSort, currentFilters);
    }
}

void RosterSortBar::UpdateFilterButtons() {
    if (!filterRoles) {
        return;
    }
    const bool all = AllActive();
    for (std::size_t i = 0; i < filterButtons.size() && i < filterRoles->size(); ++i) {
        RosterFilterButton* button = filterButtons[i].Get();
        if (!button) {
            continue;
        }
        if (i == 0) {
            button->SetSelected(all);
        } else {
            const bool active = std::find(currentFilters.begin(), currentFilters.end(), (*filterRoles)[i]) !=
                                currentFilters.end();
            // While all shows are active only "ALL" is lit, although each show is in
            // currentFilters.
            button->SetSelected(!all && active);
        }
    }
}

void RosterSortBar::UpdateSortButton() {
    if (!sortOptions) {
        sortOptions = std::vector<SortTypeEnum>{SortTypeEnum::Rarity, SortTypeEnum::Alphabetical};
        currentSort = (*sortOptions)[std::size_t(std::clamp(currentSortIndex, 0, int(sortOptions->size()) - 1))];
    }
    if (val_Sort) {
        val_Sort->SetText(GetSortTypeName(currentSort));
    }
}

void RosterSortBar::OnClickSort() {
    if (!sortOptions) {
        UpdateSortButton();
    }
    // Wraps around the two options: index 0 goes to 1 (Alphabetical), then (1 + 1) % 2 brings back
    // 0 (Rarity).
    currentSortIndex = (currentSortIndex + 1) % int(sortOptions->size());
    currentSort = (*sortOptions)[std::size_t(currentSortIndex)];
    Tell();
    UpdateSortButton();
}

void RosterSortBar::SetShowSort(bool shown) {
    if (sortBox) {
        sortBox->SetActive(shown);
    }
}
