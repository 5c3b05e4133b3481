/*
 * Turns a row of the power table into a PowerData and the script data it owns. PowerData::Populate
 * lets the ability reader go first, puts the power's own columns over its results, then passes the
 * same row to a new PowerTriggerScriptData. That object keeps the script name, the help texts and
 * the parameters in a single variant. The getters read back from there and give empty answers
 * while no script data exists.
 */
#include "collapse/powers/PowerData.h"

#include <array>
#include <exception>
#include <map>
#include <stdexcept>
#include <string_view>

#include "core/RJUtilsRecords.h"
#include "core/data/DataTables.h"
#include "core/data/GemType.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"

// These instantiations answer the extern template declarations in the header. Without them, code
// that includes the header would find no definitions to link against.
template class OrvCore::DataManagerCore<GXProto::PowerDataManager, GXProto::PowerData>;
template class OrvCore::DataManager<GXProto::PowerDataManager, GXProto::PowerData>;

namespace GXProto {

namespace {

// A key's position is its slot in TriggerVals: "Param1" fills slot 0 and "Param3" slot 2.
// IsOwnField spells the names out again, so a new key belongs in both places.
constexpr std::array<std::string_view, 3> kParamKeys = {"Param1", "Param2", "Param3"};

std::string ValueAsText(const Engine::Json::Value& value) {
    if (value.is_string()) {
        return std::string(value.get_string());
    }
    return value.is_null() ? std::string() : Engine::Json::ToText(value);
}

// Swaps the reader's exception for one that names the column and the offending text. Cost and
// threshold use it, so a bad number there stops the row, whereas a script parameter that is no
// number just counts as 0.
int IntOfText(const std::string& text, const std::string& key) {
    try {
        return OrvCore::RJRecordUtils::GetIntValue(text, 0);
    } catch (const std::exception&) {
        throw std::invalid_argument("\"" + key + "\": \"" + text + "\" is no number");
    }
}

// Whether text may be a number at all: the number reader refuses one that starts (after its
// blanks) with anything but a sign, a digit or a point. Most parameters are words, and a refusal
// is an exception, the costliest way there is to find that out.
bool MayBeNumber(std::string_view text) {
    const std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string_view::npos) {
        return true; // blanks only: left to the reader
    }
    // Only the first character after the blanks is judged, so true is no promise: "3x" passes here
    // and is left to the reader. The caller therefore still needs its catch.
    const char c = text[at];
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

} // namespace

void PowerTriggerScriptData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    std::map<std::string, std::string, std::less<>> params;
    for (const auto& member : cells) {
        const std::string text = ValueAsText(member.value());
        if (member.key() == "Description") {
            _Description = text;
        } else if (member.key() == "Instructions") {
            // The picking powers' rows name their help text here; without it the selection help
            // would show the power's name over an empty message.
            _Instructions = text;
        } else if (member.key() == "PowerScript") {
            _TriggerScript = text;
        } else if (member.key() == "PowerID") {
            // The trigger data's errors and the ability state's script cache name it by its row.
            SetID(text);
        } else {
            // Columns that match no parameter key are passed over silently, because the row also
            // holds the columns PowerData reads for itself.
            for (std::string_view key : kParamKeys) {
                if (member.key() == key) {
                    params[std::string(key)] = text;
                }
            }
        }
    }
    // The parameters stand as texts; scripts read them themselves (the strict variant reader of
    // the ability tables does not apply to them).
    TriggerScriptDataVariant variant;
    for (std::size_t k = 0; k < kParamKeys.size(); ++k) {
        const auto at = params.find(kParamKeys[k]);
        // A missing column leaves its slot untouched, so Param later answers none. A column that
        // is present but empty or null is stored as an empty text, which Param does return.
        if (at == params.end()) {
            continue;
        }
        MinMaxVal pair{std::any(at->second), std::any(at->second)};
        int number = 0;
        try {
            // "12" gives the level value 12; "Red" and the empty text give 0 without calling the
            // reader. A text the reader refuses ends up as 0 too.
            number = at->second.empty() || !MayBeNumber(at->second)
                         ? 0
                         : OrvCore::RJRecordUtils::GetIntValue(at->second, 0);
        } catch (const std::exception&) {
            number = 0;
        }
        pair.SetMin(number);
        pair.SetMax(number);
        variant.TriggerVals[k] = pair;
    }
    // Assigning a single element replaces whatever an earlier read left, so there is exactly one
    // variant, which is the one Param looks at.
    variants_.assign(1, VariantCells(params.begin(), params.end()));
    param_.assign(1, variant);
}

