// Packs a folder of table files into the blueprint zip the session reads: each "*.json" file
// directly in the folder becomes the entry "blueprints/<file name>" (the folder name in lower
// case, as the session looks entries up).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Zip.h"

namespace OrvCore::BlueprintPacker {

// The entries for the folder's table files, in file-name order. Raises Engine::Files::IoError
// when the folder cannot be read.
Engine::Zip::Entries Collect(const std::string& folder);
// Writes the zip, replacing zipPath.
void Pack(const std::string& folder, const std::string& zipPath);
std::vector<std::uint8_t> PackToBytes(const std::string& folder);

} // namespace OrvCore::BlueprintPacker
