/*
 * Sets up a race track from a loaded track object, then answers where the road lies, how it bends
 * and what a ray hits. Init drives the set-up: it switches variant objects, samples the spline,
 * lets the event handler settle start, finish and direction, and starts placing props. Common
 * track objects are placed by a separate routine, which needs the samples to locate steering
 * targets. The queries read the sample list and curve list that InitSpline builds; without
 * samples, the spline queries log an error and return neutral values. DestroyTrackObject empties
 * both lists, and curve list ids tell karts when a kept curve pointer is stale.
 */
#include "modes/racing/track/RacingGameTrack.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <memory>

#include "campaign/tables/QuestTrackColumns.h"
#include "content/bundles/BattleBGODBManager.h"
#include "core/ScenicExtensions.h"
#include "engine/util/Format.h"
#include "engine/objects/LayerMask.h"
#include "engine/util/Log.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/MyExtensions.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/RacingGameUtils.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/track/RacingGameTrackEventHandler.h"
#include "modes/racing/track/TrackPickups.h"

namespace ZUProto {

using Engine::Vector3;

namespace {
// Stays 0 until the first track's Awake has run. A mask of 0 selects no layer, so a real ray cast
// before then finds nothing.
int gTrackCollisionMask = 0;

// Curve lists made or emptied, of any track: a kart's kept curve points into one of them.
std::uint64_t gCurveListsMade = 0;
} // namespace

// Ids start at 1, so a fresh CurveMemo, whose id is 0, matches no list.
std::uint64_t RacingGameTrack::NewCurveListId() {
    return ++gCurveListsMade;
}

namespace {

constexpr const char* kSplineNotReady = "Spline accessed before it's initialized";

// Every raycast layer but "Ignore Raycast".
constexpr int kDefaultRaycastLayers = ~(1 << 2);

// A text shorter than the prefix compares unequal, so it yields false rather than an error.
bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
} // namespace

int RacingGameTrack::TrackCollisionMask() {
    return gTrackCollisionMask;
}

// A negative difference means the race crosses the seam. With a spline of 1000, going forward from
// 900 to 100 gives -800, hence 200; two passes make it 2200. Equal start and finish give 0,
// leaving just the passes.
float RacingGameTrack::TrackLength(float start, float finish, int travelDirection, float splineLength,
                                   int passes) {
    float length = travelDirection == 1 ? finish - start : start - finish;
    if (length < 0) {
        length += splineLength;
    }
    return length + splineLength * float(passes);
}

// The extra is added to a positive total alone, so a quest with no charge keeps gates that give
// exactly 0. A total of 1 over 4 gates gives 1.00001 / 4 = 0.2500025 each.
float RacingGameTrack::TurboBoostPerTrigger(float turboTotal, int gates) {
    const float charge = turboTotal > 0 ? turboTotal + 0.00001f : turboTotal;
    return gates > 0 ? charge / float(gates) : 0.0f;
}

void RacingGameTrack::Awake() {
    RegisterRacingComponentTypes();
    gTrackCollisionMask = Engine::LayerMask::GetMask({"Default", "BattleSceneAssets"});
}

bool RacingGameTrack::Loops() const {
    const RacingGameTrackReferences* refs = trackObject_.Get();
    return refs && refs->loop;
}

float RacingGameTrack::laneWidth() const {
    const RacingGameTrackReferences* refs = trackObject_.Get();
    return refs ? refs->laneWidth : 0.0f;
}

// Works without a track object too, because the error messages call it at any stage. The length is
// tested first, since subtracting from a shorter unsigned size would wrap around. "Canyon(Clone)"
// becomes "Canyon".
std::string RacingGameTrack::TrackName() const {
    const RacingGameTrackReferences* refs = trackObject_.Get();
    if (!refs) {
        return "(none)";
    }
    std::string name = refs->gameObject()->name;
    constexpr std::string_view clone = "(Clone)";
    if (name.size() >= clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0) {
        name.resize(name.size() - clone.size());
    }
    return name;
}

// For problems with a fallback: the caller carries on afterwards. ThrowDataError is for those that
// end the set-up.
void RacingGameTrack::LogDataError(const std::string& what) const {
    Engine::Debug::LogError("DATA ERROR: track " + TrackName() + ": " + what);
}

void RacingGameTrack::ThrowDataError(const std::string& what) const {
    throw TrackDataError("DATA ERROR: track " + TrackName() + ": " + what);
}

// ---- set-up ----------------------------------------------------------------------------------------

void RacingGameTrack::Init(RacingGameTrackReferences* refs, const QuestTrackColumns* quest) {
    if (!refs) {
        throw TrackDataError("DATA ERROR: track (none): no track object to set up");
    }
    // Held first, because Loops, TrackName and the steps below all read the track through
    // trackObject_.
    trackObject_.Reset(refs);
    if (RacingGameSettings* settings =
            RacingGameSettings::HasInstance() ? RacingGameSettings::Instance() : nullptr) {
        // Only ever widens the lane, and writes the result into the track object itself, where
        // laneWidth() reads it back.
        refs->laneWidth = std::max(refs->laneWidth, settings->MinimumTrackLaneWidth);
    }

    int difficulty = 1;
    float turboTotal = 1;
    std::string startEndID, altSplineID;
    questStatThreshold_ = 0;
    if (quest) {
        difficulty = std::max(quest->TrackDifficulty, 1);
        turboTotal = quest->trb;
        startEndID = quest->sid.value_or("");
        questStatThreshold_ = float(quest->stt);
        altSplineID = quest->asp.value_or("");
    }

    // Both switches run before the probe ray further down is cast, so that it meets the track in
    // the variant being raced.
    ApplyDifficultyToTrackObjects(difficulty);
    ApplySplineIDToTrackObjects(altSplineID);
    const auto began = std::chrono::steady_clock::now();
    const OrvSpline* alt = InitSpline(altSplineID);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    Engine::Debug::Log("GGGGGG : InitSpline took " + Engine::ToString(took));

    // InitSpline has thrown by now if there is no main spline, so this pointer can be used without
    // a test.
    const OrvSpline* main = spline.Get();
    const auto nodes = main->NodePositions();
    Engine::RayHit probe;
    // One ray, straight down from one unit above the first node, decides for the whole track
    // whether Raycast queries physics or assumes flat ground.
    hasColliders_ =
        Engine::Physics::CastRay(nodes.front() + Vector3::up(), -Vector3::up(), Engine::Physics::kUnlimited,
                                 kDefaultRaycastLayers, Engine::TriggerFilter::Include, probe);

    RacingGameTrackEventHandler* handler =
        RacingGameTrackEventHandler::HasInstance()
            ? RacingGameTrackEventHandler::Instance()
            : gameObject()->GetOrAddComponent<RacingGameTrackEventHandler>();
    const auto loaded = handler->OnTrackLoaded(this, startEndID, alt);

    int passes = loaded.passesBeforeFinish;
    int displayedLaps = 1;
    if (quest) {
        // Extra laps need a closed circuit. On a loop, a value of 2 adds two passes and displays 3
        // laps; on an open track the same value is logged and dropped, and 1 lap is displayed.
        if (quest->al > 0 && !Loops()) {
            LogDataError("the quest asks for " + std::to_string(quest->al) +
                         " more laps on a track that does not loop; they are left out");
        } else {
            passes += quest->al;
            displayedLaps = quest->al + 1;
        }
    }
    if (BattleGameZU* race = BattleGameZU::HasInstance() ? BattleGameZU::Instance() : nullptr) {
        race->DisplayedTotalLapCount = displayedLaps;
    }

    travelDirection_ = loaded.travelDirection;
    // The handler reports -1 for "no override"; the race then runs from distance 0, or to the full
    // spline length. Direction and both positions must be set before the length is worked out from
    // them.
    trackStartPos = loaded.overrideStartPos == -1 ? 0.0f : loaded.overrideStartPos;
    trackEndPos = loaded.overrideEndPos == -1 ? splineLength_ : loaded.overrideEndPos;
    trackLength_ = TrackLength(trackStartPos, trackEndPos, travelDirection_, splineLength_, passes);
    turboBoostPerTrigger_ = TurboBoostPerTrigger(turboTotal, handler->TotalTurboBoosts());

    // The routine runs on over later frames, so Init returns before the props are all in place.
    StartRoutine(PopulatePropsCo(refs, nullptr), "PopulatePropsCo");
}

// Each marker decides for its own object, and sets it on or off outright: one listing 2 and 3 is
// switched off at difficulty 1.
void RacingGameTrack::ApplyDifficultyToTrackObjects(int difficulty) {
    if (!trackObject_) {
        return;
    }
    for (TrackObjectDifficulty* marker : trackObject_->GetComponentsInChildren<TrackObjectDifficulty>(true)) {
        marker->gameObject()->SetActive(MyExtensions::Contains(marker->Difficulties, difficulty));
    }
}

void RacingGameTrack::ApplySplineIDToTrackObjects(const std::string& splineID) {
    if (!trackObject_) {
        return;
    }
    for (TrackObjectAltSpline* marker : trackObject_->GetComponentsInChildren<TrackObjectAltSpline>(true)) {
        marker->gameObject()->SetActive(marker->RequiredSplineID == splineID);
    }
}

// The first match in list order wins, so a duplicate id further on is not reached. Empty entries
// and parents without an OrvSpline are passed over. Needs trackObject_ to be set.
const OrvSpline* RacingGameTrack::FindAltSpline(const std::string& altSplineID) const {
    for (const auto& parent : trackObject_->alternateSplineParents) {
        const OrvSpline* candidate = parent ? parent->GetComponent<OrvSpline>() : nullptr;
        if (candidate && candidate->AltSplineID == altSplineID) {
            return candidate;
        }
    }
    return nullptr;
}

const OrvSpline* RacingGameTrack::InitSpline(const std::string& altSplineID) {
    // A spline already held is kept. DestroyTrackObject drops it, so that the next track's own
    // spline is looked up here.
    if (!spline && trackObject_ && trackObject_->splineParent) {
        spline.Reset(trackObject_->splineParent->GetComponent<OrvSpline>());
    }
    // Emptied before the checks that may throw, so a failed set-up leaves no samples of an earlier
    // track for the queries to answer from.
    splineVertices.clear();
    curveList.clear();
    splineLength_ = 0;
    if (!spline) {
        ThrowDataError("no main spline");
    }
    // Checked up front, so that the sampling below is not handed an empty node reference of the
    // main spline.
    for (const auto& node : spline->splineNodes) {
        if (!node) {
            ThrowDataError("the main spline names a node that does not exist");
        }
    }
    const OrvSpline* alt = nullptr;
    if (!altSplineID.empty()) {
        alt = FindAltSpline(altSplineID);
        // An unknown id is not fatal: null goes on to the sampling and back to the caller, which
        // means the main spline alone.
        if (!alt) {
            LogDataError("no alternative spline has the id \"" + altSplineID +
                         "\"; the main spline is raced");
        }
    }
    auto samples = OrvSplineHelper::CreateSplineVertices(spline.Get(), alt, false);
    // The race reads the last sample for the spline's length and steers by the directions between
    // samples: a spline of one node, or of nodes in one place, cannot be raced.
    if (!samples || samples->size() < 2) {
        ThrowDataError("the spline needs at least two nodes apart from each other");
    }
    splineVertices = std::move(*samples);
    splineLength_ = splineVertices.back().TotalDistanceToHere;
    BuildCurveList();
    return alt;
}

// Slides a window of at most CURVE_SAMPLING_DISTANCE along the road and sums the heading changes
// in it. A curve opens at 7 degrees or more and closes below 3, so a sum of 5 keeps a curve open
// but never starts one; the gap stops a wavering bend from being chopped up. With samples 2 units
// apart turning 1.5 degrees each, the sixth change fills the window, the oldest is dropped, and
// five changes make 7.5: a curve opens.
void RacingGameTrack::BuildCurveList() {
    curveListId_ = NewCurveListId();
    curveList.clear();
    if (splineVertices.empty()) {
        return;
    }
    std::vector<float> changes, distances;
    bool open = false;
    CurveInfo curve;
    float previousHeading = 0, previousChange = 0, previousDistance = 0, running = 0;
    for (std::size_t i = 1; i < splineVertices.size(); ++i) {
        const Vector3 step = splineVertices[i].Position - splineVertices[i - 1].Position;
        // Height is dropped, so that a climb or a dip does not count as a turn.
        const Vector3 h = Vector3{step.x, 0, step.z}.normalized();
        running += splineVertices[i].DistanceFromPrev;
        const float heading =
            RacingGameUtils::NormalizeDegrees(std::atan2(h.z, h.x) * Engine::Mathf::Rad2Deg);
        // The difference is normalised again, because two headings on either side of the
        // wrap-around differ by nearly a full circle in numbers while the road hardly bends.
        const float change = RacingGameUtils::NormalizeDegrees(heading - previousHeading);
        // The first step has no earlier heading to be compared with, so changes count from the
        // second step on.
        if (i >= 2) {
            changes.push_back(change);
            distances.push_back(previousDistance);
            float window = RacingGameUtils::CalcSum(&distances, -1);
            if (window > CURVE_SAMPLING_DISTANCE) {
                // The two lists are trimmed together, so that entry n of each belongs to the same
                // step. One step longer than the whole window empties both, hence the test for
                // that.
                while (window > CURVE_SAMPLING_DISTANCE && !distances.empty()) {
                    window -= distances.front();
                    distances.erase(distances.begin());
                    changes.erase(changes.begin());
                }
                const float turn = RacingGameUtils::CalcSum(&changes, -1);
                if (!open && std::fabs(turn) >= MIN_START_CURVE_ANGLE) {
                    open = true;
                    // The start is put at the window's tail, where the turning began: with 14
                    // units run and a window of 10, the curve starts at 4. Clearing the lists
                    // means a full new window must gather before the curve can close.
                    curve = CurveInfo{"Curve" + std::to_string(curveList.size()), running - window, 0, 0};
                    changes.clear();
                    distances.clear();
                } else if (open &&
                           (std::fabs(turn) < MAX_END_CURVE_ANGLE ||
                            std::fabs(std::fabs(previousChange) - std::fabs(change)) > MAX_DELTA_CURVE_YAW)) {
                    // The end is also measured at the window's tail: a curve from 4 that closes at
                    // 40 with a window of 10 is 40 - 4 - 10 = 26 long.
                    curve.curveLength = running - curve.startDistance - window;
                    // The heading grows as the road swings from +x towards +z, which is a left
                    // bend, so the sign is turned round to make right positive. It is taken from
                    // the window that closes the curve.
                    curve.curveDir = -int(RacingGameUtils::Sign(turn));
                    if (curve.curveLength > 0) {
                        curveList.push_back(curve);
                    }
                    changes.clear();
                    distances.clear();
                    open = false;
                }
            }
        }
        previousHeading = heading;
        previousChange = change;
        previousDistance = splineVertices[i].DistanceFromPrev;
    }
    // The road ran out inside a curve, so it is closed here, again at the tail of what the window
    // holds.
    if (open) {
        curve.curveLength = running - curve.startDistance - RacingGameUtils::CalcSum(&distances, -1);
        curveList.push_back(curve);
    }
}

// Matches props to placeholders by name: source "Tree" fills "propnode_Tree" and
// "propnode_Tree.001", but not "propnode_Treehouse". The first match receives the source itself
// and later ones receive copies. The parameter refs is read just before the first wait; after that
// the routine goes through references it can test, since the track may be destroyed between
// frames.
Engine::Routine RacingGameTrack::PopulatePropsCo(RacingGameTrackReferences* refs,
                                                 std::function<void()> doneCallback) {
    Engine::Debug::Log("AAAAA 3 : Populate Props called");
    if (!trackObject_) {
        trackObject_.Reset(refs);
    }
    Engine::Ref<RacingGameTrackReferences> track(trackObject_.Get());
    int placed = 0;
    std::string placeholderText;
    if (track && track->propNodesParent && track->propCollection) {
        // Listed before any prop moves, so that props hung under a placeholder are not taken for
        // placeholders themselves.
        std::vector<Engine::Ref<Engine::GameObject>> placeholders;
        track->propNodesParent->ForEachInHierarchy(
            [&](Engine::GameObject& go) {
                if (&go != track->propNodesParent.Get()) {
                    placeholders.emplace_back(&go);
                }
            },
            false);
        // Taken before anything moves, so a descendant of a source is tried as a source too.
        std::vector<Engine::Ref<Engine::GameObject>> sources;
        track->propCollection->ForEachInHierarchy([&](Engine::GameObject& go) { sources.emplace_back(&go); },
                                                  false);
        for (const auto& sourceRef : sources) {
            Engine::GameObject* source = sourceRef.Get();
            if (!source) {
                continue;
            }
            const std::string exact = "propnode_" + source->name;
            bool first = true;
            for (const auto& placeholderRef : placeholders) {
                Engine::GameObject* placeholder = placeholderRef.Get();
                if (!placeholder ||
                    (placeholder->name != exact && !StartsWith(placeholder->name, exact + "."))) {
                    continue;
                }
                if (first) {
                    // Parenting without keeping the world pose, then resetting the local one,
                    // makes the prop take on the placeholder's position, rotation and scale.
                    source->transform()->SetParent(placeholder->transform(), false);
                    source->transform()->SetLocalScale(Vector3::one());
                    source->transform()->SetLocalRotation(Engine::Quaternion::identity());
                    source->transform()->SetLocalPosition(Vector3::zero());
                    first = false;
                } else {
                    ScenicExtensions::InstantiateAsChild(placeholder->transform(), source);
                }
                ++placed;
                placeholderText += placeholder->name + "\n";
            }
            // Waits a frame after each source, matched or not. Objects may be gone on return,
            // which is why each reference is tested again before use.
            co_await Engine::NextFrame{};
        }
        if (track && track->propCollection) {
            // Placed sources have been moved out of the collection by now, so this hides what
            // found no placeholder.
            track->propCollection->SetActive(false);
        }
    }
    // Called even when the track has no placeholders or prop set, so a caller waiting on it is not
    // left hanging.
    if (doneCallback) {
        doneCallback();
    }
    Engine::Debug::LogWarning("AAAAA 3 : Total [" + std::to_string(placed) + "] props are populated.\n" +
                              placeholderText);
}

// Walks the hierarchy with its own stack and, for a name such as "_NODE_Coin", loads the asset
// "Coin". Run it after Init: inactive branches are skipped, so the variant must already be chosen,
// and steering targets need the spline samples.
Engine::Routine RacingGameTrack::PopulateCommonTrackObjects(std::function<void()> onFinished) {
    std::vector<Engine::Ref<Engine::Transform>> stack;
    if (trackObject_) {
        stack.emplace_back(trackObject_->transform());
    }
    const std::string prefix = TrackObjectNodePrefix;
    while (!stack.empty()) {
        Engine::Ref<Engine::Transform> parent = stack.back();
        stack.pop_back();
        // Read live: an object made here becomes the parent's last child and is visited too.
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            Engine::Ref<Engine::Transform> child(parent->GetChild(i));
            Engine::GameObject* go = child->gameObject();
            // An object switched off for this difficulty or spline is skipped with everything
            // below it.
            if (!go->activeSelf()) {
                continue;
            }
            if (!StartsWith(go->name, prefix)) {
                // Ordinary nodes are searched in turn. A placeholder is not, so whatever lies
                // beneath one is left alone.
                stack.push_back(child);
                continue;
            }
            const std::string assetName = go->name.substr(prefix.size());
            BattleGameZU* race = BattleGameZU::HasInstance() ? BattleGameZU::Instance() : nullptr;
            RacingGameSettings* settings =
                RacingGameSettings::HasInstance() ? RacingGameSettings::Instance() : nullptr;
            // In the front end, names on the home screen's exclusion list are left out. Without a
            // race nothing is loaded at all. In both cases the placeholder stays empty without an
            // error.
            const bool excluded = race && race->InFrontEnd && settings &&
                                  MyExtensions::Contains(settings->HomeScreenExcludedObjects, assetName);
            if (!race || excluded) {
                continue;
            }
            // The callback owns a share of this holder, so it has somewhere valid to write even if
            // the routine itself is gone by then.
            auto created = std::make_shared<Engine::Ref<Engine::GameObject>>();
            co_await OrvCore::BattleBGODBManager::Instance()->LoadCommonTrackAssetCo(
                assetName, [created](Engine::GameObject* instance) { created->Reset(instance); });
            Engine::GameObject* object = created->Get();
            if (!object) {
                LogDataError("the common track objects have no \"" + assetName +
                             "\"; its placeholder stays empty");
                continue;
            }
            // The placeholder vanished during loading. The new object has no place to go, so it is
            // destroyed instead of being left loose in the scene.
            if (!child) {
                Engine::Object::Destroy(object);
                continue;
            }
            // The object becomes the placeholder's sibling. The parent comes first, since changing
            // it afterwards would shift the world pose; and as both share that parent, the local
            // scale can be copied as it is.
            object->transform()->SetParent(child->parent(), false);
            object->transform()->SetPosition(child->position());
            object->transform()->SetRotation(child->rotation());
            object->transform()->SetLocalScale(child->localScale());
            // Must follow the placing, because a steering target's distance is worked out from the
            // object's position.
            FinalizeTrackObject(object);
        }
    }
    // Told once the walk is over, when every steering target found has been registered.
    if (RacingGameTrackEventHandler::HasInstance()) {
        RacingGameTrackEventHandler::Instance()->OnCommonObjectsPopulated(travelDirection_);
    }
    if (onFinished) {
        onFinished();
    }
}

