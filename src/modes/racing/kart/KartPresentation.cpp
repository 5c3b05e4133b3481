/*
 * Turns the state of a simulated kart into motion and effects on its model. SetUp finds the
 * model's parts and hangs effect copies on them; LateUpdate then runs Step each frame, which reads
 * the vehicle and drives animation states, exhaust, sparks, tire tracks, wheels and body rotation.
 * The race's named calls arrive through Call and fire single effects, or load timers that later
 * steps count down. Inside Step the order matters: Wheels yields the ground factor that Pitch
 * needs, and Yaw and Pitch must both finish before their product is written to the body pivot.
 */
#include "modes/racing/kart/KartPresentation.h"
#include "modes/racing/MyExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/components/PhysicsQueries.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/util/Noise.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/track/RacingGameTrack.h"

namespace ZUProto {

using Engine::Quaternion;
using Engine::Vector3;

namespace {

const char* const kStand = "stand";
const char* const kDrive = "drive";
const char* const kDashStart = "dash_start";
const char* const kDashEnd = "dash_end";
constexpr float kRadToDeg = 57.29578f;
constexpr float kPi = 3.14159265f;

// Falls back to a default-constructed settings object when no instance exists, so callers can use
// the result without a null test. They fetch it again on each use rather than keep it.
const RacingGameSettings& Scene() {
    static const RacingGameSettings fallback;
    RacingGameSettings* s = RacingGameSettings::HasInstance() ? RacingGameSettings::Instance() : nullptr;
    return s ? *s : fallback;
}

Engine::ParticleEffect* EffectOf(const Engine::GameObject* go) {
    return go ? go->GetComponentInChildren<Engine::ParticleEffect>(true) : nullptr;
}

void Play(const RacingGameVehicleAnimation::Effect& e) {
    if (auto* fx = EffectOf(e.Get())) {
        fx->Play();
    }
}

// Starts or stops an effect only when its state changes, so a looping effect is not restarted
// every frame.
void SetPlaying(const Engine::GameObject* go, bool on) {
    MyExtensions::SetPlayState(EffectOf(go), on);
}

void SetEmitting(const Engine::GameObject* go, bool on) {
    if (auto* trail = go ? go->GetComponentInChildren<Engine::TrailEmitter>(true) : nullptr) {
        trail->emitting = on;
    }
}

// A copy of the template at path under parent, at a world pose; empty when there is no template.
Engine::GameObject* Copy(const std::string& path, Engine::Transform* parent, Vector3 position, Quaternion rotation) {
    if (path.empty() || !parent) {
        return nullptr;
    }
    const Engine::GameObject* original = Engine::Resources::Load(path);
    if (!original) {
        return nullptr;
    }
    // The copy is parented first and then given its world pose, so the parent's own position and
    // rotation do not shift where it ends up.
    Engine::GameObject* copy = Engine::Instantiate(original, parent);
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(rotation);
    return copy;
}

Engine::GameObject* CopyAtLocal(const std::string& path, Engine::Transform* parent, Vector3 local) {
    // The parent's position is only a stand-by value for Copy; the local pose set below replaces
    // it. A null parent is not read here, and Copy answers it with null.
    Engine::GameObject* copy = Copy(path, parent, parent ? parent->position() : Vector3{}, Quaternion{});
    if (copy) {
        copy->transform()->SetLocalPosition(local);
        copy->transform()->SetLocalRotation(Quaternion{});
    }
    return copy;
}

// The normalised component blend of two rotations (the shorter way round).
Quaternion Blend(Quaternion a, Quaternion b, float t) {
    t = Engine::Mathf::Clamp01(t);
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so a negative dot product means the plain blend would go the
    // long way round. Flipping b's sign takes the short way.
    const float s = dot < 0 ? -1.0f : 1.0f;
    Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                 a.w + (s * b.w - a.w) * t};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The blended components no longer have length 1 and must be rescaled to be a rotation. A zero
    // length cannot be divided by, so b is returned instead.
    return n > 0 ? Quaternion{q.x / n, q.y / n, q.z / n, q.w / n} : b;
}

} // namespace

bool RacingGameVehicleAnimation::IsPlaying(const Effect& effect) {
    const auto* fx = EffectOf(effect.Get());
    return fx && fx->isPlaying();
}

