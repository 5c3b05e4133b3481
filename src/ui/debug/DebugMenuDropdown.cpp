/*
 * Runs two developer popups, an option list and a text input, and builds screenshot file names.
 * Init turns option texts into buttons; a click on one moves the selection and then raises
 * onSelect. The text input raises its event when an edit ends without being cancelled. Both popups
 * hide themselves on waking, and the list opens only after Init has run.
 */
#include "ui/debug/DebugMenuDropdown.h"

#include <algorithm>

#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/text/OrvRichGlyphLabel.h"

void DebugMenuDropdown::Awake() {
    Bind();
    Close();
}

void DebugMenuDropdown::Bind() {
    // The flag is set only once a button was there to hook, so a later call can still bind it,
    // while repeated calls add no second listener.
    if (!bound_ && buttonClose) {
        buttonClose->onClick.AddListener([this] { Close(); });
        bound_ = true;
    }
}

void DebugMenuDropdown::Init(const std::string& menuName, const std::vector<std::string>& optionText,
                             int selectedIdx) {
    if (dropdownHolder) {
        ScenicExtensions::DestroyAllChildren(dropdownHolder.Get());
    }
    if (header) {
        header->SetText(menuName.empty() ? "Menu" : menuName);
    }
    items_.clear();
    for (std::size_t i = 0; i < optionText.size(); ++i) {
        if (Engine::Button* item = BuildDropdownItem(int(i), optionText[i])) {
            if (dropdownHolder) {
                item->transform()->SetParent(dropdownHolder.Get(), false);
            }
            items_.push_back(item);
        }
    }
    // Forgetting the old index first keeps SetSelectionIdx from returning early when the same
    // index is chosen again, which would leave the new button pressable. With three options an
    // index of 5 becomes 2; with none it becomes -1.
    _selectionIdx = -1;
    SetSelectionIdx(std::min(selectedIdx, int(items_.size()) - 1));
    isInited = true;
}

Engine::Button* DebugMenuDropdown::BuildDropdownItem(int itemIdx, const std::string& itemText) {
    if (!itemTemplate) {
        return nullptr;
    }
    Engine::Button* item = ScenicExtensions::InstantiateAsChild(
        dropdownHolder ? dropdownHolder.Get() : transform(), itemTemplate.Get());
    if (!item) {
        return nullptr;
    }
    // The object's name also stores the option text: selectionText reads it back from here.
    item->gameObject()->name = itemText;
    item->gameObject()->SetActive(true);
    if (Engine::TextLabel* label = item->gameObject()->GetComponentInChildren<Engine::TextLabel>(true)) {
        label->SetText(itemText);
    }
    item->onClick.AddListener([this, itemIdx, itemText] { OnDropdownItemClick(itemIdx, itemText); });
    return item;
}

void DebugMenuDropdown::OnDropdownItemClick(int itemIdx, const std::string&) {
    // The selection moves before the event, so listeners already see the new index and text.
    SetSelectionIdx(itemIdx);
    onSelect.Invoke(itemIdx);
}

void DebugMenuDropdown::SetSelectionIdx(int value) {
    if (value == _selectionIdx) {
        return;
    }
    // An index of -1 is harmless here, since Item returns null for anything out of range.
    SetItemEnabled(_selectionIdx, true);
    SetItemEnabled(value, false);
    _selectionIdx = value;
}

void DebugMenuDropdown::SetItemEnabled(int itemIdx, bool enabled) {
    if (Engine::Button* item = Item(itemIdx)) {
        item->SetInteractable(enabled);
    }
}

std::string DebugMenuDropdown::selectionText() const {
    const Engine::Button* item = Item(_selectionIdx);
    return item ? item->gameObject()->name : std::string();
}

void DebugMenuDropdown::Open() {
    if (isInited) {
        gameObject()->SetActive(true);
    }
}

void DebugMenuDropdown::Close() {
    gameObject()->SetActive(false);
}

Engine::Button* DebugMenuDropdown::Item(int itemIdx) const {
    return itemIdx >= 0 && itemIdx < int(items_.size()) ? items_[std::size_t(itemIdx)] : nullptr;
}

void DebugTextInput::Awake() {
    Bind();
    Close();
}

void DebugTextInput::Bind() {
    // Separate flags let one part be hooked now and the other on a later call.
    if (!boundInput_ && textInput) {
        textInput->onEndEdit.AddListener([this](std::string text) { OnEndEdit(text); });
        boundInput_ = true;
    }
    if (!boundClose_ && buttonClose) {
        buttonClose->onClick.AddListener([this] { Close(); });
        boundClose_ = true;
    }
}

bool DebugTextInput::Open(const std::string& label, const std::string& initialText) {
    if (gameObject()->activeSelf()) {
        return false;
    }
    if (header) {
        header->SetText(label);
    }
    if (textInput) {
        textInput->SetText(initialText);
    }
    gameObject()->SetActive(true);
    return true;
}

void DebugTextInput::OnEndEdit(const std::string& text) {
    if (textInput && textInput->wasCanceled()) {
        return;
    }
    onTextInputEvent.Invoke(text);
}

std::string DebugTextInput::inputText() const {
    return textInput ? textInput->text() : std::string();
}

void DebugTextInput::Close() {
    gameObject()->SetActive(false);
}

std::string ScreenShotFileName(const std::string& localTimeText) {
    std::string name = "ScreenShot" + localTimeText + ".png";
    // A slash left in the name would be read as a folder when the path is joined. For example,
    // "9:05 PM" gives "ScreenShot9_05_PM.png".
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == ' ' || c == '/' || c == ':'; }, '_');
    return name;
}
