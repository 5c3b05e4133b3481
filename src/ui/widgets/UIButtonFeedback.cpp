/*
 * Turns pointer events and the button's interactable state into visible feedback through three
 * components. UIButtonScale just notes the pressing pointer in its handlers, and its Update moves
 * a 0..1 state towards pressed or full size. UIButtonScaleAnim keeps two flags and starts
 * animation states directly from the handlers. UIButtonSpriteSwap sends each event through
 * Evaluate, which picks a state, and DoTransition, which may replace it with Disabled and then
 * sets the image's override sprite. Its Update polls for interactable changes, because no event
 * here announces them.
 */
#include "ui/widgets/UIButtonFeedback.h"

#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

using Engine::PointerEventData;

// --- UIButtonScale ------------------------------------------------------------------------------

void UIButtonScale::Awake() {
    if (!mButtonRoot) {
        mButtonRoot.Reset(gameObject()->GetComponent<Engine::Button>());
    }
}

// The state is recorded even before any scale is stored, but objects move only afterwards. The
// factor multiplies the stored scale, not the current one, so repeated calls do not add up: with
// targetScale 0.9, state 0.5 gives 1 + (0.9 - 1) * 0.5 = 0.95.
void UIButtonScale::SetCurrentScaleState(float value) {
    m_CurrentScaleState = Engine::Mathf::Clamp01(value);
    if (!mHasBeenStored) {
        return;
    }
    const float factor = 1 + (targetScale - 1) * m_CurrentScaleState;
    if (!onlyScaleAdditionalObjects) {
        transform()->SetLocalScale(mStoredScale * factor);
    }
    if (AdditionalScaleObjects) {
        // The list can be replaced after the scales were stored, so both lengths limit the loop.
        for (std::size_t i = 0; i < AdditionalScaleObjects->size() && i < mAdditionalStoredScale.size(); ++i) {
            if (Engine::Transform* t = (*AdditionalScaleObjects)[i].Get()) {
                t->SetLocalScale(mAdditionalStoredScale[i] * factor);
            }
        }
    }
}

void UIButtonScale::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || pointerID != INVALID_POINTER_ID ||
        (mButtonRoot && !mButtonRoot->IsInteractable())) {
        return;
    }
    // Scales are stored once, at the first accepted press, while the button has its full size.
    // Storing them again at a later press could catch it half shrunk and make that its new full
    // size.
    if (!mHasBeenStored && AdditionalScaleObjects) {
        mStoredScale = transform()->localScale();
        mAdditionalStoredScale.clear();
        for (const auto& t : *AdditionalScaleObjects) {
            // An empty reference still gets an entry, which keeps both lists aligned by index.
            mAdditionalStoredScale.push_back(t ? t->localScale() : Engine::Vector3{1, 1, 1});
        }
        mHasBeenStored = true;
    }
    pointerID = eventData.pointerId;
}

void UIButtonScale::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId == pointerID) {
        pointerID = INVALID_POINTER_ID;
    }
}

// Steps the state by the share of duration this frame took: with duration 0.1 and a 0.02 second
// frame, 0.2, so five frames cover the whole way. A duration of 0 or less jumps in one frame. When
// nothing is held the pointer is forgotten too, so a new press is accepted even if no release
// arrived.
void UIButtonScale::Update() {
    // A mouse pointer (id -1) never counts as a finger still down.
    const bool held =
        Engine::Input::touchCount() > 0 && pointerID >= 0 && pointerID < Engine::Input::touchCount();
    const float step = duration > 0 ? Engine::Time::deltaTime() / duration : 1.0f;
    if (held) {
        SetCurrentScaleState(m_CurrentScaleState + step);
    } else {
        pointerID = INVALID_POINTER_ID;
        SetCurrentScaleState(m_CurrentScaleState - step);
    }
}

// --- UIButtonScaleAnim --------------------------------------------------------------------------

void UIButtonScaleAnim::Awake() {
    if (!mButtonRoot) {
        mButtonRoot.Reset(gameObject()->GetComponent<Engine::Button>());
    }
    if (!buttonScaler) {
        buttonScaler.Reset(gameObject()->GetComponent<UIButtonScale>());
    }
    // The animation does the pressing: the plain scaler would fight it.
    if (buttonScaler) {
        buttonScaler->SetEnabled(false);
    }
}

// Without a button nothing is ignored.
bool UIButtonScaleAnim::Ignored() const {
    return mButtonRoot && !mButtonRoot->IsInteractable();
}

void UIButtonScaleAnim::Play(const char* state) {
    if (AnimController) {
        AnimController->Play(state);
    }
}

void UIButtonScaleAnim::OnPointerDown(PointerEventData&) {
    if (Ignored()) {
        return;
    }
    pointerDown = true;
    Play("UIButtonScale_Press");
}

void UIButtonScaleAnim::OnPointerEnter(PointerEventData&) {
    if (Ignored()) {
        return;
    }
    pointerOver = true;
    if (pointerDown) {
        Play("UIButtonScale_Press");
    }
}

