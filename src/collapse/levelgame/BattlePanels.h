// The level game's top panel and goal panel, in their least form: the board asks the top panel to
// set itself up after reading a level, the top panel holds the item counter, and the goal panel
// holds one goal icon per level goal and keeps them up to date every frame.
#pragma once
#include <vector>

#include "collapse/levelgame/BattleCounterIcon.h"
#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

namespace GXProto {

class BattleTopPanel : public OrvCore::Singleton<BattleTopPanel> {
public:
    void SetupPanel() {}
    Engine::Ref<BattleItemCounter> itemCounter;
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
    void Update() override { UpdateGoalIcons(); }
    // Only on the level board: the icons of the level's goals follow them, the others hide.
    void UpdateGoalIcons();
    // Whether any goal icon has effects in flight.
    bool AreObjectiveIconsBusy() const;
    void Reset();

    std::vector<Engine::Ref<BattleGoalIcon>> goalIcons;
};

} // namespace GXProto
