// Turns a parsed JSON record into colour-marked text for the log console (developer aid).
#pragma once
#include <string>

#include "engine/util/JsonFwd.h"

class DebugTVW {
public:
    // Writes "Debug Log Dictionary" and the printed record as one error-level log entry.
    static void LogDict(const Engine::Json::Object& dictionary);
    // One line per key, in the record's order, without indentation: nested records take
    // nestedKeyPrefix for their keys, lists print their items between braces.
    static std::string PrintDict(const Engine::Json::Object& dictionary, const std::string& keyPrefix,
                                 const std::string& valPrefix, const std::string& nestedKeyPrefix);
};
