/*
 * Shows and hides blocks of a layout by animating their heights and, for some, their vertical
 * scale and alpha. SetFlexState records a target and sets a dirty flag; the next Update gathers
 * the targets and hands them to ApplyFlexStates, which sorts out the blocks that need work and
 * starts one AnimateBlocks routine in place of any running one. The routine holds the input lock
 * until the blocks reach their end state, then calls the completion callback.
 */
#include "ui/lists/FlexBlocksController.h"

#include <algorithm>

#include "engine/util/Math.h"
#include "engine/objects/Time.h"
#include "ui/input/InputLock.h"

namespace {
// Quadratic ease from 0 to 1, speeding up in the first half and slowing down in the second. For p
// = 0.25, a is 0.5 and the result 0.125; for p = 0.75, a is 1.5 and the result 0.875.
float EaseInOutQuad(float p) {
    float a = 2.0f * p;
    if (a < 1.0f) {
        return 0.5f * a * a;
    }
    return -0.5f * ((a - 1.0f) * (a - 3.0f) - 1.0f);
}

void SetHeights(FlexBlock& block, float minHeight, float preferredHeight) {
    if (Engine::LayoutElement* element = block.blockLayoutElement.Get()) {
        element->SetMinHeight(minHeight);
        element->SetPreferredHeight(preferredHeight);
    }
}

void SetScaleAndAlpha(FlexBlock& block, float scaleY, float alpha) {
    if (Engine::GameObject* go = block.FlexObject.Get()) {
        go->transform()->SetLocalScale({1.0f, scaleY, 1.0f});
    }
    if (Engine::CanvasGroup* group = block.blockCanvasGroup.Get()) {
        group->SetAlpha(alpha);
    }
}

// One animation step for a block at eased progress e.
void StepBlock(FlexBlock& block, bool show, float e) {
    if (Engine::GameObject* go = block.FlexObject.Get()) {
        // Hiding blocks are kept active as well, since they must stay visible while they shrink.
        // FinishBlock switches them off.
        go->SetActive(true);
    }
    if (block.animateAlphaAndScale()) {
        float from = show ? 0.0f : 1.0f, to = show ? 1.0f : 0.0f;
        float v = Engine::Mathf::Lerp(from, to, e);
        SetScaleAndAlpha(block, v, v);
    } else {
        SetScaleAndAlpha(block, 1.0f, 1.0f);
    }
    if (show) {
        SetHeights(block, Engine::Mathf::Lerp(block.hideMinHeight, block.showMinHeight, e),
                   Engine::Mathf::Lerp(block.hidePreferredHeight, block.showPreferredHeight, e));
    } else {
        SetHeights(block, Engine::Mathf::Lerp(block.showMinHeight, block.hideMinHeight, e),
                   Engine::Mathf::Lerp(block.showPreferredHeight, block.hidePreferredHeight, e));
    }
}

// Sets the exact end state. A hidden block that animates alpha and scale is deactivated; one that
// does not stays active at its hide heights, so it can remain partly visible.
void FinishBlock(FlexBlock& block, bool show) {
    bool collapses = block.animateAlphaAndScale();
    if (Engine::GameObject* go = block.FlexObject.Get()) {
        go->SetActive(show || !collapses);
    }
    if (collapses && !show) {
        SetScaleAndAlpha(block, 0.0f, 0.0f);
    } else {
        SetScaleAndAlpha(block, 1.0f, 1.0f);
    }
    if (show) {
        SetHeights(block, block.showMinHeight, block.showPreferredHeight);
    } else {
        SetHeights(block, block.hideMinHeight, block.hidePreferredHeight);
    }
}
} // namespace

// Several calls before the next Update end in a single animation. Setting the state a block
// already has still marks the controller dirty.
void FlexBlocksController::SetFlexState(Engine::GameObject* blockObj, bool isShow) {
    for (FlexBlock& block : flexBlocks) {
        if (block.FlexObject.Get() == blockObj) {
            block.isTargetStateShow = isShow;
            isStateDirty = true;
        }
    }
}

