// An owned part (or an opponent's, or a character's stock part): its row, unique id, variant, a
// level that may hold a fraction, its total XP and its random boosts. Its level gives a growth
// fraction, which gives its power and the strength of its boosts.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Json.h"

class WeaponData;
class ScaledBoostItem;

class WeaponItem {
public:
    // The variants a part can have.
    static constexpr int MaxVariant = 6;

    // Where new parts get their unique ids; tests put a fixed source here.
    static std::function<std::string()>& GuidSource();

    WeaponItem() = default;
    // A new part of row `id` at `level`, with a fresh unique id.
    WeaponItem(const std::string& id, float level, int variant, bool stock);
    // From a part record ("UniqueID", "ID", "Variant", "Xp" or else "Level", "RandomBoosts").
    explicit WeaponItem(const Engine::Json::Object& dict);

    std::string UniqueID;
    // The part's id in the weapon table (kept when the row is missing).
    std::string WeaponID;
    WeaponData* Weapon = nullptr;
    // Which variance feeds which effect; the server's number, not checked here.
    int VariantNo = 0;
    int Xp = 0;
    bool IsStockWeapon = false;
    std::vector<std::shared_ptr<ScaledBoostItem>> RandomBoosts;
    // The record it was read from.
    Engine::Json::Object Data;

    int Level() const { return static_cast<int>(level_); }
    float StoredLevel() const { return level_; }
    // Sets the level (a fraction keeps that share of the step's XP) and recomputes the XP.
    void SetLevel(float level);
    // (stored level - 1) / (MaxLevel - 1), not limited; 0 without a row or below two levels.
    float GrowthFactor() const;
    // ceil(MinTalent + (MaxTalent - MinTalent) x growth), growth limited to 0..1.
    int GetPower() const;
    // The same line, not limited.
    int Talent() const;
    bool AtMaxLevel() const;
    // "UniqueID" (when asked), "ID", "Xp", "Variant", "Level" (floored), and "RandomBoosts"
    // (boost id -> quality) when the part has any: read back, the part is the same.
    Engine::Json::Object ToDict(bool includeUniqueId) const;
    // Whether the candidate would be an upgrade here: the same family, not a stock part, another
    // part, and this one a stock part or the candidate of a higher tier, or of the same tier and
    // a higher level.
    bool IsBetterThanAndInSameFamily(const WeaponItem& candidate) const;
    // The parts the player's characters have equipped.
    static std::vector<std::shared_ptr<WeaponItem>> GetAllEquippedWeapons();
    // The row's base boost at the part's own level; null without a row.
    std::shared_ptr<ScaledBoostItem> ScaledBoost() const;

private:
    float level_ = 0;
    // The random boosts as read, boost id -> quality, for the written form.
    Engine::Json::Object randomBoostQualities_;
};
