/*
 * Reads a language sheet's ID and XML text from its JSON row and, after the table has loaded, has
 * Language rebuild its text map.
 */
#include "core/data/LocalizationDataManager.h"
#include "core/data/TableInstance.h"

#include "core/RJUtils.h"
#include "core/data/Language.h"

void LocalizationData::Populate(const Engine::Json::Object* row) {
    if (!row) {
        return;
    }
    // A member absent from the row leaves its field as it was, whereas PopulateOld assigns both
    // fields either way.
    for (const auto& member : *row) {
        if (member.key() == "ID") {
            SetID(Engine::Json::ToText(member.value()));
        } else if (member.key() == "XMLString") {
            XMLString = Engine::Json::ToText(member.value());
        }
    }
}

void LocalizationData::PopulateOld(const Engine::Json::Object* row) {
    SetID(OrvCore::RJUtils::LoadString(row, "ID", ""));
    XMLString = OrvCore::RJUtils::LoadString(row, "XMLString", "");
}

std::string LocalizationDataManager::BuildFilePath() {
    return OrvCore::DataTables::BlueprintPath("db_Localization.json");
}

void LocalizationDataManager::PostLoad() {
    DataManager::PostLoad();
    Language::ReloadLanguage();
}

template class OrvCore::DataManagerCore<LocalizationDataManager, LocalizationData>;
// The header declares these instantiations extern, so they are defined here.
template class OrvCore::DataManager<LocalizationDataManager, LocalizationData>;
