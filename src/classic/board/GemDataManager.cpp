/*
 * Reads the gem table's rows and answers how heavily each colour weighs in the draw. Populate
 * turns a JSON row into a GemData, parsing its colour with ParseRowEnum, which the gem modifier
 * table also uses. NormalWeight leaves the stored weight alone and adds the bonus on every call,
 * from percentages held in the GemDataManager singleton, so a changed bonus counts from the next
 * call on. PostLoad takes the same path through CanGiveGem to report a table without drawable
 * gems.
 */
#include "classic/board/GemDataManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/data/GemModifier.h"
#include "core/data/GemSelection.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

template class OrvCore::DataManagerCore<GemDataManager, GemData>;
template class OrvCore::DataManager<GemDataManager, GemData>;

namespace ClassicTables {

template <class E> std::optional<E> ParseRowEnum(std::string_view text) {
    const std::string_view t = Engine::Trim(text);
    if (t.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    if ((t[0] >= '0' && t[0] <= '9') || t[0] == '-' || t[0] == '+') {
        // from_chars takes a minus sign but no plus, so a leading plus is cut off first.
        const std::string_view digits = t[0] == '+' ? t.substr(1) : t;
        const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The number must fill the whole text and fit an int: 12a and 3000000000 both give nullopt
        // instead of a cut-off value.
        if (read.ec != std::errc() || read.ptr != digits.data() + digits.size() || value < INT32_MIN ||
            value > INT32_MAX) {
            return std::nullopt;
        }
        return E(int(value));
    }
    std::string_view rest = t;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = Engine::Trim(rest.substr(0, comma));
        bool found = false;
        for (const auto& member : Engine::EnumTraits<E>::members) {
            if (member.name == part) {
                value |= std::int64_t(int(member.value));
                found = true;
                break;
            }
        }
        // One unknown part rejects the whole list, and so does an empty part, such as the one
        // after a trailing comma.
        if (!found) {
            return std::nullopt;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest = rest.substr(comma + 1);
    }
    return E(int(value));
}

// The template's body is visible only in this source file, so parsing another enum from elsewhere
// needs its own instantiation here, or the link fails.
template std::optional<GemType> ParseRowEnum<GemType>(std::string_view);
template std::optional<GemModifier> ParseRowEnum<GemModifier>(std::string_view);
template std::optional<GemModifierAffectedPlayer> ParseRowEnum<GemModifierAffectedPlayer>(std::string_view);

} // namespace ClassicTables

void GemData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "GemID", ""));
    DisplayName = RJUtils::LoadLocalizedString(r, "DisplayName", "");
    Description = RJUtils::LoadLocalizedString(r, "Description", "");
    TexturePath_Blank = "UI/" + RJUtils::LoadString(r, "Texture", "");
    TexturePath_Icon = "UI/" + RJUtils::LoadString(r, "Texture_Icon", "");
    TexturePath_Hardcore = "UI/" + RJUtils::LoadString(r, "Texture_Hardcore", "");
    TexturePath_FXMask = "UI/" + RJUtils::LoadString(r, "Texture_FXMask", "");
    _NormalWeight = RJUtils::LoadInt(r, "NormalWeight", 0);
    NormalValue = RJUtils::LoadFloat(r, "NormalValue", 0);
    const std::string color = RJUtils::LoadString(r, "BlockColor", "None");
    const std::optional<GemType> parsed = ClassicTables::ParseRowEnum<GemType>(color);
    if (!parsed) {
        throw OrvCore::ArgumentException("\"BlockColor\" \"" + color + "\" is not a GemType");
    }
    BlockColor = *parsed;
    MultipliedChance = RJUtils::LoadFloat(r, "MultipliedChance", 0);
}

float GemData::CalculateWeightBonus() const {
    const float p = GemDataManager::Instance().GetWeightBonusPercentage(BlockColor);
    return p == 0 ? 0.0f : p * float(_NormalWeight) * 0.01f;
}

// A stored weight of 50 with a 25 percent bonus gives 50 + 12.5, truncated to 62; a bonus of -150
// percent gives -25, which is raised to 0.
int GemData::NormalWeight() const {
    return int(std::trunc(std::max(0.0f, float(_NormalWeight) + CalculateWeightBonus())));
}

GemData* GemDataManager::GetDataByGemType(GemType gt) {
    for (GemData* row : DatabaseArray) {
        // Equality is on the whole value, so a combination of colours finds no row unless one has
        // just that combination.
        if (row->BlockColor == gt) {
            return row;
        }
    }
    return nullptr;
}

float GemDataManager::GetWeightBonusPercentage(GemType gemType) const {
    const auto it = weightBonusPercentages.find(gemType);
    return it == weightBonusPercentages.end() ? 0.0f : it->second;
}

bool GemDataManager::CanGiveGem() const {
    return std::any_of(DatabaseArray.begin(), DatabaseArray.end(),
                       [](const GemData* row) { return row && row->NormalWeight() > 0; });
}

void GemDataManager::PostLoad() {
    DataManager::PostLoad();
    if (!CanGiveGem()) {
        Engine::Debug::LogError("DATA ERROR: " + FilePath() +
                                ": no row weighs more than 0, so the classic board can draw no gem");
    }
}
