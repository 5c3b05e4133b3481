/*
 * Runs the swipe hint as a looping routine over a list of targets, and turns an arrow over by its
 * height. Setup stores the targets and restarts the routine; each pass finds where two targets are
 * seen, picks the swipe group for that direction, then fades, glides and fades the hand on
 * unscaled time. Showing and moving are separate: a show only switches the visible root on, while
 * a hide also stops the routine and destroys the echoes, so the hand moves again only after Setup
 * or StartMove.
 */
#include "tutorial/presentation/TutorialChevron.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/board/grid/PZGameBoard.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "content/fx/ParticleCanvasController.h"
#include "engine/components/Camera.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Math.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

// Null targets keep their place in the list, so indexes still match the caller's order; a pass
// that meets one ends the movement.
void TutorialChevron::Setup(const std::vector<Engine::GameObject*>& targets, bool onlyFirst) {
    tutorialHandSlideTargets.clear();
    for (Engine::GameObject* target : targets) {
        tutorialHandSlideTargets.emplace_back(target);
    }
    onlyAllowTappingOnFirstGridCell = onlyFirst;
    // The index names the end of a pass, so 1 makes the first pass run from target 0 to target 1.
    // It is set before StartMove because the routine reads it.
    targetIndex = 1;
    StartMove();
}

void TutorialChevron::SetupGridCells(const std::vector<PZGameGridCell*>& cells, bool onlyFirst) {
    std::vector<Engine::GameObject*> targets;
    tutorialGridCells.clear();
    for (PZGameGridCell* cell : cells) {
        tutorialGridCells.emplace_back(cell);
        // A missing cell becomes a null target, which keeps both lists the same length and in
        // step.
        targets.push_back(cell ? cell->gameObject() : nullptr);
    }
    Setup(targets, onlyFirst);
}

// The target must not be null. A gem is traced back to the cell that holds it, so a gem and its
// cell give the same point when the effects controller places them.
Engine::Vector3 TutorialChevron::TargetPoint(const Engine::GameObject* target) {
    const Engine::Vector3 world = target->transform()->position();
    const PZGameGridCell* cell = target->GetComponent<PZGameGridCell>();
    if (const PZGameBlock* block = cell ? nullptr : target->GetComponent<PZGameBlock>()) {
        cell = block->gridCell.Get();
    }
    // Where the match's effects see the cell: a screen that draws the board itself has its own
    // point for it.
    if (cell && BattleHudVFXController::HasInstance()) {
        return BattleHudVFXController::Instance()->CellPoint(cell);
    }
    // Only board targets go through the board camera: any other target (a slider's end) is a UI
    // object already standing where the hand is drawn, and projecting it would move it off.
    const bool onBoard = cell || target->GetComponent<PZGameBlock>();
    const PZGameBoard* board = onBoard ? PZGameBoard::Instance() : nullptr;
    const PZGameCamera* boardCamera = board ? board->gameCamera.Get() : nullptr;
    const Engine::Camera* camera = boardCamera ? boardCamera->theCamera() : nullptr;
    // Without a board or its camera there is nothing to project through, so the world position is
    // used as it stands.
    if (!camera) {
        return world;
    }
    if (ParticleCanvasController::HasInstance()) {
        return ParticleCanvasController::Instance()->GetProjectedGemUIPos(world, camera);
    }
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y, 0};
}

void TutorialChevron::StartMove() {
    // The old routine ends first; two running at once would both move the hand and advance
    // targetIndex.
    StopMove();
    moveCo = StartRoutine(MoveRoutine());
}

void TutorialChevron::StopMove() {
    if (moveCo.IsRunning()) {
        StopRoutine(moveCo);
    }
    moveCo = {};
    // The routine can be stopped in mid-glide with the hand fully drawn, so its alpha is cleared
    // here.
    if (mainChevron) {
        mainChevron->SetAlpha(0);
    }
}

void TutorialChevron::SetVisible(bool v) {
    const PZGame* game = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    // Only a show is held back. A hide goes on to DoSetVisible, which also clears the flag and so
    // cancels a show still waiting.
    if (v && game && !game->IsInPuzzleGameplay()) {
        needToSetVisible = true;
        visible = v;
        return;
    }
    DoSetVisible(v);
}

