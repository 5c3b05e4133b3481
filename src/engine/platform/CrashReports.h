// Crash reports kept on the device from earlier runs: one file each in the folder "CrashReports"
// of the device's data folder, a JSON record {"stacktrace": text, "time": text}. The start-up
// sends each once and deletes it.
#pragma once
#include <string>
#include <vector>

namespace Engine {
namespace CrashReports {

struct Report {
    std::string path;
    // False for a file that is no such record: it is deleted, never sent.
    bool readable = false;
    std::string stacktrace;
    std::string time;
};

// The folder the reports are kept in.
std::string Folder();
// The kept reports, in file-name order.
std::vector<Report> Stored();
void Delete(const Report& report);

} // namespace CrashReports
} // namespace Engine
