// Text resources packed with the app, by resource path ("Languages/EN_General"): texts
// registered in code, else files under the resource folder (the path as is, or with ".xml",
// ".json" or ".txt" added).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::TextAssets {

// No folder until set: only registered texts exist. The client sets its data set's resources
// folder (data/resources) at start-up.
void SetFolder(const std::string& folder);
const std::string& Folder();

void Register(const std::string& path, std::string text);
void Unregister(const std::string& path);
// Forgets every registered text (tests).
void UnregisterAll();

// The registered text, else the file's text, else none.
std::optional<std::string> Load(std::string_view path);
bool Exists(std::string_view path);
// The resource paths directly in a resource folder ("Languages"): registered texts and files, each
// file under its name and, for the extensions Load adds, under its name without it. Sorted, from
// one listing of the folder, for callers that would otherwise ask Exists for many paths.
std::vector<std::string> List(std::string_view folder);

} // namespace Engine::TextAssets
