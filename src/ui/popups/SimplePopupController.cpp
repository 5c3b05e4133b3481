/*
 * Queues popup requests by priority and shows them one at a time in a shared frame. A request
 * becomes a PopupData record, Append files it under its priority, and RaisePopUp takes the best
 * waiting one, fills the widgets from it and plays the show animation. An answer goes through
 * CloseBy and Hide to OnHidden, which raises the next request before it runs the chosen callback.
 * mCurrentPriority is the shared state that decides what may be raised, and it must be None before
 * an equal or lower request can appear. Update raises queued messages, repairs a message that
 * failed to appear and handles the Enter key.
 */
#include "ui/popups/SimplePopupController.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/SceneFlowManager.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "ui/UIAssets.h"
#include "ui/input/IgnoreButtonInput.h"
#include "ui/input/InputLock.h"
#include "ui/input/SubmitInputFieldRGX.h"
#include "ui/input/TutorialOverlayMarker.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/CurrencyView.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace OrvCore {

namespace {
// Half of the key, with the controller pointer, under which the back call is registered.
// BindBackKey must add and remove with the same name, or the removal would not find its entry.
constexpr const char* kBackMethod = "ProcessBackButton";

// The static lives inside the function, so it is constructed on first use and can be set from any
// other start-up code. The reference lets SetPauseMenuOpenQuery write the same object that
// IsPauseMenuOpen reads.
std::function<bool()>& PauseMenuQuery() {
    static std::function<bool()> query;
    return query;
}
// With no query installed the menu counts as closed, so the back key never picks Yes on that
// ground.
bool IsPauseMenuOpen() {
    const std::function<bool()>& query = PauseMenuQuery();
    return query && query();
}

std::string L(const char* key) {
    return OrvLocalization::Get(key);
}

// Switches the whole object of a component, not just the component. An empty reference is skipped,
// so a layout may leave out optional parts. References to a GameObject itself take the plain
// overload below, which wins over the template.
template <class C> void Show(const Engine::Ref<C>& part, bool show) {
    if (part) {
        part->gameObject()->SetActive(show);
    }
}
void Show(const Engine::Ref<Engine::GameObject>& part, bool show) {
    if (part) {
        part->SetActive(show);
    }
}
// Also false when the part is switched on but a parent is off. ProcessBackButton relies on this to
// avoid pressing a button that is not on display.
template <class C> bool ActiveInScene(const Engine::Ref<C>& part) {
    return part && part->gameObject()->activeInHierarchy();
}
void SetLabel(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}
// The fields are shared by successive input popups, so a missing config still writes: the limit
// becomes 0 and the text empty. Otherwise a popup without a config would open with the limit and
// text of the one before it.
void ApplyConfig(Engine::InputField* field, const std::optional<InputFieldConfig>& config) {
    if (!field) {
        return;
    }
    field->SetCharacterLimit(config ? config->characterLimit : 0);
    field->SetText(config && config->defaultText ? *config->defaultText : std::string());
}
// A request of a kind with its texts, its two answers and whether the back key answers it.
PopupHandle NewRecord(PopupType type, PopupPriority priority, const std::string& title,
                      const std::string& body, PopupButtonCallback yes, PopupButtonCallback no,
                      std::string yesText, std::string noText, bool answersBackKey) {
    auto data = std::make_shared<PopupData>();
    data->type = type;
    data->Priority = priority;
    data->Title = title;
    data->Body = body;
    data->PositiveCallback = std::move(yes);
    data->NegativeCallback = std::move(no);
    data->ButtonText = std::move(yesText);
    data->NoButtonText = std::move(noText);
    data->AnswersBackKey = answersBackKey;
    return data;
}
} // namespace

// --- requests ---------------------------------------------------------------------------------------

void SimplePopupController::Append(const PopupHandle& data) {
    mPopUpDataQueues[std::size_t(data->Priority)].push_back(data);
}

void SimplePopupController::ShowMessage(const std::string& title, const std::string& body) {
    ShowMessage(title, body, nullptr, L("!!BUTTON_OK"));
}

void SimplePopupController::ShowMessage(const std::string& title, const std::string& body,
                                        const CustomDataObject& customData) {
    ShowMessage(title, body, nullptr, L("!!BUTTON_OK"), PopupPriority::Normal, false, false, nullptr,
                customData);
}

void SimplePopupController::ShowMessage(const std::string& title, const std::string& body,
                                        PopupButtonCallback callback, PopupPriority priority,
                                        bool ignoreBackButton, std::any customData) {
    ShowMessage(title, body, std::move(callback), L("!!BUTTON_OK"), priority, ignoreBackButton, false,
                nullptr, std::move(customData));
}

// Files the record first and raises second, since RaisePopUp only looks at what is in the lists.
// If something of the same or higher priority is on screen, the message stays in its list until
// that popup has gone.
void SimplePopupController::ShowMessage(const std::string& title, const std::string& body,
                                        PopupButtonCallback callback, const std::string& buttonText,
                                        PopupPriority priority, bool ignoreBackButton, bool showClose,
                                        PopupButtonCallback closeCallback, std::any customData) {
    SetMessageData(title, body, std::move(callback), buttonText, priority, ignoreBackButton, showClose,
                   std::move(closeCallback), std::move(customData));
    RaisePopUp();
}

