// A row type's columns, matched against a table row's members in one pass. A reader that asks for
// many columns, most of which a row lacks, would otherwise pay a look-up in the row per column;
// with the set it pays one short hash per member the row has. Build the set once per row type
// (a function-local static) and read the slots in the order the reader always read its columns,
// so that the first bad column it reports stays the same.
#pragma once
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/JSONSerializer.h"
#include "core/RJUtilsRecords.h"
#include "engine/util/Json.h"

namespace OrvCore {

template <std::size_t N> class ColumnSet {
public:
    static constexpr int kNone = -1;
    // The value of each column in a row, none where the row lacks it.
    using Slots = std::array<const Engine::Json::Value*, N>;

    explicit ColumnSet(const std::array<std::string_view, N>& names) : names_(names) {
        table_.fill(kEmpty);
        for (std::size_t i = 0; i < N; ++i) {
            assert(IndexOf(names_[i]) == kNone && "a column named twice");
            std::size_t at = Hash(names_[i]) & kMask;
            while (table_[at] != kEmpty) {
                at = (at + 1) & kMask;
            }
            table_[at] = static_cast<std::uint16_t>(i);
        }
    }

    // The index of the column named key, or kNone.
    int IndexOf(std::string_view key) const {
        for (std::size_t at = Hash(key) & kMask;; at = (at + 1) & kMask) {
            const std::uint16_t i = table_[at];
            if (i == kEmpty) {
                return kNone;
            }
            if (names_[i] == key) {
                return i;
            }
        }
    }

    std::string_view Name(std::size_t index) const { return names_[index]; }

    // Keys are unique in a row (a key written twice keeps its last value), so each slot holds
    // what a look-up of its column would find.
    Slots Find(const Engine::Json::Object& row) const { return Find(row, nullptr); }

    // As Find, with each member's column index (kNone for another key) written to columns, in
    // the row's order, for a reader that walks the members again: it needs room for row.size().
    Slots Find(const Engine::Json::Object& row, int* columns) const {
        Slots slots{};
        for (const auto& member : row) {
            const int i = IndexOf(member.key());
            if (columns) {
                *columns++ = i;
            }
            if (i != kNone) {
                slots[static_cast<std::size_t>(i)] = &member.value();
            }
        }
        return slots;
    }

private:
    static constexpr std::uint16_t kEmpty = 0xFFFF;
    // At most half full, so that a key that names no column meets an empty place soon.
    static constexpr std::size_t kSize = [] {
        std::size_t size = 8;
        while (size < 2 * N) {
            size *= 2;
        }
        return size;
    }();
    static constexpr std::size_t kMask = kSize - 1;
    static_assert(N < kEmpty, "too many columns");

    // FNV-1a: column names are a few characters long.
    static std::size_t Hash(std::string_view key) {
        std::uint32_t h = 2166136261u;
        for (const char c : key) {
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        return h ^ (h >> 15);
    }

    std::array<std::string_view, N> names_;
    std::array<std::uint16_t, kSize> table_{};
};

// The text of a cell as the table rows' text reader gives it, without a look-up: empty when the
// row lacks the column or holds null there; a value of another kind raises InvalidCastException
// naming the column.
inline std::string_view CellText(const Engine::Json::Value* cell, std::string_view column) {
    if (!cell || cell->is_null()) {
        return {};
    }
    if (!cell->is_string()) {
        RJDetail::ThrowCast(*cell, column, "text");
    }
    const Engine::Json::String& text = cell->get_string();
    return {text.data(), text.size()};
}

// As CellText, with fallback where the row lacks the column or holds null there: what the text
// reader with a default gives.
inline std::string CellTextOr(const Engine::Json::Value* cell, std::string_view column,
                              std::string_view fallback) {
    return std::string(cell && !cell->is_null() ? CellText(cell, column) : fallback);
}

} // namespace OrvCore

// For columns listed as COLUMNS(X), with X(name) and each name the column's key: the enum Enum of
// their places (k<name>), their count, and Accessor() giving their set.
#define ORV_COLUMN_ENUM_ENTRY(name) k##name,
#define ORV_COLUMN_COUNT_ONE(name) +1
#define ORV_COLUMN_KEY(name) std::string_view(#name),
#define ORV_DECLARE_COLUMNS(COLUMNS, Enum, count, Accessor)                                                  \
    enum Enum : std::size_t { COLUMNS(ORV_COLUMN_ENUM_ENTRY) };                                              \
    constexpr std::size_t count = 0 COLUMNS(ORV_COLUMN_COUNT_ONE);                                           \
    const ::OrvCore::ColumnSet<count>& Accessor() {                                                          \
        static const ::OrvCore::ColumnSet<count> columns_(std::array{COLUMNS(ORV_COLUMN_KEY)});              \
        return columns_;                                                                                     \
    }

// Reads a typed row whose columns are listed as COLUMNS(X), with X(key, field): each column the
// row has, through JsonFields::FromValue, in the list's order.
#define ORV_COLUMN_NAME(key, field) std::string_view(key),
#define ORV_COLUMN_READ(key, field)                                                                          \
    if (const ::Engine::Json::Value* value_ = slots_[column_++]) {                                           \
        ::OrvCore::JsonFields::FromValue(*value_, row_.field, key);                                          \
    }
#define ORV_READ_COLUMNS(COLUMNS, in, row)                                                                   \
    do {                                                                                                     \
        static const ::OrvCore::ColumnSet columns_(std::array{COLUMNS(ORV_COLUMN_NAME)});                    \
        const auto slots_ = columns_.Find(in);                                                               \
        auto& row_ = (row);                                                                                  \
        std::size_t column_ = 0;                                                                             \
        COLUMNS(ORV_COLUMN_READ)                                                                             \
    } while (false)
