/*
 * Loads the passive trigger scripts so that rows sharing an ID become variants of one script
 * instead of separate entries.
 */
#include "battle/scripts/PassiveTriggerScriptDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PassiveTriggerScriptDataManager, TriggerScriptData>;
template class OrvCore::DataManager<PassiveTriggerScriptDataManager, TriggerScriptData>;

#include "core/RJUtils.h"

void PassiveTriggerScriptDataManager::AddDataRow(const Engine::Json::Object& row) {
    const std::string id = OrvCore::RJUtils::LoadString(row, "ID", "");
    // The first row of an ID sets the script's class name, texts and flag. Later rows give just
    // their value cells, and one that repeats a stored variant number replaces that variant.
    if (TriggerScriptData* existing = GetData(id, true)) {
        existing->AddVariant(&row);
        return;
    }
    auto script = std::make_unique<TriggerScriptData>();
    script->SetParent(this);
    try {
        script->Populate(&row, TriggerScriptData::ReadVariantNo(&row));
    } catch (const std::exception& error) {
        // Logged here, where the ID is known, then rethrown, so a script that failed to parse is
        // not stored.
        LogRowError(DatabaseArray.size(), id, error);
        throw;
    }
    AddToDatabase(std::move(script), &row);
}

void PassiveTriggerScriptDataManager::ParseRow(const Engine::Json::Value& element, std::size_t) {
    if (!element.is_object()) {
        throw OrvCore::InvalidCastException(std::string("A table row must be a record, not ") +
                                            Engine::Json::KindName(element.kind()) + " (" + FilePath() + ")");
    }
    AddDataRow(element.get_object());
}