void SimplePopupController::QueueMessage(const std::string& title, const std::string& body,
                                         PopupButtonCallback callback, PopupPriority priority,
                                         bool ignoreBackButton, std::any customData) {
    QueueMessage(title, body, std::move(callback), L("!!BUTTON_OK"), priority, ignoreBackButton,
                 std::move(customData));
}

// Unlike ShowMessage, this does not raise at once: it adds one to mRaisePopup and Update does the
// raise on a later step. The count is only a prompt to try, because a message still waiting
// afterwards is raised by OnHidden.
void SimplePopupController::QueueMessage(const std::string& title, const std::string& body,
                                         PopupButtonCallback callback, const std::string& buttonText,
                                         PopupPriority priority, bool ignoreBackButton, std::any customData) {
    SetMessageData(title, body, std::move(callback), buttonText, priority, ignoreBackButton, false, nullptr,
                   std::move(customData));
    ++mRaisePopup;
}

// Only files the record; the caller decides when to raise it. ignoreBackButton is stored inverted,
// as AnswersBackKey, which RaisePopUp hands to BindBackKey when the message comes up.
PopupHandle SimplePopupController::SetMessageData(const std::string& title, const std::string& body,
                                                  PopupButtonCallback callback, const std::string& buttonText,
                                                  PopupPriority priority, bool ignoreBackButton,
                                                  bool showClose, PopupButtonCallback closeCallback,
                                                  std::any customData) {
    auto data = NewRecord(PopupType::Message, priority, title, body, std::move(callback), nullptr, buttonText,
                          "", !ignoreBackButton);
    data->CloseCallback = std::move(closeCallback);
    data->ShowClose = showClose;
    data->CustomData = std::move(customData);
    Append(data);
    return data;
}

// The unnamed int is accepted but not used. A missing buttonText gives the return label, while an
// empty string that is passed in stays empty. The message is filed under ServerError, so it
// replaces a popup on screen only if that one has a lower priority.
void SimplePopupController::ShowServerErrorMessage(const std::string& title, const std::string& body, int,
                                                   PopupButtonCallback callback,
                                                   const std::optional<std::string>& buttonText,
                                                   std::any customData) {
    SetMessageData(title, body, std::move(callback), buttonText ? *buttonText : L("!!BUTTON_RETURN"),
                   PopupPriority::ServerError, false, false, nullptr, std::move(customData));
    RaisePopUp();
}

PopupHandle SimplePopupController::ShowPrompt(const std::string& title, const std::string& body,
                                              PopupButtonCallback yesCallback, PopupButtonCallback noCallback,
                                              PopupPriority priority) {
    return ShowPrompt(title, body, std::move(yesCallback), std::move(noCallback), L("!!YES"), L("!!NO"),
                      priority);
}

// The returned handle is the queued record itself, not a copy. Hand it to RemovePopup to withdraw
// the prompt, whether it is still waiting or already on screen.
PopupHandle SimplePopupController::ShowPrompt(const std::string& title, const std::string& body,
                                              PopupButtonCallback yesCallback, PopupButtonCallback noCallback,
                                              const std::string& yesButtonText,
                                              const std::string& noButtonText, PopupPriority priority,
                                              bool showClose, PopupButtonCallback closeCallback,
                                              bool showCost, const std::string& costCurrencyID, int cost,
                                              std::any customData) {
    auto data = NewRecord(PopupType::Prompt, priority, title, body, std::move(yesCallback),
                          std::move(noCallback), yesButtonText, noButtonText, true);
    data->CloseCallback = std::move(closeCallback);
    data->ShowClose = showClose;
    data->ShowCost = showCost;
    data->CostCurrencyID = costCurrencyID;
    data->Cost = cost;
    data->CustomData = std::move(customData);
    Append(data);
    RaisePopUp();
    return data;
}

// Block takes the Yes button and report the No button, so neither means "cancel". The close button
// is therefore shown as the way out; it has no callback, and closing by it just hides the prompt.
// The back key also tries the close button first.
void SimplePopupController::ShowBlockChatPrompt(PopupButtonCallback blockCallback,
                                                PopupButtonCallback reportCallback) {
    ShowPrompt("", "", std::move(blockCallback), std::move(reportCallback), L("!!BLOCK"), L("!!REPORT"),
               PopupPriority::Normal, true);
}

void SimplePopupController::ShowWarning(const std::string& title, const std::string& body,
                                        PopupButtonCallback yesCallback, PopupButtonCallback noCallback,
                                        PopupToggleCallback toggleCallback, std::any customData) {
    auto data = NewRecord(PopupType::Warning, PopupPriority::Normal, title, body, std::move(yesCallback),
                          std::move(noCallback), L("!!CONTINUE"), L("!!BUTTON_CANCEL"), true);
    data->ToggleCallback = std::move(toggleCallback);
    data->CustomData = std::move(customData);
    Append(data);
    RaisePopUp();
}

