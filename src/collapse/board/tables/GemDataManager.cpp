/*
 * Turns rows of the gem table into GemData objects and answers lookups by gem type. Populate fills
 * one row and throws on a colour that does not parse, while the lookups scan the loaded rows.
 * Weight bonuses are kept apart from the rows, in a map changed through the header's setters.
 */
#include "collapse/board/tables/GemDataManager.h"

#include <algorithm>

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GXProto::GemDataManager, GXProto::GemData>;
template class OrvCore::DataManager<GXProto::GemDataManager, GXProto::GemData>;

namespace GXProto {

namespace {
GemType GemTypeAt(const Engine::Json::Object& r, std::string_view key) {
    // A missing key reads as "None", itself a gem type, so only text that fails to parse reaches
    // the throw.
    const std::string text = OrvCore::RJUtils::LoadString(r, key, "None");
    if (std::optional<GemType> type = Engine::ParseEnum<GemType>(text)) {
        return *type;
    }
    throw OrvCore::ArgumentException("\"" + std::string(key) + "\" \"" + text + "\" is not a GXProto.GemType");
}
} // namespace

void GemData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "GemID", ""));
    DisplayName = RJUtils::LoadLocalizedString(r, "DisplayName", "");
    Description = RJUtils::LoadLocalizedString(r, "Description", "");
    Points = RJUtils::LoadInt(r, "Points", 0);
    TextureOffsetX = RJUtils::LoadFloat(r, "TextureOffsetX", 0);
    TextureOffsetY = RJUtils::LoadFloat(r, "TextureOffsetY", 0);
    TextureFitToWidth = RJUtils::LoadBool(r, "TextureFitToWidth", true);
    // Negative weights are raised to 0: -5 in the table is stored as 0.
    NormalWeight = std::max(0, RJUtils::LoadInt(r, "NormalWeight", 0));
    NormalValue = RJUtils::LoadFloat(r, "NormalValue", 0);
    BlockColor = GemTypeAt(r, "BlockColor");
    BlockSubColor = GemTypeAt(r, "BlockSubColor");
    AllowSingleGemMatch = RJUtils::LoadBool(r, "AllowSingleGemMatch", false);
    MultipliedChance = RJUtils::LoadFloat(r, "MultipliedChance", 0);
}

GemData* GemDataManager::GetDataByGemType(GemType gemType) {
    for (GemData* row : DatabaseArray) {
        // Compares the whole value, not shared bits, so asking for Red does not find a Rainbow
        // row.
        if (row->BlockColor == gemType) {
            return row;
        }
    }
    return nullptr;
}

int GemDataManager::GetPoints(GemType gemType) {
    const GemData* row = GetDataByGemType(gemType);
    return row ? row->Points : 0;
}

float GemDataManager::GetWeightBonusPercentage(GemType gemType) const {
    // find leaves the map untouched, where operator[] would insert an entry.
    auto it = weightBonusPercentages.find(gemType);
    return it == weightBonusPercentages.end() ? 0.0f : it->second;
}

} // namespace GXProto
