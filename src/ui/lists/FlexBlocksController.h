// A vertical list of blocks that screens show or hide by object. Changes made within one frame are
// applied together on the next one, as one short eased animation of the blocks' layout heights (and,
// for blocks that collapse fully, of their vertical scale and opacity) during which UI input is
// locked.
#pragma once
#include <functional>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

struct FlexBlock {
    Engine::Ref<Engine::GameObject> FlexObject;
    float showMinHeight = 0.0f;
    float showPreferredHeight = 0.0f;
    // Below 1: the block collapses fully (scale and opacity animate too, and it ends inactive).
    float hideMinHeight = 0.0f;
    float hidePreferredHeight = 0.0f;
    bool isTargetStateShow = false;
    // Looked up on FlexObject at start when not set.
    Engine::Ref<Engine::LayoutElement> blockLayoutElement;
    Engine::Ref<Engine::CanvasGroup> blockCanvasGroup;

    bool animateAlphaAndScale() const { return hideMinHeight < 1.0f; }
};

class FlexBlocksController : public Engine::Behaviour {
public:
    static constexpr float kAnimationDuration = 0.2f;

    std::vector<FlexBlock> flexBlocks;
    // Called after every completed open or close animation.
    std::function<void()> onActionFlexComplete;
    bool isStateDirty = false;
    Engine::RoutineHandle spacingCo;

    // Every block of blockObj gets the target state; the change is applied on the next frame.
    void SetFlexState(Engine::GameObject* blockObj, bool isShow);

    void Start() override;
    void Update() override;
    // A disabled controller ends its animation, and with it its input lock.
    void OnDisable() override;

private:
    void ApplyFlexStates(const std::vector<Engine::GameObject*>& shown);
    Engine::Routine AnimateBlocks(std::vector<FlexBlock> toShow, std::vector<FlexBlock> toHide);
    // Fully collapsing blocks the running animation is hiding: shown again before it ends, they
    // are still active and would otherwise stay half collapsed.
    std::vector<Engine::Ref<Engine::GameObject>> hidingNow_;
};
