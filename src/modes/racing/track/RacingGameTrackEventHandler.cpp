/*
 * Turns a loaded track's markers into trigger executors sorted in the order karts meet them, then
 * answers distance questions from that list. OnTrackLoaded comes first: it settles the travel
 * direction, sorts the executors, copies their distances into a parallel array and pairs the curve
 * marks. It also clears the steering targets, so these are registered after it and then sorted by
 * OnCommonObjectsPopulated. From then on OnVehicleDistanceUpdated fires what lies between two
 * distances, while the look-ahead queries walk the same lists, with a second pass one lap on when
 * the track loops. Look-ahead answers can be kept in a memo owned by the caller, which loadId_
 * ties to a single load.
 */
#include "modes/racing/track/RacingGameTrackEventHandler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/track/RacingGameTrack.h"

namespace ZUProto {

namespace {

// The executor of the kind the marker asks for, made once per marker (a second load reuses it).
template <class E> TrackTriggerExecutorBase* ExecutorOn(TrackTriggerBase& marker) {
    Engine::GameObject* go = marker.gameObject();
    if (E* existing = go->GetComponent<E>()) {
        return existing;
    }
    return go->AddComponent<E>();
}

// Handlers made and track loads, of any handler: a kart's kept look-ahead answers belong to one.
std::uint64_t gTrackLoads = 0;

} // namespace

// Increments before returning, so the first id is 1 and the 0 a fresh memo starts with matches no
// load.
std::uint64_t RacingGameTrackEventHandler::NewLoadId() {
    return ++gTrackLoads;
}

RacingGameTrackEventHandler::TrackLoadResult
RacingGameTrackEventHandler::OnTrackLoaded(RacingGameTrack* track, const std::string& startEndID,
                                           const OrvSpline* activeAltSpline) {
    // Taken before the early return below, so that memos from the previous load stop holding even
    // when this load registers nothing.
    loadId_ = NewLoadId();
    TrackLoadResult result;
    totalTurboBoosts_ = 0;
    mRegisteredTriggers.clear();
    mTriggerDistances.clear();
    mTriggersInOrder = false;
    mCurves.clear();
    mSteeringTargets.clear();
    activeCameraControl_.Reset();
    track_.Reset(track);
    RacingGameTrackReferences* refs = track ? track->TrackObject() : nullptr;
    // Without a track object the result keeps its defaults: both positions -1, no extra passes,
    // direction 1.
    if (!refs) {
        return result;
    }
    const std::string trackName = track->TrackName();
    Engine::GameObject* root = refs->gameObject();

    // The start line of the variant, and the group of markers it belongs to.
    std::vector<TrackTriggerBase*> used = root->GetComponentsInChildren<TrackTriggerBase>();
    TrackStartTrigger* start = nullptr;
    for (TrackTriggerBase* marker : used) {
        auto* s = dynamic_cast<TrackStartTrigger*>(marker);
        if (s && s->ID == startEndID) {
            start = s;
            break;
        }
    }
    TrackTriggersParent* group = nullptr;
    if (start) {
        result.overrideStartPos = track->GetDistanceFromStart(start->Placement()->position(), false);
        group = start->GetComponentInParent<TrackTriggersParent>();
    } else {
        Engine::Debug::LogError("DATA ERROR: track " + trackName + ": no start marker for the variant \"" +
                                startEndID + "\"; the race starts at the spline's start");
    }
    // With a group, only the markers beneath it count from here on; markers of other groups get no
    // executor and are not switched off either. Without one, the whole track's markers stay in use
    // and the direction stays 1 for now.
    if (group) {
        result.travelDirection = group->RaceDirection == RaceDirection::Backward ? -1 : 1;
        used = group->GetComponentsInChildren<TrackTriggerBase>();
    }
    activeCameraControl_.Reset(
        (group ? group->gameObject() : root)->GetComponentInChildren<TrackCameraControl>());

    // Searches the narrowed list, so the finish has to sit in the same group as the start. The
    // first marker with the ID wins.
    for (TrackTriggerBase* marker : used) {
        auto* finish = dynamic_cast<TrackEndTrigger*>(marker);
        if (finish && finish->ID == startEndID) {
            result.overrideEndPos = track->GetDistanceFromStart(finish->Placement()->position(), false);
            result.passesBeforeFinish = finish->PassesBeforeFinish;
            break;
        }
    }
    // The exact float comparison works because -1 is the untouched default, not a computed value.
    if (result.overrideEndPos == -1) {
        Engine::Debug::LogError("DATA ERROR: track " + trackName + ": no finish marker for the variant \"" +
                                startEndID + "\"; the race ends at the spline's end");
    }

    const OrvSpline* main = track->GetSpline();
    float linkStart = 0, linkEnd = 0;
    // The stretch of the main spline that the alternative replaces. If either spline is null both
    // ends stay 0, which does no harm because the replaced test below cannot be true then.
    if (activeAltSpline && main) {
        const auto nodes = main->NodePositions();
        linkStart = OrvSplineHelper::GetDistanceOfNode(nodes, activeAltSpline->LinkupStart);
        linkEnd = OrvSplineHelper::GetDistanceOfNode(nodes, activeAltSpline->LinkupEnd);
    }

    for (TrackTriggerBase* marker : used) {
        const OrvSpline* attached = marker->AttachedToSpline.Get();
        const float d = track->GetDistanceFromStart(marker->Placement()->position(), false);
        // A marker attached to no spline passes both tests and stays in use. With a link-up from
        // 200 to 350, main-spline markers at 200, 250 and 350 are switched off, since both ends
        // are included, and one at 351 stays.
        const bool otherSection = attached && attached != main && attached != activeAltSpline;
        const bool replaced =
            activeAltSpline && attached && attached == main && d >= linkStart && d <= linkEnd;
        if (otherSection || replaced) {
            marker->gameObject()->SetActive(false);
            continue;
        }
        TrackTriggerExecutorBase* executor = nullptr;
        // The first cast that succeeds decides the kind. A marker class derived from another one
        // listed here would have to be tested before its base, or it would get the base's
        // executor.
        if (dynamic_cast<CameraTrigger*>(marker)) {
            executor = ExecutorOn<CameraTriggerExecutor>(*marker);
        } else if (dynamic_cast<JumpLaunchTrigger*>(marker)) {
            executor = ExecutorOn<JumpLaunchTriggerExecutor>(*marker);
        } else if (dynamic_cast<CurveStartTrigger*>(marker)) {
            executor = ExecutorOn<CurveStartTriggerExecutor>(*marker);
        } else if (dynamic_cast<CurveEndTrigger*>(marker)) {
            executor = ExecutorOn<CurveEndTriggerExecutor>(*marker);
        } else if (dynamic_cast<LaunchTrigger*>(marker)) {
            executor = ExecutorOn<LaunchTriggerExecutor>(*marker);
        } else if (dynamic_cast<TutorialTrigger*>(marker)) {
            executor = ExecutorOn<TutorialTriggerExecutor>(*marker);
        } else if (dynamic_cast<TurboRechargeTrigger*>(marker)) {
            executor = ExecutorOn<TurboRechargeTriggerExecutor>(*marker);
            // Counted after the filter above, so gates on sections not being driven are left out
            // of the total.
            ++totalTurboBoosts_;
        } else if (!dynamic_cast<TrackStartTrigger*>(marker) && !dynamic_cast<TrackEndTrigger*>(marker)) {
            // A marker of no known kind has no behaviour to run: the track is not raceable as built.
            throw TrackDataError("DATA ERROR: track " + trackName + ": the marker \"" +
                                 marker->gameObject()->name + "\" is of no trigger kind (not implemented)");
        }
        // Start and finish markers arrive here with no executor: they only supply positions, which
        // were read above.
        if (executor) {
            // Has to precede the sort, which reads each executor's calculated distance.
            executor->SetTrackPosition(track, d);
            mRegisteredTriggers.emplace_back(executor);
        }
    }

    // On an open track the order of the two lines decides the direction and overrides the group's
    // setting: a start at 900 and a finish at 100 give -1. If either line is missing the direction
    // is 1.
    if (!track->Loops()) {
        const bool open = result.overrideStartPos == -1 || result.overrideEndPos == -1;
        result.travelDirection = open || result.overrideEndPos >= result.overrideStartPos ? 1 : -1;
        if (result.passesBeforeFinish > 0) {
            Engine::Debug::LogWarning("More than 1 lap specified on non-looping track");
            result.passesBeforeFinish = 0;
        }
    }
    // Set before the sort because the sort order, the crossing test and the look-ahead queries
    // must all agree on one direction.
    travelDirection_ = result.travelDirection;

    const bool forward = travelDirection_ == 1;
    // The stable sort keeps triggers at equal distances in the order their markers were found,
    // which is then also the order they fire in.
    std::stable_sort(mRegisteredTriggers.begin(), mRegisteredTriggers.end(),
                     [forward](const auto& a, const auto& b) {
                         return forward ? a->CalculatedTrackDistance() < b->CalculatedTrackDistance()
                                        : a->CalculatedTrackDistance() > b->CalculatedTrackDistance();
                     });
    mTriggersInOrder = true;
    // Checks what the binary search in OnVehicleDistanceUpdated relies on. A missing executor, a
    // non-finite distance or a pair out of order clears the flag for good, and the handler then
    // tests every trigger instead. A missing executor still pushes 0, so that both lists share the
    // same indices.
    for (const auto& ref : mRegisteredTriggers) {
        const TrackTriggerExecutorBase* e = ref.Get();
        const float t = e ? e->CalculatedTrackDistance() : 0.0f;
        mTriggersInOrder = mTriggersInOrder && e && std::isfinite(t) &&
                           (mTriggerDistances.empty() || (forward ? mTriggerDistances.back() <= t
                                                                  : mTriggerDistances.back() >= t));
        mTriggerDistances.push_back(t);
    }
    // Pairing walks the list in order of travel, so it can only follow the sort.
    PairCurves(trackName);
    return result;
}

// Walks the sorted triggers with at most one start open at a time. A start met while another is
// open closes that curve at its own distance and opens a linked one: starts at 100 and 150 with an
// end at 200 give 100 to 150, not linked, and 150 to 200, linked.
void RacingGameTrackEventHandler::PairCurves(const std::string& trackName) {
    std::optional<float> open;
    bool linked = false;
    for (const auto& ref : mRegisteredTriggers) {
        const TrackTriggerExecutorBase* e = ref.Get();
        if (!e) {
            continue;
        }
        const float d = e->CalculatedTrackDistance();
        if (dynamic_cast<const CurveStartTriggerExecutor*>(e)) {
            if (open) {
                mCurves.push_back({*open, d, linked});
                linked = true;
            }
            open = d;
        } else if (dynamic_cast<const CurveEndTriggerExecutor*>(e)) {
            if (open) {
                mCurves.push_back({*open, d, linked});
                open.reset();
            } else {
                Engine::Debug::LogWarning(
                    "CurveEndTrigger was found with no corresponding CurveStartTrigger (track " + trackName +
                    ")");
            }
            // An end mark, matched or not, breaks the chain, so the next curve begins unlinked.
            linked = false;
        }
    }
    // A start still open here yields no curve; pairing does not carry on from the end of the list
    // to its beginning.
    if (open) {
        Engine::Debug::LogWarning("Final CurveStartTrigger has no corresponding CurveEndTrigger (track " +
                                  trackName + ")");
    }
}

// Sorts by the direction passed in, not by travelDirection_. The two must agree, because
// GetNextSteeringTarget returns the first target ahead and takes it to be the nearest.
void RacingGameTrackEventHandler::OnCommonObjectsPopulated(int travelDirection) {
    // Dead entries go first, since the sort calls through the raw target pointers.
    std::erase_if(mSteeringTargets, [](const SteeringTargetEntry& e) { return !e.owner; });
    const bool forward = travelDirection == 1;
    std::stable_sort(
        mSteeringTargets.begin(), mSteeringTargets.end(),
        [forward](const SteeringTargetEntry& a, const SteeringTargetEntry& b) {
            return forward ? a.target->CalculatedTrackDistance() < b.target->CalculatedTrackDistance()
                           : a.target->CalculatedTrackDistance() > b.target->CalculatedTrackDistance();
        });
}

// The raw interface pointer says nothing about whether its object still lives, so the component
// behind it is held alongside. A target that is not a component gets an empty owner and is treated
// as dead. Order does not matter here, as sorting comes later.
void RacingGameTrackEventHandler::RegisterSteeringTarget(ISteeringTarget* target) {
    if (target) {
        mSteeringTargets.push_back(
            {Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(target)), target});
    }
}

