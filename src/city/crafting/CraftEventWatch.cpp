#include "city/crafting/CraftEventWatch.h"

#include "city/CityFeature.h"
#include "city/jobs/JobTypes.h"

using Orv::GameFeatures::CityFeature;

namespace {

void RemoveListener(int id) {
    if (id >= 0 && CityFeature::HasInstance() && CityFeature::Instance()) {
        CityFeature::Instance()->city.jobEventManager().RemoveListener<Orv::Jobs::CraftJobEvent>(id);
    }
}

} // namespace

void CraftEventWatch::Arm(Handler handler) {
    Disarm();
    CityFeature* city = CityFeature::HasInstance() ? CityFeature::Instance() : nullptr;
    if (!city) {
        return;
    }
    auto state = std::make_shared<State>();
    state->armed = true;
    state->handler = std::move(handler);
    // The manager calls the handlers it held when the event began, so the flag, not the removal,
    // is what keeps a second event of the same raise out.
    std::weak_ptr<State> weak = state;
    state->listener = city->city.jobEventManager().AddListener<Orv::Jobs::CraftJobEvent>(
        [weak](const Orv::Jobs::CraftJobEvent& ev) {
            const std::shared_ptr<State> s = weak.lock();
            if (!s || !s->armed) {
                return;
            }
            s->armed = false;
            RemoveListener(s->listener);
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
    RemoveListener(state_->listener);
    state_->listener = -1;
    state_->handler = nullptr;
    state_.reset();
}
