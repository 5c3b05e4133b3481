// The notice bubble and the two context menus of the simple popup controller: they share its
// object and canvas but not its queue.
#include <algorithm>

#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/PlayTransition.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/screens/SetCanvasBounds.h"
#include "ui/tweens/UITweenController.h"

namespace OrvCore {

namespace {
// Adding and removing the back-key entry must use the same name, so both take it from here.
constexpr const char* kNewContextBack = "OnNewContextCloseClicked";

// Enabled gives white rather than no change, so a button greyed by one ShowContext call recovers
// in the next.
Engine::Color Tint(bool disabled) {
    return disabled ? Engine::Color(0.5f, 0.5f, 0.5f) : Engine::Color::white();
}
} // namespace

// Reaches each button and background upwards from its label. Until this has run, ShowContext can
// set only the label's text and colour, because it skips the parts that are still unset.
void SimplePopupController::FindContextParts() {
    auto find = [](const Engine::Ref<Engine::TextLabel>& label, Engine::Ref<Engine::Button>& button,
                   Engine::Ref<Engine::Image>& background) {
        if (!label) {
            return;
        }
        button.Reset(label->GetComponentInParent<Engine::Button>(true));
        background.Reset(label->GetComponentInParent<Engine::Image>(true));
    };
    find(Context0Label, context0Button, context0BG);
    find(Context1Label, context1Button, context1BG);
}

void SimplePopupController::ShowNotice(const std::string& notice, float time) {
    Engine::Vector2 touch{0, 0};
    // Takes the touch with the highest index. With no touch the point is (0, 50), which the other
    // overload then moves inside the edges: a 400 by 120 bubble at scale 1 lands at (200, 60).
    if (Engine::Input::touchCount() > 0) {
        touch = Engine::Input::GetTouch(Engine::Input::touchCount() - 1).position;
    }
    ShowNotice(Engine::Vector3(touch.x, touch.y + 50, 0), notice, time);
}

void SimplePopupController::ShowNotice(Engine::Vector3 position, const std::string& notice, float time) {
    if (!SimpleNotice) {
        return;
    }
    if (auto* canvas = GetComponent<Engine::Canvas>()) {
        float width = float(Engine::Screen::width());
        float height = float(Engine::Screen::height());
        // A canvas fitted to the device's safe area keeps the bubble inside that area instead.
        if (auto* bounds = GetComponentInChildren<SetCanvasBounds>(true)) {
            if (auto* area = dynamic_cast<Engine::RectTransform*>(bounds->transform())) {
                width = area->rect().width;
                height = area->rect().height;
            }
        }
        const float s = canvas->scaleFactor();
        const float w = simpleNoticeWidth, h = simpleNoticeHeight;
        // The position is the bubble's centre, so it stays half a bubble from each edge. Sizes are
        // multiplied by the canvas scale to compare with the screen point: in a safe area 1000
        // wide at scale 2, a bubble of 400 keeps x between 400 and 1600.
        if (position.x > s * (width - w / 2)) {
            position.x = s * (width - w / 2);
        } else if (position.x < s * w / 2) {
            position.x = s * w / 2;
        }
        if (position.y > s * (height - h / 2)) {
            position.y = s * (height - h / 2);
        } else if (position.y < s * h / 2) {
            position.y = s * h / 2;
        }
        Engine::Vector3 world = position;
        if (Engine::Camera* camera = canvas->worldCamera()) {
            world = camera->ScreenToWorldPoint(position);
        }
        // Depth is dropped after the camera conversion, so the bubble stays at z 0 with or without
        // a camera.
        world.z = 0;
        if (Engine::Transform* bubble = SimpleNotice->transform()->parent()) {
            bubble->SetPosition(world);
        }
    }
    SimpleNotice->SetText(notice);
    // A timer left from the previous notice would hide this one early: a one-second notice
    // replaced after 0.8 seconds would take the new text away 0.2 seconds later.
    if (NoticeCoroutine) {
        StopRoutine(NoticeCoroutine);
    }
    NoticeCoroutine = StartRoutine(NoticeTimer(time));
    PlayTransition(ShowNoticeTween);
}

Engine::Routine SimplePopupController::NoticeTimer(float time) {
    co_await Engine::WaitForSeconds{time};
    PlayTransition(HideNoticeTween);
    // Clearing the handle tells the next ShowNotice that no timer is left to stop.
    NoticeCoroutine = {};
}

// Unlike the notice, the menu goes exactly where the caller says, with no clamping or camera
// conversion. A null callback is allowed: its button then just closes the menu.
void SimplePopupController::ShowContext(Engine::Vector3 position, const std::string& nameButton0,
                                        const std::string& nameButton1, PopupButtonCallback button0Callback,
                                        PopupButtonCallback button1Callback, bool button0Disabled,
                                        bool button1Disabled) {
    if (Context0Label) {
        Context0Label->SetText(nameButton0);
        Context0Label->SetColor(Tint(button0Disabled));
    }
    if (Context1Label) {
        Context1Label->SetText(nameButton1);
        Context1Label->SetColor(Tint(button1Disabled));
    }
    if (context0Button) {
        context0Button->SetInteractable(!button0Disabled);
    }
    if (context1Button) {
        context1Button->SetInteractable(!button1Disabled);
    }
    if (context0BG) {
        context0BG->SetColor(Tint(button0Disabled));
    }
    if (context1BG) {
        context1BG->SetColor(Tint(button1Disabled));
    }
    if (ContextMenu) {
        ContextMenu->SetPosition(position);
    }
    mContext0Callback = std::move(button0Callback);
    mContext1Callback = std::move(button1Callback);
    PlayTransition(ShowContextTween);
}

void SimplePopupController::OnContextButton0() {
    // The slot is emptied before the call, so a second tap while the menu is hiding does not run
    // the callback again.
    PopupButtonCallback callback = std::exchange(mContext0Callback, nullptr);
    if (callback) {
        callback();
    }
    PlayTransition(HideContextTween);
}

void SimplePopupController::OnContextButton1() {
    PopupButtonCallback callback = std::exchange(mContext1Callback, nullptr);
    if (callback) {
        callback();
    }
    PlayTransition(HideContextTween);
}

void SimplePopupController::OnContextCloseClicked() {
    PlayTransition(HideContextTween);
}

// Rebuilds the list from scratch. A click only records its entry's action; the action runs once
// the hide tween has finished.
void SimplePopupController::ShowNewContext(Engine::Vector3 position,
                                           const std::vector<NewButtonContext>& buttons) {
    if (NewContext_Root) {
        ScenicExtensions::DestroyAllChildren(NewContext_Root.Get());
    }
    // Resetting the pending action as well keeps a choice from the previous menu from running when
    // this one closes.
    contextActions.clear();
    clickedContextIndex_ = -1;
    postTweenContextAction = nullptr;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::size_t colour = std::size_t(buttons[i].BtnColor);
        // The colour's number is the index into the templates: Green is 3, so it needs at least
        // four of them. A colour past the end gives no button.
        Engine::GameObject* source = colour < ButtonSource.size() ? ButtonSource[colour].Get() : nullptr;
        Engine::GameObject* copy = source && NewContext_Root
                                       ? ScenicExtensions::InstantiateAsChild(NewContext_Root.Get(), source)
                                       : nullptr;
        Engine::Button* button = copy ? copy->GetComponent<Engine::Button>() : nullptr;
        if (button) {
            const int index = int(i);
            button->onClick.AddListener([this, index] {
                SetContextClickedIndex(index);
                OnNewContextCommonClick();
            });
            contextActions.push_back(buttons[i].OnClickCallback);
        } else {
            // The empty slot keeps actions in step with entries: if the second of three has no
            // template, the third is still found at index 2.
            contextActions.push_back(nullptr);
        }
        if (copy) {
            if (auto* label = copy->GetComponentInChildren<Engine::TextLabel>(true)) {
                label->SetText(buttons[i].Title);
            }
            copy->SetActive(true);
        }
    }
    if (NewContextMenu) {
        NewContextMenu->SetPosition(position);
    }
    BackButtonManager::AddBackCall({this, kNewContextBack, [this] { OnNewContextCloseClicked(); }});
    PlayTransition(ShowNewContextTween);
}

