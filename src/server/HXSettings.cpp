#include "server/HXSettings.h"

#include <fstream>
#include <iterator>

#include "engine/Json.h"
#include "engine/Log.h"

namespace OrvCore {

namespace {
const Engine::Json::Object* ReadSettingsFile(const std::string& path, Engine::Json::Value& holder) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Engine::Debug::LogError("Settings file missing: " + path);
        return nullptr;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto value = Engine::Json::TryParse(text, &error);
    if (!value || !value->is_object()) {
        Engine::Debug::LogError("Settings file unreadable: " + path +
                                (error.empty() ? "" : " (" + error + ")"));
        return nullptr;
    }
    holder = std::move(*value);
    return &holder.as_object();
}

const Engine::Json::String* Text(const Engine::Json::Object& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->value().is_string() ? &it->value().as_string() : nullptr;
}
} // namespace

bool HXSettings::Init(const std::string& settingsDir) {
    bool ok = true;
    Engine::Json::Value serverHolder;
    if (const auto* server = ReadSettingsFile(settingsDir + "/server_settings.json", serverHolder)) {
        if (const auto* url = Text(*server, "server_url")) {
            SERVER_URL = std::string(*url);
        } else {
            Engine::Debug::LogError("server_settings.json gives no server_url");
            ok = false;
        }
        if (const auto* secret = Text(*server, "request_signing_secret")) {
            REQUEST_SIGNING_SECRET = std::string(*secret);
        } else {
            Engine::Debug::LogError("server_settings.json gives no request_signing_secret");
            ok = false;
        }
    } else {
        ok = false;
    }

    Engine::Json::Value globalHolder;
    if (const auto* global = ReadSettingsFile(settingsDir + "/global_settings.json", globalHolder)) {
        auto it = global->find("save_interval");
        if (it != global->end() && it->value().is_int64()) {
            SAVE_INTERVAL = int(it->value().as_int64());
        } else {
            Engine::Debug::LogError("global_settings.json gives no save_interval");
            ok = false;
        }
        if (auto p = global->find("patching_file_limit"); p != global->end() && p->value().is_int64()) {
            PATCHING_FILE_LIMIT = int(p->value().as_int64());
        }
        if (auto d = global->find("debugDisplayControllers"); d != global->end() && d->value().is_bool()) {
            DebugDisplayControllers = d->value().as_bool();
        }
    } else {
        ok = false;
    }
    isInited = true;
    return ok;
}

} // namespace OrvCore
