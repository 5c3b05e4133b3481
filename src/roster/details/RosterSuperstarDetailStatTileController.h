// One row of the superstar details tab: icon, title, the value and its gain ("+3", hidden below
// 1), an info button shown exactly when the row has an info action, and the count-up from one
// value to another that the tab plays when a new form of the superstar arrives.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class TextLabel;
} // namespace Engine
class UITweenController;

class RosterSuperstarDetailStatTileController : public Engine::Behaviour {
public:
    using SpritePtr = std::shared_ptr<Engine::Sprite>;

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::TextLabel> title, value, updateValue;
    Engine::Ref<Engine::GameObject> infoButton;
    Engine::Ref<UITweenController> pulseGreenTween;

    // ---- state ---------------------------------------------------------------------------------
    bool isPercentage = false;
    int cachedIndex = -1;

    const std::function<void()>& onInfoClick() const { return onInfoClick_; }
    // Shows the info button exactly when an action is set.
    void SetOnInfoClick(std::function<void()> action);

    void Populate(SpritePtr iconSprite, const std::string& titleText, int originalValue, int deltaValue,
                  bool percentage, std::function<void()> infoAction, int index, float spriteScale,
                  bool showName);
    void AnimateOriginalValue(SpritePtr iconSprite, const std::string& titleText, int fromValue, int toValue,
                              bool percentage, std::function<void()> infoAction, float animateDuration,
                              std::function<void()> isAnimateDone);
    void SetValue(int originalValue, int deltaValue);
    void PlayArrowTween(int originalValue, int deltaValue) { SetValue(originalValue, deltaValue); }
    void OnClickInfo();
    void SwapPivot(Engine::RectTransform* rect);
    Engine::GameObject* InfoButton() const { return infoButton.Get(); }
    bool IsCounting() const { return static_cast<bool>(countCo_); }

private:
    Engine::Routine AnimateValue(int fromValue, int toValue, float animateDuration,
                                 std::function<void()> isAnimateDone);
    void ShowValues(int shown, int gain);

    std::function<void()> onInfoClick_;
    Engine::RoutineHandle countCo_;
};
