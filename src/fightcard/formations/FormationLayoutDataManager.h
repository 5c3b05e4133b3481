// The table "db_FormationLayouts.json": the slots of a formation on the court map, each with its
// sub-zone, scoring type, position on the map and an optional category a character there needs.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"
#include "fightcard/formations/BasketballSubZone.h"

class CharacterCategoryData;
class CharacterData;

class FormationSlotData {
public:
    struct LocationCoordinates {
        float x = 0, y = 0;
    };

    std::optional<std::string> z;
    std::optional<std::string> t;
    LocationCoordinates c;
    std::optional<std::string> cat;
    std::vector<std::optional<std::string>> p;

    // The sub-zone named by "z" in any letter case (or by its number); LeftPost when it names none.
    BasketballSubZoneEnum SubZone() const;
    // The category a character in the slot needs; null when none is asked or the row is missing.
    const CharacterCategoryData* Requirement() const;
    // The court character may stand in the slot's zone, and it meets the slot's requirement.
    bool IsValid(const CharacterData& character) const;
    bool IsAllowedInZone(const CharacterData& character) const;
    bool MeetsRequirement(const CharacterData& character) const;
    // 3 for a three-point slot ("3"), else 2.
    int GetPointsValue() const { return t && *t == "3" ? 3 : 2; }
    std::string GetPositionID(int positionIndex) const;
    // Reports a zone text that is not exactly the name of a sub-zone, naming the layout row.
    bool Validate(const std::string& layoutId) const;
};

class FormationLayoutData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    std::vector<int> to;
    std::optional<std::vector<std::optional<FormationSlotData>>> s;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    // The order in which the slots act, as 1-based slot numbers; 1..slot count when none is given.
    const std::vector<int>& TurnOrder() const;
    // The slot; null (with a "DATA ERROR") for an index the layout lacks.
    const FormationSlotData* GetSlot(int slotIndex) const;
    std::vector<const FormationSlotData*> GetSlots() const;
    int SlotCount() const { return s ? int(s->size()) : 0; }
    // True when every slot names its zone exactly.
    bool ValidateSlots() const;

private:
    mutable std::optional<std::vector<int>> defaultOrder_;
};

inline void FromJson(const Engine::Json::Object& in, FormationSlotData::LocationCoordinates& row) {
    OrvCore::JsonFields::Read(in, "x", row.x);
    OrvCore::JsonFields::Read(in, "y", row.y);
}
inline void ToJson(Engine::Json::Object& out, const FormationSlotData::LocationCoordinates& row) {
    OrvCore::JsonFields::Write(out, "x", row.x);
    OrvCore::JsonFields::Write(out, "y", row.y);
}
inline void FromJson(const Engine::Json::Object& in, FormationSlotData& row) {
    OrvCore::JsonFields::Read(in, "z", row.z);
    OrvCore::JsonFields::Read(in, "t", row.t);
    OrvCore::JsonFields::Read(in, "c", row.c);
    OrvCore::JsonFields::Read(in, "cat", row.cat);
    OrvCore::JsonFields::Read(in, "p", row.p);
}
inline void ToJson(Engine::Json::Object& out, const FormationSlotData& row) {
    OrvCore::JsonFields::Write(out, "z", row.z);
    OrvCore::JsonFields::Write(out, "t", row.t);
    OrvCore::JsonFields::Write(out, "c", row.c);
    OrvCore::JsonFields::Write(out, "cat", row.cat);
    OrvCore::JsonFields::Write(out, "p", row.p);
}
inline void FromJson(const Engine::Json::Object& in, FormationLayoutData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "to", row.to);
    OrvCore::JsonFields::Read(in, "s", row.s);
}
inline void ToJson(Engine::Json::Object& out, const FormationLayoutData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "to", row.to);
    OrvCore::JsonFields::Write(out, "s", row.s);
}

class FormationLayoutDataManager : public OrvCore::DataManagerV2<FormationLayoutDataManager, FormationLayoutData> {
public:
    void Validate() override;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_FormationLayouts.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FormationLayoutDataManager, FormationLayoutData>;
extern template class OrvCore::DataManagerV2<FormationLayoutDataManager, FormationLayoutData>;
