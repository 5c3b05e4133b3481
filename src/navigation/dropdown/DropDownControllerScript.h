// A drop-down list for screens: a button showing the current choice (two texts and a badge) that
// opens a drawer of items under it. The owner fills the items, chooses whether a tap reports the
// item's index (the number the owner gave it) or its key, and reacts to the report.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
struct AudioClip;
class GameObject;
class TextLabel;
} // namespace Engine
class UITweenController;

struct DropDownData {
    // What a tap on the item reports. The base control then selects by list position, so an owner
    // whose tap should also select the item numbers its items by position.
    int index = 0;
    std::string key;
    std::string textA, textB;
    bool isSelected = false;
    int stackCount = 0;
    bool showCheckbox = false;
    bool isHide = false;
};

// One item of the open drawer. Its badge and the button's show a count as every badge does.
class DropDownItemScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_TextA, val_TextB, val_Badge;
    Engine::Ref<Engine::GameObject> selectedLook, badgeRoot, checkboxRoot, checkMarkRoot;
    int index = -1;
    std::string key;
    std::function<void(int)> onIndex;
    std::function<void(const std::string&)> onKey;
    std::shared_ptr<Engine::AudioClip> clickSound;

    void Populate(const DropDownData& data);
    // The selected look without a check box, the check mark with one.
    void ShowSelected(bool selected, bool checkbox);
    void OnClickItemButton();
};

// The button of a drop-down, with the drawer's grid under it.
class DropDownDisplayScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> itemGrid, arrow, selectedMarker, cancelArea, badgeRoot;
    Engine::Ref<Engine::TextLabel> val_TextA, val_TextB, val_Badge;
    std::function<void()> onClick, onCancel;
    // The drawer's open and close animations (the close one with its sounds).
    Engine::Ref<UITweenController> openTween, closeTween;
    std::shared_ptr<Engine::AudioClip> clickSound;

    void Populate(const std::string& textA, const std::string& textB, int count, bool canOpen);
    void OnClickButton();
    void OnClickCancel();
};

class DropDownControllerScript : public Engine::Behaviour {
public:
    // The short names of the button's and an item's templates.
    std::string DropDownDisplayPrefabName = "UI_DropDownDisplay";
    std::string DropDownItemPrefabName = "UI_DropDownItem";
    // Where the button is made; the control's own object when unset.
    Engine::Ref<Engine::GameObject> buttonRoot;
    Engine::Ref<DropDownDisplayScript> dropDownDisplay;
    bool onClickReturnsIndex = false;
    bool onClickReturnsKey = false;
    std::function<void(int)> onSelectIndex;
    std::function<void(const std::string&)> onSelectKey;
    std::vector<DropDownData> DropDownDataList;
    std::vector<Engine::Ref<DropDownItemScript>> dropDownItemScripts;
    bool isOpen = false;
    bool firstRefresh = false;

    // Makes the button once; later calls do nothing.
    virtual void InitDropDown();
    virtual void OnSelectIndex(int index);
    void OnSelectKey(const std::string& key);

    void ResetDropDownData() { DropDownDataList.clear(); }
    void DefineDropDownDataItem(int index, const std::string& key, const std::string& textA, const std::string& textB,
                                bool isSelected, int stackCount, bool showCheckbox, bool hide);
    // By list position; past the end ignored, or read as false.
    void SetSelectedFlag(int index, bool flag);
    bool GetSelectedFlag(int index) const;
    void SetHideState(int index, bool hide);
    // The texts and badge of the selected items (of every item when forced), in list order, so the
    // last one shown stays; the arrow only when there is more than one item.
    void UpdateButtonDisplay(bool force);
    // A position other than -1 selects exactly that item; a key other than empty exactly the items
    // with that key.
    void UpdateDropDownSelectionData(int newIndex, const std::string& newKey);
    void OpenDrawer();
    void CloseDrawer();
    void ClearDrawer();
    void SetArrow(bool flag);

    void OnClickButton();
    void OnClickCancel();

    // The templates of the button and of an item.
    static void RegisterTemplates();

protected:
    // Items in the drawer report here.
    virtual void WireItem(DropDownItemScript& item);

private:
    // Counts the drawer's openings: a close animation that ends after the drawer opened again
    // leaves the new drawer alone.
    std::uint64_t drawerOpenings_ = 0;
};
