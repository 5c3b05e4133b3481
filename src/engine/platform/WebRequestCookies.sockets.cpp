// The cookie jar of the socket transfers: cookies a reply sets (domain, path, expiry and secure
// rules) and the header that later requests carry.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/WebRequestSockets.h"
#include "engine/util/Text.h"

namespace Engine::Http::Sockets {

namespace {

using Engine::Trim;

// The expiry of a cookie from an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT", the older
// "Sunday, 06-Nov-94 08:49:37 GMT" and the form of asctime); none when it reads as none of them.
std::optional<std::time_t> ParseHttpDate(std::string_view text) {
    // Lower case, as the token is lowered before the comparison; the index is the month as tm_mon
    // counts it, from 0.
    static constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                              "jul", "aug", "sep", "oct", "nov", "dec"};
    // -1 marks a part not yet seen, and the range check at the end turns any part still missing
    // into no date.
    int day = -1, month = -1, year = -1, hour = -1, minute = -1, second = -1;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !std::isalnum(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        std::size_t start = i;
        // A colon belongs to the token, so a time stays in one piece, while a hyphen separates:
        // "06-Nov-94" gives "06", "Nov" and "94".
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == ':')) {
            ++i;
        }
        std::string_view token = text.substr(start, i - start);
        if (token.empty()) {
            break;
        }
        if (token.find(':') != std::string_view::npos) {
            int h = 0, m = 0, s = 0;
            if (std::sscanf(std::string(token).c_str(), "%d:%d:%d", &h, &m, &s) == 3) {
                hour = h, minute = m, second = s;
            }
        } else if (std::isdigit(static_cast<unsigned char>(token.front()))) {
            int value = 0;
            std::from_chars(token.data(), token.data() + token.size(), value);
            // The first number of one or two digits is the day and the next number is the year.
            // This holds for asctime too, where the day comes before the time and the year after
            // it.
            if (day < 0 && token.size() <= 2) {
                day = value;
            } else if (year < 0) {
                // Two digits are placed between 1970 and 2069: 94 becomes 1994 and 25 becomes
                // 2025.
                year = token.size() <= 2 ? (value < 70 ? 2000 + value : 1900 + value) : value;
            }
        } else if (token.size() >= 3) {
            // Three letters are enough for a month; weekday names and "GMT" match none and are
            // passed over.
            const std::string name = Lower(token.substr(0, 3));
            for (int m = 0; m < 12; ++m) {
                if (name == kMonths[m]) {
                    month = m;
                }
            }
        }
    }
    // A second of 60 is let through for leap seconds.
    if (day < 1 || day > 31 || month < 0 || year < 1601 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60) {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC, where mktime would apply the local time zone.
    return timegm(&tm);
}

bool DomainMatches(const std::string& host, const std::string& domain) {
    return host == domain || (host.size() > domain.size() &&
                              host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
                              host[host.size() - domain.size() - 1] == '.' && !IsIpLiteral(host));
}

// A prefix must end at a path boundary: "/foo" covers "/foo" and "/foo/x" but not "/foobar". The
// cookie path must not be empty, because back() is called on it; Take makes sure of that.
bool PathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath.rfind(cookiePath, 0) != 0) {
        return false;
    }
    return requestPath.size() == cookiePath.size() || cookiePath.back() == '/' ||
           requestPath[cookiePath.size()] == '/';
}

// A control character other than a tab makes the whole line suspect: a CR or LF in a cookie
// would split the Cookie header that carries it back.
bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\t') || c == 0x7f;
    });
}

} // namespace