// The interval excludes its start and includes its end, so back-to-back steps fire a trigger once:
// with one at 100, the step 95 to 100 fires it and the step 100 to 105 does not. Both distances
// are used as given, with no lap shift.
void RacingGameTrackEventHandler::OnVehicleDistanceUpdated(RacingGameVehicle* car, float distance,
                                                           float lastDistance) {
    const bool forward = travelDirection_ == 1;
    // Works by index and fetches the executor anew each time, because running one trigger may
    // destroy another or change the list. For the same reason the loops below read the sizes again
    // on each round.
    auto visit = [&](std::size_t i) {
        TrackTriggerExecutorBase* e = mRegisteredTriggers[i].Get();
        if (!e) {
            return;
        }
        const float t = e->CalculatedTrackDistance();
        if (forward ? lastDistance < t && t <= distance : lastDistance > t && t >= distance) {
            e->ExecuteTrigger(car);
        }
    };
    if (!mTriggersInOrder || mTriggerDistances.size() != mRegisteredTriggers.size()) {
        for (std::size_t i = 0; i < mRegisteredTriggers.size(); ++i) {
            visit(i);
        }
        return;
    }
    // Those crossed lie in one run of the sorted list: from the first past lastDistance to the
    // last not past distance; each is still tested exactly.
    const auto first = std::partition_point(mTriggerDistances.begin(), mTriggerDistances.end(), [&](float t) {
        return forward ? t <= lastDistance : t >= lastDistance;
    });
    // With distances 50, 100, 100 and 180 and a forward step from 60 to 120, the loop starts at
    // index 1, visits both triggers at 100 and stops at 180.
    for (std::size_t i = std::size_t(first - mTriggerDistances.begin());
         i < mRegisteredTriggers.size() && i < mTriggerDistances.size() &&
         (forward ? mTriggerDistances[i] <= distance : mTriggerDistances[i] >= distance);
         ++i) {
        visit(i);
    }
}

