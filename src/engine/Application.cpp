/*
 * Keeps process-wide settings and the quit request in file-local variables behind plain functions.
 * Quit stops nothing itself: it records a code and a flag, which the running loop has to poll
 * through quitRequested and exitCode. ResetQuit clears both.
 */
#include "engine/Application.h"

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

bool isPlaying() { return gPlaying; }
void SetIsPlaying(bool playing) { gPlaying = playing; }
RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
const std::string& persistentDataPath() { return gPersistent; }
void SetPersistentDataPath(const std::string& path) { gPersistent = path; }
const std::string& streamingAssetsPath() { return gStreaming; }
void SetStreamingAssetsPath(const std::string& path) { gStreaming = path; }
const std::string& productName() {
    static const std::string name = "Quillfen";
    return name;
}
const std::string& version() {
    static const std::string v = "1.0.0";
    return v;
}
int targetFrameRate() { return gTargetFrameRate; }
void SetTargetFrameRate(int fps) { gTargetFrameRate = fps; }
void Quit(int code) {
    // The code is stored before the flag, so a thread that sees the flag set by this call also
    // finds its code.
    gExitCode = code;
    gQuit = true;
}
bool quitRequested() { return gQuit; }
int exitCode() { return gExitCode; }
void ResetQuit() {
    gQuit = false;
    gExitCode = 0;
}

} // namespace Engine::Application
