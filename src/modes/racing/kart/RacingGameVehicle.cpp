/*
 * Drives one kart from its assembly through the race to the finish. FixedUpdateSideOffset settles
 * the sideways place, the bumps and the catch-up speed; RacingGameFixedUpdate then works out the
 * base speed, advances the travelled distance, places and turns the kart, and opens the corner and
 * jump QTEs. QTE results come back through the OnEnd calls and wait in fields until the kart
 * reaches the curve or ramp, or act at once if it is already there. Computer drivers feed the same
 * result calls from AIStep. Random draws that affect the race use the kart's own stream, so the
 * order of draws is part of the result.
 */
#include "modes/racing/kart/RacingGameVehicle.h"

#include <algorithm>
#include <bit>
#include <array>
#include <cmath>
#include <string>

#include "engine/components/Camera.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/Render.h"
#include "engine/components/RendererShadows.h"
#include "engine/components/SkinnedMesh.h"
#include "content/OrvLODManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Resources.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Noise.h"
#include "modes/racing/MyExtensions.h"
#include "modes/racing/RacingGameUtils.h"
#include "modes/racing/controller/RaceTutorial.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/kart/KartPresentation.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/qte/ZUUIQTEJudge.h"
#include "modes/racing/race/RaceText.h"
#include "modes/racing/track/TrackPickups.h"
#include "modes/racing/track/TrackTriggers.h"

