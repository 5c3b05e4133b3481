/*
 * Fills a script row from its JSON object and instantiates the table's manager templates, which
 * the header declares extern.
 */
#include "tutorial/narrative/NarrativeScriptDataManager.h"

#include "core/ReaderErrors.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"

template class OrvCore::DataManagerCore<NarrativeScriptDataManager, NarrativeScriptData>;
template class OrvCore::DataManager<NarrativeScriptDataManager, NarrativeScriptData>;

void NarrativeScriptData::Populate(const Engine::Json::Object* row) {
    // Set before the content check, since the exception names the row by ID(); a null row ends
    // there too.
    SetID(OrvCore::DataTables::RowText(row, "ID"));
    const Engine::Json::Value* content = row ? Engine::Json::Member(*row, "content") : nullptr;
    if (!content) {
        throw OrvCore::KeyNotFoundException("The given key 'content' was not present in the row " + ID());
    }
    narrativeJSON = content->is_null() ? std::string("{}") : Engine::Json::Write(*content);
}
