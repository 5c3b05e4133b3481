/*
 * Runs small fixture tables through the table loaders and checks the rows, keys, errors and log
 * text that come out. The tables are singletons reached through Instance() and outlive a test, so
 * the fixture's SetUp unloads those it lists and puts row types and counters back. Text is either
 * handed straight to Load, where a row's error reaches the caller, or read from a file by a
 * routine started on the test world's loading object, where the error ends as a "DATA ERROR"
 * message. The typed views own no rows and look at those of the table under them, so a test loads
 * the table first and then asks the view.
 */
#include <gtest/gtest.h>

#include "core/RJUtils.h"
#include "core/data/DataManager.h"
#include "core/data/DataManagerV2.h"
#include "core/data/DataManagerWrapper.h"
#include "core/data/ParamsDataManager.h"
#include "core/data/RowSequence.h"
#include "core/data/TableInstance.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

#include "TableTestWorld.h"
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using OrvCore::RJUtils;
using TableTest::TableWorld;

namespace {

// ---- fixture tables -------------------------------------------------------------------------------

class DictRow : public OrvCore::LoadableData {
public:
    // Tells a row made from a JSON null apart from one made from an object without members.
    bool sawNull = false;
    int value = 0;
    // The row's "keep" member, kept past the load.
    Engine::Json::Value kept;
    // A null element of the list arrives here as a null pointer; the row then keeps an empty ID
    // and the initial value.
    void Populate(const Engine::Json::Object* row) override {
        sawNull = row == nullptr;
        if (row) {
            SetID(RJUtils::LoadString(row, "ID", ""));
            value = RJUtils::LoadInt(row, "v", 0);
            // The refusal comes after the ID is set, which lets the load's log line name the row,
            // as in "row 1 [B]: row refused".
            if (row->contains("boom")) {
                throw std::runtime_error("row refused");
            }
            // The deep copy is what lets the value be read after Load has returned and the parsed
            // text is gone.
            if (const Engine::Json::Value* keep = row->if_contains("keep")) {
                kept = Engine::Json::DeepCopy(*keep);
            }
        }
    }
};

// A dictionary table that counts its hooks. The counters live in the singleton, so a test that
// reads them depends on SetUp, or on its own reset, for a start at zero.
class DictTable : public OrvCore::DataManager<DictTable, DictRow> {
public:
    // Counts rows that were keyed, not rows that were read: the three rows of kAEmptyA give 1.
    int added = 0;
    int postLoads = 0;
    bool throwInPostLoad = false;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Dict.json"); }
    void OnDataAdded(DictRow*, const Engine::Json::Object*) override { ++added; }
    // When asked to fail it throws before the base step, so the rows are already parsed but the
    // load does not complete.
    void PostLoad() override {
        ++postLoads;
        if (throwInPostLoad) {
            throw std::runtime_error("index broken");
        }
        DataManager::PostLoad();
    }
};

// The typed row holds its own ID and is filled by the free FromJson below. The 7 in n is a marker:
// a row still showing it had no "n" in its text.
class TypedRow : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    int n = 7;
    const std::string& ID() const override { return id; }
    void SetID(std::string v) override { id = std::move(v); }
};
// A member absent from the object leaves its field alone, so {"id": ""} gives n = 7. A member of
// the wrong type, such as {"id": 5}, raises JSONSerializerError.
void FromJson(const Engine::Json::Object& in, TypedRow& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "n", row.n);
}

class TypedRowPlus : public TypedRow {
public:
    std::string extra;
};
// The cast picks the overload for TypedRow. Without it the call would choose this same function
// again and never end.
void FromJson(const Engine::Json::Object& in, TypedRowPlus& row) {
    FromJson(in, static_cast<TypedRow&>(row));
    OrvCore::JsonFields::Read(in, "extra", row.extra);
}

class TypedTable : public OrvCore::DataManagerV2<TypedTable, TypedRow> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Typed.json"); }
};

// Sees the rows of TypedTable as TypedRowPlus and reports that table's file path as its own. It
// can only serve rows that were built as TypedRowPlus.
class TypedPlusView : public OrvCore::DataManagerWrapper<TypedPlusView, TypedRowPlus, TypedTable, TypedRow> {
};

// Shares its row type with DictTable but is a table of its own, so one can fail to load while the
// other stays loaded.
class OtherTable : public OrvCore::DataManager<OtherTable, DictRow> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Other.json"); }
};

// Reads the whole list itself, as a table of settings does.
class ListTable : public OrvCore::DataManager<ListTable, DictRow> {
public:
    std::vector<std::string> seen;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_List.json"); }
    // Clears first, so a second load does not add to the first one's elements. It creates no rows,
    // which is why GetDataCount() stays 0 after a successful load.
    void ParseRows(const Engine::Json::Array& list) override {
        seen.clear();
        for (const Engine::Json::Value& element : list) {
            seen.push_back(Engine::Json::Write(element));
        }
    }
};

// Adds nothing to DictRow; it exists so that a row can be of the wrong type for the view.
class DictRowPlus : public DictRow {};

// A typed view over the dictionary table, whose rows may be of either type.
class DictPlusView : public OrvCore::DataManagerWrapper<DictPlusView, DictRowPlus, DictTable, DictRow> {};

