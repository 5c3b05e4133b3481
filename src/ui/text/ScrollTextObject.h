// A text shown as a marquee: it scrolls sideways at a fixed speed, repeated without a visible
// jump. The label shows the text twice with a transparent gap after each copy; every pass moves the
// target across exactly one copy and its gap, then starts again from the same picture.
#pragma once
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/objects/Routine.h"

namespace RGlyph {
class OrvRichGlyphLabel;
}

class ScrollTextObject : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> objTarget;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> objText;
    float MarqueeSpeedPixelPerSec = 50;
    bool mScrollDone = false;
    Engine::Vector3 startInitialPos;
    std::string mText;
    bool bResetCoRoutine = false;
    bool firstTime = true;

    // Shows text as a marquee, restarting the scrolling.
    void ResetText(const std::string& text);

    void Start() override;
    void Update() override;

private:
    Engine::Routine Scroll();
    Engine::RoutineHandle ScrollCoRoutine;
};
