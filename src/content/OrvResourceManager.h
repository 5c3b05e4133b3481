// The resource manager: loads object templates by resource path and applies the fix-ups every
// loaded or instantiated object gets. Only what the UI code uses so far is here: template loads,
// the fast UI material step and the per-instance hook.
#pragma once
#include <string_view>

#include "core/Singleton.h"

namespace Engine {
class GameObject;
class Graphic;
class Object;
} // namespace Engine

namespace OrvCore {

class OrvResourceManager : public OrvSingleton<OrvResourceManager> {
public:
    static constexpr const char* kFastUIMaterialName = "FastUI";
    static constexpr const char* kDefaultUIMaterialName = "Default UI Material";

    // The object template at path (a registered resource), or nullptr when there is none.
    static Engine::GameObject* LoadResource(std::string_view path);

    // On a low-frame-rate device, moves every non-text UI graphic under parentObj (inactive ones
    // included) that draws with the default UI material, and is not clipped by a mask, to the
    // shared fast material; elsewhere nothing.
    static void ApplyFastUIShaderToChildren(Engine::GameObject* parentObj);
    // Whether the graphic now draws with the fast material.
    static bool ApplyFastUIShaderToSingle(Engine::Graphic* graphic);

    // Run on every instance the game's instantiation helpers make; nothing needs fixing yet.
    void FixPrefabInstance(Engine::Object* instance) { (void)instance; }
};

} // namespace OrvCore