void CookieJar::Take(const Url& url, std::string_view header) {
    if (HasControl(header)) {
        return;
    }
    std::vector<std::string_view> parts;
    // The first part is the name and value, the later ones are attributes. The bound includes
    // size(), so even an empty header yields one empty part.
    for (std::size_t start = 0; start <= header.size();) {
        const std::size_t semi = header.find(';', start);
        parts.push_back(Trim(header.substr(start, semi == std::string_view::npos ? semi : semi - start)));
        if (semi == std::string_view::npos) {
            break;
        }
        start = semi + 1;
    }
    const std::size_t eq = parts.empty() ? std::string_view::npos : parts[0].find('=');
    // A line whose first part has no "=" sets nothing.
    if (eq == std::string_view::npos) {
        return;
    }
    Cookie cookie;
    cookie.name = std::string(Trim(parts[0].substr(0, eq)));
    cookie.value = std::string(Trim(parts[0].substr(eq + 1)));
    // The limit covers name and value together; a cookie above it is dropped rather than cut
    // short.
    if (cookie.name.empty() || cookie.name.size() + cookie.value.size() > kMaxCookieBytes) {
        return;
    }
    // Without a Domain attribute the cookie goes back to exactly this host; the attribute below
    // widens it to subdomains.
    cookie.domain = url.host;
    cookie.hostOnly = true;
    std::optional<std::time_t> expires;
    std::optional<long long> maxAge;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t e = parts[i].find('=');
        const std::string key = Lower(Trim(parts[i].substr(0, e)));
        const std::string_view value =
            e == std::string_view::npos ? std::string_view{} : Trim(parts[i].substr(e + 1));
        if (key == "domain" && !value.empty()) {
            std::string domain = Lower(value);
            if (domain.front() == '.') {
                domain.erase(0, 1);
            }
            // A cookie for another site is not kept, nor one for a whole top-level domain.
            const bool topLevel = domain.find('.') == std::string::npos && domain != url.host;
            if (domain.empty() || topLevel || !DomainMatches(url.host, domain)) {
                return;
            }
            cookie.domain = domain;
            cookie.hostOnly = false;
        } else if (key == "path" && !value.empty() && value.front() == '/') {
            cookie.path = std::string(value);
        } else if (key == "expires") {
            expires = ParseHttpDate(value);
        } else if (key == "max-age") {
            long long seconds = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            // A value that is not wholly a number is ignored, leaving Expires to decide if there
            // is one.
            if (ec == std::errc() && end == value.data() + value.size()) {
                maxAge = seconds;
            }
        } else if (key == "secure") {
            cookie.secure = true;
        }
    }
    if (cookie.path.empty()) {
        const std::size_t slash = url.path.rfind('/');
        // The default path is the request's directory without its last slash: "/a/b" gives "/a",
        // while "/a" gives "/".
        cookie.path = slash == 0 || slash == std::string::npos ? "/" : url.path.substr(0, slash);
    }
    const std::time_t now = std::time(nullptr);
    // Max-Age goes before Expires whatever their order in the header. Zero or less is stored as
    // time 0, which is long past and so deletes the cookie below. With neither attribute the
    // cookie has no expiry.
    if (maxAge) {
        cookie.expires = *maxAge <= 0 ? 0 : now + *maxAge;
    } else if (expires) {
        cookie.expires = *expires;
    }
    std::lock_guard lock(mutex_);
    // A copy, as the cookie is moved into the bucket before the last uses of its domain.
    const std::string domain = cookie.domain;
    Bucket& bucket = byDomain_[domain];
    if (auto same =
            std::find_if(bucket.begin(), bucket.end(),
                         [&](const Cookie& c) { return c.name == cookie.name && c.path == cookie.path; });
        same != bucket.end()) {
        // The old cookie goes before the expiry test, so a reply can delete a cookie by setting it
        // again with a past date. Its replacement gets a new order and counts as the youngest.
        Drop(bucket, same);
    }
    if (cookie.expires && *cookie.expires <= now) {
        // The look-up above may have created this bucket, so an empty one is removed again.
        if (bucket.empty()) {
            byDomain_.erase(domain);
        }
        return;
    }
    cookie.order = ++lastOrder_;
    // byAge_ maps each cookie's order number to its domain. Every stored cookie has exactly one
    // entry, so the map's size is the cookie count and its first entry is the oldest cookie.
    byAge_.emplace(cookie.order, domain);
    bucket.push_back(std::move(cookie));
    if (bucket.size() > kMaxPerDomain) {
        // Expired cookies go first, so that a live one is given up only when that does not make
        // enough room.
        DropExpired(bucket, now);
    }
    if (bucket.size() > kMaxPerDomain) {
        // The bucket is in the order its cookies were set: the first is the oldest.
        Drop(bucket, bucket.begin());
    }
    while (byAge_.size() > kMaxCookies) {
        // The entry is copied out rather than referenced, because Drop erases it from byAge_ while
        // the domain is still needed.
        const auto [order, oldestDomain] = *byAge_.begin();
        Bucket& other = byDomain_[oldestDomain];
        const auto oldest = std::find_if(other.begin(), other.end(),
                                         [order = order](const Cookie& c) { return c.order == order; });
        Drop(other, oldest);
        if (other.empty()) {
            byDomain_.erase(oldestDomain);
        }
    }
}

