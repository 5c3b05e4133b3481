/*
 * Builds a popup in code, shows one question at a time and reports the pressed button through a
 * callback. ShowPopup reaches the shared instance and hands everything to Show, which fills the
 * parts made by Awake, chooses the buttons to use and switches the object on. A click and an Enter
 * at the end of an edit both lead to OnButtonPressed, where the ready and done flags let one press
 * through per Show. The order of usedButtons, rebuilt by each Show, turns a button into the index
 * the caller receives.
 */
#include "collapse/levelgame/TempPopup.h"

#include <algorithm>
#include <string>

#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"

namespace GXProto {

void TempPopup::ShowPopup(const std::string& txt, const std::string& button1, const std::string& button2,
                          const std::string& button3, std::function<void(int)> cb, bool hidewhendone,
                          bool destroywhendone, bool showInputField, const std::string& inputDefaultText,
                          int defaultbuttonindex, int contentType, int characterLimit) {
    std::string shown = txt;
    // Only the copy for the journey is flattened; Show still gets the text with its line breaks.
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    Engine::Journey::Log("popup \"" + shown + "\"");
    if (TempPopup* popup = Instance()) {
        popup->Show(txt, button1, button2, button3, std::move(cb), hidewhendone, destroywhendone, showInputField,
                    inputDefaultText, defaultbuttonindex, contentType, characterLimit);
    }
}

void TempPopup::Awake() {
    OrvCore::OrvSingleton<TempPopup>::Awake();
    // The popup's own parts: a canvas with the text, the three buttons and the input field.
    gameObject()->AddComponent<Engine::RectTransform>();
    gameObject()->AddComponent<Engine::Canvas>();
    Engine::GameObject* label = Engine::GameObject::Create("Text", transform());
    label->AddComponent<Engine::RectTransform>();
    text = label->AddComponent<Engine::Text>();
    const char* names[] = {"ButtonLeft", "ButtonMiddle", "ButtonRight"};
    for (std::size_t i = 0; i < 3; ++i) {
        Engine::GameObject* b = Engine::GameObject::Create(names[i], transform());
        b->AddComponent<Engine::RectTransform>();
        buttons[i] = b->AddComponent<Engine::Button>();
        Engine::GameObject* caption = Engine::GameObject::Create("Label", b->transform());
        caption->AddComponent<Engine::RectTransform>();
        buttonLabels[i] = caption->AddComponent<Engine::Text>();
        Engine::Button* button = buttons[i];
        // The three buttons share one handler, so each listener captures its own button by value
        // for OnButtonPressed to look up.
        button->onClick.AddListener([this, button] { OnButtonPressed(button); });
    }
    inputFieldRoot = Engine::GameObject::Create("InputFieldRoot", transform());
    inputFieldRoot->AddComponent<Engine::RectTransform>();
    Engine::GameObject* field = Engine::GameObject::Create("InputField", inputFieldRoot->transform());
    field->AddComponent<Engine::RectTransform>();
    inputField = field->AddComponent<Engine::InputField>();
    Engine::GameObject* fieldText = Engine::GameObject::Create("Text", field->transform());
    fieldText->AddComponent<Engine::RectTransform>();
    inputField->textComponent = fieldText->AddComponent<Engine::Text>();
    // The object stays off until Show switches it on as its last step.
    gameObject()->SetActive(false);
}

void TempPopup::Start() {
    if (inputField) {
        inputField->onEndEdit.AddListener(this, &TempPopup::OnEndEdit);
    }
}

void TempPopup::Show(const std::string& txt, const std::string& button1, const std::string& button2,
                     const std::string& button3, std::function<void(int)> cb, bool hidewhendone, bool destroywhendone,
                     bool showInputField, const std::string& inputDefaultText, int defaultbuttonindex,
                     int contentType, int characterLimit) {
    callback = std::move(cb);
    defaultButtonIndex = defaultbuttonindex;
    hideWhenDone = hidewhendone;
    destroyWhenDone = destroywhendone;
    done = false;
    // Presses are refused from here until the branches at the end of Show, or the routine they
    // start, set this again.
    ready = false;
    if (text) {
        text->SetText(txt);
    }
    // Empty captions are dropped and the rest close up. With "Yes", "" and "No" the list is Yes,
    // No, so "No" is reported as index 1, not 2.
    std::vector<std::string> labels;
    for (const std::string* label : {&button1, &button2, &button3}) {
        if (!label->empty()) {
            labels.push_back(*label);
        }
    }
    const std::size_t n = labels.size();
    // One button in the middle, two at the sides, three in order.
    static constexpr std::size_t kOne[] = {1, 0, 2}, kTwo[] = {0, 2, 1}, kThree[] = {0, 1, 2};
    // Each table lists positions in buttons, the used ones first. For two captions {0, 2, 1} puts
    // them on the left and right buttons and leaves the middle one in last place, where the loop
    // below switches it off.
    const std::size_t* order = n == 1 ? kOne : n == 2 ? kTwo : kThree;
    usedButtons.clear();
    std::vector<Engine::TextLabel*> usedLabels;
    for (std::size_t i = 0; i < 3; ++i) {
        usedButtons.push_back(buttons[order[i]]);
        usedLabels.push_back(buttonLabels[order[i]]);
    }
    // A negative default means the first used button, so Enter works even when the caller names
    // none.
    if (defaultButtonIndex < 0) {
        defaultButtonIndex = 0;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (usedButtons[i]) {
            // All three buttons are set each time, because an earlier Show may have left a
            // different number of them on.
            usedButtons[i]->gameObject()->SetActive(i < n);
        }
        if (usedLabels[i] && i < n) {
            usedLabels[i]->SetText(labels[i]);
        }
    }
    if (inputField && inputFieldRoot) {
        inputFieldRoot->SetActive(showInputField);
        inputFieldContentType = contentType;
        inputField->SetCharacterLimit(characterLimit);
        if (!inputDefaultText.empty()) {
            inputField->SetText(inputDefaultText);
        }
        // Without the field the popup takes a press at once; with it, once the field is active.
        // The activation is run by the resource manager, so that it runs whatever the popup's
        // own state.
        if (!showInputField) {
            ready = true;
        } else if (OrvCore::OrvResourceManager* runner = OrvCore::OrvResourceManager::Instance()) {
            runner->StartRoutine(ActivateInputField(this));
        } else {
            ready = true;
        }
    } else {
        ready = true;
    }
    gameObject()->SetActive(true);
}

Engine::Routine TempPopup::ActivateInputField(TempPopup* popup) {
    // The routine outlives this call and runs on another object, so it keeps a Ref and tests it
    // after the wait; the popup may have been destroyed by then.
    Engine::Ref<TempPopup> self(popup);
    co_await Engine::NextFrame{};
    if (self) {
        if (self->inputField && self->inputFieldRoot && self->inputFieldRoot->activeSelf()) {
            self->inputField->ActivateInputField();
        }
        // Set even when the field was not activated, since otherwise the popup would never accept
        // a press.
        self->ready = true;
    }
}

void TempPopup::OnButtonPressed(Engine::Button* b) {
    if (!ready || done) {
        return;
    }
    // Marked before anything else runs, so a second press arriving during the hide or the callback
    // is ignored.
    done = true;
    HidePopup();
    if (callback) {
        // The index is the place in usedButtons, not in buttons: with two captions the right
        // button gives 1. A button that is not in the list gives -1.
        const auto it = std::find(usedButtons.begin(), usedButtons.end(), b);
        callback(it == usedButtons.end() ? -1 : int(it - usedButtons.begin()));
    }
}

void TempPopup::HidePopup() {
    if (hideWhenDone) {
        gameObject()->SetActive(false);
    }
    if (destroyWhenDone) {
        Engine::Object::Destroy(gameObject());
    }
}

std::string TempPopup::GetInputString() const { return inputField ? inputField->text() : std::string(); }

void TempPopup::OnEndEdit(std::string) {
    if (defaultButtonIndex < 0 || defaultButtonIndex >= int(usedButtons.size())) {
        return;
    }
    Engine::Button* button = usedButtons[std::size_t(defaultButtonIndex)];
    // The key is checked here so that an edit ending in some other way presses nothing. The press
    // then goes through OnButtonPressed and obeys the same ready and done flags as a click.
    if (button && (Engine::Input::GetKey(Engine::KeyCode::Return) || Engine::Input::GetKey(Engine::KeyCode::KeypadEnter))) {
        OnButtonPressed(button);
    }
}

} // namespace GXProto
