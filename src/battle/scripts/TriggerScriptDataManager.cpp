/*
 * Turns trigger-script rows into numbered variants and answers questions about them. A row's value
 * cells are gathered as text, then parsed into typed pairs, and both forms are stored at the same
 * index in two parallel lists. Readers go through GetVariant, which falls back instead of failing.
 * The gem queries take a key from the script class's buff table row, use it to pick a value of
 * variant 0, and accept that value only if it has the expected type.
 */
#include "battle/scripts/TriggerScriptDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TriggerScriptDataManager, TriggerScriptData>;
template class OrvCore::DataManager<TriggerScriptDataManager, TriggerScriptData>;

#include "battle/scripts/TriggerScriptBuffTableDataManager.h"
#include "core/RJUtils.h"
#include "core/data/AbilityValue.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

#include <algorithm>
#include <variant>

namespace {
// Strings are taken as they stand and null counts as empty. Other kinds become their JSON text, so
// numeric cells go through the same parsing as text ones.
std::string CellText(const Engine::Json::Value& value) {
    if (value.is_string()) {
        return std::string(value.get_string());
    }
    return value.is_null() ? std::string() : Engine::Json::ToText(value);
}
} // namespace

// Takes a JSON integer or text: 2 and "2" both give 2, while a null row, a missing cell or
// unreadable text gives 0.
int TriggerScriptData::ReadVariantNo(const Engine::Json::Object* row) {
    const Engine::Json::Value* value = row ? row->if_contains("v0") : nullptr;
    if (!value) {
        return 0;
    }
    if (value->is_int64()) {
        return static_cast<int>(value->get_int64());
    }
    int number = 0;
    return Engine::TryParseInt(CellText(*value), number) ? number : 0;
}

TriggerScriptData::VariantCells TriggerScriptData::ReadCells(const Engine::Json::Object& row) {
    // Every variant has the parameter cells, empty unless the row gives them.
    static const VariantCells kEmptyCells = [] {
        VariantCells empty;
        for (int i = 0; i <= 11; ++i) {
            empty.emplace("b" + std::to_string(i), "");
        }
        empty.emplace("a3", "");
        empty.emplace("a4", "");
        return empty;
    }();
    // Starts from a copy of the blank set, so parameter cells the row lacks are present as empty
    // strings. Extra b keys such as b12 are added beside them.
    VariantCells cells = kEmptyCells;
    for (const auto& member : row) {
        const std::string_view key = member.key();
        if ((!key.empty() && key.front() == 'b') || key == "a3" || key == "a4") {
            if (const auto at = cells.find(key); at != cells.end()) {
                at->second = CellText(member.value());
            } else {
                cells.emplace(std::string(key), CellText(member.value()));
            }
        }
    }
    return cells;
}

void TriggerScriptData::Populate(const Engine::Json::Object* row) {
    Populate(row, ReadVariantNo(row));
}

void TriggerScriptData::Populate(const Engine::Json::Object* object, int variantNo) {
    const Engine::Json::Object& row = OrvCore::DataTables::RowOrEmpty(object);
    // Both lists restart with one empty slot, so slot 0 exists even when the row is another
    // variant: variantNo 2 leaves three slots, with 0 and 1 empty until other rows fill them.
    variants_.assign(1, std::nullopt);
    param_.assign(1, std::nullopt);
    SetID(OrvCore::RJUtils::LoadString(row, "ID", ""));
    _TriggerScript = OrvCore::RJUtils::LoadString(row, "a0", "");
    _Description = OrvCore::RJUtils::LoadString(row, "a1", "");
    _Instructions = OrvCore::RJUtils::LoadString(row, "a2", "");
    const Engine::Json::Value* secondly = row.if_contains("c0");
    const std::string secondlyText = secondly ? CellText(*secondly) : std::string();
    // Compared as trimmed text without regard to case, so " TRUE " counts; a missing cell gives
    // false.
    _SecondlyEffect = Engine::EqualsIgnoreCase(Engine::Trim(secondlyText), "true");
    AddVariant(ReadCells(row), variantNo);
}

void TriggerScriptData::AddVariant(const Engine::Json::Object* row) {
    AddVariant(ReadCells(OrvCore::DataTables::RowOrEmpty(row)), ReadVariantNo(row));
}

