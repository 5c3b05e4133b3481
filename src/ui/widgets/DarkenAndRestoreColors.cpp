/*
 * Keeps each element and its original colour at the same index of two parallel lists. Darkening
 * computes from the saved colours and not from the ones on screen, and restoring writes them back
 * and drops the capture so that the next darkening takes a new one.
 */
#include "ui/widgets/DarkenAndRestoreColors.h"

#include "engine/objects/GameObject.h"

namespace {
Engine::Color Darkened(Engine::Color c, float darkness) {
    // Black takes the colour's own alpha, so the blend leaves opacity unchanged.
    Engine::Color black{0.0f, 0.0f, 0.0f, c.a};
    return Engine::Color::Lerp(c, black, darkness);
}
} // namespace

void DarkenAndRestoreColors::InitColors() {
    // An existing capture is replaced, so calling this while the tile is dark makes the dark
    // colours the ones to restore.
    tileImages.emplace();
    colorsImages.clear();
    for (Engine::Image* image : GetComponentsInChildren<Engine::Image>(false)) {
        tileImages->emplace_back(image);
        colorsImages.push_back(image->color());
    }
    tileTexts.emplace();
    colorsTexts.clear();
    for (RGlyph::OrvRichGlyphLabel* label : GetComponentsInChildren<RGlyph::OrvRichGlyphLabel>(false)) {
        tileTexts->emplace_back(label);
        colorsTexts.push_back(label->color());
    }
}

void DarkenAndRestoreColors::DarkenColors(float darkness) {
    // An engaged but empty list means a capture that found nothing, which is not repeated.
    if (!tileImages || !tileTexts) {
        InitColors();
    }
    for (std::size_t i = 0; i < tileImages->size() && i < colorsImages.size(); ++i) {
        // An element that is gone is skipped but keeps its slot, so the later indices still match
        // their colours.
        if (Engine::Image* image = (*tileImages)[i].Get()) {
            image->SetColor(Darkened(colorsImages[i], darkness));
        }
    }
    for (std::size_t i = 0; i < tileTexts->size() && i < colorsTexts.size(); ++i) {
        if (RGlyph::OrvRichGlyphLabel* label = (*tileTexts)[i].Get()) {
            label->SetColor(Darkened(colorsTexts[i], darkness));
        }
    }
}

void DarkenAndRestoreColors::RestoreColors() {
    if (!tileImages && !tileTexts) {
        return;
    }
    if (tileImages) {
        for (std::size_t i = 0; i < tileImages->size() && i < colorsImages.size(); ++i) {
            if (Engine::Image* image = (*tileImages)[i].Get()) {
                image->SetColor(colorsImages[i]);
            }
        }
    }
    if (tileTexts) {
        for (std::size_t i = 0; i < tileTexts->size() && i < colorsTexts.size(); ++i) {
            if (RGlyph::OrvRichGlyphLabel* label = (*tileTexts)[i].Get()) {
                label->SetColor(colorsTexts[i]);
            }
        }
    }
    tileImages.reset();
    tileTexts.reset();
    colorsImages.clear();
    colorsTexts.clear();
}
