#include "devserver/StaticFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace fs = std::filesystem;

namespace Devserver {

std::optional<fs::path> ResolveContentPath(const fs::path& root, std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    for (size_t start = 0; start <= relative.size();) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        if (relative.substr(start, end - start) == "..") {
            return std::nullopt;
        }
        start = end + 1;
    }

    std::error_code error;
    const fs::path base = fs::canonical(root, error);
    if (error) {
        return std::nullopt;
    }
    // Resolving links too keeps a link inside the folder from reaching a file outside it.
    const fs::path target = fs::weakly_canonical(base / fs::path(relative), error);
    if (error) {
        return std::nullopt;
    }
    const fs::path inside = target.lexically_relative(base);
    if (inside.empty() || inside == "." || *inside.begin() == "..") {
        return std::nullopt;
    }
    if (!fs::is_regular_file(target, error)) {
        return std::nullopt;
    }
    return target;
}

std::string_view ContentTypeFor(const fs::path& file) {
    struct Type {
        std::string_view extension;
        std::string_view contentType;
    };
    static constexpr Type kTypes[] = {
        {".txt", "text/plain; charset=utf-8"},
        {".json", "application/json"},
        {".xml", "application/xml"},
        {".html", "text/html; charset=utf-8"},
        {".csv", "text/csv; charset=utf-8"},
        {".zip", "application/zip"},
        {".gz", "application/gzip"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
    };
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Type& type : kTypes) {
        if (type.extension == extension) {
            return type.contentType;
        }
    }
    return "application/octet-stream";
}

std::string HttpDate(std::chrono::system_clock::time_point when) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

} // namespace Devserver
