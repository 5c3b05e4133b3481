#include <gtest/gtest.h>

#include "core/devtools/DebugTVW.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {
const std::string kKey = "<color=#88daff>", kVal = "<color=orange>", kNested = "<color=#93e9be>",
                  kEnd = "</color>";

std::string Print(const char* json) {
    return DebugTVW::PrintDict(Engine::Json::Parse(json).as_object(), kKey, kVal, kNested);
}
} // namespace

TEST(DebugTVW, PrintsKeysValuesListsAndNestedRecords) {
    EXPECT_EQ(Print(R"({"a": 1})"), "\n" + kKey + "a" + kEnd + ": " + kVal + "1" + kEnd);
    EXPECT_EQ(Print(R"({"l": []})"),
              "\n" + kKey + "l" + kEnd + ": " + kVal + "{" + kEnd + "\n" + kVal + "}" + kEnd);
    EXPECT_EQ(Print(R"({"l": [2, "x"]})"), "\n" + kKey + "l" + kEnd + ": " + kVal + "{" + kEnd + "\n" + kVal +
                                               "2" + kEnd + "\n" + kVal + "x" + kEnd + "\n" + kVal + "}" +
                                               kEnd);
    EXPECT_EQ(Print(R"({"o": {"k": true}, "z": null})"), "\n" + kKey + "o" + kEnd + ": " + "\n" + kNested +
                                                             "k" + kEnd + ": " + kVal + "True" + kEnd + "\n" +
                                                             kKey + "z" + kEnd + ": " + kVal + "null" + kEnd);
    EXPECT_EQ(Print("{}"), "");
}

TEST(DebugTVW, LogDictWritesOneErrorEntry) {
    Engine::LogCapture capture;
    DebugTVW::LogDict(Engine::Json::Parse(R"({"a": 1})").as_object());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].type, Engine::LogType::Error);
    EXPECT_EQ(capture.lines[0].message,
              kKey + "Debug Log Dictionary" + kEnd + "\n" + kKey + "a" + kEnd + ": " + kVal + "1" + kEnd);
}
