// A badge bubble: a small count (or a mark such as "!") over a button. A count of 0 or an empty
// text hides the bubble.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "ui/OrvRichGlyphLabel.h"

class StackBubbleSpawner : public Engine::Behaviour {
public:
    // The bubble that shows and hides; this object when unset.
    Engine::Ref<Engine::GameObject> bubble;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> countLabel;

    // firstTime: the first fill of the bubble (no pop-in).
    void SetCount(int count, bool firstTime);
    void SetCountString(const std::string& text, bool firstTime);

    int count() const { return count_; }
    const std::string& shownText() const { return shownText_; }
    bool IsShown() const;

private:
    void Show(const std::string& text);
    int count_ = 0;
    std::string shownText_;
};
