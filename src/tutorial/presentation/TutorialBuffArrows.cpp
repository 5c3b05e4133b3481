// The arrows a step puts on the trainer buffs of the superstar hub.
#include <string>
#include <vector>

#include "engine/objects/Routine.h"
#include "engine/util/Log.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/trainers/TrainerSkillTile.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "ui/screens/UIManager.h"

Engine::Routine TutorialPanel::AttachTutorialObjectToBuffedItem(std::string text) {
    (void)text; // the buff tiles are not chosen by the text
    // Arrows are only for the step that asked for them.
    TutorialState* const owner = TutorialController::GetActiveState();
    while (true) {
        if (TutorialController::GetActiveState() != owner) {
            co_return;
        }
        auto* hub = UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>()
                                             : nullptr;
        std::vector<Engine::GameObject*> buffs;
        if (hub) {
            for (auto* tile : hub->gameObject()->GetComponentsInChildren<TrainerSkillTileController>(false)) {
                buffs.push_back(tile->gameObject());
            }
        }
        if (!buffs.empty()) {
            if (arrowPrefab) {
                for (Engine::GameObject* buff : buffs) {
                    StartRoutine(ArrowOnObject(Engine::Ref<Engine::GameObject>(buff)), "ArrowOnBuff");
                }
            }
            co_return;
        }
        Engine::Debug::Log("Waiting for Trainer Buff Object to become active.");
        co_await Engine::WaitForSecondsRealtime{0.05f};
    }
}
