// The readers of enums, lists, nested records and dates, and the text conversions around them.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "RJUtilsReadersTesting.h"
#include "core/RJUtils.h"
#include "engine/util/Log.h"

using namespace OrvCore;
using namespace RJUtilsReadersTesting;
using Engine::Json::Object;

namespace {
// Plain numbering with no combined values: a number outside 0 to 2 has no name, which is why the
// text "7" is refused below.
enum class Colour { Red = 0, Green = 1, Blue = 2 };
// Each member after None is one bit, so sums name combinations: 5 is 1 + 4, Left and Top. The bit
// 8 belongs to no member.
enum class Side { None = 0, Left = 1, Right = 2, Top = 4 };
} // namespace

// A specialization has to be declared before the first use that would instantiate it, so both
// traits stand ahead of the Text helpers and the tests.
template <> struct Engine::EnumTraits<Colour> {
    static constexpr bool flags = false;
    static constexpr EnumMember<Colour> members[] = {
        {"Red", Colour::Red}, {"Green", Colour::Green}, {"Blue", Colour::Blue}};
};
template <> struct Engine::EnumTraits<Side> {
    // With flags set, a comma-separated list of names is read and written as one combined value,
    // and a number is accepted if members cover its bits.
    static constexpr bool flags = true;
    static constexpr EnumMember<Side> members[] = {
        {"None", Side::None}, {"Left", Side::Left}, {"Right", Side::Right}, {"Top", Side::Top}};
};

namespace {
// Returns the bare member name. Observe passes that string through Text once more, which adds the
// single quotes seen in the expected answers.
std::string Text(Colour c) {
    return Engine::EnumToString(c);
}
std::string Text(Side s) {
    return Engine::EnumToString(s);
}
} // namespace

TEST_F(RJUtilsReaders, EnumReaders) {
    // The default stands in only for null or a missing key. Text is trimmed but matched by case,
    // and digits inside a string count as the member's value; empty text raises, and so does a
    // bare JSON number, the latter as a cast error.
    Check("LoadEnum(r,k,Green)",
          [](const Object& r) { return Text(RJUtils::LoadEnum(r, "k", Colour::Green)); },
          {{"\"Blue\"", "'Blue'", 0},
           {"\" Blue \"", "'Blue'", 0},
           {"\"blue\"", "!Argument", 0},
           {"\"2\"", "'Blue'", 0},
           {"\"7\"", "!Argument", 0},
           {"\"\"", "!Argument", 0},
           {"null", "'Green'", 0},
           {M, "'Green'", 0},
           {"2", "!Cast", 0}});
    // "5" splits into 1 + 4 and prints as 'Left, Top', while "8" has no member to cover it. One
    // unknown name spoils the whole list, even after a valid "Left".
    Check("LoadEnum(r,k,None) flags",
          [](const Object& r) { return Text(RJUtils::LoadEnum(r, "k", Side::None)); },
          {{"\"Left, Top\"", "'Left, Top'", 0},
           {"\"5\"", "'Left, Top'", 0},
           {"\"8\"", "!Argument", 0},
           {"\"Left,Nope\"", "!Argument", 0}});
    // With no default, the two kinds of absence differ: a null value raises an argument error, a
    // missing key raises KeyNotFound.
    Check("LoadEnum<Colour>(r,k)", [](const Object& r) { return Text(RJUtils::LoadEnum<Colour>(r, "k")); },
          {{"\"Red\"", "'Red'", 0}, {"null", "!Argument", 0}, {M, "!KeyNotFound", 0}});
    Object r = Rec("\"Blue\"");
    EXPECT_EQ(RJUtils::LoadEnum(r, "k", Colour::Red), Colour::Blue);
}

