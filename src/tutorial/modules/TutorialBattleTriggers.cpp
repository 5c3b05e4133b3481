// The battle's status effects ask the tutorial to look at its battle triggers; the battle model
// cannot reach the tutorial itself.
#include "battle/effects/StatusEffectOwner.h"
#include "tutorial/modules/TutorialModuleController.h"

void StatusEffectOwner::CheckTutorialTriggers() {
    TutorialModuleController::CheckTrigger("battle");
}
