/*
 * Reads one superstar preview row from its JSON object, with a fallback for each field the row
 * lacks, and builds the table's manager templates in this one source.
 */
#include "loot/gacha/SSPreviewDataManager.h"

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SSPreviewDataManager, SSPreviewData>;
template class OrvCore::DataManager<SSPreviewDataManager, SSPreviewData>;

namespace {

// SpecifyKind only marks the date as UTC and shifts no hours: 10:00 in the row stays 10:00. A
// missing date comes back as the minimum date.
Engine::DateTime ReadUtcDate(const Engine::Json::Object& row, std::string_view key) {
    const Engine::DateTime date = OrvCore::RJUtils::LoadDateTime(row, key, OrvCore::RJUtils::NO_DATA_OK, Engine::DateTime::MinValue());
    return Engine::DateTime::SpecifyKind(date, Engine::DateTimeKind::Utc);
}

} // namespace

void SSPreviewData::Populate(const Engine::Json::Object* row) {
    // The row's set is a field of the same name as the row's id setter.
    OrvCore::LoadableData::SetID(OrvCore::DataTables::RowText(row, "ID"));
    // Without a row the fields keep what they held, which in a new object is the set "DefaultSet"
    // and 0 stars.
    if (!row) {
        return;
    }
    WrestlerGroupID = OrvCore::RJUtils::LoadString(*row, "WrestlerGroupID", "");
    // A row that names no set joins the default one, which the preview falls back on when no dated
    // set is running.
    SetID = OrvCore::RJUtils::LoadString(*row, "SetID", "DefaultSet");
    Engine = OrvCore::RJUtils::LoadString(*row, "Engine", "");
    Wheels = OrvCore::RJUtils::LoadString(*row, "Wheels", "");
    Exhaust = OrvCore::RJUtils::LoadString(*row, "Exhaust", "");
    StartTime = ReadUtcDate(*row, "StartTime");
    EndTime = ReadUtcDate(*row, "EndTime");
    WeaponID = OrvCore::RJUtils::LoadString(*row, "WeaponID", "");
    SalesText1 = OrvCore::RJUtils::LoadString(*row, "SalesText1", "");
    SalesText2 = OrvCore::RJUtils::LoadString(*row, "SalesText2", "");
    SalesText3 = OrvCore::RJUtils::LoadString(*row, "SalesText3", "");
    Stars = OrvCore::RJUtils::LoadInt(*row, "Stars", 0);
    SetPriority = OrvCore::RJUtils::LoadInt(*row, "SetPriority", 0);
    ButtonText = OrvCore::RJUtils::LoadString(*row, "ButtonText", "");
    DeeplinkUri = OrvCore::RJUtils::LoadString(*row, "DeepLink", "");
}
