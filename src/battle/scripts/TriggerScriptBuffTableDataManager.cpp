/*
 * Turns a buff table row into two optional value keys and seven effect-type slots.
 * TriggerScriptData::BuffTable finds the row by script class. GetBoostTypeArray then reads the
 * slots by position, so the column order carries through to its callers.
 */
#include "battle/scripts/TriggerScriptBuffTableDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TriggerScriptBuffTableDataManager, TriggerScriptBuffTableData>;
template class OrvCore::DataManager<TriggerScriptBuffTableDataManager, TriggerScriptBuffTableData>;

#include "core/RJUtils.h"
#include "engine/util/Format.h"
#include "engine/util/Text.h"

void TriggerScriptBuffTableData::Populate(const Engine::Json::Object* object) {
    const Engine::Json::Object& row = OrvCore::DataTables::RowOrEmpty(object);
    SetID(OrvCore::RJUtils::LoadString(row, "ID", ""));
    const auto key = [&](std::string_view column) -> std::optional<std::string> {
        // Trimmed first, so a cell holding just spaces is unset, like an empty or absent one.
        std::string text(Engine::Trim(OrvCore::RJUtils::LoadString(row, column, "")));
        return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
    };
    gem = key("a0");
    mod_gem = key("a1");
    type.fill(BuffData::BuffEffectType::None);
    // The array has no slot for an eighth type, so the row fails instead of losing it silently.
    if (key("b7")) {
        throw OrvCore::ArgumentException("a buff table row holds seven types (b0..b6), not b7");
    }
    for (int i = 0; i < 7; ++i) {
        const std::string column = "b" + std::to_string(i);
        const std::optional<std::string> cell = key(column);
        if (!cell) {
            // The slot stays None and later types do not move up: with b0 and b2 filled, type[1]
            // is None.
            continue;
        }
        int number = 0;
        if (Engine::TryParseInt(*cell, number)) {
            type[std::size_t(i)] = BuffData::BuffEffectType(number);
        } else {
            type[std::size_t(i)] = OrvCore::DataTables::EnumByName<BuffData::BuffEffectType>(*cell, column);
        }
    }
}
