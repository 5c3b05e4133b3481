// A skill tier of a trainer group in a list (the poster screen lists them): the power from which
// the tier's buffs act and their descriptions.
#pragma once
#include <string>

#include "crew/trainers/TrainerDataManager.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/lists/ScrollerController.h"

namespace Engine {
class TextLabel;
}

class TrainerSkillCell : public MultiViewScrollerData {
public:
    static constexpr const char* kPrefabName = "frontEnd_ss_trainer_skill_tile";
    explicit TrainerSkillCell(TrainerBuffs tier) : buff(std::move(tier)) {}
    TrainerBuffs buff;
    std::string GetPrefabName() const override { return kPrefabName; }
};

class TrainerSkillTileController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> textTalentScore, textDesc;
    // The tier's power as a number and its buffs' descriptions, one a line; nothing for no tier.
    void Populate(const TrainerBuffs* tier);
};
