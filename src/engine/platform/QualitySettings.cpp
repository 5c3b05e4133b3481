/*
 * Keeps one process-wide bias; its starting value of 1 leaves distances unchanged.
 */
#include "engine/platform/QualitySettings.h"

namespace Engine::QualitySettings {

namespace {
float gLodBias = 1.0f;
} // namespace

float lodBias() {
    return gLodBias;
}

void SetLodBias(float bias) {
    gLodBias = bias;
}

} // namespace Engine::QualitySettings