TEST_F(RJUtilsReaders, ListReaders) {
    // "mixed" holds each scalar kind plus null and negative zero, so one list shows how every one
    // of them turns into text.
    Object r = Engine::Json::Parse(R"({"ints":[1,2],"halves":[1.5,2.5],"mixed":[1,1.5,true,null,"x",-0.0],
        "texts":["1,5","2"],"withNull":[1,null],"records":[{"a":1},null],"nested":[[1],[]],"bad":[[1]],"none":null,"n":3})")
                   .as_object();
    EXPECT_EQ(RJUtils::LoadList<int>(r, "ints"), (std::vector<int>{1, 2}));
    // Both halves land on 2: 1.5 goes up and 2.5 goes down to the even neighbour. GetIntValue
    // rounds differently, giving 3 for 2.5.
    EXPECT_EQ(RJUtils::LoadList<int>(r, "halves"), (std::vector<int>{2, 2})) << "ties to even";
    EXPECT_EQ(RJUtils::LoadList<float>(r, "halves"), (std::vector<float>{1.5f, 2.5f}));
    // Null becomes empty text, true is written with a capital T, and negative zero keeps its sign.
    EXPECT_EQ(RJUtils::LoadList<std::string>(r, "mixed"),
              (std::vector<std::string>{"1", "1.5", "True", "", "x", "-0"}));
    // The optional element type keeps null apart from empty text; the plain string list above
    // merges the two.
    auto withNulls = RJUtils::LoadList<std::optional<std::string>>(r, "mixed");
    EXPECT_EQ(withNulls[3], std::nullopt);
    EXPECT_EQ(RJUtils::LoadList<float>(r, "texts"), (std::vector<float>{15.0f, 2.0f}))
        << "\",\" groups digits";
    // The comma that a float accepts in "1,5" is refused for an int, so the first element already
    // raises.
    EXPECT_THROW(RJUtils::LoadList<int>(r, "texts"), FormatException) << "integer text is sign and digits";
    auto records = RJUtils::LoadList<const Object*>(r, "records");
    ASSERT_EQ(records.size(), 2u);
    // The returned pointers lead into r, so r must outlive the list and must not drop those
    // entries while the list is in use.
    EXPECT_EQ(records[0], &r.at("records").as_array()[0].as_object()) << "shared, not copied";
    EXPECT_EQ(records[1], nullptr);
    EXPECT_EQ(RJUtils::LoadList<const Engine::Json::Array*>(r, "nested").size(), 2u);
    EXPECT_EQ(RJUtils::LoadList<const Engine::Json::Value*>(r, "mixed").size(), 6u);
    // An int has no form for null, so one null element fails the whole read instead of being
    // skipped or set to 0.
    EXPECT_THROW(RJUtils::LoadList<int>(r, "withNull"), InvalidCastException);
    EXPECT_THROW(RJUtils::LoadList<std::string>(r, "bad"), InvalidCastException);
    EXPECT_THROW(RJUtils::LoadList<const Object*>(r, "ints"), InvalidCastException);
    EXPECT_THROW(RJUtils::LoadList<int>(r, "none"), InvalidCastException);
    EXPECT_THROW(RJUtils::LoadList<int>(r, "n"), InvalidCastException);
    EXPECT_THROW(RJUtils::LoadList<int>(r, "missing"), KeyNotFoundException);
    // The Try form softens only the missing key. A key that is present with a null value still
    // raises, as two lines below.
    EXPECT_EQ(RJUtils::TryLoadList<int>(r, "missing"), std::nullopt);
    EXPECT_EQ(RJUtils::TryLoadList<int>(r, "ints"), (std::vector<int>{1, 2}));
    EXPECT_THROW(RJUtils::TryLoadList<int>(r, "none"), InvalidCastException);
}

