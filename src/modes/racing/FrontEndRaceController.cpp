#include "modes/racing/FrontEndRaceController.h"

#include "content/OrvLODManager.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"

bool FrontEndRaceController::IsHomeScreenRaceEnabled() {
    return FeatureGateManager::IsFeatureActive(FeatureGate::home_screen_race) &&
           (OrvCore::OrvLODManager::IsHighCPU() ||
            !FeatureGateManager::IsFeatureActive(FeatureGate::home_screen_race_lowrez_disable));
}
