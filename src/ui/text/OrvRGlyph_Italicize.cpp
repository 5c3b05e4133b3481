/*
 * Slants a label by moving the top corners of its visible glyphs sideways in the generated mesh,
 * once per change of text, amount or font size.
 */
#include "ui/text/OrvRGlyph_Italicize.h"

#include "engine/objects/GameObject.h"

void OrvRGlyph_Italicize::Update() {
    if (!rgx) {
        rgx.Reset(GetComponent<RGlyph::OrvRichGlyphLabel>());
        if (!rgx) {
            return;
        }
    }
    const float fontSize = rgx->fontSize();
    if (rgx->text() == mPrevText && italicAmt == mPrevItalicAmt && fontSize == mPrevFontSize) {
        return;
    }
    mPrevText = rgx->text();
    mPrevItalicAmt = italicAmt;
    mPrevFontSize = fontSize;

    // The mesh is regenerated before the shift because the shift is added to the positions found
    // there; on already slanted corners it would add up.
    rgx->ForceMeshUpdate();
    Engine::TextInfo& info = rgx->textInfo();
    // An amount of 0.2 at font size 40 moves the top corners by 8.
    const float shift = italicAmt * fontSize;
    for (int i = 0; i < info.characterCount && i < int(info.characterInfo.size()); ++i) {
        const Engine::TextCharacterInfo& ch = info.characterInfo[std::size_t(i)];
        if (!ch.isVisible || ch.materialReferenceIndex < 0 ||
            ch.materialReferenceIndex >= int(info.meshInfo.size())) {
            continue;
        }
        std::vector<Engine::Vector3>& vertices = info.meshInfo[std::size_t(ch.materialReferenceIndex)].vertices;
        // Corners in the order bottom-left, top-left, top-right, bottom-right: the top two move.
        for (int corner : {1, 2}) {
            const std::size_t at = std::size_t(ch.vertexIndex + corner);
            if (at < vertices.size()) {
                vertices[at].x += shift;
            }
        }
    }
    // The corners were changed in the label's mesh data, so the label has to be told to take them
    // over.
    rgx->UpdateVertexData();
}
