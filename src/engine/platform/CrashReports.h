// Crash reports kept on the device from earlier runs: one file each in the folder "CrashReports"
// of the device's data folder, a JSON record {"stacktrace": text, "time": text} with, in reports
// stored since the user metadata was given, "metadata": {key: text}. The start-up sends each once
// and deletes it.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace CrashReports {

struct Report {
    std::string path;
    // False for a file that is no such record: it is deleted, never sent.
    bool readable = false;
    std::string stacktrace;
    std::string time;
    // The user metadata the report was stored with, in the order given; empty for older files.
    std::vector<std::pair<std::string, std::string>> metadata;
};

// The folder the reports are kept in.
std::string Folder();
// The kept reports, in file-name order.
std::vector<Report> Stored();
void Delete(const Report& report);

// An entry written with every report stored from now on; a key given again keeps its place and
// takes the new value. Kept for the run only.
void SetUserMetadata(const std::string& key, const std::string& value);
const std::vector<std::pair<std::string, std::string>>& UserMetadata();
// Keeps a report of that stack text, stamped now (UTC) with the user metadata; its path, or
// empty text when it could not be written.
std::string Store(const std::string& stacktrace);

} // namespace CrashReports
} // namespace Engine
