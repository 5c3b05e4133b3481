/*
 * Animates a building sprite's material in two ways, both timed by the same triangle wave on the
 * engine clock. The move-mode blink gives the sprite its own material copy, varies the fill ratio
 * each frame and puts the first material back on stop. The boost pulse swaps nothing: it writes a
 * tint into whatever material the sprite currently holds, and skips materials without that
 * property.
 */
#include "city/views/BuildingHighlights.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "city/views/BuildingView.h"
#include "city/views/CityView.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"

float CityHighlight::PingPong01(float time, float halfPeriod) {
    if (halfPeriod <= 0) {
        return 0;
    }
    const float t = std::fmod(std::max(time, 0.0f), 2 * halfPeriod);
    return (t <= halfPeriod ? t : 2 * halfPeriod - t) / halfPeriod;
}

// ---- the move-mode blink ------------------------------------------------------------------------------------

void CityBuildingBlinking::StartBlink(bool isMoving) {
    if (isMoving) {
        // The moving building stays pale yellow for every later blink too.
        blinkColor = Engine::Color::Lerp(Engine::Color::white(), Engine::Color{1, 0.92f, 0.016f, 1}, 0.5f);
        to = 0.333f;
    }
    if (!blinkSprite) {
        const BuildingView* view = gameObject()->GetComponent<BuildingView>();
        blinkSprite.Reset(view && view->BaseSpriteRenderer ? view->BaseSpriteRenderer.Get()
                                                           : gameObject()->GetComponentInChildren<Engine::SpriteQuad>(true));
    }
    const CityView* city = CityView::HasInstance() ? CityView::Instance() : nullptr;
    if (!blinkSprite || !city || !city->BlinkMaterial) {
        return;
    }
    // Taken only once: on a second StartBlink the sprite may already wear the blink copy, and
    // saving that would make StopBlink restore the copy.
    if (!originalTaken_) {
        originalMat = blinkSprite->sharedMaterial();
        originalTaken_ = true;
    }
    // Each building blinks in its own colour: its own copy of the shared material.
    auto material = std::make_shared<Engine::Material>(*city->BlinkMaterial);
    material->SetColor(kFillColor, blinkColor);
    blinkSprite->SetSharedMaterial(material);
    // Without a fill ratio property the copy stays on the sprite, but Update leaves it alone.
    shouldBlink = material->HasProperty(kFillRatio);
}

void CityBuildingBlinking::StopBlink() {
    shouldBlink = false;
    if (blinkSprite && originalTaken_) {
        blinkSprite->SetSharedMaterial(originalMat);
    }
}

void CityBuildingBlinking::Update() {
    if (debugStartBlink) {
        debugStartBlink = false;
        StartBlink(false);
    }
    if (debugStopBlink) {
        debugStopBlink = false;
        StopBlink();
    }
    if (!shouldBlink || !blinkSprite) {
        return;
    }
    if (auto material = blinkSprite->sharedMaterial()) {
        // lerpSpeed is the half period, so a larger value blinks more slowly.
        material->SetFloat(kFillRatio, from + (to - from) * CityHighlight::PingPong01(Engine::Time::time(), lerpSpeed));
    }
}

// ---- the boost pulse ----------------------------------------------------------------------------------------

void CityBoostBlinking::RegisterType() {
    Engine::ComponentFactory::Register<CityBoostBlinking>("CityBoostBlinking")
        .Field("lerpSpeed", &CityBoostBlinking::lerpSpeed)
        .Field("blinkBrightness", &CityBoostBlinking::blinkBrightness)
        .Field("blinkColor", &CityBoostBlinking::blinkColor)
        .Field("blinkSprite", &CityBoostBlinking::blinkSprite);
    // Seeds the tint with white so that the HasProperty test in Update passes for sprites using
    // this material; a tint already set is kept.
    const std::shared_ptr<Engine::Material> tint = Engine::Material::Shared(kTintMaterial);
    if (!tint->HasProperty(kTintColor)) {
        tint->SetColor(kTintColor, Engine::Color::white());
    }
}

void CityBoostBlinking::Update() {
    if (!blinkSprite) {
        blinkSprite.Reset(gameObject()->GetComponentInChildren<Engine::SpriteQuad>(true));
    }
    const auto material = blinkSprite ? blinkSprite->sharedMaterial() : nullptr;
    const bool tinted = material && material->HasProperty(kTintColor);
    if (!initDone) {
        if (tinted) {
            // The pulse runs between two darkened shades of blinkColor. A blinkBrightness of 0.8
            // mixes in 0.2 black at one end and 0.5 at the other; below 0.3 the darker end is
            // capped at full black.
            fromColor = Engine::Color::Lerp(blinkColor, Engine::Color::black(), 1 - blinkBrightness);
            toColor = Engine::Color::Lerp(blinkColor, Engine::Color::black(), std::min(1.3f - blinkBrightness, 1.0f));
            currentBrightness = blinkBrightness;
        }
        initDone = true;
    } else if (blinkBrightness != currentBrightness) {
        // Recomputed from the next frame on.
        initDone = false;
    }
    if (tinted) {
        material->SetColor(kTintColor,
                           Engine::Color::Lerp(fromColor, toColor, CityHighlight::PingPong01(Engine::Time::time(), lerpSpeed)));
    }
}