// Release plays just when the pointer is still over the button; a press that was dragged off has
// already played Reset in OnPointerExit.
void UIButtonScaleAnim::OnPointerUp(PointerEventData&) {
    if (Ignored() || !pointerDown) {
        return;
    }
    pointerDown = false;
    if (pointerOver) {
        Play("UIButtonScale_Release");
    }
}

void UIButtonScaleAnim::OnPointerExit(PointerEventData&) {
    if (Ignored()) {
        return;
    }
    pointerOver = false;
    if (pointerDown) {
        Play("UIButtonScale_Reset");
    }
}

// --- UIButtonSpriteSwap -------------------------------------------------------------------------

void UIButtonSpriteSwap::Awake() {
    if (!button) {
        button.Reset(gameObject()->GetComponent<Engine::Button>());
    }
    wasInteractable = Interactable();
}

bool UIButtonSpriteSwap::Interactable() const {
    return !button || button->IsInteractable();
}

// A selected button counts as highlighted unless it is being pressed. With pointer data, a press
// that began here keeps the highlight after being dragged off, while a pointer passing over with
// another object pressed gives none. Without pointer data, being inside is enough.
bool UIButtonSpriteSwap::IsHighlighted(const PointerEventData* pointer) const {
    if (isPointerDown && isPointerInside) {
        return false; // pressed
    }
    bool highlighted = hasSelection;
    if (pointer) {
        const Engine::GameObject* pressed = pointer->pointerPress();
        const Engine::GameObject* self = gameObject();
        highlighted = highlighted || (isPointerDown && !isPointerInside && pressed == self) ||
                      (!isPointerDown && isPointerInside && pressed == self) ||
                      (!isPointerDown && isPointerInside && pressed == nullptr);
    } else {
        highlighted = highlighted || isPointerInside;
    }
    return highlighted;
}

void UIButtonSpriteSwap::Evaluate(const PointerEventData* pointer) {
    if (!button || !button->isActiveAndEnabled()) {
        return;
    }
    if (isPointerInside && isPointerDown) {
        m_CurrentSelectionState = SelectionState::Pressed;
    } else if (IsHighlighted(pointer)) {
        m_CurrentSelectionState = SelectionState::Highlighted;
    } else {
        m_CurrentSelectionState = SelectionState::Normal;
    }
    DoTransition();
}

void UIButtonSpriteSwap::DoTransition() {
    // The button's own state decides: an active button that cannot be used shows Disabled, whether
    // or not this follower is enabled; a switched-off button keeps the state it had.
    if (button && button->isActiveAndEnabled() && !Interactable()) {
        m_CurrentSelectionState = SelectionState::Disabled;
    }
    // The state chosen above is kept even when no sprite can be set.
    if (!gameObject()->activeInHierarchy() || !targetGraphic) {
        return;
    }
    switch (m_CurrentSelectionState) {
    case SelectionState::Disabled:
        targetGraphic->SetOverrideSprite(disabledSprite);
        break;
    case SelectionState::Pressed:
        targetGraphic->SetOverrideSprite(pressedSprite);
        break;
    case SelectionState::Highlighted:
        targetGraphic->SetOverrideSprite(highlightedSprite);
        break;
    case SelectionState::Normal:
        targetGraphic->SetOverrideSprite(nullptr);
        break;
    }
}

void UIButtonSpriteSwap::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    isPointerDown = true;
    Evaluate(&eventData);
}

void UIButtonSpriteSwap::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    isPointerDown = false;
    Evaluate(&eventData);
}

void UIButtonSpriteSwap::OnPointerEnter(PointerEventData& eventData) {
    isPointerInside = true;
    Evaluate(&eventData);
}

void UIButtonSpriteSwap::OnPointerExit(PointerEventData& eventData) {
    isPointerInside = false;
    Evaluate(&eventData);
}

// Selection events carry no pointer, so IsHighlighted has to decide from the flags alone.
void UIButtonSpriteSwap::OnSelect(Engine::BaseEventData&) {
    hasSelection = true;
    Evaluate(nullptr);
}

void UIButtonSpriteSwap::OnDeselect(Engine::BaseEventData&) {
    hasSelection = false;
    Evaluate(nullptr);
}

// On losing interactability the flags are dropped, so an old press or hover cannot show up when
// the button comes back. On regaining it, the result is Highlighted just when a selection was
// noted in the meantime.
void UIButtonSpriteSwap::Update() {
    const bool interactable = Interactable();
    if (interactable == wasInteractable) {
        return;
    }
    wasInteractable = interactable;
    if (interactable) {
        m_CurrentSelectionState = hasSelection ? SelectionState::Highlighted : SelectionState::Normal;
    } else {
        isPointerDown = false;
        isPointerInside = false;
        hasSelection = false;
        if (targetGraphic) {
            targetGraphic->SetOverrideSprite(nullptr);
        }
    }
    DoTransition();
}
