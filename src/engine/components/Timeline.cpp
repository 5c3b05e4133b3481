/*
 * Moves a play head along a timeline, raises the signals and markers it passes, and tells each
 * bound camera track which shot is on. Signals and markers sit in two lists sorted by time, each
 * with an index of the next entry to deliver. Each frame Advance moves the time, delivers what has
 * come due, and then either ends the play or updates the cameras.
 */
#include "engine/components/Timeline.h"

#include <algorithm>
#include <utility>

#include "engine/objects/Time.h"

namespace Engine {

void TimelineDirector::AddSignal(float time, std::string name) {
    // The upper bound places a new entry after those of equal time, so entries at the same moment
    // fire in the order they were added.
    const auto at = std::upper_bound(signals_.begin(), signals_.end(), time,
                                     [](float t, const Signal& s) { return t < s.time; });
    signals_.insert(at, Signal{time, std::move(name)});
}

void TimelineDirector::AddMarker(Marker marker) {
    const auto at = std::upper_bound(markers_.begin(), markers_.end(), marker.time,
                                     [](float t, const Marker& m) { return t < m.time; });
    markers_.insert(at, std::move(marker));
}

// Skips without raising anything, and entries at exactly the new time count as passed: with
// signals at 1, 2 and 3, SetTime(2) leaves the one at 3 next.
void TimelineDirector::SetTime(double t) {
    time_ = t < 0 ? 0 : t;
    nextSignal_ = 0;
    while (nextSignal_ < signals_.size() && signals_[nextSignal_].time <= time_) {
        ++nextSignal_;
    }
    nextMarker_ = 0;
    while (nextMarker_ < markers_.size() && markers_[nextMarker_].time <= time_) {
        ++nextMarker_;
    }
    DriveCameras();
}

void TimelineDirector::Evaluate() {
    ++evaluations_;
    DriveCameras();
}

void TimelineDirector::SetTrackBinding(const std::string& streamName, GameObject* object) {
    if (object) {
        trackBindings_[streamName] = Ref<GameObject>(object);
    } else {
        trackBindings_.erase(streamName);
    }
}

GameObject* TimelineDirector::GetTrackBinding(const std::string& streamName) const {
    const auto found = trackBindings_.find(streamName);
    return found == trackBindings_.end() ? nullptr : found->second.Get();
}

void TimelineDirector::Play() {
    time_ = 0;
    // Unlike SetTime(0), this leaves entries at time 0 still to be delivered, by the next Advance.
    nextSignal_ = 0;
    nextMarker_ = 0;
    playing_ = true;
    ++plays_;
    DriveCameras();
}

void TimelineDirector::Stop() {
    if (!playing_) {
        return;
    }
    // Cleared before the cameras are driven, so they are given no shot, and before listeners run,
    // so one of them may start a new play.
    playing_ = false;
    DriveCameras();
    stopped.Invoke();
}

void TimelineDirector::OnDisable() {
    for (CameraTrack& track : cameraTracks) {
        if (track.binding) {
            track.binding->SetTimelineShot(this, nullptr);
        }
    }
}

void TimelineDirector::DriveCameras() {
    for (CameraTrack& track : cameraTracks) {
        if (!track.binding) {
            continue;
        }
        VirtualCamera* shot = nullptr;
        if (playing_ && isActiveAndEnabled()) {
            for (const CameraShot& s : track.shots) {
                // The end is exclusive: with shots 0 to 2 and 2 to 5, time 2 shows the second.
                // Where shots overlap, the first in the list wins; in a gap the camera gets none.
                if (s.camera && time_ >= s.start && time_ < s.end) {
                    shot = s.camera.Get();
                    break;
                }
            }
        }
        track.binding->SetTimelineShot(this, shot);
    }
}

void TimelineDirector::Update() {
    Advance(Time::deltaTime());
}

void TimelineDirector::Advance(double dt) {
    if (!playing_) {
        return;
    }
    time_ += dt;
    // A listener may stop or restart the play: each signal and marker is taken before it is
    // raised, and a restart (which rewinds both) ends this frame's delivery.
    const int play = plays_;
    for (;;) {
        const bool signalDue = nextSignal_ < signals_.size() && signals_[nextSignal_].time <= time_;
        const bool markerDue = nextMarker_ < markers_.size() && markers_[nextMarker_].time <= time_;
        if (!playing_ || play != plays_ || (!signalDue && !markerDue)) {
            break;
        }
        // The two lists are merged by time, the signal going first on a tie. A frame that passes a
        // signal at 1, a marker at 1 and a signal at 2 raises them in that order.
        if (signalDue && (!markerDue || signals_[nextSignal_].time <= markers_[nextMarker_].time)) {
            const std::string name = signals_[nextSignal_++].name;
            signalFired.Invoke(name);
        } else {
            const Marker marker = markers_[nextMarker_++];
            markerPassed.Invoke(marker);
        }
    }
    // A listener restarted the play: the end test and camera update below belong to the old one,
    // and Play has already driven the cameras.
    if (play != plays_) {
        return;
    }
    if (playing_ && time_ >= duration) {
        Stop();
    } else {
        DriveCameras();
    }
}

} // namespace Engine