namespace ZUProto {

using Engine::Quaternion;
using Engine::Vector3;

namespace {

const RacingGameSettingsData::Values& Table() {
    return RacingGameSettingsData::Instance().Settings();
}

// The settings object of the scene if one exists, otherwise a default one that lives as long as
// the program. Callers can use the reference without a check.
const RacingGameSettings& Scene() {
    static const RacingGameSettings fallback;
    RacingGameSettings* s = RacingGameSettings::Existing();
    return s ? *s : fallback;
}

// Reads one of three per-tier numbers kept in a vector: tier 0 gives x, tier 1 gives y, and
// whatever else gives z.
float TierValue(Engine::Vector3 v, int tier) {
    return tier == 0 ? v.x : (tier == 1 ? v.y : v.z);
}

// +1 at 0, as the lane rules want.
float SignOf(float x) {
    return x >= 0 ? 1.0f : -1.0f;
}

// One buffer shared by the bump query and the coin query of all karts. Its entries hold until the
// next query writes over them, so a result must be used up first.
std::array<Engine::Collider*, RacingGameVehicle::kColliderHits> gColliderHits{};

// Drops the height and keeps the length of the flat part; the result is not normalised.
Vector3 Level(Vector3 v) {
    return Vector3{v.x, 0, v.z};
}

// The layer name is looked up on the first call and the mask kept.
int PuzzleMask() {
    static const int mask = Engine::LayerMask::GetMask({"Puzzle"});
    return mask;
}

// The race's karts in order of travelled distance, for the lane choice of the side-offset pass: a
// kart weighs only the karts within the pass distance, and the order finds those without a visit
// to every kart (the pass is quadratic in the karts otherwise). Made by the pass's first kart; no
// distance changes during the pass.
struct KartsByDistance {
    // The race and kart count the order was made for. A kart compares both before it trusts the
    // order, since this index is shared by every race in the program.
    const RacingGame* race = nullptr;
    std::size_t cars = 0;
    std::vector<std::pair<float, std::uint32_t>> order; // (travelled distance, index in the cars)
    bool ordered = false; // false: a distance is no finite number, every kart is looked at
    std::vector<std::uint32_t> near; // room for one kart's candidates
    std::vector<std::uint64_t> marks; // the candidates by index, one bit each
    // What the lane choice reads of the other karts, side by side by index: copied from the karts
    // when the pass begins and rewritten by each kart as soon as its pass has set its offsets, so
    // that every read gives the kart's own value at that moment.
    struct Lane {
        float distance, avoidance, total;
    };
    // Same indices as the race's cars. The entry of an empty slot is not filled in, so it must not
    // be read.
    std::vector<Lane> lanes;
};
KartsByDistance gByDistance;
// Up to this many karts the order is neither made nor used, and the lane choice reads the karts
// directly.
constexpr std::size_t kKartsVisitedOneByOne = 8;

} // namespace

// ---- access --------------------------------------------------------------------------------------

RacingGameTrack* RacingGameVehicle::Track() const {
    return race_ ? race_->Track() : nullptr;
}
RacingGameTrackEventHandler* RacingGameVehicle::Handler() const {
    return race_ ? race_->EventHandler() : nullptr;
}
// Without a race the step is 0, so timers that subtract it stand still.
float RacingGameVehicle::Dt() const {
    return race_ ? race_->DeltaTime() : 0.0f;
}
bool RacingGameVehicle::InFrontEnd() const {
    return race_ && race_->Rules().InFrontEnd;
}

void RacingGameVehicle::Present(RacingGameVehicleAnimation* target, const char* what) const {
    if (target) {
        target->Call(what);
    }
}

// The node that carries the visible body. The kart's own transform comes back when the model has
// no pivot, and callers compare against it to tell the two cases apart.
Engine::Transform* RacingGameVehicle::BodyNode() const {
    if (mRefs && mRefs->RotateParent) {
        return mRefs->RotateParent.Get();
    }
    return transform();
}

// Sets two distances together. The travelled one counts on over the laps and can be negative; the
// other is the matching place on the track, used to find curves and triggers. Writing one without
// the other would make the triggers disagree with the lap count.
void RacingGameVehicle::SetTravelledDistance(float d) {
    travelledDistance_ = d;
    ActualDistanceOnTrack = Track() ? Track()->GetActualDistanceOnTrack(d) : d;
}

// ---- assembly ------------------------------------------------------------------------------------

void RacingGameVehicle::InstantiateVisuals(RacingGameVehicleReferences* visuals, bool useODB, bool frontEnd) {
    if (!visuals) {
        return;
    }
    gameObject()->name = visuals->gameObject()->name;
    Engine::GameObject* model = visuals->gameObject();
    // With useODB the given object itself becomes the kart's model; otherwise a copy does, and the
    // given one stays where it was.
    if (!useODB) {
        model = Engine::Instantiate(model);
    }
    model->transform()->SetParent(transform(), false);
    model->transform()->SetLocalPosition(Vector3::zero());
    gameObject()->SetActive(true);
    // Must come after the parenting, because it searches the kart's children for the references.
    OnVisualsAttached(frontEnd);
}

// Hangs wheels, exhausts and engine onto the model's nodes. Parts or nodes that are missing are
// skipped one by one; without a kart or references nothing happens.
void RacingGameVehicle::SetupVisuals(Engine::Transform* kart, RacingGameVehicleReferences* vehicleParent,
                                     RacingGameWheelsReferences* wheels, RacingGameExhaustReferences* exhaust,
                                     RacingGameEngineReferences* engine) {
    if (!kart || !vehicleParent) {
        return;
    }
    const auto rotatedX90 = Quaternion::Euler(90, 0, 0);
    if (wheels) {
        // A wheel without a node, or a node without a wheel, is left out.
        const std::size_t count = std::min(wheels->Wheels.size(), vehicleParent->WheelNodes.size());
        for (std::size_t w = 0; w < count; ++w) {
            Engine::Transform* wheel = wheels->Wheels[w].Get();
            Engine::Transform* node = vehicleParent->WheelNodes[w].Get();
            if (!wheel || !node) {
                continue;
            }
            if (w < 2) {
                // A front wheel keeps its own turn; its node steers it.
                const Quaternion r = wheel->rotation();
                wheel->SetParent(node);
                // Turning the node to face with the kart would carry the wheel along with it. The
                // wheel's rotation was read before that and is put back at the end.
                node->SetRotation(kart->rotation());
                wheel->SetLocalPosition(Vector3::zero());
                wheel->SetRotation(r);
            } else {
                wheel->SetParent(node);
                wheel->SetLocalPosition(Vector3::zero());
                // A rear wheel takes its node's rotation as it is.
                wheel->SetLocalRotation(Quaternion::identity());
            }
        }
        if (!wheels->Wheels.empty() && wheels->Wheels[0] && vehicleParent->RotateParent) {
            Engine::Transform* pivot = vehicleParent->RotateParent.Get();
            // The pivot moves by what wheel 0's centre lacks to one radius above the kart: a
            // radius of 0.4 and a centre 0.3 up give a lift of 0.1. A centre that is too high
            // gives a negative lift and lowers the pivot.
            const float lift = wheels->WheelRadius - (wheels->Wheels[0]->position().y - kart->position().y);
            pivot->SetPosition(pivot->position() + Vector3::up() * lift);
        }
    }
    if (exhaust) {
        const auto& nodes = vehicleParent->ExhaustNodes;
        Engine::Transform* parents[2] = {exhaust->LeftParent.Get(), exhaust->RightParent.Get()};
        for (std::size_t e = 0; e < 2; ++e) {
            if (e < nodes.size() && nodes[e] && parents[e]) {
                parents[e]->SetParent(nodes[e].Get());
                parents[e]->SetLocalPosition(Vector3::zero());
                parents[e]->SetLocalRotation(rotatedX90);
            }
        }
    }
    if (engine && vehicleParent->EngineNode) {
        engine->transform()->SetParent(vehicleParent->EngineNode.Get());
        engine->transform()->SetLocalPosition(Vector3::zero());
        engine->transform()->SetLocalRotation(rotatedX90);
    }
}

// Finds the attached model's parts and builds what the kart needs around them: collider, camera
// nodes, shadow and renderer list. It creates new nodes on each run, so Init skips it once the
// flag is set.
void RacingGameVehicle::OnVisualsAttached(bool frontEnd) {
    mVisualsAttached = true;
    mRefs = GetComponentInChildren<RacingGameVehicleReferences>();
    mVehicleAnimation.Reset(GetComponent<RacingGameVehicleAnimation>());
    mSound.Reset(GetComponent<RacingGameVehicleSound>());
    CharacterAnimation.Reset(GetComponent<RacingGameCharacterAnimation>());
    Engine::Transform* pivot = BodyNode();
    // The template's box moves to where the body pivot sits, so that bumps follow the body. It
    // sits on a node of its own beside the model rather than on the pivot: the body animation
    // turns the pivot, and a box on it would let presentation change bumps, pickups and finish
    // times, so the same race would not replay the same.
    Engine::Transform* boxNode = nullptr;
    if (pivot != transform()) {
        pivot->gameObject()->layer = Engine::LayerMask::NameToLayer("Car");
    }
    if (auto* templateBox = GetComponent<Engine::BoxCollider>(); templateBox && pivot != transform()) {
        // The template's box is switched off because a copy on the new node takes over; with both
        // on, the kart would have two boxes.
        templateBox->SetEnabled(false);
        boxNode = Engine::GameObject::Create("BodyCollider", transform())->transform();
        boxNode->SetPosition(pivot->position());
        boxNode->SetRotation(pivot->rotation());
        auto* box = boxNode->gameObject()->AddComponent<Engine::BoxCollider>();
        // The centre goes out to world space through the kart and back in through the new node, so
        // the box covers the same place although its node sits at the pivot.
        box->center = boxNode->InverseTransformPoint(transform()->TransformPoint(templateBox->center));
        box->size = templateBox->size;
        mCollider.Reset(box);
    } else {
        mCollider.Reset(templateBox);
    }
    if (mCollider) {
        if (!mCollider->gameObject()->GetComponent<Engine::Rigidbody>()) {
            // Kinematic, since this class sets the kart's position itself and the physics must not
            // push it.
            mCollider->gameObject()->AddComponent<Engine::Rigidbody>()->isKinematic = true;
        }
        mCollider->gameObject()->layer = Engine::LayerMask::NameToLayer("Car");
    }
    Engine::GameObject* follow = Engine::GameObject::Create("CameraFollow", transform());
    follow->transform()->SetPosition(pivot->position());
    CameraFollow.Reset(follow->transform());
    // In the front end one node serves for both uses. In a race the look-at point is moved in each
    // step for the user's kart and would drag the follow point with it.
    if (frontEnd) {
        CameraLookAt.Reset(follow->transform());
    } else {
        Engine::GameObject* lookAt = Engine::GameObject::Create("CameraLookAt", transform());
        lookAt->transform()->SetPosition(pivot->position());
        CameraLookAt.Reset(lookAt->transform());
    }
    // The shadow goes under the pivot before the wheels lift it, so that it rises with the body;
    // under it afterwards it would keep its old height, one lift below the body.
    SetupBlobShadow(pivot);
    SetupVisuals(transform(), mRefs, GetComponentInChildren<RacingGameWheelsReferences>(),
                 GetComponentInChildren<RacingGameExhaustReferences>(),
                 GetComponentInChildren<RacingGameEngineReferences>());
    if (boxNode) {
        // Fitting the wheels may have moved the pivot. The box node is not its child, so it is
        // brought along here, before the race starts.
        boxNode->SetPosition(pivot->position());
    }
    // The kart's renderers go on the "Car" layer; their union is the kart's bounds.
    bool first = true;
    mRenderers.clear();
    for (auto* renderer : GetComponentsInChildren<Engine::Renderer>(true)) {
        renderer->gameObject()->layer = Engine::LayerMask::NameToLayer("Car");
        renderer->gameObject()->GetOrAddComponent<Engine::RendererShadows>()->castShadows =
            Engine::RendererShadows::Cast::Off;
        mRenderers.emplace_back(renderer);
        // The first renderer sets the bounds and the rest extend them. Growing a default box
        // instead would pull its own position into the result.
        if (first) {
            mBounds = renderer->bounds();
            first = false;
        } else {
            mBounds.Encapsulate(renderer->bounds());
        }
    }
}

bool RacingGameVehicle::IsVisible() const {
    for (const auto& renderer : mRenderers) {
        // A renderer may be gone by now, so each reference is checked before use.
        if (const Engine::Renderer* r = renderer.Get(); r && Engine::IsVisibleToAnyCamera(*r)) {
            return true;
        }
    }
    return false;
}

// Sizes the shadow projector to the car mesh and hangs it under the pivot. Without a mesh it stays
// parented with the size it came with.
void RacingGameVehicle::SetupBlobShadow(Engine::Transform* pivot) {
    if (!ShadowProjector) {
        return;
    }
    // Only a strong processor draws the blob shadow.
    if (!OrvCore::OrvLODManager::IsHighCPU()) {
        ShadowProjector->gameObject()->SetActive(false);
        return;
    }
    Engine::Transform* shadow = ShadowProjector->transform();
    // Keeps its place in the world while changing parent; just x and z are then moved, to the
    // mesh's centre.
    shadow->SetParent(pivot, true);
    // The car mesh: the first child of the body animator's node with a skinned mesh.
    const Engine::SkinnedMesh* mesh = nullptr;
    if (const Engine::Animator* body = mRefs ? mRefs->CarAnimator.Get() : nullptr) {
        for (Engine::Transform* child : body->transform()->children()) {
            if ((mesh = child->gameObject()->GetComponent<Engine::SkinnedMesh>())) {
                break;
            }
        }
    }
    if (!mesh) {
        return;
    }
    // The mesh's own box where it has one.
    const Engine::Bounds bounds =
        mesh->sharedMesh ? mesh->transform()->TransformBounds(mesh->sharedMesh->bounds) : mesh->bounds();
    const Vector3 centre = bounds.center;
    shadow->SetPosition({centre.x, shadow->position().y, centre.z});
    const Vector3 size = bounds.size();
    const Vector3 s{size.x * BlobShadowSizeMult.x, size.y * BlobShadowSizeMult.y, size.z * BlobShadowSizeMult.z};
    // The orthographic size is half the length and the aspect is width over length: a box 2 wide
    // and 4 long, with multipliers of 1, gives 2 and 0.5. A length of 0 would divide by zero, so
    // the aspect falls back to 1.
    ShadowProjector->orthographicSize = s.z * 0.5f;
    ShadowProjector->aspectRatio = s.z != 0 ? s.x / s.z : 1.0f;
}

// ---- set-up --------------------------------------------------------------------------------------

void RacingGameVehicle::Init(const RacerStats& racer, int index, bool isUserControlled) {
    // Gives the kart its number, its driver and its stats, then puts it on the grid. The index
    // must be set first: it selects the random stream and the grid place.
    VehicleIndex = index;
    IsUserControlled = isUserControlled;
    // In the front end the computer drives even the kart marked as the user's.
    mAIControlled = !isUserControlled || InFrontEnd();
    const float threshold = Track() ? Track()->questStatThreshold() : 0.0f;
    mStatBlock = CarStats::Calculate(racer, threshold, Table(), race_ && race_->Rules().TutorialRace);
    // The acceleration is multiplied by this curve, so a value of 0 at standstill would hold the
    // kart there. It is reported and the kart goes on.
    if (mStatBlock.TopSpeed > 0 && Scene().FullAccelerationCurve.Evaluate(0) <= 0) {
        Engine::Debug::LogError("DATA ERROR: FullAccelerationCurve is 0 at speed 0: kart " +
                                std::to_string(index) + " can never start moving");
    }
    // Checked for kart 0 alone, so a bad table is reported once per race and not once per kart.
    if (index == 0 && Scene().StartLineBurnoutTime.size() < 3) {
        Engine::Debug::LogError("DATA ERROR: StartLineBurnoutTime has " +
                                std::to_string(Scene().StartLineBurnoutTime.size()) +
                                " entries for three start results; the last one stands for the rest");
    }
    if (race_) {
        // Each kart starts at its own place on the noise line, or they would all drift sideways in
        // step. The draw comes before the one in InitForRaceStart on the same stream, and swapping
        // them would change both values.
        mRandomSideOffsetTimer = race_->Streams().Kart(index).Range(0.0f, 100.0f);
    }
    // A template without a box has no collider after assembly either: the flag keeps a second
    // pair of camera nodes and a twice-raised pivot away.
    if (!mVisualsAttached) {
        OnVisualsAttached(InFrontEnd());
    }
    if (isUserControlled && Track() && Track()->TrackObject() &&
        Track()->TrackObject()->trackSpecificParticle) {
        Engine::GameObject* particle =
            Engine::Instantiate(Track()->TrackObject()->trackSpecificParticle.Get(), transform(), false);
        particle->transform()->SetLocalPosition(Vector3::zero());
        particle->SetActive(true);
    }
    if (mSound) {
        mSound->Init();
    }
    // Last, because it reads the user and computer flags set above and places the assembled kart.
    InitForRaceStart();
}

void RacingGameVehicle::PlayStartingLineAnimation() {
    if (CharacterAnimation) {
        CharacterAnimation->PlayStartingLineAnimation();
    }
}

void RacingGameVehicle::StopAudioOnForfeit() {
    TurnOffVehicleAudio();
}

void RacingGameVehicle::TurnOffVehicleAudio() {
    if (mSound) {
        mSound->StopEngineLoop();
    }
}

void RacingGameVehicle::TurnOnVehicleAudio() {
    if (mSound) {
        mSound->StartEngineLoop();
    }
}

void RacingGameVehicle::InitForRaceStart() {
    // Room for every curve and jump of the track, so that no race frame allocates.
    if (RacingGameTrackEventHandler* handler = Handler()) {
        mCompletedCurves.reserve(handler->Curves().size());
        mCompletedJumps.reserve(handler->RegisteredTriggers().size());
    }
    // A kart without a race is treated as a field of one.
    const int n = race_ ? int(race_->cars().size()) : 1;
    const int i = VehicleIndex;
    TrackVerticalNormal = Vector3::up();
    float side;
    // With an even field the karts stand in pairs, even indices at -0.5 and odd ones at 0.5. With
    // an odd field kart 0 stands alone in the middle, and from kart 1 on the sides alternate,
    // starting at -0.5.
    if (n % 2 == 0) {
        side = i % 2 == 0 ? -0.5f : 0.5f;
    } else {
        side = i == 0 ? 0.0f : (i % 2 == 0 ? 0.5f : -0.5f);
    }
    // The starting side is also the first lane preference, so the first sideways pass pushes
    // neighbours further apart instead of across each other.
    mAvoidanceSideOffset = side;
    TotalSideOffset = side * Scene().StartingLineCarSpacing;
    const bool tutorialPlayer = IsUserControlled && race_ && race_->Rules().TutorialRace;
    mTurboCharge = tutorialPlayer ? Table().TutorialStartingTurboAmount : Table().StartingTurboAmount;
    // -1 means no override here, and below that the slowdown has not begun. Both are tested for by
    // equality, so the exact value matters.
    mSpeedOverrideForJump = -1;
    mAboveTopSpeedSlowdownTimer = -1;
    mNextSteeringTarget = nullptr;
    mNoMoreSteeringTargets = false;
    mAISteeringTargetPos = kNoSteeringTarget;
    if (InFrontEnd()) {
        // Kart 0 starts one rubberband distance behind the others, which begin at 0.
        SetTravelledDistance(i == 0 ? -Scene().HomeScreenRubberbandDistance : 0.0f);
    } else {
        // Six karts give rows 0, 0, 1, 1, 2, 2; five give 0, 1, 1, 2, 2. A higher row stands
        // further along the track.
        const int row = n % 2 == 0 ? i / 2 : (i + 1) / 2;
        SetTravelledDistance(Table().StartingPositionSpacing * float(row));
    }
    // The kart stands on its grid place, facing along the track, before its first step.
    if (RacingGameTrack* track = Track()) {
        Vector3 point, normal, tangent;
        track->GetTrackPositionNormalAndTangent(ActualDistanceOnTrack, false, point, normal, tangent);
        // A positive side offset lies against the track normal. Placement and the camera point
        // subtract it in the same way.
        transform()->SetPosition(point - normal * TotalSideOffset);
        mTargetRotation = Quaternion::LookRotation(Level(tangent) * float(track->travelDirection()));
        transform()->SetRotation(mTargetRotation);
    }
    if (mAIControlled && race_) {
        const Engine::Vector2 e = Table().AITurboUseExponent;
        // Drawn anew at each start, so a restart takes another number from the stream.
        mRandomAITurboExponent = race_->Streams().Kart(i).Range(e.x, e.y);
    }
    // No lap is numbered 0, so the first step of a race logs lap 1.
    lastLap_ = 0;
}

// Returns the kart to the grid and clears what the last race left behind. The grid part is shared
// with Init; what follows is the state that a freshly made kart does not need to clear.
void RacingGameVehicle::ResetForRaceRestart() {
    InitForRaceStart();
    if (mVehicleAnimation) { mVehicleAnimation->ResetForRaceStart(); }
    if (CharacterAnimation) {
        CharacterAnimation->ResetForRaceStart();
    }
    // Makes the next step skip the airborne test and the vertical acceleration, both of which
    // would compare with the place the kart was moved away from.
    mFirstFrame = true;
    mBaseSpeed = 0;
    State = VehicleState::None;
    Finished = false;
    // Clearing keeps the room reserved for the track.
    mCompletedCurves.clear();
    mCompletedJumps.clear();
    mInCurve.reset();
    mNextCurve.reset();
    mIsInCorneringQTE = false;
    mIsInJumpQTE = false;
    mFakeAIQTETime = 0;
    BoostPoints = 0;
    mRandomSideOffsetRamp = 0;
    mTurboDuration = 0;
    CurrentTurnState = TurnState::None;
    CurrentCurveDirection = 0;
    SetCurrentTurnRate(0);
    mNextCurveQTEResult = QTEResult::None;
    mStartQTEResult = QTEResult::None;
    mRubberbandSpeed = 0;
    mSmoothedVerticalSpeed = 0;
    // The kart stays still after the restart until a new start result launches it.
    mWaitingForStartQTE = true;
    mNextJump = nullptr;
    mCurrentJumpQTEResult = QTEResult::None;
    mWaitingForJumpQTEResult = false;
    mJumpQTESpeedBoost = 0;
    mJumpQTEMinimumSpeed = 0;
    TimeUntilNextJump = kNoJump;
    mJumpMinimumTime = 0;
    mNoJumpsLeftInTrack = false;
    ComboStreak = 0;
}

void RacingGameVehicle::StartRacing() {
    State = VehicleState::Racing;
}

void RacingGameVehicle::StopRacing() {
    State = VehicleState::RaceOver;
    // On a looping track the karts drive on after the finish, so the stop sound is left out there.
    if (Track() && !Track()->Loops() && mSound) {
        mSound->OnStopRacing();
    }
    if (!InFrontEnd() && CharacterAnimation) {
        CharacterAnimation->OnRaceFinish(race_ && race_->winner() == this);
    }
}

// ---- read-only -----------------------------------------------------------------------------------

Engine::Transform* RacingGameVehicle::CharacterSpawnRoot() const {
    return mRefs ? mRefs->CharacterSpawnPoint.Get() : nullptr;
}

// The speed that moves the kart, as opposed to mBaseSpeed, which is its engine part. Jump boost
// and catch-up are added on the ground and in the air alike, unless a launch override replaces the
// sum.
float RacingGameVehicle::Speed() const {
    // With base 20, catch-up -2, no jump boost and a minimum of 0 the sum is 18. The jump minimum
    // raises the sum to what a landing needs but does not lower it.
    float speed = mSpeedOverrideForJump != -1
                      ? mSpeedOverrideForJump
                      : std::max(mBaseSpeed + mJumpQTESpeedBoost + mRubberbandSpeed, mJumpQTEMinimumSpeed);
    // Turbo counts on the ground only: a boost of 10 with a skill bonus of 0.2 adds 12. In the air
    // it would spoil the speed worked out for the landing.
    if (mTurboDuration > 0 && !IsAirborne) {
        speed += mStatBlock.TurboSpeedBoost * (1 + mActiveTurboSkillBonus);
    }
    return speed;
}

// Not clamped: a kart placed behind the start gives a negative share and one past the finish more
// than 1.
float RacingGameVehicle::PercentThroughRace() const {
    const float length = Track() ? Track()->trackLength() : 0.0f;
    return length > 0 ? travelledDistance_ / length : 0.0f;
}

float RacingGameVehicle::DistanceToFinishLine() const {
    return (Track() ? Track()->trackLength() : 0.0f) - travelledDistance_;
}

// 9999 stands for never, so a standing kart can be compared with a turbo's length without dividing
// by zero.
float RacingGameVehicle::TimeUntilEndOfRace() const {
    const float speed = Speed();
    return speed == 0 ? 9999.0f : DistanceToFinishLine() / speed;
}

// On a looping track this stays false, so finished karts keep rolling there.
bool RacingGameVehicle::StoppedAtFinishLine() const {
    return Finished && Track() && !Track()->Loops();
}

// The signed way along the track to an object, positive when it lies ahead in the travel
// direction.
float RacingGameVehicle::GetDistanceToTrackObject(float objectTrackDistance) const {
    const RacingGameTrack* track = Track();
    const float splineLength = track ? track->splineLength() : 0.0f;
    const int dir = track ? track->travelDirection() : 1;
    float d = (objectTrackDistance - ActualDistanceOnTrack) * float(dir);
    // An object more than half a lap behind is really the one ahead on the next round. On a 1000
    // long track, a kart at 950 and an object at 50 give -900, which becomes 100; an object 20
    // behind stays at -20.
    if (d <= -0.5f * splineLength) {
        d += splineLength;
    }
    return d;
}

float RacingGameVehicle::GetFractionalLapsRemaining() const {
    const float splineLength = Track() ? Track()->splineLength() : 0.0f;
    return splineLength > 0 ? DistanceToFinishLine() / splineLength : 0.0f;
}

float RacingGameVehicle::TurboChargePercent() const {
    const float max = Table().MaxTurboAmount;
    return max > 0 ? mTurboCharge / max : 0.0f;
}

float RacingGameVehicle::DistanceUntilNextCurve() const {
    return mNextCurve ? GetDistanceToTrackObject(mNextCurve->Start) : 0.0f;
}

// Without a next curve the distance is 0 and so is this time. Callers test mNextCurve first, as
// GetTimeUntilNextQTEStart does.
float RacingGameVehicle::TimeUntilNextCurve() const {
    const float speed = Speed();
    return speed != 0 ? DistanceUntilNextCurve() / speed : 9999.0f;
}

bool RacingGameVehicle::ShowBurnoutSmoke() const {
    if (mStartLineBurnoutTime > 0 || CurrentTurnState == TurnState::Drift) {
        return true;
    }
    if (CurrentTurnState == TurnState::Powerslide) {
        const float yaw = std::fmod(BodyNode()->localRotation().eulerAngles().y + 360.0f, 360.0f);
        return std::fabs(yaw) > Scene().PowerslideTireSmokeCutoff;
    }
    return false;
}

float RacingGameVehicle::GetTimeUntilNextQTEStart() const {
    const float curve = mNextCurve ? TimeUntilNextCurve() : 9999.0f;
    // The nearer of curve and jump, less the QTE's own length; the value is negative once the QTE
    // window is already open.
    return std::min(curve, TimeUntilNextJump) - (race_ ? race_->Rules().QTETime : 0.0f);
}

// ---- the sideways pass ---------------------------------------------------------------------------

void RacingGameVehicle::FixedUpdateSideOffset() {
    // One kart's turn in the sideways pass. Bumps are found first, then the lane to keep clear of
    // others, then the steering and drift that shift the target; at the end the offset moves
    // towards that target at a limited speed. Karts that come later in the pass see this kart's
    // new offsets, so the order of the karts matters.
    const float dt = Dt();
    // The first kart of the pass orders them all, whether or not it moves (a few karts are simply
    // all looked at).
    const auto& cars = race_->cars();
    const bool useOrder = cars.size() > kKartsVisitedOneByOne;
    if (const auto first = std::find_if(cars.begin(), cars.end(), [](const RacingGameVehicle* k) { return k; });
        useOrder && first != cars.end() && *first == this) {
        KartsByDistance& index = gByDistance;
        // The last pass's order of the same karts is nearly this one (karts pass each other a few
        // at a time): it is brought up to date in place. (distance, index) pairs are all distinct,
        // so any sort gives the one order.
        bool reuse = index.race == race_ && index.cars == cars.size() && index.ordered;
        // Written after the test for reuse, which compares with the previous pass's values.
        index.race = race_;
        index.cars = cars.size();
        index.lanes.resize(cars.size());
        index.ordered = true;
        std::size_t live = 0;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            if (const RacingGameVehicle* k = cars[i]) {
                // A distance that is not finite has no place in a sorted list and would break the
                // binary search, so a single one sends every kart back to the full visit.
                index.ordered = index.ordered && std::isfinite(k->travelledDistance_);
                index.lanes[i] = {k->travelledDistance_, k->mAvoidanceSideOffset, k->TotalSideOffset};
                ++live;
            }
        }
        // Together with the loop below this shows that the old list still names the same karts: as
        // many entries as live karts, and none of them pointing at an empty slot.
        reuse = reuse && index.order.size() == live;
        for (std::size_t e = 0; reuse && e < index.order.size(); ++e) {
            if (const RacingGameVehicle* k = cars[index.order[e].second]) {
                // The distances are refreshed in last pass's order, which may leave the list
                // slightly out of order until the insertion below.
                index.order[e].first = k->travelledDistance_;
            } else {
                reuse = false;
            }
        }
        if (!reuse) {
            index.order.clear();
            for (std::size_t i = 0; i < cars.size(); ++i) {
                if (const RacingGameVehicle* k = cars[i]) {
                    index.order.emplace_back(k->travelledDistance_, std::uint32_t(i));
                }
            }
        }
        if (index.ordered && reuse) {
            // Insertion: a few steps per kart that moved past another.
            auto& order = index.order;
            for (std::size_t e = 1; e < order.size(); ++e) {
                const std::pair<float, std::uint32_t> item = order[e];
                std::size_t at = e;
                for (; at > 0 && item < order[at - 1]; --at) {
                    order[at] = order[at - 1];
                }
                order[at] = item;
            }
        } else if (index.ordered) {
            // A list built afresh is in index order and far from sorted by distance, so it gets a
            // full sort.
            std::sort(index.order.begin(), index.order.end());
        }
    }
    // A standing kart keeps its offset and lane choice, so the copy made at the start of the pass
    // stays right for it. The ordering above must come first, since the others need it even if
    // this kart stands.
    if (Speed() == 0) {
        mRubberbandSpeed = 0;
        return;
    }
    const RacingGameSettings& scene = Scene();
    const RacingGameTrack* track = Track();
    const int n = int(cars.size());
    const float M = scene.CarMaxSteerOffset;
    const float transition = scene.StartingLineCarSpacingTransitionDistance;
    // Goes from 0 on the grid to 1 after the transition distance and blends the grid's rules into
    // the racing ones below. A transition of 0 means racing rules from the start.
    const float c = Engine::Mathf::SmoothStep(0, 1, transition > 0 ? travelledDistance_ / transition : 1.0f);

