/*
 * Fills one credits line from its JSON row, falling back to a default for what a row leaves out,
 * and checks after loading that the table has lines.
 */
#include "home/widgets/CreditsDataManager.h"

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"

template class OrvCore::DataManagerCore<CreditsDataManager, CreditsData>;
template class OrvCore::DataManager<CreditsDataManager, CreditsData>;

void CreditsData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    // A null row changes nothing, so the line keeps the header's defaults and no ID is set.
    if (!row) {
        return;
    }
    SetID(RJUtils::LoadLocalizedString(row, "ID", ""));
    Credit = RJUtils::LoadLocalizedString(row, "Credit", "");
    FontSize = RJUtils::LoadInt(row, "FontSize", 30);
    // Each channel falls back alone: a row giving only "TextR" 0.5 becomes {0.5, 1, 1, 1}.
    TextColor = {RJUtils::LoadFloat(row, "TextR", 1.0f), RJUtils::LoadFloat(row, "TextG", 1.0f),
                 RJUtils::LoadFloat(row, "TextB", 1.0f), RJUtils::LoadFloat(row, "TextA", 1.0f)};
    OutlineColor = {RJUtils::LoadFloat(row, "OutlineR", 0.0f), RJUtils::LoadFloat(row, "OutlineG", 0.0f),
                    RJUtils::LoadFloat(row, "OutlineB", 0.0f), RJUtils::LoadFloat(row, "OutlineA", 1.0f)};
}

void CreditsDataManager::PostLoad() {
    if (GetDatabase().empty()) {
        Engine::Debug::LogError("DATA ERROR: db_Credits.json has no credits lines");
    }
}
