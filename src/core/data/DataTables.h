// The non-template half of the table framework: the table text from the blueprint zip, the
// "DATA ERROR" message that stops the loading sequence, and the error print.
#pragma once
#include <charconv>
#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ReaderErrors.h"
#include "engine/util/Enum.h"
#include "engine/util/JsonFwd.h"
#include "engine/objects/Routine.h"
#include "engine/util/Text.h"

namespace OrvCore::DataTables {

// "Blueprints/<fileName>": the path every table names its file by.
std::string BlueprintPath(std::string_view fileName);

// The text at key of a table row (empty when missing or null), as the rows' typed reader gives it:
// a row that is not a record, or a value of another kind, raises.
std::string RowText(const Engine::Json::Object* row, std::string_view key);
// The integer of a row's key, read as the table reader reads integers; fallback when absent.
int RowInt(const Engine::Json::Object* row, std::string_view key, int fallback);

// The name of a numbered column ("Q12", "StartTime3"), built without an allocation: readers ask
// for many such columns that most rows lack.
class NumberedColumn {
public:
    NumberedColumn(std::string_view prefix, int number) {
        if (prefix.size() > sizeof text_ - kDigits) {
            long_ = std::string(prefix) + std::to_string(number);
            return;
        }
        prefix.copy(text_, prefix.size());
        size_ = static_cast<std::size_t>(std::to_chars(text_ + prefix.size(), text_ + sizeof text_, number).ptr -
                                         text_);
    }
    std::string_view View() const { return long_.empty() ? std::string_view(text_, size_) : long_; }
    std::string Text() const { return std::string(View()); }

private:
    static constexpr std::size_t kDigits = 12; // an int's sign and digits
    char text_[40]; // only the first size_ bytes are ever read
    std::size_t size_ = 0;
    std::string long_;
};

// The text of a value of a row read key by key; a value of any other kind raises
// InvalidCastException naming the key.
std::string_view ValueText(const Engine::Json::Value& value, std::string_view key);

// The row a reader is given, or an empty row for a null element: readers then give defaults.
const Engine::Json::Object& RowOrEmpty(const Engine::Json::Object* row);

// The pieces of text between separators, each trimmed when trim is set (an empty text is one
// empty piece).
std::vector<std::string> SplitList(std::string_view text, char separator = ',', bool trim = true);

// The text, or the empty text for none.
const std::string& TextOr(const std::optional<std::string>& text);

// The member whose name is text exactly (letter case included; a number names no member), or
// none; ignoreCase matches any letter case.
template <class E> std::optional<E> FindEnumByName(std::string_view text, bool ignoreCase = false) {
    for (const auto& member : Engine::EnumTraits<E>::members) {
        if (member.name == text || (ignoreCase && Engine::EqualsIgnoreCase(member.name, text))) {
            return member.value;
        }
    }
    return std::nullopt;
}
// As FindEnumByName; a text that names no member raises ArgumentException naming the column.
template <class E> E EnumByName(std::string_view text, std::string_view column, bool ignoreCase = false) {
    if (std::optional<E> value = FindEnumByName<E>(text, ignoreCase)) {
        return *value;
    }
    throw ArgumentException("\"" + std::string(text) + "\" is not a value of " + std::string(column));
}

// Run once before a table class's instance is made: resets the readers' parse culture.
void OnFirstInstance();

// The table's text from the blueprint zip (none when the entry is missing). When the session does
// not use the zip, shows the "DATA ERROR" message that says so, stops the loading sequence, sets
// *zipOff and answers none.
std::optional<std::string> ReadTableText(const std::string& path, bool* zipOff = nullptr);

// Shows "DATA ERROR" with body and a "Restart" button that reloads the game, and stops the table
// loading sequence. Without the downloader's message popup the error is still logged.
void ShowDataError(const std::string& body);
// The same popup for data that fails after the tables have loaded (a race that cannot be raced):
// the loading sequence and the failure count are left alone.
void ShowDataErrorPopup(const std::string& body);
// "Failed to Parse\n" + path.
void ReportParseFailure(const std::string& path);
// An error raised while a table was read or indexed: printed with the file name, then reported
// as a parse failure.
void ReportLoadException(const std::string& path, const std::exception& error);
// Logs "DATA ERROR: <path> row <index> [<id>]: <error>" for a row whose reading failed (the row
// counted from 0 in file order; its ID as far as it was read).
void LogRowError(const std::string& path, std::size_t index, std::string_view id,
                 const std::exception& error);

// The error's text, each nested error's text as "\tInnerException: ...", then every extra-data
// entry under its "****** Extra Data ******" line.
std::string PrintException(const std::exception& error,
                           const std::map<std::string, std::string>& extraData = {});

// A routine that waits one frame. Tables hand it back instead of routines of their own, so that
// table classes instantiate no coroutines; a table read in the step hands back an empty routine.
Engine::Routine OneFrame();

// Whether log lines reach anyone: texts made only for the log are built only then.
bool Logging();

// ---- the packed-file load --------------------------------------------------------------------
// The lock shared by every table's packed-file parse step.
std::mutex& ThreadLock();
// The packed-file path of a table (the persistent "Contents" copy when there is one).
std::string StreamingAssetsPath(const std::string& path);
void SetProgressDots(const std::string& dots);
void AppendProgressDot();
// Reads a packed file or URL as text; raises on failure.
std::string ReadLocalText(const std::string& path);
// Starts a GET of url; the routine polls it.
struct PendingDownload;
std::shared_ptr<PendingDownload> StartDownload(const std::string& url);
bool DownloadDone(const PendingDownload& download);
const std::string& DownloadText(const PendingDownload& download);

// The number of tables that failed to load since the last reset (tests, diagnostics).
int FailureCount();
const std::string& LastFailurePath();
void ResetFailures();

} // namespace OrvCore::DataTables
