/*
 * Data holds the server object, and ReadFields derives the plain fields from it. Populate replaces
 * Data, UpdateCharacter merges into it, and both then read everything again, so a value set only
 * in a field is lost at the next update. Name and group come from the table row, Form.
 */
#include "characters/model/CharacterItem.h"

#include "characters/tables/CharacterDataManager.h"
#include "engine/Uuid.h"

namespace {

// Accepts whole and real numbers, cutting off the fraction (3.9 gives 3); a missing key or another
// type gives the fallback.
int IntOf(const Engine::Json::Object& o, const char* key, int fallback) {
    const auto* v = o.if_contains(key);
    if (v && v->is_int64()) {
        return int(v->as_int64());
    }
    if (v && v->is_double()) {
        return int(v->as_double());
    }
    return fallback;
}

std::string TextOf(const Engine::Json::Object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

} // namespace

void CharacterItem::Populate(const Engine::Json::Object& dict, bool owned, bool) {
    isPlayerOwned = owned;
    Data = dict;
    ReadFields();
}

bool CharacterItem::UpdateCharacter(const Engine::Json::Object& dict) {
    const int talentBefore = Talent;
    for (const auto& [key, value] : dict) {
        // Merging works on top-level keys only: a sent AcquiredSkins array replaces the old one
        // entirely, while keys not sent keep their values.
        Data[key] = value;
    }
    ReadFields();
    return Talent != talentBefore;
}

void CharacterItem::ReadFields() {
    characterId_ = TextOf(Data, "ID");
    Form = CharacterDataManager::HasInstance() ? CharacterDataManager::Instance().GetData(characterId_, true) : nullptr;
    UniqueId = TextOf(Data, "UniqueID");
    Talent = IntOf(Data, "Talent", 0);
    acquiredSkinIDs.clear();
    if (const auto* skins = Data.if_contains("AcquiredSkins"); skins && skins->is_array()) {
        for (const auto& id : skins->as_array()) {
            if (id.is_string()) {
                acquiredSkinIDs.emplace_back(id.as_string());
            }
        }
    }
}

void CharacterItem::AssignUniqueId() {
    UniqueId = Engine::Uuid::NewText();
    // Written to Data as well, or the next ReadFields would overwrite the new id.
    Data["UniqueID"] = UniqueId;
}

std::string CharacterItem::SSGroupID() const {
    return Form ? Form->SSGroupID : std::string();
}

std::string CharacterItem::Name() const {
    return Form ? Form->Name : std::string();
}

std::string CharacterItem::GetLowestCharacterIDOnSSGroup(const std::string& groupId) {
    if (!CharacterDataManager::HasInstance()) {
        return {};
    }
    const CharacterData* lowest = nullptr;
    for (const CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
        // The strict comparison keeps the first row among equal rarities.
        if (row->SSGroupID == groupId && (!lowest || row->Rarity < lowest->Rarity)) {
            lowest = row;
        }
    }
    return lowest ? lowest->ID() : std::string();
}
