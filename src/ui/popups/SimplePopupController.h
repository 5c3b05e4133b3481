// The one modal popup service: messages with one button, yes/no prompts, text inputs and warnings
// with a check box. Requests wait in one list per priority and show one at a time inside the
// shared popup frame; a request of higher priority pre-empts the popup on screen, which goes back
// to the front of its list and shows again once the higher one has closed. While a message,
// prompt or warning is up, every other canvas stops receiving touches.
//
// A scene-placed singleton under the persistent root; main thread only. Server-error popups (the
// message bus, the disconnect indicator) come in through ShowServerErrorMessage at ServerError.
#pragma once
#include <any>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Singleton.h"
#include "core/features/MenuType.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace Engine {
class BaseRaycaster;
class Button;
class GameObject;
class Image;
class InputField;
class TextLabel;
class Toggle;
class Transform;
} // namespace Engine
class UITweenController;
class PopupFrameController;

namespace OrvCore {

enum class PopupPriority { None = 0, Normal = 1, QuitButton = 2, ServerError = 3 };
enum class PopupType { Message = 0, Prompt = 1, Input = 2, InputNoCancel = 3, Warning = 4 };

using PopupButtonCallback = std::function<void()>;
using PopupToggleCallback = std::function<void(bool isToggled)>;

struct InputFieldConfig {
    int characterLimit = 0;
    std::optional<std::string> defaultText;
};

// One request; the controller's lists own it, ShowPrompt hands it back as a handle.
struct PopupData {
    std::string Title;
    std::string Body;
    PopupButtonCallback PositiveCallback;
    PopupButtonCallback NegativeCallback;
    PopupButtonCallback CloseCallback;
    PopupToggleCallback ToggleCallback;
    bool ShowClose = false;
    std::string ButtonText;
    std::string NoButtonText;
    PopupPriority Priority = PopupPriority::Normal;
    PopupType type = PopupType::Message;
    std::optional<InputFieldConfig> primaryInputConfig;
    std::optional<InputFieldConfig> secondaryInputConfig;
    bool ShowCost = false;
    std::string CostCurrencyID;
    int Cost = 0;
    std::any CustomData;
    // Whether the back key answers this popup while it is on screen.
    bool AnswersBackKey = false;
};
using PopupHandle = std::shared_ptr<PopupData>;

// A loose texture a message loads into one of its layout's images.
struct ODLImageData {
    std::string odlPath;
    Engine::Ref<Engine::Image> targetImgObj;
};
// Custom data that makes a message load pictures into its layout.
struct CustomDataObject {
    std::vector<ODLImageData> odlImageDataSets;
};

enum class ButtonColor { Black = 0, Blue = 1, Gold = 2, Green = 3, Red = 4, Grey = 5, Orange = 6, White = 7 };

// One entry of a list context menu.
struct NewButtonContext {
    std::string Title;
    std::function<void()> OnClickCallback;
    ButtonColor BtnColor = ButtonColor::Black;
};

class SimplePopupController : public Singleton<SimplePopupController> {
public:
    static constexpr int kPriorityCount = 4;

    // --- view parts, set by the layout --------------------------------------------------------
    Engine::Ref<Engine::GameObject> popupFramePrefab;
    Engine::Ref<Engine::GameObject> frameRoot;
    Engine::Ref<Engine::GameObject> contentRoot;
    Engine::Ref<Engine::TextLabel> Body;
    Engine::Ref<Engine::Button> YesButton, NoButton, OkButton, PurchaseYesButton;
    Engine::Ref<Engine::TextLabel> YesButtonLabel, NoButtonLabel, OkButtonLabel, PurchaseYesButtonLabel;
    Engine::Ref<Engine::TextLabel> PurchaseYesCCostLabel;
    // The standard art of each button: it carries the button's name (and the purchase button's
    // price and icon) and its usable look.
    Engine::Ref<UIButtonArtSpawner> OkButtonArt, YesButtonArt, NoButtonArt, PurchaseButtonArt;
    // The cost's currency icon on the purchase button.
    Engine::Ref<Engine::Image> PurchaseYesCurrencyIcon;
    Engine::Ref<Engine::GameObject> BottomBar, ButtonBar, TogglePanel, CellPanel_Root;
    Engine::Ref<Engine::Toggle> ToggleButton;
    Engine::Ref<Engine::GameObject> Input;
    Engine::Ref<Engine::InputField> InputField, SecondaryInputField;
    Engine::Ref<Engine::TextLabel> NameInputText, InputField_DefaultText2;
    // The message's picture, shown when a message's custom data loads a texture into it.
    Engine::Ref<Engine::Image> img_ODL;

