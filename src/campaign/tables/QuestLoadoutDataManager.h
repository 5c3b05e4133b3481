// The quest loadouts: table rows that describe one computer racer completely (character, level,
// gear level, skin, up to three car parts, moves, a trainer, per-stat strength factors). Three
// tables of one format, one per campaign difficulty, share an index by difficulty; this file holds
// the row, its move entries, the shared table base and the normal-difficulty table
// "db_QuestLoadouts.json".
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "campaign/tables/AILevelDataManager.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"
#include "characters/model/Trainer.h"
#include "gear/parts/WeaponDataManager.h"

class AbilityData;
class AbilityItem;

// One move of a loadout ("ab"): an active ability row, else a passive one.
class QuestLoadoutEntry {
public:
    QuestLoadoutEntry() = default;
    QuestLoadoutEntry(AbilityData* ability, int level, int priority);

    const std::string& AbilityID() const { return id; }
    int AbilityLevel() const { return lv; }
    int AbilityPriority() const { return p; }
    // The ability row of "id": the active row of that id, else the passive one; looked up once.
    // An id of neither table is the framework's argument error.
    AbilityData* Ability() const;
    void SetAbility(AbilityData* ability);
    bool IsPassive() const;
    // A new ability item of the resolved ability with this entry's level and priority; none
    // without an ability.
    std::shared_ptr<AbilityItem> BuildAbilityItem() const;

    std::string id;
    int lv = 0;
    int p = 0;

private:
    mutable AbilityData* ability_ = nullptr;
    mutable bool resolved_ = false;
};

void FromJson(const Engine::Json::Object& in, QuestLoadoutEntry& value);
void ToJson(Engine::Json::Object& out, const QuestLoadoutEntry& value);

class QuestLoadoutData : public OrvCore::LoadableDataV2 {
public:
    static constexpr int kStatCount = 7;

    QuestLoadoutData() = default;
    // A loadout made in code: gear level 1 and the given parts.
    QuestLoadoutData(std::string loadoutId, std::string characterId, int characterLevel, std::string skinId,
                     int skinBoostCount, int aiLevel, std::vector<float> statFactors,
                     std::vector<std::string> partIds, std::vector<int> partLevels);

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    const std::string& CharacterID() const { return c; }
    void SetCharacterID(std::string value) { c = std::move(value); }
    // At least 1: a stored 0 or less reads, and is kept, as 1.
    int CharacterLevel() const;
    void SetCharacterLevel(int value) { lv = value; }
    int AILevel() const { return ai; }
    void SetAILevel(int value) { ai = value; }
    // Values below 2 read as 1.
    int CharacterGearLevel() const { return glv < 2 ? 1 : glv; }
    void SetCharacterGearLevel(int value) { glv = value; }
    const std::string& SkinID() const { return sid; }
    void SetSkinID(std::string value) { sid = std::move(value); }
    // The visual of the "sid" skin row; empty when "sid" is empty or names no skin.
    std::string SkinVisualID() const;
    int SkinBoostCount() const { return nsb; }
    void SetSkinBoostCount(int value) { nsb = value; }
    const std::vector<float>& AIStatsFactors() const { return f; }
    void SetAIStatsFactors(std::vector<float> value) { f = std::move(value); }
    // The factor of a stat index (HP, ATK, PWR, AGI, TEC, RES, CHT = 0..6): 1 when the list does
    // not reach it; an index outside 0..6 throws std::out_of_range.
    float GetAIStatsFactor(int index) const;
    // The trainer of "tid" ("<character id>:<talent>"); empty for any other text.
    const std::vector<Trainer>& Trainers() const;
    const std::vector<QuestLoadoutEntry>& Entries() const { return ab; }
    std::vector<QuestLoadoutEntry>& Entries() { return ab; }
    void AddEntries(const std::vector<QuestLoadoutEntry>& entries);
    // The part ids and levels in the order 1, 2, 3.
    const std::vector<std::string>& WeaponID() const;
    const std::vector<int>& WeaponLevel() const;

    // Reads "tid" and resolves the moves now, so that nothing is parsed at first use (possibly off
    // the main thread); reports what does not read, naming the row, and leaves it out.
    void ValidateAtLoad();

    std::string id;
    std::string c;
    int lv = 0;
    int ai = 0;
    int glv = 0;
    std::string sid;
    int nsb = 0;
    std::vector<float> f;
    std::string tid;
    std::vector<QuestLoadoutEntry> ab;
    std::string wid;
    int wlv = 0;
    std::string wid2;
    int wlv2 = 0;
    std::string wid3;
    int wlv3 = 0;

private:
    // The trainer of "tid"; false (and no trainer) when its talent is not an integer.
    bool ParseTrainers() const;
    mutable std::optional<std::vector<Trainer>> trainers_;
    mutable std::optional<std::vector<std::string>> weaponIds_;
    mutable std::optional<std::vector<int>> weaponLevels_;
};

void FromJson(const Engine::Json::Object& in, QuestLoadoutData& row);
void ToJson(Engine::Json::Object& out, const QuestLoadoutData& row);

// The index the three loadout tables share: difficulty as decimal text -> that table. A key is
// the number of loadout tables registered before, so "0", "1", "2" are normal, hard and hell only
// when the tables load in that order.
class QuestLoadoutDataManagerShared {
public:
    using Table = OrvCore::IDataManagerV2<QuestLoadoutData>;
    static const std::map<std::string, Table*>& DataDict() { return dataDict_; }
    // The loadout of that id in the table of that difficulty; null when allowed, else an
    // ArgumentException, when the difficulty is not registered or the id is not in its table.
    static QuestLoadoutData* GetDataWithDifficulty(std::string_view id, int difficulty,
                                                   bool allowNull = false);

protected:
    static void Register(Table* table);
    static void ClearIndex() { dataDict_.clear(); }
    static void ValidateRows(const std::vector<QuestLoadoutData*>& rows);

private:
    static inline std::map<std::string, Table*> dataDict_;
};

template <class T>
class QuestLoadoutDataManagerBase : public OrvCore::DataManagerV2<T, QuestLoadoutData>,
                                    public QuestLoadoutDataManagerShared {
public:
    QuestLoadoutDataManagerBase() {
        this->AddDependency(AILevelDataManager::Instance());
        this->AddDependency(WeaponDataManager::Instance());
        this->AddDependency(CharacterDataManager::Instance());
        this->AddDependency(SkinVisualDataManager::Instance());
    }

    int DifficultyType = 0;

    void Unload() override {
        OrvCore::DataManagerV2<T, QuestLoadoutData>::Unload();
        ClearIndex();
    }

protected:
    void PostLoad() override {
        OrvCore::DataManagerV2<T, QuestLoadoutData>::PostLoad();
        ValidateRows(this->DatabaseArray);
        Register(this);
    }
};

class QuestLoadoutDataManager : public QuestLoadoutDataManagerBase<QuestLoadoutDataManager> {
public:
    QuestLoadoutDataManager() { DifficultyType = 0; }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_QuestLoadouts.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestLoadoutDataManager, QuestLoadoutData>;
extern template class OrvCore::DataManagerV2<QuestLoadoutDataManager, QuestLoadoutData>;
