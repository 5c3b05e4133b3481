/*
 * Writes each logged line to stdout when echo is on, then passes it to the listeners of one shared
 * event.
 */
#include "engine/util/Journey.h"

#include <cstdio>
#include <mutex>

namespace Engine::Journey {

namespace {
bool gEcho = false;
std::mutex gMutex;
} // namespace

Event<const std::string&>& lineLogged() {
    static Event<const std::string&> event;
    return event;
}

void SetEcho(bool echo) { gEcho = echo; }

void Log(std::string_view line) {
    std::string text(line);
    if (gEcho) {
        std::lock_guard lock(gMutex);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // Outside gMutex's scope, so a listener that logs does not deadlock on it.
    lineLogged().Invoke(text);
}

} // namespace Engine::Journey
