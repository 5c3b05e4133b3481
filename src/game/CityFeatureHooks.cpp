// The team pieces that fill city/'s slots; part of the composition root because it names them.
#include "city/CityFeatureHooks.h"

#include "teams/prematch/PreMatchController.h"
#include "ui/screens/UIManager.h"

void CityFeatureHooks::Install() {
    preMatchShown = [] { return UIManager::HasInstance() && UIManager::Instance()->TryGetScreen<PreMatchController>(); };
}
