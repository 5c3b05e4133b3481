// Addresses of the socket transfers: absolute http and https URLs read into their parts.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WebRequestSockets.h"

namespace Engine::Http::Sockets {

// Splits a URL into what a socket transfer needs: TLS or not, the host as written, the bare
// address, the port, the request target and the path. ParseUrl works from left to right, cutting
// off scheme, authority and tail in turn, and any part that does not fit ends the parse with the
// reason in fault. Lower makes scheme, host and address comparable by plain equality, and the cast
// inside it is needed because tolower is undefined for negative char values. IsIpLiteral tells
// numeric addresses from names.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::optional<Url> ParseUrl(std::string_view text, UrlFault& fault) {
    // Set first so that every early return reports a malformed address; only a foreign scheme and
    // success change it.
    fault = UrlFault::Malformed;
    for (char c : text) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            return std::nullopt;
        }
    }
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) {
        return std::nullopt;
    }
    Url url;
    const std::string scheme = Lower(text.substr(0, schemeEnd));
    if (scheme == "https") {
        url.tls = true;
    } else if (scheme != "http") {
        fault = UrlFault::Protocol;
        return std::nullopt;
    }
    std::string_view rest = text.substr(schemeEnd + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    // The npos case has to be split off, as substr would throw on a start beyond the end.
    std::string_view tail =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1); // credentials in an address are not sent
    }
    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // The host keeps its brackets and the address loses them: "[::1]:8080" gives host "[::1]",
        // address "::1" and port "8080".
        host = authority.substr(0, close + 1);
        url.address = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            port = after.substr(1);
        }
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
        }
        url.address = std::string(host);
    }
    if (host.empty() || url.address.empty()) {
        return std::nullopt;
    }
    url.host = Lower(host);
    url.address = Lower(url.address);
    url.port = url.tls ? 443 : 80;
    if (!port.empty()) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The whole text must be a number from 1 to 65535, so "80x", "0" and "65536" are all
        // refused.
        if (ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) {
            return std::nullopt;
        }
        url.defaultPort = value == url.port;
        url.port = static_cast<std::uint16_t>(value);
    }
    tail = tail.substr(0, tail.find('#'));
    // The target always starts with a slash: "?x=1" becomes "/?x=1" and an empty tail becomes "/".
    url.target = tail.empty() || tail.front() != '/' ? "/" + std::string(tail) : std::string(tail);
    url.path = url.target.substr(0, url.target.find('?'));
    fault = UrlFault::None;
    return url;
}

bool IsIpLiteral(const std::string& address) {
    // inet_pton accepts only the complete numeric form, so the address must come without brackets
    // or port.
    in6_addr v6{};
    in_addr v4{};
    return inet_pton(AF_INET, address.c_str(), &v4) == 1 || inet_pton(AF_INET6, address.c_str(), &v6) == 1;
}

} // namespace Engine::Http::Sockets
