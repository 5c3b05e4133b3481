/*
 * Reads and writes whole files, fills buffers from descriptors and fetches URLs through libcurl.
 * The public text and byte functions share one reader and one writer. Failures there, in Delete
 * and in ReadUrl are thrown as IoError, while Exists and ReadFully report through their return
 * value.
 */
#include "engine/Files.h"

#include <cerrno>
#include <cstring>
#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace Engine::Files {

namespace {

// Reads errno, so it belongs directly after the failed operation, before another call can change
// it.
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
    // A read that meets the end early sets both fail and eof, so only a failure without eof
    // throws.
    if (!in && !in.eof()) {
        throw IoError("Could not read " + path + ": " + Cause());
    }
    // Cuts the buffer to what arrived: if 100 bytes were expected and 60 came, 60 remain.
    out.resize(static_cast<std::size_t>(in.gcount() > 0 ? in.gcount() : 0));
    return out;
}

void WriteWhole(const std::string& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw IoError("Could not open " + path + " for writing: " + Cause());
    }
    out.write(data, static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so the check after it also catches errors that appear only then.
    out.close();
    if (!out) {
        throw IoError("Could not write " + path + ": " + Cause());
    }
}

// libcurl takes a return value other than the size offered as an error and aborts the transfer.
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
    // The error_code overload makes a failed query read as false instead of throwing; directories
    // are false too.
    return std::filesystem::is_regular_file(path, ec);
}

// A single read may return less than asked, so it repeats until the buffer is full, retrying when
// a signal interrupts. A result below size means the end or an error came first.
std::size_t ReadFully(int fd, std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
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

bool Delete(const std::string& path) {
    std::error_code ec;
    // A missing path is no error here and simply returns false.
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
    // Starts empty so that the first character later tells whether libcurl wrote a message.
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A file URL is accepted as the starting address only; redirects must stay on HTTP or HTTPS.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Connecting gets at most 15 seconds of the total: a limit of 10 gives 10, a limit of 60 gives
    // 15.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSeconds < 15 ? timeoutSeconds : 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // The status must be fetched before the cleanup, which frees the handle.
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