// The first matching kind wins, so an object with a CoinPickup is not also treated as a pad or
// slick. Repeating the call does not add a second executor, but it does count a coin again.
void RacingGameTrack::FinalizeTrackObject(Engine::GameObject* trackObj) {
    if (!trackObj) {
        return;
    }
    if (trackObj->GetComponent<CoinPickup>()) {
        trackObj->GetOrAddComponent<CoinPickupExecutor>();
        ++totalCoinPickups_;
    } else if (trackObj->GetComponent<TurboPad>()) {
        SetupSteeringTarget(trackObj->GetOrAddComponent<TurboPadExecutor>());
    } else if (trackObj->GetComponent<OilSlick>()) {
        SetupSteeringTarget(trackObj->GetOrAddComponent<OilSlickExecutor>());
    }
}

void RacingGameTrack::SetupSteeringTarget(ISteeringTarget* target) {
    if (!target) {
        return;
    }
    float distance = 0, sideOffset = 0;
    GetDistanceFromStartAndSideOffset(target->transform()->position(), distance, sideOffset, false);
    // Distance and offset are stored before registering, so the handler never receives a target
    // without them.
    target->SetCalculatedTrackDistance(distance);
    target->SetTrackSideOffset(sideOffset);
    if (RacingGameTrackEventHandler::HasInstance()) {
        RacingGameTrackEventHandler::Instance()->RegisterSteeringTarget(target);
    }
}