    // Bumps decay; no knockback at all ends the push at once.
    if (mStatBlock.KnockbackMult > 0) {
        // A higher knockback multiplier makes a bump last longer: with a decay of 2, a bounce of 1
        // is gone after 0.5 s at multiplier 1 and after 1 s at 2.
        mCollisionBounce = Engine::Mathf::MoveTowards(
            mCollisionBounce, 0, scene.CollisionBounceDecay * dt / mStatBlock.KnockbackMult);
    } else {
        mCollisionBounce = 0;
    }
    if (mCollisionSoundCooldown > 0) {
        mCollisionSoundCooldown -= dt;
    }
    if (mCollider) {
        Engine::Transform* box = mCollider->transform();
        const Vector3 centre = box->position() + box->rotation() * mCollider->center;
        const Vector3 half = Vector3::Scale(mCollider->size, box->lossyScale()) * 0.5f;
        static const int carMask = Engine::LayerMask::GetMask({"Car"});
        const int hits = Engine::Physics::OverlapBox(centre, half, box->rotation(), carMask,
                                                     Engine::TriggerFilter::Ignore, gColliderHits);
        for (int h = 0; h < hits; ++h) {
            Engine::Collider* hit = gColliderHits[std::size_t(h)];
            // The query finds the kart's own box as well.
            if (hit == mCollider.Get()) {
                continue;
            }
            auto* other = hit->gameObject()->GetComponentInParent<RacingGameVehicle>();
            // The parent search can lead back to this kart. A kart without a collider is left out
            // because BodyCentre reads it.
            if (!other || other == this || !other->mCollider) {
                continue;
            }
            const Vector3 mine = BodyCentre(), theirs = other->BodyCentre();
            // Both karts are pushed, each away from the other. The push is set and not added, so
            // when the other kart finds the same overlap in its own turn, the bounce does not
            // double.
            BounceAway(mine - theirs);
            other->BounceAway(theirs - mine);
            if (mCollisionSoundCooldown <= 0) {
                // Both cooldowns are set, so the other kart's turn in this pass does not sound the
                // same bump again.
                mCollisionSoundCooldown = 0.3f;
                other->mCollisionSoundCooldown = 0.3f;
                if (mSound) {
                    mSound->OnVehicleCollision();
                }
            }
        }
    }

    const float laneWidth = track ? track->laneWidth() : 0.0f;
    // How far one unit of lane choice reaches. Once the start is over it grows with the field: a
    // lane width of 2 gives 2 for four karts and 4 for eight.
    const float s = Engine::Mathf::Lerp(scene.StartingLineCarSpacing, laneWidth * float(n) * 0.25f, c);

    // Lane choice: recomputed from 0; the closest kart decides.
    const float o = mAvoidanceSideOffset;
    // The previous choice was saved first, since the sides are compared with it while the new one
    // is being built.
    mAvoidanceSideOffset = 0;
    float a = 0;
    const float raceLength = track ? track->trackLength() : 0.0f;
    const float spread = scene.SpreadOutWithinDistanceOfFinish;
    // Stays 1 until the kart is within the spread distance of the finish, then falls to 0 at the
    // line and stays there beyond it.
    const float f = spread > 0 ? Engine::Mathf::Clamp01((raceLength - travelledDistance_) / spread) : 1.0f;
    const bool stopped = StoppedAtFinishLine();
    const float pass = scene.CarPassDistance;
    // The karts to weigh: all, or those the order finds near (by their indices, in the karts' order).
    const KartsByDistance& index = gByDistance;
    const float d0 = travelledDistance_;
    const std::uint32_t* nearby = nullptr;
    std::size_t candidates = cars.size();
    // The order helps only where plain distance decides. Near the finish or after stopping, far
    // karts count as well, so all of them are visited. The race and the kart count must match too,
    // or the indices would belong to another field.
    if (useOrder && !stopped && !(f < 1) && pass > 0 && std::isfinite(pass) && std::isfinite(d0) && index.ordered &&
        index.race == race_ && index.cars == cars.size()) {
        // Those with |distance - d0| < pass lie within (d0 - pass, d0 + pass); the bounds are widened
        // past any rounding, and the test below is the exact one.
        const float slack = 1e-3f * (std::fabs(d0) + pass) + 1e-3f;
        const float lo = d0 - pass - slack, hi = d0 + pass + slack;
        auto it = std::lower_bound(index.order.begin(), index.order.end(), lo,
                                   [](const std::pair<float, std::uint32_t>& e, float v) { return e.first < v; });
        // Marked by index and read back in index order: the karts are weighed in their own order.
        std::vector<std::uint64_t>& marks = gByDistance.marks;
        // One bit per kart, rounded up to whole words: 64 karts need one word, 65 need two.
        marks.assign((cars.size() + 63) / 64, 0);
        for (; it != index.order.end() && it->first <= hi; ++it) {
            marks[it->second / 64] |= std::uint64_t(1) << (it->second % 64);
        }
        std::vector<std::uint32_t>& near = gByDistance.near;
        near.clear();
        for (std::size_t w = 0; w < marks.size(); ++w) {
            // Each round takes the lowest set bit and clears it, so bits 1 and 3 give karts 1 and
            // 3 in that order. Index order matters because the first of two equally near karts
            // wins and a tie draws from the stream.
            for (std::uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
                near.push_back(std::uint32_t(w * 64 + std::size_t(std::countr_zero(bits))));
            }
        }
        nearby = near.data();
        candidates = near.size();
    }
    const bool frontEnd = InFrontEnd();
    // One nearby kart weighed, from its distance and offsets.
    auto weigh = [&](float distance, float avoidance, float total) {
        // Stays 0 for a kart stopped at the finish, so every other kart counts as right beside it
        // and the field spreads out.
        float g = 0;
        if (!stopped) {
            g = std::fabs(distance - travelledDistance_);
            if (f < 1) {
                // Caps the gap near the finish. With a pass distance of 10 and half the spread
                // left, a kart far away counts as 5 off and still gets a weight of 0.5.
                g = std::min(g, f * pass);
            }
        }
        // Written as a negation so that a gap that is no number is turned away too.
        if (!(g < pass)) {
            return;
        }
        // The weight is 1 for a kart level with this one, 0.5 at half the pass distance and 0 at
        // its edge.
        float h = Engine::Mathf::SmoothStep(0, 1, 1 - g / pass);
        if (frontEnd) {
            // The front end gives fixed sides: kart 1 takes the negative one and the others the
            // positive one.
            h = VehicleIndex == 1 ? -h : h;
        } else if (avoidance > o) {
            // The other kart prefers the greater side, so this one goes to the smaller. Equal
            // preferences fall back to the real offsets.
            h = -h;
        } else if (avoidance == o) {
            if (total > TotalSideOffset) {
                h = -h;
            } else if (total == TotalSideOffset) {
                // Nothing tells the two apart, so the kart's stream decides. Each such tie costs
                // one draw, which is why weighing more or fewer karts would change later results.
                h = race_->Streams().Kart(VehicleIndex).NextFloat() < 0.5f ? -h : h;
            }
        }
        // The nearest kart has the largest weight and wins. The strict comparison keeps the first
        // of two equals.
        if (std::fabs(h) > std::fabs(mAvoidanceSideOffset)) {
            mAvoidanceSideOffset = h;
            a = std::fabs(h);
        }
    };
    if (nearby) {
        // The order's candidates are never null; their values come from the side-by-side copy.
        for (std::size_t j = 0; j < candidates; ++j) {
            const std::uint32_t i = nearby[j];
            // This kart lies within its own search range and so is among the candidates.
            if (cars[i] == this) {
                continue;
            }
            const KartsByDistance::Lane& lane = index.lanes[i];
            weigh(lane.distance, lane.avoidance, lane.total);
        }
    } else {
        for (std::size_t j = 0; j < candidates; ++j) {
            const RacingGameVehicle* k = cars[j];
            if (!k || k == this) {
                continue;
            }
            weigh(k->travelledDistance_, k->mAvoidanceSideOffset, k->TotalSideOffset);
        }
    }

