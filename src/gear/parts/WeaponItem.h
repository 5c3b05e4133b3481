// An owned part as the server describes it. So far it keeps its unique id, its row, its variant
// and XP, and the object it was made from; the rest belongs to the gear.
#pragma once
#include <string>

#include "engine/Json.h"

class WeaponData;

class WeaponItem {
public:
    // The variants a part can have.
    static constexpr int MaxVariant = 6;

    WeaponItem() = default;
    // From a server part object ("UniqueID", "ID", "Variant", "Xp").
    explicit WeaponItem(const Engine::Json::Object& dict);

    std::string UniqueID;
    // The part's id in the weapon table (kept when the row is missing).
    std::string WeaponID;
    WeaponData* Weapon = nullptr;
    // Which variance feeds which effect; the server's number, not checked here.
    int VariantNo = 0;
    int Xp = 0;
    Engine::Json::Object Data;
};
