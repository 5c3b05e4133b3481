// Matching a row's members against a row type's columns in one pass: each column must hold what
// a look-up of its name in the row finds, whatever the row's order, its other keys, or a key it
// writes twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ColumnSet.h"
#include "engine/util/Json.h"

namespace {

// Many short names that share their first letters and lengths, as table columns do.
const OrvCore::ColumnSet<24>& Columns() {
    static const OrvCore::ColumnSet<24> columns(std::array<std::string_view, 24>{
        "ID", "a0", "a1", "a10", "b",       "b0",      "b1",  "b13", "c",    "c1",         "cc1", "alv1",
        "e8", "e9", "g1", "plv", "QuestID", "questID", "sta", "stt", "Text", "TextHeader", "o",   "fp1"});
    return columns;
}

} // namespace

TEST(ColumnSet, EveryColumnHoldsWhatALookUpFinds) {
    const char* rows[] = {
        R"({})",
        R"({"ID": "X", "a0": 1, "a1": "t", "b": [1], "o": null})",
        // Another order, and keys that miss a column by a letter, a case or a blank.
        R"({"o": 3, "fp1": "f", "b13": "7", "ID": "Y", "A0": 9, "a00": 9, "a": 9, " a0": 9, "": 9, "id": 9})",
        // A key written twice keeps its first place and its last value.
        R"({"sta": "1", "ID": "Z", "sta": "2", "QuestID": "q", "questID": "Q"})",
        R"({"Text": "x", "TextHeader": "h", "TextHeaders": "no", "cc1": "c", "c1": "d", "c": "e", "alv1": 2})",
    };
    const auto& columns = Columns();
    for (const char* text : rows) {
        const Engine::Json::Value row = Engine::Json::Parse(text);
        const auto slots = columns.Find(row.get_object());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i], Engine::Json::Member(row.get_object(), columns.Name(i)))
                << text << " column " << columns.Name(i);
        }
        // The walk's indices, member by member.
        std::vector<int> indices(row.get_object().size(), -2);
        EXPECT_EQ(columns.Find(row.get_object(), indices.data()), slots) << text;
        std::size_t at = 0;
        for (const auto& member : row.get_object()) {
            EXPECT_EQ(indices[at++], columns.IndexOf(member.key())) << text << " key " << member.key();
        }
    }
    const Engine::Json::Value twice = Engine::Json::Parse(R"({"sta": "1", "ID": "Z", "sta": "2"})");
    const auto slots = columns.Find(twice.get_object());
    ASSERT_NE(slots[static_cast<std::size_t>(columns.IndexOf("sta"))], nullptr);
    EXPECT_EQ(slots[static_cast<std::size_t>(columns.IndexOf("sta"))]->as_string(), "2");
}

TEST(ColumnSet, OnlyAColumnsOwnNameFindsIt) {
    const auto& columns = Columns();
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(columns.IndexOf(columns.Name(i)), static_cast<int>(i)) << columns.Name(i);
    }
    for (const char* miss :
         {"", "A0", "a", "a00", "a0 ", "b2", "b130", "questid", "Tex", "TextHeaderX", "fp"}) {
        EXPECT_EQ(columns.IndexOf(miss), OrvCore::ColumnSet<24>::kNone) << '"' << miss << '"';
    }
}