    if (track) {
        if (const RacingGameTrack::CurveInfo* curve =
                track->FindCurrentOrNextCurve(ActualDistanceOnTrack, mSideCurveMemo)) {
            // Turned into the kart's view, since a track driven backwards bends the other way.
            // With no curve found the last value stays.
            CurrentCurveDirection = curve->curveDir * track->travelDirection();
        }
    }
    if (StoppedAtFinishLine()) {
        const float stop = scene.EndRaceDecelerationTime;
        // Fades the drift out in a quarter of the stopping time: 2 s of braking give 0.5 s. A
        // stopping time of 0 ends it in one step.
        mRandomSideOffsetRamp =
            Engine::Mathf::MoveTowards(mRandomSideOffsetRamp, 0, stop > 0 ? dt * 4 / stop : 1.0f);
    } else {
        // Fades the drift in over three seconds, so computer karts do not start swaying on the
        // grid.
        mRandomSideOffsetRamp = Engine::Mathf::MoveTowards(mRandomSideOffsetRamp, 1, dt / 3);
    }

    float d = s * mAvoidanceSideOffset;
    std::optional<float> p;
    if (mAIControlled && mAISteeringTargetPos != kNoSteeringTarget) {
        // A computer kart heading for a steering target, held within the drivable width.
        p = Engine::Mathf::Clamp(mAISteeringTargetPos, -M, M);
    } else if (IsUserControlled && !InFrontEnd()) {
        // The player's steering as a share of the largest offset.
        p = M * SteeringPosition;
    }
    float v = scene.CarSideOffsetMoveSpeed;
    if (p) {
        // On the grid the lane target rules; after the transition the steering replaces it
        // completely.
        d = Engine::Mathf::Lerp(d, *p, c);
        float m = Table().CarSteeringLateralSpeed.Evaluate(mBaseSpeed) * mStatBlock.SteerSpeedMult;
        if (IsAirborne) {
            // Being in the air comes before being in a curve, so the two reductions are not
            // multiplied together.
            m *= Table().AirSteerAmount;
        } else if (mInCurve) {
            m *= Table().CornerSteerAmount;
        }
        if (*p != 0 && M > 0 && SignOf(*p - TotalSideOffset / M) == SignOf(TotalSideOffset)) {
            m *= scene.SteeringTrackEdgeCurve.Evaluate(std::fabs(TotalSideOffset) / M);
        }
        if (mCollisionBounce != 0) {
            // A fresh bump takes the steering away, as a bounce of 1 leaves a speed of 0. It
            // returns as the bounce decays.
            m *= 1 - std::fabs(mCollisionBounce);
        }
        // The steering speed is blended in like the target, so that neither jumps at the start.
        v = Engine::Mathf::Lerp(scene.CarSideOffsetMoveSpeed, m, c);
    }
    if (mAIControlled) {
        // Scales the sway with speed, so a slow kart hardly drifts. A maximum of 0 gives full
        // sway.
        const float w = Engine::Mathf::SmoothStep(
            0, 1, scene.CarRandomDriftSpeedMax > 0 ? Speed() / scene.CarRandomDriftSpeedMax : 1.0f);
        if (!IsAirborne) {
            // The noise stands still in the air, so a jumping kart does not begin a new sway.
            mRandomSideOffsetTimer += dt * scene.CarRandomDriftFrequency * w;
        }
        // The closer the kart that decided the lane, the more this goes from 1 towards the tight
        // multiplier, which changes the sway beside others.
        const float tightness =
            Engine::Mathf::Lerp(1, scene.CarRandomDriftTightMult, Engine::Mathf::Clamp01(a));
        const float noise = Engine::Mathf::PerlinNoise(mRandomSideOffsetTimer, 0);
        // Turns noise between 0 and 1 into a sway to either side: 0.5 gives none, 0.75 gives half
        // the amplitude.
        d += tightness * mRandomSideOffsetRamp * w * (2 * noise - 1) * scene.CarRandomDriftAmplitude;
    }
    TotalSideOffset = Engine::Mathf::MoveTowards(TotalSideOffset, d, v * dt);
    // Added outside the speed limit of the line above, so a bump moves the kart even when its
    // steering is slow.
    TotalSideOffset += mCollisionBounce * scene.CollisionBounceStrength * dt;
    // Comes last, so that neither a bump nor the drift can push the kart past the edge.
    TotalSideOffset = Engine::Mathf::Clamp(TotalSideOffset, -M, M);
    // The side-by-side copy follows this kart's new offsets for the karts after it in the pass.
    if (KartsByDistance& lanes = gByDistance; useOrder && lanes.race == race_ && lanes.cars == cars.size()) {
        // The kart's number normally is its place in the list; if it is not, the list is searched,
        // and a kart that is not in it writes nothing.
        std::size_t at = std::size_t(VehicleIndex);
        if (at >= cars.size() || cars[at] != this) {
            at = std::size_t(std::find(cars.begin(), cars.end(), this) - cars.begin());
        }
        if (at < cars.size()) {
            lanes.lanes[at] = {travelledDistance_, mAvoidanceSideOffset, TotalSideOffset};
        }
    }
    if (!IsUserControlled) {
        // The user's kart gets no catch-up speed, as it is the one the others are measured
        // against.
        ComputeCatchUp();
    }
}

// Sets an extra speed that grows with the gap to the player's kart. Speed adds it, so it helps a
// kart behind the player and holds back one in front.
void RacingGameVehicle::ComputeCatchUp() {
    if (Speed() == 0 || StoppedAtFinishLine()) {
        mRubberbandSpeed = 0;
        return;
    }
    const auto& cars = race_->cars();
    const int n = int(cars.size());
    const RacingGameVehicle* player = race_->playerCar();
    // Positive when the player is ahead of this kart; 0 without a player, which gives no
    // correction outside the front end.
    float g = player ? player->travelledDistance_ - travelledDistance_ : 0.0f;
    // Spreads the karts over the factor ranges by number. In a field of six, kart 1 gets 0, kart 3
    // gets 0.5 and kart 5 gets 1. Fields of one or two would divide by zero or less and use 0.
    const float q = (VehicleIndex <= 1 || n <= 2) ? 0.0f : float(VehicleIndex - 1) / float(n - 2);
    const auto& t = Table();
    const float behind = Engine::Mathf::Lerp(t.BehindRubberbandRange.x, t.BehindRubberbandRange.y, q);
    const float ahead = Engine::Mathf::Lerp(t.AheadRubberbandRange.x, t.AheadRubberbandRange.y, q);
    float factor;
    if (InFrontEnd()) {
        factor = t.HomeScreenRubberbandFactor *
                 (VehicleIndex == 1 ? 1.0f : Scene().HomeScreenSecondaryRubberbandMult);
        const float half = Track() ? Track()->splineLength() * 0.5f : 0.0f;
        // Takes the short way round the loop: on a 1000 long track a gap of 900 becomes -100.
        if (g < -half) {
            g += 2 * half;
        } else if (g > half) {
            g -= 2 * half;
        }
        // Moves the balance point one distance further ahead for each kart number, so the karts
        // string out instead of gathering on kart 0.
        g += Scene().HomeScreenRubberbandDistance * float(VehicleIndex);
    } else if (race_->Rules().GuaranteedWin) {
        // Shifts the balance point further behind the player as the race goes on, up to the full
        // distance at the finish. The factor for karts in front moves to the tutorial's value in
        // the same measure.
        g -= Scene().TutorialRubberbandBehindDistance * PercentThroughRace();
        factor =
            g > 0 ? behind : Engine::Mathf::Lerp(ahead, t.TutorialRubberbandFactor, PercentThroughRace());
    } else {
        factor = g > 0 ? behind : ahead;
    }
    mRubberbandSpeed = factor * g;
}

void RacingGameVehicle::ApplyCollisionBounce(const Engine::BoxCollider* otherCollider) {
    if (!mCollider || !otherCollider) {
        return;
    }
    BounceAway(mCollider->bounds().center - otherCollider->bounds().center);
}

// The centre of the kart's box. It is read once per side pass, since the pass changes offsets but
// moves no kart; outside a pass it is read fresh. The collider must exist, so callers check it.
Vector3 RacingGameVehicle::BodyCentre() {
    if (!race_ || !race_->InSidePass()) {
        return mCollider->bounds().center;
    }
    if (mBodyCentrePass != race_->SidePass()) {
        mBodyCentre = mCollider->bounds().center;
        mBodyCentrePass = race_->SidePass();
    }
    return mBodyCentre;
}

// Sets the bounce from the vector that leads from the other kart to this one. Only its side in
// this kart's own view counts, so two karts touching nose to tail are still pushed sideways.
void RacingGameVehicle::BounceAway(Vector3 diff) {
    diff.y = 0;
    // The same rotation, bit for bit, gives the same yaw: it is worked out once per rotation, and
    // only the yaw of its Euler angles.
    const Quaternion rotation = transform()->rotation();
    const std::array<std::uint32_t, 4> bits{
        std::bit_cast<std::uint32_t>(rotation.x), std::bit_cast<std::uint32_t>(rotation.y),
        std::bit_cast<std::uint32_t>(rotation.z), std::bit_cast<std::uint32_t>(rotation.w)};
    // Bits are compared and not float values, because float comparison treats 0 and -0 as equal.
    if (!mBounceYawKnown || bits != mBounceRotationBits) {
        mBounceYawInverse = Quaternion::Euler(0, RacingGameUtils::YawDegrees(rotation), 0).Inverse();
        mBounceRotationBits = bits;
        mBounceYawKnown = true;
    }
    const Vector3 local = mBounceYawInverse * diff;
    if (local.x != 0) {
        // A full bounce whatever the depth of the overlap; the decay in the side pass takes it
        // back.
        mCollisionBounce = SignOf(local.x);
    } else {
        // Exactly in line gives no side, so the kart's stream picks one. Without a race it is 1.
        mCollisionBounce = race_ && race_->Streams().Kart(VehicleIndex).NextFloat() < 0.5f ? -1.0f : 1.0f;
    }
}

// ---- the main step -------------------------------------------------------------------------------