// For most fields the initial value, the default given in PostLoad and the value in the test's
// text all differ, so a wrong result shows where it came from. For count these are 0, -1 and -12.
class Params : public OrvCore::ParamsDataManager<Params> {
public:
    std::string name;
    int count = 0;
    int half = 0;
    float speed = 0;
    bool flag = false;
    bool upper = false;
    std::string empty = "x";

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Params.json"); }
    void PostLoad() override {
        name = LoadString("name", "none");
        count = LoadInt("count", -1);
        // The text "1.5" is no whole number, so this takes the default -1 and does not cut it down
        // to 1.
        half = LoadInt("half", -1);
        speed = LoadFloat("speed", -1);
        // No row has this id, so the default true replaces the initial false.
        flag = LoadBool("missing", true);
        upper = LoadBool("upper", false);
        // An empty text that is present counts as a value: the field becomes "" and not "default".
        empty = LoadString("empty", "default");
        ParamsDataManager::PostLoad();
    }
};

// The world w is built anew for each test, before SetUp runs, while the tables are shared by the
// whole process. A new fixture table that keeps rows or settings must be added to SetUp or reset
// by its own test, as ListTable is.
class DataTables : public ::testing::Test {
protected:
    void SetUp() override {
        DictTable::Instance().Unload();
        // The row type is a setting of the singleton. A test that leaves DictRowPlus or
        // TypedRowPlus behind would change the rows the next test gets.
        DictTable::Instance().SetTypeToInstantiate<DictRow>();
        TypedTable::Instance().Unload();
        TypedTable::Instance().SetTypeToInstantiate<TypedRow>();
        OtherTable::Instance().Unload();
        Params::Instance().Unload();
        DictTable::Instance().added = 0;
        DictTable::Instance().postLoads = 0;
        DictTable::Instance().throwInPostLoad = false;
    }
    TableWorld w;
};

// One row that is keyed, one with an empty ID and one that repeats "A": three rows, one key.
const char* kAEmptyA = R"([{"ID": "A", "v": 1}, {"ID": "", "v": 2}, {"ID": "A", "v": 3}])";

} // namespace

TEST_F(DataTables, RowsKeepFileOrderAndOnlyTheFirstRowOfAnIdIsKeyed) {
    DictTable& dict = DictTable::Instance();
    dict.Load(std::string(kAEmptyA));
    ASSERT_TRUE(dict.IsLoaded());
    EXPECT_EQ(dict.GetDataCount(), 3);
    // Both rows have the ID "A" but are separate objects; the repeat is kept in the list and only
    // lacks a key.
    EXPECT_NE(dict.GetData(0), dict.GetData(2));
    EXPECT_EQ(dict.GetData("A"), dict.GetData(0));
    EXPECT_EQ(dict.GetData("A")->value, 1);
    // Only the first row reaches OnDataAdded: the second has an empty ID and the third repeats
    // "A".
    EXPECT_EQ(dict.added, 1);
    EXPECT_FALSE(dict.ContainsKey(""));
    // The index is that of the row object. Looked up by its ID "A" the answer would have been 0.
    EXPECT_EQ(dict.GetIndex(dict.GetData(2)), 2);
    EXPECT_EQ(dict.GetData(0)->Parent(), &dict);

    // A second load without Unload appends; the first load's rows stay keyed.
    dict.Load(std::string(R"([{"ID": "A", "v": 4}, {"ID": "B", "v": 5}, {"ID": "", "v": 6}])"));
    // Three rows and three more. The new "A" with value 4 is in the list, but the key still leads
    // to the row with value 1.
    EXPECT_EQ(dict.GetDataCount(), 6);
    EXPECT_EQ(dict.GetData("A")->value, 1);
    EXPECT_EQ(dict.GetData("B")->value, 5);

    TypedTable& typed = TypedTable::Instance();
    typed.Load(std::string(R"([{"id": "A", "n": 1}, {"id": ""}, {"id": "A", "n": 3}])"));
    EXPECT_EQ(typed.GetDataCount(), 3);
    EXPECT_EQ(typed.GetData("A")->n, 1);
    EXPECT_EQ(typed.GetData(1)->n, 7); // absent member keeps its initial value
    EXPECT_FALSE(typed.ContainsKey(""));
    // A typed table replaces its rows on every load.
    typed.Load(std::string(R"([{"id": "B"}, {"id": "C"}, {"id": "B"}])"));
    // The count is 3 and not 6, and "A" is gone, because the first load's rows were dropped along
    // with their keys.
    EXPECT_EQ(typed.GetDataCount(), 3);
    EXPECT_FALSE(typed.ContainsKey("A"));
    EXPECT_EQ(typed.FindAll([](const TypedRow& r) { return r.id == "B"; }).size(), 2u);
}

