/*
 * Loads the gem modifier rows and answers, for a gem on the board, whom its modifier acts on,
 * which picture it shows and how its description reads. Populate fills a row, and OnDataAdded
 * checks its gem list against the gem table, which the manager's constructor registers as a
 * dependency. The queries are const or static, so blocks can share a row without changing it.
 * ParseDescription works on its own copy of the text, replacing plain tokens first and
 * trigger-script tokens after, with ConvertToString turning parameters into text.
 */
#include "classic/board/GemModifierDataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "battle/abilities/AbilityDescription.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "battle/scripts/TriggerScriptLookup.h"
#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

template class OrvCore::DataManagerCore<GemModifierDataManager, GemModifierData>;
template class OrvCore::DataManager<GemModifierDataManager, GemModifierData>;

const std::array<std::string_view, 2> GemModifierData::validParam1Names = {"GemModifierParam1", "GemModifierParam2"};
// Each name needs a branch in ParseDescription: a name added here alone passes the check there but
// is replaced by an empty text.
const std::array<std::string_view, 16> GemModifierData::validParam2Names = {
    "Description",    "TriggerMinVal1", "TriggerMaxVal1", "TriggerMinVal2", "TriggerMaxVal2", "TriggerMinVal3",
    "TriggerMaxVal3", "TriggerMinVal4", "TriggerMaxVal4", "TriggerMinVal5", "TriggerMaxVal5", "val1",
    "val2",           "val3",           "val4",           "val5"};

namespace {
// The search resumes behind the inserted text, so a replacement that contains the token is not
// expanded again and the loop ends. An empty token would match at every position and never finish,
// hence the early return.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return;
    }
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The G format keeps up to the given number of significant digits and drops trailing zeros: with 7
// digits, 2.0 becomes 2 and 12345678 becomes 1.234568E+07.
std::string General(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    return buffer;
}

// std::any matches exact types only, so a short or a double does not count as a number here.
bool IsIntOrFloat(const std::any& v) { return v.type() == typeid(int) || v.type() == typeid(float); }
float AsFloat(const std::any& v) {
    if (const int* i = std::any_cast<int>(&v)) {
        return float(*i);
    }
    if (const float* f = std::any_cast<float>(&v)) {
        return *f;
    }
    return 0;
}
} // namespace

void GemModifierData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "GemModifierID", ""));
    DisplayName = RJUtils::LoadLocalizedString(r, "GemDisplayName", "");
    ValidGemIDs.clear();
    // Empty entries are dropped, so an empty column leaves an empty list, and then IsValidGemID
    // accepts no gem.
    for (std::string& id : OrvCore::DataTables::SplitList(RJUtils::LoadString(r, "ValidGemIDs", ""))) {
        if (!id.empty()) {
            ValidGemIDs.push_back(std::move(id));
        }
    }
    std::sort(ValidGemIDs.begin(), ValidGemIDs.end());
    TexturePath1 = "UI/" + RJUtils::LoadString(r, "Texture1", "");
    TexturePath2 = "UI/" + RJUtils::LoadString(r, "Texture2", "");
    const std::string affected = RJUtils::LoadString(r, "AffectedPlayer", "Both");
    const std::optional<AffectedPlayer> side = ClassicTables::ParseRowEnum<AffectedPlayer>(affected);
    if (!side) {
        throw OrvCore::ArgumentException("\"AffectedPlayer\" \"" + affected + "\" is not a GemModifierData.AffectedPlayer");
    }
    affectedPlayer = *side;
    AIPriority_AffectsSelf = RJUtils::LoadInt(r, "AIPriority_AffectsSelf", 0);
    AIPriority_AffectsOpponent = RJUtils::LoadInt(r, "AIPriority_AffectsOpponent", 0);
    Description_AffectsSelf = OrvCore::OrvLocalization::Get(RJUtils::LoadString(r, "Description_AffectsSelf", ""));
    Description_AffectsOpponent =
        OrvCore::OrvLocalization::Get(RJUtils::LoadString(r, "Description_AffectsOpponent", ""));
    // The row's ID doubles as the enum text, so it must be set before this step. ConvertToString
    // and the blocks fetch a row by EnumToString of the modifier, so an ID spelled otherwise is
    // not found by them.
    const std::optional<GemModifier> modifier = ClassicTables::ParseRowEnum<GemModifier>(ID());
    if (!modifier) {
        throw OrvCore::ArgumentException("\"GemModifierID\" \"" + ID() + "\" is not a GemModifier");
    }
    gemModifier = *modifier;
}

void GemModifierDataManager::OnDataAdded(GemModifierData* row, const Engine::Json::Object*) {
    GemDataManager* gems = &GemDataManager::Instance();
    for (const std::string& id : row->ValidGemIDs) {
        // The check reads the gem table, so that table's rows have to be there first. The modifier
        // row keeps its list as it is, unknown ID included.
        if (!gems->GetData(id, true)) {
            Engine::Debug::LogWarning("db_GemModifier.json row " + row->ID() + " lists the unknown gem ID " + id +
                                      "; no gem can carry it under that ID");
        }
    }
}

