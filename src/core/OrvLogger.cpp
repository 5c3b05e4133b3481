#include "core/OrvLogger.h"

#include <atomic>
#include <execinfo.h>
#include <stdexcept>

#include "engine/objects/Object.h"

namespace {
std::unique_ptr<OrvLogger> gLogger;
} // namespace

OrvLogger::OrvLogger() {
    auto& logger = Engine::Debug::defaultLogger();
    defaultLogHandler = logger.logHandler;
    logger.logHandler = this;
}

OrvLogger& OrvLogger::Instance() {
    if (!gLogger) {
        gLogger.reset(new OrvLogger());
    }
    return *gLogger;
}

void OrvLogger::ResetForTests() {
    auto& logger = Engine::Debug::defaultLogger();
    if (gLogger && logger.logHandler == gLogger.get()) {
        logger.logHandler = gLogger->defaultLogHandler;
    }
    logger.logEnabled = true;
    gLogger.reset();
}

void OrvLogger::Log(std::string_view, std::string_view message, const Engine::Object* context) {
    if (auto* sink = Instance().defaultLogHandler) {
        sink->LogFormat(Engine::LogType::Log, context, message);
    }
}

void OrvLogger::LogWarning(std::string_view, std::string_view message, const Engine::Object* context) {
    if (auto* sink = Instance().defaultLogHandler) {
        sink->LogFormat(Engine::LogType::Warning, context, message);
    }
}

void OrvLogger::LogFormat(Engine::LogType type, const Engine::Object* context, std::string_view message) {
    // Ordinary general-log lines are silenced; anything that reports a failure passes.
    if (type == Engine::LogType::Log || !defaultLogHandler) {
        return;
    }
    defaultLogHandler->LogFormat(type, context, message);
}

void OrvLogger::LogException(const std::exception& exception, const Engine::Object* context) {
    if (defaultLogHandler) {
        defaultLogHandler->LogException(exception, context);
    }
}

void OrvLogger::ReloadConfigFile() {
    if (!configFile) {
        throw std::runtime_error("Object reference not set to an instance of an object");
    }
    configFile->Load();
}

// --- OrvDebug ---------------------------------------------------------------------------------------

namespace {
struct CriticalSubscriber {
    std::uint64_t token;
    OrvDebug::CriticalLogCallback callback;
};
using SubscriberList = std::vector<CriticalSubscriber>;
std::atomic<std::shared_ptr<const SubscriberList>> gSubscribers{std::make_shared<const SubscriberList>()};
std::atomic<std::uint64_t> gNextToken{1};
} // namespace

std::uint64_t OrvDebug::AddCriticalMessageRecieved(CriticalLogCallback callback) {
    std::uint64_t token = gNextToken++;
    auto current = gSubscribers.load();
    for (;;) {
        auto next = std::make_shared<SubscriberList>(*current);
        next->push_back({token, callback});
        if (gSubscribers.compare_exchange_weak(current, std::shared_ptr<const SubscriberList>(next))) {
            return token;
        }
    }
}

void OrvDebug::RemoveCriticalMessageRecieved(std::uint64_t token) {
    auto current = gSubscribers.load();
    for (;;) {
        auto next = std::make_shared<SubscriberList>(*current);
        std::erase_if(*next, [token](const CriticalSubscriber& s) { return s.token == token; });
        if (gSubscribers.compare_exchange_weak(current, std::shared_ptr<const SubscriberList>(next))) {
            return;
        }
    }
}

std::string OrvDebug::CaptureStackTrace() {
    void* frames[64];
    int n = ::backtrace(frames, 64);
    char** symbols = ::backtrace_symbols(frames, n);
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += symbols ? symbols[i] : "?";
        out += '\n';
    }
    std::free(symbols);
    return out;
}

void OrvDebug::OnCriticalLog(const std::string& condition, const std::string& stackTrace, CriticalLogType type) {
    auto subscribers = gSubscribers.load();
    for (const auto& s : *subscribers) {
        s.callback(condition, stackTrace, type);
    }
}

void OrvDebug::LogCritical(const std::string& message) {
    OnCriticalLog(message, CaptureStackTrace(), CriticalLogType::CriticalLog);
}
void OrvDebug::LogCriticalWarning(const std::string& message) {
    OnCriticalLog(message, CaptureStackTrace(), CriticalLogType::CriticalWarning);
}
void OrvDebug::LogCriticalError(const std::string& message) {
    OnCriticalLog(message, CaptureStackTrace(), CriticalLogType::CriticalError);
}
void OrvDebug::LogCriticalException(const std::exception& error) {
    // The full text: the error's type and its message.
    std::string condition = Engine::TypeFullName(typeid(error)) + ": " + error.what();
    OnCriticalLog(condition, CaptureStackTrace(), CriticalLogType::CriticalException);
}