// False without a track, where SplineLength gives 0, so the queries then make a single unshifted
// pass.
bool RacingGameTrackEventHandler::Loops() const {
    return track_ && track_->Loops();
}

float RacingGameTrackEventHandler::SplineLength() const {
    return track_ ? track_->splineLength() : 0.0f;
}

// The second pass looks one lap further on in the direction of travel, so that near the end of a
// lap the first entry of the next lap is ahead (on a backward race that lap is a spline length
// down: one added would lie behind the kart).
TrackTriggerExecutorBase*
RacingGameTrackEventHandler::NextTrigger(float trackDistance, bool (*isKind)(const TrackTriggerExecutorBase&),
                                         float* accepted) const {
    const int passes = Loops() ? 2 : 1;
    for (int k = 0; k < passes; ++k) {
        // On a 1000-long loop driven forward, a trigger at 30 seen from 950 is compared as 1030.
        // Driven backward, one at 980 seen from 20 is compared as -20.
        const float shift = float(k) * SplineLength() * float(travelDirection_);
        for (const auto& ref : mRegisteredTriggers) {
            TrackTriggerExecutorBase* e = ref.Get();
            if (!e || !isKind(*e)) {
                continue;
            }
            const float t = e->CalculatedTrackDistance() + shift;
            // Strict on purpose: a trigger exactly at the kart's distance counts as reached,
            // matching the crossing test, which fires at equality.
            if (travelDirection_ == 1 ? trackDistance < t : trackDistance > t) {
                if (accepted) {
                    *accepted = t;
                }
                return e;
            }
            if (k == 1) {
                break; // the second pass tries only the first of the kind
            }
        }
    }
    return nullptr;
}

