/*
 * Bridges the game to two Java classes: one performs HTTP requests, the other answers manifest,
 * private file and logging calls. HttpRequest queues a callback and starts the request; the reply
 * comes back through HttpResponse, which hands it to the oldest callback waiting. The utility
 * calls first pass through UtilPluginReady, which gives the Java class its activity once. Without
 * a Java bridge, they return defaults or do nothing.
 */
#include "core/OrvAndroidPlugin.h"

#include "engine/objects/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/util/Log.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Scene.h"

namespace {
// Runs during static initialisation, so HttpResponse can be found by its name before any object of
// the class exists.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<OrvAndroidPlugin, const std::string&>("HttpResponse",
                                                                    &OrvAndroidPlugin::HttpResponse);
    return true;
}();

using Engine::Platform::JavaObject;
using Engine::Platform::JavaValue;

// The variant must hold exactly T; nothing is converted, so an int answer read as a float gives
// the fallback.
template <class T> T As(const JavaValue& value, T fallback) {
    if (const T* v = std::get_if<T>(&value)) {
        return *v;
    }
    return fallback;
}
} // namespace

void OrvAndroidPlugin::Awake() {
    // Only a root object is marked to persist; one with a parent is left to its parent's lifetime.
    if (!gameObject()->transform()->parent()) {
        Engine::DontDestroyOnLoad(gameObject());
    }
}

bool OrvAndroidPlugin::HttpRequest(const std::string& url, HttpRequestCallback callback,
                                   const std::map<std::string, std::string>* postData) {
    Engine::Platform::JavaBridge* java = Engine::Platform::GetJavaBridge();
    // Without a bridge the callback is dropped uncalled, and false is the caller's only notice.
    if (!java) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(callbacksLock);
        // Queued before the Java calls so that even an immediate reply finds its callback. The
        // lock ends with this block because HttpResponse takes the same mutex.
        httpRequestCallbacks.push_back(std::move(callback));
    }
    const JavaValue plugin = java->CallStatic(kHttpRequestClass, "instance", {});
    const JavaValue activity = java->GetStaticField(kPlayerClass, "currentActivity");
    const JavaObject target = As(plugin, JavaObject{});
    java->Call(target, "SetContext", {activity});
    // Sent even when postData is null, and ahead of the AddPostData calls so that it cannot wipe
    // the new fields.
    java->Call(target, "ClearPostData", {});
    if (postData) {
        for (const auto& [key, value] : *postData) {
            java->Call(target, "AddPostData", {key, value});
        }
    }
    java->Call(target, "HttpRequest", {url});
    return true;
}

// Replies are paired with callbacks by order alone: after requests A and B, the first reply goes
// to A's callback. A reply with nothing queued is ignored.
void OrvAndroidPlugin::HttpResponse(const std::string& result) {
    HttpRequestCallback callback;
    {
        std::lock_guard<std::mutex> lock(callbacksLock);
        if (httpRequestCallbacks.empty()) {
            return;
        }
        callback = std::move(httpRequestCallbacks.front());
        httpRequestCallbacks.pop_front();
    }
    // Called with the lock released, so the callback may start another request. An empty callback
    // still used up its place in the queue, which keeps later replies paired.
    if (callback) {
        callback(result);
    }
}

std::size_t OrvAndroidPlugin::PendingRequests() {
    std::lock_guard<std::mutex> lock(callbacksLock);
    return httpRequestCallbacks.size();
}

// Drops waiting callbacks without calling them and makes the next utility call set the context
// again.
void OrvAndroidPlugin::ResetForTests() {
    std::lock_guard<std::mutex> lock(callbacksLock);
    httpRequestCallbacks.clear();
    std::lock_guard<std::mutex> bind(utilLock);
    utilsBound = false;
}

bool OrvAndroidPlugin::UtilPluginReady() {
    Engine::Platform::JavaBridge* java = Engine::Platform::GetJavaBridge();
    if (!java) {
        return false;
    }
    // Test and binding share one lock, so threads arriving together set the context once, and none
    // continues before it is set.
    std::lock_guard<std::mutex> lock(utilLock);
    if (!utilsBound) {
        const JavaValue activity = java->GetStaticField(kPlayerClass, "currentActivity");
        java->CallStatic(kUtilsClass, "SetContext", {activity});
        utilsBound = true;
    }
    return true;
}

