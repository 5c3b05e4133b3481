#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <random>

#include "engine/util/Json.h"

using namespace Engine;

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif
} // namespace

TEST(JsonParse, KeepsIntegersDoublesAndKeyOrderApart) {
    Json::Value v =
        Json::Parse(R"({"z":1,"a":1.0,"m":1e2,"big":9223372036854775808,"t":"x","n":null,"l":[true]})");
    const Json::Object& o = v.as_object();
    EXPECT_TRUE(o.at("z").is_int64());
    EXPECT_TRUE(o.at("a").is_double());
    EXPECT_TRUE(o.at("m").is_double());
    EXPECT_TRUE(o.at("big").is_uint64());
    EXPECT_TRUE(o.at("n").is_null());
    std::vector<std::string> keys;
    for (const auto& e : o) {
        keys.emplace_back(e.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "big", "t", "n", "l"}));
}

TEST(JsonParse, RepeatedKeyKeepsFirstPlaceAndLastValue) {
    EXPECT_EQ(Json::Write(Json::Parse(R"({"a":1,"b":2,"a":3})")), R"({"a":3,"b":2})");
}

TEST(JsonParse, ReportsWhereTheTextIsWrong) {
    try {
        Json::Parse("{\n  \"a\": 1,\n  \"b\": }");
        FAIL() << "no error";
    } catch (const Json::ParseError& e) {
        EXPECT_EQ(e.line, 3u);
        EXPECT_EQ(e.column, 8u);
        EXPECT_NE(std::string(e.what()).find("line 3, column 8"), std::string::npos) << e.what();
    }
    std::string error;
    EXPECT_FALSE(Json::TryParse("[1] x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Json::TryParse("", nullptr));
    EXPECT_FALSE(Json::TryParse("[1e400]")) << "a number beyond the double range is refused";
    EXPECT_TRUE(Json::TryParse("[1e-400]")) << "an underflow reads as zero";
}

// A text read into an arena gives the same tree and the same errors; a part copied out of it
// stays valid after the tree it came from is gone.
TEST(JsonParse, ArenaParseMatchesAndItsPartsOutliveTheTree) {
    const std::string text = R"([{"ID":"a","n":1,"x":2.5,"l":[1,"two",null],"o":{"k":"v"}},{"ID":"b\u00e9"}])";
    std::optional<Json::Value> plain = Json::TryParse(text);
    std::optional<Json::Value> arena = Json::TryParseInArena(text);
    ASSERT_TRUE(plain && arena);
    EXPECT_EQ(*plain, *arena);
    EXPECT_EQ(Json::Write(*arena), Json::Write(*plain));

    Json::Value kept;
    Json::Object keptObject;
    {
        std::optional<Json::Value> tree = Json::TryParseInArena(text);
        kept = tree->as_array()[0].as_object().at("l");
        keptObject = tree->as_array()[0].as_object().at("o").as_object();
        Json::Value copy(tree->as_array()[1]);
        tree.reset();
        EXPECT_EQ(Json::Write(copy), R"({"ID":"b\u00e9"})");
    }
    // Later parses reuse arena room only once nothing made in it is left.
    for (int i = 0; i < 3; ++i) {
        std::optional<Json::Value> other = Json::TryParseInArena(R"([{"k":"overwritten","l":[9,9,9,9]}])");
        ASSERT_TRUE(other);
    }
    EXPECT_EQ(Json::Write(kept), R"([1,"two",null])");
    EXPECT_EQ(keptObject.at("k").as_string(), "v");
    kept = nullptr;
    keptObject.clear();
    std::optional<Json::Value> again = Json::TryParseInArena(text);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *plain);

    for (const char* bad : {"", "[1] x", "[1e400]", "{\"a\": }"}) {
        std::string plainError, arenaError;
        EXPECT_EQ(Json::TryParse(bad, &plainError).has_value(), Json::TryParseInArena(bad, &arenaError).has_value());
        EXPECT_EQ(arenaError, plainError) << bad;
    }
}

// One parser serves every text of a thread: a text that fails part-way (a number out of range, a
// list cut short, a number split at the end) leaves nothing behind for the next.
TEST(JsonParse, AFailedTextLeavesNothingForTheNext) {
    const std::string valid = R"([{"a":1.5,"b":"x"},2])";
    for (const char* bad : {"[1e400]", "[1, 2.5, {\"k\": [3", "[12.", "{\"a\": 1} [", "[\"open"}) {
        std::string error;
        ASSERT_FALSE(Json::TryParseInArena(bad, &error)) << bad;
        const bool range = std::string(bad) == "[1e400]";
        EXPECT_EQ(error.find("number out of range") != std::string::npos, range) << bad << ": " << error;
        std::string after;
        std::optional<Json::Value> next = Json::TryParse("[1,", &after);
        EXPECT_FALSE(next);
        EXPECT_EQ(after.find("number out of range"), std::string::npos) << "after " << bad << ": " << after;
        std::optional<Json::Value> good = Json::TryParseInArena(valid);
        ASSERT_TRUE(good) << "after " << bad;
        EXPECT_EQ(Json::Write(*good), R"([{"a":1.5,"b":"x"},2])");
    }
}

// Row by row, a text reads as Parse reads it: the same elements, the same verdict and error text,
// whatever the top level, white space, nesting depth or numbers.
TEST(JsonRows, ReadAsTheWholeTextReads) {
    std::string deep = "[" + std::string(300, '[') + std::string(300, ']') + ",1]";
    std::string tooDeep = "[" + std::string(600, '[') + std::string(600, ']') + "]";
    const std::string texts[] = {
        R"([1, {"a": [1, 2.5, {"b": null}], "c": "t\u00e9"}, null, "s", true, [], {}, -3])",
        " \n [ ] \t",
        R"([0.30000000000000004, 2.2250738585072014e-308, 1e-400, 18446744073709551615, -9223372036854775808])",
        R"([[1], [[2]], {"k": {"k": {"k": [3]}}}])",
        R"({"a": [1, 2]})",
        "3",
        R"("text")",
        "null",
        "",
        "   ",
        "[1] x",
        "[1] [2]",
        "[1,]",
        R"([{"a": 1}, {"b": }])",
        "[1e400]",
        R"([{"a": 1}, [1e400]])",
        // Exponents beyond the int range: the exact reader refuses them, whatever they round to.
        "-1e-22222222222222",
        "[1, -1e-22222222222222]",
        R"({"a": 0e99999999999})",
        "[0e-00000000000000000001, 1e-2147483647, 1e-2147483648]",
        R"(["e-99999999999", 0.0])",
        R"([{"a": "open)",
        "[1, 2",
        deep,
        tooDeep,
    };
    for (const std::string& text : texts) {
        std::string wholeError;
        std::optional<Json::Value> whole = Json::TryParse(text, &wholeError);
        EXPECT_EQ(Json::TryParseInArena(text).has_value(), whole.has_value()) << text;
        std::vector<std::string> rows;
        std::vector<std::size_t> indexes;
        std::string error;
        const Json::RowsRead read = Json::ReadRows(
            text,
            [&](const Json::Value& row, std::size_t index) {
                rows.push_back(Json::Write(row));
                indexes.push_back(index);
            },
            &error);
        if (!whole) {
            EXPECT_EQ(read, Json::RowsRead::Invalid) << text;
            EXPECT_EQ(error, wholeError) << text;
            continue;
        }
        if (!whole->is_array()) {
            EXPECT_EQ(read, Json::RowsRead::NotAList) << text;
            EXPECT_TRUE(rows.empty()) << text;
            continue;
        }
        ASSERT_EQ(read, Json::RowsRead::List) << text;
        std::vector<std::string> expected;
        for (const Json::Value& element : whole->as_array()) {
            expected.push_back(Json::Write(element));
        }
        EXPECT_EQ(rows, expected) << text;
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            EXPECT_EQ(indexes[i], i);
        }
    }
    // Doubles keep the exact reading, bit for bit.
    const std::string numbers = "[0.1, 123456789.12345679, 2.5e-300, 1.7976931348623157e308, 0.3000000000000000444]";
    std::vector<double> read;
    Json::ReadRows(numbers, [&](const Json::Value& row, std::size_t) { read.push_back(row.as_double()); });
    const Json::Value whole = Json::Parse(numbers);
    ASSERT_EQ(read.size(), whole.as_array().size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const double expected = whole.as_array()[i].as_double();
        EXPECT_EQ(std::memcmp(&read[i], &expected, sizeof(double)), 0) << i;
    }
}