// Small tables key their rows differently from large ones; a table that grows past the short
// list, by one file or by appending loads, must key exactly as before, and a reload must never
// find the keys of the rows it retired.
TEST_F(DataTables, KeyingHoldsAtEverySizeAndAcrossReloads) {
    // Gives to - from + 2 rows. rows("Other", 0, 3) lists Other0, Other1, Other2, then Other0
    // again and an empty ID: five rows, three keys. The comma after each row in the loop is valid
    // because the repeat always follows.
    auto rows = [](const std::string& prefix, int from, int to) {
        std::string text = "[";
        for (int i = from; i < to; ++i) {
            text += R"({"ID": ")" + prefix + std::to_string(i) + R"(", "v": )" + std::to_string(i) + "},";
        }
        // A repeat of the first ID and an empty ID, neither of which is keyed.
        text += R"({"ID": ")" + prefix + std::to_string(from) + R"(", "v": -1}, {"ID": "", "v": -2}])";
        return text;
    };
    const std::string longPrefix = "AVeryLongRowIdentifier_";
    // The second load adds ten more keys to each size, so a table of 15 grows to 25. Growth is
    // thus tried both within one text and across two.
    for (int size : {1, 15, 16, 17, 40, 300}) {
        SCOPED_TRACE(size);
        DictTable& dict = DictTable::Instance();
        dict.Unload();
        // The counter belongs to the fixture and not to the rows, so it is set back by hand next
        // to Unload.
        dict.added = 0;
        dict.Load(rows(longPrefix, 0, size));
        // Appended rows go on past the first load's keys.
        dict.Load(rows(longPrefix, size, size + 10));
        // Each of the two texts brings two rows that get no key. For size 15 that makes 29 rows,
        // of which 25 are keyed.
        EXPECT_EQ(dict.GetDataCount(), size + 2 + 10 + 2);
        EXPECT_EQ(dict.added, size + 10);
        for (int i = 0; i < size + 10; ++i) {
            const std::string id = longPrefix + std::to_string(i);
            ASSERT_TRUE(dict.ContainsKey(id)) << id;
            // The value equals the number in the ID, so a key leading to the wrong row shows up.
            // For i = 0 it also proves that the repeat with -1 did not take the key over.
            EXPECT_EQ(dict.GetData(id)->value, i) << id;
        }
        EXPECT_FALSE(dict.ContainsKey(""));
        EXPECT_EQ(dict.GetData(longPrefix + "x", true), nullptr);

        dict.Unload();
        dict.Load(rows("Other", 0, 3));
        // The smaller table must not answer for a key of the larger one it replaced.
        EXPECT_FALSE(dict.ContainsKey(longPrefix + "0"));
        EXPECT_EQ(dict.GetData("Other2")->value, 2);
        EXPECT_EQ(dict.GetDataCount(), 5);

        TypedTable& typed = TypedTable::Instance();
        std::string text = "[";
        for (int i = 0; i < size; ++i) {
            text += R"({"id": ")" + longPrefix + std::to_string(i) + R"(", "n": )" + std::to_string(i) + "},";
        }
        // Repeats the first ID with n = -1 and closes the list. The loop below expects 0 for that
        // ID, so the first row must have kept the key.
        text += R"({"id": ")" + longPrefix + R"(0", "n": -1}])";
        typed.Load(text);
        typed.Load(text); // a typed load replaces the rows and their keys
        // For size 16 this is 17 after two loads of the same text; appending would have given 34.
        EXPECT_EQ(typed.GetDataCount(), size + 1);
        for (int i = 0; i < size; ++i) {
            EXPECT_EQ(typed.GetData(longPrefix + std::to_string(i))->n, i);
        }
    }
}

TEST_F(DataTables, GetDataErrors) {
    DictTable& dict = DictTable::Instance();
    dict.Load(std::string(kAEmptyA));
    try {
        dict.GetData("X");
        FAIL() << "an unknown ID must raise";
    } catch (const OrvCore::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "GetData(X) Invalid Id");
    }
    // allowNull turns the error for an unknown ID into a null result.
    EXPECT_EQ(dict.GetData("X", true), nullptr);
    // A null ID raises whatever allowNull says; the flag covers unknown IDs only.
    for (bool allowNull : {false, true}) {
        try {
            dict.GetData(nullptr, allowNull);
            FAIL() << "a missing ID must raise";
        } catch (const OrvCore::ArgumentException& e) {
            EXPECT_STREQ(e.what(), "ID is null");
        }
    }
    // Lookup by index differs from lookup by ID: outside 0 to 2 it gives null and does not raise.
    EXPECT_EQ(dict.GetData(-1), nullptr);
    EXPECT_EQ(dict.GetData(3), nullptr);
    // A row's reference to another table never raises.
    EXPECT_EQ((OrvCore::LoadableDataCore::GetData<DictTable>("X", false)), nullptr);
    EXPECT_EQ((OrvCore::LoadableDataCore::GetData<DictTable>("A", false)), dict.GetData(0));
}

