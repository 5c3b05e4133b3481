/*
 * Removes the city's own event system outside its scene and keeps a tile over its building on
 * screen.
 */
#include "city/views/CityDebugScript.h"

#include "city/views/CityCamController.h"
#include "city/views/CityView.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"

void CityDebugScript::Awake() {
    const Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    // With no active scene the object goes too; only the city scene being active keeps it.
    if (EventSystemObject && (!active || active->name() != CityView::kSceneName)) {
        Destroy(EventSystemObject.Get());
        EventSystemObject.Reset();
    }
}

void CityDemoBuildlingTileScript::LateUpdate() {
    if (!BuildingToAttach || !CityCamController::HasInstance()) {
        return;
    }
    transform()->SetPosition(CityCamController::Instance()->GetProjectedUIPos(BuildingToAttach->transform()->position()));
}
