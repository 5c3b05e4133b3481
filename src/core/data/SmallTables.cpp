#include <cmath>
#include <limits>

#include "core/RJUtils.h"
#include "core/data/SampleDataManager.h"
#include "core/data/ScaleCurvesDataManager.h"
#include "core/data/TPModifierDataManager.h"
#include "core/data/TileDataManager.h"

using OrvCore::RJUtils;

void TileData::Populate(const Engine::Json::Object* row) {
    SetID(RJUtils::LoadString(row, "TileID", ""));
    Points_ = RJUtils::LoadInt(row, "Points", 0);
}

void TPModifierData::Populate(const Engine::Json::Object* row) {
    SetID(RJUtils::LoadString(row, "Parameter", ""));
    MODIFIER_ = RJUtils::LoadInt(row, "Value", 1);
}

void SampleData::Populate(const Engine::Json::Object* row) {
    SetID(RJUtils::LoadString(row, "ID", ""));
    Name_ = RJUtils::LoadString(row, "Name", "");
    Description_ = RJUtils::LoadString(row, "Description", "");
}

namespace {
// A scale raised to a level's power soon leaves the int range, and casting such a float (or a
// NaN) to int is undefined: the result is held at the nearest end of the range, a NaN counts 0.
int RoundHalfEven(float value) {
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (std::isnan(rounded)) {
        return 0;
    }
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}
} // namespace

int ScaleCurvesDataManager::ComputeLinearScaling(int input, const std::vector<float>& scaleValues) {
    const float scale = scaleValues.empty() ? 1.0f : scaleValues.front();
    return RoundHalfEven(scale * static_cast<float>(input));
}

int ScaleCurvesDataManager::ComputeGeometricScaling(int input, const std::vector<float>& scaleValues) {
    const float scale = scaleValues.empty() ? 1.0f : scaleValues.front();
    return RoundHalfEven(std::pow(scale, static_cast<float>(input)));
}

// The session fills the source once the player's state is known; until then, and in the core's
// own tests, the answer is the one for a player whose state has not loaded.
int ScaleCurvesDataManager::GetPlayerLevel() {
    return PlayerLevelSource ? PlayerLevelSource() : 1;
}