// An absent okText or cancelText falls back to the default label. A secondary config is what makes
// the second field appear: Fill tests only whether one is present.
void SimplePopupController::ShowInput(const std::string& title, PopupButtonCallback callback,
                                      PopupButtonCallback cancelCallback, PopupPriority priority,
                                      const std::optional<std::string>& okText,
                                      const std::optional<std::string>& cancelText,
                                      std::optional<InputFieldConfig> primaryInputConfig,
                                      std::optional<InputFieldConfig> secondaryInputConfig,
                                      const std::optional<std::string>& default_text1,
                                      const std::optional<std::string>& default_text2, std::any customData) {
    auto data =
        NewRecord(PopupType::Input, priority, title, "", std::move(callback), std::move(cancelCallback),
                  okText ? *okText : L("!!BUTTON_OK"), cancelText ? *cancelText : L("!!BUTTON_CANCEL"), true);
    data->primaryInputConfig = std::move(primaryInputConfig);
    data->secondaryInputConfig = std::move(secondaryInputConfig);
    data->CustomData = std::move(customData);
    Append(data);
    RaisePopUp();
    if (default_text1) {
        SetLabel(NameInputText, *default_text1);
    }
    if (default_text2) {
        SetLabel(InputField_DefaultText2, *default_text2);
    }
}

void SimplePopupController::ShowInputNoCancel(const std::string& title, PopupButtonCallback callback,
                                              PopupPriority priority,
                                              const std::optional<std::string>& okText,
                                              const std::optional<std::string>& cancelText,
                                              std::optional<InputFieldConfig> primaryInputConfig,
                                              std::optional<InputFieldConfig> secondaryInputConfig,
                                              std::any customData) {
    SetLabel(NameInputText, L("!!ENTER_TEXT"));
    SetLabel(InputField_DefaultText2, L("!!ENTER_TEXT"));
    // No back key: this popup must be answered.
    auto data = NewRecord(PopupType::InputNoCancel, priority, title, "", std::move(callback), nullptr,
                          okText ? *okText : L("!!BUTTON_OK"),
                          cancelText ? *cancelText : L("!!BUTTON_CANCEL"), false);
    data->primaryInputConfig = std::move(primaryInputConfig);
    data->secondaryInputConfig = std::move(secondaryInputConfig);
    data->CustomData = std::move(customData);
    Append(data);
    RaisePopUp();
    // A tutorial that restricts touches leaves this popup's OK touchable: it must be answered.
    if (OkButton) {
        ScreenChrome::Current().KeepTouchableDuringTutorial(OkButton->gameObject());
    }
}

// The title and the function are taken by value because the routine can outlive the call that
// started it, and references to the caller's arguments would dangle across the wait. The tutorial
// test is repeated on each frame; with no tutorial active, show runs without waiting.
Engine::Routine SimplePopupController::AfterTutorial(std::string title, std::function<void()> show) {
    if (ScreenChrome::Current().IsAnyTutorialActive()) {
        Engine::Journey::Log("popup wait tutorial " + title);
        while (ScreenChrome::Current().IsAnyTutorialActive()) {
            co_await Engine::NextFrame{};
        }
    }
    show();
}

Engine::RoutineHandle SimplePopupController::ShowPromptAfterTutorial(const std::string& title,
                                                                     const std::string& body,
                                                                     PopupButtonCallback yesCallback,
                                                                     PopupButtonCallback noCallback) {
    // The lambda is mutable so it can move the two callbacks on into ShowPrompt. That leaves it
    // good for a single call, which is how AfterTutorial uses it.
    return StartRoutine(AfterTutorial(
        title, [this, title, body, yes = std::move(yesCallback), no = std::move(noCallback)]() mutable {
            ShowPrompt(title, body, std::move(yes), std::move(no), PopupPriority::Normal);
        }));
}

Engine::RoutineHandle SimplePopupController::ShowMessageAfterTutorial(const std::string& title,
                                                                      const std::string& body,
                                                                      bool playErrorSound,
                                                                      PopupButtonCallback callback) {
    return StartRoutine(
        AfterTutorial(title, [this, title, body, playErrorSound, callback = std::move(callback)]() mutable {
            // The sound belongs to the moment the message is requested, so it is played after the
            // tutorial wait and not when this method is called.
            if (playErrorSound) {
                PlayErrorSound();
            }
            ShowMessage(title, body, std::move(callback), PopupPriority::Normal);
        }));
}

void SimplePopupController::PlayErrorSound() {
    if (errorSound) {
        errorSound();
    }
}

// Passing None leaves lockedMenu as it was. OnClickYes blocks only when the flag is set and a menu
// is known, so a lock with None works only if an earlier call named a menu. CloseBy clears the
// flag but keeps the menu.
void SimplePopupController::LockOKButton(bool isLocked, MenuType menuToLock) {
    mIsOKButtonLocked = isLocked;
    if (menuToLock != MenuType::None) {
        lockedMenu = menuToLock;
    }
}

// Returns the null character for surrogate halves (0xD800 to 0xDFFF) and for anything above
// 0xFFFF, and otherwise the character unchanged. For example, U+1F600 gives null and U+00E9 comes
// back as it is. The text so far and the position play no part.
char32_t SimplePopupController::ValidateTextEntry(const std::string&, int, char32_t addedChar) {
    return (addedChar >= 0xD800 && addedChar <= 0xDFFF) || addedChar > 0xFFFF ? U'\0' : addedChar;
}