    // The notice bubble, shown near a touch or a point and hidden after a while.
    Engine::Ref<Engine::TextLabel> SimpleNotice;
    Engine::Ref<UITweenController> ShowNoticeTween, HideNoticeTween;
    float simpleNoticeWidth = 400, simpleNoticeHeight = 120;
    // The two-button context menu.
    Engine::Ref<Engine::Transform> ContextMenu;
    Engine::Ref<Engine::TextLabel> Context0Label, Context1Label;
    Engine::Ref<UITweenController> ShowContextTween, HideContextTween;
    // The list context menu: one button per entry, made from the template of its colour.
    Engine::Ref<Engine::Transform> NewContextMenu;
    Engine::Ref<Engine::Transform> NewContext_Root;
    std::vector<Engine::Ref<Engine::GameObject>> ButtonSource;
    Engine::Ref<UITweenController> ShowNewContextTween, HideNewContextTween;

    // --- notice bubble and context menus --------------------------------------------------------
    // At the last touch point, 50 pixels higher.
    void ShowNotice(const std::string& notice, float time = 1.0f);
    // At a screen point, kept inside the screen.
    void ShowNotice(Engine::Vector3 position, const std::string& notice, float time = 1.0f);
    // The two-button menu. No screen of the game opens it (the chat tiles use the list menu); kept
    // for a menu of two fixed choices.
    void ShowContext(Engine::Vector3 position, const std::string& nameButton0, const std::string& nameButton1,
                     PopupButtonCallback button0Callback, PopupButtonCallback button1Callback,
                     bool button0Disabled = false, bool button1Disabled = false);
    void OnContextButton0();
    void OnContextButton1();
    void OnContextCloseClicked();
    void ShowNewContext(Engine::Vector3 position, const std::vector<NewButtonContext>& buttons);
    void OnNewContextCommonClick();
    void OnNewContextCloseClicked();
    void SetContextClickedIndex(int index);
    void OnContextTweenFinish();
    int clickedContextIndex() const { return clickedContextIndex_; }

    // --- the store shortcuts of the currency prompts ---------------------------------------------
    // The popup's Show... currency prompts (ShowHardCurrencyPurchasePrompt, ShowNotEnoughHardCurrency,
    // ShowSoftCurrencyPurchasePrompt, ShowNotEnoughSoftCurrency) are CurrencyPrompts:: in
    // store/CurrencyPrompts.h: they need the balances of the session, which this layer cannot see.
    // The store at its "Cash" tab.
    void OpenStoreToHardCurrency();
    // The store at its "Offers" tab.
    void OpenStoreToSoftCurrency();

