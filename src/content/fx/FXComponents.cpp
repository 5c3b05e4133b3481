/*
 * Drives simple effects by time: banner clips and phase objects are switched from routines, while
 * tints, turns and moves are worked out anew in each Update. The hue shift is the exception, as it
 * acts only when called, on the particle systems gathered in Awake. Timed destruction is set up
 * once in Start, which also puts the clean-up component on the objects of the particle systems.
 * Per-frame movement is scaled by the frame time, so its speed does not depend on the frame rate.
 */
#include "content/fx/FXComponents.h"

#include <cmath>

#include "content/fx/EffectCleanup.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/HSVColorUtility.h"
#include "engine/util/Random.h"

namespace {

// Multiplying on the right turns about the object's own axes; on the left it would turn about its
// parent's.
void Turn(Engine::Transform* t, Engine::Vector3 degrees) {
    t->SetLocalRotation(t->localRotation() * Engine::Quaternion::Euler(degrees));
}

} // namespace

// ---- FX_BannerControl ------------------------------------------------------------------------------

void FX_BannerControl::Start() {
    // Picks a clip at once, so they do not all show until the routine's first turn. Picks then
    // fall at 0, 1, 2.5 and 4 s.
    RandomPlay();
    StartRoutine(PlayInTurn(), "RandomPlay");
}

void FX_BannerControl::RandomPlay() {
    if (movieFX.empty()) {
        return;
    }
    // Three clips give 0, 1 or 2. The same clip may come up twice running and then simply stays
    // active.
    const int chosen = Engine::Random::Range(0, int(movieFX.size()));
    for (std::size_t i = 0; i < movieFX.size(); ++i) {
        if (movieFX[i]) {
            movieFX[i]->SetActive(int(i) == chosen);
        }
    }
}

Engine::Routine FX_BannerControl::PlayInTurn() {
    co_await Engine::WaitForSeconds{kFirstPlay};
    while (true) {
        RandomPlay();
        co_await Engine::WaitForSeconds{kPlayEvery};
    }
}

// ---- FX_ColorAnimation -----------------------------------------------------------------------------

void FX_ColorAnimation::Start() {
    rend.Reset(GetComponent<Engine::Renderer>());
}

void FX_ColorAnimation::Update() {
    // The renderer's own copy, so copies of one effect do not tint each other and the template.
    const auto material = rend ? rend->OwnMaterial() : nullptr;
    if (!material) {
        return;
    }
    const float now = Engine::Time::time();
    // A triangle wave over 2 s: t is 0.5 at 0.5 s, 1 at 1 s, 0.5 at 1.5 s and 0 again at 2 s.
    const float t = 1.0f - std::fabs(std::fmod(now, 2.0f) - 1.0f);
    material->SetColor("_TintColor", Engine::Color::Lerp(startColor, endColor, t));
}

// ---- FX_ColorControl -------------------------------------------------------------------------------

void FX_ColorControl::Awake() {
    all_particles.clear();
    for (Engine::ParticleEffect* system : gameObject()->GetComponentsInChildren<Engine::ParticleEffect>()) {
        all_particles.emplace_back(system);
    }
}

void FX_ColorControl::SetupAdjustedColor() {
    for (const auto& system : all_particles) {
        if (!system) {
            continue;
        }
        const Engine::Color original = system->startColor;
        OriginalColor.push_back(original);
        float h, s, v;
        HSVColorUtility::RGBToHSV(original, h, s, v);
        // Round the hue circle: a shift past either end would otherwise come out black.
        float hue = std::fmod(h + ColorH_Adjust / 360.0f, 1.0f);
        // fmod keeps the sign: hue 0.1 shifted by -72 degrees gives -0.1, which becomes 0.9.
        // Upwards, 0.9 and +72 degrees give 1.1, already brought to 0.1.
        if (hue < 0) {
            hue += 1.0f;
        }
        Engine::Color shifted = HSVColorUtility::HSVToRGB(hue, s, v);
        // Hue, saturation and value carry no alpha, so it is taken from the original.
        shifted.a = original.a;
        UpdatedColor.push_back(shifted);
    }
    AssignStartColorToParticle(UpdatedColor);
}

