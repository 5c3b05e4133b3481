// The readers of numbers, flags and texts.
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

// Each row gives a JSON value for k and the outcome expected from the reader, where a leading !
// stands for an error and none for an empty optional. The readers differ mainly in how they treat
// a missing key, null, empty text and fractions, so one cannot simply be swapped for another.
TEST_F(RJUtilsReaders, Int32Readers) {
    // Halves round upwards, as in floor(x + 0.5): 2.5 gives 3 and -2.5 gives -2. Text is trimmed
    // and may hold thousands separators, so " 1,234.5 " becomes 1234.5 and then 1235. The default
    // stands in for a missing key or empty text, but null reads as 0 and unreadable text still
    // raises.
    Check("LoadInt(r,k,5)", [](const Object& r) { return RJUtils::LoadInt(r, "k", 5); },
          {{"2.5", "3", 0},
           {"-2.5", "-2", 0},
           {"2.4", "2", 0},
           {"\"7\"", "7", 0},
           {"\"2.5\"", "3", 0},
           {"\" 1,234.5 \"", "1235", 0},
           {"\"\"", "5", 0},
           {"null", "0", 0},
           {"true", "1", 0},
           {M, "5", 0},
           {"\"abc\"", "!Format", 2},
           {"[1]", "!Cast", 2},
           {"3e9", "!Overflow", 2}});
    Check("LoadInt(r,k)", [](const Object& r) { return RJUtils::LoadInt(r, "k"); },
          {{"-2.5", "-2", 0},
           {"null", "0", 0},
           {"\"\"", "!Format", 2},
           {"\"x\"", "!Format", 2},
           {M, "!KeyNotFound", 1}});
    Check("TryLoadInt(r,k)", [](const Object& r) { return RJUtils::TryLoadInt(r, "k"); },
          {{"2.5", "3", 0}, {"null", "0", 0}, {M, "none", 0}, {"\"\"", "!Format", 2}});
    // Whatever cannot be read gives an empty result, including 1e10, which is beyond 32 bits; null
    // is still 0 and not empty.
    Check("TryLoadNullableInt", [](const Object& r) { return RJUtils::TryLoadNullableInt(r, "k"); },
          {{"2.5", "3", 0},
           {"-2.5", "-2", 0},
           {"\"4.5\"", "5", 0},
           {"null", "0", 0},
           {"\"\"", "none", 0},
           {"\"abc\"", "none", 0},
           {"{}", "none", 0},
           {"1e10", "none", 0},
           {M, "none", 0}});
    // Strict about the JSON type: a whole number within 32 bits, or null. 5.0 and "5" are refused,
    // and 3000000000 is a cast error here, not an overflow.
    Check("LoadNullableInt", [](const Object& r) { return RJUtils::LoadNullableInt(r, "k"); },
          {{"5", "5", 0},
           {"null", "none", 0},
           {"5.0", "!Cast", 0},
           {"\"5\"", "!Cast", 0},
           {"\"\"", "!Cast", 0},
           {"3000000000", "!Cast", 0},
           {M, "!KeyNotFound", 0}});
    // The value is read as an integer first and then compared with zero, so 0.4 rounds to 0 and is
    // false. Null also becomes 0 and thus false, even though the default is true.
    Check("LoadBoolAsInt(r,k,true)", [](const Object& r) { return RJUtils::LoadBoolAsInt(r, "k", true); },
          {{"0", "false", 0},
           {"0.4", "false", 0},
           {"2", "true", 0},
           {"null", "false", 0},
           {"\"\"", "true", 0},
           {M, "true", 0}});
    Check("LoadBoolAsInt(r,k)", [](const Object& r) { return RJUtils::LoadBoolAsInt(r, "k"); },
          {{"1", "true", 0}, {M, "!KeyNotFound", 1}});

    EXPECT_EQ(RJUtils::TryLoadNullableInt(nullptr, "k"), std::nullopt)
        << "never raises, not even for no record";
    EXPECT_THROW(RJUtils::LoadInt(nullptr, "k", 5), ArgumentException);
}

