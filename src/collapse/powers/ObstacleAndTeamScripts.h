// Random colour gems replaced by obstacle blocks of one kind, one after another.
#pragma once
#include <any>
#include <functional>
#include <optional>
#include <string>

#include "battle/board/ObstacleType.h"
#include "collapse/powers/GXPowerScript.h"
#include "engine/objects/Routine.h"

namespace GXProto {
class PZGameBlock;
} // namespace GXProto

class ConvertGemsToObstacles : public GXPowerScript {
public:
    // The obstacle kind of a parameter: the value itself, its exact name, or its number; text is
    // the parameter's text form for the error line.
    static std::optional<GXProto::ObstacleType> ParseObstacle(const std::any& param, std::string& text);

protected:
    struct Settings {
        GXProto::ObstacleType type = GXProto::ObstacleType::None;
        std::string params;
        int multiplier = 1;
        int decayRate = 0;
        GXProto::PZGameBlock* prefab = nullptr;
    };
    Targets _GetTargets(ParameterValues& use) override;
    void TriggerWithTargets(const Targets& targets, ParameterValues& use) override;
    static Engine::Routine ConvertCoroutine(Targets targets, Settings settings, std::function<void()> done);
};