TEST_F(DataTables, ElementsAndTopLevelsOfEveryKind) {
    DictTable& dict = DictTable::Instance();
    // An empty list is a valid table and counts as loaded, unlike the empty text further down.
    dict.Load(std::string("[]"));
    EXPECT_TRUE(dict.IsLoaded());
    EXPECT_EQ(dict.GetDataCount(), 0);

    dict.Unload();
    dict.Load(std::string(R"([null, {"ID": "A"}])"));
    ASSERT_EQ(dict.GetDataCount(), 2);
    // A null element still becomes a row and takes a place in the order; Populate was called with
    // no object.
    EXPECT_TRUE(dict.GetData(0)->sawNull);

    // A number or text element is a cast error, raised to a direct caller.
    for (const char* text : {"[1]", R"(["A"])"}) {
        dict.Unload();
        EXPECT_THROW(dict.Load(std::string(text)), OrvCore::InvalidCastException) << text;
    }

    // Missing, empty, unreadable or non-list text: "Failed to Parse" and the table stays unloaded.
    const std::optional<std::string> failures[] = {std::nullopt, std::string(""), std::string("{\"ID\": 1}"),
                                                   std::string("[{"), std::string("null")};
    for (const auto& text : failures) {
        dict.Unload();
        w.downloader->PressButton();
        // Taken just before the load, so that before + 1 means this load showed exactly one
        // message.
        std::size_t before = w.downloader->Messages().size();
        dict.Load(text);
        EXPECT_FALSE(dict.IsLoaded());
        ASSERT_EQ(w.downloader->Messages().size(), before + 1) << text.value_or("(none)");
        EXPECT_EQ(w.MessageBodies().back(), "DATA ERROR|Failed to Parse\nBlueprints/db_Dict.json|Restart");
    }
    TypedTable& typed = TypedTable::Instance();
    for (const auto& text :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("null")}) {
        std::size_t before = w.downloader->Messages().size();
        typed.Load(text);
        EXPECT_FALSE(typed.IsLoaded());
        ASSERT_EQ(w.downloader->Messages().size(), before + 1);
        EXPECT_EQ(w.MessageBodies().back(), "DATA ERROR|Failed to Parse\nBlueprints/db_Typed.json|Restart");
    }
    // Here the two kinds of table part ways: "[{" is a message for the dictionary table above, but
    // an exception to the direct caller of a typed one.
    EXPECT_THROW(typed.Load(std::string("[{")), std::exception);
    EXPECT_THROW(typed.Load(std::string(R"([{"id": 5}])")), OrvCore::JSONSerializerError);
}

// Rows are read as the text is parsed: a fault later in the text still leaves the table without
// any of them, and a row's own error counts only when the text is valid.
TEST_F(DataTables, AFaultAnywhereInTheTextLeavesNoRows) {
    DictTable& dict = DictTable::Instance();
    const std::string failed = "DATA ERROR|Failed to Parse\nBlueprints/db_Dict.json|Restart";
    // Each text has a good first row and a fault further on: a cut-off object, a second list, a
    // number too large for a double, stray text, a comma before the closing bracket. The last two
    // also hold a row that would fail by itself, earlier in the text. The fault in the text must
    // win there, so nothing is thrown and "row refused" is not logged.
    const char* faulty[] = {
        R"([{"ID": "A"}, {"ID": "B"}, {)",
        R"([{"ID": "A"}, {"ID": "B"}] [])",
        R"([{"ID": "A"}, {"ID": "B", "v": 1e999}])",
        R"([{"ID": "A"}, {"ID": "B", "boom": 1}, {"ID": "C"}] x)",
        R"([{"ID": "A"}, 5, {"ID": "C"}, ])",
    };
    for (const char* text : faulty) {
        dict.Unload();
        Engine::LogCapture log;
        const std::size_t before = w.downloader->Messages().size();
        EXPECT_NO_THROW(dict.Load(std::string(text))) << text;
        EXPECT_FALSE(dict.IsLoaded()) << text;
        EXPECT_EQ(dict.GetDataCount(), 0) << text;
        EXPECT_FALSE(dict.ContainsKey("A")) << text;
        ASSERT_EQ(w.downloader->Messages().size(), before + 1) << text;
        EXPECT_EQ(w.MessageBodies().back(), failed);
        EXPECT_FALSE(log.Contains("row refused")) << text;
    }

    // In a valid text the refused row stops the load, logged with its place; the rows before it
    // stay, as they did when the whole text was read first.
    dict.Unload();
    {
        Engine::LogCapture log;
        // The text is valid, so the row's own error reaches the caller. "A" was already added and
        // stays; "B" gets neither a row nor a key, and "C" is not reached.
        EXPECT_THROW(dict.Load(std::string(R"([{"ID": "A"}, {"ID": "B", "boom": 1}, {"ID": "C"}])")),
                     std::runtime_error);
        // The row number counts from 0, so the second row is row 1.
        EXPECT_TRUE(log.Contains("DATA ERROR: Blueprints/db_Dict.json row 1 [B]: row refused"));
        // One refused row gives one error line; the error is not logged again on its way out to
        // the caller.
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    }
    EXPECT_EQ(dict.GetDataCount(), 1);
    EXPECT_FALSE(dict.ContainsKey("B"));

    // After a fault the next text reads as usual, and what a row kept outlives the text.
    dict.Unload();
    // The text is a temporary that ends with this statement, so the checks below read what the
    // rows themselves hold.
    dict.Load(std::string(R"([{"ID": "A", "keep": {"l": [1, "two", {"x": 2.5}]}}, {"ID": "B", "keep": "t"}])"));
    ASSERT_TRUE(dict.IsLoaded());
    EXPECT_EQ(Engine::Json::Write(dict.GetData("A")->kept), R"({"l":[1,"two",{"x":2.5}]})");
    EXPECT_EQ(dict.GetData("B")->kept.as_string(), "t");

    // A typed table keeps the rows it had: a malformed text raises the parser's error, also when
    // a row before the fault is of the wrong shape.
    TypedTable& typed = TypedTable::Instance();
    // This row is the witness: the faulty loads below must leave it in place.
    typed.Load(std::string(R"([{"id": "A"}])"));
    // In the first text the wrong "id" comes before the stray x, yet the error raised must be the
    // parser's, as the check for its wording shows.
    for (const char* text : {R"([{"id": "B"}, {"id": 5}, {"id": "C"}] x)", R"([{"id": "B"}, {"id": "C"}, {)"}) {
        try {
            typed.Load(std::string(text));
            // Records the failure without leaving the test, so the second text is still tried.
            ADD_FAILURE() << "no error: " << text;
        } catch (const OrvCore::JSONSerializerError& error) {
            EXPECT_NE(std::string(error.what()).find("JSON parse error at line 1"), std::string::npos)
                << error.what();
        }
        ASSERT_EQ(typed.GetDataCount(), 1) << text;
        EXPECT_TRUE(typed.ContainsKey("A")) << text;
    }
    // The text is valid here and only the second row is wrong. A dictionary table would keep the
    // row before it; a typed table takes all of the new rows or none, so "B" is absent and "A"
    // remains.
    EXPECT_THROW(typed.Load(std::string(R"([{"id": "B"}, {"id": 5}])")), OrvCore::JSONSerializerError);
    EXPECT_TRUE(typed.ContainsKey("A"));
    EXPECT_FALSE(typed.ContainsKey("B"));
}

