// Facts about the running application and the host it runs on.
#pragma once
#include <string>
#include <vector>

namespace Engine {

enum class RuntimePlatform { LinuxPlayer = 13, Android = 11, IPhonePlayer = 8 };

namespace Application {
// False in an editor-preview mode, where self-creating managers create nothing.
bool isPlaying();
void SetIsPlaying(bool playing);
RuntimePlatform platform();
// The persistent data folder: settings store, caches, downloads.
const std::string& persistentDataPath();
void SetPersistentDataPath(const std::string& path);
// Files packed with the app (data/content in this tree).
const std::string& streamingAssetsPath();
void SetStreamingAssetsPath(const std::string& path);
const std::string& productName();
const std::string& version();
int targetFrameRate();
void SetTargetFrameRate(int fps);
// Asks the frame loop to end after the current frame.
void Quit(int exitCode = 0);
bool quitRequested();
int exitCode();
void ResetQuit();
// Hands a web address to the host's browser. Headless, the address is only recorded; anything
// but an http or https address is refused (false), so text data cannot launch other handlers.
bool OpenURL(const std::string& url);
// The addresses opened so far (tests and the detailed log).
std::vector<std::string>& openedURLs();
} // namespace Application

} // namespace Engine