// Whether two values are the same record: the same kinds throughout (an integer is no double),
// doubles bit for bit, members in the same order.
bool SameValue(const Json::Value& a, const Json::Value& b) {
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case Json::Kind::double_: {
        const double x = a.get_double(), y = b.get_double();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case Json::Kind::array: {
        const Json::Array &x = a.get_array(), &y = b.get_array();
        if (x.size() != y.size()) {
            return false;
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!SameValue(x[i], y[i])) {
                return false;
            }
        }
        return true;
    }
    case Json::Kind::object: {
        const Json::Object &x = a.get_object(), &y = b.get_object();
        if (x.size() != y.size()) {
            return false;
        }
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
            if (i->key() != j->key() || !SameValue(i->value(), j->value())) {
                return false;
            }
        }
        return true;
    }
    default:
        return a == b;
    }
}

// The table reader (row by row, or whole in an arena) gives exactly what the general reader gives:
// kinds, member order, a key written twice, every double to the bit, escapes and code points, and
// the same verdict and error text for a text with a fault, whichever parser read it first.
TEST(JsonRows, TheTableReaderGivesTheGeneralReadersValuesAndErrors) {
    const std::string texts[] = {
        R"([0, -0, -0.0, 1.0, 1e2, 1E-2, 5e-324, 2.2250738585072011e-308, 1.7976931348623157e308])",
        R"([0.1, 0.30000000000000004, 123456789.12345679, 9007199254740993, 9007199254740993.0])",
        R"([9223372036854775807, 9223372036854775808, 18446744073709551615, 18446744073709551616, -9223372036854775809])",
        R"([1e-400, -1e-400, 4.9e-324, 2.4703282292062327e-324, 1e308])",
        R"([{"ID": "a", "n": 1, "n": 2.5, "m": [true, false, null]}, {"": "", "k\u00e9y": "\ud83d\ude00 \" \\ \/ \b\f\n\r\t"}])",
        R"([{"a": {"b": {"c": {"d": [[[[[]]]]]}}}}, "\u0000", "caf\u00e9", "\xe6\x97\xa5"])",
        "[" + std::string(255, '[') + std::string(255, ']') + "]",
        "[" + std::string(400, '[') + std::string(400, ']') + "]",
        R"({"rows": [1, 2]})",
        "[1e400]",
        "[1, 2,]",
        "[1 2]",
        R"(["\ud800"])",
        "[\"\xff\"]",
        "[01]",
        "[1] // note",
        "[\"a\x01\"]",
        "\xef\xbb\xbf[1]",
    };
    for (const std::string& text : texts) {
        std::string wholeError;
        const std::optional<Json::Value> whole = Json::TryParse(text, &wholeError);
        std::string arenaError;
        const std::optional<Json::Value> arena = Json::TryParseInArena(text, &arenaError);
        ASSERT_EQ(whole.has_value(), arena.has_value()) << text;
        std::vector<Json::Value> rows;
        std::string rowsError;
        const Json::RowsRead read = Json::ReadRows(
            text, [&](const Json::Value& row, std::size_t) { rows.push_back(Json::DeepCopy(row)); }, &rowsError);
        if (!whole) {
            EXPECT_EQ(arenaError, wholeError) << text;
            EXPECT_EQ(read, Json::RowsRead::Invalid) << text;
            EXPECT_EQ(rowsError, wholeError) << text;
            continue;
        }
        EXPECT_TRUE(SameValue(*arena, *whole)) << text;
        if (!whole->is_array()) {
            EXPECT_EQ(read, Json::RowsRead::NotAList) << text;
            continue;
        }
        ASSERT_EQ(read, Json::RowsRead::List) << text;
        ASSERT_EQ(rows.size(), whole->get_array().size()) << text;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_TRUE(SameValue(rows[i], whole->get_array()[i])) << text << " row " << i;
        }
    }
}

