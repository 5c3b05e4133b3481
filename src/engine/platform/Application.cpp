/*
 * Holds the application's process-wide settings behind getters and setters, and records requests
 * to quit or to open a web address for others to read. Quit ends nothing itself: it raises a flag
 * that stays up until ResetQuit.
 */
#include "engine/platform/Application.h"

#include <cctype>

#include <atomic>

namespace Engine::Application {

namespace {
bool gPlaying = true;
std::string gPersistent = ".";
std::string gStreaming = "data/content";
int gTargetFrameRate = -1;
std::atomic<bool> gQuit{false};
std::atomic<int> gExitCode{0};
} // namespace

bool isPlaying() {
    return gPlaying;
}
void SetIsPlaying(bool playing) {
    gPlaying = playing;
}
RuntimePlatform platform() {
    return RuntimePlatform::LinuxPlayer;
}
const std::string& persistentDataPath() {
    return gPersistent;
}
void SetPersistentDataPath(const std::string& path) {
    gPersistent = path;
}
const std::string& streamingAssetsPath() {
    return gStreaming;
}
void SetStreamingAssetsPath(const std::string& path) {
    gStreaming = path;
}
const std::string& productName() {
    static const std::string name = "Quillfen";
    return name;
}
const std::string& version() {
    static const std::string v = "1.0.0";
    return v;
}
int targetFrameRate() {
    return gTargetFrameRate;
}
void SetTargetFrameRate(int fps) {
    gTargetFrameRate = fps;
}
void Quit(int code) {
    // The code is stored before the flag, so a thread that sees quitRequested turn true also reads
    // this code from exitCode.
    gExitCode = code;
    gQuit = true;
}
bool quitRequested() {
    return gQuit;
}
int exitCode() {
    return gExitCode;
}
void ResetQuit() {
    gQuit = false;
    gExitCode = 0;
}

bool OpenURL(const std::string& url) {
    auto starts = [&](const char* scheme) {
        std::string lower;
        // substr stops at the end of a short address, which then fails the comparison. Upper-case
        // schemes pass, and the cast keeps negative values away from tolower.
        for (char c : url.substr(0, std::string(scheme).size())) {
            lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
        }
        return lower == scheme;
    };
    if (!starts("https://") && !starts("http://")) {
        return false;
    }
    openedURLs().push_back(url);
    return true;
}
std::vector<std::string>& openedURLs() {
    static std::vector<std::string> urls;
    return urls;
}

} // namespace Engine::Application