void FX_ColorControl::AssignStartColorToParticle(const std::vector<Engine::Color>& listColor) {
    // Colours go to systems by index; systems beyond the end of a shorter list keep theirs.
    for (std::size_t i = 0; i < all_particles.size() && i < listColor.size(); ++i) {
        if (all_particles[i]) {
            all_particles[i]->startColor = listColor[i];
        }
    }
}

// ---- FX_DelayControl -------------------------------------------------------------------------------

void FX_DelayControl::Start() {
    for (const auto* fx : {&fx1, &fx2, &fx3}) {
        if (*fx) {
            (*fx)->SetActive(false);
        }
    }
    StartRoutine(test1(), kRoutine);
}

void FX_DelayControl::Update() {
    // loopTimes works as a switch: the cycle runs while it is above 0, and setting it to 0 or less
    // ends it at the next Update, with the objects left as that phase had them.
    if (loopTimes <= 0) {
        StopRoutine(kRoutine);
    }
}

Engine::Routine FX_DelayControl::test1() {
    auto set = [](const Engine::Ref<Engine::GameObject>& fx, bool on) {
        if (fx) {
            fx->SetActive(on);
        }
    };
    // Switching fx1 off and on in one step enables it anew, so it restarts in both phases while
    // fx2 and fx3 take turns.
    while (loopTimes >= 0) {
        set(fx1, false);
        set(fx1, true);
        set(fx2, true);
        set(fx3, false);
        co_await Engine::WaitForSeconds{delayTime1};
        set(fx1, false);
        set(fx1, true);
        set(fx2, false);
        set(fx3, true);
        co_await Engine::WaitForSeconds{delayTime2};
    }
}

// ---- FX_Destroy ------------------------------------------------------------------------------------

void FX_Destroy::Start() {
    // Must come before the Destroy below, which needs a target.
    if (!obj) {
        obj.Reset(gameObject());
    }
    pSystems.clear();
    for (Engine::ParticleEffect* system : gameObject()->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        pSystems.emplace_back(system);
        system->gameObject()->GetOrAddComponent<VFX_ParticleCleanup>();
    }
    Destroy(obj.Get(), timer);
}

void FX_Destroy::OnDestroy() {
    if (auto* renderer = GetComponent<Engine::Renderer>()) {
        renderer->sharedMaterials.clear();
    }
}

// ---- the transforms --------------------------------------------------------------------------------

void FX_FlipTextureDirection::Flip() {
    if (FlipP2) {
        Engine::Vector3 scale = transform()->localScale();
        // Set rather than negated, so a repeated event does not flip it back.
        scale.x = -1;
        transform()->SetLocalScale(scale);
    }
}

void FX_GeoRoation::Update() {
    const float step = speed * Engine::Time::deltaTime();
    Turn(transform(), {rotX ? step : 0.0f, rotY ? step : 0.0f, rotZ ? step : 0.0f});
}

void FX_MovingInLoops::Update() {
    // The remainder keeps an index set too high within the four points: 5 means point 1.
    const Engine::Vector3 target = currentPoint[std::size_t(targetIndex) % currentPoint.size()];
    const Engine::Vector3 moved =
        Engine::Vector3::MoveTowards(transform()->localPosition(), target, speed * Engine::Time::deltaTime());
    transform()->SetLocalPosition(moved);
    // MoveTowards returns the target itself once the step covers the remaining distance, so
    // equality marks arrival. After index 3 comes 0.
    if (moved == target) {
        targetIndex = (targetIndex + 1) % int(currentPoint.size());
    }
}

void FX_ResetTransform::Start() {
    if (resetPosition) {
        transform()->SetPosition({0, 0, 0});
    }
    if (resetScale) {
        transform()->SetLocalScale({1, 1, 1});
    }
}

void FX_ResetTransform::Update() {
    // Repeated every frame, so a moving parent cannot carry the object away.
    transform()->SetPosition({0, 0, 0});
}

void FX_Rotation::Update() {
    // Six degrees a second per unit: a speed of 10 gives 60 degrees a second, a full turn in 6 s.
    Turn(transform(), {0, 0, speed * 6.0f * Engine::Time::deltaTime()});
}
