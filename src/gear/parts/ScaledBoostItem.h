// A boost whose value is read at a level: a part's base boost at the part's own level, or one of
// its random boosts at a fixed quality. The value moves linearly from the boost's first value at
// level 1 to its second value at the part row's highest level.
#pragma once
#include <memory>
#include <string>

#include "gear/parts/BuffData.h"

class BoostData;
class BoostItem;
class WeaponItem;

class ScaledBoostItem {
public:
    // No boost when the part is a stock part, the id is empty or names no boost row.
    ScaledBoostItem(const std::string& boostDataID, const WeaponItem* part, int quality);
    // The row given: no stock test.
    ScaledBoostItem(const BoostData* row, const WeaponItem* part, int quality);
    // The same boost and quality on another part (a copy of the owning part).
    ScaledBoostItem(const ScaledBoostItem& other, const WeaponItem* part)
        : ScaledBoostItem(other.boostData_, part, other.scaledLevel_) {}

    // The owning part's row id; empty without a part or row.
    std::string ID() const;
    const BoostData* Data() const { return boostData_; }
    // The buff this boost gives in a match, and that buff's effect.
    ::BuffData::BuffEffectType BuffEffectType() const;
    ::BuffData BuffData() const;
    // The quality above 0; the part's level below 0; otherwise 1.
    int ScaledLevel() const;
    // (level - 1) / (MaxLevel - 1); 1 without a part or row, 0 below two levels.
    float t() const;
    // The boost's value at t (limited to 0..1), in the buff's units: a percent boost as a fraction.
    float ScaledBoostValue() const;
    float GetScaledBoostValueAtLevel(int level) const;

    // Developer aids: the boost and its part as lines of text, and that text plus the values
    // along the part's levels written to the log.
    std::string ToString() const;
    void Debug_Log() const;

private:
    float ValueAt(float fraction) const;

    const WeaponItem* weaponItem_ = nullptr;
    const BoostData* boostData_ = nullptr;
    std::shared_ptr<BoostItem> boostItem_;
    int scaledLevel_ = 0;
};