// The base reader must run first, since the columns below overwrite what it set. Icon path and
// charge colour are reset before the loop, so a row without them keeps the bare folder path and no
// colour.
void PowerData::Populate(const Engine::Json::Object* row) {
    AbilityData::Populate(row);
    const Engine::Json::Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    _MoveCardIconTexture = "UI/Powers/";
    _CostType = ::GemType::None;
    for (const auto& member : cells) {
        const std::string key(member.key());
        const std::string text = ValueAsText(member.value());
        if (key == "PowerID") {
            SetID(text);
        } else if (key == "Name") {
            _NameKey = text;
            _Name = text.empty() ? std::string() : OrvCore::OrvLocalization::Get(text);
        } else if (key == "Icon") {
            _MoveCardIconTexture = "UI/Powers/" + text;
        } else if (key == "ChargeGemType") {
            if (text.empty()) {
                _CostType = ::GemType::None;
            } else if (const auto colour = OrvCore::DataTables::FindEnumByName<::GemType>(text, true)) {
                _CostType = *colour;
            } else {
                throw std::invalid_argument("\"ChargeGemType\": \"" + text + "\" names no gem type");
            }
        } else if (key == "Cost") {
            const int cost = IntOfText(text, key);
            // Minimum and maximum are the same number, as a power's cost has no spread; Cost()
            // reads the minimum.
            _Cost1 = MinMax(cost, cost);
        } else if (key == "PreChargeThreshold") {
            preChargeThreshold_ = IntOfText(text, key);
        }
    }
    // The shared pointer owns the script data and triggerScriptData merely points into it, so the
    // two must be replaced together. If a column above throws, this step is not reached.
    powerTriggerData_ = std::make_shared<PowerTriggerScriptData>();
    powerTriggerData_->Populate(row);
    triggerScriptData = powerTriggerData_.get();
}

// Has to list every column that the two Populate methods read: ten in the array and the last two
// parameters in the final test.
bool PowerData::IsOwnField(std::string_view key) const {
    static constexpr std::array<std::string_view, 10> kOwn = {
        "PowerID",     "Name",         "Icon",        "ChargeGemType", "Cost", "PreChargeThreshold",
        "Description", "Instructions", "PowerScript", "Param1"};
    for (std::string_view own : kOwn) {
        if (key == own) {
            return true;
        }
    }
    return key == "Param2" || key == "Param3";
}

const std::string& PowerData::Description() const {
    // The static empty string gives the returned reference something lasting to refer to when
    // there is no script data.
    static const std::string kNone;
    return powerTriggerData_ ? powerTriggerData_->Description() : kNone;
}

const std::string& PowerData::PowerScript() const {
    static const std::string kNone;
    return powerTriggerData_ ? powerTriggerData_->TriggerScript() : kNone;
}

GemType PowerData::ChargeGemType() const {
    if (_CostType == ::GemType::None) {
        return GemType::None;
    }
    return GemTypeExtension::ToGXGemType(_CostType);
}

// The index is not checked, so it must be 0 to 2, as the three public getters pass it. A slot that
// holds no string, such as one never filled, answers none.
std::optional<std::string> PowerData::Param(int index) const {
    if (!powerTriggerData_ || powerTriggerData_->param().empty() || !powerTriggerData_->param()[0]) {
        return std::nullopt;
    }
    const std::any& value = (*powerTriggerData_->param()[0]).TriggerVals[std::size_t(index)].MinVal();
    if (const auto* text = std::any_cast<std::string>(&value)) {
        return *text;
    }
    return std::nullopt;
}

std::string PowerDataManager::BuildFilePath() {
    return OrvCore::DataTables::BlueprintPath("db_Powers.json");
}

} // namespace GXProto
