// The app reload of "AppReloadScene": restarts the game without restarting the process. It frees
// what the run holds, destroys the run's objects except the long-lived managers, and loads
// "AssetLoaderScene" again, where start-up begins anew.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Component.h"

namespace OrvCore {

class DestroyAndReload : public Engine::Behaviour {
public:
    // Delay between the sweep and the new start; a negative value counts as 0.
    float reloadDelaySecs = 0.0f;
    // When set, the next frame clears it and loads "AssetLoaderScene" at once.
    bool ProceedReload = false;

    // Exact names of the objects that outside service kits make for themselves and that must live
    // for the whole process. None of our stand-ins makes such an object yet.
    static inline std::vector<std::string> serviceKitObjectNames;

    // Whether the sweep keeps a considered object of that name.
    static bool IsKeptByName(std::string_view name);

    // The second half of the reload, called by name after the delay.
    void Reload();

    void Start() override;
    void Update() override;
};

} // namespace OrvCore
