/*
 * Fills ability rows from JSON, resolves the trigger script each one names and checks the finished
 * table. Populate copies the short-keyed cells into fields and ends with the script lookup, whose
 * result is kept as a pointer that TriggerScript and PostLoad read later. PostLoad runs over the
 * loaded rows and only logs missing scripts and reversed ranges; it leaves the rows in place. The
 * colour getters work from the cost type that Populate stored.
 */
#include "battle/abilities/AbilityDataManager.h"

#include "core/data/TableInstance.h"

// The header declares both instantiations extern, so they have to be defined here; without them
// other users of the table would not link.
template class OrvCore::DataManagerCore<AbilityDataManager, AbilityData>;
template class OrvCore::DataManager<AbilityDataManager, AbilityData>;

#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>

#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

std::string CellText(const Engine::Json::Value& value) {
    if (value.is_string()) {
        return std::string(value.get_string());
    }
    return value.is_null() ? std::string() : Engine::Json::ToText(value);
}

// The colours of a cost cell; names that are no colour are data errors of the row and add
// nothing.
GemType ReadCostType(const std::string& text) {
    // A blank cell means Red, whereas a cell with nothing but unknown names ends with no colour
    // bit set.
    if (Engine::Trim(text).empty()) {
        return GemType::Red;
    }
    int bits = 0;
    for (const std::string& name : OrvCore::DataTables::SplitList(text)) {
        if (const auto colour = OrvCore::DataTables::FindEnumByName<GemType>(name, true)) {
            // Colours combine as bits: "red,blue" gives one value with both set, which
            // GetColorName then treats as no single colour.
            bits |= int(*colour);
        } else {
            Engine::Debug::LogError("DATA ERROR: " + name + " is not a valid GemType");
        }
    }
    return GemType(bits);
}

} // namespace

void AbilityData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "ID", ""));
    const auto text = [&](std::string_view key) { return RJUtils::LoadString(r, key, ""); };
    const auto integer = [&](std::string_view key, int fallback) { return RJUtils::LoadInt(r, key, fallback); };
    const auto flag = [&](std::string_view key, bool fallback) { return RJUtils::LoadBool(r, key, fallback); };

    _NameKey = text("a0");
    // Without a key the localisation lookup is skipped and the name stays empty; the two texture
    // paths below likewise stay empty instead of becoming a bare folder.
    _Name = _NameKey.empty() ? std::string() : OrvCore::OrvLocalization::Get(_NameKey);
    const std::string icon = text("a2");
    _MoveCardIconTexture = icon.empty() ? std::string() : "UI/Gems/" + icon;
    const std::string large = text("lgico");
    _LargeIcon = large.empty() ? std::string() : "UI/Ability/" + large;
    _Pattern = text("a3");
    _TriggerScriptID = text("b4");
    // The fallbacks here and below repeat the member defaults in the header, so a missing cell and
    // an unread row agree; change them together.
    _MaxLevel = integer("b0", 2);
    _Cost1 = MinMax(integer("b2", 0), integer("b3", 0));
    _Cooldown = MinMax(integer("b5", 0), integer("b6", 0));
    _CostType = ReadCostType(text("b1"));
    _MinTalentScoreAbility = integer("c4", 1);
    _MaxTalentScoreAbility = integer("c5", 1);
    _AnimTrigger = text("a1");
    _CostToLearn = integer("c3", 0);
    PlayAnimAfterScript = flag("c1", false);
    GenerateMP = flag("c2", true);
    Defensive = flag("b7", false);
    EndTurn = flag("b8", false);
    ExtraTurn = flag("b9", false);
    AutomaticPin = flag("c0", false);
    FreezePinMeter = flag("ba", false);
    IsTeamEffect = flag("bb", false);
    IsSimpleAbility = flag("si", false);
    MoveLimitCost = integer("mlc", 0);

    // A new cell needs its key here and a larger array size, or its rows will be warned about.
    // "gate" is listed although no field takes it, which keeps it quiet.
    static constexpr std::array<std::string_view, 27> kKnown = {
        "ID", "gate", "a0", "a1", "a2", "a3", "lgico", "b0", "b1", "b2", "b3", "b4", "b5", "b6",
        "b7", "b8", "b9", "ba", "bb", "c0", "c1", "c2", "c3", "c4", "c5", "si", "mlc"};
    for (const auto& member : r) {
        if (std::find(kKnown.begin(), kKnown.end(), member.key()) == kKnown.end() && !IsOwnField(member.key())) {
            Engine::Debug::LogWarning("unexpected ability field: " + std::string(member.key()) +
                                      ", value: " + CellText(member.value()));
        }
    }
    // This needs _TriggerScriptID, so it follows the reads above. The call is virtual, so a
    // derived row resolves the id in its own table. Changing the id later does not refresh the
    // pointer.
    triggerScriptData = GetTriggerScriptData();
}

