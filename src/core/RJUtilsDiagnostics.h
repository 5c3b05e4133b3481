// Records, lists and values printed for the log, and the log shorthands. Part of RJUtils
// (RJUtils.h).
#pragma once
#include <string>
#include <string_view>

#include "core/RecordRef.h"
#include "engine/util/Format.h"
#include "engine/util/JsonFwd.h"
#include "engine/util/Log.h"

namespace OrvCore {

// Offers static helpers that print JSON data as readable text and forward messages to the engine
// log at its three levels. Records and lists may be null and then print as "null". The print
// methods that take a lead call one another recursively, while the Debug variants start them with
// an empty indent under a heading.
class RJDiagnosticUtils {
public:
    // ---- diagnostics ----------------------------------------------------------------------------
    static std::string DebugDictToString(RecordRef d);
    static std::string DebugListToString(const Engine::Json::Array* l);
    static void DebugDict(RecordRef d);
    static std::string PrintDict(RecordRef d, std::string_view lead);
    static std::string PrintList(const Engine::Json::Array* l, std::string_view lead);
    static std::string PrintGenericValue(const Engine::Json::Value* v, std::string_view lead);
    static void DebugLog(std::string_view message) { Engine::Debug::Log(message); }
    static void WarningLog(std::string_view message) { Engine::Debug::LogWarning(message); }
    static void ErrorLog(std::string_view message) { Engine::Debug::LogError(message); }
    // The text is built before the log call, so the formatting cost is paid whether or not the
    // message is kept.
    template <class... A> static void LogFormat(std::string_view format, const A&... args) {
        Engine::Debug::Log(Engine::Format(format, args...));
    }
    template <class... A> static void LogWarningFormat(std::string_view format, const A&... args) {
        Engine::Debug::LogWarning(Engine::Format(format, args...));
    }
};

} // namespace OrvCore
