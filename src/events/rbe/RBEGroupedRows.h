// Cell readers of the rules-based event tables, and the row walk of those whose consecutive rows
// with one group key form one row. Included only by those tables' source files.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/ReaderErrors.h"
#include "core/data/DataTables.h"
#include "core/data/IDataManager.h"
#include "engine/util/Json.h"

namespace RBEGroupedRows {

// The text of a cell: numbers and booleans as their text, a missing or null cell empty.
std::string CellText(const Engine::Json::Object& row, std::string_view key);
// The whole number of a cell; fallback when the cell is missing, empty or no whole number.
int CellInt(const Engine::Json::Object& row, std::string_view key, int fallback);

// A new group row of the table, under the key.
template <class Group> std::unique_ptr<Group> NewGroup(OrvCore::IDataManager* table, const std::string& key) {
    auto group = std::make_unique<Group>();
    group->SetParent(table);
    group->SetID(key);
    return group;
}

// Walks the rows in file order: a row whose group key differs from the row before starts a new
// group (startGroup(key) makes and registers it; a key that comes back after another starts a
// second group, which lookups by key do not find), and addMember(group, row, position in group
// from 1) adds the row's member. An error of a row is logged with its place and raised again.
template <class Group, class StartGroup, class AddMember>
void Parse(const Engine::Json::Array& list, std::string_view keyColumn, const std::string& path,
           StartGroup startGroup, AddMember addMember) {
    Group* current = nullptr;
    std::string currentKey;
    int position = 0;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Engine::Json::Value& element = list[index];
        std::string key;
        try {
            if (!element.is_object()) {
                throw OrvCore::InvalidCastException(std::string("A table row must be a record, not ") +
                                                    Engine::Json::KindName(element.kind()));
            }
            const Engine::Json::Object& row = element.get_object();
            key = CellText(row, keyColumn);
            if (!current || key != currentKey) {
                current = startGroup(key);
                currentKey = key;
                position = 0;
            }
            addMember(*current, row, ++position);
        } catch (const std::exception& error) {
            OrvCore::DataTables::LogRowError(path, index, key, error);
            throw;
        }
    }
}

} // namespace RBEGroupedRows
