// An absolute URI, parsed into its parts (RFC 3986 shape; no normalisation).
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class UriFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Uri {
public:
    // Raises UriFormatError for a text that is not an absolute URI.
    explicit Uri(std::string_view text);

    const std::string& OriginalString() const { return original_; }
    const std::string& Scheme() const { return scheme_; }
    const std::string& Host() const { return host_; }
    const std::string& Path() const { return path_; }
    // Without the leading "?" and "#".
    const std::string& Query() const { return query_; }
    const std::string& Fragment() const { return fragment_; }

    bool operator==(const Uri& other) const { return original_ == other.original_; }

private:
    std::string original_, scheme_, host_, path_, query_, fragment_;
};

// Percent-encodes each "/"-separated segment of a relative path for a URL: every byte other than
// an ASCII letter, a digit or "-._~" becomes "%XX" (a space gives "%20"); the separators stay.
std::string EscapeUriPath(std::string_view path);
// Undoes percent-encoding ("%20" gives a space); a "%" without two hex digits after it stays.
std::string UnescapeUriPath(std::string_view path);

} // namespace Engine
