#include "collapse/levelgame/LevelHud.h"

#include <string>

#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattlePanels.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvSpring.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Text.h"

namespace GXProto {

namespace {
// A level names at most this many goals.
constexpr int kGoalIcons = 4;
} // namespace

void BuildLevelHud(Engine::Camera*) {
    Engine::GameObject* canvas = Engine::GameObject::Create("ParticleCanvas");
    auto* controller = canvas->AddComponent<ParticleCanvasController>();
    controller->VFXSpawnPoint = Engine::GameObject::Create("VFXSpawnPoint", canvas->transform())->transform();

    if (BattleGoalPanel* panel = BattleGoalPanel::HasInstance() ? BattleGoalPanel::Instance() : nullptr) {
        for (int i = 0; i < kGoalIcons; ++i) {
            Engine::GameObject* object = Engine::GameObject::Create("GoalIcon" + std::to_string(i), panel->transform());
            object->transform()->SetLocalPosition({float(i) * 120, 0, 0});
            auto* label = Engine::GameObject::Create("Quantity", object->transform())->AddComponent<Engine::Text>();
            Engine::GameObject* check = Engine::GameObject::Create("Check", object->transform());
            check->SetActive(false);
            auto* xSpring = object->AddComponent<OrvCore::OrvSpring>();
            auto* ySpring = object->AddComponent<OrvCore::OrvSpring>();
            auto* icon = object->AddComponent<BattleGoalIcon>();
            icon->quantity = label;
            icon->xSpring = xSpring;
            icon->ySpring = ySpring;
            icon->completeCheckmark = check;
            object->SetActive(false);
            panel->goalIcons.emplace_back(icon);
        }
    }
    if (BattleTopPanel* top = BattleTopPanel::HasInstance() ? BattleTopPanel::Instance() : nullptr) {
        Engine::GameObject* counter = Engine::GameObject::Create("ItemCounter", top->transform());
        top->itemCounter = counter->AddComponent<BattleItemCounter>();
    }
}

} // namespace GXProto
