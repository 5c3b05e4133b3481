// Press feedback of buttons: UIButtonScale shrinks a button (and extra objects) while a finger
// holds it; UIButtonScaleAnim plays press and release states on an animation controller instead;
// UIButtonSpriteSwap makes a second image follow its button's highlighted, pressed and disabled
// states.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class Animator;
class Button;
class Image;
class Sprite;
class Transform;
} // namespace Engine

class UIButtonScale : public Engine::Behaviour, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    static constexpr int INVALID_POINTER_ID = -666;

    float targetScale = 0.9f;
    float duration = 0.1f;
    int pointerID = INVALID_POINTER_ID;
    Engine::Ref<Engine::Button> mButtonRoot;
    // Empty by default, as a layout leaves it; cleared to none, no scales are stored at the first
    // press and the button keeps its size.
    std::optional<std::vector<Engine::Ref<Engine::Transform>>> AdditionalScaleObjects =
        std::vector<Engine::Ref<Engine::Transform>>{};
    bool onlyScaleAdditionalObjects = false;

    float currentScaleState() const { return m_CurrentScaleState; }
    // Clamped to 0..1; once the scales are stored, moves the objects between full and pressed size.
    void SetCurrentScaleState(float value);
    void SetAdditionalScaleObjects(const std::vector<Engine::Ref<Engine::Transform>>& objects) {
        AdditionalScaleObjects = objects;
    }

    void Awake() override;
    void Update() override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

private:
    Engine::Vector3 mStoredScale;
    std::vector<Engine::Vector3> mAdditionalStoredScale;
    bool mHasBeenStored = false;
    float m_CurrentScaleState = 0;
};

class UIButtonScaleAnim : public Engine::Behaviour,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IPointerEnterHandler,
                          public Engine::IPointerExitHandler {
public:
    Engine::Ref<Engine::Animator> AnimController;
    Engine::Ref<Engine::Button> mButtonRoot;
    Engine::Ref<UIButtonScale> buttonScaler;
    bool pointerOver = false;
    bool pointerDown = false;

    void Awake() override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

private:
    bool Ignored() const;
    void Play(const char* state);
};

class UIButtonSpriteSwap : public Engine::Behaviour,
                           public Engine::IPointerDownHandler,
                           public Engine::IPointerUpHandler,
                           public Engine::IPointerEnterHandler,
                           public Engine::IPointerExitHandler,
                           public Engine::ISelectHandler,
                           public Engine::IDeselectHandler {
public:
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    Engine::Ref<Engine::Image> targetGraphic;
    std::shared_ptr<Engine::Sprite> highlightedSprite, pressedSprite, disabledSprite;
    Engine::Ref<Engine::Button> button;

    SelectionState currentSelectionState() const { return m_CurrentSelectionState; }

    void Awake() override;
    void Update() override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnSelect(Engine::BaseEventData& eventData) override;
    void OnDeselect(Engine::BaseEventData& eventData) override;

private:
    bool Interactable() const;
    bool IsHighlighted(const Engine::PointerEventData* pointer) const;
    void Evaluate(const Engine::PointerEventData* pointer);
    void DoTransition();

    bool isPointerInside = false;
    bool isPointerDown = false;
    bool hasSelection = false;
    bool wasInteractable = true;
    SelectionState m_CurrentSelectionState = SelectionState::Normal;
};
