// A skin's character model as the scenes with 3D characters take it: the skin's bundles are made
// ready first, then the model's template comes from the skin's bundle (with downloaded packages)
// or from the local resources, with the placeholder character in their stead.
#pragma once
#include <string>

#include "content/bundles/BundleTypes.h"
#include "engine/objects/Routine.h"

class SkinVisualData;
namespace Engine {
class GameObject;
}

namespace SkinModelLoading {

inline constexpr const char* kPlaceholderCharacter = "PlaceholderPackages/PH_Character";

// With downloaded packages: the model's bundle and texture variant unless both are cached, and
// the skin's own texture unless it is its group's default look. Without them nothing waits.
Engine::Routine LoadModelBundles(SkinVisualData* visual);

// Where a model template came from.
enum class Source { None, Bundle, Local };

// The template named `name` from the skin's bundle of that package type with downloaded packages;
// else the skin's local resource for the type, or the placeholder. The post-load fix-up is
// applied; none without a template.
Engine::GameObject* FindModelTemplate(const SkinVisualData& visual, OrvCore::ODBPackageType type,
                                      const std::string& name, Source* source = nullptr);

} // namespace SkinModelLoading
