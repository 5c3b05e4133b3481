// The filter form of the drop-down: a tap flips an item's tick and the drawer stays open; the
// button's title is "!!WEAPON_FILTER" unless overridden, marked while any item is ticked.
#pragma once
#include <string>
#include <vector>

#include "navigation/dropdown/DropDownControllerScript.h"

class DropDownFilterControllerScript : public DropDownControllerScript {
public:
    std::string overrideTitle;

    void InitDropDown() override { DropDownControllerScript::InitDropDown(); }
    // The owner flips the flags; the button, title and open items follow; the drawer stays open.
    void OnSelectIndex(int index) override;
    void UpdateFilterText();
    void UpdateSelection();
    void OverrideFilterText(const std::string& title);
    std::vector<bool> GetFilters() const;
};