void TriggerScriptData::AddVariant(VariantCells values, int variantNo) {
    if (variantNo < 0) {
        throw OrvCore::ArgumentException("TriggerScriptData [" + ID() + "] has a negative variant number " +
                                         std::to_string(variantNo));
    }
    // Variants 4 and 5 are logged but still stored; 6 and above also meet the next check and are
    // dropped.
    if (variantNo >= 4) {
        Engine::Debug::LogError("### ERROR ### TriggerScriptData. ID[" + ID() +
                                "] Variante No is greater than 2. [" + std::to_string(variantNo) + "]");
    }
    if (variantNo > kMaxStoredVariant) {
        // No part variant picks it, and a huge number would make the list as long.
        Engine::Debug::LogError("DATA ERROR: TriggerScriptData ID[" + ID() + "] variant " +
                                std::to_string(variantNo) + " is out of range and is not stored");
        return;
    }
    // Parsed before either list changes, so a bad cell throws with the stored variants intact. The
    // slot is then overwritten, so the last row with a given number wins.
    TriggerScriptDataVariant typed = ParseVariant(values, ID());
    if (static_cast<std::size_t>(variantNo) >= variants_.size()) {
        variants_.resize(static_cast<std::size_t>(variantNo) + 1);
    }
    if (static_cast<std::size_t>(variantNo) >= param_.size()) {
        param_.resize(static_cast<std::size_t>(variantNo) + 1);
    }
    variants_[static_cast<std::size_t>(variantNo)] = std::move(values);
    param_[static_cast<std::size_t>(variantNo)] = std::move(typed);
}

namespace {

// Unwraps the variant so that the any holds the value's own type, which the casts to GemType and
// GemModifier further down depend on.
std::any ToAny(const AbilityValue& value) {
    return std::visit([](const auto& v) { return std::any(v); }, value);
}

std::string_view Cell(const TriggerScriptData::VariantCells& cells, const std::string& key) {
    const auto it = cells.find(key);
    return it == cells.end() ? std::string_view() : std::string_view(it->second);
}

// A value cell; with a flag, the "Damage:" form sets it.
std::any ParseCell(std::string_view text, bool* damageFlag, std::string_view id, const std::string& key) {
    if (!damageFlag) {
        return ToAny(AbilityValueParser::ParseValData(text));
    }
    // Blanks around a bare Damage do not hide it. Text with a colon, such as Damage:5, goes on to
    // the parser together with the flag.
    if (text.find(':') == std::string_view::npos && Engine::Trim(text) == "Damage") {
        throw OrvCore::ArgumentException("TriggerScriptData [" + std::string(id) + "] cell " + key +
                                         " is \"Damage\" without its value");
    }
    return ToAny(AbilityValueParser::ParseValData(text, *damageFlag));
}

// The last digit picks the pair: max3 gives index 2 and that pair's maximum. The length is tested
// first so that key[3] exists. The result points into the variant and must not outlive it.
const std::any* ValueAt(const TriggerScriptDataVariant& variant, std::string_view key) {
    if (key.size() != 4 || key[3] < '1' || key[3] > '6') {
        return nullptr;
    }
    const MinMaxVal& pair = variant.TriggerVals[std::size_t(key[3] - '1')];
    if (key.substr(0, 3) == "min") {
        return &pair.MinVal();
    }
    if (key.substr(0, 3) == "max") {
        return &pair.MaxVal();
    }
    return nullptr;
}

} // namespace

TriggerScriptDataVariant TriggerScriptData::ParseVariant(const VariantCells& values, std::string_view id) {
    TriggerScriptDataVariant variant;
    for (int k = 1; k <= 6; ++k) {
        const std::string minKey = "b" + std::to_string(2 * k - 2);
        const std::string maxKey = "b" + std::to_string(2 * k - 1);
        bool flag = false;
        // Minimum and maximum are parsed in separate statements because the evaluation order of
        // function arguments is not fixed, and both write the same flag. For k = 3 the cells are
        // b4 and b5, stored at index 2.
        std::any min = ParseCell(Cell(values, minKey), &flag, id, minKey);
        // The maximum cell writes the pair's flag last.
        std::any max = ParseCell(Cell(values, maxKey), &flag, id, maxKey);
        variant.TriggerVals[std::size_t(k - 1)] = MinMaxVal(std::move(min), std::move(max));
        variant.val_damage_flags[std::size_t(k - 1)] = flag;
    }
    variant.Damage = MinMaxVal(ParseCell(Cell(values, "a3"), nullptr, id, "a3"),
                               ParseCell(Cell(values, "a4"), nullptr, id, "a4"));
    return variant;
}