// Names are matched as exact strings, and one that matches no branch is recorded without any
// effect. OnQTESuccess carries no grade here, so it is treated as perfect.
void RacingGameVehicleAnimation::Call(std::string_view what) {
    KartPresentationRecorder::Call(what);
    if (!presenting) {
        return;
    }
    if (what == "PlayShiftVFX") {
        PlayShiftVFX();
    } else if (what == "OnQTEFail") {
        OnQTEFail();
    } else if (what == "OnQTESuccess") {
        OnQTESuccess(true);
    } else if (what == "PlayLandingFX") {
        OnLandJump();
    } else if (what == "PlayJumpVFX") {
        PlayJumpVFX();
    } else if (what == "StartTurbo") {
        OnUseTurbo();
    } else if (what == "PlayRechargeFX") {
        OnRechargeTurbo();
    } else if (what == "ShowTurboReadyExhaust") {
        PlayTurboReadyVFX();
    } else if (what == "PlayOilFX") {
        OnHitOil();
    }
}

// ---- set-up --------------------------------------------------------------------------------------

void RacingGameVehicleAnimation::Start() {
    if (!mSetUp) {
        SetUp();
    }
}

// Start, LateUpdate and Step each come here if set-up has not happened yet, so whichever runs
// first does the work. The flag is set before anything is looked up, so a kart without a model is
// not searched again every frame.
void RacingGameVehicleAnimation::SetUp() {
    mSetUp = true;
    const RacingGameSettings& scene = Scene();
    mVehicle.Reset(GetComponent<RacingGameVehicle>());
    mRefs = GetComponentInChildren<RacingGameVehicleReferences>();
    mEngine = GetComponentInChildren<RacingGameEngineReferences>();
    mExhaust = GetComponentInChildren<RacingGameExhaustReferences>();
    mWheels = GetComponentInChildren<RacingGameWheelsReferences>();
    Engine::Transform* kart = transform();
    const Quaternion kartRotation = kart->rotation();
    const Vector3 right = kart->TransformDirection(Vector3::right());
    const Vector3 up = kart->TransformDirection(Vector3::up());

    if (mWheels) {
        if (mWheels->TireTrackMaterial.empty()) {
            mWheels->TireTrackMaterial = scene.DefaultTireTracksMat;
        }
        const float width = mWheels->WheelWidth, radius = mWheels->WheelRadius;
        const int rear[2] = {int(RacingGameVehicle::WheelPosition::LeftBack),
                             int(RacingGameVehicle::WheelPosition::RightBack)};
        for (int i = 0; i < 2; ++i) {
            // The wheel's node, not the wheel: the node holds the side, and the effects must not spin.
            const std::size_t w = std::size_t(rear[i]);
            if (!mRefs || w >= mRefs->WheelNodes.size() || !mRefs->WheelNodes[w]) {
                continue;
            }
            Engine::Transform* node = mRefs->WheelNodes[w].Get();
            // The sign of the node's local x tells which side the wheel is on; exactly 0 counts as
            // left.
            const float side = node->localPosition().x > 0 ? 1.0f : -1.0f;
            const Vector3 p = node->position();
            const Vector3 down = up * radius;
            // Smoke starts half a wheel width outboard of the node and one radius below it. With
            // width 0.4 and radius 0.3 that is 0.2 outward and 0.3 down, where the tire meets the
            // ground.
            mBurnoutSmoke[i].Reset(Copy(scene.BurnoutSmoke, node, p + right * side * width * 0.5f - down, kartRotation));
            // Left sparks sit a full wheel width outboard on the left wheel but directly below the
            // node on the right wheel. The right sparks mirror this. Both rear wheels get both
            // sets, since either may be needed depending on the curve's direction.
            const Vector3 left = p - (side == -1 ? right * width : Vector3{}) - down;
            const Vector3 rightSide = p + (side == 1 ? right * width : Vector3{}) - down;
            mLeftDriftFX[i].Reset(Copy(scene.LeftDriftParticles, node, left, kartRotation));
            mRightDriftFX[i].Reset(Copy(scene.RightDriftParticles, node, rightSide, kartRotation));
            if (auto* c = Copy(scene.leftDriftParticleController, node, left, kartRotation)) {
                mLeftDriftVFXController[i].Reset(c->GetComponentInChildren<DriftParticleController>(true));
            }
            if (auto* c = Copy(scene.rightDriftParticleController, node, rightSide, kartRotation)) {
                mRightDriftVFXController[i].Reset(c->GetComponentInChildren<DriftParticleController>(true));
            }
            for (auto* c : {mLeftDriftVFXController[i].Get(), mRightDriftVFXController[i].Get()}) {
                if (c) {
                    c->InitializeDriftParticles(mVehicle.Get());
                }
            }
        }
    }

    mStandardExhaust.clear();
    mTurboReadyExhaust.clear();
    mTurboExhaust.clear();
    mQTEFailFX.clear();
    if (mExhaust) {
        const std::size_t n = mExhaust->SpecialExhaust.size();
        // The four lists share their index with SpecialExhaust. An empty pipe leaves empty entries
        // at its index instead of shifting the later ones, and the users of the lists skip empty
        // entries.
        mStandardExhaust.resize(n);
        mTurboReadyExhaust.resize(n);
        mTurboExhaust.resize(n);
        mQTEFailFX.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            Engine::GameObject* special = mExhaust->SpecialExhaust[i].Get();
            if (!special) {
                continue;
            }
            Engine::Transform* t = special->transform();
            // The special exhaust itself is moved to its parent's origin and turned first. Its
            // world pose is read only afterwards, so the four copies line up with the corrected
            // pose and not the one from the model.
            t->SetLocalPosition(Vector3{});
            t->SetLocalRotation(Quaternion::Euler(-90, 0, 0));
            Engine::Transform* parent = t->parent();
            const Vector3 p = t->position();
            const Quaternion r = t->rotation();
            mStandardExhaust[i].Reset(Copy(scene.StandardExhaust, parent, p, r));
            mTurboReadyExhaust[i].Reset(Copy(scene.TurboReadyExhaust, parent, p, r));
            mTurboExhaust[i].Reset(Copy(scene.TurboExhaust, parent, p, r));
            mQTEFailFX[i].Reset(Copy(scene.QTEFailFX, parent, p, r));
        }
    }
    if (mEngine) {
        Engine::Transform* e = mEngine->transform();
        mEngineTurboFX.Reset(Copy(scene.EngineTurboFX, e, e->position(), e->rotation()));
    }
    mQTESuccessFX.Reset(CopyAtLocal(scene.QTESuccessFX, kart, Vector3{}));
    mJumpLandFX.Reset(CopyAtLocal(scene.JumpLandingFX, kart, Vector3{0, -0.4f, 0}));
    mTurboRechargeParticles.Reset(CopyAtLocal(TurboRechargeParticles, kart, Vector3{}));
    mOilParticles.Reset(CopyAtLocal(OilParticles, kart, Vector3{0, 0.5f, -3}));
    // The wobble's starting point is drawn on the first step in a race.
    mFishtailNoiseTimer = 0;
    mFishtailTimerDrawn = false;
    // Decided once per set-up, and LateUpdate skips all work while it is false. A model attached
    // later therefore shows nothing until SetUp is called again.
    mHasLooks = mRefs || mWheels || mEngine || mExhaust || JumpVFX || mEngineTurboFX || mQTESuccessFX ||
                mJumpLandFX || mTurboRechargeParticles || mOilParticles;
    for (int i = 0; i < 2; ++i) {
        mHasLooks = mHasLooks || mBurnoutSmoke[i] || mLeftDriftFX[i] || mRightDriftFX[i] ||
                    mLeftDriftVFXController[i] || mRightDriftVFXController[i];
    }
}