TriggerScriptData* AbilityData::GetTriggerScriptData() const {
    if (_TriggerScriptID.empty() || !TriggerScriptDataManager::HasInstance()) {
        return nullptr;
    }
    return TriggerScriptDataManager::Instance().GetData(_TriggerScriptID, true);
}

std::string AbilityData::TriggerScript() const {
    return triggerScriptData ? triggerScriptData->TriggerScript() : std::string();
}

std::string AbilityData::GetColorName() const {
    // Matches one colour exactly; a combination of bits falls through to the empty text.
    switch (_CostType) {
    case GemType::Black: return OrvCore::OrvLocalization::Get("!!GEM_BLACK");
    case GemType::Red: return OrvCore::OrvLocalization::Get("!!GEM_RED");
    case GemType::Blue: return OrvCore::OrvLocalization::Get("!!GEM_BLUE");
    case GemType::Green: return OrvCore::OrvLocalization::Get("!!GEM_GREEN");
    case GemType::Yellow: return OrvCore::OrvLocalization::Get("!!GEM_YELLOW");
    case GemType::Purple: return OrvCore::OrvLocalization::Get("!!GEM_PURPLE");
    default: return {};
    }
}

Engine::Color AbilityData::GetGemColor() const {
    return SharedSpritesHolder::GemColorFor(_CostType);
}

std::string AbilityData::GetStringGemColorForText() const {
    const Engine::Color c = GetGemColorForText();
    // Clamping keeps each channel within two hex digits, so six digits and the terminator fit the
    // buffer. Adding 0.5 rounds to nearest: 0.5 becomes 128, written as 80.
    const auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return hex;
}

std::string AbilityData::GetMoveType() const {
    return _MoveCardIconTexture.find("Gem_Frame_Finisher") != std::string::npos ? "FINISHER" : "";
}

void AbilityDataManager::PostLoad() {
    DataManager::PostLoad();
    for (const auto& row : DatabaseArray) {
        if (!row) {
            continue;
        }
        const std::string where = "db_Ability.json row " + row->ID();
        // Rows with no script id are legitimate and pass; only an id that resolved to nothing is
        // reported.
        if (!row->TriggerScriptID().empty() && !row->triggerScriptData) {
            Engine::Debug::LogError("DATA ERROR: " + where + " names the missing trigger script " +
                                    row->TriggerScriptID());
        }
        const auto backwards = [&](const MinMax& range, const char* what) {
            // Equal ends are accepted. A cost of 5 to 3 is logged, while 3 to 3 is a constant
            // cost.
            if (range.Min() > range.Max()) {
                Engine::Debug::LogError("DATA ERROR: " + where + " has a " + what + " minimum " +
                                        std::to_string(range.Min()) + " above its maximum " +
                                        std::to_string(range.Max()));
            }
        };
        backwards(row->Cost1Range(), "cost");
        backwards(row->CooldownRange(), "cooldown");
        backwards(MinMax(row->MinTalentScoreAbility(), row->MaxTalentScoreAbility()), "power");
    }
}