// Number text never follows the process locale, even where the locale writes a decimal comma.
TEST_F(RJUtilsReaders, NumberTextIgnoresTheProcessLocale) {
    // A null second argument only queries the locale. The name is copied at once because a later
    // setlocale call may overwrite the returned buffer.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    const char* set = nullptr;
    // Locale names differ between systems, so several spellings are tried and the first that
    // setlocale accepts stays active.
    for (const char* name : {"fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR.utf8", "de_DE.utf8"}) {
        if ((set = std::setlocale(LC_NUMERIC, name))) {
            break;
        }
    }
    // Every attempt returned null, which leaves the locale as it was, so the skip needs no
    // restore.
    if (!set) {
        GTEST_SKIP() << "no comma-decimal locale installed";
    }
    Object r = Engine::Json::Parse(R"({"t":"1.5","l":["2.5"]})").as_object();
    // A parser that followed the active locale would expect "1,5" and could stop at the point,
    // reading 1 instead of 1.5.
    EXPECT_EQ(RJUtils::LoadFloat(r, "t", 0.0f), 1.5f);
    EXPECT_EQ(RJUtils::LoadList<float>(r, "l"), (std::vector<float>{2.5f}));
    EXPECT_EQ(RJUtils::LoadList<std::string>(Engine::Json::Parse("{\"l\":[2.5]}").as_object(), "l"),
              (std::vector<std::string>{"2.5"}));
    // The locale belongs to the whole process, so tests that run later would inherit the decimal
    // comma without this.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(RJUtilsReaders, NestedRecordsAndVectors) {
    Object r = Engine::Json::Parse(R"({"d":{"x":1,"y":"2.5"},"n":null,"l":[],"v":{"x":1,"z":3},"w":{"y":2}})")
                   .as_object();
    // Comparing addresses shows that the nested record is handed out in place; the pointer is
    // valid only as long as r holds it.
    EXPECT_EQ(RJUtils::LoadDict(r, "d"), &r.at("d").as_object());
    EXPECT_EQ(RJUtils::LoadDict(r, "n"), nullptr);
    EXPECT_THROW(RJUtils::LoadDict(r, "l"), InvalidCastException);
    EXPECT_THROW(RJUtils::LoadDict(r, "missing"), KeyNotFoundException);
    EXPECT_EQ(RJUtils::TryLoadDict(r, "missing"), nullptr);
    // "2.5" reads as 3 here, whereas a list of ints turns the number 2.5 into 2.
    EXPECT_EQ(RJUtils::LoadInt(RJUtils::LoadDict(r, "d"), "y"), 3) << "a nested record reads like any other";
    EXPECT_THROW(RJUtils::LoadInt(RJUtils::LoadDict(r, "n"), "y"), ArgumentException)
        << "a null record raises";

    // "v" has no y, so the default 9 fills that component alone; x and z keep their own values.
    // Without a default the gap is 0, as in the next check.
    EXPECT_EQ(RJUtils::LoadVector3(r, "v", 9.0f), Engine::Vector3(1, 9, 3));
    EXPECT_EQ(RJUtils::LoadVector3(r, "w"), Engine::Vector3(0, 2, 0));
    // "v" does contain a z, yet the read succeeds and ignores it, since r itself has no key "z".
    EXPECT_EQ(RJUtils::LoadVector2(r, "v"), Engine::Vector2(1, 0)) << "the check looks at the holding record";
    // Here z sits beside "p" in the outer record, not inside it, and that is enough to raise.
    Object withZ = Engine::Json::Parse(R"({"p":{"x":1},"z":0})").as_object();
    try {
        RJUtils::LoadVector2(withZ, "p");
        FAIL();
    } catch (const RJException& e) {
        EXPECT_STREQ(
            e.what(),
            "Don't call LoadVector2 on something that has a z value! (do you want to use LoadVector3?)");
    }

    Object saved = Engine::Json::Parse(R"({"a":1,"pos":"old"})").as_object();
    // The key "pos" already holds text. Saving replaces the value whatever its kind and leaves "a"
    // alone.
    RJUtils::SaveVector3(Engine::Vector3(0.1f, -2.0f, 1e-3f), saved, "pos");
    // Floats are written in short form: 0.1 without the digits a widening to double would show, -2
    // without a fraction. The next check proves that this text still reads back to the same
    // floats.
    EXPECT_EQ(Engine::Json::Write(saved), R"({"a":1,"pos":{"x":0.1,"y":-2,"z":0.001}})");
    EXPECT_EQ(RJUtils::LoadVector3(saved, "pos"), Engine::Vector3(0.1f, -2.0f, 1e-3f));
}

