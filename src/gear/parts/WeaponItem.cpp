#include "gear/parts/WeaponItem.h"

#include "gear/parts/WeaponDataManager.h"

WeaponItem::WeaponItem(const Engine::Json::Object& dict) : Data(dict) {
    if (const auto* v = dict.if_contains("UniqueID"); v && v->is_string()) {
        UniqueID = std::string(v->as_string());
    }
    if (const auto* v = dict.if_contains("ID"); v && v->is_string()) {
        WeaponID = std::string(v->as_string());
    }
    Weapon =
        WeaponDataManager::HasInstance() ? WeaponDataManager::Instance().GetData(WeaponID, true) : nullptr;
}
