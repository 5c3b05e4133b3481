// The developer tools' popups: an option list (a header over one button per option, the chosen
// one not pressable again) and a one-line text input. They open only in a developer run.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"

namespace Engine {
class Button;
class InputField;
class TextLabel;
class Transform;
} // namespace Engine
namespace RGlyph {
class OrvRichGlyphLabel;
}

class DebugMenuDropdown : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> header;
    Engine::Ref<Engine::Transform> dropdownHolder;
    Engine::Ref<Engine::Button> itemTemplate;
    Engine::Ref<Engine::Button> buttonClose;
    bool isInited = false;
    // The chosen option's index.
    Engine::Event<int> onSelect;

    void Awake() override;
    // Hooks the close button; for a popup whose parts are set after it woke.
    void Bind();
    // Rebuilds the options under the holder; "Menu" for no name; the selection is the given index
    // clamped to the last option (-1 without options).
    void Init(const std::string& menuName, const std::vector<std::string>& optionText, int selectedIdx);
    Engine::Button* BuildDropdownItem(int itemIdx, const std::string& itemText);
    void OnDropdownItemClick(int itemIdx, const std::string& itemText);
    int selectionIdx() const { return _selectionIdx; }
    void SetSelectionIdx(int value);
    void SetItemEnabled(int itemIdx, bool enabled);
    // The chosen option's text; empty when none is chosen.
    std::string selectionText() const;
    // Shows the popup once it has its options.
    void Open();
    void Close();

private:
    Engine::Button* Item(int itemIdx) const;
    int _selectionIdx = -1;
    bool bound_ = false;
    // The option buttons, in option order.
    std::vector<Engine::Button*> items_;
};

class DebugTextInput : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> header;
    Engine::Ref<Engine::Button> buttonClose;
    Engine::Ref<Engine::InputField> textInput;
    Engine::Event<const std::string&> onTextInputEvent;

    void Awake() override;
    // Hooks the field's end of edit and the close button; for a popup whose parts are set after
    // it woke.
    void Bind();
    // False, changing nothing, while it is open; else shows it with the label and the text.
    bool Open(const std::string& label, const std::string& initialText);
    void OnEndEdit(const std::string& inputText);
    std::string inputText() const;
    void Close();

private:
    // Each part is hooked once, whichever of them is there.
    bool boundInput_ = false;
    bool boundClose_ = false;
};

// The name a screenshot is saved under: "ScreenShot", the local time's text and ".png", with
// blanks, slashes and colons made underscores.
std::string ScreenShotFileName(const std::string& localTimeText);