// The conversion-failure lines, word for word.
TEST_F(RJUtilsReaders, ConversionFailureLogLines) {
    // Two lines are logged before the error goes on to the caller: a warning with the error's
    // message, then an error with key, value and a dump of the record. The default 5 is not used
    // for unreadable text.
    Outcome o = Observe([] { return RJUtils::LoadInt(Rec("\"abc\""), "k", 5); });
    EXPECT_EQ(o.result, "!Format");
    EXPECT_EQ(o.logs, (std::vector<std::string>{
                          "W:Input string was not in a correct format: \"abc\"",
                          "E:Could not convert value to int!\nKey=k, Value=abc, Dictionary=[Dictionary Debug "
                          "View]\n{\nk:abc,\n}",
                      }));
    // The overload without a default says "Int32" where the one with a default says "int", so the
    // two texts can't be merged.
    o = Observe([] { return RJUtils::LoadInt(Rec("[1]"), "k"); });
    EXPECT_EQ(o.logs[1],
              "E:Could not convert value to Int32!\nKey=k, Value=[1], Dictionary=[Dictionary Debug View]\n"
              "{\nk:[\n  0:1,\n  ],\n}");
    // A missing key logs the warning alone; there is no value to report, so no conversion line
    // follows.
    o = Observe([] { return RJUtils::LoadInt(Rec(M), "k"); });
    EXPECT_EQ(o.logs, (std::vector<std::string>{"W:The given key 'k' was not present in the dictionary."}));
    // Unlike LoadInt, the float reader raises nothing for unreadable text, and its answer is 0,
    // not the default 3.
    o = Observe([] { return RJUtils::LoadFloat(Rec("\"abc\""), "k", 3.0f); });
    EXPECT_EQ(o.result, "0");
    EXPECT_EQ(o.logs.at(1), "E:Could not convert value to float!\nKey=k, Value=abc, Dictionary=[Dictionary "
                            "Debug View]\n{\nk:abc,\n}");
    o = Observe([] { return RJUtils::LoadShort(Rec("\"abc\""), "k", std::int16_t(1)); });
    EXPECT_EQ(o.logs.at(1), "E:Could not convert value to short!\nKey=k, Value=abc, Dictionary=[Dictionary "
                            "Debug View]\n{\nk:abc,\n}");
    // -1 is a well-formed number but below the unsigned range, so the warning speaks of size and
    // not of format.
    o = Observe([] { return RJUtils::LoadULong(Rec("-1"), "k", 7u); });
    EXPECT_EQ(o.logs, (std::vector<std::string>{
                          "W:Value was either too large or too small for a UInt64.",
                          "E:Could not convert value to UInt64!\nKey=k, Value=-1, Dictionary=[Dictionary "
                          "Debug View]\n{\nk:-1,\n}",
                      }));
}