// A row that raises stops the rows handed over; the rest of the text is still read, and the row's
// error comes back only when the text is valid.
TEST(JsonRows, ARefusedRowStopsTheRowsButNotTheCheck) {
    std::vector<std::int64_t> seen;
    auto refuseTwo = [&](const Json::Value& row, std::size_t) {
        if (row.as_int64() == 2) {
            throw std::runtime_error("two");
        }
        seen.push_back(row.as_int64());
    };
    EXPECT_THROW(Json::ReadRows("[1, 2, 3, [4, {\"x\": 5}]]", refuseTwo), std::runtime_error);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1}));
    seen.clear();
    std::string error;
    EXPECT_EQ(Json::ReadRows("[1, 2, 3, [4] ", refuseTwo, &error), Json::RowsRead::Invalid);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1}));
    // The reader is whole again for the next text.
    seen.clear();
    EXPECT_EQ(Json::ReadRows("[1, 3]", refuseTwo), Json::RowsRead::List);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 3}));
}

// A row lives in room the next row reuses: what is kept is copied out whole. Texts read from
// within a row's callback (whole or row by row) leave the outer reading as it was.
TEST(JsonRows, ARowLastsUntilItsCallbackReturnsAndItsCopiesLonger) {
    const std::string text = R"([{"ID": "a", "l": [1, "two", {"x": 2.5}]}, {"ID": "b", "l": "long enough to leave the inline room"}, 7])";
    std::vector<Json::Value> kept;
    std::vector<const void*> places;
    std::vector<std::string> inner;
    Json::ReadRows(text, [&](const Json::Value& row, std::size_t) {
        kept.push_back(Json::DeepCopy(row));
        places.push_back(row.storage().get());
        // No count kept per value, and nothing to release value by value.
        EXPECT_TRUE(row.storage().is_not_shared_and_deallocate_is_trivial());
        EXPECT_EQ(Json::Parse(R"({"inner": [1]})").as_object().at("inner").as_array().size(), 1u);
        Json::ReadRows("[10, [20]]", [&](const Json::Value& innerRow, std::size_t) {
            inner.push_back(Json::Write(innerRow));
        });
    });
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(Json::Write(Json::Value(Json::Array(kept.begin(), kept.end()))), Json::Write(Json::Parse(text)));
    EXPECT_EQ(inner, (std::vector<std::string>{"10", "[20]", "10", "[20]", "10", "[20]"}));
    EXPECT_TRUE(kept[0].storage().get() == Json::Value().storage().get()) << "a copy in the default storage";
    // Every row was built in the same room, which is not the default storage.
    EXPECT_EQ(places[0], places[1]);
    EXPECT_EQ(places[1], places[2]);
    EXPECT_NE(places[0], static_cast<const void*>(Json::Value().storage().get()));
    if (kAddressSanitizer) {
        // A part of a row kept past its row, as the copy constructor makes it (in the row's own
        // room), is caught where it is read.
        EXPECT_DEATH(
            {
                std::optional<Json::Value> shallow;
                Json::ReadRows(text, [&](const Json::Value& row, std::size_t index) {
                    if (index == 0) {
                        shallow.emplace(row);
                    }
                });
                std::fprintf(stderr, "%s\n", Json::Write(*shallow).c_str());
            },
            "AddressSanitizer");
    }
}