void RacingGameTrack::DestroyTrackObject() {
    if (trackObject_) {
        Engine::Object::Destroy(trackObject_->gameObject());
    }
    trackObject_.Reset();
    spline.Reset();
    splineVertices.clear();
    // A new id makes each kept CurveMemo fail its comparison, so no kart follows a pointer into
    // the list emptied on the next line.
    curveListId_ = NewCurveListId();
    curveList.clear();
    splineLength_ = trackLength_ = 0;
    totalCoinPickups_ = 0;
}

// ---- queries -----------------------------------------------------------------------------------------

bool RacingGameTrack::CheckSpline() const {
    if (splineVertices.empty()) {
        Engine::Debug::LogError(kSplineNotReady);
        return false;
    }
    return true;
}

// On a loop of 1000, a race starting at 900 is at 1150, so 150, after 250 forward; a backward one
// from 100 is at -150, so 850. On an open track the result is not limited and may lie beyond
// either end.
float RacingGameTrack::GetActualDistanceOnTrack(float distanceFromStart) const {
    float d = trackStartPos + float(travelDirection_) * distanceFromStart;
    if (Loops() && splineLength_ > 0) {
        d -= std::floor(d / splineLength_) * splineLength_;
        // A tiny negative distance plus the spline length can round to exactly that length, which
        // is the same place as 0.
        if (d >= splineLength_ || d < 0) {
            d = 0; // rounding at the seam
        }
    }
    return d;
}

