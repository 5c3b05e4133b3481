#include "engine/components/Timeline.h"

#include <algorithm>
#include <utility>

#include "engine/objects/Time.h"

namespace Engine {

void TimelineDirector::AddSignal(float time, std::string name) {
    const auto at = std::upper_bound(signals_.begin(), signals_.end(), time,
                                     [](float t, const Signal& s) { return t < s.time; });
    signals_.insert(at, Signal{time, std::move(name)});
}

void TimelineDirector::Play() {
    time_ = 0;
    nextSignal_ = 0;
    playing_ = true;
    DriveCameras();
}

void TimelineDirector::Stop() {
    if (!playing_) {
        return;
    }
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
    // A listener may stop or restart the play: each signal is taken before it is raised.
    while (playing_ && nextSignal_ < signals_.size() && signals_[nextSignal_].time <= time_) {
        const std::string name = signals_[nextSignal_++].name;
        signalFired.Invoke(name);
    }
    if (playing_ && time_ >= duration) {
        Stop();
    } else {
        DriveCameras();
    }
}

} // namespace Engine
