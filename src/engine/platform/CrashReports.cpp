#include "engine/platform/CrashReports.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace Engine {
namespace CrashReports {

namespace {

std::vector<std::pair<std::string, std::string>>& Metadata() {
    static std::vector<std::pair<std::string, std::string>> entries;
    return entries;
}

} // namespace

std::string Folder() {
    return (std::filesystem::path(Application::persistentDataPath()) / "CrashReports").string();
}

std::vector<Report> Stored() {
    std::vector<Report> out;
    std::error_code error;
    const std::filesystem::path folder(Folder());
    if (!std::filesystem::is_directory(folder, error)) {
        return out;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) {
            continue;
        }
        Report report;
        report.path = entry.path().string();
        std::string text;
        try {
            text = Files::ReadAllText(report.path);
        } catch (const std::exception&) {
            text.clear();
        }
        const std::optional<Json::Value> record = Json::TryParse(text);
        const Json::Object* fields = record && record->is_object() ? &record->as_object() : nullptr;
        const Json::Value* stack = fields ? fields->if_contains("stacktrace") : nullptr;
        const Json::Value* time = fields ? fields->if_contains("time") : nullptr;
        if (stack && stack->is_string() && time && time->is_string()) {
            report.readable = true;
            report.stacktrace = std::string(stack->as_string());
            report.time = std::string(time->as_string());
            if (const Json::Value* meta = fields->if_contains("metadata"); meta && meta->is_object()) {
                for (const auto& [key, value] : meta->as_object()) {
                    if (value.is_string()) {
                        report.metadata.emplace_back(std::string(key), std::string(value.as_string()));
                    }
                }
            }
        }
        out.push_back(std::move(report));
    }
    std::sort(out.begin(), out.end(), [](const Report& a, const Report& b) { return a.path < b.path; });
    return out;
}

void Delete(const Report& report) {
    if (!Files::Delete(report.path)) {
        Debug::LogWarning("crash report " + report.path + " could not be deleted");
    }
}

void SetUserMetadata(const std::string& key, const std::string& value) {
    auto& entries = Metadata();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&key](const auto& entry) { return entry.first == key; });
    if (found != entries.end()) {
        found->second = value;
    } else {
        entries.emplace_back(key, value);
    }
}

const std::vector<std::pair<std::string, std::string>>& UserMetadata() {
    return Metadata();
}

std::string Store(const std::string& stacktrace) {
    static std::atomic<unsigned> stored{0};
    const DateTime now = DateTime::UtcNow();
    Json::Object meta;
    for (const auto& [key, value] : Metadata()) {
        meta[key] = value;
    }
    Json::Object record{{"stacktrace", stacktrace}, {"time", now.ToString("yyyy-MM-dd HH:mm:ss")}};
    if (!meta.empty()) {
        record["metadata"] = std::move(meta);
    }
    // Named by time then a run counter, so file-name order is the order they were kept in.
    std::string count = std::to_string(stored++);
    count.insert(0, count.size() < 6 ? 6 - count.size() : 0, '0');
    const std::string name = "report-" + now.ToString("yyyyMMddHHmmssfff") + "-" + count + ".json";
    const std::filesystem::path path = std::filesystem::path(Folder()) / name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    try {
        Files::WriteAllText(path.string(), Json::Write(record));
    } catch (const std::exception& e) {
        Debug::LogError("crash report " + path.string() + " could not be written: " + e.what());
        return {};
    }
    return path.string();
}

} // namespace CrashReports
} // namespace Engine
