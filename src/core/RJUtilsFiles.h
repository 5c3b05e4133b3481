// The game's data files (the packaged tree and its override folder in the persistent data
// folder), whole-file reads and writes, and gzip. Part of RJUtils (RJUtils.h).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Math.h"

namespace OrvCore {

class RJFileUtils {
public:
    // ---- data files ------------------------------------------------------------------------------
    // The override folder "<persistent data path>/Contents".
    static std::string GetPersistentAssetsPath();
    static std::string GetStreamingAssetsPath();
    static std::string GetStreamingAssetsSubfolder(std::string_view path);
    // The override folder's copy when it exists, else the packaged path (not tested).
    static std::string GetStreamingAssetsFile(std::string_view fileName);
    static std::string GetStreamingAssetsFileInDirectory(std::string_view path, std::string_view filename);
    // The text of GetStreamingAssetsFile(filename); a path with "://" is read as a URL.
    static std::string GetJsonFileContent(std::string_view filename);
    static std::string GetJsonLocalContent(std::string_view filename);
    // The blocking URL read: raises Engine::Files::IoError on a failed transfer or an HTTP error
    // status instead of handing on the error body.
    static std::string GetAndroidFileContents(std::string_view filePath);
    static std::string getJsonTextFromWWW(std::string_view filePath);
    // The files matching searchPattern (* and ?) under both trees' subfolder path, keyed by their
    // path relative to the tree; an override file replaces the packaged one of the same key.
    static std::vector<std::string> GetFilesInPath(std::string_view path, std::string_view searchPattern);
    static void TruncateFile(const std::string& filePath);
    static void DeleteFile(const std::string& filePath);
    static void WriteFile(const std::string& filename, std::string_view data);
    static void WriteData(const std::string& filename, std::span<const std::uint8_t> data);
    static std::string ReadFile(const std::string& filename);
    static std::vector<std::uint8_t> ReadData(const std::string& filename);
    static void SetiOSNoBackupFlagRecursively(std::string_view) {}
    // A full-screen movie as it is played: on black, any input ends it, scaled to fill the screen
    // keeping its aspect.
    struct FullScreenMovie {
        std::string movie;
        Engine::Color backgroundColor = Engine::Color::black();
        bool cancelOnInput = true;
        bool aspectFill = true;
    };
    // Plays the movie; headless, the request with its play options is what is kept.
    static void PlayMovie(std::string_view movie);
    // The movies played so far this run, oldest first.
    static std::vector<FullScreenMovie>& PlayedMovies();

    // ---- gzip ----------------------------------------------------------------------------------
    static std::vector<std::uint8_t> Zip(std::span<const std::uint8_t> bytedata);
    static std::vector<std::uint8_t> Zip(std::string_view str);
    // Raise Engine::Gzip::GzipError for data that is not a gzip stream.
    static std::vector<std::uint8_t> UnzipToBytes(std::span<const std::uint8_t> input);
    static std::string Unzip(std::span<const std::uint8_t> input);
};

} // namespace OrvCore
