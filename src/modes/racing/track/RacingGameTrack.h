// The race scene's track: it takes a loaded track object, picks the variant a quest asks for
// (difficulty, alternative spline section, start and finish), builds the spline samples, finds
// the road's curves, places the props, the common track objects and the pickups, and answers
// every question about the road while the race runs. Distances given to the queries are spline
// distances (GetActualDistanceOnTrack turns a kart's race distance into one).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Transform.h"
#include "modes/racing/track/OrvSpline.h"

struct QuestTrackColumns;

namespace ZUProto {

class ISteeringTarget;

// A track that cannot be raced: the message begins "DATA ERROR: track <name>: ".
class TrackDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// On the root of every track object.
class RacingGameTrackReferences : public Engine::Behaviour {
public:
    // Holds the main OrvSpline.
    Engine::Ref<Engine::GameObject> splineParent;
    // Each holds an alternative OrvSpline.
    std::vector<Engine::Ref<Engine::GameObject>> alternateSplineParents;
    Engine::Ref<Engine::GameObject> collisionParent;
    // Raised to the scene settings' minimum at load.
    float laneWidth = 0;
    // A closed circuit on which laps are driven.
    bool loop = false;
    std::string testStartEndID;
    int testDifficulty = 0;
    std::string testAltSpline;
    // Holds the prop placeholders.
    Engine::Ref<Engine::GameObject> propNodesParent;
    Engine::Ref<Engine::GameObject> goalNodeParent;
    // The loaded prop set.
    Engine::Ref<Engine::GameObject> propCollection;
    Engine::Ref<Engine::GameObject> trackDisplaySequence;
    Engine::Ref<Engine::GameObject> trackSpecificParticle;
};

// Its object is active only on the listed difficulties.
class TrackObjectDifficulty : public Engine::Behaviour {
public:
    std::vector<int> Difficulties;
};

// Its object is active only when the quest's alternative spline id is this one.
class TrackObjectAltSpline : public Engine::Behaviour {
public:
    std::string RequiredSplineID;
};

class RacingGameTrack : public Engine::Behaviour {
public:
    static constexpr const char* TrackObjectNodePrefix = "_NODE_";
    static constexpr float MIN_START_CURVE_ANGLE = 7.0f;
    static constexpr float MAX_END_CURVE_ANGLE = 3.0f;
    static constexpr float CURVE_SAMPLING_DISTANCE = 10.0f;
    static constexpr float MAX_DELTA_CURVE_YAW = 111.0f;

    struct CurveInfo {
        std::string name;
        float startDistance = 0;
        float curveLength = 0;
        // +1 when the road bends right for a kart driving towards increasing distance, -1 left,
        // 0 for a curve left open at the end of the road.
        int curveDir = 0;
        float endDistance() const { return startDistance + curveLength; }
    };

    // The mask of the layers "Default" and "BattleSceneAssets", shared by all tracks.
    static int TrackCollisionMask();

    // The race distance from the start line to the finish in the direction of travel (a spline
    // length on when that runs backwards over the seam), plus a spline length per pass.
    static float TrackLength(float start, float finish, int travelDirection, float splineLength, int passes);
    // The charge one turbo-recharge gate gives: the quest's total (a hair more, so that the gates
    // together reach it despite rounding) over the gates; 0 without gates.
    static float TurboBoostPerTrigger(float turboTotal, int gates);

    void Awake() override;

    // ---- the loaded state ----
    float trackLength() const { return trackLength_; }
    float splineLength() const { return splineLength_; }
    bool hasColliders() const { return hasColliders_; }
    RacingGameTrackReferences* TrackObject() const { return trackObject_.Get(); }
    float laneWidth() const;
    int travelDirection() const { return travelDirection_; }
    float turboBoostPerTrigger() const { return turboBoostPerTrigger_; }
    float questStatThreshold() const { return questStatThreshold_; }
    const OrvSpline* GetSpline() const { return spline.Get(); }
    int TotalCoinPickups() const { return totalCoinPickups_; }
    bool Loops() const;
    const OrvSplineHelper::SplineVertices& SplineVertices() const { return splineVertices; }
    const std::vector<CurveInfo>& CurveList() const { return curveList; }
    float TrackStartPos() const { return trackStartPos; }
    float TrackEndPos() const { return trackEndPos; }
    // The loaded track object's name without "(Clone)", for messages.
    std::string TrackName() const;

