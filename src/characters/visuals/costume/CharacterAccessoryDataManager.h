// The table "db_CharacterAccessory.json": the accessories (head band, wraps, pads, socks) a
// character's model shows over its uniform, per character row or per superstar group.
#pragma once
#include <optional>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class CharacterData;

class CharacterAccessoryData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    // A character row ID (one rarity) or a superstar group ID (all rarities).
    std::string CharacterID;
    // Matched against accessory mesh names; may be absent.
    std::optional<std::vector<std::string>> AccessoryIds;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    // The list holds the ID exactly; false without a list.
    bool IsAccessoryEnabled(const std::string& accessoryId) const;
};

inline void FromJson(const Engine::Json::Object& in, CharacterAccessoryData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "cid", row.CharacterID);
    OrvCore::JsonFields::Read(in, "ac", row.AccessoryIds);
}
inline void ToJson(Engine::Json::Object& out, const CharacterAccessoryData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "cid", row.CharacterID);
    if (row.AccessoryIds) {
        OrvCore::JsonFields::Write(out, "ac", *row.AccessoryIds);
    }
}

class CharacterAccessoryDataManager
    : public OrvCore::DataManagerV2<CharacterAccessoryDataManager, CharacterAccessoryData> {
public:
    // The first row, in file order, naming the character's row or its superstar group; null when none.
    CharacterAccessoryData* FindFor(const CharacterData& character);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterAccessory.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterAccessoryDataManager, CharacterAccessoryData>;
extern template class OrvCore::DataManagerV2<CharacterAccessoryDataManager, CharacterAccessoryData>;
