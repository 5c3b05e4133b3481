/*
 * Loads gem modifier rows and turns their texture and description templates into text for one
 * block on the board. ParseDescription first fills the block's own parameters and counter, then
 * resolves trigger-script tokens one at a time through TriggerScriptParamValue, which looks up a
 * script row by the text of a block parameter. Both go through ConvertToString, which reads the
 * display names of the gem and modifier tables when their managers exist. The remaining methods
 * answer which side a modifier affects, which texture it shows and which gems may carry it.
 */
#include "collapse/board/tables/GemModifierDataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/abilities/AbilityDescription.h"
#include "battle/abilities/AbilityState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "battle/scripts/TriggerScriptLookup.h"
#include "collapse/board/blocks/PZGameBlockModifiers.h"
#include "core/MinMax.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

// The header declares these instantiations extern, so users of the manager link against the ones
// built here.
template class OrvCore::DataManagerCore<GXProto::GemModifierDataManager, GXProto::GemModifierData>;
template class OrvCore::DataManager<GXProto::GemModifierDataManager, GXProto::GemModifierData>;

namespace GXProto {

namespace {
std::string TexturePathOf(const Engine::Json::Object& r, std::string_view key) {
    const std::string value = OrvCore::RJUtils::LoadString(r, key, "");
    // An empty value stays empty instead of becoming "UI/", because ParseTexturePath takes an
    // empty path to mean no texture.
    return value.empty() ? std::string() : "UI/" + value;
}

std::string DecimalText(long long value) { return std::to_string(value); }

// The parameter a description token names.
const std::any& NamedParam(const PZGameBlockModifiers& block, std::string_view name) {
    // Any name other than the first selects parameter 2, so the caller checks the name against
    // Param1Names beforehand.
    return name == "GemModifierParam1" ? block.gemModifierParam1 : block.gemModifierParam2;
}

constexpr std::string_view kTokenOpen = "<GetTriggerScriptParam(";
constexpr std::string_view kTokenClose = ")>";
constexpr int kMaxTokensFilled = 64;

// The value of one trigger-script token's parameters, or its error text.
std::string TriggerScriptParamValue(const PZGameBlockModifiers& block, std::string_view params, float LevelGrowth) {
    Engine::Debug::Log("parameters=" + std::string(params));
    std::vector<std::string_view> pieces;
    // Splits at each comma and keeps empty pieces: "a,,b" gives three pieces and an empty text
    // gives one, so the count checks below catch both.
    for (std::size_t start = 0;;) {
        const std::size_t comma = params.find(',', start);
        pieces.push_back(params.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    if (pieces.size() < 2) {
        return "[GetTriggerScriptParam error - too few parameters (requires 2)]";
    }
    if (pieces.size() > 2) {
        return "[GetTriggerScriptParam error - too many parameters (requires 2)]";
    }
    // Trimming allows blanks around the comma, as in "GemModifierParam1, val2".
    const std::string_view p1 = Engine::Trim(pieces[0]);
    const std::string_view p2 = Engine::Trim(pieces[1]);
    const auto& names1 = GemModifierData::Param1Names();
    const auto& names2 = GemModifierData::Param2Names();
    if (std::find(names1.begin(), names1.end(), p1) == names1.end()) {
        return "[GetTriggerScriptParam error - invalid parameter 1: " + std::string(p1) + "]";
    }
    if (std::find(names2.begin(), names2.end(), p2) == names2.end()) {
        return "[GetTriggerScriptParam error - invalid parameter 2: " + std::string(p2) + "]";
    }
    // The block parameter's text serves as the ID of the trigger script to look up.
    const std::string id = GemModifierData::ConvertToString(NamedParam(block, p1), false);
    const TriggerScriptData* row = TriggerScriptLookup::GetTriggerScript(id, block.gemModifierAbilityState);
    // Without a script row the token is replaced by nothing and so vanishes from the description.
    if (!row) {
        return {};
    }
    AbilityItem* item = block.gemModifierAbilityState ? block.gemModifierAbilityState->Item.get() : nullptr;
    // The description may hold further tokens; ParseDescription searches the text again after
    // inserting it.
    if (p2 == "Description") {
        return item ? ReplaceItemTokens(*item, row->Description(), row, block.gemModifierAbilityState,
                                        LevelGrowth)
                    : OrvCore::OrvLocalization::Get(row->Description());
    }
    // Without an item, variant 0 supplies the values.
    const TriggerScriptDataVariant& variant = row->GetVariant(item ? item->VariantNo() : 0);
    // Names count from 1 and the array from 0, so "val3" reads TriggerVals[2]. The range 1 to 5
    // must stay in step with Param2Names.
    for (int n = 1; n <= 5; ++n) {
        const MinMaxVal& value = variant.TriggerVals[static_cast<std::size_t>(n - 1)];
        const std::string digit = std::to_string(n);
        if (p2 == "TriggerMinVal" + digit) {
            return GemModifierData::ConvertToString(value.MinVal(), false);
        }
        if (p2 == "TriggerMaxVal" + digit) {
            return GemModifierData::ConvertToString(value.MaxVal(), false);
        }
        if (p2 == "val" + digit) {
            // Drops the fraction towards zero: 12.9 becomes 12 and -12.9 becomes -12.
            return DecimalText(static_cast<long long>(std::trunc(value.GetInterpolatedParamsValue(LevelGrowth))));
        }
    }
    return {};
}
} // namespace

void GemModifierData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "GemModifierID", ""));
    // Reads the ID back, so SetID has to come first.
    gemModifier = OrvCore::DataTables::EnumByName<GemModifier>(ID(), "GemModifier");
    DisplayName = RJUtils::LoadLocalizedString(r, "GemDisplayName", "");
    // The loop below appends, so filling the same object twice would otherwise keep the old
    // entries.
    ValidGemIDs.clear();
    for (std::string& id : OrvCore::DataTables::SplitList(RJUtils::LoadString(r, "ValidGemIDs", ""), ',', true)) {
        if (!id.empty()) {
            ValidGemIDs.push_back(std::move(id));
        }
    }
    // An ID without a gem row is kept: it only never matches a gem type.
    std::sort(ValidGemIDs.begin(), ValidGemIDs.end());
    TexturePath1 = TexturePathOf(r, "Texture1");
    TexturePath2 = TexturePathOf(r, "Texture2");
    affectedPlayer = OrvCore::DataTables::EnumByName<AffectedPlayer>(RJUtils::LoadString(r, "AffectedPlayer", "Both"),
                                                                     "AffectedPlayer");
    AIPriority_AffectsSelf = RJUtils::LoadInt(r, "AIPriority_AffectsSelf", 0);
    AIPriority_AffectsOpponent = RJUtils::LoadInt(r, "AIPriority_AffectsOpponent", 0);
    Description_AffectsSelf = RJUtils::LoadLocalizedString(r, "Description_AffectsSelf", "");
    Description_AffectsOpponent = RJUtils::LoadLocalizedString(r, "Description_AffectsOpponent", "");
}

