#include "battle/scripts/TriggerScriptDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TriggerScriptDataManager, TriggerScriptData>;
template class OrvCore::DataManager<TriggerScriptDataManager, TriggerScriptData>;

#include "core/RJUtils.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace {
std::string CellText(const Engine::Json::Value& value) {
    if (value.is_string()) {
        return std::string(value.get_string());
    }
    return value.is_null() ? std::string() : Engine::Json::ToText(value);
}
} // namespace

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
    variants_.assign(1, std::nullopt);
    SetID(OrvCore::RJUtils::LoadString(row, "ID", ""));
    _TriggerScript = OrvCore::RJUtils::LoadString(row, "a0", "");
    _Description = OrvCore::RJUtils::LoadString(row, "a1", "");
    _Instructions = OrvCore::RJUtils::LoadString(row, "a2", "");
    const Engine::Json::Value* secondly = row.if_contains("c0");
    const std::string secondlyText = secondly ? CellText(*secondly) : std::string();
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
    if (static_cast<std::size_t>(variantNo) >= variants_.size()) {
        variants_.resize(static_cast<std::size_t>(variantNo) + 1);
    }
    variants_[static_cast<std::size_t>(variantNo)] = std::move(values);
}
