#include "gear/parts/ScaledBoostItem.h"

#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"

#include <algorithm>

ScaledBoostItem::ScaledBoostItem(const std::string& boostDataID, const WeaponItem* part, int quality)
    : weaponItem_(part), scaledLevel_(quality) {
    if ((part && part->IsStockWeapon) || boostDataID.empty() || !BoostDataManager::HasInstance()) {
        return;
    }
    boostData_ = BoostDataManager::Instance().GetData(boostDataID, true);
    if (boostData_) {
        boostItem_ = std::make_shared<BoostItem>(*boostData_);
    }
}

ScaledBoostItem::ScaledBoostItem(const BoostData* row, const WeaponItem* part, int quality)
    : weaponItem_(part), boostData_(row), scaledLevel_(quality) {
    if (row) {
        boostItem_ = std::make_shared<BoostItem>(*row);
    }
}

std::string ScaledBoostItem::ID() const {
    return weaponItem_ && weaponItem_->Weapon ? weaponItem_->Weapon->ID() : std::string();
}

int ScaledBoostItem::ScaledLevel() const {
    if (scaledLevel_ > 0) {
        return scaledLevel_;
    }
    if (scaledLevel_ < 0 && weaponItem_) {
        return weaponItem_->Level();
    }
    return 1;
}

float ScaledBoostItem::t() const {
    if (!weaponItem_ || !weaponItem_->Weapon) {
        return 1.0f;
    }
    const int top = weaponItem_->Weapon->MaxLevel;
    if (top < 2) {
        return 0.0f;
    }
    return float(ScaledLevel() - 1) / float(top - 1);
}

float ScaledBoostItem::ValueAt(float fraction) const {
    if (!boostData_) {
        return 0.0f;
    }
    const BuffData buff(*boostData_);
    if (boostData_->BoostResultValue2.empty()) {
        return buff.Value;
    }
    // The buff keeps a percent row's second value as written while its first is a fraction; the
    // value between them is taken in one unit, or a part's boost would climb a hundredfold.
    const float top = buff.ParamType == BuffData::BuffParamType::Percent ? buff.Value2 * 0.01f : buff.Value2;
    return buff.Value + (top - buff.Value) * std::clamp(fraction, 0.0f, 1.0f);
}

float ScaledBoostItem::ScaledBoostValue() const {
    return ValueAt(t());
}

float ScaledBoostItem::GetScaledBoostValueAtLevel(int level) const {
    const int top = weaponItem_ && weaponItem_->Weapon ? weaponItem_->Weapon->MaxLevel : 1;
    return ValueAt(top < 2 ? 0.0f : float(level - 1) / float(top - 1));
}
