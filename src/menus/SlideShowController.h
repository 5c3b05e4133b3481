// The tips slide show of the loading screen. Only showing and stopping exist yet; it has no tip
// panel or tweens of its own, so a stop ends at once. A show with tips to show hides the start-up
// loader's progress display, as showing its first tip would.
#pragma once
#include <functional>

#include "content/TipsType.h"
#include "core/Singleton.h"

class SlideShowController : public OrvCore::Singleton<SlideShowController> {
public:
    bool showing = false;

    void TriggerSlideShow(TipsType tipType);
    // Hides the panel, then runs the callback (at once when it is not showing).
    void StopSlideShow(const std::function<void()>& callback) {
        showing = false;
        if (callback) {
            callback();
        }
    }
    bool AnyTweenPlaying() const { return false; }
};
