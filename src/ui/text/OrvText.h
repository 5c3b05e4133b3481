// The game's legacy text label: it localises and optionally upper-cases its authored text when it
// starts, and shrinks its font so the text fits its rectangle, again whenever the text or the
// rectangle's width changes. Marker components on the same object steer it.
#pragma once
#include <string>

#include "engine/objects/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The text is shown in upper case (also text set later by code).
class OrvTextAllCaps : public Engine::Component {};
// A wrapping text also shrinks until its longest word fits on one line.
class OrvTextBreakCheck : public Engine::Component {};
// The authored size is kept (with OrvTextBreakCheck: only the longest-word shrink runs).
class OrvTextLockSize : public Engine::Component {};
// The authored text is shown as written.
class OrvTextNotLocalize : public Engine::Component {};
// The fitting goes down to newMinimumSize instead of OrvText::MIN_FONTSIZE.
class OrvTextOverrideMinimumSize : public Engine::Component {
public:
    int newMinimumSize = 8;
};

class OrvText : public Engine::Text {
public:
    static inline int MIN_FONTSIZE = 14;

    int mOriginalFontSize = 0;
    Engine::Ref<OrvText> mText;
    Engine::Ref<Engine::RectTransform> mRectTransform;
    bool Lock = false;
    bool Caps = false;
    bool BreakCheck = false;
    bool NotLocalize = false;
    int OverrideMinSize = -1;
    bool forceRecalc = false;
    std::string mPrevText;
    float mPrevRectWidth = 0.0f;
    float mCurrentRectWidth = 0.0f;

    // Replaces the authored size and fits again in the next frame.
    void OverrideInitialFontSize(int newInitialFontSize);

    void Start() override;
    void Update() override;

    // Fits the font size to the rectangle, starting from mOriginalFontSize.
    void FitText();
    // Whether the longest space-separated word fits on one line at the current size.
    bool LongestWordFits();

private:
    int MinimumSize() const { return OverrideMinSize == -1 ? MIN_FONTSIZE : OverrideMinSize; }
    float RectWidth() const;
    float RectHeight() const;
};