const std::vector<std::string_view>& GemModifierData::Param1Names() {
    static const std::vector<std::string_view> names = {"GemModifierParam1", "GemModifierParam2"};
    return names;
}

const std::vector<std::string_view>& GemModifierData::Param2Names() {
    static const std::vector<std::string_view> names = {
        "Description",    "TriggerMinVal1", "TriggerMaxVal1", "TriggerMinVal2", "TriggerMaxVal2", "TriggerMinVal3",
        "TriggerMaxVal3", "TriggerMinVal4", "TriggerMaxVal4", "TriggerMinVal5", "TriggerMaxVal5", "val1",
        "val2",           "val3",           "val4",           "val5"};
    return names;
}

// Works for the two sides 0 and 1. With owner 1, an Opponent modifier affects player 0 but not
// player 1.
bool GemModifierData::AffectsPlayer(int playerIndex, int ownerPlayerIndex) const {
    if (playerIndex < 0 || playerIndex > 1) {
        return false;
    }
    // Without a valid owner there is no own or opposing side, so only Both still applies.
    if (ownerPlayerIndex < 0 || ownerPlayerIndex > 1) {
        return affectedPlayer == AffectedPlayer::Both;
    }
    switch (affectedPlayer) {
    case AffectedPlayer::Owner: return playerIndex == ownerPlayerIndex;
    case AffectedPlayer::Opponent: return playerIndex != ownerPlayerIndex;
    // Both and Custom reach this and affect either player.
    default: return true;
    }
}

