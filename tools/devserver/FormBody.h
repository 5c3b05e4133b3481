// Reading the body of a form post. httplib reads a form into memory only up to 8 KB and answers a
// longer one with a bare 413, which the client cannot tell from a network failure; routes that
// take the game's forms read the body themselves, up to kFormLimit, and refuse in their reply.
#pragma once
#include <cstddef>
#include <string>

namespace httplib {
class ContentReader;
struct Response;
} // namespace httplib

namespace Devserver {

// The longest body a form post may have, counted after inflation when it comes compressed. A
// saved state posted whole is far below it.
constexpr std::size_t kFormLimit = 8 * 1024 * 1024;

enum class FormRead {
    Complete,
    TooLarge,   // over kFormLimit, declared or inflated
    Unreadable, // a broken stream, an unknown encoding or a time-out
};

// Reads the whole body through a route's reader into `body`; a compressed body is inflated and
// reading stops as soon as it passes kFormLimit. Leaves `res` as it found it (httplib sets an
// error status when a read fails), so the route decides the reply.
FormRead ReadFormBody(const httplib::ContentReader& reader, httplib::Response& res, std::string& body);

} // namespace Devserver
