// A reward that flies in from the campaign: its amount pops up in the reward's colours, waits, then
// flies to its counter (faction XP to the bottom bar's faction-XP item, hard currency to the top
// bar's counter), which is opened for the flight and closed or pulsed at its end. The fly-in
// destroys itself when it lands.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
// Complete types: a fly-in is copied from its template, which patches every handle it holds.
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class Transform;
}

class MapExperienceController : public Engine::Behaviour {
public:
    enum class RewardType { None = 0, FactionXP = 1, HardCurrency = 2 };
    // The fly-in's template, with its texts, pictures and tweens.
    static constexpr const char* kTemplatePath = "UI/Campaign/MapExperience";

    Engine::Ref<Engine::TextLabel> textAmount;
    Engine::Ref<Engine::Image> imageItem;
    std::vector<Engine::Ref<Engine::TextLabel>> colorizeTexts;
    std::shared_ptr<Engine::Sprite> FactionXPSprite;
    Engine::Color FactionXPTextColor{0.35f, 0.8f, 1.0f, 1.0f};
    std::shared_ptr<Engine::Sprite> HardCurrencySprite;
    Engine::Color HardCurrencyTextColor{0.55f, 1.0f, 0.45f, 1.0f};
    Engine::Ref<UITweenController> showTween;
    Engine::Ref<UITweenController> hideTween;
    Engine::Ref<UITweenController> transitionTween;
    float transitionWaitTime = 0.5f;
    Engine::Vector3 endPosition;
    RewardType rewardType = RewardType::None;

    // None flies faction XP.
    void Populate(float wait, int amount, RewardType type, Engine::Vector3 end);
    static const char* TypeName(RewardType type);

    // Makes a fly-in from the template under parent; null without a template or parent.
    static MapExperienceController* Create(Engine::Transform* parent);
    // The template (registered once).
    static void RegisterTemplate();

    // Where the move started and ends; set when the flight begins.
    Engine::Vector3 StartOfFlight() const { return start_; }
    Engine::Vector3 EndOfFlight() const { return end_; }

private:
    Engine::Routine Presentation(float wait);
    Engine::Routine Transition(float time);
    Engine::Routine Move(float duration);

    Engine::Vector3 start_;
    Engine::Vector3 end_;
};