// Compares handles, not contents, so two requests with the same texts are told apart. The result
// is true if the record was on screen or in a list; an empty handle or one already finished gives
// false.
bool SimplePopupController::RemovePopup(const PopupHandle& data) {
    if (!data) {
        return false;
    }
    // mCurrentPopupData keeps pointing to the last popup after it has closed, so the priority test
    // is needed to know that it is really showing. The popup is hidden with no callback, and one
    // that is already hiding is left to finish with the answer it was given.
    if (data == mCurrentPopupData && mCurrentPriority != PopupPriority::None) {
        if (!mHiding) {
            Hide(nullptr);
        }
        return true;
    }
    bool removed = false;
    for (auto& list : mPopUpDataQueues) {
        // Runs from the back so that erasing an entry does not shift the ones still to be visited.
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i] == data) {
                list.erase(list.begin() + long(i));
                removed = true;
            }
        }
    }
    return removed;
}

// --- fields -------------------------------------------------------------------------------------------

std::string SimplePopupController::GetInputValue() const {
    return InputField ? InputField->text() : std::string();
}
std::string SimplePopupController::GetSecondaryInputValue() const {
    return SecondaryInputField ? SecondaryInputField->text() : std::string();
}
void SimplePopupController::SetInputValue(const std::string& value) {
    if (InputField) {
        InputField->SetText(value);
    }
}
void SimplePopupController::ClearInputFields() {
    for (auto* field : {InputField.Get(), SecondaryInputField.Get()}) {
        if (field) {
            field->SetText("");
        }
    }
}
void SimplePopupController::AddCharacterLimitOnInputField(int amount) {
    if (InputField) {
        // Changes the present limit by amount and keeps it within 0 to 100: a limit of 95 with 10
        // added becomes 100, and a limit of 5 with -10 becomes 0.
        InputField->SetCharacterLimit(std::clamp(InputField->characterLimit() + amount, 0, 100));
    }
}

// Counts a popup as active through its hide animation too, when the panel may already be off but
// the tween is still playing. Without a frame nothing can be showing.
bool SimplePopupController::IsActive() const {
    if (!popupFrame) {
        return false;
    }
    return (popupFrame->framePanel && popupFrame->framePanel->activeInHierarchy()) ||
           (popupFrame->hidePopupTween && popupFrame->hidePopupTween->AnyTweenPlaying());
}

// --- raising --------------------------------------------------------------------------------------------

PopupHandle SimplePopupController::GetHighestPriorityPopupData() {
    for (int i = kPriorityCount - 1; i > int(mCurrentPriority); --i) {
        auto& list = mPopUpDataQueues[std::size_t(i)];
        if (!list.empty()) {
            PopupHandle data = list.front();
            list.erase(list.begin());
            return data;
        }
    }
    return nullptr;
}

// Puts the interrupted popup at the front of its own list: with A on screen and B, C waiting, the
// list becomes A, B, C, so A returns before its equals. It must run before RaisePopUp overwrites
// mCurrentPriority and mCurrentPopupData, since both are read here.
void SimplePopupController::RequeueCurrentPopUp() {
    auto& list = mPopUpDataQueues[std::size_t(mCurrentPriority)];
    std::vector<PopupHandle> waiting = std::move(list);
    list.clear();
    list.push_back(mCurrentPopupData);
    list.insert(list.end(), waiting.begin(), waiting.end());
}

void SimplePopupController::BindBackKey(bool bind) {
    if (bind) {
        BackButtonManager::AddBackCall({this, kBackMethod, [this] { ProcessBackButton(); }});
    } else {
        BackButtonManager::RemoveBackCall(this, kBackMethod);
    }
}

