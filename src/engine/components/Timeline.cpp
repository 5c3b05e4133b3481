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
}

void TimelineDirector::Stop() {
    if (!playing_) {
        return;
    }
    playing_ = false;
    stopped.Invoke();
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
    }
}

} // namespace Engine
