/*
 * Drives a hand along a row of targets as a small state machine stepped by Update: fade, travel,
 * fade, restart. The fields alpha and destAlpha decide whether it fades, gcIndex and currDir which
 * target comes next, and FixedUpdate builds up the speed that Update spends. It steps on the
 * game's scaled time, so it stands still while that time is stopped, and a disabled image pauses
 * the run where it is.
 */
#include "tutorial/presentation/TutorialHand.h"

#include <algorithm>

#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/OrvUtils.h"
#include "engine/components/Camera.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"

void TutorialHand::Awake() {
    if (auto* image = GetComponentInChildren<Engine::Image>(true)) {
        handImage.Reset(image);
    }
}

void TutorialHand::Setup(const std::vector<Engine::GameObject*>& targets, bool playForward) {
    tutorialHandSlideTargets.clear();
    for (Engine::GameObject* target : targets) {
        tutorialHandSlideTargets.emplace_back(target);
    }
    onlyAllowTappingOnFirstGridCell = playForward;
    currDir = 1;
    gcIndex = 0;
    // The index is set before this call, which reads it; the hand then starts on the first target,
    // transparent, with the fade-in due.
    ComputeDestination();
    transform()->SetPosition(dest);
    alpha = 0;
    destAlpha = 1;
    OrvCore::OrvSoundPlayer::PlayOneShot(HandShowSoundOnce);
    ApplyAlpha();
}

void TutorialHand::SetupGridCells(const std::vector<PZGameGridCell*>& cells, bool playForward) {
    // These values stay on the object for later Setup calls too. The cells become plain targets
    // here; tutorialGridCells, which drives the gem pulses, is left as it is.
    ACCELERATION = 200;
    MAX_VELOCITY = 200;
    std::vector<Engine::GameObject*> targets;
    for (PZGameGridCell* cell : cells) {
        targets.push_back(cell ? cell->gameObject() : nullptr);
    }
    Setup(targets, playForward);
}

void TutorialHand::SetVisible(bool show) {
    const PZGame* game = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (show && game && !game->IsInPuzzleGameplay()) {
        needToSetVisible = true;
        visible = true;
        return;
    }
    // Reached by a show that may apply now and by a hide, so a hide also drops a waiting show.
    needToSetVisible = false;
    if (handImage) {
        handImage->SetEnabled(show);
    }
}

void TutorialHand::ComputeDestination() {
    const int count = static_cast<int>(tutorialHandSlideTargets.size());
    Engine::GameObject* target =
        gcIndex >= 0 && gcIndex < count ? tutorialHandSlideTargets[std::size_t(gcIndex)].Get() : nullptr;
    if (!target) {
        // With no target at this index the hand's own place is the destination, so the next travel
        // step counts as an arrival and moves past the gap.
        dest = transform()->position();
        return;
    }
    dest = target->transform()->position();
    // A target drawn by another camera than the hand is placed where that camera shows it.
    Engine::Camera* targetCamera = OrvCore::OrvUtils::FindCameraForLayer(target->layer);
    Engine::Camera* handCamera = OrvCore::OrvUtils::FindCameraForLayer(gameObject()->layer);
    if (targetCamera && handCamera && targetCamera != handCamera) {
        dest = handCamera->ScreenToWorldPoint(targetCamera->WorldToScreenPoint(dest));
    }
}

void TutorialHand::ApplyAlpha() {
    if (handImage) {
        Engine::Color c = handImage->color();
        c.a = alpha;
        handImage->SetColor(c);
    }
}

void TutorialHand::FixedUpdate() {
    // Speed also grows during fades and carries over from one target to the next. With the default
    // values it reaches its cap of 0.3 after 0.6 seconds.
    velocity = std::min(MAX_VELOCITY, velocity + ACCELERATION * Engine::Time::fixedDeltaTime());
}

void TutorialHand::Update() {
    const PZGame* game = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (needToSetVisible && (!game || game->IsInPuzzleGameplay())) {
        SetVisible(visible);
    }
    const int count = static_cast<int>(tutorialHandSlideTargets.size());
    if (!handImage || !handImage->enabled() || count == 0) {
        return;
    }
    const float dt = Engine::Time::deltaTime();
    if (alpha != destAlpha) {
        const float step = FADE_SPEED * dt;
        // Clamping lands alpha exactly on destAlpha, which the inequality test above needs to end
        // the fade. Travel waits until then.
        alpha = alpha < destAlpha ? std::min(destAlpha, alpha + step) : std::max(destAlpha, alpha - step);
        ApplyAlpha();
        return;
    }
    const bool travelling = (currDir == 1 && gcIndex < count) || (currDir == -1 && gcIndex >= 0);
    if (travelling) {
        const Engine::Vector3 here = transform()->position();
        const Engine::Vector3 toDest = dest - here;
        const Engine::Vector3 moved = here + toDest.normalized() * (velocity * dt);
        const Engine::Vector3 left = dest - moved;
        // Once the step reaches or passes the destination, the remaining way no longer points
        // along the old one: with 1 to go and a step of 1.5, -0.5 is left, the product is
        // negative, and the hand is put on the target instead of overshooting.
        const bool arrived = Engine::Vector3::Dot(left, toDest) <= 0;
        transform()->SetPosition(arrived ? dest : moved);
        if (arrived) {
            if (gcIndex >= 0 && gcIndex < int(tutorialGridCells.size())) {
                const PZGameGridCell* cell = tutorialGridCells[std::size_t(gcIndex)].Get();
                if (PZGameBlock* block = cell ? cell->block.Get() : nullptr) {
                    block->PlayScale();
                }
            }
            gcIndex += currDir;
            ComputeDestination();
            // The index has left the list, so the next frames fade the hand out, and the restart
            // below follows once alpha reaches 0.
            if ((currDir == 1 && gcIndex >= count) || (currDir == -1 && gcIndex < 0)) {
                destAlpha = 0;
                velocity = 0;
                OrvCore::OrvSoundPlayer::PlayOneShot(HandHideSound);
            }
        }
        return;
    }
    // The run has faded out: start again, from the same end or back the other way.
    if (!onlyAllowTappingOnFirstGridCell) {
        currDir = -currDir;
    }
    // A run back begins at the last target, where the forward run ended.
    gcIndex = currDir == 1 ? 0 : count - 1;
    ComputeDestination();
    transform()->SetPosition(dest);
    velocity = 0;
    alpha = 0;
    destAlpha = 1;
    ApplyAlpha();
    OrvCore::OrvSoundPlayer::PlayOneShot(HandShowSoundRepeat);
}
