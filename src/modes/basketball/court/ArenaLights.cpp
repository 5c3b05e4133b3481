/*
 * Switches the arena between light configurations, gives close-up characters light sets that
 * follow them, and tints the whole picture. The switcher applies the wanted configuration once the
 * session is ready and publishes it as ActiveConfig, which a character's attacher reads to choose
 * the set it copies. Until a configuration has been applied, attaching does nothing. Fades run as
 * routines that write light intensities, or the shifter's fadingColor, once per frame. The colour
 * reaches the picture separately, when LateUpdate copies fadingColor into the colour grade.
 */
#include "modes/basketball/court/ArenaLights.h"

#include <algorithm>

#include "battle/model/PlayerState.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/components/Camera.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Input.h"
#include "engine/util/Journey.h"
#include "session/SessionManager.h"
#include <string>

// ---- configurations ------------------------------------------------------------------------------

void VRNLightConfigSwitcher::ApplyConfig() {
    // prevConfig starts at -1, so configuration 0 is applied on the first call. An index out of
    // range returns before prevConfig changes, so a later call tries it again: with one
    // configuration in the list, index 1 keeps waiting until a second is added.
    if (CurrentConfig == prevConfig || CurrentConfig < 0 || CurrentConfig >= int(LightConfigs.size())) {
        return;
    }
    // This points into the LightConfigs vector, so the list must not grow or shrink while the
    // pointer is in use.
    ActiveConfig = &LightConfigs[std::size_t(CurrentConfig)];
    for (std::size_t i = 0; i < LightConfigs.size(); ++i) {
        const LightConfig& config = LightConfigs[i];
        if (config.BaseLightSet) {
            config.BaseLightSet->SetActive(int(i) == CurrentConfig);
        }
        // The character sets serve as templates: attachers copy them and switch on the copy, so
        // the originals stay dark in every configuration, the chosen one included.
        for (const auto& set : {config.OCharLightSet, config.DCharLightSet}) {
            if (set) {
                set->SetActive(false);
            }
        }
    }
    prevConfig = CurrentConfig;
    Engine::Journey::Log("basketball lights config " + std::to_string(CurrentConfig) + " " + ActiveConfig->ConfigName);
}

void VRNLightConfigSwitcher::Update() {
    const SessionManager* session = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (session && session->IsReady()) {
        ApplyConfig();
    }
}

void VRNLightConfigSwitcher::TakeDirectorsCast() {
    const CinemaTLController* director = CinemaTLController::HasInstance() ? CinemaTLController::Instance() : nullptr;
    // Returning before the clear keeps the last cast and offense side, so lights can still be
    // removed from those actors after the director has gone.
    if (!director) {
        return;
    }
    AttachActors.clear();
    for (const auto& actor : director->CurrentTLActors) {
        if (auto* model = actor ? actor->GetComponent<CharacterModelScript>() : nullptr) {
            AttachActors.emplace_back(model);
        }
    }
    offenseSide = director->CurrentTeam;
}

void VRNLightConfigSwitcher::AttachLightsToFocusActors() {
    TakeDirectorsCast();
    for (const auto& actor : AttachActors) {
        if (!actor) {
            continue;
        }
        auto* attacher = actor->gameObject()->GetComponent<VRNLightAttacher>();
        if (!attacher) {
            attacher = actor->gameObject()->AddComponent<VRNLightAttacher>();
        }
        attacher->AttachLightObject(true);
        // The layer follows who is attacking, while the light set follows the player index. With
        // offenseSide 1, a character of player 1 goes on the offense layer yet takes
        // DCharLightSet. An actor without a player counts as side 0.
        const int side = actor->Player ? actor->Player->GetPlayerIndex() : 0;
        actor->gameObject()->layer = Engine::LayerMask::NameToLayer(side == offenseSide ? "1v1_Offense" : "1v1_Defense");
    }
}

void VRNLightConfigSwitcher::RemoveLightsFromFocusActors() {
    TakeDirectorsCast();
    for (const auto& actor : AttachActors) {
        if (actor) {
            if (auto* attacher = actor->gameObject()->GetComponent<VRNLightAttacher>()) {
                attacher->AttachLightObject(false);
            }
        }
    }
}

