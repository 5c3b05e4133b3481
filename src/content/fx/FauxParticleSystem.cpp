/*
 * Emits UI images as if they were particles: source images are cloned into a fixed pool, and each
 * launch gives the next clone fresh random start and end values, which tweens then play.
 * Initialise fills the pool and must come before any launch; Update drives Emit, which waits out a
 * random delay, moves the shared index round the pool and calls Launch. Launch builds the tween
 * lists on first use, and they stay index for index with the pool. A burst or a limited run ends
 * in a countdown and then ResetSystem, which empties the pool, so Initialise has to run again
 * before anything more is emitted.
 */
#include "content/fx/FauxParticleSystem.h"

#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Random.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

float Draw(Engine::Vector2 range) {
    return Engine::Random::Range(range.x, range.y);
}

bool Coin() {
    return Engine::Random::value() > 0.5f;
}

// One end of the range, kept in balance by the counter: neither end comes up many times in a row.
float EitherEnd(Engine::Vector2 range, int& mean) {
    // Returning x raises the counter and returning y lowers it, so from 0 it stays within -2 to 2.
    // Two x results from 0 make it 2 and force a y next. The longest run is four alike, when the
    // counter climbs from -2 to 2 or falls back.
    if (mean > 1) {
        --mean;
        return range.y;
    }
    if (Coin() || mean < -1) {
        ++mean;
        return range.x;
    }
    --mean;
    return range.y;
}

} // namespace

void FauxParticleSystem::Start() {
    Initialise();
}

void FauxParticleSystem::OnEnable() {
    // Burst and limited runs start over on each enable: the reset marks the system destroyed, so
    // the next test rebuilds it. An endless system keeps its pool and timers unless it was
    // destroyed before.
    if (OneShotCount != -1 || DieOutCount != -1) {
        ResetSystem(false);
    }
    if (isDestroyed) {
        Initialise();
    }
}

void FauxParticleSystem::Initialise() {
    isDestroyed = false;
    // The pool size falls back in steps while it is -1: first to the burst count, then to the
    // number of particles that can be alive together. A longest lifetime of 2 and a shortest delay
    // of 0.5 give 4. A delay of zero or less gives 1, which avoids the division.
    int n = maxParticles;
    if (n == -1) {
        n = OneShotCount;
    }
    if (n == -1) {
        n = delayRange.x > 0 ? std::max(1, int(std::ceil(lifetimeRange.y / delayRange.x))) : 1;
    }
    n = std::max(n, 1);
    actualMaxParticles = n;
    // Clones are made only into an empty pool, so running this again keeps the existing ones.
    // Sources are taken in turn: two sources and a pool of five give A, B, A, B, A. A missing
    // source still adds an empty entry, which Launch skips.
    if (particles.empty() && !sourceParticles.empty()) {
        for (int i = 0; i < n; ++i) {
            Engine::Image* source = sourceParticles[std::size_t(i) % sourceParticles.size()].Get();
            Engine::Image* clone = nullptr;
            if (source) {
                clone = Engine::Instantiate(source, source->transform()->parent());
            }
            if (clone) {
                Engine::Transform* t = clone->transform();
                t->SetLocalPosition({0, 0, 0});
                t->SetLocalRotation(Engine::Quaternion::identity());
                t->SetLocalScale({1, 1, 1});
            }
            particles.emplace_back(clone);
        }
    }
    // The sources serve only as templates and stay hidden. Clones are hidden too until launched,
    // so this has to come before the warm-up, which activates some of them.
    for (const auto& source : sourceParticles) {
        if (source) {
            source->gameObject()->SetActive(false);
        }
    }
    for (const auto& particle : particles) {
        if (particle) {
            particle->gameObject()->SetActive(false);
        }
    }
    // A StartDelay below 1 counts as none, so the first Emit can launch at once. Later delays are
    // drawn from delayRange.
    rateTarget = StartDelay >= 1 ? float(StartDelay) : 0.0f;
    // Warm-up launches particles already part of the way through their lives, evenly spread. With
    // a pool of 5 the fractions are 0.75, 0.5 and 0.25; the last step reaches 0 and is skipped. A
    // pool of 2 therefore launches none.
    if (WarmUp && !isPaused && n > 1) {
        float f = 1.0f;
        for (int step = 0; step < n - 1; ++step) {
            f -= 1.0f / float(n - 1);
            if (f > 0.0f && f < 1.0f) {
                AdvanceIndex();
                Launch(f);
            }
        }
    }
}

