/*
 * Fills the static fields of HXSettings from two JSON files and works out the server's host and
 * subdomain from its address. Init reads the server file, then the global file, hands the reply
 * limit to the HTTP layer and records success in isInited; Reload clears that flag and runs Init
 * again. The lookups go through small helpers that treat a missing key and a value of the wrong
 * type alike. The fields are shared by the whole process and written here without a lock, so Init
 * has to finish before other code relies on them.
 */
#include "server/HXSettings.h"

#include "server/Codecs.h"
#include "server/web/RJWebFileServer.h"

#include <arpa/inet.h>

#include <cctype>
#include <exception>
#include <fstream>
#include <iterator>

#include "core/RJUtils.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace OrvCore {

namespace {
// The returned pointer points into holder, so holder must outlive each use of it. Null means the
// failure has already been logged.
const Engine::Json::Object* ReadSettingsFile(const std::string& path, Engine::Json::Value& holder) {
    std::string text;
    // A path with a scheme is no plain file for ifstream, so it is read through getJsonPath, whose
    // exception becomes the same logged null as a file that does not open.
    if (path.find("://") != std::string::npos) {
        try {
            text = HXSettings::getJsonPath(path);
        } catch (const std::exception& e) {
            Engine::Debug::LogError("Settings file missing: " + path + " (" + e.what() + ")");
            return nullptr;
        }
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Engine::Debug::LogError("Settings file missing: " + path);
            return nullptr;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string error;
    auto value = Engine::Json::TryParse(text, &error);
    // Valid JSON with another top level, such as a list, is refused too; error is then empty and
    // the log line leaves out the brackets.
    if (!value || !value->is_object()) {
        Engine::Debug::LogError("Settings file unreadable: " + path +
                                (error.empty() ? "" : " (" + error + ")"));
        return nullptr;
    }
    // The value moves into holder before its address is taken: the local one dies at the return
    // and would leave the pointer dangling.
    holder = std::move(*value);
    return &holder.as_object();
}

const Engine::Json::String* Text(const Engine::Json::Object& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->value().is_string() ? &it->value().as_string() : nullptr;
}

// An empty string in the file counts as given and wins over the fallback.
std::string TextOr(const Engine::Json::Object& o, const char* key, std::string fallback) {
    const auto* t = Text(o, key);
    return t ? std::string(*t) : std::move(fallback);
}

// inet_pton takes an address without brackets, so "[::1]" is tried as "::1". The 16 bytes fit an
// IPv6 address, the larger of the two forms.
bool IsIpAddress(const std::string& host) {
    unsigned char buffer[16];
    std::string bare = host;
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') {
        bare = bare.substr(1, bare.size() - 2);
    }
    return inet_pton(AF_INET, bare.c_str(), buffer) == 1 || inet_pton(AF_INET6, bare.c_str(), buffer) == 1;
}
} // namespace

std::optional<std::string> HXSettings::HostOf(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) {
        return std::nullopt;
    }
    std::string rest = url.substr(scheme + 3);
    // The path and query go first, or an "@" or ":" inside them would be taken for part of the
    // host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string::npos) {
        rest = rest.substr(at + 1);
    }
    // An IPv6 host has colons of its own, so it is cut after its bracket, which stays: "[::1]:80"
    // gives "[::1]". With no closing bracket, npos + 1 wraps to 0, nothing is left and the answer
    // is none.
    if (!rest.empty() && rest.front() == '[') {
        rest = rest.substr(0, rest.find(']') + 1);
    } else {
        rest = rest.substr(0, rest.find(':'));
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    for (char& c : rest) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return rest;
}

// An empty url stays empty instead of becoming "/", and a url without a host empties
// SERVER_DOMAIN_NAME.
void HXSettings::SetServerUrl(const std::string& url) {
    // Paths are appended to it directly, so it always ends with "/".
    SERVER_URL = url.empty() || url.back() == '/' ? url : url + "/";
    SERVER_DOMAIN_NAME = HostOf(url).value_or(std::string());
}

void HXSettings::DebugOverrideServerUrl(const std::string& url) {
    // Copied first, because SetServerUrl overwrites the prefix that the version addresses are
    // compared with.
    const std::string old = SERVER_URL;
    SetServerUrl(url);
    if (VERSION_URL && !old.empty() && VERSION_URL->rfind(old, 0) == 0) {
        VERSION_URL = SERVER_URL + VERSION_URL->substr(old.size());
    }
    // The content version files sit on the same server when they were set up that way.
    for (std::string* url : {&ODL_VERSION_URL, &ODB_VERSION_URL}) {
        if (!old.empty() && url->rfind(old, 0) == 0) {
            *url = SERVER_URL + url->substr(old.size());
        }
    }
}

