// Waits for the craft result of one claim, speed-up or instant start a screen sent itself. It is
// armed just before the request goes out and disarmed by that request's reply, so a craft event
// raised for another screen's request (or a second event) never reaches the handler: it runs at
// most once per arming.
#pragma once
#include <functional>
#include <memory>

namespace Orv::Jobs {
class CraftJobEvent;
class LatentJobEventManager;
} // namespace Orv::Jobs

class CraftEventWatch {
public:
    using Handler = std::function<void(const Orv::Jobs::CraftJobEvent&)>;

    CraftEventWatch() = default;
    // A copy (a screen made from its template) starts unarmed: it sent nothing.
    CraftEventWatch(const CraftEventWatch&) {}
    CraftEventWatch& operator=(const CraftEventWatch& other) {
        if (this != &other) {
            Disarm();
        }
        return *this;
    }
    ~CraftEventWatch() { Disarm(); }

    // Listens on the job events (the city's when none is given) for the next craft event only;
    // arming again replaces the earlier handler. Without either nothing is armed.
    void Arm(Handler handler, Orv::Jobs::LatentJobEventManager* events = nullptr);
    void Disarm();
    bool Armed() const { return state_ && state_->armed; }

private:
    struct State {
        bool armed = false;
        int listener = -1;
        Orv::Jobs::LatentJobEventManager* events = nullptr;
        bool city = false; // the city's manager, which may be gone by the time of the disarm
        Handler handler;
    };
    std::shared_ptr<State> state_;
};