// ---- calls ---------------------------------------------------------------------------------------

void RacingGameVehicleAnimation::ResetForRaceStart() {
    // Both flags are cleared along with playing the stand state, so the first step with a speed
    // above 0 plays the drive state again. The cleared rotations reach the body pivot in the next
    // Step.
    mDriving = false;
    mBoosting = false;
    mCurrentPitchRotation = Quaternion{};
    mCurrentDriftRotation = Quaternion{};
    PlayDriveAnimation(kStand);
}

// Engine, exhaust and car animators get the same state name so they change together. Each part is
// optional.
void RacingGameVehicleAnimation::PlayDriveAnimation(const std::string& state) {
    if (mEngine && mEngine->Animator) {
        mEngine->Animator->Play(state);
    }
    if (mExhaust) {
        for (const auto& a : mExhaust->Animators) {
            if (a) {
                a->Play(state);
            }
        }
    }
    if (mRefs && mRefs->CarAnimator) {
        mRefs->CarAnimator->Play(state);
    }
}

void RacingGameVehicleAnimation::PlayShiftVFX() {
    // Exhaust keeps the turbo exhaust playing while this timer is above 0, so the shift flame
    // outlasts this call.
    mShiftExhaustTimer = Scene().ShiftExhaustDuration;
    if (!mExhaust) {
        return;
    }
    for (const auto& s : mExhaust->SpecialExhaust) {
        if (auto* fx = EffectOf(s.Get())) {
            fx->Play();
        }
    }
    for (const auto& t : mExhaust->SpecialExhaustTrails) {
        SetEmitting(t.Get(), true);
    }
}

