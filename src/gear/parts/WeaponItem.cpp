#include "gear/parts/WeaponItem.h"

#include "gear/parts/WeaponDataManager.h"

#include <algorithm>
#include <climits>

namespace {
int IntOf(const Engine::Json::Object& dict, const char* key) {
    const auto* v = dict.if_contains(key);
    if (!v || !v->is_int64()) {
        return 0;
    }
    // A number past the int range stays out of range rather than wrapping into it.
    return static_cast<int>(std::clamp<long long>(v->as_int64(), INT_MIN, INT_MAX));
}
} // namespace

WeaponItem::WeaponItem(const Engine::Json::Object& dict) : Data(dict) {
    if (const auto* v = dict.if_contains("UniqueID"); v && v->is_string()) {
        UniqueID = std::string(v->as_string());
    }
    if (const auto* v = dict.if_contains("ID"); v && v->is_string()) {
        WeaponID = std::string(v->as_string());
    }
    VariantNo = IntOf(dict, "Variant");
    Xp = IntOf(dict, "Xp");
    Weapon =
        WeaponDataManager::HasInstance() ? WeaponDataManager::Instance().GetData(WeaponID, true) : nullptr;
}
