// The feature-gate table, loaded before every other table.
#pragma once
#include "core/data/DataManagerV2.h"
#include "core/features/FeatureGateData.h"

class FeatureGateDataManager : public OrvCore::DataManagerV2<FeatureGateDataManager, FeatureGateData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FeatureGates.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FeatureGateDataManager, FeatureGateData>;
extern template class OrvCore::DataManagerV2<FeatureGateDataManager, FeatureGateData>;
