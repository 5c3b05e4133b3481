// The swipe hint: a hand that fades in on one target, glides to the next leaving a trail of
// echoes, and fades out, pass after pass, on real time (it moves while the game's time is
// stopped). And the arrow that turns itself over low on the screen.
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Canvas.h"
#include "ui/tweens/UITweenController.h"

#include "classic/board/cells/PZGameGridCell.h"

class TutorialChevron : public Engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.333f;
    static constexpr float kGlideSeconds = 0.666f;
    static constexpr float kEchoSpacing = 22.0f;

    // The targets, in order (kept as given); with onlyFirst every pass runs from target 0 to 1.
    void Setup(const std::vector<Engine::GameObject*>& targets, bool onlyFirst);
    // The same over board cells: their objects are the targets (a name of its own, since a pair
    // of pointers in braces would also read as a range of either list).
    void SetupGridCells(const std::vector<PZGameGridCell*>& cells, bool onlyFirst);
    // Where a target is seen: a board cell or gem through the board camera onto the canvas, any
    // other object where it stands.
    static Engine::Vector3 TargetPoint(const Engine::GameObject* target);
    // The four swipe groups, made under this object: each slides part (a picture beside the hand)
    // across the screen in its direction over one glide.
    void BuildSwipeTweens(Engine::GameObject* part, float reach);
    void StartMove();
    void StopMove();
    // A show waits while the classic board is between moves (not in Play); a hide applies at once.
    void SetVisible(bool v);
    void DoSetVisible(bool v);
    void Update() override;

    Engine::Ref<Engine::GameObject> visiblilityRoot;
    Engine::Ref<Engine::CanvasGroup> mainChevron;
    Engine::Ref<Engine::GameObject> echoTemplate;
    Engine::Ref<Engine::GameObject> echoRoot;
    Engine::Ref<Engine::GameObject> uprightHandRoot;
    Engine::Ref<Engine::GameObject> actualHandRoot;
    Engine::Ref<UITweenController> HandSwipingLRTween, HandSwipingRLTween, HandSwipingUDTween,
        HandSwipingDUTween;
    // Kept with the others; no pass plays it.
    Engine::Ref<UITweenController> HandSwipingResetTween;
    std::vector<Engine::Ref<Engine::GameObject>> tutorialHandSlideTargets;
    // Kept for the board form; the passes run over tutorialHandSlideTargets.
    std::vector<Engine::Ref<PZGameGridCell>> tutorialGridCells;
    bool needToSetVisible = false;
    bool visible = false;
    bool onlyAllowTappingOnFirstGridCell = false;
    int targetIndex = 1;
    // Declared only: the passes run by targetIndex.
    int currDir = 1;

private:
    Engine::Routine MoveRoutine();
    void SpawnEcho();
    Engine::RoutineHandle moveCo;
};

// An arrow that turns its picture upside down low on the screen; the panel's arrow template
// carries one, so every arrow copied from it does.
class TutorialArrow : public Engine::Behaviour {
public:
    // Below this world height the arrow points the other way.
    static constexpr float kFlipBelowY = -3.6f;
    void Update() override;
    Engine::Ref<Engine::GameObject> rotationOffsetRoot;
};