// The bool-answering TryLoadInt writes its target only on success and never raises. A 64-bit
// value outside the 32-bit range is refused instead of being cut to its low bits.
TEST_F(RJUtilsReaders, TryLoadIntIntoTarget) {
    struct Case {
        const char* value;
        bool ok;
        int ret;
    };
    // Exact whole numbers pass, as JSON numbers or as text; 2.0 and true are refused although
    // LoadInt accepts fractions and true. Cut to its low 32 bits, 3000000000 would come out as
    // -1294967296.
    const Case cases[] = {
        {"\"12\"", true, 12},
        {"\" -3 \"", true, -3},
        {"12", true, 12},
        {"-2147483648", true, -2147483648},
        {"3000000000", false, 99},
        {"2.0", false, 99},
        {"\"2.5\"", false, 99},
        {"\"\"", false, 99},
        {"true", false, 99},
        {"null", false, 99},
        {M, false, 99},
        {"\"99999999999\"", false, 99},
    };
    for (const Case& c : cases) {
        Object r = Rec(c.value);
        // No row expects 99 as a value that was read, so finding it afterwards proves that the
        // target was left alone.
        int ret = 99;
        Engine::LogCapture capture;
        EXPECT_EQ(RJUtils::TryLoadInt(ret, r, "k"), c.ok) << (c.value ? c.value : "(missing)");
        EXPECT_EQ(ret, c.ret) << (c.value ? c.value : "(missing)");
        EXPECT_TRUE(capture.lines.empty());
    }
    int ret = 7;
    EXPECT_FALSE(RJUtils::TryLoadInt(ret, nullptr, "k"));
    EXPECT_EQ(ret, 7);
}

TEST_F(RJUtilsReaders, OtherIntegerWidths) {
    // Halves go to the even neighbour here, 2.5 to 2 and 3.5 to 4, unlike LoadInt. Too large a
    // value keeps its low 32 bits, 5000000000 - 4294967296 = 705032704, while -1 raises.
    Check("LoadUint(r,k,1)", [](const Object& r) { return RJUtils::LoadUint(r, "k", 1u); },
          {{"-1", "!Overflow", 0},
           {"\"\"", "1", 0},
           {"null", "0", 0},
           {M, "1", 0},
           {"5000000000", "705032704", 0},
           {"2.5", "2", 0},
           {"3.5", "4", 0},
           {"\"-0\"", "0", 0},
           {"\"x\"", "!Format", 0}});
    // Without a default the range is enforced: 4294967296 is one too many. Rounding comes before
    // the check, so -0.4 becomes 0 and passes.
    Check("LoadUint(r,k)", [](const Object& r) { return RJUtils::LoadUint(r, "k"); },
          {{"4294967295", "4294967295", 0},
           {"4294967296", "!Overflow", 0},
           {"\"\"", "!Format", 0},
           {"null", "0", 0},
           {"-0.4", "0", 0},
           {M, "!KeyNotFound", 0}});
    Check("TryLoadUint", [](const Object& r) { return RJUtils::TryLoadUint(r, "k"); },
          {{M, "none", 0}, {"null", "0", 0}, {"\"\"", "!Format", 0}, {"\"42\"", "42", 0}});
    Check("LoadNullableUInt", [](const Object& r) { return RJUtils::LoadNullableUInt(r, "k"); },
          {{M, "!KeyNotFound", 0}, {"null", "none", 0}, {"\"\"", "!Format", 0}, {"true", "1", 0}});
    Check("TryLoadNullableUInt", [](const Object& r) { return RJUtils::TryLoadNullableUInt(r, "k"); },
          {{M, "none", 0}, {"null", "none", 0}, {"\"\"", "!Format", 0}, {"[]", "!Cast", 0}});
    // The default covers a missing key but not empty text, which raises. Both ends of the 64-bit
    // range are read exactly; 9223372036854775808 is one past the top.
    Check("LoadLong(r,k,9)", [](const Object& r) { return RJUtils::LoadLong(r, "k", std::int64_t(9)); },
          {{M, "9", 0},
           {"null", "0", 0},
           {"\"\"", "!Format", 0},
           {"\"-9223372036854775808\"", "-9223372036854775808", 0},
           {"9223372036854775807", "9223372036854775807", 0},
           {"9223372036854775808", "!Overflow", 0},
           {"1e19", "!Overflow", 0}});
    // The form without a default answers 0 for a missing key instead of raising.
    Check("LoadLong(r,k)", [](const Object& r) { return RJUtils::LoadLong(r, "k"); }, {{M, "0", 0}});
    // The reverse of LoadLong: the default replaces values that cannot be read, such as -1 or
    // empty text, but a missing key raises even though a default was given.
    Check("LoadULong(r,k,7)", [](const Object& r) { return RJUtils::LoadULong(r, "k", 7u); },
          {{"18446744073709551615", "18446744073709551615", 0},
           {"null", "0", 0},
           {"\"\"", "7", 2},
           {"\"abc\"", "7", 2},
           {"-1", "7", 2},
           {M, "!KeyNotFound", 1}});
    // 40000 keeps its low 16 bits and gives 40000 - 65536 = -25536; the form without a default
    // raises for the same value, and rounds 2.5 to 2 instead of 3.
    Check("LoadShort(r,k,9)", [](const Object& r) { return RJUtils::LoadShort(r, "k", std::int16_t(9)); },
          {{"2.5", "3", 0},
           {"-2.5", "-2", 0},
           {"40000", "-25536", 0},
           {"\"\"", "9", 0},
           {"null", "0", 0},
           {M, "9", 0},
           {"\"abc\"", "!Format", 2}});
    Check("LoadShort(r,k)", [](const Object& r) { return RJUtils::LoadShort(r, "k"); },
          {{"2.5", "2", 0}, {"40000", "!Overflow", 0}, {"\"\"", "!Format", 0}, {M, "!KeyNotFound", 0}});
    Check("TryLoadShort", [](const Object& r) { return RJUtils::TryLoadShort(r, "k"); },
          {{M, "none", 0}, {"null", "0", 0}, {"\"-32768\"", "-32768", 0}, {"\"\"", "!Format", 0}});
}

