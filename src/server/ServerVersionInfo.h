// The version-check file: the lowest client version the server serves, older versions still
// served elsewhere, and the store page of the update.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/DateTime.h"
#include "engine/util/JsonFwd.h"

// major.minor[.build[.revision]]; a missing part orders before 0, so 1.5 < 1.5.0.
struct AppVersion {
    std::array<int, 4> parts{-1, -1, -1, -1};
    static std::optional<AppVersion> Parse(std::string_view text);
    std::string ToString() const;
    auto operator<=>(const AppVersion&) const = default;
};

class ServerVersionInfo {
public:
    struct LegacyVersionInfo {
        AppVersion version;
        std::string url;
        std::optional<Engine::DateTime> expiry; // UTC
        bool IsExpired(Engine::DateTime time) const;
    };

    AppVersion serverVersion;
    std::optional<std::vector<LegacyVersionInfo>> legacyVersionInfo; // highest version first
    std::optional<std::string> updateUrl;
    std::optional<std::string> iOSAppStoreID;

    // None when dict is none. Malformed parts are logged and skipped.
    static std::optional<ServerVersionInfo> ReadJson(const Engine::Json::Object* dict, bool amazonStore = false);
    bool IsLegacyVersion(const AppVersion& version) const { return version < serverVersion; }
    // The server URL for an older client, or the empty text when none applies.
    std::string getLegacyServerUrl(const AppVersion& version, std::optional<Engine::DateTime> queryDateTime = {}) const;

    // ---- the client's own build -----------------------------------------------------------------
    // The packed settings file that names the client's bundle address.
    static constexpr const char* CLIENT_SETTINGS_FILE = "asset_bundle_settings.json";
    // The packed "asset_bundle_url" read as a build number: its last path segment when it is an
    // "http://" address ending in "/", else the empty text.
    static std::string GetClientBuildNumber();
    static std::string BuildNumberOf(const std::string& assetBundleUrl);
    // GetClientBuildNumber, computed once per run: every request sends it as
    // "X-QL-Client-Build-CL".
    static const std::string& GetClientBuildVersion();
};
