// A bar that shows a value between MinValue and MaxValue: an optional filled image, a label, and a
// rider marker that travels with the fill's leading edge. An animated change fills over
// fillUpTime seconds, one step per frame.
#pragma once
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/text/OrvRichGlyphLabel.h"

class ProgressBarTile : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_BarText;
    // The bar is a fill bar when this image exists and is of the filled type.
    Engine::Ref<Engine::Image> img_BarFill;
    // The rectangle the rider moves along; the fill image's when not set.
    Engine::Ref<Engine::RectTransform> BarRect;
    Engine::Ref<Engine::GameObject> BarRiderObject;
    float fillUpTime = 0.3f;
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    // The value shown last, in the bar's own units.
    float fillAmountDisplayed = 0.0f;
    Engine::RoutineHandle coFillProgress;

    // Clamps progress into the range and shows it: animated from the value shown when asked and
    // the bar is active in the hierarchy, else at once. A running fill ends first.
    void SetProgress(float progress, bool animate);
    virtual void UpdateDisplay(float fillAmount);
    virtual bool IsTweening();

    // Value to 0..1 fraction and back; MaxValue must differ from MinValue.
    float CalcBarAmount(float progressAmount) const;
    float CalcProgressAmount(float barAmount) const;
    bool IsFillBar() const;
    // Not a fill bar, or one filling horizontally; vertical and radial fills are not.
    bool IsHorizontal() const;
    // A vertical fill bar shows the text one character per line; the all-zero colour keeps the
    // label's colour.
    void SetBarText(const std::string& barText, Engine::Color color);
    void SetBarColor(Engine::Color color);
    Engine::RectTransform* GetBarRectTransform() const;
    // The world position of the fill's leading edge for the value (z 0).
    Engine::Vector3 GetBarPosition(float fillAmount) const;

private:
    Engine::Routine FillProgress(float start, float target);
};