TEST_F(RJUtilsReaders, FloatReaders) {
    // Unreadable values give 0, not the default of 3; the default serves a missing key and empty
    // text. 1e-50 is too small for a float and becomes 0.
    Check("LoadFloat(r,k,3)", [](const Object& r) { return RJUtils::LoadFloat(r, "k", 3.0f); },
          {{"\"abc\"", "0", 2},
           {"\"\"", "3", 0},
           {"null", "0", 0},
           {M, "3", 0},
           {"7", "7", 0},
           {"0.1", "0.1", 0},
           {"\"1,234.5\"", "1234.5", 0},
           {"\" -1.5e2 \"", "-150", 0},
           {"\".5\"", "0.5", 0},
           {"\"1e\"", "0", 2},
           {"\"NaN\"", "0", 2},
           {"\"1e40\"", "0", 2},
           {"\"1e-50\"", "0", 0},
           {"{}", "0", 2}});
    Check("LoadFloat(r,k)", [](const Object& r) { return RJUtils::LoadFloat(r, "k"); },
          {{"2", "2", 0}, {"\"\"", "0", 2}, {"\"x\"", "0", 2}, {M, "!KeyNotFound", 1}});
    // Takes JSON numbers that are not stored as integers: the whole number 5 is a cast error,
    // while 5.0 is read.
    Check("TryLoadFloat", [](const Object& r) { return RJUtils::TryLoadFloat(r, "k"); },
          {{"5", "!Cast", 0},
           {"5.0", "5", 0},
           {"null", "!Cast", 0},
           {"\"\"", "!Cast", 0},
           {"\"5.0\"", "!Cast", 0},
           {M, "none", 0}});
    Check("TryLoadNullableFloat", [](const Object& r) { return RJUtils::TryLoadNullableFloat(r, "k"); },
          {{"\"abc\"", "none", 0},
           {"null", "0", 0},
           {"\"\"", "none", 0},
           {"\"2.5\"", "2.5", 0},
           {M, "none", 0}});
}