// A table with a ParseRows of its own is given the whole list, not row by row.
TEST_F(DataTables, ATableOfItsOwnListReaderGetsTheWholeList) {
    ListTable& table = ListTable::Instance();
    // SetUp does not cover this table, so the test unloads it before and after use.
    table.Unload();
    table.Load(std::string(R"([{"ID": "A"}, 2, "three"])"));
    EXPECT_TRUE(table.IsLoaded());
    // The elements come back in compact form, without the space after the colon. The number and
    // the text pass without a cast error because this table's own ParseRows takes them as they
    // are.
    EXPECT_EQ(table.seen, (std::vector<std::string>{R"({"ID":"A"})", "2", R"("three")"}));
    EXPECT_EQ(table.GetDataCount(), 0);
    table.Unload();
}

// A table that already holds rows takes a second text's rows after them, and a fault in that
// text takes none of them, nor any of the first.
TEST_F(DataTables, ASecondTextWithAFaultKeepsTheFirstTextsRows) {
    DictTable& dict = DictTable::Instance();
    dict.Load(std::string(R"([{"ID": "A"}])"));
    // The row "B" is complete before the fault, but it must not be added.
    dict.Load(std::string(R"([{"ID": "B"}, {)"));
    EXPECT_EQ(dict.GetDataCount(), 1);
    EXPECT_TRUE(dict.ContainsKey("A"));
    EXPECT_FALSE(dict.ContainsKey("B"));
    // A failed load does not block the next one: the same row now goes in after "A".
    dict.Load(std::string(R"([{"ID": "B"}])"));
    EXPECT_EQ(dict.GetDataCount(), 2);
}

