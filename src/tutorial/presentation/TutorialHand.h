// A hand that slides along a row of targets: it fades in at the first, speeds up towards each
// next one, fades out after the last, and starts over from the same end or slides back.
#pragma once
#include <memory>
#include <vector>

#include "engine/components/AudioSource.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Math.h"

#include "classic/board/cells/PZGameGridCell.h"

class TutorialHand : public Engine::Behaviour {
public:
    float ACCELERATION = 0.5f;
    float MAX_VELOCITY = 0.3f;
    float FADE_SPEED = 1.0f;
    // Played when the hand fades out after the last target, at Setup, and at each restart.
    std::shared_ptr<Engine::AudioClip> HandHideSound, HandShowSoundOnce, HandShowSoundRepeat;

    // The targets in order; with playForward every run starts again from the first.
    void Setup(const std::vector<Engine::GameObject*>& targets, bool playForward);
    // Over board cells the hand moves far faster: the board's units are large.
    void SetupGridCells(const std::vector<PZGameGridCell*>& cells, bool playForward);
    // A show waits while the classic board is between moves (not in Play); a hide applies at once.
    void SetVisible(bool show);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    std::vector<Engine::Ref<Engine::GameObject>> tutorialHandSlideTargets;
    // Cells whose gem pulses when the hand reaches the target of the same index (set by a template).
    std::vector<Engine::Ref<PZGameGridCell>> tutorialGridCells;
    int gcIndex = 0;
    int currDir = 1;
    float velocity = 0;
    Engine::Vector3 dest{};
    float alpha = 0;
    float destAlpha = 0;
    Engine::Ref<Engine::Image> handImage;
    bool onlyAllowTappingOnFirstGridCell = false;
    bool needToSetVisible = false;
    bool visible = false;

private:
    void ComputeDestination();
    void ApplyAlpha();
};
