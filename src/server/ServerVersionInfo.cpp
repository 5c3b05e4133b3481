/*
 * Turns the version-check JSON into a ServerVersionInfo and tells an outdated client which older
 * server still takes it. ReadJson parses version texts through AppVersion::Parse, drops unusable
 * legacy entries and sorts the rest highest first; getLegacyServerUrl depends on that order, since
 * it stops at the first entry not above the client's version. Separately, the client's own build
 * number is cut out of the packed settings' bundle address and kept for the run.
 */
#include "server/ServerVersionInfo.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "core/RJUtils.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

// Takes one dot-separated part per pass and accepts two to four of them: "1.5" gives {1, 5, -1,
// -1}, while "7", "1..2" and "1.2." are refused, the last two for an empty part.
std::optional<AppVersion> AppVersion::Parse(std::string_view text) {
    AppVersion v;
    int count = 0;
    while (true) {
        if (count == 4) {
            return std::nullopt;
        }
        const auto dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        int n = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // from_chars stops at the first character that is no digit, so the end must be checked
        // too, or "5b" would pass as 5. A number too large for int shows up in ec.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || n < 0) {
            return std::nullopt;
        }
        v.parts[std::size_t(count++)] = n;
        if (dot == std::string_view::npos) {
            break;
        }
        text.remove_prefix(dot + 1);
    }
    if (count < 2) {
        return std::nullopt;
    }
    return v;
}

std::string AppVersion::ToString() const {
    std::string out;
    // -1 marks a part that was not given, so {1, 5, -1, -1} prints as "1.5" and a default
    // AppVersion as the empty text.
    for (int p : parts) {
        if (p < 0) {
            break;
        }
        out += (out.empty() ? "" : ".") + std::to_string(p);
    }
    return out;
}

bool ServerVersionInfo::LegacyVersionInfo::IsExpired(Engine::DateTime time) const {
    return expiry && time.Ticks() >= expiry->Ticks();
}

namespace {
// The pointer aims into the object's own string, so it must not outlive the object; a missing key
// and a value that is no string both give null.
const Engine::Json::String* TextAt(const Engine::Json::Object& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->value().is_string() ? &it->value().as_string() : nullptr;
}

// yyyy-MM-dd, as a UTC date.
std::optional<Engine::DateTime> ParseDate(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') {
        return std::nullopt;
    }
    int y = 0, m = 0, d = 0;
    auto num = [](std::string_view t, int& out) {
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc() && end == t.data() + t.size();
    };
    // The month is tested before DaysInMonth is asked, so it gets only 1 to 12; 2023-02-29 fails
    // here on the day.
    if (!num(s.substr(0, 4), y) || !num(s.substr(5, 2), m) || !num(s.substr(8, 2), d) || y < 1 || m < 1 ||
        m > 12 || d < 1 || d > Engine::DateTime::DaysInMonth(y, m)) {
        return std::nullopt;
    }
    return Engine::DateTime(y, m, d, Engine::DateTimeKind::Utc);
}
} // namespace

