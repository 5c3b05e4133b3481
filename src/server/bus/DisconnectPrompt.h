// What the bus asks of the popup a failed blocking request leads to: the player either retries
// the identical request or leaves the session. The popup lives above the server client; it
// installs the lookup of the one in use when it wakes. Without one, the bus lets a failed block go.
#pragma once
#include <functional>
#include <memory>

namespace OrvCore {

class RJServerOp;

class DisconnectPrompt {
public:
    virtual ~DisconnectPrompt() = default;

    // A popup that vanished without a button press no longer counts as showing.
    virtual bool IsShowing() = 0;
    // The popup can be put on screen now.
    virtual bool CanBeShown() = 0;
    // Shows the failure of op; retry runs when the player presses retry.
    virtual void Show(const std::shared_ptr<RJServerOp>& op, std::function<void()> retry) = 0;
    // Closes the popup while one of its shows is on screen.
    virtual void Hide() = 0;

    // The prompt in use, or null; unset, there is none.
    static inline DisconnectPrompt* (*current)() = nullptr;
    static DisconnectPrompt* Current() { return current ? current() : nullptr; }
};

} // namespace OrvCore
