// The key-value settings store of the device: one JSON file in the persistent data folder,
// written atomically (temporary file, then rename) whenever a value changes, readable only by the
// user. Values keep their type; reading a key as another type answers the default. While a
// WriteBatch is open (the client's frame loop opens one per frame) changes are kept in memory and
// written once when it closes; reads answer the new values at once.
//
// Changes answer false (and log why) when they are refused or not saved: a non-finite float, a key
// or text that is not valid UTF-8, a write that failed, or a settings file that exists but cannot be
// read (it is retried on the next access and never overwritten). Inside a batch a write that fails
// when the batch closes is logged then and retried with the next change. A file that does not parse is
// kept aside as "settings.json.unreadable" (numbered if taken) and the store starts empty; a key
// whose value holds a number beyond the range of a double is dropped alone (logged), the rest kept.
// The store writes nothing but JSON: a non-finite number never enters it.
#pragma once
#include <string>
#include <string_view>

namespace Engine {

namespace SettingsStore {
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
bool SetInt(std::string_view key, int value);
bool SetFloat(std::string_view key, float value);
bool SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
bool DeleteKey(std::string_view key);
bool DeleteAll();
// Writes now if anything is unsaved (a failed write is retried on the next change).
bool Save();
// Forgets what is loaded (writing what is unsaved first); the next access reads the file under the
// current persistent folder.
void Reload();
// The file the store uses.
std::string FilePath();

// Holds the store's writes while it lives: the changes made meanwhile are written once when the
// outermost batch ends, and at the end of the process should it end first.
class WriteBatch {
public:
    WriteBatch();
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
};
} // namespace SettingsStore

} // namespace Engine
