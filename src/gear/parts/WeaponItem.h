// An owned part as the server describes it. So far it keeps its unique id, its row and the object it
// was made from; the rest belongs to the gear.
#pragma once
#include <string>

#include "engine/Json.h"

class WeaponData;

class WeaponItem {
public:
    WeaponItem() = default;
    // From a server part object ("UniqueID", "ID").
    explicit WeaponItem(const Engine::Json::Object& dict);

    std::string UniqueID;
    // The part's id in the weapon table (kept when the row is missing).
    std::string WeaponID;
    WeaponData* Weapon = nullptr;
    Engine::Json::Object Data;
};