void RacingGameVehicleAnimation::OnQTEFail() {
    for (const auto& e : mQTEFailFX) {
        Play(e);
    }
}

void RacingGameVehicleAnimation::OnUseTurbo() {
    Play(mEngineTurboFX);
    // Yaw spends this time, and only in its default turn state. A drift or powerslide pauses the
    // fishtail, which resumes with the time left.
    mTurboFishtailTime = Scene().TurboFishtailTime;
}

void RacingGameVehicleAnimation::PlayTurboReadyVFX() {
    // The call can also hide the exhaust: while the kart is boosting or lacks enough for a turbo,
    // the effects are stopped. mBoosting is the value left by the last DriveAnimation, not a fresh
    // query.
    const bool show = !mBoosting && mVehicle && mVehicle->HasEnoughForTurbo();
    for (const auto& e : mTurboReadyExhaust) {
        if (auto* fx = EffectOf(e.Get())) {
            show ? fx->Play() : fx->Stop();
        }
    }
}

void RacingGameVehicleAnimation::PlayJumpVFX() {
    Play(JumpVFX);
}

void RacingGameVehicleAnimation::OnQTESuccess(bool perfect) {
    if (perfect) {
        Play(mQTESuccessFX);
    }
}

void RacingGameVehicleAnimation::OnStartRace(RacingGame::QTEResult result) {
    if (result == RacingGame::QTEResult::Success_Green) {
        PlayShiftVFX();
    }
}

void RacingGameVehicleAnimation::OnRechargeTurbo() {
    Play(mTurboRechargeParticles);
}

void RacingGameVehicleAnimation::OnLandJump() {
    Play(mJumpLandFX);
}

void RacingGameVehicleAnimation::OnHitOil() {
    Play(mOilParticles);
}

void RacingGameVehicleAnimation::EnableTireTracks(bool on) {
    mTireTracksOn = on;
    if (on) {
        // Step asks for tracks on every frame of a skid, so a new pair is made only when none is
        // growing. Without this test each frame would add ribbons.
        if (mTireTracks.empty()) {
            CreateTireTracks();
        }
        return;
    }
    for (auto& track : mTireTracks) {
        if (track) {
            track->Enable(false);
            mAllTireTracks.push_back(track);
            ++mTireTracksFinished;
        }
    }
    mTireTracks.clear();
    // Oldest ribbons sit at the front. Four skids of two ribbons fill the limit of 8; a fifth
    // makes 10, so the first two are destroyed. An entry whose ribbon is already gone is still
    // erased, which keeps the loop moving towards its end.
    while (int(mAllTireTracks.size()) > kMaxFinishedTireTracks) {
        if (TireTrack* oldest = mAllTireTracks.front().Get()) {
            Engine::Object::Destroy(oldest->gameObject());
        }
        mAllTireTracks.erase(mAllTireTracks.begin());
    }
}

void RacingGameVehicleAnimation::CreateTireTracks() {
    if (!mWheels) {
        return;
    }
    // The right wheel comes first here, the reverse of the order in SetUp. The offsets run in step
    // with this list, -1 in x for the right wheel and 1 for the left, so reorder both together.
    const int rear[2] = {int(RacingGameVehicle::WheelPosition::RightBack),
                         int(RacingGameVehicle::WheelPosition::LeftBack)};
    const Vector3 offsets[2] = {{-1, 0, 0}, {1, 0, 0}};
    auto material = mWheels->TireTrackMaterial.empty() ? nullptr : Engine::Material::Shared(mWheels->TireTrackMaterial);
    int created = 0;
    for (int i = 0; i < 2; ++i) {
        const std::size_t w = std::size_t(rear[i]);
        if (w >= mWheels->Wheels.size() || !mWheels->Wheels[w]) {
            continue;
        }
        Engine::GameObject* go = Engine::GameObject::Create("TireTrack_" + std::to_string(created++));
        auto* track = go->AddComponent<TireTrack>();
        track->Init(mVehicle.Get(), mWheels->Wheels[w].Get(), mWheels->WheelWidth, material, mWheels->TireTrackColor,
                    offsets[i], mWheels->TireTrackTextureV.x, mWheels->TireTrackTextureV.y, kTireTrackPositions);
        mTireTracks.emplace_back(track);
    }
}

