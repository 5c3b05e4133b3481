/*
 * Both classes follow the same steps, one per axis: take the cap from the field component if there
 * is one, switch the base fitter off on that axis, and write the smaller of preferred size and
 * cap.
 */
#include "ui/widgets/ContentSizeFitterMaxHeight.h"

#include <algorithm>

#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"

void ContentSizeFitterMaxHeight::Start() {
    if (auto* field = GetComponent<ContentSizeFitterMaxHeightField>()) {
        maxHeight = field->maxHeight;
    }
    rect.Reset(dynamic_cast<Engine::RectTransform*>(transform()));
}

void ContentSizeFitterMaxHeight::Update() {
    // While a field component is present its value replaces maxHeight on every update, so a cap
    // set directly on this object does not last.
    if (auto* field = GetComponent<ContentSizeFitterMaxHeightField>()) {
        maxHeight = field->maxHeight;
    }
    Engine::RectTransform* own = rect.Get();
    if (maxHeight == -1.0f || !own) {
        return;
    }
    // The base fitter would otherwise set the height as well and undo the cap.
    if (verticalFit() != FitMode::Unconstrained) {
        SetVerticalFit(FitMode::Unconstrained);
    }
    float preferred = Engine::LayoutUtility::GetPreferredHeight(own);
    if (preferred != lastKnownPrefHeight) {
        // The uncapped value is remembered: with a preferred height of 420 and a cap of 300, 420
        // is stored and 300 written, so the next frame sees no change.
        lastKnownPrefHeight = preferred;
        RectTransformExtensions::SetHeight(own, std::min(preferred, maxHeight));
    }
}

void ContentSizeFitterMaxWidth::Start() {
    if (auto* field = GetComponent<ContentSizeFitterMaxWidthField>()) {
        maxWidth = field->maxWidth;
    }
    rect.Reset(dynamic_cast<Engine::RectTransform*>(transform()));
}

void ContentSizeFitterMaxWidth::Update() {
    if (auto* field = GetComponent<ContentSizeFitterMaxWidthField>()) {
        maxWidth = field->maxWidth;
    }
    Engine::RectTransform* own = rect.Get();
    if (maxWidth == -1.0f || !own) {
        return;
    }
    if (horizontalFit() != FitMode::Unconstrained) {
        SetHorizontalFit(FitMode::Unconstrained);
    }
    float preferred = Engine::LayoutUtility::GetPreferredWidth(own);
    if (preferred != lastKnownPrefWidth) {
        lastKnownPrefWidth = preferred;
        RectTransformExtensions::SetWidth(own, std::min(preferred, maxWidth));
    }
}