std::optional<std::string> HXSettings::SERVER_SUBDOMAIN_NAME() {
    const auto host = HostOf(SERVER_URL);
    if (!host) {
        Engine::Debug::Log("Could not get subdomain from url: " + SERVER_URL + "\nno host");
        return std::nullopt;
    }
    if (IsIpAddress(*host)) {
        return std::nullopt;
    }
    const auto last = host->rfind('.');
    // A dot at index 0 has to stop here, since last - 1 would wrap round and search the whole host
    // again.
    if (last == std::string::npos || last == 0) {
        return std::nullopt;
    }
    // For "a.b.example.org" last is 11 and before is 3, so the first three characters, "a.b", are
    // returned.
    const auto before = host->rfind('.', last - 1);
    if (before == std::string::npos) {
        return std::nullopt;
    }
    return host->substr(0, before);
}

std::string HXSettings::getJsonPath(const std::string& filePath) {
    return Engine::Files::ReadUrl(filePath);
}

// Fields are not reset first: a setting the new file leaves out keeps its value or returns to its
// default, depending on how Init reads it. A server address switched in the meantime is replaced
// by the file's.
bool HXSettings::Reload(const std::string& settingsDir) {
    isInited = false;
    return Init(settingsDir);
}

bool HXSettings::Init(const std::string& settingsDir) {
    Engine::Debug::Log("Entering HXSettings Init()");
    if (isInited) {
        return true;
    }
    // A problem lowers ok but does not end the read, so one call logs the missing required values
    // of both files.
    bool ok = true;
    Engine::Json::Value serverHolder;
    if (const auto* server = ReadSettingsFile(settingsDir + "/server_settings.json", serverHolder)) {
        if (const auto* url = Text(*server, "server_url")) {
            SetServerUrl(std::string(*url));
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
        // Values shared with the server and with whoever makes masked files.
        XorCrypto::XOR_SERVER_KEY = TextOr(*server, "xor_server_key", XorCrypto::XOR_SERVER_KEY);
        RJWebFileServer::FILE_DECRYPT_KEY_SETTING = TextOr(*server, "file_decrypt_key", RJWebFileServer::FILE_DECRYPT_KEY_SETTING);
        // An empty fallback clears the field when the key is absent, on a Reload too, whereas a
        // field passed as its own fallback keeps its present value.
        SUPPORT_API_KEY = TextOr(*server, "support_api_key", "");
        SUPPORT_DOMAIN = TextOr(*server, "support_domain", "");
        SUPPORT_APP_ID = TextOr(*server, "support_app_id", "");
        PRIVACY_URL = TextOr(*server, "privacy_url", "");
        TOS_URL = TextOr(*server, "tos_url", "");
        if (const auto* v = Text(*server, "version_file_url")) {
            VERSION_URL = std::string(*v);
        }
        ODL_VERSION_URL = TextOr(*server, "odl_version_url", "");
        ODB_VERSION_URL = TextOr(*server, "odb_version_url", "");
        BROKKEL_SERVER = TextOr(*server, "brokkel_server", BROKKEL_SERVER);
        BROKKEL_USER = TextOr(*server, "brokkel_user", BROKKEL_USER);
        if (const auto* p = Text(*server, "brokkel_pass")) {
            BROKKEL_PASS = std::string(*p);
        }
        CA_CERTIFICATE_CN = TextOr(*server, "ca_certificate_cn", CA_CERTIFICATE_CN);
        ATTRIBUTION_DEV_KEY = TextOr(*server, "attribution_dev_key", "");
        MARKETING_APP_ID = TextOr(*server, "marketing_app_id", "");
        MARKETING_CLIENT_KEY = TextOr(*server, "marketing_client_key", "");
        MARKETING_DEVELOPMENT_KEY = TextOr(*server, "marketing_development_key", "");
        SOCIAL_GRAPH_URL = TextOr(*server, "social_graph_url", "");
        APPLE_SAMPLE_ID_TOKEN = TextOr(*server, "apple_sample_id_token", "");
        CLOUD_IDENTITY_POOL_ID = TextOr(*server, "cloud_identity_pool_id", "");
        CLOUD_APP_ID = TextOr(*server, "cloud_app_id", "");
        CLOUD_EVENTS_URL = TextOr(*server, "cloud_events_url", "");
        IP_CHECK_URL = TextOr(*server, "ip_check_url", "");
        ATTRIBUTION_APP_TOKEN = TextOr(*server, "attribution_app_token", "");
        // Emptied first so that a Reload does not append to the earlier numbers. Entries that are
        // not integers are skipped: [1, "x", 3] leaves 1 and 3.
        ATTRIBUTION_APP_SECRET.clear();
        if (auto secret = server->find("attribution_app_secret");
            secret != server->end() && secret->value().is_array()) {
            for (const auto& part : secret->value().as_array()) {
                if (part.is_int64()) {
                    ATTRIBUTION_APP_SECRET.push_back(part.as_int64());
                }
            }
        }
        ATTRIBUTION_EVENT_TOKENS.clear();
        if (auto tokens = server->find("attribution_event_tokens");
            tokens != server->end() && tokens->value().is_object()) {
            for (const auto& member : tokens->value().as_object()) {
                if (member.value().is_string()) {
                    ATTRIBUTION_EVENT_TOKENS.emplace_back(std::string(member.key()),
                                                          std::string(member.value().as_string()));
                }
            }
        }
        // The pins are cleared only when the file gives a list, so an absent key keeps the present
        // ones while an empty list removes them. A record lacking one of the keys gets an empty
        // string for it.
        if (auto pins = server->find("pinned_certificates");
            pins != server->end() && pins->value().is_array()) {
            PINNED_CERTIFICATES.clear();
            for (const auto& pin : pins->value().as_array()) {
                if (pin.is_object()) {
                    PINNED_CERTIFICATES.push_back({TextOr(pin.as_object(), "cert_public_key", ""),
                                                   TextOr(pin.as_object(), "ca_public_key", "")});
                }
            }
        }
    } else {
        ok = false;
    }

    Engine::Json::Value globalHolder;
    if (const auto* global = ReadSettingsFile(settingsDir + "/global_settings.json", globalHolder)) {
        auto it = global->find("save_interval");
        // Text such as "30" or a number with a fraction counts as not given, and SAVE_INTERVAL
        // then keeps its present value.
        if (it != global->end() && it->value().is_int64()) {
            SAVE_INTERVAL = int(it->value().as_int64());
        } else {
            Engine::Debug::LogError("global_settings.json gives no save_interval");
            ok = false;
        }
        auto p = global->find("patching_file_limit");
        // Falls back to the fixed 10, not to the value of an earlier read.
        PATCHING_FILE_LIMIT = p != global->end() && p->value().is_int64() ? int(p->value().as_int64()) : 10;
        if (auto d = global->find("debugDisplayControllers"); d != global->end() && d->value().is_bool()) {
            DebugDisplayControllers = d->value().as_bool();
        }
        auto fd = global->find("faction_debug_mode");
        FACTION_DEBUG_MODE = fd != global->end() && fd->value().is_bool() && fd->value().as_bool();
        auto fc = global->find("faction_debug_member_count");
        // Zero is accepted; a negative, absent or non-integer count gives 20.
        FACTION_DEBUG_MEMBER_COUNT =
            fc != global->end() && fc->value().is_int64() && fc->value().as_int64() >= 0
                ? int(fc->value().as_int64())
                : 20;
        auto b = global->find("basketball_match");
        BASKETBALL_MATCH = b != global->end() && b->value().is_bool() && b->value().as_bool();
        // Set before the key is looked at, so a refused value leaves this default and not the view
        // of an earlier read.
        BASKETBALL_PERIOD_VIEW = "quickstart";
        if (auto v = global->find("basketball_period_view"); v != global->end()) {
            const std::string view =
                v->value().is_string() ? std::string(v->value().as_string()) : std::string();
            // A value that is not text leaves view empty and so fails this test; the log then
            // shows its JSON form.
            if (view == "quickstart" || view == "start" || view == "simulation") {
                BASKETBALL_PERIOD_VIEW = view;
            } else {
                Engine::Debug::LogError("DATA ERROR: basketball_period_view '" +
                                        (v->value().is_string() ? view : Engine::Json::Write(v->value())) +
                                        "' is not quickstart, start or simulation");
            }
        }
        if (auto m = global->find("http_max_reply_bytes"); m != global->end()) {
            // A refused limit is logged and the present one kept, without lowering ok: the key is
            // optional.
            if (m->value().is_int64() && m->value().as_int64() > 0) {
                HTTP_MAX_REPLY_BYTES = std::uint64_t(m->value().as_int64());
            } else {
                Engine::Debug::LogError(
                    "global_settings.json: http_max_reply_bytes must be a positive number of bytes");
            }
        }
    } else {
        ok = false;
    }
    // Done even when a file failed, so the transport still gets a limit: the initial 64 * 1024 *
    // 1024 = 67108864 bytes if none was read.
    Engine::Http::SetDefaultMaxBodyBytes(HTTP_MAX_REPLY_BYTES);
    PERSISTENT_ASSETS_PATH = RJUtils::GetPersistentAssetsPath();
    // A read that failed is not kept as done: a later call reads again rather than answer true.
    isInited = ok;
    return ok;
}

} // namespace OrvCore