// For Owner and Opponent, the first texture is used when the affected side is player 0 and the
// second when it is player 1: an Opponent modifier owned by player 1 affects player 0 and takes
// TexturePath1. Custom has a texture only for owner 0. An owner outside 0 and 1 gives no texture
// unless the rule is Both, which ignores the owner.
std::optional<std::string> GemModifierData::GetTexturePath(int ownerPlayerIndex, int multiplier) const {
    const std::string* path = nullptr;
    switch (affectedPlayer) {
    case AffectedPlayer::Both: path = &TexturePath1; break;
    case AffectedPlayer::Owner:
        path = ownerPlayerIndex == 0 ? &TexturePath1 : ownerPlayerIndex == 1 ? &TexturePath2 : nullptr;
        break;
    case AffectedPlayer::Opponent:
        path = ownerPlayerIndex == 0 ? &TexturePath2 : ownerPlayerIndex == 1 ? &TexturePath1 : nullptr;
        break;
    case AffectedPlayer::Custom: path = ownerPlayerIndex == 0 ? &TexturePath1 : nullptr; break;
    }
    return path ? ParseTexturePath(*path, multiplier) : std::nullopt;
}

std::optional<std::string> GemModifierData::ParseTexturePath(const std::string& path, int multiplier) {
    if (path.empty()) {
        return std::nullopt;
    }
    std::string out = path;
    // With multiplier 3, "UI/gem_<multiplier>" becomes "UI/gem_3"; a path without the token is
    // returned as it is.
    Engine::ReplaceAll(out, "<multiplier>", std::to_string(multiplier));
    return out;
}