TEST_F(DataTables, RowTypeSetBeforeLoadingAndTheTypedViewOverIt) {
    TypedTable& typed = TypedTable::Instance();
    // Must come before the load, since rows are built as the type set at that moment.
    typed.SetTypeToInstantiate<TypedRowPlus>();
    typed.Load(std::string(R"([{"id": "A", "extra": "x"}, {"id": "B"}])"));
    auto* a = dynamic_cast<TypedRowPlus*>(typed.GetData("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->extra, "x");
    // The view hands out the table's own row object and not a copy.
    EXPECT_EQ(TypedPlusView::Instance().GetData("A"), a);
    EXPECT_EQ(TypedPlusView::Instance().GetDatabase().size(), 2u);
    EXPECT_EQ(TypedPlusView::Instance().FilePath(), "Blueprints/db_Typed.json");

    // Rows built as the base type are no view rows.
    typed.SetTypeToInstantiate<TypedRow>();
    typed.Load(std::string(R"([{"id": "A"}])"));
    EXPECT_NE(typed.GetData("A"), nullptr);
    // Looking up a row of the wrong type by ID gives null, while walking over it, as on the next
    // line, raises.
    EXPECT_EQ(TypedPlusView::Instance().GetData("A"), nullptr);
    EXPECT_THROW(TypedPlusView::Instance().GetDatabase().ToList(), OrvCore::InvalidCastException);
}

// The view converts its rows as they are reached: a row that is not of its type raises only when
// an enumeration gets to it, so a match found before it is answered and FindAll raises only once
// its results are read that far.
TEST_F(DataTables, TheTypedViewRaisesOnlyWhereTheEnumerationReachesAForeignRow) {
    DictTable& table = DictTable::Instance();
    DictPlusView& view = DictPlusView::Instance();
    // The rows become A and B of the view's type, C of the base type and D of the view's type
    // again. Changing the type affects only rows built afterwards, so one table can hold both.
    table.SetTypeToInstantiate<DictRowPlus>();
    table.Load(std::string(R"([{"ID": "A"}, {"ID": "B"}])"));
    table.SetTypeToInstantiate<DictRow>();
    table.Debug_AddNewData(Engine::Json::Parse(R"({"ID": "C"})").get_object());
    table.SetTypeToInstantiate<DictRowPlus>();
    table.Debug_AddNewData(Engine::Json::Parse(R"({"ID": "D"})").get_object());
    auto named = [](const char* id) { return [id](const DictRowPlus& row) { return row.ID() == id; }; };

    // The search stops at B, before it comes to C.
    EXPECT_EQ(view.Find(named("B")), table.GetData("B"));
    // D would match, but the search has to pass C first and raises there.
    EXPECT_THROW(view.Find(named("D")), OrvCore::InvalidCastException);
    EXPECT_EQ(view.GetData("C"), nullptr);
    // Lookup by ID goes straight to the row, so D is found although C lies before it.
    EXPECT_EQ(view.GetData("D"), table.GetData("D"));

    const OrvCore::RowSequence<DictRowPlus> rows = view.GetDatabase();
    auto it = rows.begin();
    EXPECT_EQ(*it, table.GetData("A"));
    EXPECT_EQ(*++it, table.GetData("B"));
    // The step onto C raises by itself; the row need not be read.
    EXPECT_THROW(++it, OrvCore::InvalidCastException);

    // Declared outside the macro so that the result outlives the check that FindAll itself does
    // not raise.
    std::optional<OrvCore::RowSequence<DictRowPlus>> found;
    ASSERT_NO_THROW(found = view.FindAll(named("A")));
    auto first = found->begin();
    EXPECT_EQ(*first, table.GetData("A"));
    // Looking for the next match after A passes over B, which does not match, and then reaches C.
    EXPECT_THROW(++first, OrvCore::InvalidCastException);
}

TEST_F(DataTables, ParameterTableKeepsOnlyItsFields) {
    Params& p = Params::Instance();
    // Values are text in the file and are converted on reading. Blanks around " -12 " are ignored,
    // "TRUE" counts as true, and of the two rows with the id "name" the first one wins.
    p.Load(std::string(
        R"([{"id": "name", "v": "Quill"}, {"id": "count", "v": " -12 "}, {"id": "half", "v": "1.5"},
                            {"id": "speed", "v": "2.5e1"}, {"id": "upper", "v": "TRUE"}, {"id": "empty", "v": ""},
                            {"id": "name", "v": "second"}])"));
    EXPECT_TRUE(p.IsLoaded());
    EXPECT_EQ(p.GetDataCount(), 0);
    EXPECT_EQ(p.name, "Quill");
    EXPECT_EQ(p.count, -12);
    EXPECT_EQ(p.half, -1);
    EXPECT_FLOAT_EQ(p.speed, 25.0f);
    EXPECT_TRUE(p.flag);
    EXPECT_TRUE(p.upper);
    EXPECT_EQ(p.empty, "");

    // Blanks and a plus sign are accepted and both ends of the int range are included. One past
    // the end gives no value and does not wrap round; a fraction, an exponent, a hex number and an
    // empty text give none either. The lowest int is written as a difference because 2147483648
    // alone does not fit an int.
    const struct {
        const char* text;
        std::optional<int> value;
    } ints[] = {{"42", 42},
                {"+7", 7},
                {" 2147483647 ", 2147483647},
                {"-2147483648", -2147483647 - 1},
                {"2147483648", std::nullopt},
                {"1.5", std::nullopt},
                {"1e3", std::nullopt},
                {"", std::nullopt},
                {"0x10", std::nullopt}};
    for (const auto& c : ints) {
        EXPECT_EQ(OrvCore::ParamsText::ParseInt(c.text), c.value) << c.text;
    }
}

TEST_F(DataTables, UnloadThenLoadReadsTheFileAgain) {
    w.UseBlueprintFiles({{"db_Dict.json", kAEmptyA}});
    DictTable& dict = DictTable::Instance();
    // Load without a text returns a routine that reads the file. It has finished by the time
    // StartRoutine returns here, so the checks can follow at once.
    w.loading->StartRoutine(dict.Load());
    EXPECT_TRUE(dict.IsLoaded());
    EXPECT_EQ(dict.GetDataCount(), 3);
    dict.Unload();
    EXPECT_FALSE(dict.IsLoaded());
    EXPECT_EQ(dict.GetDataCount(), 0);
    EXPECT_FALSE(dict.ContainsKey("A"));
    w.loading->StartRoutine(dict.Load());
    EXPECT_TRUE(dict.IsLoaded());
    // Three and not six: Unload dropped the first load's rows, so nothing was appended to them.
    EXPECT_EQ(dict.GetDataCount(), 3);
}

TEST_F(DataTables, LoadRoutineNeverEndsWithAnUncaughtError) {
    // A row of the wrong kind, a field of the wrong type and a failing after-load step: each
    // shows the data error naming the file and leaves the table unloaded.
    struct Case {
        const char* what;
        const char* text;
        bool throwInPostLoad;
    } cases[] = {
        {"element of another kind", "[1]", false},
        {"field of the wrong type", R"([{"ID": [1, 2]}])", false},
        {"number that is no number", R"([{"ID": "A", "v": "abc"}])", false},
        {"after-load step", kAEmptyA, true},
    };
    for (const auto& c : cases) {
        DictTable& dict = DictTable::Instance();
        dict.Unload();
        // Set in every round, so that the flag is on only for the last case. There the text is
        // good and its rows parse; the failing step alone must leave the table unloaded.
        dict.throwInPostLoad = c.throwInPostLoad;
        w.UseBlueprintFiles({{"db_Dict.json", c.text}});
        Engine::LogCapture log;
        std::size_t before = w.downloader->Messages().size();
        w.loading->StartRoutine(dict.Load());
        EXPECT_FALSE(dict.IsLoaded()) << c.what;
        ASSERT_EQ(w.downloader->Messages().size(), before + 1) << c.what;
        EXPECT_EQ(w.MessageBodies().back(), "DATA ERROR|Failed to Parse\nBlueprints/db_Dict.json|Restart")
            << c.what;
        EXPECT_TRUE(log.Contains("[Filename] = Blueprints/db_Dict.json")) << c.what;
        // The load must catch the error itself; one that escaped would be logged by whatever runs
        // the routine.
        EXPECT_FALSE(log.Contains("Exception in routine")) << c.what;
    }
}

TEST_F(DataTables, WithoutTheZipBothMessagesShowAndTheRestartReloads) {
    w.session->UseZipBlueprints = false;
    // The counter is static and may already have been raised, so the check compares the
    // difference.
    const int reloads = Session::ReloadGameCalls;
    w.loading->StartRoutine(DictTable::Instance().Load());
    w.loading->StartRoutine(TypedTable::Instance().Load());
    EXPECT_EQ(w.MessageBodies(),
              (std::vector<std::string>{
                  "DATA ERROR|SessionManager.Instance.UseZipBlueprints is false. should be true|Restart",
                  "DATA ERROR|Failed to Parse\nBlueprints/db_Dict.json|Restart",
                  "DATA ERROR|SessionManager.Instance.UseZipBlueprints is false. should be true|Restart",
              }));
    w.downloader->PressButton();
    // One press gives one reload, even though several messages were shown.
    EXPECT_EQ(Session::ReloadGameCalls, reloads + 1);
}

TEST_F(DataTables, PackedFileLoadReportsProgressAndRaisesWithTheFileName) {
    // Points RJUtils at the directory under which the files below are written.
    RJUtils::persistentDataPath = Engine::Application::persistentDataPath();
    const std::string contents = Engine::Application::persistentDataPath() + "/Contents/Blueprints";
    std::filesystem::create_directories(contents);
    Engine::Files::WriteAllText(contents + "/db_Dict.json", kAEmptyA);
    OtherTable& other = OtherTable::Instance();
    // The second element is a number, so the text parses but the load fails on a row of the wrong
    // kind.
    Engine::Files::WriteAllText(contents + "/db_Other.json", "[{\"ID\": \"A\"}, 7]");

    DictTable& dict = DictTable::Instance();
    w.loading->StartRoutine(dict.LoadLocalJson());
    EXPECT_TRUE(dict.IsLoaded());
    EXPECT_FLOAT_EQ(dict.GetLoadProgress(), 1.0f);
    EXPECT_EQ(dict.GetDataCount(), 3);

    Engine::LogCapture log;
    w.loading->StartRoutine(other.LoadLocalJson());
    EXPECT_FALSE(other.IsLoaded());
    EXPECT_TRUE(log.Contains("****** Extra Data ******\n[Filename] = "));
}

TEST(DataErrorLog, LinesAndCsvFiles) {
    Engine::Testing::World world;
    Engine::LogCapture log;
    // The files compared below hold only the rows logged after this call, beneath their header
    // lines.
    OrvCore::LoadableDataCore::InitErrorLog();
    OrvCore::LoadableDataCore::LogDataError("Hero, the", "Blueprints/db_Character.json", "Sk\"in",
                                            "Blueprints/db_Skins.json");
    // The bundle type picks the label: OnDemandBundle gives ODB and Streaming gives ODL, in the
    // log line and in the CSV column alike. Both kinds go to the same file, in the order they were
    // logged.
    OrvCore::LoadableDataCore::LogODBError("Hero", "Blueprints/db_Character.json",
                                           OrvCore::AssetBundleType::OnDemandBundle, "hero_bundle");
    OrvCore::LoadableDataCore::LogODBError("Hero", "Blueprints/db_Character.json",
                                           OrvCore::AssetBundleType::Streaming, "hero_tex");
    // The log line carries the names as given. In the CSV file the name Sk"in is put in quotes
    // with its own quote doubled.
    EXPECT_TRUE(
        log.Contains("DATA ERROR: 'Hero, the' in 'Blueprints/db_Character.json' has undefined reference to "
                     "'Sk\"in' in 'Blueprints/db_Skins.json'"));
    EXPECT_TRUE(
        log.Contains("ODB ERROR: 'hero_bundle' is missing for \t'Hero'\t'Blueprints/db_Character.json'"));
    EXPECT_TRUE(log.Contains("ODL ERROR: 'hero_tex' is missing for"));
    OrvCore::LoadableDataCore::SaveErrorLog();
    const std::string dir = Engine::Application::persistentDataPath();
    // Cells with a comma or a quote are quoted, so the columns stay where they belong.
    EXPECT_EQ(Engine::Files::ReadAllText(dir + "/data_error_log.csv"),
              "SOURCE ID,SOURCE FILE,REFERENCE ID,REFERENCE FILE\n"
              "\"Hero, the\",Blueprints/db_Character.json,\"Sk\"\"in\",Blueprints/db_Skins.json\n");
    EXPECT_EQ(Engine::Files::ReadAllText(dir + "/data_odb_log.csv"),
              "SOURCE ID,SOURCE FILE,BUNDLE_TYPE,ASSET_BUNDLE_NAME\n"
              "Hero,Blueprints/db_Character.json,ODB,hero_bundle\nHero,Blueprints/"
              "db_Character.json,ODL,hero_tex\n");

    DictRow row;
    row.SetID("A");
    // The message takes its file name from the parent table, so the row needs one even though it
    // was never added to it.
    row.SetParent(&DictTable::Instance());
    row.LogMissingRequiredField("Name");
    EXPECT_TRUE(log.Contains("DATA ERROR: column 'Name' is undefined for 'A' in 'Blueprints/db_Dict.json'"));
}

TEST(DataErrorLog, PrintException) {
    try {
        try {
            throw std::runtime_error("inner");
        } catch (...) {
            // Attaches the runtime error being handled to the new one. PrintException follows that
            // link and writes the inner error on an indented line under the outer one, then the
            // extra data.
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (const std::exception& e) {
        EXPECT_EQ(
            OrvCore::DataTables::PrintException(e, {{"Filename", "Blueprints/db_X.json"}}),
            "outer\n\tInnerException: inner\n****** Extra Data ******\n[Filename] = Blueprints/db_X.json");
    }
}

TEST_F(DataTables, ATypedTextBringsRowsOnlyFromItsOneList) {
    TypedTable& typed = TypedTable::Instance();
    // Texts that, spliced into a record, would have read rows that are not in the list.
    const char* texts[] = {
        R"([], "array": [{"id": "x"}])",
        R"([{"id": "y"}], "array": [{"id": "x"}])",
        R"([{"id": "y"}] [{"id": "x"}])",
        R"([{"id": "y"}]})",
        R"({"id": "x"})",
    };
    for (const char* text : texts) {
        // A typed table keeps its rows when a load fails, so each text needs an empty table for
        // the checks below to mean anything.
        typed.Unload();
        try {
            typed.Load(std::string(text));
        } catch (const OrvCore::JSONSerializerError&) {
            // Malformed text raises to a direct caller; the live load shows "DATA ERROR".
        }
        EXPECT_FALSE(typed.IsLoaded()) << text;
        EXPECT_EQ(typed.GetDataCount(), 0) << text;
        EXPECT_FALSE(typed.ContainsKey("x")) << text;
    }
    typed.Unload();
    // Blanks around the list are no fault, so this text loads after all the refused ones.
    typed.Load(std::string(R"( [{"id": "y", "n": 2}] )"));
    EXPECT_TRUE(typed.IsLoaded());
    EXPECT_TRUE(typed.ContainsKey("y"));
}

TEST(DataTableColumns, NumberedColumnNames) {
    const std::string longPrefix(40, 'x');
    // The numbers include both ends of the int range, joined to short and long prefixes. The
    // prefix cut to 28 characters is a view into a longer string, so its length has to be
    // respected: reading on to the terminator would give 40.
    const struct {
        std::string_view prefix;
        int number;
        std::string name;
    } cases[] = {{"Q", 0, "Q0"},
                 {"b", 11, "b11"},
                 {"MapNodeTemplateID_", 2, "MapNodeTemplateID_2"},
                 {"StartTime", -2147483647 - 1, "StartTime-2147483648"},
                 {std::string_view(longPrefix).substr(0, 28), 2147483647, longPrefix.substr(0, 28) + "2147483647"},
                 {longPrefix, 7, longPrefix + "7"}};
    for (const auto& c : cases) {
        const OrvCore::DataTables::NumberedColumn column(c.prefix, c.number);
        EXPECT_EQ(column.View(), c.name) << c.prefix << c.number;
        EXPECT_EQ(column.Text(), c.name);
    }
}

// The keys are the table's own copies: an ID longer than a block of key text is keyed whole, and a
// row whose ID changes after it was keyed leaves the map as it was.
TEST_F(DataTables, KeysAreTheTablesOwnCopies) {
    const std::string huge(5000, 'h');
    DictTable& dict = DictTable::Instance();
    dict.Unload();
    dict.Load(R"([{"ID": "a", "v": 1}, {"ID": ")" + huge + R"(", "v": 2}, {"ID": "b", "v": 3}, {"ID": "a", "v": 4}])");
    EXPECT_EQ(dict.GetData(huge)->value, 2);
    EXPECT_EQ(dict.GetData("b")->value, 3);
    DictRow* a = dict.GetData("a");
    ASSERT_EQ(a->value, 1);
    // A map that looked at the row's own text would now find the long ID or read freed memory; the
    // lookups below expect the key "a" as it was.
    a->SetID(std::string(100, 'x')); // the old text's room is gone
    EXPECT_EQ(dict.GetData("a"), a);
    EXPECT_FALSE(dict.ContainsKey(std::string(100, 'x')));
}
