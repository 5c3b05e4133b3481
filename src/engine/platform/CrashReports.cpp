#include "engine/platform/CrashReports.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace Engine {
namespace CrashReports {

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

} // namespace CrashReports
} // namespace Engine