TEST_F(RJUtilsReaders, DateReaders) {
    // The US culture puts the month first, which "3/15/2021" depends on. The choice is shared
    // state, so it holds for the later reads in this test until it is changed.
    RJUtils::SetDateTimeParseCultureUS();
    Object r =
        Engine::Json::Parse(R"({"d":"3/15/2021 2:05:09 PM","z":"0001-01-01","bad":"soon","n":null,"num":5})")
            .as_object();
    Engine::DateTime fallback(2000, 1, 1);
    EXPECT_EQ(RJUtils::LoadDateTime(r, "d", RJUtils::NO_DATA_NOT_OK, fallback),
              Engine::DateTime(2021, 3, 15, 14, 5, 9));
    // A null value gives the fallback. NO_DATA_NOT_OK does not make it raise.
    EXPECT_EQ(RJUtils::LoadDateTime(r, "n", RJUtils::NO_DATA_NOT_OK, fallback), fallback);
    // A number is a wrong kind, not absent data, so NO_DATA_OK does not excuse it.
    EXPECT_THROW(RJUtils::LoadDateTime(r, "num", RJUtils::NO_DATA_OK, fallback), InvalidCastException);

    // Text has no overload for a date, so the year is observed; 2000 can only come from the
    // fallback.
    Outcome o = Observe(
        [&] { return RJUtils::LoadDateTime(r, "missing", RJUtils::NO_DATA_NOT_OK, fallback).Year(); });
    EXPECT_EQ(o.result, "2000");
    EXPECT_EQ(o.logs,
              (std::vector<std::string>{
                  "E:Could not convert value to DateTime due to key not in dictionary!\nKey=missing\""}));
    // With NO_DATA_OK the same fallback is returned, but nothing is logged.
    o = Observe(
        [&] { return RJUtils::LoadDateTime(nullptr, "missing", RJUtils::NO_DATA_OK, fallback).Year(); });
    EXPECT_EQ(o.result, "2000") << "no record counts as a missing key";
    EXPECT_TRUE(o.logs.empty());

    o = Observe([&] { return RJUtils::LoadDateTimeOrNull(r, "bad").has_value(); });
    EXPECT_EQ(o.result, "false");
    EXPECT_EQ(o.logs,
              (std::vector<std::string>{"W:String 'soon' was not recognized as a valid DateTime.",
                                        "E:Could not convert value to DateTime!\nKey=bad, Value=soon\""}));
    // Midnight of 0001-01-01 is the zero value of the date type, so a stored zero date can't be
    // told from no date by this reader.
    EXPECT_EQ(RJUtils::LoadDateTimeOrNull(r, "z"), std::nullopt) << "the zero date counts as none";
    EXPECT_EQ(RJUtils::LoadDateTimeOrNull(r, "missing"), std::nullopt);
    EXPECT_EQ(RJUtils::LoadDateTimeOrNull(r, "d"), Engine::DateTime(2021, 3, 15, 14, 5, 9));

    // Under en-US, 31 would have to be a month, so a text that is valid day-first fails and the
    // fallback year comes back.
    o = Observe([&] { return RJUtils::ParseDateTime("31/12/2021", fallback).Year(); });
    EXPECT_EQ(o.result, "2000");
    EXPECT_EQ(o.logs.at(1),
              "E:Could not convert value to DateTime using culture \"en-US\"!\nValue=31/12/2021\"");
    // The empty name selects the culture whose name is "", and the log line below then shows empty
    // quotes.
    RJUtils::SetDateTimeParseCulture("");
    o = Observe([&] { return RJUtils::ParseTimeSpan("1:xx", Engine::TimeSpan(5)).Ticks(); });
    EXPECT_EQ(o.result, "5");
    EXPECT_EQ(o.logs, (std::vector<std::string>{
                          "W:String '1:xx' was not recognized as a valid TimeSpan.",
                          "E:Could not convert value to TimeSpan using culture \"\"!\nValue=1:xx\""}));
    EXPECT_EQ(RJUtils::ParseTimeSpan("01:30:00", Engine::TimeSpan()), Engine::TimeSpan(1, 30, 0));

    // A span past the tick range is a failed parse (logged, default), never a wrapped span.
    const char* tooLong[] = {"10675199.23:59:59", "10675199.02:48:05.4775808", "-10675199.23:59:59.9999999",
                             "99999999", "10675200"};
    // The second text is the closest case: it ends in 8 where the largest span ends in 7, a single
    // tick of 100 nanoseconds too many.
    for (const char* text : tooLong) {
        o = Observe([&] { return RJUtils::ParseTimeSpan(text, Engine::TimeSpan(5)).Ticks(); });
        EXPECT_EQ(o.result, "5") << text;
        EXPECT_EQ(o.logs.size(), 2u) << text;
    }
    // This is the upper limit itself, 9223372036854775807 ticks, so the range check must accept
    // equality.
    EXPECT_EQ(RJUtils::ParseTimeSpan("10675199.02:48:05.4775807", Engine::TimeSpan()).Ticks(),
              std::numeric_limits<std::int64_t>::max());
}

