/*
 * Supplies what table loading needs apart from the row type: file paths, cell readers, text
 * sources, download polling and failure reporting. Failures pass down a chain: ReportLoadException
 * logs the detail and calls ReportParseFailure, which records the path and calls ShowDataError,
 * which counts the failure, shows the popup and interrupts the loading sequence. The table host
 * decides where blueprint text comes from and whether a popup can be shown. The failure count and
 * last path are shared by all tables until ResetFailures clears them.
 */
#include "core/data/DataTables.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/RJUtils.h"
#include "core/data/LoadingManager.h"
#include "core/data/TableDownloadProgress.h"
#include "core/data/TableHost.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Log.h"

namespace OrvCore::DataTables {

namespace {
int failureCount = 0;
// Written only by ReportParseFailure, so a failure shown directly through ShowDataError raises the
// count but leaves the earlier path here.
std::string lastFailurePath;

void Restart() {
    if (!GetTableHost().ReloadGame()) {
        Engine::Debug::LogWarning("Restart: there is no session to reload");
    }
}

// Does nothing when no LoadingManager exists, so a failure can also be reported outside a loading
// sequence.
void StopLoading() {
    if (LoadingManager::HasInstance()) {
        LoadingManager::Instance()->InterruptLoadingData();
    }
}
} // namespace

std::string BlueprintPath(std::string_view fileName) {
    return "Blueprints/" + std::string(fileName);
}

std::string RowText(const Engine::Json::Object* row, std::string_view key) {
    return RJUtils::LoadString(row, key, "");
}

int RowInt(const Engine::Json::Object* row, std::string_view key, int fallback) {
    return RJUtils::LoadInt(row, key, fallback);
}

std::string_view ValueText(const Engine::Json::Value& value, std::string_view key) {
    if (!value.is_string()) {
        throw InvalidCastException("The value of \"" + std::string(key) + "\" must be a text, not " +
                                   Engine::Json::KindName(value.kind()));
    }
    const Engine::Json::String& text = value.get_string();
    // The view points into the value's own string, so it must not be used after that value is
    // changed or destroyed.
    return {text.data(), text.size()};
}

const Engine::Json::Object& RowOrEmpty(const Engine::Json::Object* row) {
    // Static because the function returns a reference; every null row shares this one object.
    static const Engine::Json::Object empty;
    return row ? *row : empty;
}

std::vector<std::string> SplitList(std::string_view text, char separator, bool trim) {
    std::vector<std::string> pieces;
    while (true) {
        const std::size_t at = text.find(separator);
        // On the last piece, at is npos and substr takes the whole remainder, so the piece is
        // added before the loop returns. With trim, "a, b," gives "a", "b" and an empty third
        // piece.
        const std::string_view piece = text.substr(0, at);
        pieces.emplace_back(trim ? Engine::Trim(piece) : piece);
        if (at == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(at + 1);
    }
}

const std::string& TextOr(const std::optional<std::string>& text) {
    static const std::string empty;
    return text ? *text : empty;
}

void OnFirstInstance() {
    RJUtils::SetDateTimeParseCulture("");
}

void KeepAtExit(const void* table) {
    static auto* kept = new std::vector<const void*>(); // never ended, like what it keeps
    kept->push_back(table);
}

// zipOff is written only when the zip is off, so the caller must set it to false first. It tells
// that failure, already shown to the user, from a missing entry, which also answers none but shows
// nothing here.
std::optional<std::string> ReadTableText(const std::string& path, bool* zipOff) {
    if (GetTableHost().UsesZipBlueprints()) {
        return GetTableHost().ReadBlueprintText(path);
    }
    ShowDataError("SessionManager.Instance.UseZipBlueprints is false. should be true");
    if (zipOff) {
        *zipOff = true;
    }
    return std::nullopt;
}

void ShowDataError(const std::string& body) {
    ++failureCount;
    ShowDataErrorPopup(body);
    StopLoading();
}

void ShowDataErrorPopup(const std::string& body) {
    if (!GetTableHost().ShowMessage("DATA ERROR", body, Restart, "Restart")) {
        // No popup to show the message: the failure must still be seen.
        Engine::Debug::LogError("DATA ERROR - " + body);
    }
}

void ReportParseFailure(const std::string& path) {
    lastFailurePath = path;
    ShowDataError("Failed to Parse\n" + path);
}

void ReportLoadException(const std::string& path, const std::exception& error) {
    // Logged first because the popup that follows carries only the path, not the cause.
    Engine::Debug::LogError(PrintException(error, {{"Filename", path}}));
    ReportParseFailure(path);
}

void LogRowError(const std::string& path, std::size_t index, std::string_view id,
                 const std::exception& error) {
    Engine::Debug::LogError("DATA ERROR: " + path + " row " + std::to_string(index) + " [" + std::string(id) +
                            "]: " + error.what());
}

namespace {
// Recurses inside the handler because inner is only sure to be alive there. The recursion ends
// when an error has nothing nested, since rethrow_if_nested then simply returns, or at a nested
// object that is not a std::exception.
void AppendNested(std::string& out, const std::exception& error) {
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        out += "\n\tInnerException: ";
        out += inner.what();
        AppendNested(out, inner);
    } catch (...) {
        out += "\n\tInnerException: (unknown)";
    }
}
} // namespace

std::string PrintException(const std::exception& error, const std::map<std::string, std::string>& extraData) {
    std::string out = error.what();
    AppendNested(out, error);
    // Entries come out in key order, each under its own heading line: Filename = "a.json" adds the
    // heading, then "[Filename] = a.json".
    for (const auto& [key, value] : extraData) {
        out += "\n****** Extra Data ******\n[" + key + "] = " + value;
    }
    return out;
}

bool Logging() {
    const Engine::Logger& logger = Engine::Debug::defaultLogger();
    return logger.logEnabled && logger.logHandler;
}

int FailureCount() {
    return failureCount;
}
const std::string& LastFailurePath() {
    return lastFailurePath;
}
void ResetFailures() {
    failureCount = 0;
    lastFailurePath.clear();
}

// ---- the packed-file load --------------------------------------------------------------------

std::mutex& ThreadLock() {
    static std::mutex lock;
    return lock;
}

std::string StreamingAssetsPath(const std::string& path) {
    return GetTableHost().StreamingAssetsPath(path);
}

void SetProgressDots(const std::string& dots) {
    if (LoadingManager::HasInstance()) {
        // Despite its name, the field holds the dots themselves as text: setting "." and appending
        // twice gives "...".
        LoadingManager::Instance()->CurrentJsonProgressDotCount = dots;
    }
}

void AppendProgressDot() {
    if (LoadingManager::HasInstance()) {
        LoadingManager::Instance()->CurrentJsonProgressDotCount += ".";
    }
}

std::string ReadLocalText(const std::string& path) {
    if (path.find("://") != std::string::npos) {
        return RJUtils::getJsonTextFromWWW(path);
    }
    return Engine::Files::ReadAllText(path);
}

struct PendingDownload {
    bool done = false;
    std::string text;
    std::shared_ptr<Engine::Http::TransferProgress> progress =
        std::make_shared<Engine::Http::TransferProgress>();
};

std::shared_ptr<PendingDownload> StartDownload(const std::string& url) {
    auto download = std::make_shared<PendingDownload>();
    Engine::Http::Request request;
    request.method = "GET";
    request.url = url;
    request.progress = download->progress;
    // The callback holds its own reference, so the record outlives a caller that drops the
    // download before the response arrives.
    Engine::Http::SendAsync(std::move(request), [download](const Engine::Http::Response& response) {
        // A status outside 200-299 still finishes the download, with empty text, so the poller
        // cannot tell a 404 from an empty 200 response.
        download->text = response.status >= 200 && response.status < 300 ? response.body : std::string();
        download->done = true;
    });
    return download;
}

bool DownloadDone(const PendingDownload& download) {
    return download.done;
}
const std::string& DownloadText(const PendingDownload& download) {
    return download.text;
}
float DownloadProgress(const PendingDownload& download) {
    const std::uint64_t expected = download.progress->expected.load();
    // Avoids dividing by zero while no expected size is set. Otherwise 512 of 2048 bytes gives
    // 0.25, and receiving more than expected is capped at 1.
    if (expected == 0) {
        return 0;
    }
    return std::min(1.0f, float(double(download.progress->received.load()) / double(expected)));
}

Engine::Routine OneFrame() {
    co_await Engine::NextFrame{};
}

} // namespace OrvCore::DataTables