// Leaves the finished count and the on flag alone. If the kart is still skidding, the next Step
// finds no growing ribbons and starts a new pair.
void RacingGameVehicleAnimation::DestroyTireTracks() {
    for (auto* list : {&mTireTracks, &mAllTireTracks}) {
        for (auto& track : *list) {
            if (track) {
                Engine::Object::Destroy(track->gameObject());
            }
        }
        list->clear();
    }
}

void RacingGameVehicleAnimation::UpdateSuspension(const RacingGameVehicleReferences* refs,
                                                  const RacingGameWheelsReferences* wheels) {
    if (!refs || !wheels) {
        return;
    }
    // Bones and wheels are paired by index, so the shorter list sets the limit.
    const std::size_t n = std::min(refs->SuspensionBones.size(), wheels->Wheels.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (refs->SuspensionBones[i] && wheels->Wheels[i]) {
            refs->SuspensionBones[i]->SetPosition(wheels->Wheels[i]->position());
        }
    }
}

// ---- each frame ----------------------------------------------------------------------------------

void RacingGameVehicleAnimation::LateUpdate() {
    if (!presenting) {
        return;
    }
    if (!mSetUp) {
        SetUp();
    }
    // Nothing to move and nothing to show.
    if (!mHasLooks) {
        return;
    }
    // Step moves the wheels, so the bones are placed after it; the other way round they would
    // trail one frame behind.
    Step(Engine::Time::deltaTime());
    UpdateSuspension(mRefs, mWheels);
}

void RacingGameVehicleAnimation::Step(float dt) {
    if (!mSetUp) {
        SetUp();
    }
    if (!mVehicle) {
        return;
    }
    // Tried on each step until the kart has a race, then done once per set-up. Drawing again would
    // take extra numbers from the stream and make the wobble jump.
    if (RacingGame* race = mVehicle->Race(); race && !mFishtailTimerDrawn) {
        // From the race's presentation stream, which drives looks only, so a race replays the
        // same and its results do not move.
        mFishtailNoiseTimer = race->Streams().Presentation().Range(-50.0f, 50.0f);
        mFishtailTimerDrawn = true;
    }
    const RacingGameVehicle& kart = *mVehicle;
    const bool turbo = kart.IsTurboActive();
    DriveAnimation(turbo);
    Exhaust(turbo);
    // Counted down after Exhaust has read it, so even a duration shorter than one frame shows for
    // one step.
    if (mShiftExhaustTimer > 0) {
        mShiftExhaustTimer -= dt;
    }
    const bool burnout = kart.ShowBurnoutSmoke();
    for (const auto& smoke : mBurnoutSmoke) {
        SetPlaying(smoke.Get(), burnout);
    }
    EnableTireTracks(mWheels && !kart.IsAirborne && (burnout || turbo));
    Drift();
    // Weight for Pitch: 1 on the ground, 0 in the air. Wheels can raise it as the rear wheels near
    // the track, so a falling kart starts to line up with the slope before it lands.
    float ground = kart.IsAirborne ? 0.0f : 1.0f;
    if (mWheels) {
        ground = std::max(ground, Wheels(dt));
    }
    Yaw(dt);
    Pitch(dt, ground);
    if (mRefs && mRefs->RotateParent) {
        // The right-hand rotation applies first: the body yaws about its own up axis and is then
        // tilted to the slope. Swapped, the yaw would also turn the direction of the tilt.
        mRefs->RotateParent->SetLocalRotation(mCurrentPitchRotation * mCurrentDriftRotation);
    }
    // The blob shadow falls straight down, turned with the body.
    if (BlobShadowProjector* shadow = kart.ShadowProjector.Get();
        shadow && shadow->gameObject()->activeInHierarchy()) {
        // Read after the pivot was turned above, so the shadow follows this step's yaw. The kart's
        // own transform serves when there is no pivot.
        const Engine::Transform* pivot =
            mRefs && mRefs->RotateParent ? mRefs->RotateParent.Get() : transform();
        shadow->transform()->SetRotation(
            Quaternion::LookRotation(Vector3::up() * -1.0f, pivot->TransformDirection(Vector3::forward())));
    }
    Roll(dt);
    Bounce(dt);
}

