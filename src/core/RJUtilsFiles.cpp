/*
 * Finds, reads and writes the game's data files, letting a file under the persistent "Contents"
 * folder replace the shipped one of the same relative path. Single lookups and folder listings
 * both apply that override, and JSON reads go through the lookup before choosing between a URL and
 * a disk read. The remaining methods pass straight to the engine's file and gzip layers, apart
 * from movie playback, which is logged and recorded in a shared list.
 */
#include "core/RJUtils.h"

#include <filesystem>
#include <map>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Gzip.h"

namespace OrvCore {

namespace {

// Matches the whole name, with '?' for one byte and '*' for any run, including an empty one. It
// loops and remembers only the latest star, since letting an earlier star take more can't help
// once a later one has been reached.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star swallows one more byte and matching resumes after it.
            // With "*.json" and "a.json.json", the first ".json" fits but leaves text over, so the
            // star grows until it covers "a.json".
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over once the name is used up can match nothing, so "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool IsUrl(std::string_view path) {
    return path.find("://") != std::string_view::npos;
}

std::string JoinPath(std::string_view a, std::string_view b) {
    std::string out(a);
    // The slash is always added, and a second part that starts with one doesn't replace the first,
    // as it would with std::filesystem::path.
    out.push_back('/');
    out += b;
    return out;
}

} // namespace

// ---- data files ----------------------------------------------------------------------------------------

std::string RJFileUtils::GetPersistentAssetsPath() {
    return (std::filesystem::path(RJUtils::PersistentDataPath()) / "Contents").string();
}

std::string RJFileUtils::GetStreamingAssetsPath() {
    return Engine::Application::streamingAssetsPath();
}

std::string RJFileUtils::GetStreamingAssetsSubfolder(std::string_view path) {
    return JoinPath(GetStreamingAssetsPath(), path);
}

std::string RJFileUtils::GetStreamingAssetsFile(std::string_view fileName) {
    std::string overridePath = JoinPath(GetPersistentAssetsPath(), fileName);
    // Checked on every call, so an override added while the program runs is picked up by the next
    // lookup. The shipped path is returned without a check, which leaves a missing file to the
    // reader.
    if (Engine::Files::Exists(overridePath)) {
        return overridePath;
    }
    return JoinPath(GetStreamingAssetsPath(), fileName);
}

std::string RJFileUtils::GetStreamingAssetsFileInDirectory(std::string_view path, std::string_view filename) {
    return GetStreamingAssetsFile(JoinPath(path, filename));
}

std::string RJFileUtils::GetJsonFileContent(std::string_view filename) {
    return GetJsonLocalContent(GetStreamingAssetsFile(filename));
}

std::string RJFileUtils::GetJsonLocalContent(std::string_view filename) {
    // Streaming assets may be addressed by a URL on some platforms, which the plain file read
    // can't open.
    if (IsUrl(filename)) {
        return getJsonTextFromWWW(filename);
    }
    return Engine::Files::ReadAllText(std::string(filename));
}

std::string RJFileUtils::GetAndroidFileContents(std::string_view filePath) {
    return getJsonTextFromWWW(filePath);
}

std::string RJFileUtils::getJsonTextFromWWW(std::string_view filePath) {
    return Engine::Files::ReadUrl(std::string(filePath));
}

std::vector<std::string> RJFileUtils::GetFilesInPath(std::string_view path, std::string_view searchPattern) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> files; // key, full path, in first-seen order
    // Maps each relative key to its position in files, so an override can find the entry it
    // replaces.
    std::unordered_map<std::string, std::size_t> index;
    auto collect = [&](const fs::path& root) {
        std::vector<std::pair<std::string, std::string>> found;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            // The pattern is tested against the file name alone, so "*.json" also finds files in
            // subfolders.
            if (!entry.is_regular_file() || !WildcardMatch(searchPattern, entry.path().filename().string())) {
                continue;
            }
            // The key is relative to the root being scanned, which makes the shipped and override
            // copies of one file share it, such as "/sub/a.json".
            found.emplace_back("/" + entry.path().lexically_relative(root).generic_string(),
                               entry.path().string());
        }
        // Directory order differs between file systems; sort so every machine lists alike.
        std::sort(found.begin(), found.end());
        for (auto& [key, full] : found) {
            auto it = index.find(key);
            if (it != index.end()) {
                // Only the path changes and the position stays. If shipped a and b meet overrides
                // b and c, the result is shipped a, override b, override c.
                files[it->second].second = full;
            } else {
                index.emplace(key, files.size());
                files.emplace_back(key, full);
            }
        }
    };
    // The shipped folder must be scanned first, because later scans win. A missing folder throws
    // here, while the override folder is optional and tested first.
    collect(fs::path(GetStreamingAssetsSubfolder(path)));
    fs::path overrideRoot = fs::path(JoinPath(GetPersistentAssetsPath(), path));
    std::error_code ec;
    if (fs::is_directory(overrideRoot, ec)) {
        collect(overrideRoot);
    }
    std::vector<std::string> out;
    out.reserve(files.size());
    for (auto& entry : files) {
        out.push_back(std::move(entry.second));
    }
    return out;
}

void RJFileUtils::TruncateFile(const std::string& filePath) {
    // Deletes before writing, so the path ends up as a newly created empty file.
    Engine::Files::Delete(filePath);
    Engine::Files::WriteAllText(filePath, "");
}

void RJFileUtils::DeleteFile(const std::string& filePath) {
    Engine::Files::Delete(filePath);
}

void RJFileUtils::WriteFile(const std::string& filename, std::string_view data) {
    Engine::Files::WriteAllText(filename, data);
}

void RJFileUtils::WriteData(const std::string& filename, std::span<const std::uint8_t> data) {
    Engine::Files::WriteAllBytes(filename, data);
}

std::string RJFileUtils::ReadFile(const std::string& filename) {
    return Engine::Files::ReadAllText(filename);
}

std::vector<std::uint8_t> RJFileUtils::ReadData(const std::string& filename) {
    return Engine::Files::ReadAllBytes(filename);
}

void RJFileUtils::PlayMovie(std::string_view movie) {
    Engine::Debug::Log("PlayMovie: " + std::string(movie));
    PlayedMovies().push_back({std::string(movie)});
}

std::vector<RJFileUtils::FullScreenMovie>& RJFileUtils::PlayedMovies() {
    // Created on first use and shared by all callers; the returned reference lets them read or
    // clear the list itself.
    static std::vector<FullScreenMovie> played;
    return played;
}

// ---- gzip ------------------------------------------------------------------------------------------------

std::vector<std::uint8_t> RJFileUtils::Zip(std::span<const std::uint8_t> bytedata) {
    return Engine::Gzip::Compress(bytedata);
}

std::vector<std::uint8_t> RJFileUtils::Zip(std::string_view str) {
    return Engine::Gzip::Compress(str);
}

std::vector<std::uint8_t> RJFileUtils::UnzipToBytes(std::span<const std::uint8_t> input) {
    return Engine::Gzip::Decompress(input);
}

std::string RJFileUtils::Unzip(std::span<const std::uint8_t> input) {
    std::vector<std::uint8_t> bytes = UnzipToBytes(input);
    // The bytes are copied by length and not decoded, so zero bytes survive and the text keeps
    // whatever encoding it was zipped with.
    return std::string(bytes.begin(), bytes.end());
}

} // namespace OrvCore
