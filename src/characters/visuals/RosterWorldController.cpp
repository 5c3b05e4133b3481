#include "characters/visuals/RosterWorldController.h"

#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"

void RosterWorldController::EnableCamera(bool enable) {
    if (RosterCamera) {
        RosterCamera->SetEnabled(enable);
    }
}

bool RosterWorldController::IsRosterCamEnabled() const {
    return RosterCamera && RosterCamera->enabled();
}

void RosterWorldController::UnloadRosterModel() {
    if (loadedCharacterModel) {
        Engine::Object::Destroy(loadedCharacterModel.Get());
    }
    loadedCharacterModel.Reset();
    loadedCharacter = nullptr;
}

void RosterWorldController::UnloadRosterAssets() {
    UnloadRosterModel();
    EnableCamera(false);
}