// Tries to bring up the best waiting request and can be called at any time: it does nothing
// visible when none outranks the current popup. The record is taken out of its list here, so from
// this point mCurrentPopupData holds it.
void SimplePopupController::RaisePopUp() {
    if (!popupFrame) {
        // Without a frame the request stays in its list, and CreateFrame(true) raises again once
        // the frame exists. The routine is started only on an active object, and not while another
        // is already building the frame.
        if (!creatingFrame_ && gameObject()->activeInHierarchy()) {
            StartRoutine(CreateFrame(true));
        }
        return;
    }
    if (mHiding) {
        // The popup on screen is already answered and on its way out: putting it back in its list
        // would show it and run its callback again, and the hide's end would close whatever this
        // raised. The request waits; the hide's end raises it.
        return;
    }
    popupFrame->lastKnownContentHeight = 0;
    Show(CellPanel_Root, false);
    PopupHandle next = GetHighestPriorityPopupData();
    if (!next) {
        // Also while a popup stays on screen: a request that could not outrank it takes the back
        // key from it.
        BindBackKey(false);
        return;
    }
    if (mCurrentPriority != PopupPriority::None && next->Priority > mCurrentPriority) {
        RequeueCurrentPopUp();
    }
    mCurrentPopupData = next;
    mCurrentPriority = next->Priority;
    Show(popupFrame->buttonClose, true);
    // Assigned at each raise because the frame is created after Awake has wired the other buttons.
    // Assignment replaces the previous handler, so repeated raises do not make one click close
    // twice.
    popupFrame->onClickClose = [this] { OnClickClose(); };
    popupFrame->UpdateWarning(next->type == PopupType::Warning);
    Fill(*next);
    Show(contentRoot, true);
    // Must follow Fill: FixButtons decides whether the button bar shows from the buttons that Fill
    // has just switched on or off.
    FixButtons(*next);
    // Bound at the raise, not at the request: a popup raised by the previous one's hide (whose
    // request found something on screen and so dropped the key) must still answer the back key,
    // or the player is left with a popup the key cannot close.
    BindBackKey(next->AnswersBackKey);

    Show(BottomBar, true);
    const std::pair<Engine::Button*, UIButtonArtSpawner*> answers[] = {
        {YesButton.Get(), YesButtonArt.Get()},
        {NoButton.Get(), NoButtonArt.Get()},
        {OkButton.Get(), OkButtonArt.Get()},
        {PurchaseYesButton.Get(), PurchaseButtonArt.Get()}};
    for (const auto& [button, art] : answers) {
        if (button) {
            // Undoes the disabling CloseBy did for the previous popup. activeSelf is read because
            // the frame may still be off at this point, and activeInHierarchy would then report
            // every button under it as hidden.
            SetUsable(button, art, button->gameObject()->activeSelf());
        }
    }
    const std::string title = OrvLocalization::Get(next->Title);
    Engine::Journey::Log("popup \"" + (title.empty() && Body ? Body->text() : title) + "\"");
    // The frame is on screen from the raise until its hide animation has ended.
    popupFrame->gameObject()->SetActive(true);
    // ProcessBackButton ignores the key while this is set, so the popup cannot be dismissed by it
    // during its show animation. With no show tween the flag is cleared at once, or the key would
    // stay dead.
    mIsModalTweening = true;
    mHiding = false;
    if (popupFrame->showPopupTween) {
        popupFrame->showPopupTween->PlayWithCallback([this] { mIsModalTweening = false; }, true);
    } else {
        mIsModalTweening = false;
    }
}

// Sets every shared widget for the record's kind, both on and off, because the widgets still hold
// the state of the previous popup.
void SimplePopupController::Fill(PopupData& data) {
    const bool isInput = data.type == PopupType::Input || data.type == PopupType::InputNoCancel;
    // The callbacks are copied, not moved, so the record keeps its own. A popup that is
    // interrupted and put back in its list can then be filled again with its answers intact.
    mYesCallback = data.PositiveCallback;
    mNoCallback = data.type == PopupType::Message || data.type == PopupType::InputNoCancel
                      ? nullptr
                      : data.NegativeCallback;
    mCloseCallback = isInput ? nullptr : data.CloseCallback;
    Show(popupFrame->buttonClose, !isInput && data.ShowClose);
    Show(TogglePanel, data.type == PopupType::Warning);
    Show(Input, isInput);
    Show(OkButton, data.type == PopupType::Message || data.type == PopupType::InputNoCancel);
    Show(YesButton,
         data.type == PopupType::Prompt || data.type == PopupType::Input || data.type == PopupType::Warning);
    Show(NoButton,
         data.type == PopupType::Prompt || data.type == PopupType::Input || data.type == PopupType::Warning);
    Show(PurchaseYesButton, false);
    popupFrame->ChangeTitleText(data.Title, true);
    switch (data.type) {
    case PopupType::Message:
        SetLabel(Body, OrvLocalization::Get(data.Body));
        // Starts the check in Update that the message's panel has really come up. Only messages
        // are checked this way.
        showStartTime = Engine::Time::realtimeSinceStartup();
        checkPanelIsShowing = true;
        InputLockExceptThis(true);
        LoadImages(data);
        break;
    case PopupType::Prompt:
    case PopupType::Warning:
        if (data.type == PopupType::Prompt && data.ShowCost) {
            // A cost in a known currency goes on the purchase button in place of Yes.
            if (CurrencyData* row = UIButtonArt::CurrencyRow(data.CostCurrencyID)) {
                Show(PurchaseYesButton, true);
                Show(YesButton, false);
                if (PurchaseYesCCostLabel) {
                    PurchaseYesCCostLabel->SetText(std::to_string(data.Cost));
                }
                if (PurchaseYesCurrencyIcon) {
                    CurrencyView::Current().LoadIcon(*row, PurchaseYesCurrencyIcon.Get(), 0.15f);
                }
            }
        }
        SetLabel(Body, data.Body);
        if (data.type == PopupType::Warning && ToggleButton) {
            // The toggle is shared by all warnings, so the previous listener must go or one change
            // would be reported several times. It is reset without notification, so clearing an
            // old tick is not reported as the player's choice. The new listener looks up the
            // current record when the toggle changes.
            ToggleButton->onValueChanged.RemoveAllListeners();
            ToggleButton->SetIsOnWithoutNotify(false);
            ToggleButton->onValueChanged.AddListener([this](bool on) {
                if (mCurrentPopupData && mCurrentPopupData->ToggleCallback) {
                    mCurrentPopupData->ToggleCallback(on);
                }
            });
        }
        InputLockExceptThis(true);
        break;
    case PopupType::Input:
        SetLabel(Body, "");
        SetInputHeights(58, 285);
        Show(InputField, true);
        ApplyConfig(InputField.Get(), data.primaryInputConfig);
        Show(SecondaryInputField, data.secondaryInputConfig.has_value());
        if (data.secondaryInputConfig) {
            ApplyConfig(SecondaryInputField.Get(), data.secondaryInputConfig);
        }
        // The keyboard's done key confirms a popup of one field; an earlier popup's listener goes.
        if (auto* submit = dynamic_cast<SubmitInputFieldRGX*>(InputField.Get())) {
            submit->onKeyboardDone().Clear();
            if (!data.secondaryInputConfig) {
                Engine::Ref<SimplePopupController> self(this);
                submit->onKeyboardDone().Subscribe([self] {
                    if (self) {
                        self->OnInputSubmit();
                    }
                });
            }
        }
        break;
    case PopupType::InputNoCancel:
        SetLabel(Body, "");
        SetInputHeights(58, 58);
        Show(InputField, true);
        Show(SecondaryInputField, false);
        ApplyConfig(InputField.Get(), data.primaryInputConfig);
        StartRoutine(KeyboardRoutine());
        break;
    default:
        throw std::out_of_range("Invalid PopupType!");
    }
}

