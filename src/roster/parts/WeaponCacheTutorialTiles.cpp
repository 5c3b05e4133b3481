// The part cache's tiles as the tutorial points at them.
#include <vector>

#include "engine/objects/Transform.h"
#include "roster/parts/WeaponCacheTabController.h"

std::vector<Engine::GameObject*> WeaponCacheTabController::GetWeaponTiles() const {
    std::vector<Engine::GameObject*> out;
    if (!tileGrid) {
        return out;
    }
    for (Engine::Transform* child : tileGrid->transform()->children()) {
        if (child && child->gameObject()->activeInHierarchy()) {
            out.push_back(child->gameObject());
        }
    }
    return out;
}
