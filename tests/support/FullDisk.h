// A stand-in full disk for the life of the object: every write of the engine's file layer whose
// path the test picks stores at most `room` bytes and fails, as on a device whose storage is full.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Files.h"

namespace Testing {

class FullDisk {
public:
    explicit FullDisk(std::function<bool(const std::string& path)> full, std::uint64_t room = 0) {
        Engine::Files::SetRoomForWritesForTesting(
            [full = std::move(full), room](const std::string& path) -> std::optional<std::uint64_t> {
                return full(path) ? std::optional<std::uint64_t>(room) : std::nullopt;
            });
    }
    ~FullDisk() { Engine::Files::SetRoomForWritesForTesting({}); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // The disk is full for every path that contains the text.
    static std::function<bool(const std::string&)> For(std::string text) {
        return [text = std::move(text)](const std::string& path) {
            return path.find(text) != std::string::npos;
        };
    }
};

} // namespace Testing
