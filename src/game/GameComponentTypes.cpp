// The component types the game's subsystems add for templates read from bundles; part of the
// composition root because content cannot name the subsystems above it.
#include "characters/visuals/VisualComponentTypes.h"
#include "characters/visuals/components/CharacterClipEventReceiver.h"
#include "city/CityODBManager.h"
#include "content/OrvPrefabManager.h"
#include "modes/racing/RacingComponentTypes.h"
#include "tutorial/TutorialController.h"

namespace OrvCore {

void RegisterGameComponentTypes() {
    // The kart stand on the home reads the kart bundles before any race does.
    ZUProto::RegisterRacingComponentTypes();
    RegisterCharacterVisualComponentTypes();
    CityPackage::RegisterType();
    CharacterCollisionEventTrigger::ClickRestriction() = [](bool dragging, Engine::GameObject* clicked) {
        return TutorialController::IsRestrictingOnPointerClick(dragging, clicked);
    };
}

} // namespace OrvCore