Vector3 RacingGameTrack::GetTrackPosition(float distanceFromStart, bool finished) const {
    return CheckSpline() ? GetTrackPosition(splineVertices, distanceFromStart, finished) : Vector3::zero();
}

Vector3 RacingGameTrack::GetTrackNormal(float distanceFromStart) const {
    return CheckSpline() ? OrvSplineHelper::GetSplineNormal(splineVertices, distanceFromStart)
                         : Vector3::zero();
}

Vector3 RacingGameTrack::GetTrackTangent(float distanceFromStart) const {
    return CheckSpline() ? GetTrackTangent(splineVertices, distanceFromStart) : Vector3::zero();
}

void RacingGameTrack::GetTrackPositionNormalAndTangent(float distanceFromStart, bool finished,
                                                       Vector3& position, Vector3& normal,
                                                       Vector3& tangent) const {
    if (!CheckSpline()) {
        position = Vector3::zero();
        normal = Vector3::up();
        tangent = Vector3::forward();
        return;
    }
    position = GetTrackPosition(splineVertices, distanceFromStart, finished);
    tangent = GetTrackTangent(splineVertices, distanceFromStart);
    // Lies level and points across the road: a tangent of (0, 0, 1) gives (-1, 0, 0), the left
    // side.
    normal = Vector3::Cross(tangent, Vector3::up());
}

