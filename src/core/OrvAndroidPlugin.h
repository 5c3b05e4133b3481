// Calls into the app's own Java classes of an Android build: HTTP requests sent by Java, manifest
// values, private files, the native log and the quit behaviour. On every other host each call
// gives its empty answer at once and binds nothing.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

class FileNotFoundError : public Engine::Files::IoError {
public:
    using Engine::Files::IoError::IoError;
};

class OrvAndroidPlugin : public Engine::Behaviour {
public:
    using HttpRequestCallback = std::function<void(const std::string&)>;

    static constexpr const char* kHttpRequestClass = "com.brindlework.androidplugin.OrvHttpRequest";
    static constexpr const char* kUtilsClass = "com.brindlework.androidplugin.OrvUtils";
    static constexpr const char* kPlayerClass = "com.quillfen.engine.QuillfenPlayer";

    // True once the request is handed to Java; false off Android.
    static bool HttpRequest(const std::string& url, HttpRequestCallback callback,
                            const std::map<std::string, std::string>* postData = nullptr);
    // Java's answer, called by method name on the plug-in's object. Replies come in the order the
    // requests went out, so each goes to the callback of its own request.
    void HttpResponse(const std::string& result);

    static std::string GetManifestVersionName();
    static int GetManifestVersionCode();
    // The version a player reads: the manifest's code and name joined by "." ("215.1.4.2"); a host
    // with no manifest to ask (any but Android) has the application's own version instead.
    static std::string VersionLabel();
    static std::string GetManifestKey(const std::string& key);
    static std::string GetManifestKeyString(const std::string& key);
    static bool GetManifestKeyBool(const std::string& key);
    static int GetManifestKeyInt(const std::string& key);
    static float GetManifestKeyFloat(const std::string& key);
    static void SavePrivateFileData(const std::optional<std::string>& filename,
                                    const std::optional<std::string>& data);
    // None for a missing filename or off Android; raises FileNotFoundError ("Not found") when the
    // Java side has no such file.
    static std::optional<std::string> ReadPrivateFileData(const std::optional<std::string>& filename);
    static void DebugLog(const std::optional<std::string>& log);
    static void ConfirmQuit();
    static bool IsMusicPlaying() { return false; }

    // Requests whose reply has not come yet.
    static std::size_t PendingRequests();
    // Forgets the binding and the waiting callbacks.
    static void ResetForTests();

    void Awake() override;

private:
    static bool UtilPluginReady();
    static Engine::Platform::JavaValue CallUtils(const std::string& method,
                                                 const std::vector<Engine::Platform::JavaValue>& args = {});

    static inline std::mutex utilLock;
    static inline bool utilsBound = false;
    static inline std::mutex callbacksLock;
    static inline std::deque<HttpRequestCallback> httpRequestCallbacks;
};
