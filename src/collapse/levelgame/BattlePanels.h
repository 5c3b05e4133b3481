// The level game's top panel and goal panel, in their least form: the board asks the top panel to
// set itself up after reading a level, and the goal panel holds no icons yet.
#pragma once
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

namespace GXProto {

class BattleTopPanel : public OrvCore::Singleton<BattleTopPanel> {
public:
    void SetupPanel() {}
    // The power's trigger button: shown while the level's power is charged; a press asks the
    // level game to use it (OnTriggerAbility).
    void ShowAbilityTriggerButton();
    void HideAbilityTriggerButton();
    void OnTriggerAbility();
    bool IsAbilityTriggerButtonShown() const;
    static constexpr const char* kTriggerButtonName = "PowerTriggerButton";

private:
    Engine::GameObject* TriggerButton();
    Engine::Ref<Engine::GameObject> triggerButton_;
};

class BattleGoalPanel : public OrvCore::Singleton<BattleGoalPanel> {
public:
    std::vector<Engine::Ref<Engine::Behaviour>> goalIcons;
};

} // namespace GXProto
