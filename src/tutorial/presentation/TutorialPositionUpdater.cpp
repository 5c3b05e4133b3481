/*
 * Builds a tap-proof clone of a target and keeps it lined up with the original. MakeHighlight
 * clones, strips and then attaches an updater to the clone itself; that updater holds the target,
 * the clone and the background, and each Update runs Align on the latter two.
 */
#include "tutorial/presentation/TutorialPositionUpdater.h"

#include <typeinfo>

#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "ui/widgets/UIButtonArt.h"

Engine::GameObject* TutorialPositionUpdater::MakeHighlight(Engine::GameObject* target,
                                                           Engine::Transform* parent,
                                                           Engine::GameObject* background) {
    if (!target) {
        return nullptr;
    }
    Engine::GameObject* copy = Engine::Instantiate(target, parent);
    // The copy is only shown: the target under the darkening keeps every tap.
    for (auto* group : copy->GetComponentsInChildren<Engine::CanvasGroup>(true)) {
        group->SetBlocksRaycasts(false);
    }
    for (auto* graphic : copy->GetComponentsInChildren<Engine::Graphic>(true)) {
        graphic->raycastTarget = false;
    }
    // Only the plain marks and button arts go: kinds derived from them stay.
    for (auto* marker : copy->GetComponentsInChildren<TutorialObject>(true)) {
        if (typeid(*marker) == typeid(TutorialObject)) {
            // Removed at once rather than later, so the marker is already gone when the updater is
            // added and first run below.
            Engine::Object::DestroyImmediate(marker);
        }
    }
    for (auto* art : copy->GetComponentsInChildren<UIButtonArt>(true)) {
        if (typeid(*art) == typeid(UIButtonArt)) {
            art->DisablePricingOnFTUE();
            Engine::Object::DestroyImmediate(art);
        }
    }
    auto* updater = copy->AddComponent<TutorialPositionUpdater>();
    updater->target.Reset(target);
    updater->copy.Reset(copy);
    updater->background.Reset(background);
    // Aligned straight away, so the highlight doesn't wait for the next frame to reach its place.
    // With a null background this call returns early and the copy isn't aligned either.
    updater->Update();
    return copy;
}

void TutorialPositionUpdater::Align(Engine::GameObject* follower) const {
    auto* from = dynamic_cast<Engine::RectTransform*>(target->transform());
    auto* to = dynamic_cast<Engine::RectTransform*>(follower->transform());
    if (from && to) {
        // Anchors and pivot go before the size, because the size calls below work from the anchors
        // in force; changing the anchors afterwards could alter the drawn size.
        to->SetAnchorMin(from->anchorMin());
        to->SetAnchorMax(from->anchorMax());
        to->SetPivot(from->pivot());
        // The drawn size, not sizeDelta: a stretched target's sizeDelta says nothing of it.
        const Engine::Rect size = from->rect();
        to->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, size.width);
        to->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, size.height);
    }
    // Position comes last, since the anchor, pivot and size changes above can shift the follower.
    // Followers without a RectTransform pair get only this step.
    follower->transform()->SetPosition(target->transform()->position());
}

void TutorialPositionUpdater::Update() {
    if (!target || !copy || !background) {
        return;
    }
    Align(copy.Get());
    Align(background.Get());
}
