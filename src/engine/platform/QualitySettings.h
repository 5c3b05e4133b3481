// Quality settings the scene code reads: the level-of-detail bias (distances are divided by it
// before a level is chosen, so a larger bias keeps detailed levels longer).
#pragma once

namespace Engine::QualitySettings {

float lodBias();
void SetLodBias(float bias);

} // namespace Engine::QualitySettings
