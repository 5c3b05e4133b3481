// The racing modes as game features. The kart race runs under ZumbaloPrototypeFeature (always
// on); RacingGameFeature is switched off, so its tables, rows and messages are absent.
#pragma once
#include <cstdint>

#include "core/features/GameFeature.h"
#include "modes/basketball/data/PrototypeParamsDataManager.h"

namespace Orv::GameFeatures {

class RacingGameFeature : public GameFeature {
public:
    static constexpr const char* FEATURE_ID = "RacingGame";
    std::string FeatureID() const override { return FEATURE_ID; }
    bool IsFeatureActive() override { return false; }
    // Racing character and quest rows, racing characters.
    void Initialize() override;
    // The racing form of the battle parameter table.
    std::vector<OrvCore::IDataManager*> GetDataManagers() override;
    // The registered feature of this class; null while the switch is off.
    static RacingGameFeature* Instance();
};

class ZumbaloPrototypeFeature : public GameFeature {
public:
    static constexpr const char* FEATURE_ID = "ZumbaloPrototype";
    bool AllowGemFX = true;
    std::uint32_t LevelsCompleted = 0;
    PrototypeParamsDataManager::ParamSetType paramSetType =
        PrototypeParamsDataManager::ParamSetType::Collapse;

    std::string FeatureID() const override { return FEATURE_ID; }
    // The sports battle parameters, the prototype parameters, animation variations, costumes,
    // character accessories and popup tips.
    std::vector<OrvCore::IDataManager*> GetDataManagers() override;
    // Before any table loads: sports ability and trigger-script rows, racing character rows, the
    // sports quest view, racing characters.
    void Initialize() override;
    // The prototype parameter set paramSetType picks; null before the table is loaded.
    const PrototypeParamsDataManager::ParamSet* GetParamSet() const;
    // The registered feature of this class, or null.
    static ZumbaloPrototypeFeature* Instance();
};

} // namespace Orv::GameFeatures