// A JSON number beyond the single range read as a float is an overflow, as its text form is:
// no infinity reaches game arithmetic.
TEST_F(RJUtilsReaders, NumbersBeyondTheSingleRangeAreOverflows) {
    // The largest float is about 3.4028235e38. 3.4028234e38 rounds to it and passes, while 1e39
    // counts as unreadable and gives 0 in this reader.
    Check("LoadFloat(r,k,3)", [](const Object& r) { return RJUtils::LoadFloat(r, "k", 3.0f); },
          {{"1e39", "0", 2},
           {"-1e39", "0", 2},
           {"1.7976931348623157e308", "0", 2},
           {"3.4028234e38", "3.4028235e+38", 0},
           {"-3.4028234e38", "-3.4028235e+38", 0}});
    Check("LoadFloat(r,k)", [](const Object& r) { return RJUtils::LoadFloat(r, "k"); }, {{"1e39", "0", 2}});
    Check("TryLoadFloat", [](const Object& r) { return RJUtils::TryLoadFloat(r, "k"); },
          {{"1e39", "!Overflow", 0}, {"-4e38", "!Overflow", 0}});
    Check("TryLoadNullableFloat", [](const Object& r) { return RJUtils::TryLoadNullableFloat(r, "k"); },
          {{"1e39", "none", 0}});
    Check("list element", [](const Object& r) { return RJUtils::LoadList<float>(r, "k").at(0); },
          {{"[1e39]", "!Overflow", 0}, {"[2.5]", "2.5", 0}});
    Check("ParseInvariant",
          [](const Object& r) { return RJUtils::ParseInvariant<float>(r.at("k").as_string()); },
          {{"\"1e39\"", "!Overflow", 0}});
}

// An error quotes a bounded prefix of the offending text, however long the text is.
TEST_F(RJUtilsReaders, ErrorsQuoteABoundedPrefixOfTheText) {
    const std::string huge = "x" + std::string(100'000, '9') + "\xC3\xA9";
    // Puts the two bytes of e acute astride the limit: a cut after kQuotedTextLimit bytes would
    // keep 0xC3 and lose 0xA9, leaving half a character.
    const std::string accented = std::string(RJDetail::kQuotedTextLimit - 1, 'a') + "\xC3\xA9tail";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> fail;
    };
    const std::vector<Case> cases = {
        {"int", [](const std::string& t) { (void)RJUtils::ParseInvariant<int>(t); }},
        {"float", [](const std::string& t) { (void)RJUtils::ParseInvariant<float>(t); }},
        {"bool", [](const std::string& t) { (void)RJUtils::ParseInvariant<bool>(t); }},
        {"int reader",
         [](const std::string& t) {
             Object r{{"k", Engine::Json::Value(t)}};
             (void)RJUtils::LoadInt(r, "k");
         }},
    };
    for (const Case& c : cases) {
        for (const std::string* text : {&huge, &accented}) {
            try {
                Engine::LogCapture quiet;
                c.fail(*text);
                ADD_FAILURE() << c.name << " did not fail";
            } catch (const RJException& e) {
                std::string what = e.what();
                // The extra 100 bytes leave room for the message around the quoted text.
                EXPECT_LT(what.size(), RJDetail::kQuotedTextLimit + 100) << c.name;
                EXPECT_NE(what.find("..."), std::string::npos) << c.name;
                // Never half a character.
                EXPECT_EQ(what.find("\xC3\""), std::string::npos) << c.name;
            }
        }
    }
    // The plus sign turns each lambda into a plain function pointer, giving both one type so that
    // the list can be looped over. These two parsers log the bad text instead of raising, so the
    // bound is checked on the log line.
    for (auto parse : {+[](std::string_view t) { (void)RJUtils::ParseTimeSpan(t, {}); },
                       +[](std::string_view t) { (void)RJUtils::ParseDateTime(t, {}); }}) {
        Engine::LogCapture capture;
        parse(huge);
        ASSERT_FALSE(capture.lines.empty());
        EXPECT_LT(capture.lines[0].message.size(), RJDetail::kQuotedTextLimit + 100);
    }
}