TrackTriggerExecutorBase* RacingGameTrackEventHandler::GetNextJumpLaunchTrigger(float trackDistance) const {
    return GetNextTriggerOfType<JumpLaunchTriggerExecutor>(trackDistance);
}

TrackTriggerExecutorBase* RacingGameTrackEventHandler::GetNextTurboChargeTrigger(float trackDistance) const {
    return GetNextTriggerOfType<TurboRechargeTriggerExecutor>(trackDistance);
}

// The load id is needed beside the owner pointer, since a new handler could occupy an old one's
// address. The length is compared by its bits because the question is whether it changed at all; a
// NaN length would never equal itself.
bool RacingGameTrackEventHandler::MemoHolds(const LookAheadMemo& memo, float trackDistance) const {
    if (memo.owner != this || memo.loads != loadId_ || memo.travelDirection != travelDirection_ ||
        memo.loops != Loops() ||
        std::bit_cast<std::uint32_t>(memo.splineLength) != std::bit_cast<std::uint32_t>(SplineLength())) {
        return false;
    }
    // The far end is excluded because a gate or curve start at that distance is no longer ahead. A
    // NaN distance fails both forms.
    return travelDirection_ == 1 ? memo.from <= trackDistance && trackDistance < memo.to
                                 : memo.to < trackDistance && trackDistance <= memo.from;
}

