/*
 * Pins the exact text that ToString, Format and TryFormat produce, and the input the two invariant
 * number parsers accept. Single values run through ToString in tables; the composite tests put
 * such specs inside numbered placeholders. On a bad format string Format returns it unchanged and
 * logs a warning, while TryFormat returns false, logs nothing and leaves its output alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/util/Format.h"
#include "engine/util/Log.h"

using Engine::Format;
using Engine::ToString;

TEST(Format, StandardNumberFormats) {
    struct Case {
        Engine::FormatArg value;
        const char* fmtSpec;
        const char* expected;
    };
    // The C++ type of a value matters: -1 is an int, so X shows its 32-bit pattern FFFFFFFF. D
    // counts digits without the sign, so -7 with D3 gives -007; -0.001 with F2 loses its sign once
    // it rounds to zero.
    const Case cases[] = {
        {1050, "N0", "1,050"},
        {2147483647, "N0", "2,147,483,647"},
        {-1234567, "N0", "-1,234,567"},
        {0, "N0", "0"},
        {1234.5, "N", "1,234.50"},
        {1.005f, "F2", "1.01"}, // rounds the shortest decimal form, half away from zero
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {-0.001, "F2", "0.00"},
        {0.5f, "F16", "0.5000000000000000"},
        {0.1f, "F3", "0.100"},
        {7, "D2", "07"},
        {-7, "D3", "-007"},
        {123, "D2", "123"},
        {255, "X2", "FF"},
        {10, "x4", "000a"},
        {-1, "X", "FFFFFFFF"},
        {0.5, "P0", "50 %"},
        {0.1234, "P1", "12.3 %"},
        {1.5f, "", "1.5"},
        {0.1f, "", "0.1"},
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {0.00001, "", "1E-05"},
        {1234.5678, "G3", "1.23E+03"},
        {true, "", "True"},
        {"text", "N0", "text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(c.value, c.fmtSpec), c.expected) << "fmtSpec " << c.fmtSpec;
    }
}

TEST(Format, CustomPatterns) {
    struct Case {
        double value;
        const char* fmtSpec;
        const char* expected;
    };
    // A 0 forces a digit and a # drops an insignificant one, so 0 under #### gives no text at all.
    // Semicolons split positive, negative and zero sections; a negative section supplies its own
    // sign, hence (4) for -4.
    const Case cases[] = {
        {5, "00", "05"},
        {123, "00", "123"},
        {0, "#0", "0"},
        {3.14159, "##.###", "3.142"},
        {0.5, "##.###", ".5"},
        {3, "##.###", "3"},
        {3.1, "##.000", "3.100"},
        {0.25, "0.000", "0.250"},
        {1234567, "#,##0", "1,234,567"},
        {0, "####", ""},
        {-4.5, "0.0", "-4.5"},
        {-4, "0;(0)", "(4)"},
        {0, "0;(0);zero", "zero"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(c.value, c.fmtSpec), c.expected) << "fmtSpec " << c.fmtSpec << " value " << c.value;
    }
}

TEST(Format, CompositePlaceholders) {
    EXPECT_EQ(Format("{0}/{1}", 3, 10), "3/10");
    EXPECT_EQ(Format("{1:D2}:{0:D2}", 5, 7), "07:05");
    EXPECT_EQ(Format("+{0:n0} {1}", 12500, "hp"), "+12,500 hp");
    // The width pads the finished text: 42 gets three spaces in front, and 0, empty under ####,
    // becomes five.
    EXPECT_EQ(Format("[{0,5:####}]", 42), "[   42]");
    EXPECT_EQ(Format("[{0,5:####}]", 0), "[     ]");
    EXPECT_EQ(Format("[{0,-4}]", "ab"), "[ab  ]");
    EXPECT_EQ(Format("{{literal}} {0}", 1), "{literal} 1");
    EXPECT_EQ(Format("{0} {0}", std::string("x")), "x x");
}

TEST(Format, BadFormatStringsAreLoggedAndLeftAsTheyAre) {
    Engine::LogCapture capture;
    // In order: index past the one argument, unclosed brace, stray brace, index that is no number,
    // D on a fraction, unknown letter.
    const char* bad[] = {"{1}", "{0", "x}", "{a}", "{0:D2}", "{0:Q}"};
    for (const char* f : bad) {
        capture.Clear();
        EXPECT_EQ(Format(f, 1.5), f);
        EXPECT_EQ(capture.Count(Engine::LogType::Warning), 1) << f;
    }
}

TEST(Format, TryFormatReportsABadFormatWithoutLoggingAndKeepsTheOutput) {
    Engine::LogCapture capture;
    const char* bad[] = {"{1}", "{0", "x}", "{a}", "{0:D2}", "{0:Q}", "{0,x}"};
    for (const char* f : bad) {
        std::string out = "kept";
        EXPECT_FALSE(Engine::TryFormat(f, out, 1.5)) << f;
        EXPECT_EQ(out, "kept") << f;
    }
    // The capture isn't cleared inside the loop, so this zero covers all seven strings.
    EXPECT_EQ(capture.Count(Engine::LogType::Warning), 0);
    std::string out = "old";
    EXPECT_TRUE(Engine::TryFormat("{0} of {1:N0}", out, 3, 12500));
    EXPECT_EQ(out, "3 of 12,500");
    EXPECT_TRUE(Engine::TryFormat("plain {{}}", out));
    EXPECT_EQ(out, "plain {}");
}

TEST(Format, InvariantParsing) {
    int i = 0;
    EXPECT_TRUE(Engine::TryParseInt(" -42 ", i));
    EXPECT_EQ(i, -42);
    EXPECT_TRUE(Engine::TryParseInt("+7", i));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(Engine::TryParseInt("-2147483648", i));
    EXPECT_EQ(i, -2147483648);
    // 2147483648 is one past the largest int and must fail instead of wrapping round.
    for (const char* s : {"12x", "", " ", "2147483648", "1.0", "--1", "0x10"}) {
        EXPECT_FALSE(Engine::TryParseInt(s, i)) << s;
    }
    float f = 0;
    EXPECT_TRUE(Engine::TryParseFloat("1.5", f));
    // Exact comparison works here since 1.5, 1234.5, -2000 and 0.5 have exact binary forms.
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(Engine::TryParseFloat("1,234.5", f));
    EXPECT_EQ(f, 1234.5f);
    EXPECT_TRUE(Engine::TryParseFloat("-2e3", f));
    EXPECT_EQ(f, -2000.0f);
    EXPECT_TRUE(Engine::TryParseFloat(".5", f));
    EXPECT_EQ(f, 0.5f);
    for (const char* s : {"1,5.0e", "abc", "inf", "", "1.5x", "e5"}) {
        EXPECT_FALSE(Engine::TryParseFloat(s, f)) << s;
    }
}
