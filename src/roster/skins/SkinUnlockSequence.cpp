/*
 * Walks the skins by callbacks: ShowCurrent asks for the icon, its arrival starts the tween, and
 * the tween's end unlocks the skin and calls ShowCurrent for the next. Continue cuts this chain
 * and unlocks the rest in a loop.
 */
#include "roster/skins/SkinUnlockSequence.h"

#include <utility>

SkinUnlockSequence::SkinUnlockSequence(std::vector<std::string> skinIDs, SkinUnlockSteps steps)
    : skinIDs_(std::move(skinIDs)), steps_(std::move(steps)) {}

void SkinUnlockSequence::Start() {
    current_ = 0;
    ShowCurrent();
}

void SkinUnlockSequence::ShowCurrent() {
    if (closed_) {
        return;
    }
    if (current_ >= skinIDs_.size()) {
        Close();
        return;
    }
    stepToken_ = std::make_shared<int>(0);
    // Held weakly, so it also expires when the sequence is destroyed; the callbacks must test it
    // before they touch any member through this.
    const std::weak_ptr<int> token = stepToken_;
    auto tweenEnded = [this, token] {
        if (token.expired() || closed_) {
            return;
        }
        Unlock();
        ++current_;
        ShowCurrent();
    };
    auto iconArrived = [this, token, tweenEnded] {
        if (token.expired() || closed_) {
            return;
        }
        if (steps_.playStartTween) {
            steps_.playStartTween(tweenEnded);
        } else {
            tweenEnded();
        }
    };
    const bool loading = steps_.loadIcon && steps_.loadIcon(skinIDs_[current_], iconArrived);
    if (!loading) {
        iconArrived();
    }
}

void SkinUnlockSequence::Unlock() {
    // unlocked_ is one past the last skin unlocked: after index 0 it is 1, so a second call for
    // index 0 does nothing.
    if (current_ < skinIDs_.size() && current_ >= unlocked_) {
        if (steps_.unlockSkin) {
            steps_.unlockSkin(skinIDs_[current_]);
        }
        unlocked_ = current_ + 1;
    }
}

void SkinUnlockSequence::Continue() {
    if (closed_) {
        return;
    }
    stepToken_ = std::make_shared<int>(0);
    for (; current_ < skinIDs_.size(); ++current_) {
        Unlock();
    }
    Close();
}

void SkinUnlockSequence::Close() {
    if (closed_) {
        return;
    }
    // Set before the close callback runs, so a call back into the sequence finds it closed.
    closed_ = true;
    stepToken_.reset();
    if (steps_.close) {
        steps_.close();
    }
}
