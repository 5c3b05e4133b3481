// The button art tests' fixture: a purchase button's art built in code on a UI canvas.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFixture.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace ButtonArtTest {

using namespace Engine;
using namespace UiTest;

inline const Color kGrey{0.4f, 0.4f, 0.4f, 1};

// A purchase button's art: label, background, a price line with a currency icon, a row of
// prices with its entry template, and one object shown only while usable.
inline UIButtonArt* BuildArt(Transform* parent) {
    GameObject* root = MakeBox("Button", parent, {0, 0}, {400, 160});
    AddImage(root);
    root->AddComponent<Button>();
    auto* art = root->AddComponent<UIButtonArt>();
    art->uiButtonStyle = UIButtonArt::UIButtonStyle::Purchase;
    // Each sprite has its own name and the same 10 x 10 size, so the name is what tells a test
    // which one was put on the background.
    auto sprite = [](const char* name) { return Sprite::Create(name, {10, 10}); };
    art->DisabledSprite = sprite("Disabled");
    art->ProgressSprite = sprite("Progress");
    art->UtilitySprite = sprite("Utility");
    art->RestoreSprite = sprite("Restore");
    art->SpecialSprite = sprite("Special");
    art->SystemSprite = sprite("System");
    art->PositiveSprite = sprite("Positive");
    art->NegativeSprite = sprite("Negative");
    // The channel tells which list a colour came from and its strength tells the index: entry 3 is
    // (0.3, 0, 0) in the main list and (0, 0.3, 0) in the price list.
    for (int i = 0; i < 8; ++i) {
        art->MainFontColor.push_back(Color(0.1f * float(i), 0, 0, 1));
        art->PriceFontColor.push_back(Color(0, 0.1f * float(i), 0, 1));
    }
    // The loop leaves entry 0 black in both lists, so grey here keeps the main colour apart from
    // the price colour.
    art->MainFontColor[0] = kGrey;
    art->img_Background.Reset(root->GetComponent<Image>());
    art->val_ButtonName.Reset(MakeBox("Name", root->transform(), {0, 30}, {380, 60})->AddComponent<RGlyph::OrvRichGlyphLabel>());
    GameObject* bottom = MakeBox("Price", root->transform(), {0, -40}, {380, 60});
    art->BottomPriceGroup.Reset(bottom);
    GameObject* single = MakeBox("Single", bottom->transform(), {0, 0}, {380, 60});
    art->SinglePriceLayoutGroup.Reset(single);
    art->val_PurchaseCost.Reset(MakeBox("Cost", single->transform(), {40, 0}, {200, 60})->AddComponent<RGlyph::OrvRichGlyphLabel>());
    art->img_PurchaseIcon.Reset(AddImage(MakeBox("Icon", single->transform(), {-100, 0}, {50, 50})));
    GameObject* multi = MakeBox("Multi", bottom->transform(), {0, 0}, {380, 60});
    art->MultiPriceLayoutGroup.Reset(multi);
    // The template sits in the row it serves, as a child of Multi, so Entries() counts it too
    // whenever it is active.
    GameObject* entry = MakeBox("Entry", multi->transform(), {0, 0}, {120, 60});
    auto* section = entry->AddComponent<UIButtonMultiCurrencySection>();
    section->currencyIcon.Reset(AddImage(MakeBox("EntryIcon", entry->transform(), {-40, 0}, {40, 40})));
    section->currencyText.Reset(MakeBox("EntryText", entry->transform(), {20, 0}, {80, 60})->AddComponent<RGlyph::OrvRichGlyphLabel>());
    art->MultiPriceSection_Template.Reset(entry);
    art->InteractiveObjects.emplace_back(MakeBox("Glow", root->transform(), {0, 0}, {400, 160}));
    return art;
}

class ButtonArt : public UiFixture {
protected:
    // The base fixture goes first because the art is parented to its root(). The frame then runs
    // before the test body, so tests start from art that has already been updated once.
    void SetUp() override {
        UiFixture::SetUp();
        art = BuildArt(root());
        Frame();
    }
    void TearDown() override {
        // CurrencyBalance is static and outlives the fixture, so a value set by one test would
        // still be there for the next.
        UIButtonArt::CurrencyBalance = nullptr;
        UiFixture::TearDown();
    }
    // Lists the price entries in child order. The check is activeSelf, so an entry counts by its
    // own flag even when the row or the whole price line above it is hidden.
    std::vector<GameObject*> Entries() const {
        std::vector<GameObject*> out;
        for (Transform* t : art->MultiPriceLayoutGroup->transform()->children()) {
            if (t->gameObject()->activeSelf()) {
                out.push_back(t->gameObject());
            }
        }
        return out;
    }
    UIButtonArt* art = nullptr;
};

} // namespace ButtonArtTest