TEST_F(RJUtilsReaders, ParseCultureChoice) {
    // Holds only because SetUp resets the shared state, whatever culture an earlier test chose.
    EXPECT_EQ(RJUtils::dateTimeParserCulture().Name(), "");
    RJUtils::Init("en-US");
    EXPECT_EQ(RJUtils::dateTimeParserCulture().Name(), "en-US");
    EXPECT_TRUE(RJUtils::DeviceName.has_value());
    EXPECT_FALSE(RJUtils::AmazonDevice());
    EXPECT_FALSE(RJUtils::persistentDataPath.empty());
    // A name of nothing but white space counts as empty, yet white space around a real name makes
    // it unknown, as " en-US" shows.
    RJUtils::SetDateTimeParseCulture(" \t");
    EXPECT_EQ(RJUtils::dateTimeParserCulture().Name(), "");
    EXPECT_THROW(RJUtils::SetDateTimeParseCulture("xx-XX"), ArgumentException);
    EXPECT_THROW(RJUtils::SetDateTimeParseCulture(" en-US"), ArgumentException) << "the name is not trimmed";
    RJUtils::SetAmazonDevice(true);
    EXPECT_TRUE(RJUtils::AmazonDevice());
    // Compared by address: number parsing uses the one invariant culture object, not an equal
    // copy.
    EXPECT_EQ(&RJUtils::decimalParserCulture(), &Engine::CultureInfo::Invariant());

    // Choosing a date culture changes no number reading, on this thread or on one started after.
    RJUtils::SetDateTimeParseCultureUS();
    Object r = Engine::Json::Parse(R"({"t":"1.5","l":["2.5",1.25]})").as_object();
    float onWorker = 0;
    std::vector<float> listOnWorker;
    // The worker writes into locals of this test by reference. They are read only after join,
    // which both ends the writes and makes them visible here.
    std::thread worker([&] {
        onWorker = RJUtils::LoadFloat(r, "t", 0.0f);
        listOnWorker = RJUtils::LoadList<float>(r, "l");
    });
    worker.join();
    EXPECT_EQ(onWorker, 1.5f);
    EXPECT_EQ(listOnWorker, (std::vector<float>{2.5f, 1.25f}));
    EXPECT_EQ(RJUtils::LoadList<std::string>(r, "l"), (std::vector<std::string>{"2.5", "1.25"}));
}

