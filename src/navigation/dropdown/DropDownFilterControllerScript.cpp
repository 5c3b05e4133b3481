/*
 * Turns the base drop-down into a multi-choice filter whose data list holds the ticks. A tap goes
 * to the owner's callback, which changes the flags, and the button, title, marker and open items
 * are then redrawn from those flags. Items and data entries are matched by position.
 */
#include "navigation/dropdown/DropDownFilterControllerScript.h"

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"

void DropDownFilterControllerScript::OnSelectIndex(int index) {
    if (onSelectIndex) {
        onSelectIndex(index);
    }
    // The order matters: this call may write a ticked item's texts onto the button, and
    // UpdateFilterText then puts the title back over val_TextA. Swapped, the button could show an
    // item's name as its title.
    UpdateButtonDisplay(false);
    UpdateFilterText();
    UpdateSelection();
}

void DropDownFilterControllerScript::UpdateFilterText() {
    if (!dropDownDisplay) {
        return;
    }
    if (dropDownDisplay->val_TextA) {
        dropDownDisplay->val_TextA->SetText(overrideTitle.empty() ? OrvCore::OrvLocalization::Get("!!WEAPON_FILTER")
                                                                  : overrideTitle);
    }
    bool any = false;
    for (const DropDownData& data : DropDownDataList) {
        any = any || data.isSelected;
    }
    if (dropDownDisplay->selectedMarker) {
        dropDownDisplay->selectedMarker->SetActive(any);
    }
}

void DropDownFilterControllerScript::UpdateSelection() {
    for (std::size_t i = 0; i < dropDownItemScripts.size() && i < DropDownDataList.size(); ++i) {
        if (dropDownItemScripts[i]) {
            dropDownItemScripts[i]->ShowSelected(DropDownDataList[i].isSelected, DropDownDataList[i].showCheckbox);
        }
    }
}

void DropDownFilterControllerScript::OverrideFilterText(const std::string& title) {
    overrideTitle = title;
    if (dropDownDisplay && dropDownDisplay->val_TextA) {
        dropDownDisplay->val_TextA->SetText(title);
    }
}

std::vector<bool> DropDownFilterControllerScript::GetFilters() const {
    std::vector<bool> flags;
    for (const DropDownData& data : DropDownDataList) {
        flags.push_back(data.isSelected);
    }
    return flags;
}