// The member lookup answers as the library's does, whatever order the keys are asked in, for
// absent keys, and with records that come and go at the same address.
TEST(JsonMember, AnswersAsTheLibraryInAnyOrder) {
    const Json::Value v = Json::Parse(R"({"a":1,"b":2,"c":3,"d":4})");
    const Json::Object& o = v.as_object();
    const std::vector<std::vector<std::string>> orders = {
        {"a", "b", "c", "d"}, {"d", "c", "b", "a"}, {"b", "x", "c", "c", "a", ""}, {"c", "d", "a", "zz", "b"}};
    for (const auto& order : orders) {
        for (const std::string& key : order) {
            EXPECT_EQ(Json::Member(o, key), o.if_contains(key)) << key;
        }
    }
    // A record rebuilt in the same place with other keys: the last lookup's place is no answer.
    for (int i = 0; i < 3; ++i) {
        Json::Object first{{"k", 1}, {"m", 2}};
        ASSERT_EQ(Json::Member(first, "k")->as_int64(), 1);
        first.clear();
        first.emplace("z", 3);
        first.emplace("m", 4);
        EXPECT_EQ(Json::Member(first, "m")->as_int64(), 4);
        EXPECT_EQ(Json::Member(first, "k"), nullptr);
        EXPECT_EQ(Json::Member(first, "z")->as_int64(), 3);
    }
}

