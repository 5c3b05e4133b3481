// The race scene's track event handler: when a track loads it turns the chosen variant's markers
// into executors standing on the spline, pairs the curve marks into curves, and then fires every
// trigger a kart passes and answers the karts' look-ahead questions (the next jump, turbo gate,
// camera cut, curve and steering target).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "modes/racing/track/TrackTriggers.h"

namespace ZUProto {

class RacingGameTrack;
class RacingGameVehicle;

class RacingGameTrackEventHandler : public OrvCore::Singleton<RacingGameTrackEventHandler> {
public:
    using RaceDirection = ZUProto::RaceDirection;

    // Two curve marks in the order of travel: on a backward race Start is the larger distance.
    struct TrackCurve {
        float Start = 0;
        float End = 0;
        bool LinkedToPreviousCurve = false;
        float Length() const { return End - Start; }
        bool operator==(const TrackCurve&) const = default;
    };

    struct TrackLoadResult {
        // Spline distances of the start and finish lines; -1 without such a marker.
        float overrideStartPos = -1;
        float overrideEndPos = -1;
        int passesBeforeFinish = 0;
        int travelDirection = 1;
    };

    TrackCameraControl* ActiveCameraControl() const { return activeCameraControl_.Get(); }
    int TotalTurboBoosts() const { return totalTurboBoosts_; }
    const std::vector<Engine::Ref<TrackTriggerExecutorBase>>& RegisteredTriggers() const {
        return mRegisteredTriggers;
    }
    const std::vector<TrackCurve>& Curves() const { return mCurves; }

    // Registers the markers of the variant startEndID (empty for none) of a loaded track, in the
    // order the steps of the load give; the track's name opens every data error it logs.
    TrackLoadResult OnTrackLoaded(RacingGameTrack* track, const std::string& startEndID,
                                  const OrvSpline* activeAltSpline);
    void OnCommonObjectsPopulated(int travelDirection);
    void RegisterSteeringTarget(ISteeringTarget* target);

    // Fires every trigger the kart crossed going from lastDistance to distance (spline distances):
    // last < T <= d on a forward race, last > T >= d on a backward one.
    void OnVehicleDistanceUpdated(RacingGameVehicle* car, float distance, float lastDistance);

    // What a kart keeps of its last look-ahead question, to be answered again without the search
    // while its distance stays in the stretch where none of the answer's comparisons turns out
    // otherwise (karts move a little each step). A track load forgets it.
    struct LookAheadMemo {
        const RacingGameTrackEventHandler* owner = nullptr;
        std::uint64_t loads = 0; // the load it was kept for
        bool loops = false;
        float splineLength = 0;
        int travelDirection = 0;
        // The stretch: [from, to) on a forward race, (to, from] on a backward one.
        float from = 0, to = 0;
        // The trigger found, and its life (a plain handle: a copy of the kart keeps this one).
        TrackTriggerExecutorBase* trigger = nullptr;
        std::weak_ptr<Engine::LifeState> triggerLife;
        std::optional<TrackCurve> current, next;
    };

    TrackTriggerExecutorBase* GetNextJumpLaunchTrigger(float trackDistance) const;
    TrackTriggerExecutorBase* GetNextTurboChargeTrigger(float trackDistance) const;
    // The same answer, kept in memo for the distances just beyond.
    TrackTriggerExecutorBase* GetNextTurboChargeTrigger(float trackDistance, LookAheadMemo& memo) const;
    // (next camera trigger's distance - trackDistance) x travel direction; -1 without one.
    float GetDistanceToNextCameraTrigger(float trackDistance) const;
    // The next executor of kind T ahead of trackDistance; on a loop track the first one again past
    // the last.
    template <class T> T* GetNextTriggerOfType(float trackDistance) const {
        // The kind of each trigger comes from its object's memory of its components' types,
        // which runs no cast once it has answered.
        TrackTriggerExecutorBase* found = NextTrigger(trackDistance, &IsOfKind<T>);
        return found ? found->gameObject()->ComponentAs<T>(found) : nullptr;
    }
    // Whether the executor is of kind T.
    template <class T> static bool IsOfKind(const TrackTriggerExecutorBase& e) {
        return e.gameObject() && e.gameObject()->ComponentAs<T>(&e) != nullptr;
    }
    void GetCurrentAndNextCurve(float trackDistance, std::optional<TrackCurve>& current,
                                std::optional<TrackCurve>& next) const;
    // The same answer, kept in memo for the stretch of distances where it stays the same.
    void GetCurrentAndNextCurve(float trackDistance, std::optional<TrackCurve>& current,
                                std::optional<TrackCurve>& next, LookAheadMemo& memo) const;
    ISteeringTarget* GetNextSteeringTarget(float trackDistance) const;

    int TravelDirection() const { return travelDirection_; }

protected:
    std::vector<Engine::Ref<TrackTriggerExecutorBase>> mRegisteredTriggers;
    // The triggers' distances as the list had them once sorted, and whether they run the way the
    // karts go with none missing: a kart's step then looks only at those it can have crossed.
    std::vector<float> mTriggerDistances;
    bool mTriggersInOrder = false;
    std::vector<TrackCurve> mCurves;
    struct SteeringTargetEntry {
        Engine::Ref<Engine::Component> owner; // the target's own component, for its liveness
        ISteeringTarget* target = nullptr;
    };
    std::vector<SteeringTargetEntry> mSteeringTargets;

private:
    // The first of the kind ahead; accepted, when given, the distance it was accepted against
    // (its own, shifted a lap on the loop's second pass).
    TrackTriggerExecutorBase* NextTrigger(float trackDistance, bool (*isKind)(const TrackTriggerExecutorBase&),
                                          float* accepted = nullptr) const;
    // Whether memo was kept by this handler for the track as it is now, and trackDistance lies in its
    // stretch.
    bool MemoHolds(const LookAheadMemo& memo, float trackDistance) const;
    // The curve search; with below and above, also the nearest distances on either side at which
    // one of its tests turns out otherwise (the answer holds in between).
    void FindCurves(float trackDistance, std::optional<TrackCurve>& current, std::optional<TrackCurve>& next,
                    float* below, float* above) const;
    void KeepMemo(LookAheadMemo& memo, float from, float to) const;
    bool Loops() const;
    float SplineLength() const;
    void PairCurves(const std::string& trackName);

    Engine::Ref<TrackCameraControl> activeCameraControl_;
    Engine::Ref<RacingGameTrack> track_;
    int totalTurboBoosts_ = 0;
    int travelDirection_ = 1;
    // Names the registered triggers and curves as they are now, among every load of every handler
    // (see LookAheadMemo).
    static std::uint64_t NewLoadId();
    std::uint64_t loadId_ = NewLoadId();
};

} // namespace ZUProto
