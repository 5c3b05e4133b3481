// The helpers of the record reader tests: a one-key record, the observed answer and log lines of
// one read, and a table of cases for one reader.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "engine/util/Log.h"

namespace RJUtilsReadersTesting {

using namespace OrvCore;
using Engine::Json::Object;

// The record {"k": value}, or {} for a missing key (value null).
inline Object Rec(const char* value) {
    if (!value) {
        return Object();
    }
    return Engine::Json::Parse(std::string("{\"k\":") + value + "}").as_object();
}

struct Outcome {
    std::string result; // the value's text, or "!" and the error's kind
    std::vector<std::string> logs;
};

inline std::string Text(int v) {
    return std::to_string(v);
}
inline std::string Text(std::int64_t v) {
    return std::to_string(v);
}
inline std::string Text(std::uint32_t v) {
    return std::to_string(v);
}
inline std::string Text(std::uint64_t v) {
    return std::to_string(v);
}
inline std::string Text(std::int16_t v) {
    return std::to_string(v);
}
inline std::string Text(bool v) {
    return v ? "true" : "false";
}
inline std::string Text(float v) {
    return Engine::Json::FloatText(v);
}
inline std::string Text(const std::string& v) {
    return "'" + v + "'";
}
template <class T> std::string Text(const std::optional<T>& v) {
    return v ? Text(*v) : "none";
}

// Runs a read, recording its answer or raised error and every log line ("W:" warning, "E:" error).
template <class F> Outcome Observe(F read) {
    Engine::LogCapture capture;
    Outcome o;
    try {
        o.result = Text(read());
    } catch (const KeyNotFoundException&) {
        o.result = "!KeyNotFound";
    } catch (const InvalidCastException&) {
        o.result = "!Cast";
    } catch (const FormatException&) {
        o.result = "!Format";
    } catch (const OverflowException&) {
        o.result = "!Overflow";
    } catch (const ArgumentException&) {
        o.result = "!Argument";
    } catch (const RJException&) {
        o.result = "!RJ";
    }
    for (const auto& line : capture.lines) {
        const char* level = line.type == Engine::LogType::Warning ? "W:"
                            : line.type == Engine::LogType::Error ? "E:"
                                                                  : "L:";
        o.logs.push_back(level + line.message);
    }
    return o;
}

struct Case {
    const char* value; // JSON text of the value at "k"; null for a missing key
    const char* expected;
    int logLines;
};

// Each case's answer and number of log lines for one reader.
template <class Reader> void Check(const char* name, Reader reader, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        Object r = Rec(c.value);
        Outcome o = Observe([&] { return reader(r); });
        EXPECT_EQ(o.result, c.expected) << name << " of " << (c.value ? c.value : "(missing)");
        EXPECT_EQ(static_cast<int>(o.logs.size()), c.logLines)
            << name << " of " << (c.value ? c.value : "(missing)") << ": "
            << ::testing::PrintToString(o.logs);
    }
}

inline constexpr const char* M = nullptr; // a missing key

class RJUtilsReaders : public ::testing::Test {
protected:
    void SetUp() override { RJUtils::ResetForTests(); }
    void TearDown() override { RJUtils::ResetForTests(); }
};

} // namespace RJUtilsReadersTesting