void RacingGameVehicle::RacingGameFixedUpdate() {
    // One step of the kart, in an order the parts rely on: the computer driver first, as its
    // results may launch the kart or start a turbo in this step; then speed, distance, position
    // and facing, each using the one before; then the finish, the triggers and the QTE checks on
    // the new distance.
    RacingGameTrack* track = Track();
    if (!track) {
        return;
    }
    const float dt = Dt();
    if (mAIControlled) {
        AIStep();
    }
    // The start result can arrive before the race begins. The launch waits until both are there
    // and happens once.
    if (mWaitingForStartQTE && State == VehicleState::Racing && mStartQTEResult != QTEResult::None) {
        StartLaunch();
    }
    if (mStartLineBurnoutTime > 0) {
        mStartLineBurnoutTime -= dt;
    }
    if (mTurboDuration > 0) {
        // Crossing the finish ends a running turbo.
        mTurboDuration = Finished ? 0.0f : mTurboDuration - dt;
    }
    UpdateBaseSpeed(dt);

    float oldSpline = ActualDistanceOnTrack;
    // Kept for Placement and Facing, which work out speeds and heading from the old and new
    // positions.
    const Vector3 oldPosition = transform()->position();
    SetTravelledDistance(travelledDistance_ + Speed() * dt);
    const int dir = track->travelDirection();
    // Going backwards along the travel direction means the loop was closed: 995 to 5 gives -990.
    // The curves and jumps may then open their QTEs again on the new lap.
    if (track->Loops() && (ActualDistanceOnTrack - oldSpline) * float(dir) < 0) {
        mCompletedCurves.clear();
        mCompletedJumps.clear();
    }
    if (mJumpMinimumTime > 0) {
        mJumpMinimumTime -= dt;
    }
    Placement(dt, oldPosition);
    CoinMagnet();
    Facing(dt, oldPosition);
    if (!Finished && travelledDistance_ >= track->trackLength()) {
        if (InFrontEnd()) {
            // The front end has no finish, so the kart goes back one lap and its distance does not
            // grow without end. The old place is set to the new one, so the handler sees a step of
            // no length instead of a jump.
            SetTravelledDistance(travelledDistance_ - track->splineLength());
            oldSpline = ActualDistanceOnTrack;
        } else {
            Finished = true;
            // Fixes the braking rate, so the kart stops in the same time whatever its speed at the
            // line.
            mSpeedAtRaceEnd = mBaseSpeed;
        }
    }
    if (!StoppedAtFinishLine() && Handler()) {
        // A kart stopped at the line sets off no more triggers.
        Handler()->OnVehicleDistanceUpdated(this, ActualDistanceOnTrack, oldSpline);
    }
    if (!Finished) {
        CurveCheck();
        JumpQTECheck();
        QTEWarning();
    }
    if (IsUserControlled && !InFrontEnd() && State == VehicleState::Racing && track->splineLength() > 0) {
        const int total = std::max(1, int(std::lround(track->trackLength() / track->splineLength())));
        // 1500 travelled on a 1000 long track is lap 2. At the finish the count would run one
        // over, so it is capped at the total.
        const int lap =
            std::min(total, int(std::floor(std::max(0.0f, travelledDistance_) / track->splineLength())) + 1);
        if (lap != lastLap_) {
            lastLap_ = lap;
            Engine::Journey::Log("race lap " + std::to_string(lap) + "/" + std::to_string(total));
        }
    }
    // Cleared at the very end, because Placement and Facing above still read it.
    mFirstFrame = false;
}

// Changes the engine part of the speed by one of these ways: braking after the finish, a corner's
// own slowdown, easing down from above top speed, or accelerating. Oil is taken off first, on top
// of the last three.
void RacingGameVehicle::UpdateBaseSpeed(float dt) {
    const RacingGameSettings& scene = Scene();
    const auto& t = Table();
    if (StoppedAtFinishLine()) {
        const float stop = scene.EndRaceDecelerationTime;
        // An even braking from the speed at the line: 30 with a stopping time of 2 loses 15 per
        // second.
        mBaseSpeed = stop > 0 ? Engine::Mathf::MoveTowards(mBaseSpeed, 0, dt * mSpeedAtRaceEnd / stop) : 0.0f;
        return;
    }
    if (State != VehicleState::Racing || mWaitingForStartQTE) {
        return;
    }
    if (mOilSlowdownAmountLeft > 0) {
        // An even share of the whole slowdown: 6 over a length of 2 takes 3 per second. A length
        // of 0 takes what is left at once.
        const float s = t.OilSlowdownLength > 0 ? dt * mOilSlowdownTotalAmount / t.OilSlowdownLength
                                                : mOilSlowdownAmountLeft;
        const float take = std::min(s, mOilSlowdownAmountLeft);
        mOilSlowdownAmountLeft = mOilSlowdownAmountLeft < s ? 0.0f : mOilSlowdownAmountLeft - s;
        if (mBaseSpeed > 0.1f) {
            // Stops at 0.1, because a speed of exactly 0 counts as standing and turns off the side
            // pass and the QTE checks. Slowdown swallowed by this floor is still used up.
            mBaseSpeed = std::max(0.1f, mBaseSpeed - take);
        }
    }
    if (!IsAirborne && mInCurve) {
        const float span = mInCurve->End - mInCurve->Start;
        const float progress = span != 0 ? (ActualDistanceOnTrack - mInCurve->Start) / span : 1.0f;
        // The change that should have been made by this point of the curve. Just the difference to
        // what was already applied is added: with -2 due and -1 applied, this step takes 1. Oil
        // taken off in between is not undone that way.
        const float due = mSpeedChangeToApplyForThisCorner * scene.CorneringSlowdownCurve.Evaluate(progress);
        mBaseSpeed = std::max(0.1f, mBaseSpeed + (due - mSpeedChangeAppliedForThisCorner));
        mSpeedChangeAppliedForThisCorner = due;
        mAboveTopSpeedSlowdownTimer = -1;
    } else if (!IsAirborne && !mIsInCorneringQTE && !mIsInJumpQTE) {
        // Reached on the ground, outside curves and with no QTE open. During a QTE the engine
        // speed is held, so the time given to the player stays right.
        const float top = mStatBlock.TopSpeed;
        if (mBaseSpeed > top) {
            const float ease = t.SlowdownTimeAboveTopSpeed;
            // The easing starts once, from the speed at that moment; the timer shows on later
            // steps that it is running.
            if (mAboveTopSpeedSlowdownTimer == -1) {
                mAboveTopSpeedSlowdownTimer = ease;
                mAboveTopSpeedStartPoint = mBaseSpeed;
            }
            mAboveTopSpeedSlowdownTimer -= dt;
            if (mAboveTopSpeedSlowdownTimer > 0 && ease > 0) {
                // The curve gives the share of the excess that is left: 1 keeps the starting speed
                // and 0 is top speed.
                mBaseSpeed = Engine::Mathf::Lerp(
                    mAboveTopSpeedStartPoint, top,
                    1 - scene.SlowdownCurveAboveTopSpeed.Evaluate(1 - mAboveTopSpeedSlowdownTimer / ease));
            } else {
                mBaseSpeed = top;
                mAboveTopSpeedSlowdownTimer = -1;
            }
        } else if (mOilSlowdownAmountLeft <= 0 && top > 0) {
            // No acceleration while oil is still slowing the kart. With acceleration 10, a curve
            // value of 0.5 and two boost points worth 0.1 each, the gain is 6 per second.
            const float curve = scene.FullAccelerationCurve.Evaluate(mBaseSpeed / top);
            mBaseSpeed =
                Engine::Mathf::MoveTowards(mBaseSpeed, top,
                                           mStatBlock.Acceleration * curve *
                                               (1 + t.AccelerationBonusPerBoost * float(BoostPoints)) * dt);
        }
    } else if (IsAirborne && mCurrentJumpQTEResult != QTEResult::None) {
        // A proper jump breaks off the easing; if the kart is still too fast afterwards, it starts
        // over from the speed it has then.
        mAboveTopSpeedSlowdownTimer = -1;
    }
}

bool RacingGameVehicle::GroundRay(Vector3 origin, Vector3 dir, float length, Engine::RayHit& hit) const {
    return Engine::Physics::CastRay(origin, dir, length, RacingGameTrack::TrackCollisionMask(),
                                    Engine::TriggerFilter::Ignore, hit);
}

// Puts the kart on the track for its new distance. It moves flat towards a point somewhat ahead,
// takes its height from the ground below, and then decides whether it drives, takes off, flies or
// lands.
void RacingGameVehicle::Placement(float dt, Vector3 oldPosition) {
    RacingGameTrack* track = Track();
    const RacingGameSettings& scene = Scene();
    const bool smoothing = State == VehicleState::Racing || State == VehicleState::RaceOver;
    // Aiming at a point ahead rounds off the kinks of the track. Before the start the kart stands
    // exactly on its own point.
    const float sample = travelledDistance_ + (smoothing ? scene.TrackSmoothDistance : 0.0f);
    const bool pastEnd = StoppedAtFinishLine();
    Vector3 point, normal, tangent;
    track->GetTrackPositionNormalAndTangent(track->GetActualDistanceOnTrack(sample), pastEnd, point, normal,
                                            tangent);
    Vector3 vertical = Vector3::up();
    const bool colliders = track->hasColliders();
    Engine::RayHit hit;
    // Starts 3 above the track point and reaches 1 below it.
    if (colliders && GroundRay(point + Vector3::up() * 3, Vector3{0, -1, 0}, 4, hit)) {
        const Vector3 t = tangent.normalized();
        // Takes the slope along the track out of the ground's normal and leaves the sideways bank,
        // so the second ray leans with a banked road but not with a hill.
        vertical = (hit.normal - t * Vector3::Dot(hit.normal, t)).normalized();
        if (hit.collider && hit.collider->GetComponent<RampCollider>() &&
            Vector3::Dot(hit.normal, tangent) < 0) {
            // Remembered for the takeoff, since the ground past the ramp's edge no longer shows
            // its slope.
            mCurrentRampNormal = hit.normal;
        }
    }
    const Vector3 target = point - normal * TotalSideOffset;
    Vector3 pos = target;
    if (smoothing) {
        const Vector3 gap = Level(target - oldPosition);
        const float planar = gap.magnitude();
        // The kart should trail its point by the smoothing distance. Trailing by 3 instead of 2
        // with a correction of 0.1 makes it move 1.1 times its speed until it has caught up.
        const float step =
            dt * Speed() * (1 + (planar - scene.TrackSmoothDistance) * scene.TrackSmoothingCorrection);
        const Vector3 moved = Vector3::MoveTowards(Level(oldPosition), Level(target), std::max(0.0f, step));
        // Keeps the old height for now; the ray below finds the new one.
        pos = Vector3{moved.x, oldPosition.y, moved.z};
    }
    float h;
    const Vector3 bodyOffset = BodyNode()->position() - transform()->position();
    if (colliders) {
        if (GroundRay(pos + bodyOffset + vertical * 10, vertical * -1.0f, 20, hit)) {
            pos = hit.point - bodyOffset;
            TrackVerticalNormal = hit.normal;
        } else {
            pos = pos - bodyOffset;
            TrackVerticalNormal = Vector3::up();
        }
    } else {
        TrackVerticalNormal = Vector3::up();
    }
    h = pos.y;
    float y = h;
    if (IsAirborne) {
        // In flight the height follows the vertical speed but does not go below the ground.
        y = std::max(oldPosition.y + VerticalSpeed * dt, h);
    }
    // Takes the new place with the old height, so the test can see the ground dropping away under
    // the kart.
    const bool airborne = AirborneCheck(Vector3{pos.x, oldPosition.y, pos.z}, y, h);
    if (!airborne) {
        VerticalSpeed = 0;
        if (IsAirborne) {
            OnLandedFromJump();
        }
    } else if (IsAirborne) {
        // Gravity is applied after this step's height was worked out and so acts from the next
        // step on.
        VerticalSpeed -= Table().CarGravity * dt;
    } else {
        IsAirborne = true;
        if (mCurrentRampNormal) {
            const Vector3 r = *mCurrentRampNormal;
            const Vector3 f = Level(tangent).normalized();
            // Projects the flat heading onto the ramp and takes its upward part. A 30 degree ramp
            // gives about 0.43, so a speed of 20 leaves with about 8.7 upwards.
            VerticalSpeed = Vector3::Cross(Vector3::Cross(r, f), r).y * Speed();
            mCurrentRampNormal.reset();
        } else {
            // Without a ramp the kart keeps the rise it had. The smoothed value is used because a
            // single bump in the ground would otherwise throw it up.
            VerticalSpeed = mSmoothedVerticalSpeed;
        }
        // The new vertical speed already counts in the step of the takeoff.
        y = std::max(oldPosition.y + VerticalSpeed * dt, y);
    }
    const float v = (y - oldPosition.y) / dt;
    mSmoothedVerticalSpeed =
        Engine::Mathf::MoveTowards(mSmoothedVerticalSpeed, v, scene.VerticalSpeedSmoothRate * dt);
    // The first step has no earlier vertical speed to compare with.
    VerticalAcceleration = mFirstFrame ? 0.0f : (v - mLastFrameVerticalSpeed) / dt;
    mLastFrameVerticalSpeed = v;
    transform()->SetPosition(Vector3{pos.x, y, pos.z});
    if (IsUserControlled && !InFrontEnd() && CameraLookAt) {
        CameraLookAt->SetPosition(CameraLookAtPoint(sample, pastEnd, normal, y));
    }
}

