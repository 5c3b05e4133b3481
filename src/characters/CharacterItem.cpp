#include "characters/CharacterItem.h"

#include "core/RJUtils.h"

void CharacterItem::Populate(const Engine::Json::Object& table, bool playerOwned, bool useAltAbilities) {
    (void)useAltAbilities;
    using OrvCore::RJUtils;
    table_ = table;
    isPlayerOwned = playerOwned;
    ID = RJUtils::LoadString(table, "ID", "");
    SSGroupID = RJUtils::LoadString(table, "SSGroupID", ID);
    Talent = RJUtils::LoadInt(table, "Talent", 0);
    Level = RJUtils::LoadInt(table, "Level", 1);
    StartedRarity = RJUtils::LoadInt(table, "StartedRarity", 0);
}

void CharacterItem::SaveToDict(Engine::Json::Object& table) const {
    table = table_;
    table["ID"] = ID;
    table["Talent"] = Talent;
    table["StartedRarity"] = StartedRarity;
    table["Level"] = Level;
}
