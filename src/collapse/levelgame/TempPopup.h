// The collapse board tools' plain popup: a text, up to three buttons and an optional one-line
// input field; the caller learns the pressed button's index through a callback. It makes itself
// on first use, outside the screen stack, and hides itself when made. One button stands in the
// middle, two at the sides, three in order; Return (or keypad Enter) at the end of an edit
// presses the default button.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Button;
class InputField;
class TextLabel;
class GameObject;
} // namespace Engine

namespace GXProto {

class TempPopup : public OrvCore::OrvSingleton<TempPopup> {
public:
    // Shows the popup on the (self-made) instance and tells the journey: popup "<text>" (line
    // breaks shown as blanks).
    static void ShowPopup(const std::string& txt, const std::string& button1, const std::string& button2 = {},
                          const std::string& button3 = {}, std::function<void(int)> cb = {}, bool hidewhendone = true,
                          bool destroywhendone = false, bool showInputField = false,
                          const std::string& inputDefaultText = {}, int defaultbuttonindex = -1,
                          int inputFieldContentType = 0, int characterLimit = 0);
    void Show(const std::string& txt, const std::string& button1, const std::string& button2,
              const std::string& button3, std::function<void(int)> cb, bool hidewhendone, bool destroywhendone,
              bool showInputField, const std::string& inputDefaultText, int defaultbuttonindex,
              int inputFieldContentType, int characterLimit);
    // Ignored until the popup is ready and after its first accepted press.
    void OnButtonPressed(Engine::Button* b);
    void HidePopup();
    // The input field's text; none without the field.
    std::string GetInputString() const;

    void Awake() override;
    void Start() override;

    Engine::TextLabel* text = nullptr;
    std::array<Engine::Button*, 3> buttons{};
    std::array<Engine::TextLabel*, 3> buttonLabels{};
    Engine::InputField* inputField = nullptr;
    Engine::GameObject* inputFieldRoot = nullptr;
    std::vector<Engine::Button*> usedButtons;
    std::function<void(int)> callback;
    bool hideWhenDone = false;
    bool destroyWhenDone = false;
    bool done = false;
    bool ready = false;
    int defaultButtonIndex = -1;
    // The engine's input field has no content kinds: the popup keeps the one asked for.
    int inputFieldContentType = 0;

private:
    void OnEndEdit(std::string);
    static Engine::Routine ActivateInputField(TempPopup* popup);
};

} // namespace GXProto