// ---- lights that follow a character -------------------------------------------------------------

void VRNLightAttacher::Awake() {
    attachCharacter = Engine::Ref<CharacterModelScript>(gameObject()->GetComponent<CharacterModelScript>());
}

void VRNLightAttacher::AttachLightObject(bool enable) {
    if (!enable) {
        FadeLight(false, true);
        return;
    }
    VRNLightConfigSwitcher* switcher = VRNLightConfigSwitcher::HasInstance() ? VRNLightConfigSwitcher::Instance() : nullptr;
    const VRNLightConfigSwitcher::LightConfig* config = switcher ? switcher->ActiveConfig : nullptr;
    if (!config) {
        return;
    }
    const bool user = !attachCharacter || !attachCharacter->Player || attachCharacter->Player->GetPlayerIndex() == 0;
    const Engine::GameObject* set = user ? config->OCharLightSet.Get() : config->DCharLightSet.Get();
    // A configuration may lack a set for a side, as the one BuildCourt adds does. Nothing is
    // attached then, and a set already in place stays.
    if (!set) {
        return;
    }
    // A set still attached would be left behind, lit, once the new one takes its place: it fades
    // out and goes as a removed one does (unless it is going already).
    if (LightObject && LightObject.Get() != leaving_.Get()) {
        // This has to come before LightObject and lights are replaced, because the fade captures
        // whatever they hold when it starts.
        FadeLight(false, true);
    }
    // The copy hangs under the switcher, not the character, so Update has to move it along each
    // frame.
    Engine::GameObject* made = Engine::Instantiate(set, switcher->transform());
    LightObject = Engine::Ref<Engine::GameObject>(made);
    lights.clear();
    for (Engine::Light* light : made->GetComponentsInChildren<Engine::Light>(true)) {
        // Zeroed before the set is switched on, so the lights don't flash at the template's
        // intensity before the fade-in.
        light->intensity = 0;
        lights.emplace_back(light);
    }
    made->SetActive(true);
    FadeLight(true, false);
}

void VRNLightAttacher::FadeLightIntensity(float newIntensity) {
    SetIntensity(lights, newIntensity);
}

void VRNLightAttacher::SetIntensity(const std::vector<Engine::Ref<Engine::Light>>& set, float intensity) {
    for (const auto& light : set) {
        if (light) {
            light->intensity = intensity;
        }
    }
}

void VRNLightAttacher::FadeLight(bool enable, bool destroyAfter) {
    const VRNLightConfigSwitcher* switcher = VRNLightConfigSwitcher::HasInstance() ? VRNLightConfigSwitcher::Instance() : nullptr;
    const float full = switcher ? switcher->CharLightIntensity : 30.0f;
    const float from = enable ? 0.0f : full;
    const float to = enable ? full : 0.0f;
    // The fade keeps to the set it was started for: a set attached while it runs is not its to
    // dim or destroy.
    if (destroyAfter) {
        // Remembered so that attaching a new set during this fade does not start a second fade-out
        // of the same one.
        leaving_ = LightObject;
    }
    StartRoutine([this, set = LightObject, setLights = lights, from, to, destroyAfter]() -> Engine::Routine {
        for (float elapsed = 0;; elapsed += Engine::Time::deltaTime()) {
            // Elapsed time starts at 0, so the first pass writes the starting intensity. With a
            // full intensity of 30, a quarter of a second in gives 7.5 when fading in and 22.5
            // when fading out.
            const float k = std::min(1.0f, elapsed / 1.0f);
            SetIntensity(setLights, from + (to - from) * k);
            if (k >= 1) {
                break;
            }
            co_await Engine::NextFrame{};
        }
        if (destroyAfter) {
            DestroyAfterFade(set);
        }
    });
}

void VRNLightAttacher::DestroyAfterFade(const Engine::Ref<Engine::GameObject>& set) {
    // Empty when the fade-out was started with nothing attached.
    if (!set) {
        return;
    }
    // If a newer set was attached during the fade, LightObject and lights belong to that one and
    // must be left alone.
    if (LightObject.Get() == set.Get()) {
        LightObject = {};
        lights.clear();
    }
    Engine::Object::Destroy(set.Get());
}

