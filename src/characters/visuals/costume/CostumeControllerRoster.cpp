#include "characters/visuals/costume/CostumeControllerRoster.h"

#include "engine/objects/Find.h"

CostumeControllerRoster* CostumeControllerRoster::Instance() {
    if (CostumeController::HasInstance()) {
        if (auto* roster = dynamic_cast<CostumeControllerRoster*>(CostumeController::Instance())) {
            return roster;
        }
    }
    return Engine::FindObjectOfType<CostumeControllerRoster>();
}

Engine::Routine CostumeControllerRoster::SetupUniformToAll(std::shared_ptr<CharacterItem>, const CostumeData*,
                                                           BodyThicknessType, std::vector<std::string>) {
    auto callbacks = std::exchange(LoadingRosterDoneCallback, {});
    for (auto& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
    co_return;
}
