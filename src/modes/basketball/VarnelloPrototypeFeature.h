// The basketball match as a game feature. It registers only while the run's settings switch the
// match on ("basketball_match" of global_settings.json); then it loads the mode's tables, makes the
// shared tables build basketball rows and names the parameter set the match plays by.
#pragma once
#include <cstdint>

#include "core/features/GameFeature.h"
#include "modes/basketball/data/PrototypeParamsDataManager.h"

namespace Orv::GameFeatures {

class VarnelloPrototypeFeature : public GameFeature {
public:
    static constexpr const char* FEATURE_ID = "VarnelloPrototype";
    // The collapse board spawns its board effects.
    bool AllowGemFX = true;
    // Levels the front end's map shows as completed; raised by won matches.
    std::uint32_t LevelsCompleted = 0;
    PrototypeParamsDataManager::ParamSetType paramSetType = PrototypeParamsDataManager::ParamSetType::Collapse;

    // A feature that opened the board's effects closes them again as it goes.
    ~VarnelloPrototypeFeature() override;

    std::string FeatureID() const override { return FEATURE_ID; }
    bool IsFeatureActive() override;
    // Makes the tables build basketball rows and the character factory basketball players, and
    // lets the collapse board play its gems' effects while AllowGemFX is set.
    void Initialize() override;
    // The sports battle parameters, the prototype parameters, animation variations, costumes,
    // character accessories and popup tips.
    std::vector<OrvCore::IDataManager*> GetDataManagers() override;
    // The set of paramSetType; null for None or before the parameter table has loaded.
    const PrototypeParamsDataManager::ParamSet* GetParamSet() const;

    // The registered feature of this class; null while the switch is off.
    static VarnelloPrototypeFeature* Instance();
    // The formations' court rules and team rating from the basketball rows and teams.
    static void RegisterCourtRules();
};

} // namespace Orv::GameFeatures
