/*
 * Each frame, compares the position of the scrolled content with the viewport and decides which
 * edges hide more content. Start fills in references that were left unset and prepares the
 * shadows; Update sets the show flags and starts a fade when a shadow's alpha does not match its
 * flag. While a fade runs, Update does nothing, so a change of position during it is picked up
 * afterwards.
 */
#include "ui/lists/ScrollerEdgeShadows.h"

#include <utility>

#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/ListView.h"

using namespace Engine;

namespace {
constexpr float kFadeSeconds = 0.2f;

void SetupShadow(const Ref<GameObject>& shadow, Ref<CanvasGroup>& group) {
    GameObject* go = shadow.Get();
    if (!go) {
        return;
    }
    auto* cg = go->GetComponent<CanvasGroup>();
    if (!cg) {
        cg = go->AddComponent<CanvasGroup>();
    }
    // Shadows start invisible and lie over the list, so they must not catch the touches meant for
    // the cells beneath.
    cg->SetAlpha(0);
    cg->SetInteractable(false);
    cg->SetBlocksRaycasts(false);
    group.Reset(cg);
}

float Wanted(bool shown) {
    return shown ? 1.0f : 0.0f;
}

// Compares alpha exactly, which works because a finished fade ends on its target of 0 or 1. A
// missing group never asks for a fade.
bool Differs(const Ref<CanvasGroup>& group, bool shown) {
    return group && group->alpha() != Wanted(shown);
}
} // namespace

void ScrollerEdgeShadows::Start() {
    if (!scroller) {
        scroller.Reset(GetComponent<ScrollRect>());
    }
    if (ScrollRect* s = scroller.Get()) {
        if (!viewport) {
            viewport.Reset(s->viewRect());
        }
        if (!content) {
            content.Reset(s->content());
        }
    }
    SetupShadows();
}

void ScrollerEdgeShadows::SetupShadows() {
    SetupShadow(topShadow, topShadowCG);
    SetupShadow(bottomShadow, bottomShadowCG);
    SetupShadow(leftShadow, leftShadowCG);
    SetupShadow(rightShadow, rightShadowCG);
}

void ScrollerEdgeShadows::Update() {
    if (isAnimating || !viewport) {
        return;
    }
    // Both shadows of an enabled axis need their group before anything is compared; the check
    // resumes on the next frame.
    if ((isVertical && (!topShadowCG || !bottomShadowCG)) ||
        (isHorizontal && (!leftShadowCG || !rightShadowCG))) {
        SetupShadows();
        return;
    }
    isListView = GetComponent<ListView>() != nullptr;
    float lower = 0;
    if (isListView && !content) {
        Transform* container = scroller ? scroller->transform()->Find("Container") : nullptr;
        auto* rect = container ? AsRectTransform(container) : nullptr;
        if (!rect) {
            return;
        }
        content.Reset(rect);
        if (rect->pivot().y == 1) {
            lower = viewport->rect().height;
        }
    }
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    Rect view = viewport->rect();
    Rect area = c->rect();
    if (isVertical) {
        float top = 0, bottom = area.height - view.height;
        if (isListView) {
            top = view.height / 2;
            // Inside a list view the range is shifted by half the viewport. With content 1000 high
            // and a view of 400, it runs from 200 to 800 instead of 0 to 600.
            bottom = view.height / 2 + (area.height - view.height);
        }
        float y = c->localPosition().y - lower;
        // The margin of one unit stops tiny offsets at either end from showing a shadow: in a
        // range of 0 to 600, the top one needs y above 1 and the bottom one y below 599.
        showTop = y > top + 1;
        showBottom = y < bottom - 1;
        if (Differs(topShadowCG, showTop) || Differs(bottomShadowCG, showBottom)) {
            StartFade();
        }
    }
    if (isHorizontal) {
        float x = c->localPosition().x;
        showLeft = x < -1;
        // Moving right makes x negative: content 1000 wide in a view of 400 goes from 0 to -600,
        // and the right shadow shows while x is above -599.
        showRight = x > -(area.width - view.width) + 1;
        if (Differs(leftShadowCG, showLeft) || Differs(rightShadowCG, showRight)) {
            StartFade();
        }
    }
}

// Replaces a running fade, so two never write the same alphas. If both axes ask in one frame, the
// second fade still covers both, as Fade reads all four flags.
void ScrollerEdgeShadows::StartFade() {
    StopRoutine(animShadowCo);
    animShadowCo = StartRoutine(Fade());
}

Routine ScrollerEdgeShadows::Fade() {
    isAnimating = true;
    auto fadePair = [](Ref<CanvasGroup>& a, bool showA, Ref<CanvasGroup>& b, bool showB) -> Routine {
        float fromA = a ? a->alpha() : 0, fromB = b ? b->alpha() : 0;
        for (float t = 0; t < kFadeSeconds;) {
            t += Time::deltaTime();
            // Capped at exactly 1 so the last step lands on the target; a step of 0.05 seconds
            // gives 0.25.
            float k = t >= kFadeSeconds ? 1.0f : t / kFadeSeconds;
            if (a) {
                a->SetAlpha(fromA + (Wanted(showA) - fromA) * k);
            }
            if (b) {
                b->SetAlpha(fromB + (Wanted(showB) - fromB) * k);
            }
            if (k < 1) {
                co_await NextFrame{};
            }
        }
    };
    // The axes fade one after the other, so with both enabled the whole takes two fade times.
    if (isVertical) {
        co_await fadePair(topShadowCG, showTop, bottomShadowCG, showBottom);
    }
    if (isHorizontal) {
        co_await fadePair(leftShadowCG, showLeft, rightShadowCG, showRight);
    }
    isAnimating = false;
}
