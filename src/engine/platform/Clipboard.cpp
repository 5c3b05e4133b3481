/*
 * Keeps one process-wide string behind a mutex; both accessors lock before touching it, and a read
 * returns a copy taken under that lock.
 */
#include "engine/platform/Clipboard.h"

#include <mutex>
#include <utility>

namespace Engine::Clipboard {
namespace {
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
std::string& Text() {
    static std::string text;
    return text;
}
} // namespace

void SetText(std::string text) {
    std::lock_guard<std::mutex> guard(Lock());
    Text() = std::move(text);
}

std::string GetText() {
    std::lock_guard<std::mutex> guard(Lock());
    return Text();
}
} // namespace Engine::Clipboard