    // --- requests ---------------------------------------------------------------------------------
    void ShowMessage(const std::string& title, const std::string& body);
    // The same with the images of customData.
    void ShowMessage(const std::string& title, const std::string& body, const CustomDataObject& customData);
    // The error sound first when asked (a bool only: a callback never reads as one).
    template <class B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
    void ShowMessage(const std::string& title, const std::string& body, B playErrorSound,
                     const CustomDataObject& customData = {}) {
        if (playErrorSound) {
            PlayErrorSound();
        }
        ShowMessage(title, body, customData);
    }
    void ShowMessage(const std::string& title, const std::string& body, PopupButtonCallback callback,
                     PopupPriority priority = PopupPriority::Normal, bool ignoreBackButton = false,
                     std::any customData = {});
    void ShowMessage(const std::string& title, const std::string& body, PopupButtonCallback callback,
                     const std::string& buttonText, PopupPriority priority = PopupPriority::Normal,
                     bool ignoreBackButton = false, bool showClose = false,
                     PopupButtonCallback closeCallback = nullptr, std::any customData = {});
    void QueueMessage(const std::string& title, const std::string& body,
                      PopupButtonCallback callback = nullptr, PopupPriority priority = PopupPriority::Normal,
                      bool ignoreBackButton = false, std::any customData = {});
    void QueueMessage(const std::string& title, const std::string& body, PopupButtonCallback callback,
                      const std::string& buttonText, PopupPriority priority = PopupPriority::Normal,
                      bool ignoreBackButton = false, std::any customData = {});
    PopupHandle SetMessageData(const std::string& title, const std::string& body,
                               PopupButtonCallback callback, const std::string& buttonText,
                               PopupPriority priority = PopupPriority::Normal, bool ignoreBackButton = false,
                               bool showClose = false, PopupButtonCallback closeCallback = nullptr,
                               std::any customData = {});
    void ShowServerErrorMessage(const std::string& title, const std::string& body, int errorCode,
                                PopupButtonCallback callback = nullptr,
                                const std::optional<std::string>& buttonText = std::nullopt,
                                std::any customData = {});
    PopupHandle ShowPrompt(const std::string& title, const std::string& body, PopupButtonCallback yesCallback,
                           PopupButtonCallback noCallback, PopupPriority priority = PopupPriority::Normal);
    PopupHandle ShowPrompt(const std::string& title, const std::string& body, PopupButtonCallback yesCallback,
                           PopupButtonCallback noCallback, const std::string& yesButtonText,
                           const std::string& noButtonText, PopupPriority priority = PopupPriority::Normal,
                           bool showClose = false, PopupButtonCallback closeCallback = nullptr,
                           bool showCost = false, const std::string& costCurrencyID = "", int cost = 0,
                           std::any customData = {});
    // Wait, a frame at a time, while any tutorial runs; then the prompt (with "!!YES"/"!!NO") or
    // the message, at Normal. No screen of the game asks for the prompt form; kept beside the
    // message form for a question that must not interrupt a tutorial.
    Engine::RoutineHandle ShowPromptAfterTutorial(const std::string& title, const std::string& body,
                                                  PopupButtonCallback yesCallback,
                                                  PopupButtonCallback noCallback);
    Engine::RoutineHandle ShowMessageAfterTutorial(const std::string& title, const std::string& body,
                                                   bool playErrorSound,
                                                   PopupButtonCallback callback = nullptr);
    // Block or report a chat member: an untitled prompt with a close button. No screen of the game
    // calls it (the chat tiles use the list context menu); kept for a chat screen that asks.
    void ShowBlockChatPrompt(PopupButtonCallback blockCallback, PopupButtonCallback reportCallback);
    void ShowWarning(const std::string& title, const std::string& body, PopupButtonCallback yesCallback,
                     PopupButtonCallback noCallback, PopupToggleCallback toggleCallback,
                     std::any customData = {});
    void ShowInput(const std::string& title, PopupButtonCallback callback = nullptr,
                   PopupButtonCallback cancelCallback = nullptr,
                   PopupPriority priority = PopupPriority::Normal,
                   const std::optional<std::string>& okText = std::nullopt,
                   const std::optional<std::string>& cancelText = std::nullopt,
                   std::optional<InputFieldConfig> primaryInputConfig = std::nullopt,
                   std::optional<InputFieldConfig> secondaryInputConfig = std::nullopt,
                   const std::optional<std::string>& default_text1 = std::nullopt,
                   const std::optional<std::string>& default_text2 = std::nullopt, std::any customData = {});
    // The layout shows no cancel button here; cancelText still names it in the record.
    void ShowInputNoCancel(const std::string& title, PopupButtonCallback callback = nullptr,
                           PopupPriority priority = PopupPriority::Normal,
                           const std::optional<std::string>& okText = std::nullopt,
                           const std::optional<std::string>& cancelText = std::nullopt,
                           std::optional<InputFieldConfig> primaryInputConfig = std::nullopt,
                           std::optional<InputFieldConfig> secondaryInputConfig = std::nullopt,
                           std::any customData = {});
    // Withdraws a request: the one on screen closes without running its callbacks.
    bool RemovePopup(const PopupHandle& data);

    std::string GetInputValue() const;
    std::string GetSecondaryInputValue() const;
    // No screen of the game calls SetInputValue or AddCharacterLimitOnInputField; kept for an
    // input popup that pre-fills its field or widens its limit once shown.
    void SetInputValue(const std::string& value);
    void ClearInputFields();
    void AddCharacterLimitOnInputField(int amount);

