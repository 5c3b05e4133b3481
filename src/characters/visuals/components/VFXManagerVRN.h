// The court's ability effects: the ball's trail, the shooting effect at the attacked hoop, the
// backboard's spotlight and colour, the shooter's body trail, the screen's colour fade with the
// focus camera, and the ghost copies' opacity. The director's effect markers switch them on and
// off; the end of an ability's effects switches them all off.
#pragma once
#include <memory>
#include <string>

#include "content/audio/OrvSoundPlayer.h"
#include "core/Singleton.h"
#include "engine/components/Tween.h"
#include "engine/objects/Object.h"
#include "engine/util/Enum.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class Material;
class Renderer;
class Transform;
} // namespace Engine

class VFXManagerVRN : public OrvCore::Singleton<VFXManagerVRN> {
public:
    // The effect kinds a timeline's effect marker names (its "type").
    enum class MarkerType {
        VFXPostProcessingMarker = 0,
        VFXBlueGhost = 1,
        VFXBallTrail = 2,
        VFXSpotLights = 3,
        VFXBanner = 4,
        VFXShootEffects = 5,
        VFXPostAbilityBodyTrail = 6,
        VFXBoardColr = 7,
    };

    Engine::Ref<Engine::GameObject> BallTrailVFX, ShootVFX, SpotLightVFX, AfterShootTrailVFX;
    Engine::Ref<Engine::GameObject> BallTrailVFXObj, ShootVFXObj, SpotLightVFXObj, AfterShootTrailVFXObj;
    // The lens flare over the attacked hoop, on the particle canvas (its template and its copy).
    Engine::Ref<Engine::GameObject> ShootLensFlareFX, ShootLensFlareFXObj;
    // The see-through look of ghost copies of characters; each copy gets its own copy of it.
    std::shared_ptr<Engine::Material> auraGhostMat;
    // The glow over a cell an ability or a clear will hit, and the laser line shot to it.
    Engine::Ref<Engine::GameObject> preGlowVFX, preGlowLaserLineVFX;
    Engine::Color ColorTo{0.3f, 0.5f, 1, 1};
    float BoardColorAnimTime = 0.5f;
    Engine::EaseType BoardColorEaseType = Engine::EaseType::linear;
    float RTColorAnimTime = 0.5f;
    Engine::EaseType RTColorEaseType = Engine::EaseType::linear;
    OrvCore::OrvSoundPlayer::Clip bluescreenSound, bluescreenFinishSound;
    bool fadeTriggered = false;
    // The backboard's colour and the screen's overlay colour as the fades leave them.
    Engine::Color boardColor = Engine::Color::white();
    Engine::Color screenColor = Engine::Color::white();

    // Registers the singleton, then fixes up the shooting effect and the body trail.
    void Awake() override;
    void TriggerBallTrail(bool enable);
    void SwitchBallTrailParent(bool usePhysics);
    void TriggerShootVFX(bool enable);
    void TriggerSpotLightVFX(bool enable);
    void TriggerPostAbilityBodyTrailVFX(bool enable);
    void TriggerBoardColorAnimate(bool enable);
    void UpdateBoardColor(Engine::Color color);
    void FadePostProcessingColor(bool fadeIn);
    void UpdateColor(Engine::Color color);
    // The renderer's "_Opacity" materials fade to 0.51 (in) or to 0 (out, then it is disabled).
    void FadeInOutGhostMat(Engine::Renderer* renderer, float duration, bool fadeIn);
    static void TurnLoopOffOnParticle(Engine::GameObject* object, bool loop);
    // An effect marker: the kind its "type" names, on or off by its status.
    void OnEffectMarker(const std::string& type, bool on);
    // The ability's effects are over: everything off.
    void EndAbilityEffects();

private:
    // A colour tween from one colour to another over the seconds, each step given to apply.
    void RunColorTween(Engine::Color from, Engine::Color to, float seconds, Engine::EaseType ease,
                       void (VFXManagerVRN::*apply)(Engine::Color));
    static void PlayEffectSound(const OrvCore::OrvSoundPlayer::Clip& clip);
};

template <> struct Engine::EnumTraits<VFXManagerVRN::MarkerType> {
    using T = VFXManagerVRN::MarkerType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"VFXPostProcessingMarker", T::VFXPostProcessingMarker},
        {"VFXBlueGhost", T::VFXBlueGhost},
        {"VFXBallTrail", T::VFXBallTrail},
        {"VFXSpotLights", T::VFXSpotLights},
        {"VFXBanner", T::VFXBanner},
        {"VFXShootEffects", T::VFXShootEffects},
        {"VFXPostAbilityBodyTrail", T::VFXPostAbilityBodyTrail},
        {"VFXBoardColr", T::VFXBoardColr},
    };
};
