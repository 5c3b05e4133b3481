/*
 * Collects one record per finished start-up phase and posts them as a tab-separated table, with a
 * second post describing the device. Records wait in loadTimeInfos until an upload routine ends;
 * FinishUpload then removes as many from the front as that upload was started with. The routines
 * run across frames, so new records can arrive while one waits for its reply. Returning players
 * are not measured: nothing is stored for them, and FinishStartup only clears the list.
 */
#include "core/devtools/InitialLoadTimer.h"

#include <charconv>

#include "core/GameHost.h"
#include "core/OrvAndroidPlugin.h"
#include "core/OrvLogger.h"
#include "core/SceneFlowManager.h"
#include "engine/platform/Application.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/platform/Device.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Uri.h"
#include "engine/util/Uuid.h"
#include "engine/platform/WebRequest.h"

namespace {
// Shortest text that reads back as the same float.
std::string FloatText(float value) {
    // The shortest form of a float fits easily in 32 characters; 0.1f gives "0.1", where
    // std::to_string would give "0.100000".
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// Empty when the collector took the upload.
std::string FailureOf(const Engine::Http::Response& response) {
    if (!response.HasReply()) {
        return response.error.empty() ? "no reply" : response.error;
    }
    // Statuses below 400 count as success; 404 gives "HTTP 404".
    return response.status >= 400 ? "HTTP " + std::to_string(response.status) : std::string();
}

// The device's own texts in the upload's file name: no folder separators, no control characters.
std::string FileNamePart(std::string text) {
    for (char& c : text) {
        // Without the cast, bytes above 0x7f would be negative where char is signed, pass the <
        // 0x20 test and turn every non-ASCII letter into underscores.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '_';
        }
    }
    return text;
}

// Compares whole host texts, so a longer name that merely begins with "localhost" does not match.
bool IsLoopbackHost(std::string_view host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}
} // namespace

void InitialLoadTimer::StoreLoadtimeLocal(const std::string& phase_completed, float phase_time,
                                          float total_time, bool sendInternally,
                                          LoadTimerReportType reportType) {
    if (OrvCore::GetGameHost().IsReturningPlayer()) {
        return;
    }
    LoadTimerInfo info;
    info.line_num = startupTotalCount;
    info.phase_completed = phase_completed;
    // Without a scene manager the record keeps its default scene text.
    if (OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance()) {
        info.scene = flow->GetNameFromScene(flow->GetCurrentScene()).value_or("");
    }
    info.phase_time = phase_time;
    info.total_time = total_time;
    info.progressBar = OrvCore::GetGameHost().AssetDownloadProgress();
    const Engine::Platform::MemoryFigures memory = Engine::Platform::MemoryUse();
    info.total_reserved_mem = memory.reserved;
    info.total_allocated_mem = memory.allocated;
    info.total_unused_reserved_mem = memory.unusedReserved;
    // Stored before the send below, so that the upload includes the phase just completed.
    loadTimeInfos.push_back(std::move(info));
    if (sendInternally) {
        SendLogToS3(reportType);
        SendSystemInfo();
    }
    ++startupTotalCount;
}

std::string InitialLoadTimer::BuildTable() const {
    std::string text =
        "line_num\tphase_completed\tscene\tphase_time\ttotal_time\tprogressBar\ttotal_reserved_mem\t"
        "total_allocated_mem\ttotal_unused_reserved_mem\t\n";
    // With no records the result is a lone line break, without the header row.
    if (loadTimeInfos.empty()) {
        return "\n";
    }
    for (const LoadTimerInfo& info : loadTimeInfos) {
        for (const std::string& cell :
             {std::to_string(info.line_num), info.phase_completed, info.scene, FloatText(info.phase_time),
              FloatText(info.total_time), FloatText(info.progressBar),
              std::to_string(info.total_reserved_mem), std::to_string(info.total_allocated_mem),
              std::to_string(info.total_unused_reserved_mem)}) {
            text += cell;
            // Every cell, the last one too, ends in a tab, matching the header's trailing tab.
            text += '\t';
        }
        text += '\n';
    }
    return text;
}

std::string InitialLoadTimer::BuildSystemInfo() const {
    // The collector tells two devices of one model apart by the name.
    std::string text = GetDeviceType() + "_" + GetDeviceName() + "\n";
    for (const auto& [name, value] : Engine::Platform::SystemInfo()) {
        text += name + "\t" + value + "\n";
    }
    return text;
}

std::string InitialLoadTimer::GetDeviceType() {
    return Engine::Device::Current().deviceModel;
}

std::string InitialLoadTimer::GetDeviceName() {
    return Engine::Device::Current().deviceName;
}

std::string InitialLoadTimer::GetFileName(LoadTimerReportType reportType) const {
    const Engine::DateTime now = Engine::DateTime::Now();
    char stamp[48];
    // Only hour and minute are padded: 9:05 gives "(0905)", while month and day keep their natural
    // width.
    std::snprintf(stamp, sizeof stamp, "%d_%d_%d(%02d%02d)", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute());
    std::string host = OrvCore::GetGameHost().ServerUrl();
    if (const std::size_t scheme = host.find("://"); scheme != std::string::npos) {
        host = host.substr(scheme + 3);
    }
    // Keeps the first label of the host: "a.b.c" becomes "a". Without a dot, find returns npos and
    // the whole rest stays.
    host = host.substr(0, host.find('.'));
    return Engine::Application::productName() + "_" + stamp + "_" + host + "_" +
           std::to_string(OrvAndroidPlugin::GetManifestVersionCode()) + "_" +
           OrvAndroidPlugin::GetManifestVersionName() + "_" + FileNamePart(GetDeviceType()) + "_" +
           FileNamePart(GetDeviceName()) + "_" + Engine::EnumToString(reportType) + ".txt";
}

