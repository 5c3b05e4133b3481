// Fades shadows in at the edges of a scroll view where more content lies beyond that edge.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// Needs a viewport, and both shadow objects for each enabled axis, before it shows anything.
class ScrollerEdgeShadows : public Engine::Behaviour {
public:
    bool isHorizontal = false;
    bool isVertical = true;
    // Start fills these from the ScrollRect on the same object when they are unset; values set
    // beforehand are kept.
    Engine::Ref<Engine::ScrollRect> scroller;
    Engine::Ref<Engine::RectTransform> viewport;
    Engine::Ref<Engine::RectTransform> content;
    Engine::Ref<Engine::GameObject> topShadow, bottomShadow, leftShadow, rightShadow;
    // Taken from the shadow objects, or added to them, by SetupShadows.
    Engine::Ref<Engine::CanvasGroup> topShadowCG, bottomShadowCG, leftShadowCG, rightShadowCG;
    bool showTop = false, showBottom = false, showLeft = false, showRight = false;
    // True from the start of a fade to its end; Update skips its checks meanwhile.
    bool isAnimating = false;
    bool isListView = false;

    void Start() override;
    void Update() override;

private:
    void SetupShadows();
    void StartFade();
    Engine::Routine Fade();
    Engine::RoutineHandle animShadowCo;
};
