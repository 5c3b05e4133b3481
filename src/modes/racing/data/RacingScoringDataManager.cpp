/*
 * Reads and writes the scoring rows as JSON and fills in their display names. FromJson does not
 * touch LocalizedName, so LocalizeNames has to run after a load before the names can be shown.
 */
#include "modes/racing/data/RacingScoringDataManager.h"

#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RacingScoringDataManager, RacingScoringData>;
template class OrvCore::DataManagerV2<RacingScoringDataManager, RacingScoringData>;

void FromJson(const Engine::Json::Object& in, RacingScoringData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "p", row.p);
    OrvCore::JsonFields::Read(in, "n", row.n);
}

void ToJson(Engine::Json::Object& out, const RacingScoringData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "p", row.p);
    OrvCore::JsonFields::Write(out, "n", row.n);
}

void RacingScoringData::LocalizeName() {
    // An emptied key also clears the text found earlier, so no old name stays behind.
    if (n.empty()) {
        LocalizedName.reset();
    } else {
        LocalizedName = OrvCore::OrvLocalization::Get(n);
    }
}

void RacingScoringDataManager::LocalizeNames() {
    for (RacingScoringData* row : DatabaseArray) {
        row->LocalizeName();
    }
}
