#include "battle/abilities/AbilityDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<AbilityDataManager, AbilityData>;
template class OrvCore::DataManager<AbilityDataManager, AbilityData>;

#include "core/RJUtils.h"
#include "engine/Text.h"

void AbilityData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "ID", ""));
    _MaxLevel = RJUtils::LoadInt(r, "b0", 2);
    _TriggerScriptID = RJUtils::LoadString(r, "b4", "");
    const std::string colours = RJUtils::LoadString(r, "b1", "");
    if (Engine::Trim(colours).empty()) {
        _CostType = GemType::Red;
        return;
    }
    int bits = 0;
    for (const std::string& name : OrvCore::DataTables::SplitList(colours)) {
        bits |= static_cast<int>(OrvCore::DataTables::EnumByName<GemType>(name, "b1", true));
    }
    _CostType = static_cast<GemType>(bits);
}