Vector3 RacingGameTrack::GetTrackPosition(const OrvSplineHelper::SplineVertices& vertices,
                                          float distanceFromStart, bool finished) {
    return OrvSplineHelper::GetSplinePoint(vertices, distanceFromStart, finished);
}

Vector3 RacingGameTrack::GetTrackTangent(const OrvSplineHelper::SplineVertices& vertices,
                                         float distanceFromStart) {
    return OrvSplineHelper::GetSplineTangent(vertices, distanceFromStart);
}

float RacingGameTrack::GetDistanceFromStart(Vector3 p, bool finished) const {
    return CheckSpline() ? GetDistanceFromStart(splineVertices, p, finished) : 0.0f;
}

// Gives 0 when no closest point is found, which a caller cannot tell from the start of the spline.
float RacingGameTrack::GetDistanceFromStart(const OrvSplineHelper::SplineVertices& vertices, Vector3 p,
                                            bool extendPastEnd) {
    float distance = 0;
    return OrvSplineHelper::GetClosestPointOnSpline(p, distance, vertices, extendPastEnd) ? distance : 0.0f;
}

void RacingGameTrack::GetDistanceFromStartAndSideOffset(Vector3 p, float& distance, float& sideOffset,
                                                        bool finished) const {
    distance = 0;
    sideOffset = 0;
    if (!CheckSpline()) {
        return;
    }
    const auto c = OrvSplineHelper::GetClosestPointOnSpline(p, distance, splineVertices, finished);
    if (!c) {
        return;
    }
    sideOffset = (*c - p).magnitude();
    // The vector runs from the point to the road's centre. On a road along +z with its normal at
    // (-1, 0, 0), a point 2 to the left has a vector of (2, 0, 0); the product is -2, so the
    // offset becomes -2.
    if (Vector3::Dot(OrvSplineHelper::GetSplineNormal(splineVertices, distance), *c - p) < 0) {
        sideOffset = -sideOffset;
    }
}

