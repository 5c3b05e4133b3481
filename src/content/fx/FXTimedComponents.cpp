/*
 * Runs the effects that follow a clock or a path: a light driven by a curve, a random logo, a
 * glimmer that can be switched or hidden, particles kept inside a rectangle, and a weapon trail.
 * Most set themselves up in Start and then work frame by frame. The bounds check reads particles
 * into one shared buffer, ends those outside and writes them back. The trail keeps two lists, the
 * sampled blade positions and a smoothed version of them; Update adds to both, ages both and then
 * rebuilds the mesh from the smoothed one.
 */
#include "content/fx/FXTimedComponents.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "content/OrvLODManager.h"
#include "core/OrvUtils.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "ui/tweens/UITweenController.h"

namespace {

unsigned char Byte(float v) {
    // Clamped first, as a value past 255 would wrap in the cast: 1.2 gives 255, and 0.5 gives
    // 127.5, rounded to 128.
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Engine::Color32 ToColor32(Engine::Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// A value of a ramp at life fraction a: the two entries around a × (k - 1), blended.
template <class T, class Lerp> T Ramp(const std::vector<T>& ramp, float a, Lerp lerp) {
    // The ramp must not be empty; callers test that. With three entries and a = 0.75, c is 1.5, so
    // entries 1 and 2 are blended half and half.
    const int k = int(ramp.size());
    const float c = a * float(k - 1);
    int lo = int(std::floor(c));
    // The inner max keeps the clamp's limits in order for a single entry. The clamps below then
    // bring both indices to 0, and equal indices skip the division. Past the end of life, a = 1.2
    // with three entries, both become 2 and the last entry is used.
    int hi = std::clamp(int(std::ceil(c)), 1, std::max(k - 1, 1));
    lo = std::clamp(lo, 0, k - 1);
    hi = std::clamp(hi, 0, k - 1);
    const float f = lo == hi ? 0.0f : std::clamp((c - float(lo)) / float(hi - lo), 0.0f, 1.0f);
    return lerp(ramp[std::size_t(lo)], ramp[std::size_t(hi)], f);
}

} // namespace

// ---- FX_LightCurves ------------------------------------------------------------------------------

void FX_LightCurves::Awake() {
    lightSource.Reset(GetComponent<Engine::Light>());
    if (lightSource) {
        // Sets the curve's first value now, so the light does not show its own intensity before
        // the first Update.
        lightSource->intensity = LightCurve.Evaluate(0);
    }
}

void FX_LightCurves::OnEnable() {
    // Each enable plays the curve from its beginning.
    startTime = Engine::Time::time();
    canUpdate = true;
}

void FX_LightCurves::Update() {
    if (!canUpdate) {
        return;
    }
    const float t = Engine::Time::time() - startTime;
    // GraphTimeMultiplier is the length in seconds: with 2, the curve is read at 0.25 after 0.5 s.
    // Zero would divide by zero, so the intensity is then left alone.
    if (lightSource && GraphTimeMultiplier != 0) {
        lightSource->intensity = LightCurve.Evaluate(t / GraphTimeMultiplier) * GraphIntensityMultiplier;
    }
    // Tested after the evaluation, so the end of the curve is applied before the light stops
    // changing or the loop starts over.
    if (t >= GraphTimeMultiplier) {
        if (IsLoop) {
            startTime = Engine::Time::time();
        } else {
            canUpdate = false;
        }
    }
}

// ---- FX_RandomTextureSwap ------------------------------------------------------------------------

void FX_RandomTextureSwap::Start() {
    Engine::Renderer* renderer = screenLogo ? screenLogo->GetComponent<Engine::Renderer>() : nullptr;
    // The renderer's own copy: the template and the other copies keep their logo.
    const std::shared_ptr<Engine::Material> material = renderer ? renderer->OwnMaterial() : nullptr;
    const int pick = Engine::Random::Range(0, 3);
    const std::shared_ptr<Engine::Texture>& logo = pick == 0 ? logo1 : pick == 1 ? logo2 : logo3;
    // An unset logo leaves the material's texture as it was.
    if (material && logo) {
        material->SetTexture("_MainTex", logo);
    }
}

// ---- FX_RandomControl ----------------------------------------------------------------------------

void FX_RandomControl::Start() {
    StartUp();
}

// Called from Start and again from OrvUpdate when a hidden glimmer is let back, so it only fills
// references that are still unset.
void FX_RandomControl::StartUp() {
    if (!mMaskImage) {
        mMaskImage.Reset(GetComponent<Engine::Image>());
    }
    if (!MaskComponent) {
        MaskComponent.Reset(GetComponent<Engine::Mask>());
    }
    if (!obj1) {
        obj1.Reset(ScenicExtensions::FindInChildren(gameObject(), "Glimmer"));
    }
    if (!obj2) {
        obj2.Reset(ScenicExtensions::FindInChildren(gameObject(), "Particle"));
    }
    if (SlideTween) {
        if (auto* animator = gameObject()->GetComponentInChildren<Engine::Animator>(true)) {
            animator->SetEnabled(false);
        }
    }
    mIsLowEnd = OrvCore::OrvLODManager::IsLowEndDevice();
    // The glimmer was never shown on this platform; kept so.
    mIsAndroid = true;
    if (gameObject()->name == "Sprite_Gem_Mask") {
        ForceDisableGlimmer = true;
    }
    // As mIsAndroid has just been set, every StartUp ends with the glimmer disabled and returns
    // below before the switch routine starts; OrvUpdate then does the hiding. This stands before
    // the check for missing parts, so the flag is set even when that check returns.
    if (mIsLowEnd || mIsAndroid) {
        ForceDisableGlimmer = true;
    }
    if (!obj1 || !obj2) {
        Engine::Debug::Log("not found", this);
        return;
    }
    if (ForceDisableGlimmer || !mMaskImage) {
        return;
    }
    obj1->SetActive(false);
    obj2->SetActive(false);
    mMaskImage->SetEnabled(false);
    // The first wait is a whole number of seconds from 0 to 4 and the period is drawn once per
    // start, so several copies do not switch in step.
    const float first = float(Engine::Random::Range(0, 5));
    const float every = Engine::Random::Range(randomMin, randomMax);
    StartRoutine(SwitchEvery(first, every), kSwitchRoutine);
}

Engine::Routine FX_RandomControl::SwitchEvery(float first, float every) {
    co_await Engine::WaitForSeconds{first};
    while (true) {
        RandomSwitch();
        // A period of zero or less would switch without a pause, hence the lower limit.
        co_await Engine::WaitForSeconds{std::max(every, 0.01f)};
    }
}

void FX_RandomControl::RandomSwitch() {
    if (gameObject()->activeSelf()) {
        RandomSwitchCo();
    }
}

void FX_RandomControl::RandomSwitchCo() {
    // An even draw: 0 shows the particle part, 1 plays the slide tween or, without one, shows the
    // glimmer part. The separate mask image is on only with the second.
    if (Engine::Random::Range(0, 2) == 0) {
        if (!SlideTween && obj1) {
            obj1->SetActive(false);
        }
        if (UseSeparateMaskImage && mMaskImage) {
            mMaskImage->SetEnabled(false);
        }
        if (obj2) {
            obj2->SetActive(true);
        }
    } else {
        if (SlideTween) {
            SlideTween->Play();
        } else if (obj1) {
            obj1->SetActive(true);
        }
        if (UseSeparateMaskImage && mMaskImage) {
            mMaskImage->SetEnabled(true);
        }
        if (obj2) {
            obj2->SetActive(false);
        }
    }
    StartRoutine(HideSpriteAfterDelay(), kHideRoutine);
}

Engine::Routine FX_RandomControl::HideSpriteAfterDelay() {
    // Whichever part was drawn, both are hidden after maskHideTime, so the rest of the period
    // shows neither.
    co_await Engine::WaitForSeconds{maskHideTime};
    if (UseSeparateMaskImage && mMaskImage) {
        mMaskImage->SetEnabled(false);
    }
    for (const auto* part : {&obj1, &obj2}) {
        if (*part) {
            (*part)->SetActive(false);
        }
    }
}

void FX_RandomControl::GlimmerOn(bool enable) {
    // Switches the direct children and leaves the object itself active, so OrvUpdate can still
    // bring them back.
    Engine::Transform* own = transform();
    for (int i = 0; i < own->childCount(); ++i) {
        own->GetChild(i)->gameObject()->SetActive(enable);
    }
    if (MaskComponent) {
        MaskComponent->SetEnabled(enable);
    }
    if (UseSeparateMaskImage && mMaskImage) {
        mMaskImage->SetEnabled(enable);
    }
}

void FX_RandomControl::OrvUpdate() {
    if (ForceDisableGlimmer) {
        // mGlimmerHidden makes this act only on the change, not on every call. The routines are
        // stopped as well, since a pending switch would show a part again.
        if (!mGlimmerHidden) {
            GlimmerOn(false);
            mGlimmerHidden = true;
            StopRoutine(kSwitchRoutine);
            StopRoutine(kHideRoutine);
        }
        return;
    }
    if (mGlimmerHidden) {
        GlimmerOn(true);
        mGlimmerHidden = false;
        StartUp();
    }
}

// ---- FX_Bounded ----------------------------------------------------------------------------------

void FX_Bounded::Start() {
    // Has to precede PopulateCameras, which reads the layer from obj and gives up without it.
    if (!obj) {
        obj.Reset(gameObject());
    }
    PopulateCameras();
    pSystems.clear();
    int most = 0;
    for (Engine::ParticleEffect* system : gameObject()->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        pSystems.emplace_back(system);
        // One buffer serves all the systems, so it takes the size of the largest, up to
        // kMaxBuffer. A system with more particles than that is read in chunks.
        most = std::max(most, system->maxParticles);
    }
    particles.assign(std::size_t(std::clamp(most, 0, kMaxBuffer)), {});
}

void FX_Bounded::Update() {
    TerminateOutOfBoundsParticles();
}

void FX_Bounded::PopulateCameras() {
    // Cameras already set are kept. While neither has been found, each Update tries again.
    if (!bounds || cameraForObject || cameraForBounds || !obj) {
        return;
    }
    cameraForObject.Reset(OrvCore::OrvUtils::FindCameraForLayer(obj->layer));
    cameraForBounds.Reset(OrvCore::OrvUtils::FindCameraForLayer(bounds->gameObject()->layer));
}

void FX_Bounded::TerminateOutOfBoundsParticles() {
    // An empty buffer must stop here, as its size is the divisor for the chunks below.
    if (!bounds || pSystems.empty() || particles.empty()) {
        return;
    }
    PopulateCameras();
    const int chunk = int(particles.size());
    for (const auto& ref : pSystems) {
        Engine::ParticleEffect* system = ref.Get();
        if (!system) {
            continue;
        }
        // A system that is itself outside emits nothing more, and its trails stop too; particles
        // already alive are still judged one by one below.
        if (!system->isStopped() && !IsWithinBounds(system->transform()->position())) {
            system->Stop();
            for (Engine::TrailEmitter* trail : system->gameObject()->GetComponentsInChildren<Engine::TrailEmitter>(true)) {
                trail->emitting = false;
            }
        }
        // With 250 live particles and a buffer of 100 the offsets are 200, 100 and 0, and the
        // first read brings 50.
        const int live = int(system->particles.size());
        // The last chunk first, as the live list is read back to front.
        for (int offset = ((live - 1) / chunk) * chunk; offset >= 0 && live > 0; offset -= chunk) {
            const int count = system->GetParticles(particles, offset);
            bool changed = false;
            for (int i = 0; i < count; ++i) {
                Engine::ParticleEffect::Particle& p = particles[std::size_t(i)];
                // Particles this close to their end, or ended already, are left to run out without
                // the bounds test.
                if (p.remainingLifetime < 0.05f) {
                    continue;
                }
                // The bounds test expects a world position, and a system simulating in local space
                // stores positions relative to its transform.
                const Engine::Vector3 at =
                    system->simulateInLocalSpace ? system->transform()->TransformPoint(p.position) : p.position;
                if (!IsWithinBounds(at)) {
                    // Ended through its lifetime instead of being taken out of the buffer, so
                    // count and offset still fit when the chunk is written back.
                    p.remainingLifetime = 0;
                    changed = true;
                }
            }
            if (changed) {
                system->SetParticles(particles, count, offset);
            }
        }
    }
}

bool FX_Bounded::IsWithinBounds(Engine::Vector3 point) const {
    if (!bounds) {
        return false;
    }
    // When different cameras draw the effect and the rectangle, world positions cannot be compared
    // directly. The point goes to its place on the screen and back through the bounds' camera, so
    // the test follows what is seen.
    if (cameraForObject && cameraForBounds && cameraForObject.Get() != cameraForBounds.Get()) {
        point = cameraForBounds->ScreenToWorldPoint(cameraForObject->WorldToScreenPoint(point));
    }
    // Compared in the rectangle's own space, so its rotation and scale are accounted for. Depth is
    // ignored and the edges count as inside.
    const Engine::Vector3 local = bounds->InverseTransformPoint(point);
    const Engine::Rect r = bounds->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// ---- FX_MeleeWeaponTrail -------------------------------------------------------------------------

void FX_MeleeWeaponTrail::Start() {
    _lastPosition = transform()->position();
    Engine::GameObject* trail = Engine::GameObject::Create("Trail");
    // The mesh is built from world positions, so its object must sit at the origin; anywhere else
    // the trail would be drawn shifted.
    trail->transform()->SetPosition({0, 0, 0});
    _trailObject.Reset(trail);
    auto* filter = trail->AddComponent<Engine::MeshFilter>();
    auto* renderer = trail->AddComponent<Engine::MeshRenderer>();
    if (_material) {
        renderer->SetSharedMaterial(_material);
    }
    _trailMesh = Engine::Mesh::Create(gameObject()->name + "TrailMesh");
    filter->sharedMesh = _trailMesh;
    // Squared once here, so Update can compare squared distances without taking a root.
    _minVertexDistanceSqr = _minVertexDistance * _minVertexDistance;
    _maxVertexDistanceSqr = _maxVertexDistance * _maxVertexDistance;
}

void FX_MeleeWeaponTrail::DestroyTrail() {
    if (_trailObject) {
        Destroy(_trailObject.Get());
    }
    // Clearing the reference lets disable, destroy and auto-destruct all call this without
    // destroying the object twice.
    _trailObject.Reset();
}

void FX_MeleeWeaponTrail::OnDisable() {
    DestroyTrail();
}

void FX_MeleeWeaponTrail::OnDestroy() {
    DestroyTrail();
}

void FX_MeleeWeaponTrail::RemoveOldPoints(std::vector<std::shared_ptr<Point>>& pointList) const {
    const float now = Engine::Time::time();
    // A point exactly _lifeTime old stays. Both lists are pruned by this rule, and a point they
    // share lives until the last one drops it.
    std::erase_if(pointList, [&](const std::shared_ptr<Point>& p) { return now - p->timeCreated > _lifeTime; });
}

std::vector<Engine::Vector3> FX_MeleeWeaponTrail::CatmullRom(const std::vector<Engine::Vector3>& points,
                                                            int steps) {
    std::vector<Engine::Vector3> out;
    if (points.empty()) {
        return out;
    }
    out.push_back(points.front());
    const int n = int(points.size());
    // Each gap between two points gets steps + 1 samples, the last falling on the next point: four
    // points with 2 steps give 1 + 3 × 3 = 10 positions.
    const int samples = std::max(steps, 0) + 1;
    for (int j = 0; j + 1 < n; ++j) {
        // The first and last points stand in for the neighbours missing at the ends, so the curve
        // begins and ends exactly on the given points.
        const Engine::Vector3 p0 = points[std::size_t(std::max(j - 1, 0))];
        const Engine::Vector3 p1 = points[std::size_t(j)];
        const Engine::Vector3 p2 = points[std::size_t(j + 1)];
        const Engine::Vector3 p3 = points[std::size_t(std::min(j + 2, n - 1))];
        for (int k = 1; k <= samples; ++k) {
            const float t = float(k) / float(samples);
            const float t2 = t * t, t3 = t2 * t;
            out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                          0.5f);
        }
    }
    return out;
}

void FX_MeleeWeaponTrail::Update() {
    if (!_use) {
        return;
    }
    if (_emit && _emitTime != 0) {
        _emitTime -= Engine::Time::deltaTime();
        // An _emitTime of 0 means emitting without a limit, so a countdown landing exactly on 0 is
        // moved to -1 to count as run out.
        if (_emitTime == 0) {
            _emitTime = -1;
        }
        if (_emitTime < 0) {
            _emit = false;
        }
    }
    // Waits for the last point to age out, so the trail fades fully before the object goes.
    if (!_emit && _points.empty() && _autoDestruct) {
        DestroyTrail();
        Destroy(gameObject());
        return;
    }
    if (!Engine::Camera::main()) {
        return;
    }
    const Engine::Vector3 here = transform()->position();
    // Measured from where the last point was made, not from the previous frame, so slow movement
    // adds up until it passes the minimum.
    const float d2 = (_lastPosition - here).sqrMagnitude();
    const float now = Engine::Time::time();
    const auto ends = [this] {
        return std::pair{_base ? _base->position() : Engine::Vector3{0, 0, 0},
                         _tip ? _tip->position() : Engine::Vector3{0, 0, 0}};
    };
    if (_emit) {
        if (d2 > _minVertexDistanceSqr) {
            bool make = true;
            const std::size_t n = _points.size();
            // Two directions need three points. Beyond the maximum distance a new point is always
            // made; between the limits one is made only if the last two tip segments bend by more
            // than _maxAngle. On a straighter path the last point is moved along instead, which
            // saves points.
            if (n > 2 && d2 <= _maxVertexDistanceSqr) {
                const Engine::Vector3 a = _points[n - 2]->tipPosition - _points[n - 3]->tipPosition;
                const Engine::Vector3 b = _points[n - 1]->tipPosition - _points[n - 2]->tipPosition;
                if (Engine::Vector3::Angle(a, b) <= _maxAngle) {
                    make = false;
                    const auto [base, tip] = ends();
                    _points.back()->basePosition = base;
                    _points.back()->tipPosition = tip;
                    // Once smoothing has run, the last smoothed entry is an object of its own, so
                    // it has to be moved as well.
                    if (!_smoothedPoints.empty()) {
                        _smoothedPoints.back()->basePosition = base;
                        _smoothedPoints.back()->tipPosition = tip;
                    }
                }
            }
            if (make) {
                auto point = std::make_shared<Point>();
                std::tie(point->basePosition, point->tipPosition) = ends();
                point->timeCreated = now;
                _points.push_back(point);
                _lastPosition = here;
                // Matches the number of samples CatmullRom returns: with 2 subdivisions, four
                // points give 1 + 3 + 3 + 3 = 10 entries, as many as the curve. The repeated
                // entries hold the place until smoothing replaces them.
                const int copies = _points.size() == 1 ? 1 : subdivisions + 1;
                for (int i = 0; i < copies; ++i) {
                    _smoothedPoints.push_back(point);
                }
                if (_points.size() >= 4) {
                    std::vector<Engine::Vector3> tips, bases;
                    for (std::size_t i = _points.size() - 4; i < _points.size(); ++i) {
                        tips.push_back(_points[i]->tipPosition);
                        bases.push_back(_points[i]->basePosition);
                    }
                    const std::vector<Engine::Vector3> tipCurve = CatmullRom(tips, subdivisions);
                    const std::vector<Engine::Vector3> baseCurve = CatmullRom(bases, subdivisions);
                    const float from = _points[_points.size() - 4]->timeCreated;
                    const float to = _points.back()->timeCreated;
                    const int count = int(std::min(tipCurve.size(), baseCurve.size()));
                    for (int i = 0; i < count; ++i) {
                        // Lines the curve up with the tail of the list. Ageing may have shortened
                        // the list from the front, and samples whose place is gone are skipped.
                        const int at = int(_smoothedPoints.size()) - count + i;
                        if (at < 0 || at >= int(_smoothedPoints.size())) {
                            continue;
                        }
                        auto smoothed = std::make_shared<Point>();
                        smoothed->basePosition = baseCurve[std::size_t(i)];
                        smoothed->tipPosition = tipCurve[std::size_t(i)];
                        // Times are spread evenly over the four points, so the smoothed pieces age
                        // one after another: from 1.0 to 1.4 s with 10 samples, sample 5 gets 1.2
                        // s.
                        smoothed->timeCreated = from + (to - from) * float(i) / float(count);
                        _smoothedPoints[std::size_t(at)] = smoothed;
                    }
                }
            }
        } else {
            // Below the minimum distance the newest point follows the blade, which keeps the trail
            // attached to it.
            const auto [base, tip] = ends();
            if (!_points.empty()) {
                _points.back()->basePosition = base;
                _points.back()->tipPosition = tip;
            }
            if (!_smoothedPoints.empty()) {
                _smoothedPoints.back()->basePosition = base;
                _smoothedPoints.back()->tipPosition = tip;
            }
        }
    }
    // Done even when nothing is emitted, so a finished trail still runs out.
    RemoveOldPoints(_points);
    if (_points.empty() && _trailMesh) {
        _trailMesh->Clear();
    }
    RemoveOldPoints(_smoothedPoints);
    if (_smoothedPoints.empty() && _trailMesh) {
        _trailMesh->Clear();
    }
    // A strip needs two points to span a surface.
    if (_smoothedPoints.size() >= 2) {
        RebuildMesh();
    }
}

void FX_MeleeWeaponTrail::RebuildMesh() {
    if (!_trailMesh) {
        return;
    }
    const int n = int(_smoothedPoints.size());
    std::vector<Engine::Vector3> vertices(std::size_t(2 * n));
    std::vector<Engine::Color32> colors(std::size_t(2 * n));
    std::vector<Engine::Vector2> uv(std::size_t(2 * n));
    std::vector<int> triangles;
    triangles.reserve(std::size_t(6 * (n - 1)));
    const float now = Engine::Time::time();
    for (int i = 0; i < n; ++i) {
        const Point& p = *_smoothedPoints[std::size_t(i)];
        // Age as a fraction of life, 0 when new and 1 at the end; a zero lifetime counts as the
        // end instead of dividing by it.
        const float a = _lifeTime != 0 ? (now - p.timeCreated) / _lifeTime : 1.0f;
        Engine::Color color = Engine::Color::Lerp(Engine::Color::white(), Engine::Color(1, 1, 1, 0), a);
        if (!_colors.empty()) {
            color = Ramp(_colors, a, [](Engine::Color x, Engine::Color y, float f) { return Engine::Color::Lerp(x, y, f); });
        }
        float s = 0;
        if (!_sizes.empty()) {
            s = Ramp(_sizes, a, [](float x, float y, float f) { return x + (y - x) * f; });
        }
        const Engine::Vector3 direction = p.tipPosition - p.basePosition;
        const std::size_t v = std::size_t(2 * i);
        // The size lengthens the blade by half of s at each end: 0.2 makes it 1.2 times as long,
        // and without sizes it keeps its length.
        vertices[v] = p.basePosition - direction * (s * 0.5f);
        vertices[v + 1] = p.tipPosition + direction * (s * 0.5f);
        colors[v] = colors[v + 1] = ToColor32(color);
        // The texture runs along the trail from the oldest point at 0, and across it from base to
        // tip. With four points u is 0, 0.25, 0.5 and 0.75.
        uv[v] = {float(i) / float(n), 0};
        uv[v + 1] = {float(i) / float(n), 1};
        if (i >= 1) {
            // Even vertices are bases and odd ones tips. For i = 1 the triangles are 0, 1, 2 and
            // 3, 2, 1, which share an edge and wind the same way, so both face the same side.
            triangles.insert(triangles.end(), {2 * i - 2, 2 * i - 1, 2 * i, 2 * i + 1, 2 * i, 2 * i - 1});
        }
    }
    // Cleared before the new vertices go in, so old triangles cannot point past a shorter vertex
    // list.
    _trailMesh->Clear();
    _trailMesh->SetVertices(std::move(vertices));
    _trailMesh->SetColors32(std::move(colors));
    _trailMesh->SetUVs(std::move(uv));
    _trailMesh->triangles = std::move(triangles);
}