TEST_F(RJUtilsReaders, TextConverters) {
    // Ties go upward, toward positive infinity: 2.5 gives 3 and -2.5 gives -2.
    EXPECT_EQ(RJUtils::GetIntValue("2.5", 0), 3);
    EXPECT_EQ(RJUtils::GetIntValue("-2.5", 0), -2);
    EXPECT_EQ(RJUtils::GetIntValue("", 4), 4);
    EXPECT_THROW(RJUtils::GetIntValue("abc", 4), FormatException);
    EXPECT_THROW(RJUtils::GetIntValue(" ", 4), FormatException) << "only the empty text gives the default";
    EXPECT_EQ(RJUtils::GetFloatValue("1,000.25", 0), 1000.25f);
    EXPECT_EQ(RJUtils::GetFloatValue("", 1.5f), 1.5f);
    EXPECT_THROW(RJUtils::GetFloatValue("1.2.3", 0), FormatException);
    EXPECT_TRUE(RJUtils::GetBoolValue(" True ", false));
    EXPECT_FALSE(RJUtils::GetBoolValue("FALSE", true));
    // "1" is neither true nor false as text, so the default comes back. The pair with opposite
    // defaults proves that the 1 itself is not read as true.
    EXPECT_TRUE(RJUtils::GetBoolValue("1", true));
    EXPECT_FALSE(RJUtils::GetBoolValue("1", false));

    EXPECT_EQ(RJUtils::ParseInvariant<int>(" -12 "), -12);
    EXPECT_EQ(RJUtils::ParseInvariant<double>("1e3"), 1000.0);
    // The largest unsigned 64-bit value, which would not fit if the text passed through a signed
    // integer or a double.
    EXPECT_EQ(RJUtils::ParseInvariant<std::uint64_t>("18446744073709551615"), 18446744073709551615ULL);
    EXPECT_TRUE(RJUtils::ParseInvariant<bool>("true"));
    // The text is a valid integer, but 40000 exceeds 32767, so the error is an overflow and not a
    // format error.
    EXPECT_THROW(RJUtils::ParseInvariant<std::int16_t>("40000"), OverflowException);
    // Starts away from 0 so that the check below can see the failed parse overwrite it; a caller
    // can't keep a default in this variable.
    int out = 5;
    // Has to exist before the failing parse, since it collects only lines logged during its
    // lifetime.
    Engine::LogCapture capture;
    EXPECT_FALSE(RJUtils::TryParseInvariant<int>("x1", out));
    EXPECT_EQ(out, 0);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].type, Engine::LogType::Exception);
    EXPECT_EQ(RJUtils::ParseInvariantDefault<float>("2.5"), 2.5f);
    EXPECT_EQ(RJUtils::ParseInvariantDefault<float>("x"), 0.0f);
}

TEST_F(RJUtilsReaders, AssertionsAndCasts) {
    Object r = Engine::Json::Parse(R"({"i":1,"d":1.5,"s":"x","n":null,"o":{},"b":true})").as_object();
    // The cast converts nothing: 1 is stored as a 64-bit integer, so asking for a double further
    // down raises although the value would fit.
    EXPECT_EQ(RJUtils::AssertCast<std::int64_t>(r, "i"), 1);
    EXPECT_EQ(RJUtils::AssertCast<double>(r, "d"), 1.5);
    EXPECT_EQ(RJUtils::AssertCast<std::string>(r, "s"), "x");
    EXPECT_EQ(RJUtils::AssertCast<const Object*>(r, "o"), &r.at("o").as_object());
    // Null passes only where the target type can express it, as a null pointer or an empty
    // optional. For a plain integer it raises.
    EXPECT_EQ(RJUtils::AssertCast<const Object*>(r, "n"), nullptr);
    EXPECT_EQ(RJUtils::AssertCast<std::optional<std::int64_t>>(r, "n"), std::nullopt);
    EXPECT_THROW(RJUtils::AssertCast<std::int64_t>(r, "n"), InvalidCastException);
    EXPECT_THROW(RJUtils::AssertCast<double>(r, "i"), InvalidCastException);
    EXPECT_THROW(RJUtils::AssertCast<bool>(r, "missing"), KeyNotFoundException);
    // The parsed array is a temporary that lives until the end of this statement, so the result is
    // examined within it.
    EXPECT_EQ(RJUtils::CloneAndCastList<const Object*>(Engine::Json::Parse("[{},null]").as_array())[1],
              nullptr);
    // The cast covers every element: "a" fits, but the number 1 after it makes the whole call
    // raise.
    EXPECT_THROW(RJUtils::CloneAndCastList<std::string>(Engine::Json::Parse("[\"a\",1]").as_array()),
                 InvalidCastException);

    EXPECT_NO_THROW(RJUtils::Assert(true, "fine"));
    // The try block checks the message as well as the type. FAIL is reached only if nothing was
    // raised, and it ends the test.
    try {
        RJUtils::Assert(false, "broken");
        FAIL();
    } catch (const RJException& e) {
        EXPECT_STREQ(e.what(), "broken");
    }
    EXPECT_NO_THROW(RJUtils::AssertKeyExists(r, "b"));
    Object small = Engine::Json::Parse(R"({"a":1})").as_object();
    try {
        RJUtils::AssertKeyExists(small, "q");
        FAIL();
    } catch (const RJException& e) {
        EXPECT_STREQ(
            e.what(),
            "Could not find the key 'q' in the given dictionary:\n[Dictionary Debug View]\n{\na:1,\n}");
    }
    // A null record gets a message of its own, without a dump, since there is nothing to print.
    try {
        RJUtils::AssertKeyExists(nullptr, "q");
        FAIL();
    } catch (const RJException& e) {
        EXPECT_STREQ(e.what(), "Can't search for the key 'q' in a null dictionary");
    }
    EXPECT_THROW(RJUtils::UnexpectedEntry(), RJException);
}

