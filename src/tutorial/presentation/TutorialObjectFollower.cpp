/*
 * Keeps its object on a target by repeating one placement pass, first from StartFollow and then
 * from Update at an interval of scaled time. A pass mirrors which children are on, carries the
 * position from the target's camera to its own, and then either adds an offset or, for a
 * highlight, copies part after part. That copying pairs parts by index, so the object's hierarchy
 * has to match the target's.
 */
#include "tutorial/presentation/TutorialObjectFollower.h"

#include <algorithm>

#include "core/OrvUtils.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "tutorial/presentation/TutorialPanel.h"

namespace {

// The object itself first, then its descendants in order.
template <class T> std::vector<Engine::Ref<T>> OwnAndBelow(Engine::GameObject* go) {
    std::vector<Engine::Ref<T>> out;
    // Inactive parts are included, so switching a part off does not shift the pairing.
    for (T* part : go->GetComponentsInChildren<T>(true)) {
        out.emplace_back(part);
    }
    return out;
}

} // namespace

void TutorialObjectFollower::StartFollow(Engine::GameObject* target, Engine::Vector2 offset, int animationIndex,
                                         bool highlight) {
    TargetObj.Reset(target);
    Offset = offset;
    mAnimationIndex = animationIndex;
    mHighlight = highlight;
    mFollowStart = true;
    if (highlight && target) {
        // The parts are listed once here; any added to the target later are not copied.
        newRects = OwnAndBelow<Engine::RectTransform>(gameObject());
        targetRects = OwnAndBelow<Engine::RectTransform>(target);
        newCanvases = OwnAndBelow<Engine::CanvasGroup>(gameObject());
        targetCanvases = OwnAndBelow<Engine::CanvasGroup>(target);
    }
    // Placed at once, so the object does not wait an interval in its old place.
    UpdatePosition();
}

void TutorialObjectFollower::Update() {
    if (!mFollowStart) {
        return;
    }
    // The test comes before the time is added: at 60 frames a second the timer reads 0.017, then
    // 0.033, so a pass runs every second frame.
    if (mTimer > mInterval) {
        mTimer = 0;
        UpdatePosition();
    }
    mTimer += Engine::Time::deltaTime();
}

void TutorialObjectFollower::UpdatePosition() {
    Engine::GameObject* target = TargetObj.Get();
    if (!target) {
        return;
    }
    Engine::Transform* own = transform();
    if (!target->activeInHierarchy()) {
        // The children are switched off rather than this object, whose Update must keep running to
        // notice the target's return.
        for (int i = 0; i < own->childCount(); ++i) {
            if (own->GetChild(i)->gameObject()->activeSelf()) {
                own->GetChild(i)->gameObject()->SetActive(false);
            }
        }
        return;
    }
    // Only children with a partner at the same index follow the target's; the rest keep their
    // state.
    const int shared = std::min(own->childCount(), target->transform()->childCount());
    for (int i = 0; i < shared; ++i) {
        own->GetChild(i)->gameObject()->SetActive(target->transform()->GetChild(i)->gameObject()->activeSelf());
    }
    Engine::Vector3 p = target->transform()->position();
    Engine::Vector3 scale(1, 1, 1);
    if (!cam1) {
        cam1.Reset(OrvCore::OrvUtils::FindCameraForLayer(target->layer));
    }
    if (!cam2) {
        cam2.Reset(OrvCore::OrvUtils::FindCameraForLayer(gameObject()->layer));
    }
    // With a single camera the world position already fits, and the pointer is not flipped.
    if (cam1 && cam2 && cam1.Get() != cam2.Get()) {
        const Engine::Vector3 screen = cam1->WorldToScreenPoint(p);
        bool flip = false;
        if (!FeatureGateManager::IsFeatureActive(FeatureGate::aspectPointer)) {
            const TutorialPanel* panel = TutorialPanel::Current();
            const Engine::Canvas* canvas = panel ? panel->TUTORIAL_CANVAS() : nullptr;
            // On a canvas 1920 pixels high the pointer flips when its target is below 384.
            flip = canvas && screen.y < kFlipBelow * canvas->pixelRect().height;
        } else {
            flip = mAnimationIndex == 1;
        }
        if (flip) {
            scale = Engine::Vector3(1, -1, 1);
        }
        p = cam2->ScreenToWorldPoint(screen);
    }
    own->SetPosition(p);
    own->SetLocalScale(scale);
    if (!mHighlight) {
        // The world position was set afresh just above, so the offset does not add up from pass to
        // pass.
        own->SetLocalPosition(own->localPosition() + Engine::Vector3(Offset.x, Offset.y, 0));
        return;
    }
    for (std::size_t i = 0; i < newRects.size() && i < targetRects.size(); ++i) {
        Engine::RectTransform* to = newRects[i].Get();
        const Engine::RectTransform* from = targetRects[i].Get();
        if (!to || !from) {
            continue;
        }
        to->SetSizeDelta(from->sizeDelta());
        to->SetLocalScale(from->localScale());
        // The first part is this object itself, already placed through the cameras; the target's
        // local position would undo that.
        if (i > 0) {
            to->SetLocalPosition(from->localPosition());
        }
    }
    for (std::size_t i = 0; i < newCanvases.size() && i < targetCanvases.size(); ++i) {
        if (newCanvases[i] && targetCanvases[i]) {
            // The copy only shows the target, so it must not catch taps, while its alpha follows
            // the target's fades.
            newCanvases[i]->SetBlocksRaycasts(false);
            newCanvases[i]->SetInteractable(false);
            newCanvases[i]->SetAlpha(targetCanvases[i]->alpha());
        }
    }
}