// The point the camera looks at, further along the track than the kart's own sample and shifted
// sideways as the kart is.
Vector3 RacingGameVehicle::CameraLookAtPoint(float sampleDistance, bool pastEnd, Vector3 sampleNormal, float kartHeight) {
    RacingGameTrack* track = Track();
    const float ahead = cameraLookAhead.trackDistance;
    Vector3 point, normal, tangent;
    track->GetTrackPositionNormalAndTangent(track->GetActualDistanceOnTrack(sampleDistance + ahead), pastEnd, point,
                                            normal, tangent);
    // Limits how far the view tilts on hills. Looking 10 ahead with a ratio of 0.2 keeps the point
    // within 2 of the kart's height, before the fixed offset is added. The absolute value keeps
    // the lower bound below the upper one.
    const float reach = std::abs(cameraLookAhead.maxVerticalRatio * ahead);
    point.y = std::clamp(point.y, kartHeight - reach, kartHeight + reach) + cameraLookAhead.yOffsetRatio * ahead;
    // The kart's own sideways offset, along its own sample's normal.
    return point - sampleNormal * TotalSideOffset;
}

// Tells whether the kart is off the ground, from its new place at the old height, the height
// wanted and the ground's height. The order of the tests matters: the first step is grounded, and
// the minimum time after a jump overrides what the ground says.
bool RacingGameVehicle::AirborneCheck(Vector3 position, float y, float h) {
    if (mFirstFrame) {
        return false;
    }
    if (mJumpMinimumTime > 0) {
        return true;
    }
    if (IsAirborne) {
        // The wanted height was raised to the ground where needed, so equal heights mean the kart
        // has touched down.
        return h < y;
    }
    // Ground level with the kart or rising cannot let go of it.
    if (h >= position.y) {
        return false;
    }
    if (!Track()->hasColliders()) {
        return false;
    }
    const Vector3 forward = Level(transform()->rotation() * Vector3::forward()).normalized();
    // Looks a little ahead and from 10 above, so the drop is seen as the kart reaches the edge.
    const Vector3 probe = position + forward * Scene().TrackAirborneCheckDistance + Vector3::up() * 10;
    Engine::RayHit hit;
    if (!GroundRay(probe, Vector3{0, -1, 0}, 20, hit)) {
        return true;
    }
    // Removing the 10 leaves the drop below the kart. A dip smaller than the threshold is driven
    // through and not flown over.
    return hit.distance - 10 >= Scene().TrackAirborneThreshold;
}

// Turns the kart towards the way it really moved. Two limits work one after the other: the target
// turns at the wheel's rate, and the kart follows the target by a share of the angle between them.
void RacingGameVehicle::Facing(float dt, Vector3 oldPosition) {
    RacingGameTrack* track = Track();
    // Relies on the states before racing coming first in the enum. Such a kart, or one in its
    // first step, faces straight along the track.
    if (State < VehicleState::Racing || mFirstFrame) {
        const Vector3 tangent = track->GetTrackTangent(ActualDistanceOnTrack);
        mTargetRotation = Quaternion::LookRotation(Level(tangent) * float(track->travelDirection()));
        transform()->SetRotation(mTargetRotation);
        return;
    }
    if (Speed() <= 0) {
        return;
    }
    const Vector3 heading = Level(transform()->position() - oldPosition);
    // Too small a movement has no usable direction, so the rotation stays.
    if (heading.magnitude() <= 1e-6f) {
        return;
    }
    const Quaternion oldRotation = transform()->rotation();
    mTargetRotation = Quaternion::RotateTowards(mTargetRotation, Quaternion::LookRotation(heading),
                                                Scene().WheelTurnSpeed * dt);
    // The turn towards the target, as RotateTowards gives it, from the angle already known (the
    // angle between two rotations does not depend on their order): one arc cosine less per kart.
    const float a = Quaternion::Angle(mTargetRotation, oldRotation);
    // The turn is proportional to the angle left: 20 degrees at a turn speed of 5 and a step of
    // 0.02 s gives 2 degrees, so the kart eases into its target.
    const float turn = a * Scene().CarTurnSpeed * dt;
    // An angle of 0 would divide by zero below, and a turn larger than the angle would overshoot;
    // both take the target itself.
    transform()->SetRotation(a == 0.0f || turn >= a
                                 ? mTargetRotation
                                 : Quaternion::SlerpUnclamped(oldRotation, mTargetRotation, turn / a));
    // Only the looks read the turn rate: its arc cosine waits until they ask.
    mTurnFrom = oldRotation;
    mTurnTo = transform()->rotation();
    mTurnDt = dt;
    mTurnRatePending = true;
    SteerFrontWheels();
}

// Degrees per second about the vertical axis for the last turn, worked out on the first question
// and then kept. Both directions are flattened first, so hills and banks do not count as turning.
float RacingGameVehicle::CurrentTurnRate() const {
    if (mTurnRatePending) {
        const Vector3 oldForward = Level(mTurnFrom * Vector3::forward());
        const Vector3 newForward = Level(mTurnTo * Vector3::forward());
        mTurnRate =
            mTurnDt > 0 ? Vector3::SignedAngle(oldForward, newForward, Vector3::up()) / mTurnDt : 0.0f;
        mTurnRatePending = false;
    }
    return mTurnRate;
}

void RacingGameVehicle::SteerFrontWheels() {
    // Only looks: skipped when nothing draws the kart.
    if (!mRefs || (mVehicleAnimation && !mVehicleAnimation->presenting)) {
        return;
    }
    Engine::Transform* body = BodyNode();
    // The wheels point at the target but stay within the largest angle from the body.
    const Quaternion s =
        Quaternion::RotateTowards(body->rotation(), mTargetRotation, Scene().MaxWheelTurnAngle);
    const Vector3 up = body->rotation() * Vector3::up();
    // Lays the direction flat onto the body's own floor, so the wheels turn about the body's up
    // axis and do not tip.
    const Vector3 d = Vector3::Cross(Vector3::Cross(up, s * Vector3::forward()), up);
    // The first two nodes are the front wheels; SetupVisuals goes by the same order.
    for (std::size_t w = 0; w < mRefs->WheelNodes.size() && w < 2; ++w) {
        if (mRefs->WheelNodes[w]) {
            mRefs->WheelNodes[w]->SetRotation(Quaternion::LookRotation(d, up));
        }
    }
}

void RacingGameVehicle::CoinMagnet() {
    if (!IsUserControlled || InFrontEnd() || Finished || mStatBlock.CoinPickupRadius <= 0) {
        return;
    }
    const int hits =
        Engine::Physics::OverlapSphere(transform()->position(), mStatBlock.CoinPickupRadius, PuzzleMask(),
                                       Engine::TriggerFilter::Include, gColliderHits);
    for (int h = 0; h < hits; ++h) {
        if (auto* coin = gColliderHits[std::size_t(h)]->GetComponent<CoinPickupExecutor>()) {
            coin->race = race_;
            coin->PickUp();
        }
    }
}

// ---- start line ----------------------------------------------------------------------------------

void RacingGameVehicle::OnStartQTEComplete(QTEResult result) {
    // Stores the result and counts the streak. The launch itself is left to the main step, as the
    // race may not have started yet.
    mStartQTEResult = result;
    UpdateComboStreak(result);
}

// Turns the start result into a first speed, tells the skills and the scoring, and lets the kart
// go.
void RacingGameVehicle::StartLaunch() {
    const QTEResult result = mStartQTEResult;
    const int tier = MyExtensions::SuccessTier(result);
    // The tier gives a share of top speed: 0.5 of 40 starts the kart at 20.
    mBaseSpeed = TierValue(Table().StartLineSpeeds, tier) * mStatBlock.TopSpeed;
    for (const ActiveSkill& skill : mStatBlock.ActiveSkillScripts) {
        skill.Script->OnRaceStart(*this, result);
        if (result == QTEResult::Success_Green) {
            // Skill bonuses multiply: two of 0.1 give 1.21 times the speed, and they count for a
            // green start alone.
            mBaseSpeed *= 1 + skill.Script->PerfectStartLineBonus();
        }
    }
    OnAnyQTECompleted(result);
    if (IsUserControlled && race_) {
        race_->ReportScoring("StartQTEDone", result);
    }
    const auto& burnout = Scene().StartLineBurnoutTime;
    // Fewer burnout entries than tiers: the last one given stands for the missing tiers.
    mStartLineBurnoutTime = burnout.empty() ? 0.0f : burnout[std::min(std::size_t(tier), burnout.size() - 1)];
    QTEResultEffects(result);
    if (mSound) {
        mSound->OnStartRacing();
    }
    if (!mAIControlled && result == QTEResult::Success_Green) {
        Present(mVehicleAnimation.Get(), "PlayShiftVFX");
    }
    // From here on the base speed may change and turbo may be used; both wait for this flag.
    mWaitingForStartQTE = false;
}

// Green adds one, yellow leaves the streak as it is, and whatever else, including no result, sets
// it back to 0.
void RacingGameVehicle::UpdateComboStreak(QTEResult result) {
    if (result == QTEResult::Success_Green) {
        ++ComboStreak;
    } else if (result != QTEResult::Success_Yellow) {
        ComboStreak = 0;
    }
}

// Failing costs a boost point and green earns one. Yellow changes nothing and shows nothing.
void RacingGameVehicle::QTEResultEffects(QTEResult result) {
    if (result == QTEResult::Fail_TooEarly || result == QTEResult::Fail_TooLate) {
        ChangeBoostPoints(-1);
        Present(mVehicleAnimation.Get(), "OnQTEFail");
    } else if (result == QTEResult::Success_Green) {
        ChangeBoostPoints(1);
        Present(mVehicleAnimation.Get(), "OnQTESuccess");
    }
}

void RacingGameVehicle::OnAnyQTECompleted(QTEResult result) {
    for (const ActiveSkill& skill : mStatBlock.ActiveSkillScripts) {
        skill.Script->OnQTEExecuted(*this, result);
    }
}

// The points change before the skills hear of the result. StartLaunch does not use this helper and
// tells the skills first.
void RacingGameVehicle::CommonResultEffects(QTEResult result) {
    QTEResultEffects(result);
    OnAnyQTECompleted(result);
}

// Calls the given hook on each skill and then adds up the given bonus. The hook runs first, so a
// skill can still change its bonus in it.
float RacingGameVehicle::SkillsQTEStarted(void (IKartSkill::*hook)(RacingGameVehicle&),
                                          float (IKartSkill::*bonus)() const) {
    float sum = 0;
    for (const ActiveSkill& skill : mStatBlock.ActiveSkillScripts) {
        (skill.Script.get()->*hook)(*this);
        sum += (skill.Script.get()->*bonus)();
    }
    return sum;
}

// Stays between 0 and the limit from the kart's stats, so a failure at 0 costs nothing.
void RacingGameVehicle::ChangeBoostPoints(int change) {
    BoostPoints = Engine::Mathf::Clamp(BoostPoints + change, 0, mStatBlock.BoostPoints);
}

// ---- corners -------------------------------------------------------------------------------------

void RacingGameVehicle::CurveCheck() {
    // Follows which curve the kart is in and which comes next, applies a waiting result on entry,
    // and opens the QTE for the next curve when it is near enough in time.
    RacingGameTrackEventHandler* handler = Handler();
    if (!handler) {
        return;
    }
    std::optional<TrackCurve> current, next;
    handler->GetCurrentAndNextCurve(ActualDistanceOnTrack, current, next, mCurveMemo);
    // A curve that begins at or past the finish gets no QTE.
    if (next && GetDistanceToTrackObject(next->Start) >= DistanceToFinishLine()) {
        next.reset();
    }
    if (current != mInCurve) {
        // Runs on entering as well as on leaving, and on passing straight from one curve into
        // another, so the old turn pose does not carry over.
        CurrentTurnState = TurnState::None;
        if (CharacterAnimation) {
            CharacterAnimation->EndCurve();
        }
    }
    mInCurve = current;
    mNextCurve = next;
    // The result was given before the curve began and has waited for this moment. The new curve
    // must already be stored, because the result is worked out from it.
    if (mInCurve && CurrentTurnState == TurnState::None && mNextCurveQTEResult != QTEResult::None) {
        ApplyCurveQTEResult();
    }
    // One corner QTE at a time: a result that has not been applied yet blocks the next one.
    if (!mNextCurve || Speed() == 0 || mIsInCorneringQTE || mNextCurveQTEResult != QTEResult::None) {
        return;
    }
    if (std::find(mCompletedCurves.begin(), mCompletedCurves.end(), *mNextCurve) != mCompletedCurves.end()) {
        return;
    }
    const float d = GetDistanceToTrackObject(mNextCurve->Start);
    const float t = d / Speed();
    // The window is more than 0 and at most the QTE's length in time. The negated comparisons also
    // turn away values that are no numbers.
    if (!(d < DistanceToFinishLine()) || !(t > 0) || t > race_->Rules().QTETime) {
        return;
    }
    mIsInCorneringQTE = true;
    const float bonus = SkillsQTEStarted(&IKartSkill::OnDriftQTEStarted, &IKartSkill::DriftQTEBonus);
    if (mAIControlled) {
        mAIQTEResult = PickAIQTEResult(mStatBlock.Drift, bonus);
        // The computer's result is rolled now but handed in halfway to the curve, so it is there
        // before the kart arrives.
        mFakeAIQTETime = t * 0.5f;
        mCurveForAIQTE = mNextCurve;
    } else {
        int direction = 1;
        if (auto info = Track()->GetCurrentOrNextCurve(mNextCurve->Start)) {
            direction = info->curveDir;
        } else {
            Engine::Debug::LogWarning("CurveInfo is null at start of curve QTE");
        }
        race_->OnStartCorneringQTE(RacingGame::CornerQTE{mNextCurve->Start, mNextCurve->End,
                                                         mNextCurve->LinkedToPreviousCurve, t, direction,
                                                         mStatBlock.Drift, bonus});
    }
    // The list holds curves whose QTE has begun, not those already driven. That is what stops a
    // second one for the same curve on this lap.
    mCompletedCurves.push_back(*mNextCurve);
}