bool GemModifierData::AffectsPlayer(int playerIndex, int ownerPlayerIndex) const {
    if (playerIndex != 0 && playerIndex != 1) {
        return false;
    }
    // Without an owner there is no side to compare with, so Owner, Opponent and Custom all act on
    // nobody.
    if (ownerPlayerIndex != 0 && ownerPlayerIndex != 1) {
        return affectedPlayer == AffectedPlayer::Both;
    }
    // With owner 0, Owner acts on side 0 and Opponent on side 1. Both and Custom reach the default
    // and act on either side.
    switch (affectedPlayer) {
    case AffectedPlayer::Owner: return playerIndex == ownerPlayerIndex;
    case AffectedPlayer::Opponent: return playerIndex != ownerPlayerIndex;
    default: return true;
    }
}

bool GemModifierData::IsValidGemID(std::string_view gemID) const {
    return std::find(ValidGemIDs.begin(), ValidGemIDs.end(), gemID) != ValidGemIDs.end();
}

// Goes from type to row to ID, since the list holds gem IDs, not types; a combined type without
// its own row is therefore refused.
bool GemModifierData::IsValidGemType(GemType gemType) const {
    const GemData* row = GemDataManager::Instance().GetDataByGemType(gemType);
    return row && IsValidGemID(row->ID());
}

std::optional<std::string> GemModifierData::GetTexturePath(int ownerPlayerIndex, int multiplier) const {
    std::optional<std::string> path;
    // For one-sided modifiers the picture follows the side acted on: the first for side 0, the
    // second for side 1. An Opponent modifier owned by side 0 acts on side 1 and so gets
    // TexturePath2. Without an owner they have no picture, and Custom has one only for owner 0.
    switch (affectedPlayer) {
    case AffectedPlayer::Both: path = TexturePath1; break;
    case AffectedPlayer::Owner:
        if (ownerPlayerIndex == 0) {
            path = TexturePath1;
        } else if (ownerPlayerIndex == 1) {
            path = TexturePath2;
        }
        break;
    case AffectedPlayer::Opponent:
        if (ownerPlayerIndex == 0) {
            path = TexturePath2;
        } else if (ownerPlayerIndex == 1) {
            path = TexturePath1;
        }
        break;
    case AffectedPlayer::Custom:
        if (ownerPlayerIndex == 0) {
            path = TexturePath1;
        }
        break;
    }
    return ParseTexturePath(path, multiplier);
}

std::optional<std::string> GemModifierData::ParseTexturePath(const std::optional<std::string>& path, int multiplier) {
    if (!path) {
        return std::nullopt;
    }
    std::string out = *path;
    // PZGameBlock passes its counter as the multiplier, so a counter of 3 puts 3 in the token's
    // place and each counter value can have its own picture.
    ReplaceAll(out, "<multiplier>", std::to_string(multiplier));
    return out;
}

std::string GemModifierData::ConvertToString(const std::any& o, bool negate) {
    if (const GemModifier* m = std::any_cast<GemModifier>(&o)) {
        // A modifier or gem type without a row falls through the number checks to the enum names
        // further down.
        if (const GemModifierData* row =
                GemModifierDataManager::Instance().GetData(Engine::EnumToString(*m), true)) {
            return row->DisplayName;
        }
    }
    if (const GemType* g = std::any_cast<GemType>(&o)) {
        if (const GemData* row = GemDataManager::Instance().GetDataByGemType(*g)) {
            return row->DisplayName;
        }
    }
    if (const int* i = std::any_cast<int>(&o)) {
        // Widening first keeps the negation in range: the lowest int, -2147483648, becomes
        // 2147483648, which an int cannot hold.
        return std::to_string(negate ? -std::int64_t(*i) : std::int64_t(*i));
    }
    if (const std::int16_t* s = std::any_cast<std::int16_t>(&o)) {
        return std::to_string(negate ? -int(*s) : int(*s));
    }
    if (const std::int64_t* l = std::any_cast<std::int64_t>(&o)) {
        return std::to_string(negate ? -*l : *l);
    }
    if (const float* f = std::any_cast<float>(&o)) {
        return General(negate ? -*f : *f, 7);
    }
    if (const double* d = std::any_cast<double>(&o)) {
        return General(negate ? -*d : *d, 15);
    }
    if (const bool* b = std::any_cast<bool>(&o)) {
        return (*b != negate) ? "True" : "False";
    }
    if (const std::string* s = std::any_cast<std::string>(&o)) {
        return *s;
    }
    if (const GemModifier* m = std::any_cast<GemModifier>(&o)) {
        return Engine::EnumToString(*m);
    }
    if (const GemType* g = std::any_cast<GemType>(&o)) {
        return Engine::EnumToString(*g);
    }
    if (const GemModifierAffectedPlayer* p = std::any_cast<GemModifierAffectedPlayer>(&o)) {
        return Engine::EnumToString(*p);
    }
    if (const GemSelectionType* s = std::any_cast<GemSelectionType>(&o)) {
        return Engine::EnumToString(*s);
    }
    // An empty std::any or an unlisted type ends as an empty text.
    return {};
}