// Plays a state only when something changes, since restarting it each frame would freeze it at its
// beginning. A kart that begins to move with turbo active gets the drive state and then the dash
// start in one call. Stopping clears the boost without playing the dash end.
void RacingGameVehicleAnimation::DriveAnimation(bool turbo) {
    const float speed = mVehicle->Speed();
    if (mDriving) {
        if (speed <= 0) {
            mDriving = false;
            mBoosting = false;
            PlayDriveAnimation(kStand);
        }
    } else if (speed > 0) {
        mDriving = true;
        PlayDriveAnimation(kDrive);
    }
    if (mDriving) {
        if (turbo && !mBoosting) {
            mBoosting = true;
            PlayDriveAnimation(kDashStart);
        } else if (!turbo && mBoosting) {
            mBoosting = false;
            PlayDriveAnimation(kDashEnd);
        }
    }
}

void RacingGameVehicleAnimation::Exhaust(bool turbo) {
    if (!mExhaust) {
        return;
    }
    for (const auto& e : mStandardExhaust) {
        SetPlaying(e.Get(), !turbo);
    }
    for (const auto& s : mExhaust->SpecialExhaust) {
        SetPlaying(s.Get(), turbo);
    }
    for (const auto& t : mExhaust->SpecialExhaustTrails) {
        SetEmitting(t.Get(), turbo);
    }
    // During a shift without turbo both the standard and the turbo exhaust play; during turbo the
    // standard one is off.
    for (const auto& e : mTurboExhaust) {
        SetPlaying(e.Get(), turbo || mShiftExhaustTimer > 0);
    }
}

void RacingGameVehicleAnimation::Drift() {
    // Direction -1 lights the left sparks and 1 the right, on both rear wheels. Any other
    // direction stops both, and a change of direction in mid-drift swaps the sides, with the new
    // side starting from its base sparks.
    const bool drift = mVehicle->CurrentTurnState == RacingGameVehicle::TurnState::Drift;
    const int direction = mVehicle->CurrentCurveDirection;
    for (int i = 0; i < 2; ++i) {
        if (auto* c = mLeftDriftVFXController[i].Get()) {
            drift && direction == -1 ? c->StartDrift() : c->StopDrift();
        }
        if (auto* c = mRightDriftVFXController[i].Get()) {
            drift && direction == 1 ? c->StartDrift() : c->StopDrift();
        }
    }
}

// Spins the wheels and lets them hang towards the ground; returns how close the rear wheels are to
// the ground (0 when neither ray hits).
float RacingGameVehicleAnimation::Wheels(float dt) {
    Engine::Transform* kart = transform();
    const RacingGameVehicle& v = *mVehicle;
    const Vector3 kartRight = kart->TransformDirection(Vector3::right());
    const Vector3 up = kart->TransformDirection(Vector3::up());
    const float radius = mWheels->WheelRadius;
    const float spin = dt * 2 * v.Speed() * kPi * radius * kRadToDeg;
    const RacingGame* race = v.Race();
    // Without a track that has colliders there is nothing for the rays to find, so the wheels spin
    // but keep their height.
    const bool hang = race && race->Track() && race->Track()->hasColliders();
    const float maxDrop = MaxSuspensionDropDistance;
    float ground = 0;
    for (std::size_t i = 0; i < mWheels->Wheels.size(); ++i) {
        Engine::Transform* wheel = mWheels->Wheels[i].Get();
        if (!wheel) {
            continue;
        }
        const Vector3 axis = wheel->TransformDirection(Vector3::right());
        // A wheel mounted mirrored has its own right axis pointing against the kart's. Negating
        // the angle makes both sides roll the same way.
        const float angle = Vector3::Dot(axis, kartRight) < 0 ? -spin : spin;
        wheel->SetRotation(Quaternion::AngleAxis(angle, axis) * wheel->rotation());
        Engine::Transform* node = wheel->parent();
        if (!hang || !node) {
            continue;
        }
        const Vector3 nodePosition = node->position();
        Engine::RayHit hit;
        float drop = maxDrop;
        // The ray starts 1 above the node so that ground level with or slightly above the node is
        // still found. That 1 is taken off again: a hit at 1.2 is a drop of 0.2. A miss keeps the
        // full drop, and the wheel hangs at its limit.
        if (Engine::Physics::CastRay(nodePosition + up, up * -1.0f, maxDrop + 1,
                                     RacingGameTrack::TrackCollisionMask(), Engine::TriggerFilter::Ignore, hit)) {
            drop = hit.distance - 1;
            // Only the rear wheels count. With a maximum drop of 0.3 and a radius of 0.1, a drop
            // of 0.1 means touching and gives 1, 0.2 gives 0.5 and 0.3 gives 0. Equal drop and
            // radius would divide by zero and are skipped.
            if ((i == 2 || i == 3) && maxDrop != radius) {
                ground = std::max(ground, 1 - (drop - radius) / (maxDrop - radius));
            }
        }
        // The wheel's centre belongs one radius above the ground point. It moves there at a
        // limited speed, at most 0.04 in a step of 0.02 seconds at the default 2, so bumps do not
        // make it snap.
        wheel->SetPosition(Vector3::MoveTowards(wheel->position(), nodePosition - up * (drop - radius),
                                                SuspensionDropSpeed * dt));
    }
    return ground;
}

