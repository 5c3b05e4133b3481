/*
 * Prepares a label's authored text once and then keeps its font size fitted. Start translates,
 * upper-cases, reads the marker components and records the authored size; Update does nothing
 * until Start has set mText. From then on, a changed text, a changed width or forceRecalc leads to
 * FitText, which begins again from mOriginalFontSize, so text can grow back as well as shrink.
 */
#include "ui/text/OrvText.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/data/OrvLocalization.h"
#include "engine/platform/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Unicode.h"

namespace {
// The longest piece of the text split at single spaces, the first on ties.
std::string LongestWord(const std::string& text) {
    std::string longest;
    // Starting at -1 lets even an empty piece win, so an empty text returns an empty word. Length
    // is counted in UTF-16 units, not drawn width: "go to Berlin" gives 2, 2 and 6, hence
    // "Berlin".
    int longestLength = -1;
    std::size_t start = 0;
    while (true) {
        std::size_t space = text.find(' ', start);
        std::string word = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
        int length = Engine::TextMetrics::Utf16Length(word);
        if (length > longestLength) {
            longest = std::move(word);
            longestLength = length;
        }
        if (space == std::string::npos) {
            return longest;
        }
        start = space + 1;
    }
}
} // namespace

void OrvText::OverrideInitialFontSize(int newInitialFontSize) {
    mOriginalFontSize = newInitialFontSize;
    SetFontSize(newInitialFontSize);
    // Text and width are unchanged by this call, so without the flag Update would see no reason to
    // fit again.
    forceRecalc = true;
}

void OrvText::Start() {
    if (!Engine::Application::isPlaying()) {
        return;
    }
    Engine::GameObject* go = gameObject();
    if (!go->GetComponent<OrvTextNotLocalize>()) {
        // Translation comes before upper-casing, so the lookup gets the text as authored.
        SetText(OrvCore::OrvLocalization::Get(text()));
    }
    if (go->GetComponent<OrvTextAllCaps>()) {
        SetText(Engine::Unicode::ToUpper(text()));
    }
    Lock = go->GetComponent<OrvTextLockSize>() != nullptr;
    Caps = go->GetComponent<OrvTextAllCaps>() != nullptr;
    BreakCheck = go->GetComponent<OrvTextBreakCheck>() != nullptr;
    NotLocalize = go->GetComponent<OrvTextNotLocalize>() != nullptr;
    if (auto* overrideMin = go->GetComponent<OrvTextOverrideMinimumSize>()) {
        OverrideMinSize = overrideMin->newMinimumSize;
    }
    mText.Reset(go->GetComponent<OrvText>());
    // Must be read before the first fit, or a shrunken size would become the starting point of
    // later ones.
    mOriginalFontSize = fontSize();
    mRectTransform.Reset(rectTransform());
    if (!Lock) {
        FitText();
    }
}

void OrvText::Update() {
    if (!Engine::Application::isPlaying() || !mText) {
        return;
    }
    mCurrentRectWidth = RectWidth();
    if (text() != mPrevText || mCurrentRectWidth != mPrevRectWidth || forceRecalc) {
        if (Caps) {
            SetText(Engine::Unicode::ToUpper(text()));
        }
        FitText();
        // Stored after upper-casing; the text as it came in would differ from the label's own in
        // the next frame and cause another fit.
        mPrevText = text();
        mPrevRectWidth = mCurrentRectWidth;
        forceRecalc = false;
    }
}

float OrvText::RectWidth() const {
    return mRectTransform ? mRectTransform->rect().width : 0.0f;
}

float OrvText::RectHeight() const {
    return mRectTransform ? mRectTransform->rect().height : 0.0f;
}

bool OrvText::LongestWordFits() {
    float width = RectWidth();
    // A rectangle with no width yet counts as fitting, which keeps the loops in FitText from
    // shrinking the font for it.
    if (width <= 0.0f) {
        return true;
    }
    // The word stands in for the text only while it is measured; nothing is redrawn for it.
    std::string word = LongestWord(text_);
    std::swap(text_, word);
    float wordWidth = preferredWidth();
    std::swap(text_, word);
    return wordWidth <= width;
}

void OrvText::FitText() {
    const int minimum = MinimumSize();
    if (Lock && !BreakCheck) {
        return;
    }
    if (horizontalOverflow() == Engine::HorizontalWrapMode::Wrap) {
        int size = mOriginalFontSize;
        SetFontSize(size);
        if (!BreakCheck) {
            // Goes down one step at a time and stops at the minimum even if the text is still too
            // tall.
            while (size > minimum && preferredHeight() > RectHeight()) {
                SetFontSize(--size);
            }
        } else if (Lock) {
            // No lower bound is asked for here; 1 keeps an unbreakable word from driving the size
            // to zero and below.
            while (size > 1 && !LongestWordFits()) {
                SetFontSize(--size);
            }
        } else {
            while (size > minimum && (preferredHeight() > RectHeight() || !LongestWordFits())) {
                SetFontSize(--size);
            }
        }
        return;
    }
    if (Lock) {
        return;
    }
    SetFontSize(mOriginalFontSize);
    float preferred = preferredWidth();
    // Text on one line is scaled in one step from its width at the original size. With size 40, a
    // width of 300 and a preferred width of 400, the ratio 0.75 gives 30; a preferred width of
    // 1200 gives 10, which a minimum of 14 raises to 14. The cap at 1 prevents enlarging, and an
    // empty text avoids the division.
    float ratio = preferred > 0.0f ? std::min(RectWidth() / preferred, 1.0f) : 1.0f;
    SetFontSize(std::max(minimum, int(ratio * float(mOriginalFontSize))));
}