bool RacingGameVehicle::CornerQTEStarted(const TrackCurve& curve) const {
    return std::find(mCompletedCurves.begin(), mCompletedCurves.end(), curve) != mCompletedCurves.end();
}

void RacingGameVehicle::OnEndCorneringQTE(QTEResult result, const TrackCurve& curve) {
    mIsInCorneringQTE = false;
    CommonResultEffects(result);
    if (IsUserControlled && race_) {
        race_->ReportScoring("CorneringQTEDone", result);
    }
    // Kept until the curve begins. If the kart is already in that curve, no entry will follow, so
    // the result is applied straight away.
    mNextCurveQTEResult = result;
    mPendingCurve = curve;
    if (mInCurve && *mInCurve == curve) {
        ApplyCurveQTEResult();
    }
    UpdateComboStreak(result);
}

// Turns the corner result into a turn state and into the speed change that UpdateBaseSpeed then
// spreads over the curve.
void RacingGameVehicle::ApplyCurveQTEResult() {
    const QTEResult result = mNextCurveQTEResult;
    CurrentTurnState = result == QTEResult::Success_Yellow  ? TurnState::Powerslide
                       : result == QTEResult::Success_Green ? TurnState::Drift
                                                            : TurnState::Basic;
    if (CharacterAnimation) {
        CharacterAnimation->StartCurve(result);
    }
    if (mSound) {
        mSound->OnDrift();
    }
    const bool linked = mInCurve && mInCurve->LinkedToPreviousCurve;
    // Linked curves keep the speed from before the first of them, so the slowdowns of a chain do
    // not build on one another.
    if (!linked) {
        mSpeedEnteringCurve = mBaseSpeed;
    }
    const auto& t = Table();
    const int tier = MyExtensions::SuccessTier(result);
    // The target speed less the present one. Entering at 30 with a result of 0.05, a slowdown of
    // 0.2 and half of it cancelled by the stat gives 30 * 0.95 = 28.5; at a present speed of 28
    // that is a gain of 0.5.
    mSpeedChangeToApplyForThisCorner =
        mSpeedEnteringCurve * (1 + TierValue(t.CorneringQTEResults, tier) -
                               t.BaseCorneringSlowdown *
                                   (1 - Engine::Mathf::Clamp01(t.CorneringStatMult * mStatBlock.DriftDiff))) -
        mBaseSpeed;
    mSpeedChangeAppliedForThisCorner = 0;
    // The result is used up, which lets CurveCheck open the next QTE.
    mNextCurveQTEResult = QTEResult::None;
}

// ---- jumps ---------------------------------------------------------------------------------------

void RacingGameVehicle::JumpQTECheck() {
    RacingGameTrackEventHandler* handler = Handler();
    // A finished jump QTE keeps this closed until the landing clears its result, so no second jump
    // is looked for in the air.
    if (!handler || mNoJumpsLeftInTrack || mIsInJumpQTE || mCurrentJumpQTEResult != QTEResult::None) {
        return;
    }
    if (!mNextJump) {
        mNextJump = handler->GetNextJumpLaunchTrigger(ActualDistanceOnTrack);
        if (!mNextJump) {
            // Remembers that nothing is left, so the handler is not asked again in each step. A
            // restart clears it.
            mNoJumpsLeftInTrack = true;
            TimeUntilNextJump = kNoJump;
            return;
        }
    }
    if (std::find(mCompletedJumps.begin(), mCompletedJumps.end(), mNextJump) != mCompletedJumps.end()) {
        // This jump's QTE was already given on this lap, so no time to it is reported.
        TimeUntilNextJump = kNoJump;
        return;
    }
    const float d = GetDistanceToTrackObject(mNextJump->CalculatedTrackDistance());
    if (d >= DistanceToFinishLine()) {
        mNextJump = nullptr;
        mNoJumpsLeftInTrack = true;
        TimeUntilNextJump = kNoJump;
        return;
    }
    const float speed = Speed();
    TimeUntilNextJump = speed != 0 ? d / speed : kNoJump;
    // The same window as for curves: ahead of the kart and no further away in time than the QTE
    // lasts.
    if (!(TimeUntilNextJump > 0) || TimeUntilNextJump > race_->Rules().QTETime) {
        return;
    }
    mCompletedJumps.push_back(mNextJump);
    mIsInJumpQTE = true;
    mCurrentJumpQTEResult = QTEResult::None;
    const float bonus = SkillsQTEStarted(&IKartSkill::OnJumpQTEStarted, &IKartSkill::JumpQTEBonus);
    if (mAIControlled) {
        mAIQTEResult = PickAIQTEResult(mStatBlock.Jump, bonus);
        // As with curves, the computer answers when half the time has passed.
        mFakeAIQTETime = TimeUntilNextJump * 0.5f;
    } else {
        race_->OnStartJumpQTE(TimeUntilNextJump, mStatBlock.Jump, bonus);
    }
}

void RacingGameVehicle::QTEWarning() {
    ZUUIQTEJudge* judge = race_ ? race_->QTE().judge : nullptr;
    // A warning is for the player alone and must not cover a QTE or a warning already on screen.
    if (!IsUserControlled || InFrontEnd() || !judge || judge->IsShown() || judge->IsShowingQTEWarning()) {
        return;
    }
    const float speed = Speed();
    const float c = mNextCurve && speed != 0 ? DistanceUntilNextCurve() / speed : 9999.0f;
    const float t = std::min(c, TimeUntilNextJump);
    const float qteTime = race_->Rules().QTETime;
    // The warning's range is counted from the opening of the QTE. With a range of 0.5 to 1 and a
    // QTE of 1.5 s it shows when the curve or jump is 2 to 2.5 s away.
    if (!(judge->qteWarningTime.x + qteTime <= t && t <= judge->qteWarningTime.y + qteTime)) {
        return;
    }
    // The smaller time is one of the two values unchanged, so exact comparison works. On a tie the
    // curve wins.
    const auto type = t == c
                          ? RacingGame::QTEType::Turn
                          : (t == TimeUntilNextJump ? RacingGame::QTEType::Jump : RacingGame::QTEType::None);
    auto direction = QTEController::SwipeDirection::None;
    if (mNextCurve) {
        const auto info = Track()->GetCurrentOrNextCurve(mNextCurve->Start);
        if (info) {
            direction = info->curveDir == 1 ? QTEController::SwipeDirection::Right
                                            : QTEController::SwipeDirection::Left;
        }
    }
    judge->ShowQTEWarning(type, direction);
}

void RacingGameVehicle::OnEndJumpQTE(QTEResult result) {
    mIsInJumpQTE = false;
    CommonResultEffects(result);
    if (IsUserControlled && race_) {
        race_->ReportScoring("JumpQTEDone", result);
    }
    mCurrentJumpQTEResult = result;
    // The kart was already on the ramp when the result came. In the usual order the trigger comes
    // later and applies it.
    if (mWaitingForJumpQTEResult) {
        ApplyJumpQTEResult();
    }
    UpdateComboStreak(result);
}

// The kart has reached a ramp. If the QTE result is there it acts now; otherwise a flag lets
// OnEndJumpQTE apply it when it comes.
void RacingGameVehicle::OnHitJumpTrigger(JumpLaunchTrigger* trigger) {
    // Keeps the kart counted as airborne for a moment, or the ramp still under it would end the
    // jump at once.
    mJumpMinimumTime = Scene().JumpMinimumTime;
    const float distance = trigger ? trigger->MinimumDistance : -1.0f;
    // The least speed that still reaches the trigger's distance. Without one it is -1, which lies
    // below any forward speed and so has no effect in Speed.
    mJumpQTEMinimumSpeed =
        distance > 0 ? GetSpeedNeededForLandingDistance(mSmoothedVerticalSpeed, distance) : -1.0f;
    if (mCurrentJumpQTEResult != QTEResult::None) {
        ApplyJumpQTEResult();
    } else {
        mWaitingForJumpQTEResult = true;
    }
}

void RacingGameVehicle::ApplyJumpQTEResult() {
    IsAirborneFromProperJump = true;
    if (CharacterAnimation) {
        CharacterAnimation->StartJump(mCurrentJumpQTEResult);
    }
    const auto& t = Table();
    // A share of the base speed: at 20, a tier value of 0.2 and 0.05 from the stat add 5. It lasts
    // until the landing.
    mJumpQTESpeedBoost =
        mBaseSpeed * (TierValue(t.JumpQTEResults, MyExtensions::SuccessTier(mCurrentJumpQTEResult)) +
                      t.JumpStatMult * mStatBlock.JumpDiff);
    if (mSound) {
        mSound->OnJump();
    }
    mWaitingForJumpQTEResult = false;
}

// Works out the flat speed that covers the distance in the time the kart is in the air, given its
// upward speed v and the height of the landing point. Returns -1 if there is no such flight.
float RacingGameVehicle::GetSpeedNeededForLandingDistance(float v, float distance) const {
    const float g = Table().CarGravity;
    RacingGameTrack* track = Track();
    const float landingHeight =
        track
            ? track->GetTrackPosition(track->GetActualDistanceOnTrack(travelledDistance_ + distance), false).y
            : 0.0f;
    const float dy = landingHeight - transform()->position().y;
    // Below 0 the kart does not rise high enough to reach the landing height.
    const float disc = v * v - 2 * g * dy;
    if (disc < 0 || g <= 0) {
        return -1;
    }
    // The later of the two moments at that height, when the kart is coming down. With v 10,
    // gravity 20 and level ground the flight takes 1 s, so a distance of 30 needs a speed of 30.
    const float flight = (v + std::sqrt(disc)) / g;
    return flight > 0 ? distance / flight : -1.0f;
}

void RacingGameVehicle::ApplyLaunchVelocity(float height, float minDistance, float maxDistance) {
    // The upward speed that just reaches the height: 2.5 under gravity 20 gives 10.
    const float v = std::sqrt(std::max(0.0f, 2 * height * Table().CarGravity));
    const float low = GetSpeedNeededForLandingDistance(v, minDistance);
    const float high = GetSpeedNeededForLandingDistance(v, maxDistance);
    if (low == -1) {
        Engine::Debug::LogError("Launch height too low to reach min distance");
        return;
    }
    if (high == -1) {
        Engine::Debug::LogError("Launch height too low to reach max distance");
        return;
    }
    // Keeps the kart's own speed where it lands between the two distances and moves it to the
    // nearer limit otherwise. The override replaces boosts and catch-up until the landing, so they
    // cannot spoil the distance.
    mSpeedOverrideForJump = Engine::Mathf::Clamp(mBaseSpeed, low, high);
    IsAirborne = true;
    VerticalSpeed = v;
    mJumpMinimumTime = Scene().JumpMinimumTime;
}

// Ends the flight and drops every speed that was meant for it.
void RacingGameVehicle::OnLandedFromJump() {
    IsAirborne = false;
    IsAirborneFromProperJump = false;
    mJumpQTESpeedBoost = 0;
    mJumpQTEMinimumSpeed = 0;
    mSpeedOverrideForJump = -1;
    // Without a jump result the kart just came off a bump, so there is no landing effect and the
    // next jump stays the one being watched.
    if (mCurrentJumpQTEResult != QTEResult::None) {
        if (CharacterAnimation) {
            CharacterAnimation->EndJump();
        }
        Present(mVehicleAnimation.Get(), "PlayLandingFX");
        if (mSound) {
            mSound->OnJumpLand();
        }
        mCurrentJumpQTEResult = QTEResult::None;
        // Lets JumpQTECheck look for the jump after this one.
        mNextJump = nullptr;
    }
}

void RacingGameVehicle::PlayJumpVFX() {
    Present(mVehicleAnimation.Get(), "PlayJumpVFX");
}

// ---- turbo and oil -------------------------------------------------------------------------------

bool RacingGameVehicle::IsInTurboAllowedState() const {
    // Turbo is closed from the opening of a corner QTE to the end of the curve, including the
    // stretch where a result waits for its curve, and during a jump QTE.
    return State != VehicleState::None && State != VehicleState::Countdown && !mWaitingForStartQTE &&
           !Finished && !mIsInCorneringQTE && !mInCurve && mNextCurveQTEResult == QTEResult::None &&
           !mIsInJumpQTE;
}

bool RacingGameVehicle::CanUseTurbo() const {
    return mTurboCharge >= 1 && IsInTurboAllowedState();
}