bool GemModifierData::IsValidGemID(std::string_view gemID) const {
    // Bisection relies on the sort done in Populate; comparing as string_view avoids building a
    // string for the search.
    return std::binary_search(ValidGemIDs.begin(), ValidGemIDs.end(), gemID,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

bool GemModifierData::IsValidGemType(GemType gemType) const {
    // The valid list holds gem row IDs, so the type is first resolved to its row; a type without a
    // row is not valid.
    const GemData* row = GemDataManager::Instance().GetDataByGemType(gemType);
    return row && IsValidGemID(row->ID());
}

std::string GemModifierData::ParseDescription(const PZGameBlockModifiers* block, const std::string& desc,
                                              float LevelGrowth) const {
    // Without a block or an owner, the text is returned with its tokens still in place.
    if (!block || block->ownerPlayerIndex() < 0) {
        return desc;
    }
    std::string text = desc;
    const bool has1 = block->gemModifierParam1.has_value();
    const bool has2 = block->gemModifierParam2.has_value();
    // A parameter that holds no value leaves its token in the text. The angle brackets keep this
    // from touching the same name inside a GetTriggerScriptParam token.
    if (has1) {
        Engine::ReplaceAll(text, "<GemModifierParam1>", ConvertToString(block->gemModifierParam1, false));
    }
    if (has2) {
        Engine::ReplaceAll(text, "<GemModifierParam2>", ConvertToString(block->gemModifierParam2, false));
        const auto intOrFloat = [](const std::any& v) {
            return v.type() == typeid(int) || v.type() == typeid(float);
        };
        // Interpolation needs both parameters to be int or float; other types, even double or a
        // 64-bit integer, leave the token unfilled.
        if (has1 && intOrFloat(block->gemModifierParam1) && intOrFloat(block->gemModifierParam2)) {
            Engine::ReplaceAll(text, "<InterpolatedParams>",
                               DecimalText(static_cast<long long>(std::trunc(block->GetInterpolatedParamsValue()))));
        }
    }
    Engine::ReplaceAll(text, "<Counter>", std::to_string(block->Counter()));
    // A filled-in value may hold a token itself and is searched again; a row whose text leads
    // back to itself would never end, so the filling stops after a fixed number of tokens.
    for (int filled = 0;; ++filled) {
        const std::size_t open = text.find(kTokenOpen);
        const std::size_t close = text.find(kTokenClose);
        // Filling ends unless the first closing mark in the text lies behind the complete opening
        // mark.
        if (open == std::string::npos || close == std::string::npos || close < open + kTokenOpen.size()) {
            break;
        }
        // Tested only once another token has been found, so a text with exactly 64 tokens is
        // filled completely and logs no error.
        if (filled == kMaxTokensFilled) {
            Engine::Debug::LogError("GemModifierData.ParseDescription: more than " +
                                    std::to_string(kMaxTokensFilled) + " GetTriggerScriptParam tokens in \"" +
                                    desc + "\"; a trigger-script description leads back to itself");
            break;
        }
        const std::size_t paramsAt = open + kTokenOpen.size();
        // The view passed here points into text, so the value must be complete before the replace
        // below changes that buffer.
        const std::string value =
            TriggerScriptParamValue(*block, std::string_view(text).substr(paramsAt, close - paramsAt), LevelGrowth);
        text.replace(open, close + kTokenClose.size() - open, value);
    }
    return text;
}

// Each any_cast matches one exact type and yields null for the others, so the checks run down
// until one fits. Negation affects numbers and bools only.
std::string GemModifierData::ConvertToString(const std::any& o, bool negate) {
    if (const GemModifier* m = std::any_cast<GemModifier>(&o)) {
        // The name lookup is skipped while the manager does not exist, and the enum's own name is
        // used instead; the same holds for gem types below.
        if (GemModifierDataManager::HasInstance()) {
            if (const GemModifierData* row = GemModifierDataManager::Instance().GetData(Engine::EnumToString(*m), true)) {
                return row->DisplayName;
            }
        }
        return Engine::EnumToString(*m);
    }
    if (const GemType* g = std::any_cast<GemType>(&o)) {
        if (GemDataManager::HasInstance()) {
            if (const GemData* row = GemDataManager::Instance().GetDataByGemType(*g)) {
                return row->DisplayName;
            }
        }
        return Engine::EnumToString(*g);
    }
    // Multiplying as long long keeps the smallest int correct: -2147483648 negated gives
    // 2147483648, which an int cannot hold.
    const long long sign = negate ? -1 : 1;
    if (const int* i = std::any_cast<int>(&o)) return DecimalText(sign * *i);
    if (const std::int16_t* s = std::any_cast<std::int16_t>(&o)) return DecimalText(sign * *s);
    if (const std::int64_t* l = std::any_cast<std::int64_t>(&o)) return DecimalText(negate ? -*l : *l);
    if (const float* f = std::any_cast<float>(&o)) return Engine::Json::FloatText(negate ? -*f : *f);
    if (const double* d = std::any_cast<double>(&o)) return Engine::Json::DoubleText(negate ? -*d : *d);
    // Comparing with negate flips the value when asked: true with negate gives "False".
    if (const bool* b = std::any_cast<bool>(&o)) return (*b != negate) ? "True" : "False";
    if (const std::string* s = std::any_cast<std::string>(&o)) return *s;
    if (const char* const* c = std::any_cast<const char*>(&o)) return *c ? *c : "";
    // An empty value or an unlisted type, such as an unsigned int, gives empty text.
    return {};
}

} // namespace GXProto
