/*
 * Compares the world rectangles of a tile's content and its viewport each frame and switches the
 * content on or off to match. Init, called by Start or directly with a scroll view, hides the
 * content first, so it appears only once Update finds it in view.
 */
#include "ui/lists/ScrollerTileAutoHide.h"

#include "engine/ui/RectTransform.h"

using namespace Engine;

void ScrollerTileAutoHide::Start() {
    if (scrollRect) {
        Init(scrollRect.Get());
    }
}

void ScrollerTileAutoHide::Init(ScrollRect* scroll) {
    scrollRect.Reset(scroll);
    if (!autoHideRoot || !scroll) {
        return;
    }
    if (isContentSizeVariable) {
        tileLayout.Reset(GetComponent<LayoutElement>());
        autoHideLayout.Reset(autoHideRoot->GetComponent<LayoutElement>());
        if (tileLayout && autoHideLayout) {
            // Remembers the layout's own minimum, which Update overwrites while the content is
            // hidden.
            initialMinSize = {autoHideLayout->minWidth(), autoHideLayout->minHeight()};
        }
    }
    autoHideRoot->SetActive(false);
}

void ScrollerTileAutoHide::Update() {
    ScrollRect* scroll = scrollRect.Get();
    GameObject* root = autoHideRoot.Get();
    RectTransform* viewport = scroll ? scroll->viewRect() : nullptr;
    auto* rootRect = root ? AsRectTransform(root->transform()) : nullptr;
    if (!viewport || !rootRect) {
        return;
    }
    Rect a = RectTransformUtility::WorldRect(rootRect);
    Rect b = RectTransformUtility::WorldRect(viewport);
    // Touching edges count as overlapping.
    bool visible =
        a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
    if (isContentSizeVariable && autoHideLayout && tileLayout) {
        auto setMin = [&](Vector2 size) {
            for (LayoutElement* layout : {autoHideLayout.Get(), tileLayout.Get()}) {
                layout->SetMinWidth(size.x);
                layout->SetMinHeight(size.y);
            }
        };
        // activeSelf still holds last frame's state, so these branches run only on a change and
        // must come before SetActive. Content hidden at 300 by 180 pins both minimums to that, so
        // the tile does not collapse and shift its neighbours; on return the initial minimum lets
        // it size itself again.
        if (root->activeSelf() && !visible) {
            setMin(rootRect->sizeDelta());
        } else if (!root->activeSelf() && visible) {
            setMin(initialMinSize);
        }
    }
    root->SetActive(visible);
}
