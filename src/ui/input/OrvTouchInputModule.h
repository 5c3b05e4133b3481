// The UI input module of every scene: the standalone touch-and-mouse module, except that it sends
// nothing while the input lock is held or the screen stack is pushing, popping or has a request
// queued, serves one finger at a time unless multi-touch is on, and remembers the name of the
// object pressed last (analytics reads it as the origin of a navigation).
#pragma once
#include <string>

#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"

class OrvTouchInputModule : public Engine::StandaloneInputModule {
public:
    static constexpr float kRepeatClickSeconds = 0.3f;

    bool allowMultiTouch = false;

    // The name of the object that took the last press; empty when the press hit nothing that
    // handles presses or clicks.
    static const std::string& LastPressedName() { return lastPressedName_; }

    // True while no pointer event may be sent: the lock (honouring its bypass) or a busy stack.
    static bool InputRefused();

    void Process() override;

protected:
    void ProcessTouchPress(Engine::PointerEventData& pointerEvent, bool pressed, bool released) override;

private:
    bool ProcessServedTouches();
    void NotePress(Engine::PointerEventData& pointerEvent);

    // The last press, kept across fingers: a finger's pointer data goes when it lifts, and a
    // second tap is a repeated click whichever finger makes it.
    Engine::Ref<Engine::GameObject> lastPressed_;
    float lastPressTime_ = 0;
    int lastClickCount_ = 0;
    static inline std::string lastPressedName_;
};