// Uses the bridge without a null test, so callers must have had true from UtilPluginReady first.
JavaValue OrvAndroidPlugin::CallUtils(const std::string& method, const std::vector<JavaValue>& args) {
    return Engine::Platform::GetJavaBridge()->CallStatic(kUtilsClass, method, args);
}

std::string OrvAndroidPlugin::GetManifestVersionName() {
    return UtilPluginReady() ? As<std::string>(CallUtils("GetManifestVersionName"), "") : "";
}

int OrvAndroidPlugin::GetManifestVersionCode() {
    return UtilPluginReady() ? As<int>(CallUtils("GetManifestVersionCode"), 0) : 0;
}

// With the plugin, the code comes before the name: code 42 and name "1.3" give "42.1.3". Without
// it, the application's own version is returned.
std::string OrvAndroidPlugin::VersionLabel() {
    if (!UtilPluginReady()) {
        return Engine::Application::version();
    }
    return std::to_string(GetManifestVersionCode()) + "." + GetManifestVersionName();
}

std::string OrvAndroidPlugin::GetManifestKey(const std::string& key) {
    return UtilPluginReady() ? As<std::string>(CallUtils("GetManifestKey", {key}), "") : "";
}

std::string OrvAndroidPlugin::GetManifestKeyString(const std::string& key) {
    return UtilPluginReady() ? As<std::string>(CallUtils("GetManifestKeyString", {key}), "") : "";
}

// False can mean a false value, an answer that is not a bool, or no bridge; only the first two are
// logged.
bool OrvAndroidPlugin::GetManifestKeyBool(const std::string& key) {
    if (!UtilPluginReady()) {
        return false;
    }
    const bool answer = As<bool>(CallUtils("GetManifestKeyBool", {key}), false);
    Engine::Debug::Log(std::string("Orv ANDROID PLUGIN: GetManifestKeyBool ") + (answer ? "True" : "False"));
    return answer;
}

int OrvAndroidPlugin::GetManifestKeyInt(const std::string& key) {
    return UtilPluginReady() ? As<int>(CallUtils("GetManifestKeyInt", {key}), 0) : 0;
}

float OrvAndroidPlugin::GetManifestKeyFloat(const std::string& key) {
    return UtilPluginReady() ? As<float>(CallUtils("GetManifestKeyFloat", {key}), 0.0f) : 0.0f;
}

void OrvAndroidPlugin::SavePrivateFileData(const std::optional<std::string>& filename,
                                           const std::optional<std::string>& data) {
    // A missing name or missing data skips the save silently, whereas an empty string counts as
    // present and is passed on.
    if (!filename || !data || !UtilPluginReady()) {
        return;
    }
    CallUtils("SavePrivateFileData", {*filename, *data});
}

// Has three outcomes: nullopt when there is no filename or no bridge, the text when Java answers
// with a string (possibly empty), and FileNotFoundError for any other answer.
std::optional<std::string> OrvAndroidPlugin::ReadPrivateFileData(const std::optional<std::string>& filename) {
    if (!filename || !UtilPluginReady()) {
        return std::nullopt;
    }
    const JavaValue answer = CallUtils("ReadPrivateFileData", {*filename});
    if (const std::string* text = std::get_if<std::string>(&answer)) {
        return *text;
    }
    throw FileNotFoundError("Not found");
}

void OrvAndroidPlugin::DebugLog(const std::optional<std::string>& log) {
    if (!log || !UtilPluginReady()) {
        return;
    }
    CallUtils("DebugLog", {*log});
}

// Asks the Java side for MinimizeOnQuit; without a bridge nothing happens.
void OrvAndroidPlugin::ConfirmQuit() {
    if (UtilPluginReady()) {
        CallUtils("MinimizeOnQuit");
    }
}