// Rows of a table in a few layouts, read one after the other with the same asks (present, absent,
// out of order, long keys, keys of one length differing in one byte), and records both small and
// large: every answer is the library's, although each row sends the lookup to the places the
// previous rows had.
TEST(JsonMember, RowsOfSeveralLayoutsAnswerAsTheLibrary) {
    const std::string longKey(40, 'k');
    const std::vector<std::vector<std::string>> layouts = {
        {"ID", "b0", "b1", "b2", "name"},
        {"name", "b2", "ID", "b1"},
        {"b1", "ID", longKey, "b10", "b11", "b12", "b13", "b14", "b15", "b16", "b17", "b18", "b19", "b20",
         "b21", "b22", "b23", "b24", "b25", "b26", "b27"},
        {},
        {"ID", "", "b0"},
    };
    std::string text = "[";
    for (int row = 0; row < 40; ++row) {
        const auto& keys = layouts[static_cast<std::size_t>(row * 7 % 5)];
        text += row ? ",{" : "{";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            text += (i ? ",\"" : "\"") + keys[i] + "\":" + std::to_string(row * 100 + int(i));
        }
        text += "}";
    }
    text += "]";
    const Json::Value table = Json::Parse(text);
    const std::vector<std::string> asks = {"ID", "b0", "b3", "b2", "b1", "name", longKey, "b27",
                                           "b28", "", "b1", "ID", "b10", "b01", "Id"};
    for (int pass = 0; pass < 2; ++pass) {
        for (const Json::Value& row : table.as_array()) {
            const Json::Object& o = row.as_object();
            for (const std::string& key : asks) {
                ASSERT_EQ(Json::Member(o, key), o.if_contains(key)) << key << " in " << Json::Write(row);
            }
        }
    }
}

TEST(JsonParse, AcceptsDeepNesting) {
    std::string text(200, '[');
    text += std::string(200, ']');
    EXPECT_TRUE(Json::TryParse(text));
}