void TutorialChevron::DoSetVisible(bool v) {
    if (visiblilityRoot) {
        visiblilityRoot->SetActive(v);
    }
    needToSetVisible = false;
    if (!v) {
        StopMove();
        if (echoRoot) {
            // Echoes are separate copies that stopping the routine does not remove, so they are
            // destroyed here or they would reappear with the next show.
            for (Engine::Transform* child : echoRoot->transform()->children()) {
                Engine::Object::Destroy(child->gameObject());
            }
        }
    }
}

void TutorialChevron::Update() {
    const PZGame* game = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    // A held show also applies once the board has gone: nothing is left that could bring it on.
    if (needToSetVisible && (!game || game->IsInPuzzleGameplay())) {
        DoSetVisible(visible);
    }
}

void TutorialChevron::SpawnEcho() {
    if (!echoTemplate || !echoRoot) {
        return;
    }
    Engine::GameObject* echo = Engine::Instantiate(echoTemplate.Get(), echoRoot->transform());
    echo->SetActive(true);
    if (actualHandRoot && echo->transform()->childCount() > 0) {
        // The picture inside the echo is moved, not the echo itself, so it lands on the hand's
        // present place and angle.
        Engine::Transform* first = echo->transform()->GetChild(0);
        first->SetPosition(actualHandRoot->transform()->position());
        first->SetRotation(actualHandRoot->transform()->rotation());
    }
}

// Pass after pass until hidden; a pass that has no two targets ends the movement.
Engine::Routine TutorialChevron::MoveRoutine() {
    // targetIndex wraps, so the passes form a ring: three targets give 0 to 1, 1 to 2, 2 to 0, and
    // two targets give 0 to 1, then 1 to 0. With onlyAllowTappingOnFirstGridCell the pair stays 0
    // and 1.
    for (;;) {
        const int count = static_cast<int>(tutorialHandSlideTargets.size());
        if (targetIndex >= count) {
            targetIndex = 0;
        }
        // The count is tested first, which keeps the reads of entries 0 and 1 in range for an
        // empty or single-entry list.
        if (count < 2 || !tutorialHandSlideTargets[0] || !tutorialHandSlideTargets[1]) {
            if (mainChevron) {
                mainChevron->SetAlpha(0);
            }
            co_return;
        }
        const int from =
            onlyAllowTappingOnFirstGridCell ? 0 : (targetIndex - 1 < 0 ? count - 1 : targetIndex - 1);
        const int to = onlyAllowTappingOnFirstGridCell ? 1 : targetIndex;
        Engine::GameObject* startTarget = tutorialHandSlideTargets[std::size_t(from)].Get();
        Engine::GameObject* endTarget = tutorialHandSlideTargets[std::size_t(to)].Get();
        if (!startTarget || !endTarget) {
            if (mainChevron) {
                mainChevron->SetAlpha(0);
            }
            co_return;
        }
        // Both points are read once per pass, so a target that moves during a pass is followed
        // from the next one.
        const Engine::Vector3 start = TargetPoint(startTarget);
        const Engine::Vector3 end = TargetPoint(endTarget);
        // The angle is in degrees from -180 to 180, with 0 pointing right: a target straight above
        // gives 90 and the DU group, one straight to the left gives 180 and RL, one straight below
        // gives -90 and UD.
        const float angle = std::atan2(end.y - start.y, end.x - start.x) * (180.0f / 3.14159265f);
        Engine::Transform* hand = mainChevron ? mainChevron->transform() : transform();
        hand->SetLocalEulerAngles(Engine::Vector3(0, 0, angle));
        hand->SetPosition(start);
        const bool vertical = angle >= 45 && angle < 135 ? true : angle < -45;
        UITweenController* swipe = angle >= -45 && angle < 45   ? HandSwipingLRTween.Get()
                                   : angle >= 45 && angle < 135 ? HandSwipingDUTween.Get()
                                   : angle >= 135               ? HandSwipingRLTween.Get()
                                                                : HandSwipingUDTween.Get();
        if (swipe) {
            swipe->Play(false);
        }
        // A vertical swipe turns the upright hand a quarter turn (degrees, as every angle here).
        if (uprightHandRoot) {
            uprightHandRoot->transform()->SetLocalEulerAngles(
                Engine::Vector3(0, 0, vertical ? -90.0f : 0.0f));
        }
        auto setAlpha = [this](float a) {
            if (mainChevron) {
                mainChevron->SetAlpha(a);
            }
        };

        float passed = 0;
        while (passed < kFadeSeconds) {
            setAlpha(passed / kFadeSeconds);
            co_await Engine::NextFrame{};
            passed += Engine::Time::unscaledDeltaTime();
        }
        setAlpha(1);

        passed = 0;
        // Starting at the full spacing makes the first glide frame leave an echo at the start
        // point.
        float sinceEcho = kEchoSpacing;
        Engine::Vector3 previous = hand->localPosition();
        while (passed < kGlideSeconds) {
            // Dividing the glide time by the fade time runs t from 0 to 2, as the glide lasts two
            // fades. The curve speeds up, then slows: t 0.5 gives 0.125, 1 gives 0.5, 1.5 gives
            // 0.875 and 2 gives 1. Past 2 it would fall again and pull the hand back, so the two
            // constants must keep this ratio.
            const float t = passed / kFadeSeconds;
            const float eased = t < 1 ? 0.5f * t * t : -0.5f * ((t - 1) * (t - 3) - 1);
            const float k = std::clamp(eased, 0.0f, 1.0f);
            hand->SetPosition(Engine::Vector3(start.x + (end.x - start.x) * k,
                                              start.y + (end.y - start.y) * k,
                                              start.z + (end.z - start.z) * k));
            const Engine::Vector3 now = hand->localPosition();
            // Distance is the sum of the steps across and up in local units: 15 across and 8 up
            // make 23, enough for an echo at a spacing of 22. A frame leaves one echo at most,
            // however far the hand went.
            sinceEcho += std::fabs(now.x - previous.x) + std::fabs(now.y - previous.y);
            previous = now;
            if (sinceEcho >= kEchoSpacing) {
                sinceEcho = 0;
                SpawnEcho();
            }
            co_await Engine::NextFrame{};
            passed += Engine::Time::unscaledDeltaTime();
        }
        // The last frame of the loop is drawn a little short of the end, so the hand is put
        // exactly there before it fades.
        hand->SetPosition(end);

        passed = 0;
        while (passed < kFadeSeconds) {
            setAlpha(1 - passed / kFadeSeconds);
            co_await Engine::NextFrame{};
            passed += Engine::Time::unscaledDeltaTime();
        }
        setAlpha(0);
        if (!onlyAllowTappingOnFirstGridCell) {
            ++targetIndex;
        }
    }
}