void FlexBlocksController::Start() {
    for (FlexBlock& block : flexBlocks) {
        Engine::GameObject* go = block.FlexObject.Get();
        if (!go) {
            continue;
        }
        // References that are already set are kept; just the empty ones are looked up on the
        // block's object.
        if (!block.blockLayoutElement) {
            block.blockLayoutElement.Reset(go->GetComponent<Engine::LayoutElement>());
        }
        if (!block.blockCanvasGroup) {
            block.blockCanvasGroup.Reset(go->GetComponent<Engine::CanvasGroup>());
        }
        // The active flag found at start becomes the target, so the first SetFlexState on one
        // block does not change the others.
        block.isTargetStateShow = go->activeSelf();
        if (block.isTargetStateShow) {
            SetHeights(block, block.showMinHeight, block.showPreferredHeight);
            if (Engine::CanvasGroup* group = block.blockCanvasGroup.Get()) {
                group->SetAlpha(1.0f);
            }
        }
    }
}

void FlexBlocksController::Update() {
    if (!isStateDirty) {
        return;
    }
    isStateDirty = false;
    std::vector<Engine::GameObject*> shown;
    for (const FlexBlock& block : flexBlocks) {
        if (block.isTargetStateShow) {
            shown.push_back(block.FlexObject.Get());
        }
    }
    ApplyFlexStates(shown);
}

void FlexBlocksController::OnDisable() {
    // Stopping the routine destroys its frame, and the lock Scope in it gives its count back.
    StopRoutine(spacingCo);
    spacingCo = {};
    hidingNow_.clear();
}

void FlexBlocksController::ApplyFlexStates(const std::vector<Engine::GameObject*>& shown) {
    // Read before StopRoutine below, because hidingNow_ matters just while its animation is
    // running.
    const bool running = spacingCo.IsRunning();
    auto beingHidden = [&](const Engine::GameObject* go) {
        return running && std::find(hidingNow_.begin(), hidingNow_.end(), go) != hidingNow_.end();
    };
    std::vector<FlexBlock> toShow, toHide;
    for (const FlexBlock& block : flexBlocks) {
        Engine::GameObject* go = block.FlexObject.Get();
        bool listed = go && std::find(shown.begin(), shown.end(), go) != shown.end();
        // An active object is normally shown already, with two exceptions: a block without alpha
        // and scale animation stays active when hidden, and a block caught halfway through hiding
        // is active until FinishBlock.
        if (listed && (!go->activeSelf() || !block.animateAlphaAndScale() || beingHidden(go))) {
            toShow.push_back(block);
        } else if (go && !listed && go->activeSelf()) {
            toHide.push_back(block);
        }
    }
    // The running animation stops where it stands; its routine's lock goes with it.
    StopRoutine(spacingCo);
    hidingNow_.clear();
    for (const FlexBlock& block : toHide) {
        // Other blocks need no record, since the test above picks them whenever they are listed.
        if (block.animateAlphaAndScale()) {
            hidingNow_.push_back(block.FlexObject);
        }
    }
    spacingCo = StartRoutine(AnimateBlocks(std::move(toShow), std::move(toHide)));
}

// Takes both lists by value so that they live in the routine's frame across frames. The FlexBlock
// copies still refer to the same scene objects.
Engine::Routine FlexBlocksController::AnimateBlocks(std::vector<FlexBlock> toShow,
                                                    std::vector<FlexBlock> toHide) {
    if (toShow.empty() && toHide.empty()) {
        // With nothing to animate, no lock is taken and onActionFlexComplete is not called.
        co_return;
    }
    InputLock::Scope lock;
    float elapsed = 0.0f;
    const float duration = kAnimationDuration;
    while (elapsed < duration) {
        elapsed += Engine::Time::deltaTime();
        // Capped at the duration, so a long last frame gives an e of exactly 1 rather than
        // overshooting.
        float e = EaseInOutQuad(std::min(elapsed, duration) / duration);
        for (FlexBlock& block : toShow) {
            StepBlock(block, true, e);
        }
        for (FlexBlock& block : toHide) {
            StepBlock(block, false, e);
        }
        co_await Engine::NextFrame{};
    }
    for (FlexBlock& block : toShow) {
        FinishBlock(block, true);
    }
    for (FlexBlock& block : toHide) {
        FinishBlock(block, false);
    }
    // The list and the lock are both cleared before the callback, so a listener finds this
    // animation's count given back and no block marked as hiding.
    hidingNow_.clear();
    lock.Release();
    if (onActionFlexComplete) {
        onActionFlexComplete();
    }
}
