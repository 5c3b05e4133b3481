// The device's expansion-file service: the folder the app's expansion files live in and the fetch
// of the main one. A desktop host has no expansion storage unless one is set (tools and tests set
// one); its fetch arrives at once unless held back, and a held fetch arrives when delivered.
#pragma once
#include <optional>
#include <string>

namespace Engine::ExpansionFiles {

// The expansion storage folder, or nothing when the device has none.
std::optional<std::string> StoragePath();
void SetStoragePath(std::optional<std::string> folder);
// The main expansion file in a storage folder: "main.<version>.<product>.obb".
std::string MainFilePath(const std::string& folder);
// Asks the service to fetch the main file into the folder.
void FetchMain(const std::string& folder);
int fetchesAsked();
// Holds later fetches back until DeliverHeldFetch writes the file (false: they arrive at once).
void SetHoldFetches(bool hold);
void DeliverHeldFetch();
void Reset();

} // namespace Engine::ExpansionFiles
