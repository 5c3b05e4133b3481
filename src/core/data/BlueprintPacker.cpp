/*
 * Gathers a folder's table files as named entries and hands them to the zip writer, which fills a
 * file or a byte vector from the same collecting step.
 */
#include "core/data/BlueprintPacker.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/platform/Files.h"

namespace OrvCore::BlueprintPacker {

Engine::Zip::Entries Collect(const std::string& folder) {
    std::error_code ec;
    std::vector<std::string> names;
    // With ec given, a folder that cannot be opened yields an empty range, so the check after the
    // loop tells failure from a folder without tables.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            names.push_back(entry.path().filename().string());
        }
    }
    if (ec) {
        throw Engine::Files::IoError("cannot list " + folder + ": " + ec.message());
    }
    // Directory iteration has no fixed order; sorting makes the entry order repeatable.
    std::sort(names.begin(), names.end());
    Engine::Zip::Entries entries;
    entries.reserve(names.size());
    for (const std::string& name : names) {
        entries.emplace_back("blueprints/" + name, Engine::Files::ReadAllText(folder + "/" + name));
    }
    return entries;
}

void Pack(const std::string& folder, const std::string& zipPath) {
    Engine::Zip::Write(zipPath, Collect(folder));
}

std::vector<std::uint8_t> PackToBytes(const std::string& folder) {
    return Engine::Zip::WriteToBytes(Collect(folder));
}

} // namespace OrvCore::BlueprintPacker