// Each turn state picks a target angle and a rate; the shared code at the end turns the body
// towards it. The default state keeps the drift rate and a target of 0, which straightens the body
// after a slide.
void RacingGameVehicleAnimation::Yaw(float dt) {
    const RacingGameSettings& scene = Scene();
    const RacingGameVehicle& v = *mVehicle;
    float y = 0;
    Engine::Vector2 rate = scene.DriftRotationLerpSpeed;
    switch (v.CurrentTurnState) {
    case RacingGameVehicle::TurnState::Powerslide: {
        y = scene.PowerslideRotation * v.CurrentTurnRate();
        const int sign = v.CurrentTurnRate() >= 0 ? 1 : -1;
        // Steering against the curve sets the rate to zero, so the body holds its present yaw
        // instead of swinging over. A turn rate of 0 counts as positive.
        rate = sign != v.CurrentCurveDirection ? Engine::Vector2{0, 0} : scene.PowerslideRotationLerpSpeed;
        break;
    }
    case RacingGameVehicle::TurnState::Drift: {
        mFishtailNoiseTimer += dt;
        const float noise = Engine::Mathf::PerlinNoise(mFishtailNoiseTimer * scene.DriftFishtailFrequency, 0);
        // Noise read along the timer varies the drift angle smoothly. The sum is negated for a
        // left curve, so both directions sway alike, mirrored.
        y = scene.DriftRotation + Engine::Mathf::SmoothStep(-1, 1, noise) * scene.DriftFishtailAmplitude;
        if (v.CurrentCurveDirection < 0) {
            y = -y;
        }
        break;
    }
    default:
        if (mTurboFishtailTime > 0) {
            mTurboFishtailTime -= dt;
            mFishtailNoiseTimer += dt;
            const float left = scene.TurboFishtailTime > 0
                                   ? Engine::Mathf::Clamp01(mTurboFishtailTime / scene.TurboFishtailTime)
                                   : 0.0f;
            // Squaring the remaining share fades the swing out gently: with half the time left it
            // has a quarter of its amplitude.
            y = left * left * std::sin(mFishtailNoiseTimer * scene.TurboFishtailFrequency) *
                scene.TurboFishtailAmplitude;
        }
        break;
    }
    const Quaternion target = Quaternion::AngleAxis(y, Vector3::up());
    const float gap = Quaternion::Angle(mCurrentDriftRotation, target);
    mCurrentDriftRotation =
        Quaternion::RotateTowards(mCurrentDriftRotation, target, std::min(rate.x * gap, rate.y) * dt);
}