// Looser than CanUseTurbo: it ignores curves and QTEs, so the ready sign does not flicker off in
// each corner. It also waits for the slime tutorial.
bool RacingGameVehicle::HasEnoughForTurbo() const {
    return State >= VehicleState::Racing && !mWaitingForStartQTE && !Finished && mTurboCharge >= 1 &&
           RaceTutorial::Current().IsTutorialComplete("Race1_Slime");
}

bool RacingGameVehicle::UseTurbo() {
    if (IsTurboActive() || mTurboCharge < 1 || !IsInTurboAllowedState()) {
        return false;
    }
    // One use costs one whole charge; a fraction above it stays for the next.
    mTurboCharge -= 1;
    ApplyTurboEffect(false, -1);
    if (IsUserControlled && !InFrontEnd()) {
        Engine::Journey::Log("race turbo charge=" + RaceText::Fixed(mTurboCharge, 2));
    }
    return true;
}

// Starts a turbo from a pad or from the kart's charge. The two ask the skills for different
// bonuses and are scored under different names.
void RacingGameVehicle::ApplyTurboEffect(bool fromPad, float duration) {
    if (fromPad) {
        StartConditionalTutorial("ConditionalTurboPad");
    }
    // -1 asks for the kart's own turbo length.
    if (duration == -1) {
        duration = mStatBlock.TurboDuration;
    }
    float bonus = 0, length = 0;
    for (const ActiveSkill& skill : mStatBlock.ActiveSkillScripts) {
        if (fromPad) {
            skill.Script->OnHitTurboPad(*this);
            bonus += skill.Script->TurboPadSpeedBonus();
            length += skill.Script->TurboPadLengthBonus();
        } else {
            skill.Script->OnTurboBoost(*this);
            bonus += skill.Script->TurboSpeedBonus();
            length += skill.Script->TurboLengthBonus();
        }
    }
    if (IsUserControlled && race_) {
        race_->ReportScoring(fromPad ? "HitTurboPad" : "UseTurboBoost", QTEResult::None);
    }
    mActiveTurboSkillBonus = bonus;
    // Set and not added, so a new turbo replaces the rest of a running one. A length of 2 with
    // skill bonuses of 0.25 lasts 2.5 s.
    mTurboDuration = duration * (1 + length);
    Present(mVehicleAnimation.Get(), "StartTurbo");
    if (mSound) {
        mSound->OnUseTurbo();
    }
}

void RacingGameVehicle::AddTurboCharge() {
    // After the finish a pickup neither charges nor scores.
    if (Finished) {
        return;
    }
    for (const ActiveSkill& skill : mStatBlock.ActiveSkillScripts) {
        skill.Script->OnHitSlimePickup(*this);
    }
    if (IsUserControlled && race_) {
        race_->ReportScoring("HitSlimePuddle", QTEResult::None);
    }
    const float perGate = Track() ? Track()->turboBoostPerTrigger() : 0.0f;
    // Fills up by the track's amount per gate times the kart's recharge rate and stops at the
    // maximum.
    mTurboCharge = Engine::Mathf::MoveTowards(mTurboCharge, Table().MaxTurboAmount,
                                              perGate * mStatBlock.TurboRechargeMult);
    Present(mVehicleAnimation.Get(), "PlayRechargeFX");
    if (mSound) {
        mSound->OnSlimeCharge();
    }
    if (HasEnoughForTurbo()) {
        Present(mVehicleAnimation.Get(), "ShowTurboReadyExhaust");
    }
    if (IsUserControlled && race_ && race_->Rules().TutorialRace) {
        RaceTutorial::Current().StartTutorial("Race1_Slime");
    }
}

void RacingGameVehicle::AddSpecialTurboChargeAmount(float amount) {
    mTurboCharge = Engine::Mathf::MoveTowards(mTurboCharge, Table().MaxTurboAmount, amount);
}

void RacingGameVehicle::StartConditionalTutorial(const char* block) const {
    // Shown to the player while the race still runs and the block has not been completed.
    if (IsUserControlled && !InFrontEnd() && race_ &&
        race_->GetRaceState() != RacingGame::RaceState::RaceOver &&
        !RaceTutorial::Current().IsBlockComplete(block)) {
        RaceTutorial::Current().StartTutorialBlock(block);
    }
}

void RacingGameVehicle::ApplyOilSlowdown() {
    StartConditionalTutorial("ConditionalOil");
    float r = 1;
    for (const ActiveSkill& skill : mStatBlock.ActiveSkillScripts) {
        skill.Script->OnHitOilSlick(*this);
        // Reductions add up: two of 0.3 leave 0.4 of the slowdown. The floor below keeps a large
        // sum from turning oil into a speed gain.
        r -= skill.Script->OilSlowReduction();
    }
    r = std::max(r, 0.0f);
    const auto& t = Table();
    // What is left of an earlier slick joins the new one. With 1 left, a base speed of 20, a
    // slowdown of 0.3 and half of it cancelled by the stat, the sum is 4.
    const float amount =
        mOilSlowdownAmountLeft + mBaseSpeed * r * t.BaseOilSlowdown *
                                     (1 - Engine::Mathf::Clamp01(t.ControlStatMult * mStatBlock.ControlDiff));
    // Both start equal, so the joined amount is spread over the full slowdown length again.
    mOilSlowdownTotalAmount = amount;
    mOilSlowdownAmountLeft = amount;
    Present(mVehicleAnimation.Get(), "PlayOilFX");
    if (IsUserControlled && race_) {
        race_->ReportScoring("HitOilSlick", QTEResult::None);
    }
}

// ---- computer drivers ----------------------------------------------------------------------------

RacingGame::QTEResult RacingGameVehicle::PickAIQTEResult(float relevantStat, float skillBonus) {
    // Rolls a result as if the computer had stopped a needle: the stat sets the size of the zones,
    // and the accuracy sets how far from the middle it may land.
    const auto& t = Table();
    const float threshold = Track() ? Track()->questStatThreshold() : 0.0f;
    const float diff = relevantStat - threshold;
    // 0 below the track's threshold, 1 from it on, and 2 once the stat exceeds it by the top
    // tier's margin.
    const int tier = diff >= t.TopTierStatThreshold ? 2 : (diff >= 0 ? 1 : 0);
    const float green = TierValue(t.QteGreenSizes, tier);
    const float yellow = TierValue(t.QteYellowSizes, tier);
    // Half of each zone, as the middle is 0. Sizes of 20 and 30 with a bonus of 0.5 put the edges
    // at 15 and 30.
    const float greenEdge = (skillBonus + 1) * green * 0.5f;
    const float yellowEdge = greenEdge + yellow * 0.5f;
    const float rating = race_->Rules().AIAccuracyRating > 0 ? race_->Rules().AIAccuracyRating : 1.0f;
    // A lower rating widens the range: an inaccuracy of 40 at a rating of 50 gives 80 to either
    // side. A rating of 0 or less would break the division and is read as 1.
    const float spread =
        Engine::Mathf::Lerp(t.AIInaccuracyStart, t.AIInaccuracyEnd, PercentThroughRace()) * 100 / rating;
    const float r = race_->Streams().Kart(VehicleIndex).Range(-spread, spread);
    // Only the upper side is tested, so a roll anywhere below the middle is green and the computer
    // does not answer too early.
    if (r <= greenEdge) {
        return QTEResult::Success_Green;
    }
    return r <= yellowEdge ? QTEResult::Success_Yellow : QTEResult::Fail_TooLate;
}

// Rises from 0 at the start to 1 at the finish. A larger exponent saves turbo for longer: halfway
// through, an exponent of 2 gives 0.25.
float RacingGameVehicle::DetermineAITurboWillingness() const {
    return std::pow(Engine::Mathf::Clamp01(PercentThroughRace()), mRandomAITurboExponent);
}

void RacingGameVehicle::CheckForNextSteeringTarget() {
    RacingGameTrackEventHandler* handler = Handler();
    ISteeringTarget* target = handler ? handler->GetNextSteeringTarget(ActualDistanceOnTrack) : nullptr;
    // A target at or past the finish ends the search for the rest of the race; the flag is cleared
    // on the grid.
    if (!target || GetDistanceToTrackObject(target->CalculatedTrackDistance()) >= DistanceToFinishLine()) {
        mNextSteeringTarget = nullptr;
        mNoMoreSteeringTargets = true;
        return;
    }
    mNextSteeringTarget = target;
    const QTEResult roll = PickAIQTEResult(mStatBlock.Control, 0);
    // Whether the driver handles this target well is rolled once, when it becomes the next one, so
    // it does not change its mind on the way.
    mAISteeringQTEResult = roll == QTEResult::Success_Yellow || roll == QTEResult::Success_Green;
}

// The computer driver's turn: choose a side for the next steering target, hand in results for open
// QTEs, and decide on turbo. It works through the calls that also serve the player's results.
void RacingGameVehicle::AIStep() {
    const float dt = Dt();
    const RacingGameSettings& scene = Scene();
    // Steering targets.
    if (!mNoMoreSteeringTargets && !mNextSteeringTarget) {
        CheckForNextSteeringTarget();
    }
    if (mNextSteeringTarget) {
        const float d = GetDistanceToTrackObject(mNextSteeringTarget->CalculatedTrackDistance());
        // The target was passed, so the next one is fetched at once.
        if (d <= 0) {
            mAISteeringTargetPos = kNoSteeringTarget;
            mNextSteeringTarget = nullptr;
            CheckForNextSteeringTarget();
        } else if (d <= scene.AISteeringTriggerDistance) {
            // Both flags equal means keep away: something to avoid and a good roll, or something
            // to collect and a bad one. The kart then goes to the edge opposite the target.
            const bool away = mNextSteeringTarget->Avoid() == mAISteeringQTEResult;
            mAISteeringTargetPos =
                away ? -SignOf(mNextSteeringTarget->TrackSideOffset()) * scene.CarMaxSteerOffset
                     : mNextSteeringTarget->TrackSideOffset();
        }
    } else {
        mAISteeringTargetPos = kNoSteeringTarget;
    }
    // Fake QTEs.
    if (mWaitingForStartQTE) {
        if (State == VehicleState::Racing && mStartQTEResult == QTEResult::None) {
            // A computer kart with no start result when racing begins gets a late start. Without
            // this it would wait on the grid for good.
            OnStartQTEComplete(QTEResult::Fail_TooLate);
        }
    } else if (mIsInCorneringQTE) {
        // The delay set when the QTE opened. One timer is enough, since just one of the two
        // branches runs in a step.
        mFakeAIQTETime -= dt;
        if (mFakeAIQTETime <= 0) {
            const TrackCurve curve = mCurveForAIQTE.value_or(TrackCurve{});
            mCurveForAIQTE.reset();
            OnEndCorneringQTE(mAIQTEResult, curve);
        }
    } else if (mIsInJumpQTE) {
        mFakeAIQTETime -= dt;
        if (mFakeAIQTETime <= 0) {
            OnEndJumpQTE(mAIQTEResult);
        }
    }
    // Turbo.
    if (mAIQueuedTurboTime > 0) {
        mAIQueuedTurboTime -= dt;
        // Asked again after the delay, as the kart may have entered a curve meanwhile. The queued
        // turbo is then dropped and decided on afresh later.
        if (mAIQueuedTurboTime <= 0 && mTurboCharge >= 1 && IsInTurboAllowedState()) {
            UseTurbo();
        }
    } else if (mTurboCharge >= 1 && IsInTurboAllowedState()) {
        float expected = mTurboCharge;
        if (TimeUntilEndOfRace() <= mStatBlock.TurboDuration) {
            // The race ends within one turbo, so saving has no more use; the large addition pushes
            // the estimate up.
            expected += 10;
        } else if (Handler()) {
            if (auto* gate = Handler()->GetNextTurboChargeTrigger(ActualDistanceOnTrack, mTurboGateMemo)) {
                const float d = GetDistanceToTrackObject(gate->CalculatedTrackDistance());
                const float reach = mBaseSpeed + mStatBlock.TurboSpeedBoost;
                // Counts the next gate only if the kart would reach it before a turbo started now
                // runs out, at the speed it would then have.
                if (d > 0 && d < DistanceToFinishLine() && reach > 0 &&
                    d / reach <= mStatBlock.TurboDuration) {
                    expected += Track()->turboBoostPerTrigger();
                }
            }
        }
        // The estimate must reach a bar that sinks during the race: with a maximum of 3 and a
        // willingness of 0.25 it is 2.25. A full charge therefore fires early on, and a single one
        // later.
        if (expected >= Table().MaxTurboAmount * (1 - DetermineAITurboWillingness())) {
            // The delay keeps computer karts from firing in the same step. Its lower limit is just
            // above 0, because a value of 0 would mean that nothing is queued.
            mAIQueuedTurboTime = race_->Streams()
                                     .Kart(VehicleIndex)
                                     .Range(0.0001f, std::max(0.0001f, scene.AITurboRandomDelay));
        }
    }
}

} // namespace ZUProto