void SimplePopupController::SetContextClickedIndex(int index) {
    clickedContextIndex_ = index;
    // An index out of range or an entry without a callback is still recorded as clicked, but
    // leaves the pending action as it was.
    if (index >= 0 && index < int(contextActions.size()) && contextActions[std::size_t(index)]) {
        postTweenContextAction = contextActions[std::size_t(index)];
    }
}

// Needs SetContextClickedIndex to have run first, as the button listeners do. The chosen action
// comes last in the tween's callback because it may open this menu again: cleaning up after it
// would destroy the new buttons and remove the new back-key entry.
void SimplePopupController::OnNewContextCommonClick() {
    PlayTransition(HideNewContextTween, [this] {
        if (NewContext_Root) {
            ScenicExtensions::DestroyAllChildren(NewContext_Root.Get());
        }
        BackButtonManager::RemoveBackCall(this, kNewContextBack);
        OnContextTweenFinish();
    });
}

// Closes without running an action. The old buttons stay under the root until the next
// ShowNewContext destroys them.
void SimplePopupController::OnNewContextCloseClicked() {
    PlayTransition(HideNewContextTween, [this] { BackButtonManager::RemoveBackCall(this, kNewContextBack); });
}

void SimplePopupController::OnContextTweenFinish() {
    // Moved out before the call, so the action may itself open a menu, which resets this field,
    // and a repeated call finds nothing to run.
    std::function<void()> action = std::exchange(postTweenContextAction, nullptr);
    if (action) {
        action();
    }
}

// --- the store shortcuts -------------------------------------------------------------------------------

void SimplePopupController::OpenStoreToHardCurrency() {
    ScreenChrome::Current().OpenStore("Cash");
}

void SimplePopupController::OpenStoreToSoftCurrency() {
    ScreenChrome::Current().OpenStore("Offers");
}

} // namespace OrvCore