std::string CookieJar::HeaderFor(const Url& url) {
    std::lock_guard lock(mutex_);
    std::vector<const Cookie*> going = Matching(url.host, url.path, url.tls);
    // Longer paths come first, and among equal lengths the cookie set earlier: "/a/b" goes before
    // "/a".
    std::stable_sort(going.begin(), going.end(), [](const Cookie* a, const Cookie* b) {
        return a->path.size() != b->path.size() ? a->path.size() > b->path.size() : a->order < b->order;
    });
    std::string out;
    for (const Cookie* c : going) {
        if (!out.empty()) {
            out += "; ";
        }
        out += c->name + "=" + c->value;
    }
    return out;
}

std::optional<std::string> CookieJar::Value(const Url& url, const std::string& name) {
    std::lock_guard lock(mutex_);
    const Cookie* found = nullptr;
    // Passing true brings Secure cookies in even for a plain http address. Among cookies of the
    // same name, the one set last wins.
    for (const Cookie* c : Matching(url.host, url.path, true)) {
        if (c->name == name && (!found || c->order > found->order)) {
            found = c;
        }
    }
    return found ? std::optional<std::string>(found->value) : std::nullopt;
}

void CookieJar::Clear() {
    std::lock_guard lock(mutex_);
    // Both containers are emptied under one lock, since they must describe the same cookies.
    byDomain_.clear();
    byAge_.clear();
}

std::size_t CookieJar::Count() {
    std::lock_guard lock(mutex_);
    return byAge_.size();
}

void CookieJar::Drop(Bucket& bucket, Bucket::iterator cookie) {
    // The order number has to be read before the bucket erases the cookie that holds it.
    byAge_.erase(cookie->order);
    bucket.erase(cookie);
}

void CookieJar::DropExpired(Bucket& bucket, std::time_t now) {
    for (auto it = bucket.begin(); it != bucket.end();) {
        if (it->expires && *it->expires <= now) {
            byAge_.erase(it->order);
            it = bucket.erase(it);
        } else {
            ++it;
        }
    }
}

// The caller must hold mutex_, and the pointers returned are good only while it does, as they
// point into the buckets. Expired cookies are removed on the way. Each domain is visited once, so
// a later removal cannot touch a bucket that out already points into.
std::vector<const CookieJar::Cookie*> CookieJar::Matching(const std::string& host, const std::string& path,
                                                          bool secure) {
    const std::time_t now = std::time(nullptr);
    std::vector<const Cookie*> out;
    // The host's own bucket, then those of the domains above it ("b.c" and "c" for "a.b.c").
    for (std::size_t at = 0; at != std::string::npos;) {
        const std::string domain = host.substr(at);
        if (auto it = byDomain_.find(domain); it != byDomain_.end()) {
            DropExpired(it->second, now);
            for (const Cookie& c : it->second) {
                const bool domainOk = c.hostOnly ? host == c.domain : DomainMatches(host, c.domain);
                if (domainOk && PathMatches(path, c.path) && (!c.secure || secure)) {
                    out.push_back(&c);
                }
            }
        }
        // A numeric address has no domains above it, so its parts are not tried.
        if (IsIpLiteral(host)) {
            break;
        }
        const std::size_t dot = host.find('.', at);
        at = dot == std::string::npos ? std::string::npos : dot + 1;
    }
    return out;
}

} // namespace Engine::Http::Sockets
