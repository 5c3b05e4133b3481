// The roster stand's costume driver: its set-up routine runs the stand's completion handlers and
// ends; it composes nothing itself.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/costume/CostumeController.h"
#include "engine/objects/Routine.h"

class CharacterItem;
class CostumeData;

class CostumeControllerRoster : public CostumeController {
public:
    // The scene's costume controller as a roster driver, or null.
    static CostumeControllerRoster* Instance();

    // Called, in order, when the set-up routine ends; emptied then.
    std::vector<std::function<void()>> LoadingRosterDoneCallback;

    Engine::Routine SetupUniformToAll(std::shared_ptr<CharacterItem> character, const CostumeData* overrideCostume,
                                      BodyThicknessType overrideBodyType, std::vector<std::string> overrideAccList);
};
