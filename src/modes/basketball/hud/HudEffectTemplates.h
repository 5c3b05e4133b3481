// The match HUD's effect templates as data: one-shot particle bursts kept under the HUD's
// templates, whose copies remove themselves once they have played.
#pragma once
#include <string>

#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace HudEffectTemplates {

// A burst of one particle system on a box of the size, gone lifetime seconds after a copy starts.
Engine::GameObject* Burst(const std::string& name, Engine::Transform* templates, Engine::Vector2 size,
                          float lifetime = 1.0f);

} // namespace HudEffectTemplates
