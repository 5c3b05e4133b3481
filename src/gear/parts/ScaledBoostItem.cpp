/*
 * Reads a boost's value at a point between its two table values. The constructors fix the part,
 * the row and the level setting; a reading then goes from ScaledLevel through t to ValueAt and is
 * worked out afresh on each call, so a boost that follows its part's level needs no update when
 * that level changes. The part and the row are held by raw pointer and must outlive this object.
 */
#include "gear/parts/ScaledBoostItem.h"

#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"

#include <algorithm>

ScaledBoostItem::ScaledBoostItem(const std::string& boostDataID, const WeaponItem* part, int quality)
    : weaponItem_(part), scaledLevel_(quality) {
    // Leaving here keeps boostData_ null, and the value readings then give 0. A null part does not
    // count as stock, so its boost is still looked up.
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

// A negative setting follows the part, read anew at each call; with no part to follow it falls
// through to 1, as a setting of 0 does.
int ScaledBoostItem::ScaledLevel() const {
    if (scaledLevel_ > 0) {
        return scaledLevel_;
    }
    if (scaledLevel_ < 0 && weaponItem_) {
        return weaponItem_->Level();
    }
    return 1;
}

// Level 3 of 5 gives 2 / 4 = 0.5. The result is not limited here: a level above MaxLevel gives
// more than 1, and ValueAt does the clamping.
float ScaledBoostItem::t() const {
    if (!weaponItem_ || !weaponItem_->Weapon) {
        return 1.0f;
    }
    const int top = weaponItem_->Weapon->MaxLevel;
    // A top level of 1 would make the divisor below 0.
    if (top < 2) {
        return 0.0f;
    }
    return float(ScaledLevel() - 1) / float(top - 1);
}

float ScaledBoostItem::ValueAt(float fraction) const {
    if (!boostData_) {
        return 0.0f;
    }
    const ::BuffData buff(*boostData_);
    // Without a second value there is nothing to move towards, so the boost is the same at every
    // level.
    if (boostData_->BoostResultValue2.empty()) {
        return buff.Value;
    }
    // The buff keeps a percent row's second value as written while its first is a fraction; the
    // value between them is taken in one unit, or a part's boost would climb a hundredfold.
    const float top =
        buff.ParamType == ::BuffData::BuffParamType::Percent ? buff.Value2 * 0.01f : buff.Value2;
    // For a percent row with a first value of 0.05 and a second of 15, top is 0.15, and a fraction
    // of 0.5 gives 0.05 + 0.10 * 0.5 = 0.10.
    return buff.Value + (top - buff.Value) * std::clamp(fraction, 0.0f, 1.0f);
}

float ScaledBoostItem::ScaledBoostValue() const {
    return ValueAt(t());
}

// Takes the level from the caller and ignores the stored setting. Without a part or its row this
// gives the first value, whereas ScaledBoostValue gives the second, because t is then 1.
float ScaledBoostItem::GetScaledBoostValueAtLevel(int level) const {
    const int top = weaponItem_ && weaponItem_->Weapon ? weaponItem_->Weapon->MaxLevel : 1;
    return ValueAt(top < 2 ? 0.0f : float(level - 1) / float(top - 1));
}

::BuffData ScaledBoostItem::BuffData() const {
    return ::BuffData(*this);
}

::BuffData::BuffEffectType ScaledBoostItem::BuffEffectType() const {
    return BuffData().Effect;
}

std::string ScaledBoostItem::ToString() const {
    const WeaponItem* part = weaponItem_;
    // Each part field has its own fallback, so the text can be built with a null part.
    std::string text = "Weapon UID: " + (part ? part->UniqueID : std::string("Null!"));
    text += "\nWeapon ID: " + (part ? part->WeaponID : std::string("Null!"));
    text += "\nWeapon Level: " + (part ? std::to_string(part->Level()) : std::string("0"));
    text += "\nBoost ID: " + (boostData_ ? boostData_->ID() : std::string());
    text += scaledLevel_ < 1 ? "Quality: " + std::to_string(scaledLevel_) +
                                   " --> Scaled Level: " + std::to_string(ScaledLevel())
                             : "Scaled Level: " + std::to_string(scaledLevel_);
    text += "\nScaled Boost Value: " + Engine::ToString(ScaledBoostValue());
    const char* paramType = "";
    if (boostData_) {
        paramType =
            ::BuffData(*boostData_).ParamType == ::BuffData::BuffParamType::Percent ? "Percent" : "Absolute";
    }
    text += std::string("\nBuff Param Type: ") + paramType;
    return text;
}

void ScaledBoostItem::Debug_Log() const {
    std::string text = ToString();
    if (boostData_) {
        // The boost's own buff: its two values before any scaling.
        const ::BuffData buff(*boostData_);
        text += "\nValue 1: " + boostData_->BoostResultValue1 + "\nValue 2: " + boostData_->BoostResultValue2;
        text += "\nBuff Value: " + Engine::ToString(buff.Value) +
                "\nBuff Value 2: " + Engine::ToString(buff.Value2) + "\nt: " + Engine::ToString(t());
        // The values along the levels are listed only for a second value above 0. Without a part
        // row, top is 1 and the list has a single line.
        if (buff.Value2 > 0) {
            text += "\nValue at t: " + Engine::ToString(ScaledBoostValue());
            const int top = weaponItem_ && weaponItem_->Weapon ? weaponItem_->Weapon->MaxLevel : 1;
            for (int level = 1; level <= top; ++level) {
                text += "\nLevel " + std::to_string(level) + ": " +
                        Engine::ToString(GetScaledBoostValueAtLevel(level));
            }
        }
    }
    Engine::Debug::Log(text);
}
