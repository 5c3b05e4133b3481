// The badge bubble: shows a count (1 to 5, " 5+" above), the mark "!" for -1, or a text; hides at
// 0; pops when its value changes and pulses every few seconds while it shows something. Without
// a show or hide animation the bubble appears or disappears at once.
#pragma once
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Canvas.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

class StackBubbleController : public Engine::Behaviour {
public:
    static constexpr int kNeverSet = -99;

    Engine::Ref<RGlyph::OrvRichGlyphLabel> stackCounter;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<UITweenController> popUpTween;
    Engine::Ref<UITweenController> popDownTween;
    Engine::Ref<UITweenController> popAttractTween;
    std::string lastKnownString;
    int lastKnownCount = kNeverSet;
    float attractTime = 5;
    float currentAttractTime = 0;

    // What a badge shows for a count: "!" for -1, the number for 1 to 5, " 5+" above; empty for
    // 0 and other negative counts.
    static std::string CountText(int count);
    void SetStackCount(int count, bool firstTime);
    void SetStackString(const std::string& text, bool firstTime);
    void PlayShowHideTween(bool show, bool popIt);
    void PlayPopTween();
    // Adds the frame time and pulses once attractTime has passed while there is something to show.
    void RunAttractTimer();
    void Update() override { RunAttractTimer(); }

    // The bubble's opacity (1 without a canvas group).
    float Opacity() const;
    void SetOpacity(float alpha);
    // Whether the bubble can be seen: active and not fully transparent.
    bool IsShown() const;
    // The label's text.
    std::string Text() const;

    // Gives a bubble built in code its three animations, on holders under its own object: the show
    // fades it in, the hide fades it out, the pulse dims it once and back. None takes the input
    // lock, and a show and a hide cancel each other.
    static void BuildPopTweens(StackBubbleController& bubble);

private:
    void SetLabel(const std::string& text);
    void MarkLayout();
};