// Index 7 in a script with two variants is logged and becomes 0; the slot test comes after that,
// because slot 0 can itself be empty. The reference may point into param_, so do not keep it
// across AddVariant or Populate.
const TriggerScriptDataVariant& TriggerScriptData::GetVariant(int variantIndex) const {
    static const TriggerScriptDataVariant kEmpty;
    if (variantIndex < 0 || static_cast<std::size_t>(variantIndex) >= param_.size()) {
        Engine::Debug::LogError("TriggerScriptData [" + ID() + "]  has variant NO.[" + std::to_string(variantIndex) +
                                "] (Start from 0).  param has only [" + std::to_string(param_.size()) +
                                "] variants.");
        variantIndex = 0;
    }
    if (static_cast<std::size_t>(variantIndex) >= param_.size() || !param_[std::size_t(variantIndex)]) {
        Engine::Debug::LogError("DATA ERROR: TriggerScriptData [" + ID() + "] has no row for variant " +
                                std::to_string(variantIndex));
        return kEmpty;
    }
    return *param_[std::size_t(variantIndex)];
}

std::any TriggerScriptData::GetTargetObject(std::string_view key, int variantNo) const {
    const std::any* value = ValueAt(GetVariant(variantNo), key);
    return value ? *value : std::any();
}

const TriggerScriptBuffTableData* TriggerScriptData::BuffTable() const {
    // A row once found, the default one included, is kept. While neither is found the pointer
    // stays null and the next call searches again, so a call made before the buff table exists
    // does not settle the answer.
    if (!buffTable_ && TriggerScriptBuffTableDataManager::HasInstance()) {
        auto& table = TriggerScriptBuffTableDataManager::Instance();
        buffTable_ = table.GetData(_TriggerScript, true);
        if (!buffTable_) {
            buffTable_ = table.GetData("default", true);
        }
    }
    return buffTable_;
}

GemModifier TriggerScriptData::GetGemModifierUsedInScript() const {
    const TriggerScriptBuffTableData* row = BuffTable();
    if (!row || !row->mod_gem) {
        return GemModifier::None;
    }
    const std::any value = GetTargetObject(*row->mod_gem, 0);
    // The pointer form of any_cast yields null for another type instead of throwing, so a key that
    // names a plain number gives None.
    const GemModifier* modifier = std::any_cast<GemModifier>(&value);
    return modifier ? *modifier : GemModifier::None;
}

std::vector<BuffData::BuffEffectType> TriggerScriptData::GetBoostTypeArray(int size, GemType& targetGemType,
                                                                           GemModifier& targetGemModifier) const {
    // Sized to the request whatever the row holds, since the template overload reads N entries
    // from it; a negative size gives an empty list.
    std::vector<BuffData::BuffEffectType> types(std::size_t(std::max(size, 0)), BuffData::BuffEffectType::None);
    targetGemType = GemType::None;
    targetGemModifier = GetGemModifierUsedInScript();
    const TriggerScriptBuffTableData* row = BuffTable();
    if (!row) {
        return types;
    }
    // Stops at the shorter of the two: size 9 copies seven slots and leaves two None, size 3
    // copies the first three.
    for (int i = 0; i < size && std::size_t(i) < row->type.size(); ++i) {
        if (row->type[std::size_t(i)] != BuffData::BuffEffectType::None) {
            types[std::size_t(i)] = row->type[std::size_t(i)];
        }
    }
    if (row->gem) {
        const std::any value = GetTargetObject(*row->gem, 0);
        if (const GemType* gem = std::any_cast<GemType>(&value)) {
            targetGemType = *gem;
        }
    }
    return types;
}