std::optional<ServerVersionInfo> ServerVersionInfo::ReadJson(const Engine::Json::Object* dict, bool amazonStore) {
    if (!dict) {
        return std::nullopt;
    }
    ServerVersionInfo info;
    const char* versionKey = amazonStore ? "amazon_version" : "android_version";
    const char* urlKey = amazonStore ? "amazon_url" : "android_url";
    const auto* versionText = TextAt(*dict, versionKey);
    auto version = versionText ? AppVersion::Parse(std::string_view(*versionText)) : std::nullopt;
    if (!version) {
        Engine::Debug::LogWarning(std::string("Bad/missing 'version' field in server version info: ") +
                                  (versionText ? "not a version: " + std::string(*versionText) : "missing"));
        // With 1.0 as the lowest version, a client at 1.0 or above does not count as legacy when
        // the field can't be read.
        version = AppVersion::Parse("1.0");
    }
    info.serverVersion = *version;
    if (const auto* url = TextAt(*dict, urlKey)) {
        info.updateUrl = std::string(*url);
    }
    if (auto legacy = dict->find("legacy_versions"); legacy != dict->end() && legacy->value().is_array()) {
        std::vector<LegacyVersionInfo> list;
        for (const auto& entry : legacy->value().as_array()) {
            if (!entry.is_object()) {
                continue;
            }
            const auto& o = entry.as_object();
            const auto* vText = TextAt(o, "version");
            auto v = vText ? AppVersion::Parse(std::string_view(*vText)) : std::nullopt;
            if (!v) {
                Engine::Debug::LogWarning(std::string("Bad/missing 'version' field in server legacy version info: ") +
                                          (vText ? std::string(*vText) : "missing"));
                continue;
            }
            const auto* url = TextAt(o, "url");
            if (!url || url->empty()) {
                Engine::Debug::LogWarning("Bad/missing 'url' field in server legacy version info.");
                continue;
            }
            LegacyVersionInfo item{*v, std::string(*url), std::nullopt};
            if (const auto* expiry = TextAt(o, "expiry"); expiry && !expiry->empty()) {
                item.expiry = ParseDate(std::string_view(*expiry));
                // An unreadable expiry drops the entry, since keeping it without one would make it
                // valid forever.
                if (!item.expiry) {
                    Engine::Debug::LogWarning("Invalid 'expiry' field string in server legacy version info: " +
                                              std::string(*expiry));
                    continue;
                }
            }
            list.push_back(std::move(item));
        }
        if (!list.empty()) {
            // Entries of equal version keep their order in the file, so getLegacyServerUrl finds
            // the one listed first.
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return b.version < a.version; });
            info.legacyVersionInfo = std::move(list);
        }
    }
    // Both host names the iOS store's pages have gone by.
    if (info.updateUrl && (info.updateUrl->find("apps.apple.com") != std::string::npos ||
                           info.updateUrl->find("itunes.apple.com") != std::string::npos)) {
        if (auto id = info.updateUrl->find("/id"); id != std::string::npos) {
            info.iOSAppStoreID = info.updateUrl->substr(id + 3);
        }
    }
    return info;
}

std::string ServerVersionInfo::getLegacyServerUrl(const AppVersion& version,
                                                  std::optional<Engine::DateTime> queryDateTime) const {
    if (!legacyVersionInfo) {
        return {};
    }
    const Engine::DateTime when = queryDateTime ? *queryDateTime : Engine::DateTime::UtcNow();
    if (!(version < serverVersion)) {
        return {};
    }
    // The highest entry not above the client decides alone: with entries 1.5, 1.3 and 1.0, client
    // 1.4 gets 1.3's URL, or nothing if that has expired, and 1.0 is not tried. A client below all
    // entries gets the empty text.
    for (const auto& entry : *legacyVersionInfo) {
        if (!(version < entry.version)) {
            return entry.IsExpired(when) ? std::string() : entry.url;
        }
    }
    return {};
}

std::string ServerVersionInfo::BuildNumberOf(const std::string& assetBundleUrl) {
    if (!assetBundleUrl.starts_with("http://") || !assetBundleUrl.ends_with("/")) {
        return {};
    }
    // The closing slash goes first, or rfind would stop at it and leave nothing: an ending of
    // "/builds/123/" yields "123".
    const std::string trimmed = assetBundleUrl.substr(0, assetBundleUrl.size() - 1);
    return trimmed.substr(trimmed.rfind('/') + 1);
}

std::string ServerVersionInfo::GetClientBuildNumber() {
    std::string text;
    try {
        text = OrvCore::RJUtils::GetJsonFileContent(CLIENT_SETTINGS_FILE);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("no build number: ") + e.what());
        return {};
    }
    const auto doc = Engine::Json::TryParse(text);
    const Engine::Json::Value* url =
        doc && doc->is_object() ? doc->as_object().if_contains("asset_bundle_url") : nullptr;
    return url && url->is_string() ? BuildNumberOf(std::string(url->as_string())) : std::string();
}

const std::string& ServerVersionInfo::GetClientBuildVersion() {
    // Initialised on the first call, once even if threads race; an empty result from a failed read
    // is kept as well and not tried again.
    static const std::string version = GetClientBuildNumber();
    return version;
}