    // ---- set-up ----
    // Sets the track up for a quest's track columns (none: difficulty 1, one turbo's charge, the
    // plain variant), registers its triggers and starts placing its props. A track that cannot be
    // raced raises TrackDataError; what has a fallback is logged as a data error naming the track.
    void Init(RacingGameTrackReferences* refs, const QuestTrackColumns* quest);
    // Frame-sliced: one prop source per frame.
    Engine::Routine PopulatePropsCo(RacingGameTrackReferences* refs, std::function<void()> doneCallback);
    // Frame-sliced: places a common track object at every "_NODE_" placeholder, then sorts the
    // steering targets and calls onFinished.
    Engine::Routine PopulateCommonTrackObjects(std::function<void()> onFinished);
    void ApplyDifficultyToTrackObjects(int difficulty);
    void ApplySplineIDToTrackObjects(const std::string& splineID);
    // Builds the samples and the curve list; the chosen alternative spline, or none.
    const OrvSpline* InitSpline(const std::string& altSplineID);
    // Attaches a placed pickup's behaviour.
    void FinalizeTrackObject(Engine::GameObject* trackObj);
    void SetupSteeringTarget(ISteeringTarget* target);
    void DestroyTrackObject();

    // ---- queries ----
    float GetActualDistanceOnTrack(float distanceFromStart) const;
    Engine::Vector3 GetTrackPosition(float distanceFromStart, bool finished) const;
    Engine::Vector3 GetTrackNormal(float distanceFromStart) const;
    Engine::Vector3 GetTrackTangent(float distanceFromStart) const;
    void GetTrackPositionNormalAndTangent(float distanceFromStart, bool finished, Engine::Vector3& position,
                                          Engine::Vector3& normal, Engine::Vector3& tangent) const;
    static Engine::Vector3 GetTrackPosition(const OrvSplineHelper::SplineVertices& vertices,
                                            float distanceFromStart, bool finished);
    static Engine::Vector3 GetTrackTangent(const OrvSplineHelper::SplineVertices& vertices,
                                           float distanceFromStart);
    float GetDistanceFromStart(Engine::Vector3 p, bool finished) const;
    static float GetDistanceFromStart(const OrvSplineHelper::SplineVertices& vertices, Engine::Vector3 p,
                                      bool extendPastEnd);
    // The side offset is negative on the left of the road (the normal's side).
    void GetDistanceFromStartAndSideOffset(Engine::Vector3 p, float& distance, float& sideOffset,
                                           bool finished) const;
    void GetStartAndEndPoints(Engine::Vector3& startPoint, Engine::Quaternion& startRotation,
                              Engine::Vector3& endPoint, Engine::Quaternion& endRotation) const;
    std::optional<CurveInfo> GetCurrentOrNextCurve(float d) const;
    // The same curve in the track's list, without a copy; null for none.
    const CurveInfo* FindCurrentOrNextCurve(float d) const;
    // What a kart keeps of its last FindCurrentOrNextCurve, to be answered again without the search
    // while its distance stays where the answer cannot change.
    struct CurveMemo {
        const RacingGameTrack* owner = nullptr;
        std::uint64_t made = 0; // the curve list it was kept for
        bool loops = false;
        float splineLength = 0;
        int travelDirection = 0;
        // The stretch: [from, to) on a forward race, (to, from] on a backward one.
        float from = 0, to = 0;
        const CurveInfo* curve = nullptr;
    };
    const CurveInfo* FindCurrentOrNextCurve(float d, CurveMemo& memo) const;
    // Against the track's collision layers, ignoring triggers; a track without colliders is flat
    // ground at height 0.
    bool Raycast(Engine::Vector3 pos, Engine::Vector3 dir, Engine::RayHit& hit) const;

protected:
    Engine::Ref<OrvSpline> spline;
    OrvSplineHelper::SplineVertices splineVertices;
    std::vector<CurveInfo> curveList;
    float trackStartPos = 0;
    float trackEndPos = 0;

private:
    void BuildCurveList();
    // FindCurrentOrNextCurve; with holdsUntil, also where the answer stops holding (see the memo).
    const CurveInfo* FindCurve(float d, float* holdsUntil) const;
    // False, with the error logged, while there are no samples.
    bool CheckSpline() const;
    void LogDataError(const std::string& what) const;
    [[noreturn]] void ThrowDataError(const std::string& what) const;
    const OrvSpline* FindAltSpline(const std::string& altSplineID) const;

    Engine::Ref<RacingGameTrackReferences> trackObject_;
    float trackLength_ = 0;
    float splineLength_ = 0;
    bool hasColliders_ = false;
    int travelDirection_ = 1;
    float turboBoostPerTrigger_ = 0;
    float questStatThreshold_ = 0;
    int totalCoinPickups_ = 0;
    // Names the curve list as it is now, among every list of every track (see CurveMemo).
    static std::uint64_t NewCurveListId();
    std::uint64_t curveListId_ = NewCurveListId();
};

} // namespace ZUProto
