// Time since the last single scene load (the level's own clock), and the values that shaders
// share by name.
#pragma once
#include <string>
#include <string_view>

#include "engine/util/Math.h"

namespace Engine {

namespace Time {
// Scaled seconds since the last single scene load (since start-up before any).
float timeSinceLevelLoad();
// Called by the scene loader when a single load completes.
void MarkLevelLoaded();
} // namespace Time

// Named float and vector values every material reads alike (a shine's phase, a distortion's
// source).
namespace ShaderValues {
void Set(std::string_view name, float value);
// 0 for a name never set.
float Get(std::string_view name);
void SetVector(std::string_view name, Vector4 value);
// Zero for a name never set.
Vector4 GetVector(std::string_view name);
// Forgets floats and vectors.
void Clear();
} // namespace ShaderValues

} // namespace Engine