// The library's fast number path is off by one unit for some long doubles; a saved state must
// read back exactly what was written.
TEST(JsonParse, DoublesReadBackExactlyAsWritten) {
    for (const char* text : {"11345.618209999999", "27880.150830000002", "9584.563619999999",
                             "0.30000000000000004", "2.2250738585072014e-308", "1.7976931348623157e+308"}) {
        double expected = 0;
        std::from_chars(text, text + std::strlen(text), expected);
        EXPECT_EQ(Json::Parse(text).as_double(), expected) << text;
    }
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = rng();
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) {
            continue;
        }
        Json::Array a{d};
        Json::Value back = Json::Parse(Json::Write(a));
        const Json::Value& item = back.as_array()[0];
        ASSERT_EQ(item.to_number<double>(), d) << Json::Write(a);
    }
}

TEST(JsonWrite, WireForm) {
    struct Case {
        Json::Value value;
        const char* text;
    };
    const Case cases[] = {
        {Json::Value("quote\" back\\ slash/"), R"("quote\" back\\ slash/")"},
        {Json::Value("\b\f\n\r\t"), R"("\b\f\n\r\t")"},
        {Json::Value(std::string("\x01\x1f\x7f", 3)), R"("\u0001\u001f\u007f")"},
        {Json::Value("caf\xc3\xa9 \xe2\x82\xac"), R"("caf\u00e9 \u20ac")"},
        {Json::Value("\xf0\x9f\x98\x80"), R"("\ud83d\ude00")"},
        {Json::Value("bad\xff"), R"("bad\ufffd")"},
        {Json::Value(std::int64_t(-9223372036854775807LL - 1)), "-9223372036854775808"},
        {Json::Value(std::uint64_t(18446744073709551615ULL)), "18446744073709551615"},
        {Json::Value(0.1), "0.1"},
        {Json::Value(0.1f), "0.10000000149011612"},
        {Json::Float(0.1f), "0.1"},
        {Json::Float(0.15f * 100.0f), "15.000001"},
        {Json::Value(1e20), "1e+20"},
        {Json::Value(5.0), "5"},
        {Json::Value(std::nan("")), "null"},
        {Json::Value(nullptr), "null"},
        {Json::Parse(R"( { "b" : [ 1 , {"c" : false} ] , "a" : {} } )"), R"({"b":[1,{"c":false}],"a":{}})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Json::Write(c.value), c.text);
    }
}

TEST(JsonWrite, FloatsNarrowBackToTheSameFloat) {
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t bits = rng();
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) {
            continue;
        }
        Json::Value back = Json::Parse(Json::Write(Json::Array{Json::Float(f)}));
        const Json::Value& item = back.as_array()[0];
        ASSERT_EQ(static_cast<float>(item.to_number<double>()), f) << Json::Write(back);
    }
}

TEST(JsonWrite, PrettyFormIsIndentedAndReadsBack) {
    Json::Value v = Json::Parse(R"({"a":1,"b":[true,"x"],"c":{},"d":[]})");
    std::string pretty = Json::WritePretty(v);
    EXPECT_EQ(pretty, "{\n    \"a\": 1,\n    \"b\": [\n        true,\n        \"x\"\n    ],\n    \"c\": {},\n"
                      "    \"d\": []\n}");
    EXPECT_EQ(Json::Parse(pretty), v);
}

TEST(JsonText, DefaultTextOfEachKind) {
    EXPECT_EQ(Json::ToText(Json::Value(nullptr)), "");
    EXPECT_EQ(Json::ToText(Json::Value(true)), "True");
    EXPECT_EQ(Json::ToText(Json::Value(false)), "False");
    EXPECT_EQ(Json::ToText(Json::Value(-3)), "-3");
    EXPECT_EQ(Json::ToText(Json::Value(2.5)), "2.5");
    EXPECT_EQ(Json::ToText(Json::Value("t")), "t");
    EXPECT_EQ(Json::ToText(Json::Parse(R"([1,{"a":"b"}])")), R"([1,{"a":"b"}])");
    EXPECT_EQ(Json::DoubleText(-0.0), "-0");
    EXPECT_EQ(Json::FloatText(1.0f / 3.0f), "0.33333334");
}