void InitialLoadTimer::ResetDict() {
    loadTimeInfos.clear();
    startupTotalCount = 0;
}

void InitialLoadTimer::FinishStartup() {
    if (OrvCore::GetGameHost().IsReturningPlayer()) {
        ResetDict();
        return;
    }
    // The list is not cleared here; the records go when the upload finishes.
    SendLogToS3(LoadTimerReportType::Initial);
    SendSystemInfo();
}

std::string InitialLoadTimer::DefaultUploadUrl() {
    std::string server = OrvCore::GetGameHost().ServerUrl();
    if (!server.empty() && server.back() != '/') {
        server += '/';
    }
    return server + "loadtime/upload";
}

void InitialLoadTimer::SendLogToS3(LoadTimerReportType reportType) {
    for (const LoadTimerInfo& info : loadTimeInfos) {
        // Seconds become whole milliseconds, rounded by adding a half before the cast: 1.2346 s is
        // logged as 1235.
        Engine::Journey::Log("loadtime phase " + info.phase_completed + " " +
                             std::to_string(int(info.phase_time * 1000.0f + 0.5f)));
    }
    Engine::Journey::Log("loadtime upload " + std::to_string(loadTimeInfos.size()));
    // Text and record count are taken together, before the routine waits, so that the count
    // matches the rows sent even if more are stored meanwhile.
    StartRoutine(Upload(BuildTable(), reportType, loadTimeInfos.size()), "Upload");
}

void InitialLoadTimer::SendSystemInfo() {
    // A count of 0 keeps this upload's end from removing phase records that it did not carry.
    StartRoutine(Upload(BuildSystemInfo(), LoadTimerReportType::SystemInfo, 0), "Upload");
}

bool InitialLoadTimer::IsAllowedUploadUrl(const std::string& url) {
    try {
        const Engine::Uri uri(url);
        // Plain http is accepted only towards this machine; text that does not parse as an address
        // is refused through the catch instead of throwing to the caller.
        return uri.Scheme() == "https" || (uri.Scheme() == "http" && IsLoopbackHost(uri.Host()));
    } catch (const Engine::UriFormatError&) {
        return false;
    }
}

std::optional<Engine::Http::Request> InitialLoadTimer::BuildUpload(const std::string& text,
                                                                   LoadTimerReportType reportType) const {
    // A stored setting takes precedence over the server's default address, and both pass the same
    // check below.
    const std::string url = Engine::SettingsStore::GetString(kUploadUrlKey, DefaultUploadUrl());
    if (!IsAllowedUploadUrl(url)) {
        return std::nullopt;
    }
    // A fresh UUID makes it practically impossible for the boundary to occur within the text,
    // where it would end a part early.
    const std::string boundary = "----loadtimer" + Engine::Uuid::NewText();
    const std::string part = "--" + boundary + "\r\nContent-Disposition: form-data; name=";
    Engine::Http::Request request;
    request.url = url;
    // The text goes out twice under "uploaded_file", first as a plain form field, then as a file
    // with a name. The blank line after each part's headers and the closing "--" are required by
    // the multipart format.
    request.body = part + "\"action\"\r\n\r\nlevel upload\r\n" + part + "\"uploaded_file\"\r\n\r\n" + text +
                   "\r\n" + part + "\"uploaded_file\"; filename=\"" + GetFileName(reportType) +
                   "\"\r\nContent-Type: text/xml\r\n\r\n" + text + "\r\n--" + boundary + "--\r\n";
    request.headers.push_back({"Content-Type", "multipart/form-data; boundary=" + boundary});
    return request;
}

void InitialLoadTimer::FinishUpload(const std::string& error, std::size_t sentRecords) {
    OrvLogger::Log("EO", error.empty() ? std::string("EO : InitialLoadTimer Posting Success")
                                       : "EO : InitialLoadTimer Posting Failed: " + error);
    // Runs after a failure too, so unsent records are dropped and not retried. With 3 sent and 5
    // now stored, the first 3 go and 2 remain. The min keeps the range valid if ResetDict emptied
    // the list during the upload.
    loadTimeInfos.erase(loadTimeInfos.begin(),
                        loadTimeInfos.begin() + std::ptrdiff_t(std::min(sentRecords, loadTimeInfos.size())));
    // Numbering restarts only with an empty list; otherwise new records continue after those still
    // waiting.
    if (loadTimeInfos.empty()) {
        startupTotalCount = 0;
    }
}

// The text is taken by value because the routine outlives the call that started it; a reference to
// the caller's temporary would dangle after the first wait.
Engine::Routine InitialLoadTimer::Upload(std::string text, LoadTimerReportType reportType,
                                         std::size_t sentRecords) {
    std::optional<Engine::Http::Request> request = BuildUpload(text, reportType);
    if (!request) {
        // Waiting a frame keeps FinishUpload from changing the list while the method that started
        // the upload is still running.
        co_await Engine::NextFrame{};
        FinishUpload("the collector's address must use https or name this machine", sentRecords);
        co_return;
    }
    // Routine and callback share ownership of the reply slot, so a late reply still has somewhere
    // to write if the routine is gone by then.
    auto reply = std::make_shared<std::optional<Engine::Http::Response>>();
    Engine::Http::SendAsync(std::move(*request), [reply](const Engine::Http::Response& r) { *reply = r; });
    while (!reply->has_value()) {
        co_await Engine::NextFrame{};
    }
    FinishUpload(FailureOf(**reply), sentRecords);
}
