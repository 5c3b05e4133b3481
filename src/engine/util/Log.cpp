/*
 * Turns log calls into text lines and passes them on to registered listeners. A call on a logger
 * first goes to its current handler, which by default writes to stderr or a chosen file. If that
 * logger is the shared default one, the listeners are told afterwards. A capture object can take
 * the handler's place for its lifetime and collect the messages instead. The output file and the
 * listener list are shared by all threads, each behind its own mutex.
 */
#include "engine/util/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/util/LogListeners.h"

namespace Engine {

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    // Reached only by a value outside the enum: LogType(9) is named "Log".
    return "Log";
}

namespace {
std::mutex gLogMutex;
FILE* gLogFile = nullptr;

// The lock covers both the choice of the stream and the write, so SetLogFile cannot close the file
// in the middle of a line. The views need not end in a zero byte, hence the explicit lengths.
void WriteLine(std::string_view level, std::string_view message, const Object* context) {
    std::lock_guard lock(gLogMutex);
    FILE* out = gLogFile ? gLogFile : stderr;
    if (context) {
        std::fprintf(out, "[%.*s] %.*s (%s)\n", int(level.size()), level.data(), int(message.size()),
                     message.data(), context->name.c_str());
    } else {
        std::fprintf(out, "[%.*s] %.*s\n", int(level.size()), level.data(), int(message.size()), message.data());
    }
    std::fflush(out);
}
std::mutex gListenerMutex;
std::vector<std::pair<std::uint64_t, Debug::LogMessageListener>> gListeners;
std::uint64_t gLastListenerToken = 0;
// Set per thread while listeners run: a message logged from inside a listener still reaches the
// handler but is not passed to listeners again, which would recurse without end.
thread_local bool gTellingListeners = false;

void TellListeners(LogType type, std::string_view message) {
    if (gTellingListeners) {
        return;
    }
    // Listeners are called from a copy, with the mutex released, so one may add or remove
    // listeners without deadlock. A listener removed meanwhile by another thread can therefore
    // still get this message.
    std::vector<std::pair<std::uint64_t, Debug::LogMessageListener>> listeners;
    {
        std::lock_guard lock(gListenerMutex);
        if (gListeners.empty()) {
            return;
        }
        listeners = gListeners;
    }
    gTellingListeners = true;
    const std::string condition(message);
    const std::string stackTrace;
    for (const auto& [token, listener] : listeners) {
        listener(condition, stackTrace, type);
    }
    gTellingListeners = false;
}
} // namespace

void StderrLogHandler::LogFormat(LogType type, const Object* context, std::string_view message) {
    WriteLine(LogTypeName(type), message, context);
}

void StderrLogHandler::LogException(const std::exception& exception, const Object* context) {
    WriteLine("Exception", exception.what(), context);
}

void Logger::Log(LogType type, std::string_view message, const Object* context) {
    if (!logEnabled || !logHandler) {
        return;
    }
    logHandler->LogFormat(type, context, message);
    // Compared by address: other Logger objects write through their handler only. Listeners hear
    // the message whichever handler is installed.
    if (this == &Debug::defaultLogger()) {
        TellListeners(type, message);
    }
}

void Logger::LogException(const std::exception& exception, const Object* context) {
    if (!logEnabled || !logHandler) {
        return;
    }
    logHandler->LogException(exception, context);
    if (this == &Debug::defaultLogger()) {
        TellListeners(LogType::Exception, exception.what());
    }
}

namespace Debug {
ILogHandler& DefaultHandler() {
    static StderrLogHandler handler;
    return handler;
}

Logger& defaultLogger() {
    static Logger logger{&DefaultHandler(), true};
    return logger;
}

void Log(std::string_view message, const Object* context) { defaultLogger().Log(LogType::Log, message, context); }
void LogWarning(std::string_view message, const Object* context) {
    defaultLogger().Log(LogType::Warning, message, context);
}
void LogError(std::string_view message, const Object* context) {
    defaultLogger().Log(LogType::Error, message, context);
}
void LogException(const std::exception& exception, const Object* context) {
    defaultLogger().LogException(exception, context);
}

void SetLogFile(const std::string& path) {
    std::lock_guard lock(gLogMutex);
    if (gLogFile) {
        std::fclose(gLogFile);
        gLogFile = nullptr;
    }
    if (!path.empty()) {
        // If the file cannot be opened the pointer stays null, and lines go to stderr.
        gLogFile = std::fopen(path.c_str(), "a");
    }
}

std::uint64_t AddLogMessageListener(LogMessageListener listener) {
    std::lock_guard lock(gListenerMutex);
    // Tokens start at 1 and are not reused after a removal: add, add, remove 1, add gives 1, 2, 3.
    gListeners.emplace_back(++gLastListenerToken, std::move(listener));
    return gLastListenerToken;
}

void RemoveLogMessageListener(std::uint64_t token) {
    std::lock_guard lock(gListenerMutex);
    std::erase_if(gListeners, [token](const auto& entry) { return entry.first == token; });
}

std::size_t LogMessageListenerCount() {
    std::lock_guard lock(gListenerMutex);
    return gListeners.size();
}
} // namespace Debug

// Captures nest, but must end in reverse order, since each puts back the handler it found.
LogCapture::LogCapture() {
    auto& logger = Debug::defaultLogger();
    previous_ = logger.logHandler;
    previousEnabled_ = logger.logEnabled;
    logger.logHandler = this;
    logger.logEnabled = true;
}

LogCapture::~LogCapture() {
    auto& logger = Debug::defaultLogger();
    logger.logHandler = previous_;
    logger.logEnabled = previousEnabled_;
}

void LogCapture::LogFormat(LogType type, const Object*, std::string_view message) {
    lines.push_back({type, std::string(message)});
}

void LogCapture::LogException(const std::exception& exception, const Object*) {
    lines.push_back({LogType::Exception, exception.what()});
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines) {
        if (line.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (const auto& line : lines) {
        n += line.type == type;
    }
    return n;
}

namespace detail {
// Rethrowing is how the stored exception's type is recovered; error must not be null. The result
// is logged as Error, so Count(LogType::Exception) does not include it.
void ReportListenerException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in an event listener: ") + e.what());
    } catch (...) {
        Debug::LogError("Unknown exception in an event listener");
    }
}
} // namespace detail

} // namespace Engine