void FauxParticleSystem::Update() {
    if (preview && !isPreviewing) {
        Initialise();
        isPreviewing = true;
    } else if (!preview && isPreviewing) {
        // Ending a preview also deactivates this object, and the pool is gone by now, so the frame
        // stops here.
        ResetSystem(true);
        return;
    }
    if (particles.empty() || isDestroyed) {
        return;
    }
    Emit(Engine::Time::deltaTime());
}

void FauxParticleSystem::Emit(float frameTime) {
    // A burst counts down once it has fired or while it is paused; any other system does so once
    // its launches reach DieOutCount.
    const bool burst = OneShotCount != -1;
    const bool dieOutReached = DieOutCount != -1 && DieOutCounter >= DieOutCount;
    const bool countingDown =
        dieOutReached ? (!burst || OneShotFired || isPaused) : (burst && (OneShotFired || isPaused));
    if (countingDown) {
        // The total stays 0 until something has been launched, so the second test keeps a system
        // that has launched nothing from resetting itself.
        if (DieOutCountDownCurrent > DieOutCountDownTotal && DieOutCountDownTotal > 0) {
            ResetSystem(true);
        } else {
            DieOutCountDownCurrent += frameTime;
        }
        return;
    }
    // The ticker is tested before the frame time is added, so a launch comes on the frame after
    // the delay is reached. With a target of 0.1 and frames of 0.04, three frames bring it to 0.12
    // and the fourth launches. Time beyond the target is dropped, and an endless system launches
    // at most one particle per frame.
    if (rateTicker < rateTarget) {
        rateTicker += frameTime;
        return;
    }
    // Index and delay move on even while paused; only the launch is held back, so resuming doesn't
    // release a backlog.
    AdvanceIndex();
    rateTicker = 0;
    rateTarget = Draw(delayRange);
    if (burst) {
        if (!OneShotFired && !isPaused) {
            OneShotFired = true;
            // The index was already advanced above, so each pass launches first and advances
            // afterwards. A burst larger than the pool wraps round and relaunches clones it has
            // just started.
            for (int i = 0; i < OneShotCount; ++i) {
                Launch(-1);
                AdvanceIndex();
            }
        }
    } else if (!isPaused) {
        Launch(-1);
    }
}

void FauxParticleSystem::AdvanceIndex() {
    curParticleIndex = particles.empty() ? 0 : (curParticleIndex + 1) % int(particles.size());
}

// The 0 returned for an empty list is no valid index, so callers check that there are colours
// before using it.
int FauxParticleSystem::RandomColorIndex() const {
    // Any of the colours, the last one included.
    return colors.empty() ? 0 : Engine::Random::Range(0, int(colors.size()));
}

void FauxParticleSystem::MakeTweens() {
    // Every list gets one entry per particle, left empty where the particle is missing or that
    // tween is off. The switches are read here, so a tween turned on later has no entry to use
    // until a reset clears the lists.
    tweenControllers.assign(particles.size(), {});
    posTweens.assign(particles.size(), {});
    rotTweens.assign(particles.size(), {});
    scaleTweens.assign(particles.size(), {});
    alphaTweens.assign(particles.size(), {});
    colorTweens.assign(particles.size(), {});
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Engine::Image* particle = particles[i].Get();
        if (!particle) {
            continue;
        }
        Engine::GameObject* go = particle->gameObject();
        Engine::RectTransform* rect = particle->rectTransform();
        // The group collects its tweens when it wakes, so the tweens come first.
        auto aim = [&](UITweener* tween) {
            tween->target.Reset(rect);
            tween->disableWhenFinished = true;
            tween->SetEnabled(false);
        };
        if (isTweenPos) {
            posTweens[i].Reset(go->AddComponent<TweenPosition>());
            aim(posTweens[i].Get());
        }
        if (isTweenRotation) {
            rotTweens[i].Reset(go->AddComponent<TweenRotation>());
            aim(rotTweens[i].Get());
        }
        if (isTweenScale) {
            scaleTweens[i].Reset(go->AddComponent<TweenScale>());
            aim(scaleTweens[i].Get());
        }
        if (isTweenAlpha) {
            alphaTweens[i].Reset(go->AddComponent<TweenAlpha>());
            aim(alphaTweens[i].Get());
            // Alpha takes precedence over colour. With both on, the particle gets one random
            // colour here, kept across its launches, and only its alpha is tweened.
            if (isTweenColor && !colors.empty()) {
                particle->SetColor(colors[std::size_t(RandomColorIndex())]);
            }
        } else if (isTweenColor) {
            colorTweens[i].Reset(go->AddComponent<TweenColor>());
            aim(colorTweens[i].Get());
        }
        auto* group = go->AddComponent<UITweenController>();
        group->DisableInput = false;
        group->EnableOnPlayIfDisabled = false;
        group->ResetOnPlay = true;
        tweenControllers[i].Reset(group);
    }
}

