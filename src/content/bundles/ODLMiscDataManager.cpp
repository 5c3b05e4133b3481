#include "content/bundles/ODLMiscDataManager.h"

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<ODLMiscDataManager, ODLMiscData>;
template class OrvCore::DataManager<ODLMiscDataManager, ODLMiscData>;

void ODLMiscData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    using OrvCore::RJUtils;
    SetID(RJUtils::LoadLocalizedString(r, "ID", ""));
    const std::string path = RJUtils::LoadLocalizedString(r, "ODLTexturePath", "");
    // A row without a path names no texture: "UI/" alone would send a load for the folder itself.
    TexturePath = path.empty() ? std::string() : "UI/" + path;
}

std::string ODLMiscDataManager::GetODLPath(const std::string& id) {
    if (!HasInstance()) {
        return {};
    }
    const ODLMiscData* row = Instance().GetData(id, true);
    return row ? row->TexturePath : std::string();
}