void RacingGameTrack::GetStartAndEndPoints(Vector3& startPoint, Engine::Quaternion& startRotation,
                                           Vector3& endPoint, Engine::Quaternion& endRotation) const {
    if (!CheckSpline()) {
        startPoint = endPoint = Vector3::zero();
        startRotation = endRotation = Engine::Quaternion::identity();
        return;
    }
    startPoint = GetTrackPosition(splineVertices, trackStartPos, false);
    endPoint = GetTrackPosition(splineVertices, trackEndPos, false);
    // Both rotations look along the spline's normal, so they face across the road and not down it.
    startRotation =
        Engine::Quaternion::LookRotation(OrvSplineHelper::GetSplineNormal(splineVertices, trackStartPos));
    endRotation =
        Engine::Quaternion::LookRotation(OrvSplineHelper::GetSplineNormal(splineVertices, trackEndPos));
}

std::optional<RacingGameTrack::CurveInfo> RacingGameTrack::GetCurrentOrNextCurve(float d) const {
    // Hands out a copy, which outlives a rebuild of the list; the pointer versions do not.
    if (const CurveInfo* curve = FindCurrentOrNextCurve(d)) {
        return *curve;
    }
    return std::nullopt;
}

const RacingGameTrack::CurveInfo* RacingGameTrack::FindCurrentOrNextCurve(float d) const {
    return FindCurve(d, nullptr);
}

