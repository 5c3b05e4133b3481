// What the commands need of a group of UI tweens: play (with an on-finished callback), force to
// the end state, and stop with a reset to the state before playing. The UI tween controller
// implements it.
#pragma once
#include <functional>

namespace OrvCore {

class ITweenGroup {
public:
    virtual ~ITweenGroup() = default;
    // Plays every tween forward from its start, with the group's sounds when playSounds is set,
    // and calls onFinished once when all have finished.
    virtual void PlayWithCallback(std::function<void()> onFinished, bool playSounds) = 0;
    virtual void Play() = 0;
    virtual void ForceEnd() = 0;
    virtual void StopAndReset() = 0;
};

} // namespace OrvCore
