#include "city/crafting/CraftEventWatch.h"

#include "city/CityFeature.h"
#include "city/jobs/JobTypes.h"

using Orv::GameFeatures::CityFeature;

namespace {

// The manager the watch listens on, while it still exists.
Orv::Jobs::LatentJobEventManager* Live(Orv::Jobs::LatentJobEventManager* events, bool city) {
    if (!city) {
        return events;
    }
    CityFeature* feature = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    return feature ? &feature->city.jobEventManager() : nullptr;
}

} // namespace

void CraftEventWatch::Arm(Handler handler, Orv::Jobs::LatentJobEventManager* events) {
    Disarm();
    const bool city = events == nullptr;
    events = Live(events, city);
    if (!events) {
        return;
    }
    auto state = std::make_shared<State>();
    state->armed = true;
    state->events = events;
    state->city = city;
    state->handler = std::move(handler);
    // The manager calls the handlers it held when the event began, so the flag, not the removal,
    // is what keeps a second event of the same raise out.
    std::weak_ptr<State> weak = state;
    state->listener = events->AddListener<Orv::Jobs::CraftJobEvent>([weak](const Orv::Jobs::CraftJobEvent& ev) {
        const std::shared_ptr<State> s = weak.lock();
        if (!s || !s->armed) {
            return;
        }
        s->armed = false;
        if (Orv::Jobs::LatentJobEventManager* live = Live(s->events, s->city)) {
            live->RemoveListener<Orv::Jobs::CraftJobEvent>(s->listener);
        }
        s->listener = -1;
        Handler run = std::move(s->handler);
        if (run) {
            run(ev);
        }
    });
    state_ = std::move(state);
}

void CraftEventWatch::Disarm() {
    if (!state_) {
        return;
    }
    state_->armed = false;
    Orv::Jobs::LatentJobEventManager* live = Live(state_->events, state_->city);
    if (state_->listener >= 0 && live) {
        live->RemoveListener<Orv::Jobs::CraftJobEvent>(state_->listener);
    }
    state_->listener = -1;
    state_->handler = nullptr;
    state_.reset();
}
