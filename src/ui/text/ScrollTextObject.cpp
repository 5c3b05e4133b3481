/*
 * Runs the marquee as a coroutine that lays out the doubled text, starts a linear tween for one
 * pass and waits for its completion callback before the next. ResetText replaces the running
 * coroutine, or leaves a flag for Update to start it later.
 */
#include "ui/text/ScrollTextObject.h"

#include "engine/components/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/text/OrvRichGlyphLabel.h"

using namespace Engine;

namespace {
constexpr const char* kGap = "<alpha=#00>____________<alpha=#FF>";
}

void ScrollTextObject::Start() {
    if (objTarget) {
        startInitialPos = objTarget->transform()->localPosition();
    }
}

void ScrollTextObject::ResetText(const std::string& text) {
    if (!objText) {
        objText.Reset(GetComponent<RGlyph::OrvRichGlyphLabel>());
    }
    if (!objText) {
        return;
    }
    StopRoutine(ScrollCoRoutine);
    mText = text;
    if (gameObject()->activeInHierarchy()) {
        bResetCoRoutine = false;
        ScrollCoRoutine = StartRoutine(Scroll());
    } else {
        // An inactive object starts no routine here; the flag makes the next Update start it.
        bResetCoRoutine = true;
    }
}

void ScrollTextObject::Update() {
    if (bResetCoRoutine) {
        bResetCoRoutine = false;
        ScrollCoRoutine = StartRoutine(Scroll());
    }
}

Routine ScrollTextObject::Scroll() {
    for (;;) {
        RGlyph::OrvRichGlyphLabel* label = objText.Get();
        GameObject* target = objTarget.Get();
        if (!label || !target) {
            co_return;
        }
        label->SetText(mText + kGap + mText + kGap);
        co_await NextFrame{};
        // Both are fetched again because either object may have been destroyed during the wait.
        label = objText.Get();
        target = objTarget.Get();
        if (!label || !target) {
            co_return;
        }
        float w = AsRectTransform(label->transform())->rect().width;
        float p = label->preferredWidth();
        mScrollDone = false;
        // With w 200 and p 800 the full path runs from 200 to -600. The first pass goes from 200
        // to -400 in 12 seconds at speed 50, later ones from 0 to -400 in 8, which is half of p.
        Vector3 start{w, startInitialPos.y, startInitialPos.z};
        Vector3 end{w - p, startInitialPos.y, startInitialPos.z};
        Vector3 to = start + (end - start) * 0.75f;
        target->transform()->SetLocalPosition(firstTime ? start : start + (end - start) * 0.25f);
        float seconds = p / MarqueeSpeedPixelPerSec * (firstTime ? 0.75f : 0.5f);
        TweenArgs args;
        args.position = to;
        args.time = seconds;
        args.easeType = EaseType::linear;
        args.islocal = true;
        // The tween may finish after this component is gone, so the callback holds a Ref and
        // checks it.
        Ref<ScrollTextObject> self(this);
        args.oncomplete = [self]() {
            if (ScrollTextObject* s = self.Get()) {
                s->firstTime = false;
                s->mScrollDone = true;
            }
        };
        Tween::MoveTo(target, args);
        while (!mScrollDone) {
            co_await NextFrame{};
        }
    }
}
