// Turns the events a basketball model's clips fire (shot release, pass release, catch, sound)
// into the ball's actions and sounds.
#pragma once
#include <functional>
#include <string>

#include "characters/visuals/CharacterModelScript.h"
#include "engine/components/AnimationClip.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"
#include "ui/input/OrvButton.h"
#include "engine/util/Math.h"

namespace Engine {
class Transform;
} // namespace Engine

class CharacterClipEventReceiver : public Engine::Behaviour {
public:
    Engine::Ref<CharacterModelScript> characterModel;
    float gravityMultiplier = 0.5f;

    static void RegisterEvents();

    void Start() override;

    void FreezeBallSpin(std::string text);
    void Shoot(std::string text);
    void ShootLayup(std::string text);
    void Throw(std::string text);
    // Attaches the ball to this model; "L" or "R" names the hand, any other text keeps it.
    void Catch(std::string text);
    void PlayIndexedGenericSound(Engine::ClipEvent event);
    void PlayGenSound(int index, float pitchAdjust);

    // The time of the clip's first "Catch" event; 0 without one.
    static float GetCatchEventTime(const Engine::AnimationClip* clip);
    // The launch velocity that carries a body from origin to target in time seconds; zero for a time that is not positive.
    Engine::Vector3 RunningVelocity(Engine::Vector3 target, Engine::Vector3 origin, float time) const;
    static constexpr float kGravityY = -9.81f;

private:
    static bool GameExists();
    static bool TimelinePlaying();
};


// Forwards the presses, releases and clicks that land on a character's collider to a button; a
// click the tutorial restricts on this object is dropped.
class CharacterCollisionEventTrigger : public Engine::Behaviour,
                                       public Engine::IPointerDownHandler,
                                       public Engine::IPointerUpHandler,
                                       public Engine::IPointerClickHandler {
public:
    Engine::Ref<OrvButton> button;

    // Whether the tutorial restricts a click (dragging or not) on the object; none restricts
    // nothing. Filled by the game.
    static std::function<bool(bool, Engine::GameObject*)>& ClickRestriction();

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
};
