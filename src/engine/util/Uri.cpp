/*
 * Splits an absolute URI into its parts and converts path text to and from percent-encoding. The
 * constructor first rejects unusable text, then cuts pieces off a shrinking view: scheme,
 * fragment, query, authority, and whatever is left is the path. Apart from the lower-cased scheme
 * the parts are stored as written, with their percent-encoding left in place.
 */
#include "engine/util/Uri.h"

#include <cctype>

#include "engine/util/Unicode.h"

namespace Engine {

namespace {
bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}
} // namespace

Uri::Uri(std::string_view text) : original_(text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}') {
            throw UriFormatError("Invalid URI: the text holds a character a URI cannot hold.");
        }
    }
    // A colon at 0 or a first character that is not a letter means there is no scheme. Finding a
    // colon proves the text is not empty, so text[0] is read last.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        throw UriFormatError("Invalid URI: the format of the URI could not be determined.");
    }
    for (std::size_t i = 0; i < colon; ++i) {
        if (!IsSchemeChar(text[i])) {
            throw UriFormatError("Invalid URI: the URI scheme is not valid.");
        }
    }
    for (char c : text.substr(0, colon)) {
        scheme_ += char(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string_view rest = text.substr(colon + 1);
    // The fragment goes first, since a '?' after the '#' belongs to it; the query goes before the
    // authority, so a '/' or '@' inside it is not taken for a delimiter.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        fragment_ = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    if (const std::size_t q = rest.find('?'); q != std::string_view::npos) {
        query_ = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }
    // Without "//" there is no authority: "mailto:a@b" keeps an empty host and the path "a@b".
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // User information is dropped and the port below is only checked, so "u@Host:80" leaves
        // "Host", its case kept.
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            authority.remove_prefix(at + 1);
        }
        if (const std::size_t port = authority.rfind(':');
            port != std::string_view::npos && authority.find(']') == std::string_view::npos) {
            for (char c : authority.substr(port + 1)) {
                if (!std::isdigit(static_cast<unsigned char>(c))) {
                    throw UriFormatError("Invalid URI: invalid port specified.");
                }
            }
            authority = authority.substr(0, port);
        }
        host_ = authority;
    }
    path_ = rest;
}

std::string EscapeUriPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        const auto u = static_cast<unsigned char>(c);
        const bool letterOrDigit = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        // The '%' itself is encoded, so escaping twice changes the text twice: "a b" gives
        // "a%20b", then "a%2520b".
        if (letterOrDigit || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

std::string UnescapeUriPath(std::string_view path) {
    auto digit = [](char c) { return Unicode::HexDigitValue(c); };
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // One pass only: "%2520" gives "%20", because the decoded '%' is not read again.
        if (path[i] == '%' && i + 2 < path.size() && digit(path[i + 1]) >= 0 && digit(path[i + 2]) >= 0) {
            out += static_cast<char>(digit(path[i + 1]) * 16 + digit(path[i + 2]));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

} // namespace Engine
