// The table "db_CharacterLevels.json": per level, the costs on up to five named curves. Character
// rows name their curve; the table builds each named curve once loaded and answers the XP to reach
// a level, the level of an XP total, the currency cost of XP, level caps and snapshots.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gear/levels/XPLevelData.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class CharacterData;
class CharacterItem;
class UnlockCondition;

class CharacterLevelData : public OrvCore::LoadableDataV2 {
public:
    // One level on one curve.
    class Cost {
    public:
        int x = 0;  // XP of this level
        int c = 0;  // currency cost of this level
        int tx = 0; // XP total to leave this level (to reach the next)
        int tc = 0; // currency total

        int xpCost() const { return x; }
        int currencyCost() const { return c; }
        int totalXpCost() const { return tx; }
        int totalCurrencyCost() const { return tc; }
        // c / x in single precision, worked out once.
        float currencyToXpRatio() const;
        bool IsValid() const { return x >= 1 && c >= 1 && tx >= 1 && tc > 0; }

    private:
        mutable std::optional<float> _CurrencyToXpRatio;
    };

    int lvl = 0;
    std::string l; // the level's unlock condition text
    std::string b; // the grab bag offered when the player lacks XP for this level
    Cost s1, s2, s3, s4, s5;

    int Level() const { return lvl; }
    const std::string& ContextualUpsellBag() const { return b; }
    // The level as decimal text.
    const std::string& ID() const override { return _ID; }
    // The ID is made from the level; writing it does nothing.
    void SetID(std::string) override {}
    void MakeID() { _ID = std::to_string(lvl); }

    // The cost held in the field of that name ("s1" .. "s5"); null for any other name.
    const Cost* GetCost(std::string_view curveName) const;

    // The level's condition, made from "l" on first use; null when "l" is empty.
    const UnlockCondition* Unlock() const;
    // The character meets the level's condition; a level without one is open to all.
    bool IsLevelUnlocked(const CharacterItem* character) const;

private:
    std::string _ID;
    mutable std::shared_ptr<UnlockCondition> _Unlock;
};

void FromJson(const Engine::Json::Object& in, CharacterLevelData::Cost& cost);
void ToJson(Engine::Json::Object& out, const CharacterLevelData::Cost& cost);
void FromJson(const Engine::Json::Object& in, CharacterLevelData& row);
void ToJson(Engine::Json::Object& out, const CharacterLevelData& row);

class CharacterLevelDataManager
    : public OrvCore::DataManagerV2<CharacterLevelDataManager, CharacterLevelData> {
public:
    using Curve = std::vector<const CharacterLevelData::Cost*>;

    // Registered by each character row while it is read; empty names and repeats are ignored.
    void AddCurveName(std::string_view curveName);
    const std::set<std::string, std::less<>>& CurveNames() const { return curveNames; }
    // The curve of that name; null for a name no character row registered.
    const Curve* GetCurve(std::string_view curveName) const;

    // 0 below level 2; the curve's total to leave level - 1 (its last total past the end).
    int GetXPToReachLevel(int level, std::string_view curveName) const;
    int GetLevelAtXp(int xp, std::string_view curveName, int levelCap) const;
    // Curve length + 1.
    int GetMaxLevel(std::string_view curveName) const;
    // 0 past the curve's end.
    float GetCurrencyToXpRatioAtLevel(int level, std::string_view curveName) const;
    // Not clamped: negative when the level is already reached.
    int CalcLevelUpXPCost(int fromXp, int toLevel, std::string_view curveName) const;
    // The currency cost of deltaXp XP from fromXp, summed level by level in single precision and
    // rounded up; XP above the curve's end costs nothing.
    int CalcCostForXP(int fromXp, int deltaXp, std::string_view curveName) const;
    // 1 at the curve's end, where the level has no width.
    float GetXpFillRatio(int xp, std::string_view curveName) const;

    // The level cap of a character (1 for none): its rank-based base within the grace cap and the
    // smallest of the XP table's ceiling, the row's maximum level and the curve's.
    int GetLevelCap(const CharacterItem* character) const;
    int GetLevelCap(const CharacterData* row, bool isBot) const;
    // 1 for no character; else the level of its XP on its curve under its cap.
    int GetCurrentLevel(const CharacterItem* character) const;
    XPLevelData GetLevelData(int levelCap, int xp, int currentLevel, std::string_view curveName) const;
    // The character's XP at the level of that XP under its cap.
    XPLevelData GetLevelData(const CharacterItem* character) const;
    // A character standing exactly at the start of level.
    XPLevelData GetLevelData(const CharacterItem* character, int level) const;
    // The highest level, up to the cap, that the XP value of all the player's XP items pays for
    // from the character's level and XP (the cap itself when the level is at or above it).
    int GetMaxLevelWithCurrentInventory(const CharacterItem* character) const;

    static bool ValidateCurveName(std::string_view) { return true; }
    static bool ValidateIndex(const Curve*, int) { return true; }
    static int CompareLevel(const CharacterLevelData* a, const CharacterLevelData* b) {
        return a->lvl < b->lvl ? -1 : a->lvl > b->lvl;
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterLevels.json");
    }
    void PostLoad() override;

private:
    std::set<std::string, std::less<>> curveNames;
    std::map<std::string, Curve, std::less<>> costCurves;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterLevelDataManager, CharacterLevelData>;
extern template class OrvCore::DataManagerV2<CharacterLevelDataManager, CharacterLevelData>;