// A fastForward of -1 means a launch from the beginning; a value between 0 and 1 is the share of
// life already spent.
void FauxParticleSystem::Launch(float fastForward) {
    if (particles.empty()) {
        return;
    }
    if (tweenControllers.size() != particles.size()) {
        MakeTweens();
    }
    const std::size_t index = std::size_t(curParticleIndex) % particles.size();
    Engine::Image* particle = particles[index].Get();
    if (!particle) {
        return;
    }
    const float lifetime = Draw(lifetimeRange);
    // Only launches with a particle present are counted. The countdown must outlast what is still
    // playing: a burst uses the longest possible lifetime, a limited run the longest one drawn so
    // far, so lifetimes of 1, 2.5 and 1.5 give 2.5.
    if (DieOutCount != -1 || OneShotCount != -1) {
        ++DieOutCounter;
        DieOutCountDownTotal = OneShotCount != -1 ? lifetimeRange.y : std::max(DieOutCountDownTotal, lifetime);
    }
    const bool forwarded = fastForward != -1;
    const float f = Engine::Mathf::Clamp01(fastForward);
    // A forwarded particle plays only the rest of its life: a lifetime of 2 at 0.75 leaves 0.5.
    // Its start values below are moved linearly by the same share, so a path from 0 to 100 begins
    // at 75, and the whole curve is then played over that remainder.
    const float duration = forwarded ? lifetime * (1 - fastForward) : lifetime;
    auto setUp = [&](UITweener* tween, const Engine::AnimationCurve& curve) {
        tween->duration = duration;
        tween->animationCurve = curve;
        tween->disableWhenFinished = true;
    };

    if (TweenPosition* tween = isTweenPos ? posTweens[index].Get() : nullptr) {
        float ox = Draw(posXRandomOffset);
        float oy = Draw(posYRandomOffset);
        // Redraws an offset that falls too near the previous one. The range must be wider than
        // twice the threshold, as otherwise a previous offset near the middle could leave no value
        // far enough away. After ten tries the last draw is kept, however close.
        if (offsetThresholdX != -1 && GetDifference(posXRandomOffset.x, posXRandomOffset.y) > 2 * offsetThresholdX) {
            for (int tries = 0; tries < 10 && std::abs(ox - lastOffsetPosition.x) < offsetThresholdX; ++tries) {
                ox = Draw(posXRandomOffset);
            }
        }
        if (offsetThresholdY != -1 && GetDifference(posYRandomOffset.x, posYRandomOffset.y) > 2 * offsetThresholdY) {
            for (int tries = 0; tries < 10 && std::abs(oy - lastOffsetPosition.y) < offsetThresholdY; ++tries) {
                oy = Draw(posYRandomOffset);
            }
        }
        // Stored before the pull towards the centre, so the next launch compares raw draws with
        // raw draws.
        lastOffsetPosition = {ox, oy};
        if (chanceOffsetTowardsCenter != -1) {
            const float pull = Engine::Mathf::Clamp01(chanceOffsetTowardsCenter);
            // Blends the offset with a random point between 0 and itself. An offset of 40, a drawn
            // point of 10 and a pull of 0.5 give 25.
            ox = Engine::Mathf::Lerp(ox, Engine::Random::Range(0.0f, ox), pull);
            oy = Engine::Mathf::Lerp(oy, Engine::Random::Range(0.0f, oy), pull);
        }
        float sx = Draw(posXRandom), sy = Draw(posYRandom);
        float ex = Draw(posXToRandom), ey = Draw(posYToRandom);
        // Pins one axis to the ends of its ranges and leaves the other freely drawn, so the points
        // lie on an edge of the area. Start and end toss separate coins and may land on the same
        // side.
        if (isToOrFromRandomEdge) {
            const bool c1 = Coin();
            const bool c2 = Coin();
            if (c1) {
                sx = c2 ? posXRandom.x : posXRandom.y;
                ex = Coin() ? posXToRandom.x : posXToRandom.y;
            } else {
                sy = c2 ? posYRandom.x : posYRandom.y;
                ey = Coin() ? posYToRandom.x : posYToRandom.y;
            }
        }
        // The offset is added to both ends, so it shifts the whole path without changing its
        // length; the x of each Amp belongs to the start and the y to the end.
        const Engine::Vector3 start{ox + sx + posXAmp.x, oy + sy + posYAmp.x, 0};
        const Engine::Vector3 end{ox + ex + posXAmp.y, oy + ey + posYAmp.y, 0};
        setUp(tween, posCurve);
        tween->from = forwarded ? Engine::Vector3::Lerp(start, end, f) : start;
        tween->to = end;
    }

    if (TweenRotation* tween = isTweenRotation ? rotTweens[index].Get() : nullptr) {
        const float o = Draw(rotationRandomOffset);
        const float r = isRotEitherOrRandom ? EitherEnd(rotationRandom, rotEitherOrMean) : Draw(rotationRandom);
        const float t = isRotEitherOrRandom ? EitherEnd(rotationToRandom, rotToEitherOrMean) : Draw(rotationToRandom);
        const float startAngle = o + r + rotationAmp.x;
        const float endAngle = o + t + rotationAmp.y;
        setUp(tween, rotationCurve);
        // Angles are blended as plain numbers without wrapping, so 0 to 720 at 0.25 starts from
        // 180.
        tween->from = {0, 0, forwarded ? Engine::Mathf::LerpUnclamped(startAngle, endAngle, f) : startAngle};
        tween->to = {0, 0, endAngle};
    }

    if (TweenScale* tween = isTweenScale ? scaleTweens[index].Get() : nullptr) {
        const float ox = Draw(scaleXRandomOffset);
        const float oy = Draw(scaleYRandomOffset);
        // One sign per axis serves both start and end, so a flip mirrors the image without making
        // it turn over during the tween.
        const float fx = isRandomFlipX && Coin() ? -1.0f : 1.0f;
        const float fy = isRandomFlipY && Coin() ? -1.0f : 1.0f;
        // Each axis draws from its own ranges.
        float startX = fx * (ox + scaleXAmp.x + Draw(scaleXRandom));
        float startY = fy * (oy + scaleYAmp.x + Draw(scaleYRandom));
        float endX = fx * (ox + scaleXAmp.y + Draw(scaleXToRandom));
        float endY = fy * (oy + scaleYAmp.y + Draw(scaleYToRandom));
        // Copying X takes its sign along, so under a locked aspect a flip in X mirrors both axes
        // and one in Y has no effect.
        if (isLockAspect) {
            startY = startX;
            endY = endX;
        }
        const Engine::Vector3 start{startX, startY, 0};
        const Engine::Vector3 end{endX, endY, 0};
        setUp(tween, scaleCurve);
        tween->from = forwarded ? Engine::Vector3::Lerp(start, end, f) : start;
        tween->to = end;
    }

    if (TweenAlpha* tween = isTweenAlpha ? alphaTweens[index].Get() : nullptr) {
        const float start = alphaAmp.x + Draw(alphaRandom);
        const float end = alphaAmp.y + Draw(alphaToRandom);
        setUp(tween, alphaCurve);
        tween->from = forwarded ? Engine::Mathf::LerpUnclamped(start, end, f) : start;
        tween->to = end;
    }

    // The conditions match MakeTweens, where colour tweens exist only without alpha, and the check
    // for colours guards the front and back lookups. Without the random switches the tween runs
    // from the first colour to the last.
    if (TweenColor* tween = isTweenColor && !isTweenAlpha && !colors.empty() ? colorTweens[index].Get() : nullptr) {
        const Engine::Color start = colors[std::size_t(isFromColorRandom ? RandomColorIndex() : 0)];
        const Engine::Color end = isToColorRandom ? colors[std::size_t(RandomColorIndex())] : colors.back();
        setUp(tween, colorCurve);
        tween->from = forwarded ? Engine::Color::Lerp(start, end, f) : start;
        tween->to = end;
    }

    // The group was set up not to enable its object on play, so the object is activated first.
    particle->gameObject()->SetActive(true);
    if (UITweenController* group = tweenControllers[index].Get()) {
        group->Play(false);
    }
}

// Destroys the clones but keeps the sources, from which Initialise can refill the pool. The flag
// stops Update from emitting until then.
void FauxParticleSystem::ResetSystem(bool deactivate) {
    for (const auto& particle : particles) {
        if (particle) {
            Engine::Object::Destroy(particle->gameObject());
        }
    }
    particles.clear();
    isDestroyed = true;
    preview = false;
    isPreviewing = false;
    DieOutCounter = 0;
    DieOutCountDownTotal = 0;
    DieOutCountDownCurrent = 0;
    curParticleIndex = 0;
    rateTicker = 0;
    rateTarget = 0;
    OneShotFired = false;
    // These lists refer to components on the destroyed clones. Emptying them also makes their size
    // differ from a refilled pool, which is what leads Launch to build new tweens.
    tweenControllers.clear();
    posTweens.clear();
    rotTweens.clear();
    scaleTweens.clear();
    alphaTweens.clear();
    colorTweens.clear();
    // Deactivation comes last, once the state is cleared, so the next enable finds the destroyed
    // flag set and rebuilds.
    if (deactivate) {
        gameObject()->SetActive(false);
    }
}