void VRNLightAttacher::Update() {
    if (!attachCharacter || !LightObject) {
        return;
    }
    const Engine::Transform* pelvis = attachCharacter->Pelvis ? attachCharacter->Pelvis.Get() : attachCharacter->transform();
    // Height is pinned to 0, so the set stays on the floor while the character jumps.
    const Engine::Vector3 at{pelvis->position().x, 0, pelvis->position().z};
    LightObject->transform()->SetPosition(at);
    const BattleWorldController* court = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    if (court && court->BattleCamera) {
        const Engine::Vector3 toCamera = court->BattleCamera->transform()->position() - at;
        // A zero vector gives no direction to look in, so the last rotation is kept.
        if (toCamera.sqrMagnitude() > 0) {
            LightObject->transform()->SetRotation(Engine::Quaternion::LookRotation(toCamera));
        }
    }
}

// ---- the colour filter --------------------------------------------------------------------------

void VRNColorShifter::FadeColor(bool fadeIn, Engine::Color fadeColor, float timeToFade) {
    // White is the neutral end of the fade, as a white filter leaves the picture unchanged.
    const Engine::Color from = fadeIn ? Engine::Color::white() : fadeColor;
    const Engine::Color to = fadeIn ? fadeColor : Engine::Color::white();
    StartRoutine([this, from, to, timeToFade]() -> Engine::Routine {
        for (float elapsed = 0;; elapsed += Engine::Time::deltaTime()) {
            // A time of zero or less goes straight to the end colour in a single pass, which also
            // avoids dividing by zero.
            const float t = timeToFade > 0 ? std::min(1.0f, elapsed / timeToFade) : 1.0f;
            // The cubic ease starts slowly: halfway through, k is 0.125, so a fade from white to
            // black has only brought each channel down to 0.875.
            const float k = Engine::Easing::Evaluate(Engine::EaseType::easeInCubic, t);
            UpdateColor({from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
                         from.a + (to.a - from.a) * k});
            if (t >= 1) {
                break;
            }
            co_await Engine::NextFrame{};
        }
    });
}

void VRNColorShifter::Awake() {
    Singleton::Awake();
    ownGrade_ = std::make_unique<Engine::ColourGrade>();
    ownGrade_->name = "VRNColorShifter grade";
    ownGrade_->range = Engine::ColourGradeRange::LowDefinition;
    ownGrade_->colourFilter.overridden = true;
    // colourGrade, like profile below, only refers to the asset; the unique_ptr members own them
    // until OnDestroy.
    colourGrade.Reset(ownGrade_.get());
    ownProfile_ = std::make_unique<Engine::PictureProfile>();
    ownProfile_->name = "VRNColorShifter profile";
    ownProfile_->effects.emplace_back(ownGrade_.get());
    profile.Reset(ownProfile_.get());
    Engine::PictureVolume* made = gameObject()->AddComponent<Engine::PictureVolume>();
    made->isGlobal = true;
    made->priority = kVolumePriority;
    made->profile = profile;
    volume.Reset(made);
    ApplyColor();
}

void VRNColorShifter::ApplyColor() {
    if (colourGrade) {
        colourGrade->colourFilter.value = fadingColor;
    }
}

void VRNColorShifter::LateUpdate() {
    ApplyColor();
}

void VRNColorShifter::DestroyAsset(std::unique_ptr<Engine::Object> asset) {
    asset.reset();
}

void VRNColorShifter::OnDestroy() {
    // Moving the pointer out leaves the member null, so the destructor has nothing left to free.
    DestroyAsset(std::move(ownGrade_));
    DestroyAsset(std::move(ownProfile_));
    Singleton::OnDestroy();
}

void VRNColorShifter::Update() {
    // A tester's shortcuts; a shipped client leaves the picture alone.
    if (!DevTools::IsDeveloperRun()) {
        return;
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Keypad7)) {
        FadeColor(true, Engine::Color::black(), 0.5f);
    } else if (Engine::Input::GetKeyDown(Engine::KeyCode::Keypad8)) {
        FadeColor(false, Engine::Color::black(), 0.5f);
    }
}
