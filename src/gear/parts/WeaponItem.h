// An owned part (or an opponent's, or a character's stock part): its row, unique id, variant, a
// level that may hold a fraction, its total XP and its random boosts. Its level gives a growth
// fraction, which gives its power and the strength of its boosts.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/util/Json.h"
#include "gear/parts/WeaponEffectItem.h"

namespace Engine {
class TextLabel;
}

class AbilityState;
class CharacterItem;
class WeaponData;
class WeaponEffectGroup;
class ScaledBoostItem;

class WeaponItem {
public:
    // The variants a part can have.
    static constexpr int MaxVariant = 6;

    // Where new parts get their unique ids; tests put a fixed source here.
    static std::function<std::string()>& GuidSource();

    WeaponItem() = default;
    // A copy's random boosts are its own and read its level: a shared boost would keep pointing
    // at the source part and follow that one's level, or outlive it.
    WeaponItem(const WeaponItem& other) { CopyFrom(other); }
    WeaponItem& operator=(const WeaponItem& other) {
        if (this != &other) {
            CopyFrom(other);
        }
        return *this;
    }
    // A new part of row `id` at `level`, with a fresh unique id.
    WeaponItem(const std::string& id, float level, int variant, bool stock);
    // From a part record ("UniqueID", "ID", "Variant", "Level" or else "Xp", "RandomBoosts").
    // `characterID` names the character of an opponent's loadout: a part whose row is gone falls
    // back to that character's stock part.
    explicit WeaponItem(const Engine::Json::Object& dict, const std::string* characterID = nullptr);
    // The reader of a part record from the server, a save or a loadout: a record without a text
    // "ID" is a data error, logged and refused (null), so no caller holds a part of no kind.
    static std::shared_ptr<WeaponItem> Read(const Engine::Json::Object& dict,
                                            const std::string* characterID = nullptr);

    std::string UniqueID;
    // The part's id in the weapon table (kept when the row is missing).
    std::string WeaponID;
    WeaponData* Weapon = nullptr;
    // Which variance feeds which effect; the server's number, not checked here.
    int VariantNo = 0;
    int Xp = 0;
    bool IsStockWeapon = false;
    std::vector<std::shared_ptr<ScaledBoostItem>> RandomBoosts;
    // One per effect group of the row, in group order, at the part's level; none for a stock
    // part. Built again whenever the level is set or the part is read.
    std::vector<WeaponEffectItem> EffectItems;
    // The record it was read from.
    Engine::Json::Object Data;

    int Level() const { return static_cast<int>(level_); }
    float StoredLevel() const { return level_; }
    // Sets the level (a fraction keeps that share of the step's XP), recomputes the XP and builds
    // the effect items again (a part without a row keeps the ones it had).
    void SetLevel(float level);
    // (stored level - 1) / (MaxLevel - 1), not limited; 0 without a row or below two levels.
    float GrowthFactor() const;
    // ceil(MinTalent + (MaxTalent - MinTalent) x growth), growth limited to 0..1.
    int GetPower() const;
    // The same line, not limited.
    int Talent() const;
    bool AtMaxLevel() const;
    // "!!MAX" at the maximum level, else the stored level (with its fraction, when it has one).
    std::string GetLevelText() const;
    // The part order: by tier, then by level, both ascending; a missing part sorts after (-1).
    int CompareTo(const WeaponItem* other) const;
    // The row of the same line one tier up, or null.
    WeaponData* GetPromotedWeaponData() const;
    // At its maximum level, not a stock part, a next tier exists, and the player owns another
    // part of the same row that is at its maximum level too.
    bool CanPromote() const;
    // "UniqueID" (when asked), "ID", "Xp", "Variant", "Level" (floored). Random boosts and the XP
    // within the level are not written: read back, the part has none and the XP of its level.
    Engine::Json::Object ToDict(bool includeUniqueId) const;
    // Whether the candidate would be an upgrade here: the same family, not a stock part, another
    // part, and this one a stock part or the candidate of a higher tier, or of the same tier and
    // a higher level.
    bool IsBetterThanAndInSameFamily(const WeaponItem& candidate) const;
    // The parts the player's characters have equipped.
    static std::vector<std::shared_ptr<WeaponItem>> GetAllEquippedWeapons();
    // The player's parts no character holds, in the order of the player's parts, of one type
    // (every type for -1).
    static std::vector<std::shared_ptr<WeaponItem>> GetAllUnEquippedWeapons(int weaponType);
    // The row's base boost at the part's own level; null without a row.
    std::shared_ptr<ScaledBoostItem> ScaledBoost() const;

    // ---- effects ------------------------------------------------------------------------------
    // Whether effect group `index` is in force for the character: false past the row's groups,
    // true without a condition, else the condition with this part.
    bool IsEffectActive(int index, const CharacterItem* character) const;
    // The row's groups, in order, whose condition holds for the character without a part (so a
    // part-level term never holds here).
    std::vector<const WeaponEffectGroup*> GetActiveEffect(const CharacterItem* character) const;
    // The line of effect `index`: its description, with the cooldown for an ability (the given
    // one when 0 or more, else the ability's own); an item with no description shows the row's
    // base boost. Empty past the effect items.
    std::string GetEffectDescription(int index, int cooldownOverride = -1) const;
    // Every effect's line joined by newlines; an ability whose state is among weaponAbilities
    // shows that state's current cooldown.
    std::string GetAllEffectDescriptions(
        const std::vector<std::unique_ptr<AbilityState>>* weaponAbilities = nullptr) const;
    // The line of effect `index` as it would read at newLevel, improved values in colImprove.
    std::string GetEffectPreviewDescription(int index, float newLevel, std::string_view colImprove) const;
    std::string GetAllEffectPreviewDescriptions(float newLevel, std::string_view colImprove) const;
    // Fills one label per effect group with its line and shows the label's parent; the parents
    // of the labels past the row's groups are hidden. Nothing happens without labels.
    void UpdateEffectDescription(const std::vector<Engine::Ref<Engine::TextLabel>>* texts) const;

private:
    void RebuildEffectItems();
    // Every field below; a field added to the class is copied here too.
    void CopyFrom(const WeaponItem& other);

    float level_ = 0;
};