// Each call makes four new holders and points the group fields at them. A part that is null or has
// no RectTransform leaves the fields as they were, and passes then run without a streak if none
// were set.
void TutorialChevron::BuildSwipeTweens(Engine::GameObject* part, float reach) {
    auto* rect = part ? dynamic_cast<Engine::RectTransform*>(part->transform()) : nullptr;
    if (!rect) {
        return;
    }
    struct Swipe {
        Engine::Ref<UITweenController>* group;
        const char* name;
        Engine::Vector3 from, to;
    };
    const Swipe swipes[] = {
        {&HandSwipingLRTween, "HandSwipingLR", Engine::Vector3(-reach, 0, 0), Engine::Vector3(reach, 0, 0)},
        {&HandSwipingRLTween, "HandSwipingRL", Engine::Vector3(reach, 0, 0), Engine::Vector3(-reach, 0, 0)},
        {&HandSwipingUDTween, "HandSwipingUD", Engine::Vector3(0, reach, 0), Engine::Vector3(0, -reach, 0)},
        {&HandSwipingDUTween, "HandSwipingDU", Engine::Vector3(0, -reach, 0), Engine::Vector3(0, reach, 0)},
    };
    for (const Swipe& swipe : swipes) {
        Engine::GameObject* holder = Engine::GameObject::Create(swipe.name, transform());
        holder->SetActive(false); // the group collects its tween when it wakes
        auto* group = holder->AddComponent<UITweenController>();
        // A hint must never hold the player's input.
        group->DisableInput = false;
        auto* tween = holder->AddComponent<TweenPosition>();
        // The tween lives on the holder but moves the part, so all four directions can drive the
        // same picture.
        tween->target.Reset(rect);
        tween->duration = kGlideSeconds;
        tween->from = swipe.from;
        tween->to = swipe.to;
        holder->SetActive(true);
        swipe.group->Reset(group);
    }
}

// The height is tested every frame, so an arrow that is moved turns over as it crosses the limit:
// at -4 it is turned by 180 degrees, at exactly -3.6 it stays upright.
void TutorialArrow::Update() {
    if (rotationOffsetRoot) {
        const bool low = transform()->position().y < kFlipBelowY;
        rotationOffsetRoot->transform()->SetLocalEulerAngles(Engine::Vector3(0, 0, low ? 180.0f : 0.0f));
    }
}
