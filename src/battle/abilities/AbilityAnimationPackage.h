// The animation package of a move's result bundle: how the move starts, the two fighters' paired
// clips and the camera's, the submission's stages, and the move's sounds. Its values are art data.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "battle/ui/StrikeAnimPackage.h"
#include "content/AnimationPackage.h"

enum class AbilityAnimTriggerType { StartStand = 0, StartGround = 1, StartCorner = 2, Submission = 3 };

class AbilityAnimationPackage : public OrvCore::AnimationPackage {
public:
    // The stages of a submission, each a paired set.
    template <class S> struct SubmissionSets {
        S In, Loop, Tap, Break, Reset;
    };

    AbilityAnimTriggerType TriggerType = AbilityAnimTriggerType::StartStand;
    PairedAnimationSet Ability_J, Ability_K;
    PairedCamAnimationSet Ability_Cam;
    SubmissionSets<PairedAnimationSet> Submission_J, Submission_K;
    SubmissionSets<PairedCamAnimationSet> Submission_Cam;
    std::vector<std::string> AbilityClips;

    std::vector<std::pair<std::string, std::string*>> ClipFields() override;
};