std::string GemModifierData::ParseDescription(const GemModifierDescriptionView* block, std::string desc,
                                              float LevelGrowth) const {
    // Without a block or an owner the text comes back with its tokens still in it.
    if (!block || block->ownerPlayerIndex < 0) {
        return desc;
    }
    const std::any& p1 = block->gemModifierParam1;
    const std::any& p2 = block->gemModifierParam2;
    if (p1.has_value()) {
        ReplaceAll(desc, "<GemModifierParam1>", ConvertToString(p1, false));
    }
    if (p2.has_value()) {
        ReplaceAll(desc, "<GemModifierParam2>", ConvertToString(p2, false));
        // This token needs both parameters as numbers. The view's own value wins; without one the
        // first parameter stands in. The fraction is cut off, so 7.9 shows as 7.
        if (p1.has_value() && IsIntOrFloat(p1) && IsIntOrFloat(p2)) {
            const float interpolated = block->interpolatedParams.value_or(AsFloat(p1));
            ReplaceAll(desc, "<InterpolatedParams>", std::to_string(std::int64_t(std::trunc(interpolated))));
        }
    }
    ReplaceAll(desc, "<Counter>", std::to_string(block->counter));

    static constexpr std::string_view kOpen = "<GetTriggerScriptParam(";
    static constexpr std::string_view kClose = ")>";
    for (std::size_t from = 0;;) {
        const std::size_t s = desc.find(kOpen, from);
        if (s == std::string::npos) {
            break;
        }
        // Descriptions are written against the first ")>" of the whole text: one before the
        // token leaves the tokens as they stand.
        const std::size_t e = desc.find(kClose);
        if (e == std::string::npos || e <= s) {
            break;
        }
        const std::string inner = desc.substr(s + kOpen.size(), e - s - kOpen.size());
        Engine::Debug::Log("parameters=" + inner);
        const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(inner, ',', true);
        std::string replacement;
        std::string scriptId;
        bool lookUp = false;
        if (pieces.size() < 2) {
            replacement = "[GetTriggerScriptParam error - too few parameters (requires 2)]";
        } else if (pieces.size() > 2) {
            replacement = "[GetTriggerScriptParam error - too many parameters (requires 2)]";
        } else if (std::find(validParam1Names.begin(), validParam1Names.end(), pieces[0]) == validParam1Names.end()) {
            replacement = "[GetTriggerScriptParam error - invalid parameter 1: " + pieces[0] + "]";
        } else if (std::find(validParam2Names.begin(), validParam2Names.end(), pieces[1]) == validParam2Names.end()) {
            replacement = "[GetTriggerScriptParam error - invalid parameter 2: " + pieces[1] + "]";
        } else {
            lookUp = true;
            scriptId = ConvertToString(pieces[0] == "GemModifierParam1" ? p1 : p2, false);
        }
        // A script that isn't found leaves the replacement empty, so the token vanishes from the
        // text.
        const TriggerScriptData* tsd = lookUp ? TriggerScriptLookup::GetTriggerScript(scriptId, block->abilityState)
                                              : nullptr;
        if (tsd) {
            const AbilityItem* item = block->abilityState ? block->abilityState->Item.get() : nullptr;
            const std::string& what = pieces[1];
            if (what == "Description") {
                AbilityItem* owned = block->abilityState ? block->abilityState->Item.get() : nullptr;
                replacement = owned ? ReplaceItemTokens(*owned, tsd->Description(), tsd, block->abilityState, LevelGrowth)
                                    : OrvCore::OrvLocalization::Get(tsd->Description());
            } else {
                // Without an ability item, variant 0 is read. Names count from 1 and the array
                // from 0, so val2 reads TriggerVals[1]; only the val names are interpolated by
                // level growth and truncated.
                const TriggerScriptDataVariant& variant = tsd->GetVariant(item ? item->VariantNo() : 0);
                for (int k = 1; k <= 5; ++k) {
                    const MinMaxVal& value = variant.TriggerVals[std::size_t(k - 1)];
                    const std::string digit = std::to_string(k);
                    if (what == "TriggerMinVal" + digit) {
                        replacement = ConvertToString(value.MinVal(), false);
                    } else if (what == "TriggerMaxVal" + digit) {
                        replacement = ConvertToString(value.MaxVal(), false);
                    } else if (what == "val" + digit) {
                        replacement =
                            std::to_string(std::int64_t(std::trunc(value.GetInterpolatedParamsValue(LevelGrowth))));
                    }
                }
            }
        }
        // The replaced span runs from the opening mark through the closing one. The search goes on
        // behind the replacement, so tokens inside it are not expanded and the loop moves forward.
        desc.replace(s, e + kClose.size() - s, replacement);
        from = s + replacement.size();
    }
    return desc;
}