// With curves at 100 to 140 and 300 to 350 on a forward loop of 1000, d = 120 finds the first, and
// d = 140 the second, as the end is exclusive. From 400 the first pass finds none; the second sees
// the first curve at 1100 and returns it, holding until 1140. The curve returned keeps its
// unshifted start of 100, so the caller must allow for the lap.
const RacingGameTrack::CurveInfo* RacingGameTrack::FindCurve(float d, float* holdsUntil) const {
    const int passes = Loops() ? 2 : 1;
    for (int k = 0; k < passes; ++k) {
        // The second pass looks one lap further on in the direction of travel: a lap added
        // ahead of a backward race would lie behind it, and past the seam nothing would be found.
        const float shift = float(k) * splineLength_ * float(travelDirection_);
        for (const CurveInfo& curve : curveList) {
            const float start = curve.startDistance + shift, end = start + curve.curveLength;
            const bool inside = start <= d && d < end;
            const bool ahead = travelDirection_ == 1 ? start > d : start < d;
            if (inside || ahead) {
                if (holdsUntil) {
                    *holdsUntil = travelDirection_ == 1 ? end : start;
                }
                return &curve;
            }
            if (k == 1) {
                break;
            }
        }
    }
    return nullptr;
}

// The curves before the one found were turned away for lying wholly behind d, so they are turned
// away further on too; the one found stays ahead or under the kart until its end going forward,
// ahead until its start going backward. The loop's second pass likewise.
const RacingGameTrack::CurveInfo* RacingGameTrack::FindCurrentOrNextCurve(float d, CurveMemo& memo) const {
    const bool loops = Loops();
    // Everything the search depends on besides d must be unchanged. The list id also covers a
    // different track that happens to sit at the same address.
    const bool same = memo.owner == this && memo.made == curveListId_ && memo.loops == loops &&
                      memo.travelDirection == travelDirection_ &&
                      std::bit_cast<std::uint32_t>(memo.splineLength) == std::bit_cast<std::uint32_t>(splineLength_);
    if (same && (travelDirection_ == 1 ? memo.from <= d && d < memo.to : memo.to < d && d <= memo.from)) {
        return memo.curve;
    }
    // Made void before searching, so that a search without a result leaves nothing to be reused.
    memo.owner = nullptr;
    float holdsUntil = 0;
    const CurveInfo* found = FindCurve(d, &holdsUntil);
    if (found && !std::isnan(d)) {
        memo = {this, curveListId_, loops, splineLength_, travelDirection_, d, holdsUntil, found};
    }
    return found;
}

// On a track without colliders the direction plays no part: the hit is the spot at height 0
// directly below or above pos, and the result is always true. With colliders a ray can miss, so
// callers must check the result.
bool RacingGameTrack::Raycast(Vector3 pos, Vector3 dir, Engine::RayHit& hit) const {
    if (hasColliders_) {
        return Engine::Physics::CastRay(pos, dir, Engine::Physics::kUnlimited, gTrackCollisionMask,
                                        Engine::TriggerFilter::Ignore, hit);
    }
    hit = Engine::RayHit{};
    hit.point = {pos.x, 0, pos.z};
    hit.normal = Vector3::up();
    return true;
}

} // namespace ZUProto
