/*
 * Receives animation clip events by name and passes them to the ball, the character model and the
 * sound player. RegisterEvents ties the event names to the handlers, and Start finds the model
 * that the shot and catch handlers need. Handlers drop an event quietly when the controller or
 * model they depend on is absent, and catches and indexed sounds are also dropped while a timeline
 * is active. The file also holds the named catch points on a character and the forwarding of
 * pointer events to a button.
 */
#include "characters/visuals/components/CharacterClipEventReceiver.h"

#include <cmath>

#include "characters/visuals/components/BasketballCourt.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "ui/input/OrvButton.h"

void CharacterClipEventReceiver::RegisterEvents() {
    // Registration happens once per process; later calls return at once. The second template
    // argument is the payload type and must match the handler's parameter.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    using R = CharacterClipEventReceiver;
    Engine::Methods::Register<R, std::string>("FreezeBallSpin", &R::FreezeBallSpin);
    Engine::Methods::Register<R, std::string>("Shoot", &R::Shoot);
    Engine::Methods::Register<R, std::string>("ShootLayup", &R::ShootLayup);
    Engine::Methods::Register<R, std::string>("Throw", &R::Throw);
    Engine::Methods::Register<R, std::string>("Catch", &R::Catch);
    Engine::Methods::Register<R, Engine::ClipEvent>("PlayIndexedGenericSound", &R::PlayIndexedGenericSound);
}

bool CharacterClipEventReceiver::GameExists() {
    return BattleCourtMatch::HasInstance();
}

bool CharacterClipEventReceiver::TimelinePlaying() {
    // A controller that exists but has an empty activeTL counts as not playing.
    return CinemaTLController::HasInstance() && !CinemaTLController::Instance()->activeTL.empty();
}

void CharacterClipEventReceiver::Start() {
    characterModel.Reset(GetComponent<CharacterModelScript>());
}

void CharacterClipEventReceiver::FreezeBallSpin(std::string text) {
    (void)text;
    // Needs both a running match and the world controller; the event's text is ignored.
    if (GameExists() && BattleWorldController::HasInstance()) {
        BattleWorldController::Instance()->FreezeBallRBSpin(true);
    }
}

void CharacterClipEventReceiver::Shoot(std::string text) {
    if (GameExists() && characterModel) {
        characterModel->ShootBall(text, ShotType::ThreePointer);
    }
}

void CharacterClipEventReceiver::ShootLayup(std::string text) {
    if (GameExists() && characterModel) {
        characterModel->ShootBall(text, ShotType::Layup);
    }
}

void CharacterClipEventReceiver::Throw(std::string text) {
    (void)text;
    // Unlike the shots, this asks for neither a match nor a model.
    if (BallShooterController::HasInstance()) {
        BallShooterController::Instance()->ThrowBall(false);
    }
}

void CharacterClipEventReceiver::Catch(std::string text) {
    // During a timeline neither the ball nor the chosen hand is touched.
    if (TimelinePlaying() || !characterModel) {
        return;
    }
    if (BallShooterController::HasInstance()) {
        BallShooterController::Instance()->AttachBallToChar(characterModel.Get());
    }
    if (text == "L") {
        characterModel->ballAttachHand = BallAttachHandEnum::LHand;
    } else if (text == "R") {
        characterModel->ballAttachHand = BallAttachHandEnum::RHand;
    }
}

void CharacterClipEventReceiver::PlayIndexedGenericSound(Engine::ClipEvent event) {
    if (!TimelinePlaying()) {
        // The event's whole number is the sound index and its real number the pitch adjustment.
        PlayGenSound(event.whole, event.real);
    }
}

void CharacterClipEventReceiver::PlayGenSound(int index, float pitchAdjust) {
    OrvCore::OrvSoundPlayer::PlayIndexedGenericSound(index, pitchAdjust);
}

float CharacterClipEventReceiver::GetCatchEventTime(const Engine::AnimationClip* clip) {
    // A missing clip also gives 0, so the result cannot be told apart from a catch at the very
    // start.
    return clip ? clip->FirstEventTime("Catch").value_or(0.0f) : 0.0f;
}

Engine::Vector3 CharacterClipEventReceiver::RunningVelocity(Engine::Vector3 target, Engine::Vector3 origin,
                                                            float time) const {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(time > 0)) {
        return {};
    }
    const Engine::Vector3 d{target.x - origin.x, target.y - origin.y, target.z - origin.z};
    // The default multiplier 0.5 is the half in g*t*t/2. For a distance of (4,1,0) in 2 seconds it
    // gives x = 2 and y = 0.5 + 9.81 = 10.31; the climb of 20.62 less a drop of 19.62 ends 1
    // higher.
    return {d.x / time, d.y / time + gravityMultiplier * std::fabs(kGravityY) * time, d.z / time};
}

void CatchTargetsScript::Start() {
    // The order must follow CatchTargetEnum, since Get uses the enum value as the index, and there
    // must be a name for each slot of catchTargets.
    static constexpr const char* kNames[7] = {"AboveHead", "High_L", "Mid_L", "Low_L", "High_R", "Mid_R", "Low_R"};
    for (std::size_t i = 0; i < catchTargets.size(); ++i) {
        catchTargets[i].Reset();
        // Only direct children are searched, and the first match wins; a slot without a match
        // stays empty.
        for (Engine::Transform* child : transform()->children()) {
            if (child->gameObject()->name == kNames[i]) {
                catchTargets[i].Reset(child);
                break;
            }
        }
    }
}

Engine::Transform* CatchTargetsScript::Get(CatchTargetEnum type) const {
    const auto i = std::size_t(type);
    // A negative value becomes a huge index in the cast and so also yields null.
    return i < catchTargets.size() ? catchTargets[i].Get() : nullptr;
}

std::function<bool(bool, Engine::GameObject*)>& CharacterCollisionEventTrigger::ClickRestriction() {
    // One function shared by every trigger, returned by reference so that it can be assigned. It
    // starts empty.
    static std::function<bool(bool, Engine::GameObject*)> restriction;
    return restriction;
}

void CharacterCollisionEventTrigger::OnPointerDown(Engine::PointerEventData& eventData) {
    // Presses and releases are not checked against the restriction; only clicks are.
    if (OrvButton* target = button.Get()) {
        target->OnPointerDown(eventData);
    }
}

void CharacterCollisionEventTrigger::OnPointerUp(Engine::PointerEventData& eventData) {
    if (OrvButton* target = button.Get()) {
        target->OnPointerUp(eventData);
    }
}

void CharacterCollisionEventTrigger::OnPointerClick(Engine::PointerEventData& eventData) {
    OrvButton* target = button.Get();
    if (!target) {
        return;
    }
    const auto& restricted = ClickRestriction();
    // An empty std::function throws when called, so it is tested first.
    if (restricted && restricted(eventData.dragging, gameObject())) {
        return;
    }
    target->OnPointerClick(eventData);
}
