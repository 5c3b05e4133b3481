/*
 * Each frame writes track width times fillPercent (200 at 0.25 gives 50), skipping empty
 * references.
 */
#include "ui/widgets/UIWidthFillBar.h"

#include "core/ScenicExtensions.h"

void UIWidthFillBar::Update() {
    Engine::RectTransform* fill = Fill.Get();
    Engine::RectTransform* track = Track.Get();
    if (fill && track) {
        RectTransformExtensions::SetWidth(fill, RectTransformExtensions::GetWidth(track) * fillPercent);
    }
}
