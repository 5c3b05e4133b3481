/*
 * Imitates the expansion-file service with one shared State: a fetch is counted, then either
 * writes an empty main file at once or, while held, leaves its folder for DeliverHeldFetch to
 * write later.
 */
#include "engine/platform/ExpansionFiles.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/platform/Application.h"

namespace Engine::ExpansionFiles {

namespace {
struct State {
    std::optional<std::string> storage;
    bool hold = false;
    std::optional<std::string> heldFolder;
    int asked = 0;
};
State& state() {
    static State s;
    return s;
}
void WriteMain(const std::string& folder) {
    std::error_code ec;
    // A failure here is not reported; it shows as the main file not being there.
    std::filesystem::create_directories(folder, ec);
    std::ofstream(MainFilePath(folder), std::ios::binary).flush();
}
} // namespace

std::optional<std::string> StoragePath() {
    return state().storage;
}
void SetStoragePath(std::optional<std::string> folder) {
    state().storage = std::move(folder);
}

std::string MainFilePath(const std::string& folder) {
    return (std::filesystem::path(folder) /
            ("main." + Application::version() + "." + Application::productName() + ".obb"))
        .string();
}

void FetchMain(const std::string& folder) {
    ++state().asked;
    if (state().hold) {
        // There is room for one held folder, so a second held fetch replaces the first.
        state().heldFolder = folder;
        return;
    }
    WriteMain(folder);
}

int fetchesAsked() {
    return state().asked;
}
void SetHoldFetches(bool hold) {
    // Lifting the hold does not deliver a fetch that is already held.
    state().hold = hold;
}

void DeliverHeldFetch() {
    // The exchange empties the slot, so a second delivery writes nothing.
    if (auto folder = std::exchange(state().heldFolder, std::nullopt)) {
        WriteMain(*folder);
    }
}

void Reset() {
    state() = State{};
}

} // namespace Engine::ExpansionFiles
