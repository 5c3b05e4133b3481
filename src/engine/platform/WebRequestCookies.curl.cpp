// The one cookie jar of the process's transfers, shared by every handle, and the look-up of a
// cookie in it (the jar is touched on the transfer worker only).
#include <curl/curl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/WebRequestCurl.h"

namespace Engine::Http::Curl {

// Keeps cookies in a libcurl share object, so that handles attached to it read and write the same
// set. UseCookieJar attaches a transfer's handle, and FindCookie attaches a short-lived one just
// to list what the share holds. No lock functions are installed on the share, so its users must
// not run at the same time.
CURLSH* NewCookieJar() {
    CURLSH* jar = curl_share_init();
    curl_share_setopt(jar, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    return jar;
}

void UseCookieJar(CURL* easy, CURLSH* jar) {
    curl_easy_setopt(easy, CURLOPT_SHARE, jar);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
}

std::optional<std::string> FindCookie(CURLSH* jar, const std::string& url, const std::string& name) {
    CURL* probe = curl_easy_init();
    if (!probe) {
        return std::nullopt;
    }
    curl_easy_setopt(probe, CURLOPT_SHARE, jar);
    curl_easy_setopt(probe, CURLOPT_COOKIEFILE, "");
    curl_slist* cookies = nullptr;
    // The list is a copy owned by the caller, freed below.
    curl_easy_getinfo(probe, CURLINFO_COOKIELIST, &cookies);
    const std::string host = HostOf(url);
    std::string path = "/";
    if (auto scheme = url.find("://"); scheme != std::string::npos) {
        if (auto slash = url.find('/', scheme + 3); slash != std::string::npos) {
            path = url.substr(slash, url.find_first_of("?#", slash) - slash);
        }
    }
    std::optional<std::string> found;
    for (curl_slist* c = cookies; c; c = c->next) {
        // Netscape form: domain, subdomains, path, secure, expiry, name, value.
        std::vector<std::string> f;
        std::string_view line(c->data);
        // Six fields are cut off and the rest of the line is the value, so a tab inside the value
        // survives.
        while (f.size() < 6) {
            const auto tab = line.find('\t');
            if (tab == std::string_view::npos) {
                break;
            }
            f.emplace_back(line.substr(0, tab));
            line.remove_prefix(tab + 1);
        }
        if (f.size() < 6 || f[5] != name) {
            continue;
        }
        std::string domain = f[0];
        if (domain.rfind("#HttpOnly_", 0) == 0) {
            domain.erase(0, 10);
        }
        if (!domain.empty() && domain.front() == '.') {
            domain.erase(0, 1);
        }
        // Subdomains match only when the second field is TRUE, and only at a dot: "a.b.c" fits
        // "b.c", but "ab.c" does not.
        const bool domainOk =
            host == domain || (f[1] == "TRUE" && host.size() > domain.size() &&
                               host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
                               host[host.size() - domain.size() - 1] == '.');
        if (domainOk && path.rfind(f[2], 0) == 0) {
            // There is no break, so the last match in the list wins.
            found = std::string(line);
        }
    }
    curl_slist_free_all(cookies);
    curl_easy_cleanup(probe);
    return found;
}

} // namespace Engine::Http::Curl