TEST_F(RJUtilsReaders, RecordCopies) {
    Object dest = Engine::Json::Parse(R"({"a":1})").as_object();
    // The order matters: b is copied first, a then clashes, and c is never reached. This leaves
    // {"a":1,"b":2}, so callers can't count on an unchanged destination after the error.
    Object source = Engine::Json::Parse(R"({"b":2,"a":3,"c":4})").as_object();
    try {
        RJUtils::ConcatenateDictionaryInPlace(dest, source);
        FAIL();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Destination dictionary already contains key a");
    }
    EXPECT_EQ(Engine::Json::Write(dest), R"({"a":1,"b":2})") << "entries before the clash stay";

    std::map<int, std::string> m1{{1, "x"}};
    // A std::map is walked in key order, so 0 goes in before 1 clashes, and m1 ends with two
    // entries.
    std::map<int, std::string> m2{{0, "y"}, {1, "z"}};
    EXPECT_THROW(RJUtils::ConcatenateDictionaryInPlace(m1, m2), ArgumentException);
    EXPECT_EQ(m1.size(), 2u);
    std::map<int, std::string> copy;
    // An entry unknown to the source shows that cloning replaces the old contents instead of
    // merging into them.
    copy[9] = "gone";
    RJUtils::CloneDictionaryInPlace(m2, copy);
    EXPECT_EQ(copy, m2);
    EXPECT_EQ(RJUtils::CloneDictionary(m2), m2);
}

TEST_F(RJUtilsReaders, DiagnosticPrint) {
    Object r = Engine::Json::Parse(R"({"a":1,"b":{"c":"x"}})").as_object();
    // Each level indents by two spaces, and every entry ends in a comma, the last one included.
    EXPECT_EQ(RJUtils::DebugDictToString(r), "[Dictionary Debug View]\n{\na:1,\nb:{\n  c:x,\n  },\n}");
    Object withNull = Engine::Json::Parse(R"({"n":null,"l":[null,2.5]})").as_object();
    // Null prints differently by container: nothing after the colon in a record, but "null" and a
    // line break before the comma in a list.
    EXPECT_EQ(RJUtils::PrintDict(withNull, ""), "{\nn:,\nl:[\n  0:null\n,\n  1:2.5,\n  ],\n}");
    EXPECT_EQ(RJUtils::DebugListToString(nullptr), "[List Debug View]\nnull");
    EXPECT_EQ(RJUtils::PrintDict(nullptr, "  "), "null");
    Engine::LogCapture capture;
    RJUtils::DebugDict(r);
    RJUtils::LogFormat("{0} of {1}", 1, "two");
    RJUtils::LogWarningFormat("{0}!", 3);
    // DebugDict must log its whole multi-line dump as one entry, or the indices 1 and 2 below
    // would point at the wrong lines.
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(capture.lines[1].message, "1 of two");
    EXPECT_EQ(capture.lines[2].type, Engine::LogType::Warning);
}
