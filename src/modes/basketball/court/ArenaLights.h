// The arena's lighting and colour: the scene's light configurations (the arena lights of the one
// chosen, and the light sets that follow the characters of a one-on-one close-up, faded in and
// out), and the full-screen colour filter that fades the picture to a colour and back.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/components/Light.h"
#include "engine/components/PictureEffects.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

class CharacterModelScript;
namespace Engine {
class GameObject;
}

class VRNLightConfigSwitcher : public OrvCore::Singleton<VRNLightConfigSwitcher> {
public:
    struct LightConfig {
        std::string ConfigName;
        Engine::Ref<Engine::GameObject> BaseLightSet;
        // The sets that follow a user-side and an opponent-side character.
        Engine::Ref<Engine::GameObject> OCharLightSet;
        Engine::Ref<Engine::GameObject> DCharLightSet;
    };
    float CharLightIntensity = 30;
    // The wanted configuration (scene animation sets it) and the one applied last.
    int CurrentConfig = 0;
    int prevConfig = -1;
    std::vector<LightConfig> LightConfigs;
    const LightConfig* ActiveConfig = nullptr;
    // The characters of the close-up under way: the timeline director's current actors that are
    // characters, and the director's side on offense, taken afresh by each call below (kept as they
    // were without a director).
    std::vector<Engine::Ref<CharacterModelScript>> AttachActors;
    int offenseSide = 0;

    // Each actor gets its side's light set, and goes on the offense's or the defence's close-up
    // layer.
    void AttachLightsToFocusActors();
    void RemoveLightsFromFocusActors();
    // Applies a changed configuration (an index past the list waits until it is valid).
    void ApplyConfig();

protected:
    void Update() override;

private:
    void TakeDirectorsCast();
};

class VRNLightAttacher : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> LightObject;
    std::vector<Engine::Ref<Engine::Light>> lights;
    Engine::Ref<CharacterModelScript> attachCharacter;

    // On: the side's light set of the active configuration, faded in from 0 (a set still attached
    // fades out and goes); off: faded out and then destroyed.
    void AttachLightObject(bool enable);
    // A 1 s fade of the set attached now, which it alone drives and, with destroyAfter, destroys.
    void FadeLight(bool enable, bool destroyAfter);
    void FadeLightIntensity(float newIntensity);
    // Destroys the set a fade-out was started for (and lets go of it if it is still the attached
    // one).
    void DestroyAfterFade(const Engine::Ref<Engine::GameObject>& set);

protected:
    void Awake() override;
    void Update() override;

private:
    static void SetIntensity(const std::vector<Engine::Ref<Engine::Light>>& set, float intensity);
    // The set a fade-out is taking away.
    Engine::Ref<Engine::GameObject> leaving_;
};

class VRNColorShifter : public OrvCore::Singleton<VRNColorShifter> {
public:
    // The colour the picture is filtered with.
    Engine::Color fadingColor = Engine::Color::white();
    // Made when the shifter is created and owned by it: the colour grade (low-definition range,
    // its colour filter overridden), the profile holding it and the global volume of priority 1000
    // on the shifter's object that puts it on the picture.
    Engine::Ref<Engine::ColourGrade> colourGrade;
    Engine::Ref<Engine::PictureProfile> profile;
    Engine::Ref<Engine::PictureVolume> volume;
    static constexpr float kVolumePriority = 1000;

    // Fades the filter from white to the colour (in) or from it back to white (out).
    void FadeColor(bool fadeIn, Engine::Color fadeColor, float timeToFade);
    void UpdateColor(Engine::Color newColor) { fadingColor = newColor; }
    // Destroys an asset made at run time. Assets are no scene objects that a frame could still be
    // using, so they go at once, whether the program is playing or not.
    static void DestroyAsset(std::unique_ptr<Engine::Object> asset);

protected:
    void Awake() override;
    void Update() override;
    // After every frame's updates the picture takes the colour.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ApplyColor();
    std::unique_ptr<Engine::ColourGrade> ownGrade_;
    std::unique_ptr<Engine::PictureProfile> ownProfile_;
};
