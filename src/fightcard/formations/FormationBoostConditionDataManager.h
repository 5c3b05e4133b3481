// The table "db_FormationBoostConditions.json": the conditions a formation's team must meet for a
// boost. A row's requirement text is a list of terms joined by ",": "AvgZE:n" (the team's average
// zone efficiency above n) or category IDs joined by "+" with ":" and a count (at least that many
// characters with every one of the categories).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class CharacterCategoryData;
class CharacterData;
class CharacterLoadoutItem;

// What a condition reads of the team it is asked about.
struct BoostConditionTeam {
    const CharacterLoadoutItem* loadout = nullptr;
    // One per slot, null for an empty slot.
    std::vector<const CharacterData*> characters;
    // The team's average zone efficiency; 0 when none is given.
    std::function<int()> averageZoneEfficiency;
    // A character's zone efficiency in the zone of the loadout's slot; none when the formation,
    // layout or slot is missing or the character is no court character.
    std::function<std::optional<int>(const CharacterData& character, int slotIndex)> zoneEfficiency;
};

class FormationBoostCondition {
public:
    virtual ~FormationBoostCondition() = default;
    virtual bool IsMet(const BoostConditionTeam& team) const = 0;
    virtual bool IsMetAny(const BoostConditionTeam& team, const CharacterData* character, int slotIndex) const = 0;
    virtual std::string ToString() const = 0;
};

class CharacterCategoryCondition : public FormationBoostCondition {
public:
    std::vector<const CharacterCategoryData*> categories;
    int count = 0;

    // The category form of one term; null when it is not one. Every ID must name a category.
    static std::unique_ptr<CharacterCategoryCondition> TryCreate(const std::string& term);
    bool IsMet(const BoostConditionTeam& team) const override;
    bool IsMetAny(const BoostConditionTeam& team, const CharacterData* character, int slotIndex) const override;
    std::string ToString() const override;

private:
    bool HasAll(const CharacterData* character) const;
};

class AverageZoneEfficiencyCondition : public FormationBoostCondition {
public:
    int minimumEfficiency = 0;

    static std::unique_ptr<AverageZoneEfficiencyCondition> TryCreate(const std::string& term);
    bool IsMet(const BoostConditionTeam& team) const override;
    bool IsMetAny(const BoostConditionTeam& team, const CharacterData* character, int slotIndex) const override;
    std::string ToString() const override;
};

namespace FormationBoostConditionFactory {
std::unique_ptr<FormationBoostCondition> Create(const std::string& term);
}

class FormationBoostConditionData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    std::optional<std::string> r;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    // The terms, parsed on first read; a term that does not parse is logged and left out.
    const std::vector<std::shared_ptr<const FormationBoostCondition>>& Requirements() const;
    // True when the text had a term that did not parse.
    bool HasInvalidTerm() const;

    // Every term holds; a row without terms is met. A row with a term that did not parse is never
    // met, so a data fault cannot hand out its boost to every team.
    bool IsMet(const BoostConditionTeam& team) const;
    // Some term holds for the character in the slot; false for a row without terms.
    bool IsMetAny(const BoostConditionTeam& team, const CharacterData* character, int slotIndex) const;

private:
    void Parse() const;

    mutable bool parsed_ = false;
    mutable bool invalidTerm_ = false;
    mutable std::vector<std::shared_ptr<const FormationBoostCondition>> requirements_;
};

inline void FromJson(const Engine::Json::Object& in, FormationBoostConditionData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "r", row.r);
}
inline void ToJson(Engine::Json::Object& out, const FormationBoostConditionData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "r", row.r);
}

class FormationBoostConditionDataManager
    : public OrvCore::DataManagerV2<FormationBoostConditionDataManager, FormationBoostConditionData> {
public:
    // Its terms name character categories.
    FormationBoostConditionDataManager() { AddDependency(CharacterCategoryDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FormationBoostConditions.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FormationBoostConditionDataManager, FormationBoostConditionData>;
extern template class OrvCore::DataManagerV2<FormationBoostConditionDataManager, FormationBoostConditionData>;
