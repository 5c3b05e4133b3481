// A developer tool: records how long loading phases take, with the scene and the memory in use at
// the end of each, and uploads the table and the host's system facts to the developers' load-time
// collector. Only a first run (or a run before login) is measured, and only a developer run
// (--developer) feeds it from the start-up's marks.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/devtools/LoadTimerReportType.h"
#include "engine/objects/Routine.h"
#include "engine/platform/WebRequest.h"

// One finished phase; the fields, in this order, are the report's columns.
struct LoadTimerInfo {
    int line_num = 0;
    std::string phase_completed;
    std::string scene;
    float phase_time = 0;
    float total_time = 0;
    float progressBar = 0;
    std::int64_t total_reserved_mem = 0;
    std::int64_t total_allocated_mem = 0;
    std::int64_t total_unused_reserved_mem = 0;
};

class InitialLoadTimer : public OrvCore::OrvSingleton<InitialLoadTimer> {
public:
    // The settings-store key of the collector's address; without one, the game server's
    // "loadtime/upload". Device facts are only sent over TLS or to this machine.
    static constexpr const char* kUploadUrlKey = "LoadTimer_UploadUrl";
    static std::string DefaultUploadUrl();

    std::vector<LoadTimerInfo> loadTimeInfos;
    int startupTotalCount = 0;

    void StoreLoadtimeLocal(const std::string& phase_completed, float phase_time, float total_time,
                            bool sendInternally, LoadTimerReportType reportType);
    void SendLogToS3(LoadTimerReportType reportType);
    void SendSystemInfo();
    std::string GetFileName(LoadTimerReportType reportType) const;
    static std::string GetDeviceType();
    static std::string GetDeviceName();
    void ResetDict();
    // The start-up is over: a new player's (or a logged-out run's) table and the system facts go
    // to the collector; a returning player's records (made before the login told) are dropped.
    void FinishStartup();

    // The tab-separated table of the records.
    std::string BuildTable() const;
    std::string BuildSystemInfo() const;
    // Whether the address may receive device facts.
    static bool IsAllowedUploadUrl(const std::string& url);

private:
    // sentRecords: how many of the first records the upload carries; they alone are dropped
    // when it ends, so records added meanwhile wait for the next upload.
    std::optional<Engine::Http::Request> BuildUpload(const std::string& text,
                                                     LoadTimerReportType reportType) const;
    void FinishUpload(const std::string& error, std::size_t sentRecords);
    Engine::Routine Upload(std::string text, LoadTimerReportType reportType, std::size_t sentRecords);
};
