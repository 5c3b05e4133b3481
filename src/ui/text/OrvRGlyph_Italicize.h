// Slants the characters of a rich label by a chosen amount, whatever the font's own italic style:
// each glyph's top edge moves right by italicAmt times the font size. Re-applied only when the
// text, the amount or the font size changes.
#pragma once
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/text/OrvRichGlyphLabel.h"

class OrvRGlyph_Italicize : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> rgx;
    float italicAmt = 1.0f;

    void Update() override;

private:
    float mPrevFontSize = -1;
    float mPrevItalicAmt = 0;
    std::string mPrevText;
};
