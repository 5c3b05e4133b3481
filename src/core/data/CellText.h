// Sheet cells as text, for tables whose export gives one column as a string in one row and as a
// number or flag in another, and reads every cell as text before parsing it.
#pragma once
#include <string>
#include <string_view>

#include "engine/util/Json.h"

namespace OrvCore::DataTables {

// The value at key as text ("True"/"False" for flags, numbers in their JSON form); empty when
// missing or null.
inline std::string CellText(const Engine::Json::Object& row, std::string_view key) {
    const Engine::Json::Value* value = row.if_contains(key);
    if (!value || value->is_null()) {
        return {};
    }
    if (value->is_string()) {
        return std::string(value->as_string());
    }
    if (value->is_bool()) {
        return value->as_bool() ? "True" : "False";
    }
    if (value->is_int64()) {
        return std::to_string(value->as_int64());
    }
    if (value->is_uint64()) {
        return std::to_string(value->as_uint64());
    }
    return Engine::Json::Write(*value);
}

} // namespace OrvCore::DataTables
