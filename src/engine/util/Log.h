// The engine's default logger: a replaceable handler and an on/off switch, as the game's own
// logger expects to take over. Messages reach the handler already formatted.
#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

class ILogHandler {
public:
    virtual ~ILogHandler() = default;
    virtual void LogFormat(LogType type, const Object* context, std::string_view message) = 0;
    virtual void LogException(const std::exception& exception, const Object* context) = 0;
};

// Writes every line to stderr, or to the file set with SetLogFile.
class StderrLogHandler final : public ILogHandler {
public:
    void LogFormat(LogType type, const Object* context, std::string_view message) override;
    void LogException(const std::exception& exception, const Object* context) override;
};

class Logger {
public:
    ILogHandler* logHandler = nullptr;
    bool logEnabled = true;

    void Log(LogType type, std::string_view message, const Object* context = nullptr);
    void LogException(const std::exception& exception, const Object* context = nullptr);
};

// The static entry points code uses for the general log.
namespace Debug {
Logger& defaultLogger();
ILogHandler& DefaultHandler();
void Log(std::string_view message, const Object* context = nullptr);
void LogWarning(std::string_view message, const Object* context = nullptr);
void LogError(std::string_view message, const Object* context = nullptr);
void LogException(const std::exception& exception, const Object* context = nullptr);
// Detailed log destination for the default handler: empty for stderr.
void SetLogFile(const std::string& path);
} // namespace Debug

// Captures what reaches the default logger for the lifetime of the object (tests).
class LogCapture final : public ILogHandler {
public:
    struct Line {
        LogType type;
        std::string message;
    };
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void LogFormat(LogType type, const Object* context, std::string_view message) override;
    void LogException(const std::exception& exception, const Object* context) override;

    std::vector<Line> lines;
    bool Contains(std::string_view text) const;
    int Count(LogType type) const;
    void Clear() { lines.clear(); }

private:
    ILogHandler* previous_;
    bool previousEnabled_;
};

} // namespace Engine