void SimplePopupController::SetInputHeights(float minimum, float preferred) {
    if (!InputField) {
        return;
    }
    if (auto* element = InputField->gameObject()->GetComponent<Engine::LayoutElement>()) {
        element->SetMinHeight(minimum);
        element->SetPreferredHeight(preferred);
    }
}

void SimplePopupController::LoadImages(const PopupData& data) {
    bool showsImage = false;
    // The cast gives null unless CustomData holds exactly a CustomDataObject, so other kinds of
    // custom data pass through here without effect.
    if (const auto* images = std::any_cast<CustomDataObject>(&data.CustomData)) {
        for (const ODLImageData& entry : images->odlImageDataSets) {
            if (!entry.targetImgObj) {
                continue;
            }
            UIAssets::Current().LoadLooseTextureToImage(entry.odlPath, entry.targetImgObj.Get(), nullptr, {});
            // Every entry with a target is loaded, but img_ODL is shown only if some entry targets
            // it. A message without such an entry switches it off, so no earlier picture remains.
            showsImage = showsImage || entry.targetImgObj == img_ODL;
        }
    }
    Show(img_ODL, showsImage);
}

void SimplePopupController::FixButtons(const PopupData& data) {
    // The layout's buttons carry their names on labels: every kind names them from its own record,
    // so no button shows what an earlier popup left on it (an OK-only input popup among them).
    SetLabel(OkButtonLabel, data.ButtonText);
    SetLabel(YesButtonLabel, data.ButtonText);
    SetLabel(PurchaseYesButtonLabel, data.ButtonText);
    SetLabel(NoButtonLabel, data.NoButtonText);
    // The art carries the same names; the art spawners keep them for art that wakes later.
    for (UIButtonArtSpawner* art : {OkButtonArt.Get(), YesButtonArt.Get(), PurchaseButtonArt.Get()}) {
        if (art) {
            art->UpdateButtonName(data.ButtonText);
        }
    }
    if (NoButtonArt) {
        NoButtonArt->UpdateButtonName(data.NoButtonText);
    }
    // The art's price text: the cost, then what the player owns of a currency the table knows.
    // The cost label keeps the plain cost Fill wrote; the fraction belongs to the art alone.
    CurrencyData* row = UIButtonArt::CurrencyRow(data.CostCurrencyID);
    const std::string price =
        row ? ScenicUtils::FormatPriceFraction(data.Cost, UIButtonArt::OwnedAmount(data.CostCurrencyID))
            : std::to_string(data.Cost);
    if (PurchaseButtonArt) {
        PurchaseButtonArt->UpdateButtonPriceText(price);
        if (row) {
            PurchaseButtonArt->UpdateButtonPriceIconByCurrencyData(row);
        } else {
            PurchaseButtonArt->UpdateButtonPriceIcon(
                PurchaseYesCurrencyIcon ? PurchaseYesCurrencyIcon->sprite() : nullptr);
        }
    }
    if (ButtonBar) {
        const Engine::Button* buttons[] = {YesButton.Get(), NoButton.Get(), OkButton.Get(),
                                           PurchaseYesButton.Get()};
        // Looks at each button's own switch. Testing activeInHierarchy would let an inactive
        // parent hide the bar although Fill had chosen buttons for it.
        ButtonBar->SetActive(std::any_of(std::begin(buttons), std::end(buttons), [](const Engine::Button* b) {
            return b && b->gameObject()->activeSelf();
        }));
    }
}

void SimplePopupController::SetUsable(Engine::Button* button, UIButtonArtSpawner* art, bool usable) {
    if (button) {
        button->SetInteractable(usable);
    }
    // The art applies its stored usability when it wakes: it must not wake a closed popup's
    // button.
    if (art) {
        art->UpdateButtonInteractivity(usable);
    }
}

