#include "engine/platform/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <unistd.h>

namespace Engine::Files {

namespace {

std::string Cause() {
    return std::strerror(errno);
}

template <class Out> Out ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw IoError("Could not open " + path + ": " + Cause());
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    Out out;
    if (size > 0) {
        out.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(out.data()), size);
    }
    if (!in && !in.eof()) {
        throw IoError("Could not read " + path + ": " + Cause());
    }
    out.resize(static_cast<std::size_t>(in.gcount() > 0 ? in.gcount() : 0));
    return out;
}

std::mutex gRoomMutex;
RoomForWrite gRoom;

std::optional<std::uint64_t> RoomFor(const std::string& path) {
    RoomForWrite room;
    {
        std::lock_guard lock(gRoomMutex);
        room = gRoom;
    }
    return room ? room(path) : std::nullopt;
}

// Writes path; errors name `named` (the file a temporary stands for).
void WriteWhole(const std::string& path, const char* data, std::size_t size, const std::string& named) {
    const std::optional<std::uint64_t> room = RoomFor(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw IoError("Could not open " + named + " for writing: " + Cause());
    }
    const std::size_t fits = room && *room < size ? static_cast<std::size_t>(*room) : size;
    out.write(data, static_cast<std::streamsize>(fits));
    out.close();
    if (!out) {
        throw IoError("Could not write " + named + ": " + Cause());
    }
    if (fits < size) {
        throw IoError("Could not write " + named + ": " + std::strerror(ENOSPC));
    }
}

void WriteWhole(const std::string& path, const char* data, std::size_t size) {
    WriteWhole(path, data, size, path);
}

// A temporary name beside the file, of this process and this write alone, so that two writers of
// one file never write into the same temporary.
std::filesystem::path TemporaryFor(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = file;
    temp += ".part" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temp;
}

void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// Writes the temporary of one file (its folder made first) and returns its name.
std::filesystem::path WriteTemporary(const FileContent& file) {
    const std::filesystem::path target(file.path);
    if (target.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            throw IoError("Could not create the folder of " + file.path + ": " + ec.message());
        }
    }
    const std::filesystem::path temp = TemporaryFor(target);
    try {
        WriteWhole(temp.string(), reinterpret_cast<const char*>(file.data.data()), file.data.size(),
                   file.path);
    } catch (...) {
        RemoveQuietly(temp);
        throw;
    }
    return temp;
}

std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string ReadAllText(const std::string& path) {
    return ReadWhole<std::string>(path);
}

std::vector<std::uint8_t> ReadAllBytes(const std::string& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

void WriteAllText(const std::string& path, std::string_view text) {
    WriteWhole(path, text.data(), text.size());
}

void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> data) {
    WriteWhole(path, reinterpret_cast<const char*>(data.data()), data.size());
}

void WriteReplacing(const std::string& path, std::span<const std::uint8_t> data) {
    WriteReplacing(std::vector<FileContent>{{path, data}});
}

void WriteReplacing(const std::string& path, std::string_view text) {
    WriteReplacing(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void WriteReplacing(const std::vector<FileContent>& files) {
    std::vector<std::filesystem::path> temps;
    try {
        for (const FileContent& file : files) {
            temps.push_back(WriteTemporary(file));
        }
    } catch (...) {
        for (const auto& temp : temps) {
            RemoveQuietly(temp);
        }
        throw;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        std::filesystem::rename(temps[i], files[i].path, ec);
        if (ec) {
            for (std::size_t j = i; j < temps.size(); ++j) {
                RemoveQuietly(temps[j]);
            }
            throw IoError("Could not replace " + files[i].path + ": " + ec.message());
        }
    }
}

void SetRoomForWritesForTesting(RoomForWrite room) {
    std::lock_guard lock(gRoomMutex);
    gRoom = std::move(room);
}

bool Delete(const std::string& path) {
    std::error_code ec;
    bool removed = std::filesystem::remove(path, ec);
    if (ec) {
        throw IoError("Could not delete " + path + ": " + ec.message());
    }
    return removed;
}

std::string ReadUrl(const std::string& url, long timeoutSeconds) {
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        throw IoError("GET " + url + " failed: cannot start a transfer");
    }
    std::string body;
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSeconds < 15 ? timeoutSeconds : 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        throw IoError("GET " + url + " failed: " + (error[0] ? std::string(error) : curl_easy_strerror(rc)));
    }
    // A file URL has no status; HTTP answers must be a success.
    if (status != 0 && (status < 200 || status > 299)) {
        throw IoError("GET " + url + " failed: HTTP " + std::to_string(status));
    }
    return body;
}

} // namespace Engine::Files