    // While locked with a menu stored, Yes/OK shows that menu's locked notice and the popup stays.
    // MenuType::None keeps the menu stored before. No screen of the game sets the lock; kept for a
    // tutorial that must hold a popup open on its OK.
    void LockOKButton(bool isLocked, MenuType menuToLock);
    bool IsOKButtonLocked() const { return mIsOKButtonLocked; }
    MenuType LockedMenu() const { return lockedMenu; }
    // The character filter of the popup's text fields: refuses (answers 0 for) every UTF-16
    // surrogate and every character that would need a pair of them (emoji); the rest pass.
    static char32_t ValidateTextEntry(const std::string& text, int charIndex, char32_t addedChar);
    // The error sound; the content installs it, unset nothing plays.
    static inline std::function<void()> errorSound;
    void PlayErrorSound();

    bool IsActive() const;
    bool IsShowing() const { return checkPanelIsShowing; }
    PopupPriority GetPopupPriority() const { return mCurrentPriority; }
    PopupHandle currentPopupData() const { return mCurrentPopupData; }
    // Requests waiting at each priority.
    const std::vector<PopupHandle>& Waiting(PopupPriority priority) const {
        return mPopUpDataQueues[std::size_t(priority)];
    }
    PopupFrameController* frame() const { return popupFrame.Get(); }

    // Shows the next request when one outranks what is on screen.
    void RaisePopUp();
    void OnClickYes();
    void OnClickNo();
    void OnClickClose();
    void OnInputSubmit() { OnClickYes(); }
    // The back key: the close button, else OK, else No.
    void ProcessBackButton();
    // Lifts the tutorial blockers from the answer buttons, so a tutorial step never covers them.
    void RemoveTutorialObjects();
    // Whether a match's pause menu is open (the back key then keeps the match going); set by the
    // pause menu at start-up. Unset: it never is.
    static void SetPauseMenuOpenQuery(std::function<bool()> isPauseMenuOpen);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    enum class Closing { Yes, No, Close };
    void Append(const PopupHandle& data);
    PopupHandle GetHighestPriorityPopupData();
    void RequeueCurrentPopUp();
    void Fill(PopupData& data);
    void FixButtons(const PopupData& data);
    // A button and its art become usable, or not, together.
    void SetUsable(Engine::Button* button, UIButtonArtSpawner* art, bool usable);
    // The primary field's layout heights for the input kinds.
    void SetInputHeights(float minimum, float preferred);
    void CloseBy(Closing how);
    void Hide(PopupButtonCallback callback);
    void OnHidden();
    void InputLockExceptThis(bool shouldLock);
    void BindBackKey(bool bind);
    Engine::Routine CreateFrame(bool raise);
    Engine::Routine KeyboardRoutine();
    Engine::Routine AfterTutorial(std::string title, std::function<void()> show);
    void LoadImages(const PopupData& data);
    bool mIsOKButtonLocked = false;
    MenuType lockedMenu = MenuType::None;

    std::array<std::vector<PopupHandle>, kPriorityCount> mPopUpDataQueues;
    PopupHandle mCurrentPopupData;
    PopupPriority mCurrentPriority = PopupPriority::None;
    PopupButtonCallback mYesCallback, mNoCallback, mCloseCallback, mCallback;
    bool mIsModalTweening = false;
    bool mHiding = false;
    int mRaisePopup = 0;
    float showStartTime = 0;
    bool checkPanelIsShowing = false;
    std::vector<Engine::Ref<Engine::BaseRaycaster>> disabledRaycasters;
    bool wasInputFieldFocused = false;
    bool wasSecondaryInputFieldFocused = false;
    Engine::Ref<PopupFrameController> popupFrame;
    bool creatingFrame_ = false;

    void FindContextParts();
    Engine::Routine NoticeTimer(float time);
    Engine::RoutineHandle NoticeCoroutine;
    Engine::Ref<Engine::Button> context0Button, context1Button;
    Engine::Ref<Engine::Image> context0BG, context1BG;
    PopupButtonCallback mContext0Callback, mContext1Callback;
    std::vector<std::function<void()>> contextActions;
    int clickedContextIndex_ = -1;
    std::function<void()> postTweenContextAction;
};

} // namespace OrvCore