void RacingGameVehicleAnimation::Pitch(float dt, float ground) {
    const RacingGameVehicle& v = *mVehicle;
    // While the kart rises, or is too far from the ground, the last tilt is kept rather than
    // levelled.
    if (ground <= 0 || (v.IsAirborne && v.VerticalSpeed >= 0)) {
        return;
    }
    const RacingGameSettings& scene = Scene();
    // The track normal is in world space, but the pivot's rotation is local to the kart, so the
    // normal is brought into the kart's space first.
    const Vector3 normal = transform()->rotation().Inverse() * v.TrackVerticalNormal;
    const Quaternion target = Quaternion::FromToRotation(Vector3::up(), normal);
    const Vector3 forward = mCurrentPitchRotation * Vector3::forward();
    const Vector3 targetForward = target * Vector3::forward();
    const float pitchGap = Vector3::Angle(forward, targetForward);
    const float rollGap = Vector3::Angle(mCurrentPitchRotation * Vector3::up(), target * Vector3::up());
    // Two thresholds keep the mode from flickering. Either gap reaching its slow threshold
    // switches to quick; only when both are down to the resume threshold does it switch back. In
    // between, the earlier mode stays.
    if (pitchGap >= scene.CarPitchSlowThreshold || rollGap >= scene.CarRollSlowThreshold) {
        mPitchingQuickly = true;
    } else if (pitchGap <= scene.CarPitchSlowResumeThreshold && rollGap <= scene.CarPitchSlowResumeThreshold) {
        mPitchingQuickly = false;
    }
    // A nose that must rise quickly closes a share of the remaining gap each step, fast at first
    // and then easing. Other cases turn at a constant speed. Both are scaled by the ground weight,
    // so a kart still in the air tilts more slowly.
    if (mPitchingQuickly && targetForward.y > forward.y) {
        mCurrentPitchRotation = Blend(mCurrentPitchRotation, target, ground * scene.CarPitchLerpSpeedUp * dt);
    } else {
        const float speed = mPitchingQuickly ? scene.CarPitchSpeedDown : scene.CarPitchSlowSpeed;
        mCurrentPitchRotation = Quaternion::RotateTowards(mCurrentPitchRotation, target, ground * speed * dt);
    }
}

void RacingGameVehicleAnimation::Roll(float dt) {
    if (!mRefs || !mRefs->TiltParent) {
        return;
    }
    const RacingGameSettings& scene = Scene();
    Engine::Transform* tilt = mRefs->TiltParent.Get();
    const Quaternion target =
        Quaternion::AngleAxis(mVehicle->CurrentTurnRate() * scene.CarTiltIntensity, Vector3::forward());
    // Roll writes only the rotation of this node and Bounce only its position, so the two can
    // share it in either order.
    tilt->SetLocalRotation(Quaternion::RotateTowards(tilt->localRotation(), target, scene.CarTiltSpeed * dt));
}

// A damped spring on the body's height. A dt of 0 would change nothing useful, and the bounce
// speed is a divisor below, so both are ruled out first.
void RacingGameVehicleAnimation::Bounce(float dt) {
    if (dt <= 0 || !mRefs || !mRefs->TiltParent || SuspensionBounceSpeed == 0) {
        return;
    }
    Engine::Transform* tilt = mRefs->TiltParent.Get();
    Vector3 local = tilt->localPosition();
    const float y = local.y;
    // Takes the threshold off the acceleration and drops what is negative: with the default 5, 12
    // becomes 7, while 3 and -9 become 0. Small bumps do not stir the body.
    const float a = std::max(Engine::Mathf::MoveTowards(mVehicle->VerticalAcceleration, 0, SuspensionBounceThreshold), 0.0f);
    mSuspensionBounceVelocity = Engine::Mathf::Lerp(mSuspensionBounceVelocity, 0, SuspensionBounceDamping * dt);
    // The spring pulls towards a rest height below 0 that deepens with the acceleration. With the
    // defaults and a of 8 it is -8 * 0.01 / 40 = -0.002, so from y = 0 the velocity changes by
    // -0.08 * dt.
    mSuspensionBounceVelocity +=
        (-a * SuspensionBounceDistance / SuspensionBounceSpeed - y) * SuspensionBounceSpeed * dt;
    float next = y + mSuspensionBounceVelocity * dt;
    // The body may sink one wheel radius at most. Downward velocity is cleared there, or it would
    // build up and hold the body at the limit; upward velocity is kept.
    if (mWheels && next < -mWheels->WheelRadius) {
        next = -mWheels->WheelRadius;
        mSuspensionBounceVelocity = std::max(mSuspensionBounceVelocity, 0.0f);
    }
    local.y = next;
    tilt->SetLocalPosition(local);
}

} // namespace ZUProto
