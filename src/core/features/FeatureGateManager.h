// Whether a feature gate is on: the gate table's row, which the player's segmentation can switch
// on (the gate's name) or off (the name with a leading "!") unless the row is final. Nothing is
// cached: every answer is computed from the current table and segmentation list.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/features/FeatureGate.h"

class FeatureGateManager {
public:
    // The segmentation is ready and the gate table holds at least one row.
    static bool IsReady();
    static bool IsFeatureActive(FeatureGate gate);
    static bool IsFeatureActive(std::string_view gateStr);
    // The gate whose name equals the text ignoring letter case; none (with a data error logged)
    // for a text that names no gate.
    static FeatureGate ParseFeatureGate(std::string_view gate);
    // The names of all gates that are on: table rows first, in file order, then segmentation
    // names.
    static std::vector<std::string> GetActiveFeatureGates();
};