// Writes only the conditions under which the memo holds; the caller stores the answer itself. Gate
// and curve queries use the same fields here, so each needs its own memo: in a shared one, the
// stretch kept for one question would vouch for a stale answer to the other.
void RacingGameTrackEventHandler::KeepMemo(LookAheadMemo& memo, float from, float to) const {
    memo.owner = this;
    memo.loads = loadId_;
    memo.loops = Loops();
    memo.splineLength = SplineLength();
    memo.travelDirection = travelDirection_;
    memo.from = from;
    memo.to = to;
}

// The gates before the one found were turned away for lying at or behind trackDistance, so they
// are turned away further on too, and the one found stays ahead up to its own distance: the
// answer holds from trackDistance up to there while that gate lives. The loop's second pass
// likewise (no gate of the first pass was ahead; the first gate a lap on still is).
TrackTriggerExecutorBase* RacingGameTrackEventHandler::GetNextTurboChargeTrigger(float trackDistance,
                                                                                LookAheadMemo& memo) const {
    // The life is checked before the pointer is handed out, as the gate may have been destroyed
    // within the stretch. A gate at 300 first asked for from 120 is reused up to, but not at, 300.
    if (MemoHolds(memo, trackDistance) && !memo.triggerLife.expired()) {
        return memo.trigger;
    }
    float accepted = 0;
    TrackTriggerExecutorBase* found = NextTrigger(trackDistance, &IsOfKind<TurboRechargeTriggerExecutor>, &accepted);
    if (found && !std::isnan(trackDistance)) {
        memo.trigger = found;
        memo.triggerLife = found->Life();
        KeepMemo(memo, trackDistance, accepted);
    } else {
        // Finding nothing is not remembered: the memo is made invalid and the next call searches
        // again.
        memo.owner = nullptr;
    }
    return found ? found->gameObject()->ComponentAs<TurboRechargeTriggerExecutor>(found) : nullptr;
}

float RacingGameTrackEventHandler::GetDistanceToNextCameraTrigger(float trackDistance) const {
    const auto* camera = GetNextTriggerOfType<CameraTriggerExecutor>(trackDistance);
    // Multiplying by the direction makes a trigger ahead on the same lap come out positive either
    // way: driving backward at 500 with a trigger at 400 gives 100.
    return camera ? (camera->CalculatedTrackDistance() - trackDistance) * float(travelDirection_) : -1.0f;
}

void RacingGameTrackEventHandler::GetCurrentAndNextCurve(float trackDistance,
                                                         std::optional<TrackCurve>& current,
                                                         std::optional<TrackCurve>& next) const {
    FindCurves(trackDistance, current, next, nullptr, nullptr);
}

