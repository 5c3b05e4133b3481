// The key-value settings store of the device: one JSON file in the persistent data folder,
// written atomically (temporary file, then rename) whenever a value changes, readable only by the
// user. Values keep their type; reading a key as another type answers the default.
#pragma once
#include <string>
#include <string_view>

namespace Engine {

namespace SettingsStore {
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
// Writes now if anything is unsaved (a failed write is retried on the next change).
void Save();
// Forgets what is loaded; the next access reads the file under the current persistent folder.
void Reload();
// The file the store uses.
std::string FilePath();
} // namespace SettingsStore

} // namespace Engine
