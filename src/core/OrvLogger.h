// The game's logger. Created at start-up, it takes over the engine's default logger: ordinary
// lines sent to the general log stop reaching the output, while its own calls go straight to the
// sink the default logger had. Warnings, errors and exceptions of the general log still reach the
// sink, so that data errors and failed conversions are never lost.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <functional>
#include <vector>

#include "engine/util/Format.h"
#include "engine/util/Log.h"

class OrvLoggerConfigFile;

class OrvLogger final : public Engine::ILogHandler {
public:
    static OrvLogger& Instance();

    static void Log(std::string_view channelName, std::string_view message, const Engine::Object* context = nullptr);
    static void LogWarning(std::string_view channelName, std::string_view message,
                           const Engine::Object* context = nullptr);
    // One line with the caller's format and arguments, through the engine's formatter (a bad
    // format from data is logged and leaves the text as it is).
    template <class... A>
    static void LogFormat(std::string_view channelName, std::string_view format, const A&... args) {
        Log(channelName, Engine::Format(format, args...));
    }
    template <class... A>
    static void LogFormat(std::string_view channelName, const Engine::Object* context,
                          std::string_view format, const A&... args) {
        Log(channelName, Engine::Format(format, args...), context);
    }
    template <class... A>
    static void LogWarningFormat(std::string_view channelName, std::string_view format, const A&... args) {
        LogWarning(channelName, Engine::Format(format, args...));
    }
    template <class... A>
    static void LogWarningFormat(std::string_view channelName, const Engine::Object* context,
                                 std::string_view format, const A&... args) {
        LogWarning(channelName, Engine::Format(format, args...), context);
    }
    // The handler operations, reached through the engine's default logger.
    void LogFormat(Engine::LogType type, const Engine::Object* context, std::string_view message) override;
    void LogException(const std::exception& exception, const Engine::Object* context) override;

    bool IsChannelNameFiltered(std::string_view channelName) const {
        (void)channelName;
        return false;
    }
    // Fails with a missing-object error when no configuration file is attached.
    void ReloadConfigFile();

    Engine::ILogHandler* defaultLogHandler = nullptr;
    std::shared_ptr<OrvLoggerConfigFile> configFile;

    // Tests start from the engine's own logger again.
    static void ResetForTests();

private:
    OrvLogger();
};

struct OrvLoggerConfig {
    std::optional<std::string> channelFilter;
};

// A small JSON file {"channelFilter": "a, b, c"} naming log channels. Nothing attaches one to the
// logger, so channel names have no effect on output.
class OrvLoggerConfigFile {
public:
    static constexpr const char* JSON_PATH = "logger_config.json";

    explicit OrvLoggerConfigFile(std::string path);

    // Reads and parses the file; any failure leaves an empty configuration, silently.
    void Load();
    void UpdateChannelFilters();
    const std::optional<std::vector<std::string>>& channelFilters() const { return _ChannelFilters; }
    const std::optional<std::string>& channelFilterStr() const { return config.channelFilter; }
    // Stores a changed text, re-parses it and writes the file at once; an equal text changes
    // nothing. A failed write raises the file system's error.
    void SetChannelFilterStr(std::optional<std::string> value);
    // Stores the raw text only.
    void SetChannelFilter(std::optional<std::string> value) { config.channelFilter = std::move(value); }
    void Save();

    std::string path;
    OrvLoggerConfig config;

private:
    std::optional<std::vector<std::string>> _ChannelFilters;
};

// A channel for critical messages: each goes with the current stack trace and its type to the
// subscribers of critcalMessageRecieved. Subscribing is safe from any thread.
class OrvDebug {
public:
    enum class CriticalLogType { CriticalLog = 0, CriticalWarning = 1, CriticalError = 2, CriticalException = 3 };
    using CriticalLogCallback =
        std::function<void(const std::string& condition, const std::string& stackTrace, CriticalLogType type)>;

    static std::uint64_t AddCriticalMessageRecieved(CriticalLogCallback callback);
    static void RemoveCriticalMessageRecieved(std::uint64_t token);

    static void LogCritical(const std::string& message);
    static void LogCriticalWarning(const std::string& message);
    static void LogCriticalError(const std::string& message);
    static void LogCriticalException(const std::exception& error);

    static std::string CaptureStackTrace();

private:
    static void OnCriticalLog(const std::string& condition, const std::string& stackTrace, CriticalLogType type);
};
