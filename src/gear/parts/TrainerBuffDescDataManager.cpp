/*
 * Fills the buff description rows and holds the single explicit instantiation of the table's
 * manager templates, which the header declares extern.
 */
#include "gear/parts/TrainerBuffDescDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TrainerBuffDescDataManager, TrainerBuffDescData>;
template class OrvCore::DataManager<TrainerBuffDescDataManager, TrainerBuffDescData>;

#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"

void TrainerBuffDescData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "ID", ""));
    // The text is stored, not the key, so a later language change shows only once the row is read
    // again.
    desc = OrvCore::OrvLocalization::Get(RJUtils::LoadString(r, "Desc", ""));
    descAI = OrvCore::OrvLocalization::Get(RJUtils::LoadString(r, "DescAI", ""));
}
