// The game's rich glyph label, the text widget of nearly every screen. On top of the engine's
// label it turns a written backslash-n into a line break, skips text changes that change nothing,
// draws with the current language's font and material (normal style for Japanese and Korean, and
// no extra line spacing for Japanese), and never catches pointer rays.
#pragma once
#include <string>

#include "engine/ui/Text.h"

namespace RGlyph {

class OrvRichGlyphLabel : public Engine::RichLabel {
public:
    // The authored text is shown as written, in the authored font.
    bool NotLocalize = false;

    const std::string& text() const { return RichLabel::text(); }
    // Hides the engine label's SetText: code holding the label through this type gets the line
    // breaks, the no-change shortcut and the language font; code holding a plain RichLabel does not.
    void SetText(std::string value);

    // The language font step, run after every text change (unless NotLocalize) and at start.
    void AssignLangFont();

    // Localises the authored text once, in a running game: when first shown with a text (so the
    // frame that shows it already draws the translation), else at start.
    void OnEnable() override;
    void Start() override;

private:
    void LocaliseAuthoredText();
    bool localised_ = false;
};

} // namespace RGlyph
