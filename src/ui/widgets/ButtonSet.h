// The parts of one purchase button on the gacha detail screen, filled in its layout and read when
// the player buys. A plain record: its constructor sets nothing.
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArtSpawner.h"

class CurrencyData;

struct ButtonSet {
    Engine::Ref<Engine::GameObject> ButtonParent;
    Engine::Ref<UIButtonArtSpawner> ButtonArtSpawner;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> purchaseLabel;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> CostLabel;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> CountLabel;
    Engine::Ref<Engine::Image> CurrencyIcon;
    // The currency's table row (owned by the table).
    CurrencyData* Currency = nullptr;
    Engine::Ref<Engine::GameObject> PercentOffParent;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> PercentOffLabel;
    int Cost = 0;
    int GachaPullOption = 0;
    int GachaPackCount = 0;
    bool UseToken = false;
};
