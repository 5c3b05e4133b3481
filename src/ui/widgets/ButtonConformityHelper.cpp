/*
 * Two passes work on one set of six rectangle references. The first walks the images and labels
 * under the button and stores the rectangles it recognises by sprite or object name; the second
 * reads those references and writes sizes, anchors and font settings. Update runs them in that
 * order, so with both switches ticked the layout works on the parts just found. The layout pass
 * decides between the plain and the priced form by whether CostLabel is set.
 */
#include "ui/widgets/ButtonConformityHelper.h"

#include <array>
#include <string_view>

#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {

using Engine::RectTransform;
using Engine::Vector2;

// Names are compared whole, so a sprite whose name merely starts with one of these is not taken as
// a background.
constexpr std::array<std::string_view, 8> kBackgroundSprites = {
    "UI_Button_Black", "UI_Button_Blue",   "UI_Button_Gold", "UI_Button_Green",
    "UI_Button_Grey",  "UI_Button_Orange", "UI_Button_Red",  "UI_Button_White",
};

RectTransform* RectOf(const Engine::Component* component) {
    return dynamic_cast<RectTransform*>(component->transform());
}

// With the anchors on the parent's corners the offsets act as insets, and negative offsetMax
// values pull inwards: {20, 0} and {-20, 0} in a parent 200 wide leave 160.
void Stretch(RectTransform* rect, Vector2 offsetMin, Vector2 offsetMax) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
}

void Fill(RectTransform* rect) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
}

RGlyph::OrvRichGlyphLabel* LabelOn(const Engine::Ref<RectTransform>& rect) {
    return rect ? rect->GetComponent<RGlyph::OrvRichGlyphLabel>() : nullptr;
}

// The standard font set-up; an empty shared material draws with the font's own material.
void SetFont(RGlyph::OrvRichGlyphLabel* label, Engine::FontStyles style, float maxSize) {
    label->fontStyle = style;
    label->fontSharedMaterial.clear();
    label->fontSizeMin = 10;
    label->fontSizeMax = maxSize;
}

} // namespace

void ButtonConformityHelper::Update() {
    if (AutoAssign) {
        AutoAssign = false;
        AssignParts();
    }
    if (ApplyConformity) {
        ApplyConformity = false;
        Conform();
    }
}

void ButtonConformityHelper::AssignParts() {
    MainRect.Reset(RectOf(this));
    // The last match wins when several images fit one role, and a role without a match keeps the
    // reference it had.
    for (auto* image : GetComponentsInChildren<Engine::Image>(false)) {
        const auto sprite = image->sprite();
        // An image without a sprite gets an empty name, so it can still be picked as the icon by
        // its object's name.
        const std::string spriteName = sprite ? sprite->name : std::string();
        bool background = false;
        for (auto name : kBackgroundSprites) {
            background = background || spriteName == name;
        }
        if (background) {
            BGRect.Reset(RectOf(image));
        } else if (spriteName == "UI_Button_PriceCover" || spriteName == "UI_Button_PriceBottom") {
            CostBGRect.Reset(RectOf(image));
        } else if (image->gameObject()->name.find("icon") != std::string::npos) {
            IconRect.Reset(RectOf(image));
        }
    }
    for (auto* label : GetComponentsInChildren<RGlyph::OrvRichGlyphLabel>(false)) {
        if (label->gameObject()->name.find("val") != std::string::npos) {
            CostLabel.Reset(RectOf(label));
        } else {
            // Any label whose object name lacks "val" lands here; the test is case-sensitive.
            MainLabel.Reset(RectOf(label));
        }
    }
}

void ButtonConformityHelper::Conform() {
    const bool hasPrice = bool(CostLabel);
    if (!MainRect) {
        MainRect.Reset(RectOf(this));
    }
    for (const auto* rect : {&MainRect, &BGRect, &MainLabel, &CostBGRect, &CostLabel, &IconRect}) {
        if (*rect) {
            (*rect)->SetLocalScale({1, 1, 1});
        }
    }
    RectTransform* main = MainRect.Get();
    // A setWidth of -1 picks the default for the form (200 plain, 220 with a price), a positive
    // one is used as it is, and 0 or another negative keeps the current width.
    float width = main->rect().width;
    if (setWidth == -1) {
        width = hasPrice ? defaultCostWidth : defaultWidth;
    } else if (setWidth > 0) {
        width = setWidth;
    }
    main->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    main->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, hasPrice ? 80.0f : 65.0f);
    // The background may be the button's own image; filling it would then replace the size set
    // just above.
    if (BGRect && BGRect.Get() != main) {
        Fill(BGRect.Get());
    }
    if (auto* label = LabelOn(MainLabel)) {
        SetFont(label, Engine::FontStyles::Bold, 35);
        label->alignment =
            hasPrice ? Engine::TextAlignmentOptions::Left : Engine::TextAlignmentOptions::Center;
        label->SetAllDirty();
    }
    if (MainLabel) {
        if (hasPrice) {
            // In a button 80 high this label spans heights 30 to 80, while the price label below
            // spans 3.55 to 33.65 (80 - 46.35). Both start 80 from the left, clear of the icon.
            Stretch(MainLabel.Get(), {80, 30}, {-10, 0});
        } else {
            Stretch(MainLabel.Get(), {20, 0}, {-20, 0});
        }
    }
    if (!hasPrice) {
        return;
    }
    Stretch(CostLabel.Get(), {80, 3.55f}, {-10, -46.35f});
    if (auto* label = LabelOn(CostLabel)) {
        SetFont(label, Engine::FontStyles::Normal, 25);
        label->enableAutoSizing = true;
        label->alignment = Engine::TextAlignmentOptions::Left;
        label->SetAllDirty();
    }
    if (CostBGRect) {
        Fill(CostBGRect.Get());
        if (auto* image = CostBGRect->GetComponent<Engine::Image>()) {
            image->SetColor({0, 0, 0, 0.75f});
        }
    }
    if (IconRect) {
        // Both anchors sit on the middle of the left edge, so the size delta is the icon's real
        // size and the icon stays put when the width changes.
        IconRect->SetAnchorMin({0, 0.5f});
        IconRect->SetAnchorMax({0, 0.5f});
        IconRect->SetAnchoredPosition({34.6f, 0});
        IconRect->SetSizeDelta({64, 64});
    }
}