Engine::Routine SimplePopupController::KeyboardRoutine() {
    InputLock::Scope hold; // released after the second whatever happens to the popup
    co_await Engine::WaitForSeconds{1.0f};
    // Input is given back before the field is focused. The field is tested again because it may
    // have been destroyed during the wait.
    hold.Release();
    if (InputField) {
        InputField->ActivateInputField();
    }
}

// --- closing ----------------------------------------------------------------------------------------------

void SimplePopupController::OnClickYes() {
    if (mIsOKButtonLocked && lockedMenu != MenuType::None) {
        Engine::Journey::Log("popup ok locked " + MenuTypes::Name(lockedMenu));
        ScreenChrome::Current().ShowLockedMenuNotice(lockedMenu);
        return;
    }
    CloseBy(Closing::Yes);
}
void SimplePopupController::OnClickNo() {
    CloseBy(Closing::No);
}
void SimplePopupController::OnClickClose() {
    CloseBy(Closing::Close);
}

// The one way out for an answered popup. The mHiding test makes the first answer count: further
// clicks during the hide animation change nothing.
void SimplePopupController::CloseBy(Closing how) {
    if (mHiding) {
        Engine::Debug::Log("already hiding");
        return;
    }
    if (mCurrentPriority == PopupPriority::None) {
        return; // nothing on screen to close
    }
    SetUsable(YesButton.Get(), YesButtonArt.Get(), false);
    SetUsable(NoButton.Get(), NoButtonArt.Get(), false);
    SetUsable(OkButton.Get(), OkButtonArt.Get(), false);
    mIsOKButtonLocked = false;
    PopupButtonCallback& source = how == Closing::Yes  ? mYesCallback
                                  : how == Closing::No ? mNoCallback
                                                       : mCloseCallback;
    // The callback is taken out of its member and the member set to null explicitly, since a
    // moved-from function has no guaranteed state. It can then run only once. An empty one is
    // allowed and simply means nothing runs after the hide.
    PopupButtonCallback chosen = std::move(source);
    source = nullptr;
    Hide(std::move(chosen));
}

// Keeps the callback in mCallback until the hide animation ends. With no frame or no hide tween,
// OnHidden runs straight away, so the callback has already run when this returns.
void SimplePopupController::Hide(PopupButtonCallback callback) {
    mCallback = std::move(callback);
    mIsModalTweening = true;
    mHiding = true;
    if (popupFrame && popupFrame->hidePopupTween) {
        popupFrame->hidePopupTween->PlayWithCallback([this] { OnHidden(); }, true);
    } else {
        OnHidden();
    }
}

// The order matters. mHiding must be false and mCurrentPriority None before RaisePopUp, or it
// would return early or skip requests of equal priority. The modal lock is released first because
// the next popup may take it again in Fill, and a later release would undo that.
void SimplePopupController::OnHidden() {
    mIsModalTweening = false;
    mHiding = false;
    if (popupFrame) {
        popupFrame->gameObject()->SetActive(false);
    }
    InputLockExceptThis(false);
    mCurrentPriority = PopupPriority::None;
    checkPanelIsShowing = false;
    RaisePopUp();
    // After the next request is up, so a callback that shows a popup queues behind it.
    PopupButtonCallback callback = std::move(mCallback);
    mCallback = nullptr;
    if (callback) {
        callback();
    }
}

// Presses the first usable button in the order close, OK, No, with Yes tried before No over a
// pause menu. A message with a close button is therefore closed by it and not by OK. If none can
// be pressed, the key does nothing.
void SimplePopupController::ProcessBackButton() {
    if (mIsModalTweening || mCurrentPriority == PopupPriority::None) {
        return;
    }
    auto click = [](const Engine::Ref<Engine::Button>& button) {
        if (ActiveInScene(button) && button->interactable()) {
            // Goes through the button's own click event, so the key takes the same path as a
            // touch, including the OK lock and the choice of callback.
            button->onClick.Invoke();
            return true;
        }
        return false;
    };
    if (popupFrame && click(popupFrame->buttonClose)) {
        return;
    }
    if (click(OkButton)) {
        return;
    }
    // Over a match's pause menu the key means "stay in the match": the prompt there asks whether
    // to give up, and its yes button stays.
    auto* flow = OrvCore::SceneFlowManager::Instance();
    if (flow && flow->InBattleScene() && IsPauseMenuOpen() && click(YesButton)) {
        return;
    }
    click(NoButton);
}

void SimplePopupController::SetPauseMenuOpenQuery(std::function<bool()> isPauseMenuOpen) {
    PauseMenuQuery() = std::move(isPauseMenuOpen);
}

// Lifts the input block from the four answer buttons; a button that is missing or has no
// IgnoreButtonInput is passed over.
void SimplePopupController::RemoveTutorialObjects() {
    for (auto* button : {YesButton.Get(), NoButton.Get(), OkButton.Get(), PurchaseYesButton.Get()}) {
        if (auto* blocker = button ? button->GetComponent<IgnoreButtonInput>() : nullptr) {
            blocker->Lock = false;
        }
    }
}

// --- the modal lock ---------------------------------------------------------------------------------------