// Every test the search makes compares trackDistance with a curve's start or end (shifted a lap on
// the second pass), so the answer is the same all the way to the nearest of those on either side.
void RacingGameTrackEventHandler::GetCurrentAndNextCurve(float trackDistance,
                                                         std::optional<TrackCurve>& current,
                                                         std::optional<TrackCurve>& next,
                                                         LookAheadMemo& memo) const {
    if (MemoHolds(memo, trackDistance)) {
        current = memo.current;
        next = memo.next;
        return;
    }
    // Infinity stands for no limit on that side. On a track without curves the empty answer
    // therefore holds for every distance until the next load.
    float below = -std::numeric_limits<float>::infinity(), above = std::numeric_limits<float>::infinity();
    FindCurves(trackDistance, current, next, &below, &above);
    // A NaN distance moves neither bound, so keeping this answer would spread an empty result over
    // all distances.
    if (std::isnan(trackDistance)) {
        memo.owner = nullptr;
        return;
    }
    memo.current = current;
    memo.next = next;
    // KeepMemo takes the ends in order of travel, so a backward race enters the stretch at its
    // larger distance.
    if (travelDirection_ == 1) {
        KeepMemo(memo, below, above);
    } else {
        KeepMemo(memo, above, below);
    }
}

// The next curve is the first whose start lies strictly ahead; the current one contains the
// distance, start included and end excluded. With curves 100 to 150 and 150 to 200, at 150 the
// second is current, and on a loop the first becomes next through the second pass. Curves are
// returned with their own distances, without the lap shift.
void RacingGameTrackEventHandler::FindCurves(float trackDistance, std::optional<TrackCurve>& current,
                                             std::optional<TrackCurve>& next, float* below,
                                             float* above) const {
    // Where the tests' outcomes change: at an end itself going forward (d < end, d >= end), just
    // past it going backward (end < d, end >= d).
    const bool forward = travelDirection_ == 1;
    auto bound = [&](float b) {
        if (!below) {
            return;
        }
        // Equality goes to the side that MemoHolds includes. At 120 within a curve from 100 to 150
        // the bounds become 100 and 150.
        if (forward ? b <= trackDistance : b < trackDistance) {
            if (b > *below) {
                *below = b;
            }
        } else if (forward ? b > trackDistance : b >= trackDistance) {
            if (b < *above) {
                *above = b;
            }
        }
    };
    current.reset();
    next.reset();
    const int passes = Loops() ? 2 : 1;
    for (int k = 0; k < passes; ++k) {
        const float shift = float(k) * SplineLength() * float(travelDirection_);
        for (const TrackCurve& curve : mCurves) {
            const float s = curve.Start + shift, e = curve.End + shift;
            // Both ends are reported for each curve tested, even once next is settled. The stretch
            // may come out narrower than necessary, but not too wide.
            bound(s);
            bound(e);
            if (travelDirection_ == 1) {
                if (!next && s > trackDistance) {
                    next = curve;
                }
                if (s <= trackDistance && e > trackDistance) {
                    current = curve;
                }
            } else {
                if (!next && s < trackDistance) {
                    next = curve;
                }
                if (s >= trackDistance && e < trackDistance) {
                    current = curve;
                }
            }
            // The list runs in order of travel, so its first curve is the nearest one a lap on.
            if (k == 1) {
                break;
            }
        }
    }
}

// The same two-pass search as NextTrigger, over the order OnCommonObjectsPopulated left.
ISteeringTarget* RacingGameTrackEventHandler::GetNextSteeringTarget(float trackDistance) const {
    const int passes = Loops() ? 2 : 1;
    for (int k = 0; k < passes; ++k) {
        const float shift = float(k) * SplineLength() * float(travelDirection_);
        for (const SteeringTargetEntry& entry : mSteeringTargets) {
            // Checked before the raw target pointer is used. Dead entries do not use up the second
            // pass, which tries the first living target.
            if (!entry.owner) {
                continue;
            }
            const float t = entry.target->CalculatedTrackDistance() + shift;
            if (travelDirection_ == 1 ? trackDistance < t : trackDistance > t) {
                return entry.target;
            }
            if (k == 1) {
                break;
            }
        }
    }
    return nullptr;
}

} // namespace ZUProto
