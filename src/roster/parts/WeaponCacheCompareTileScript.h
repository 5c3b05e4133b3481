// One side of the part cache's COMPARE block: a part's tile with its name, level, power and effect
// lines. The first side shows the focused part, the second the part it is compared with.
#pragma once
#include <memory>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "gear/parts/WeaponTileScript.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class WeaponItem;

class WeaponCacheCompareTileScript : public Engine::Behaviour {
public:
    // Shown only with a part; the Manage root on the compared side, the current-part root and the
    // background on the focused one.
    void Populate(std::shared_ptr<WeaponItem> part, bool showManage);
    // Manage: the part cache tab this side belongs to focuses the compared part and leaves COMPARE.
    void OnClickManage();

    std::shared_ptr<WeaponItem> weapon;
    Engine::Ref<WeaponTileScript> weaponTile;

    Engine::Ref<Engine::TextLabel> val_Name, val_Level, val_Power, val_Effects;
    Engine::Ref<Engine::GameObject> currentRoot, manageRoot, background;
    Engine::Ref<Engine::Transform> tileAnchor;
};