void SimplePopupController::InputLockExceptThis(bool shouldLock) {
    for (Engine::GraphicRaycaster* raycaster : Engine::FindObjectsOfType<Engine::GraphicRaycaster>(true)) {
        if (raycaster->GetComponent<TutorialOverlayMarker>()) {
            continue;
        }
        if (shouldLock) {
            if (raycaster->gameObject() != gameObject()) {
                raycaster->SetEnabled(false);
                disabledRaycasters.emplace_back(raycaster);
            }
        } else {
            raycaster->SetEnabled(true);
        }
    }
    if (!shouldLock) {
        for (auto& raycaster : disabledRaycasters) {
            // An object can be destroyed while the popup is up, so each remembered reference is
            // tested before use.
            if (raycaster) {
                raycaster->SetEnabled(true);
            }
        }
        disabledRaycasters.clear();
    }
    InputLock::mLockInputBypass = shouldLock;
}

// --- set-up and the per-frame step
// --------------------------------------------------------------------------

void SimplePopupController::Awake() {
    Singleton::Awake();
    // Ties a button to a member function and skips buttons the layout lacks. Yes, OK and purchase
    // share OnClickYes because Fill stores the positive answer of every kind in mYesCallback.
    auto wire = [this](const Engine::Ref<Engine::Button>& button, void (SimplePopupController::*handler)()) {
        if (button) {
            button->onClick.AddListener([this, handler] { (this->*handler)(); });
        }
    };
    wire(YesButton, &SimplePopupController::OnClickYes);
    wire(OkButton, &SimplePopupController::OnClickYes);
    wire(PurchaseYesButton, &SimplePopupController::OnClickYes);
    wire(NoButton, &SimplePopupController::OnClickNo);
    // Characters outside the basic plane (emoji) cannot be typed into a popup.
    for (auto* field : {InputField.Get(), SecondaryInputField.Get()}) {
        if (field) {
            field->onValidateInput = &SimplePopupController::ValidateTextEntry;
        }
    }
}

// Builds the frame ahead of the first request, without raising anything, so that RaisePopUp
// normally finds it ready.
void SimplePopupController::Start() {
    FindContextParts();
    if (!popupFrame) {
        StartRoutine(CreateFrame(false));
    }
}

Engine::Routine SimplePopupController::CreateFrame(bool raise) {
    if (!popupFrame) {
        // Set before the frame is built, so that a RaisePopUp arriving while popupFrame is still
        // empty does not start a second routine.
        creatingFrame_ = true;
        popupFrame.Reset(PopupFrameController::CreatePopupFrame(frameRoot.Get(), contentRoot.Get(), "", false,
                                                                false, false, "frontEnd_popupFrame",
                                                                popupFramePrefab.Get(), 400, true));
        if (popupFrame) {
            // The new frame is kept off until RaisePopUp has filled it, so an empty popup does not
            // show. The raise itself waits for the next frame.
            popupFrame->gameObject()->SetActive(false);
        }
        co_await Engine::NextFrame{};
        creatingFrame_ = false;
    } else {
        co_await Engine::NextFrame{};
    }
    if (popupFrame) {
        popupFrame->lastKnownContentHeight = 0;
        if (raise) {
            RaisePopUp();
        }
    }
}

void SimplePopupController::Update() {
    // A message filled at 10.0 seconds is checked on the first step at or after 10.5. If its panel
    // is not visible by then, the modal lock would keep the screens untouchable with nothing to
    // answer, so the lock is released and the next request is raised.
    if (checkPanelIsShowing && Engine::Time::realtimeSinceStartup() - showStartTime >= 0.5f) {
        const bool visible =
            popupFrame && popupFrame->framePanel && popupFrame->framePanel->activeInHierarchy();
        if (!visible) {
            mCurrentPriority = PopupPriority::None;
            InputLockExceptThis(false);
            RaisePopUp();
            Engine::Debug::Log("Fixing broken popup...");
        }
        checkPanelIsShowing = false;
    }
    if (mRaisePopup >= 1) {
        RaisePopUp();
        // One raise is made per step: after two QueueMessage calls, this step and the next each
        // try once.
        mRaisePopup = std::max(0, mRaisePopup - 1);
    }
    const bool enter = Engine::Input::GetKeyDown(Engine::KeyCode::Return) ||
                       Engine::Input::GetKeyDown(Engine::KeyCode::KeypadEnter);
    Engine::InputField* primary = InputField.Get();
    Engine::InputField* secondary = SecondaryInputField.Get();
    if (!primary) {
        return;
    }
    // Enter in the second field moves on to the first, and Enter in the first confirms the popup;
    // an empty field does neither. Focus is taken from the step before, so the test still holds if
    // the key press has itself ended the editing.
    if (enter && secondary && secondary->gameObject()->activeInHierarchy() && wasSecondaryInputFieldFocused &&
        !secondary->text().empty()) {
        primary->ActivateInputField();
        return;
    }
    if (enter && primary->gameObject()->activeInHierarchy() && wasInputFieldFocused &&
        !primary->text().empty()) {
        OnClickYes();
        return;
    }
    // Recorded last, after the Enter tests, so that the next step sees the focus as it was before
    // its own key press.
    wasInputFieldFocused = primary->isFocused();
    wasSecondaryInputFieldFocused = secondary && secondary->isFocused();
}

} // namespace OrvCore