TEST_F(RJUtilsReaders, BoolReaders) {
    // Text counts when it is 1, 0, true or false, trimmed and in upper or lower case. Whole
    // numbers are true unless zero. Other values, such as "yes", 1.0 and null, give the default,
    // as the run with true below confirms.
    Check("LoadBool(r,k,false)", [](const Object& r) { return RJUtils::LoadBool(r, "k", false); },
          {{"\"1\"", "true", 0},
           {"\"0\"", "false", 0},
           {"\" TRUE \"", "true", 0},
           {"\"False\"", "false", 0},
           {"\"yes\"", "false", 0},
           {"1.0", "false", 0},
           {"2", "true", 0},
           {"0", "false", 0},
           {"true", "true", 0},
           {"null", "false", 0},
           {M, "false", 0}});
    Check("LoadBool(r,k,true)", [](const Object& r) { return RJUtils::LoadBool(r, "k", true); },
          {{"\"yes\"", "true", 0},
           {"1.0", "true", 0},
           {"[]", "true", 0},
           {"\"0\"", "false", 0},
           {"null", "true", 0}});
    Check("LoadNullableBool", [](const Object& r) { return RJUtils::LoadNullableBool(r, "k"); },
          {{"true", "true", 0},
           {"null", "none", 0},
           {"\"true\"", "!Cast", 0},
           {"1", "!Cast", 0},
           {M, "!KeyNotFound", 0}});
    // Reads text and nothing else: "TRUE" counts, but a real JSON true gives an empty result, the
    // opposite of LoadNullableBool.
    Check("TryLoadNullableBool", [](const Object& r) { return RJUtils::TryLoadNullableBool(r, "k"); },
          {{"\"TRUE\"", "true", 0},
           {"\"false\"", "false", 0},
           {"true", "none", 0},
           {"\"1\"", "none", 0},
           {"null", "none", 0},
           {M, "none", 0}});
    EXPECT_EQ(RJUtils::TryLoadNullableBool(nullptr, "k"), std::nullopt);
}

TEST_F(RJUtilsReaders, StringReaders) {
    // Empty text is a value and is kept; null and a missing key give the default. Numbers and
    // flags are not turned into text but raise.
    Check("LoadString(r,k,d)", [](const Object& r) { return RJUtils::LoadString(r, "k", "d"); },
          {{"\"x\"", "'x'", 0},
           {"\"\"", "''", 0},
           {"null", "'d'", 0},
           {M, "'d'", 0},
           {"5", "!Cast", 0},
           {"true", "!Cast", 0}});
    Check("LoadString(r,k)", [](const Object& r) { return RJUtils::LoadString(r, "k"); },
          {{"\"x\"", "'x'", 0},
           {"\"\"", "''", 0},
           {"null", "none", 0},
           {M, "!KeyNotFound", 0},
           {"{}", "!Cast", 0}});
    Check("TryLoadString(r,k)", [](const Object& r) { return RJUtils::TryLoadString(r, "k"); },
          {{"\"x\"", "'x'", 0}, {"null", "none", 0}, {M, "none", 0}, {"1.5", "!Cast", 0}});
    struct Case {
        const char* value;
        bool ok;
        std::optional<std::string> output;
    };
    // Null counts as found: the answer is true with an empty output. For a missing key it is false
    // and the old text is cleared as well, whereas the TryLoadInt that fills a target leaves it
    // alone.
    for (const Case& c :
         {Case{"\"x\"", true, "x"}, Case{"null", true, std::nullopt}, Case{M, false, std::nullopt}}) {
        Object r = Rec(c.value);
        std::optional<std::string> out = "old";
        EXPECT_EQ(RJUtils::TryLoadString(r, "k", out), c.ok);
        EXPECT_EQ(out, c.output);
    }
}
