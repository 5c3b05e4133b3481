// The content tree (data/content) as a content server serves it: every reply carries an e-tag
// (a digest of its body), a request whose "If-None-Match" names it gets 304 with no body, and
// "${origin}" in a JSON file becomes this server's own address, so the version file points the
// client back here. Faults (a failing or corrupt bundle) come from the server's fault plan.
#pragma once
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace Devserver {

struct ServerOptions;

void AddContentRoutes(httplib::Server& http, const ServerOptions& options);

// The e-tag of a reply body, quoted.
std::string ContentETag(std::string_view body);
// Whether an "If-None-Match" value (a list of tags, weak ones too, or "*") matches the tag.
bool ETagMatches(std::string_view ifNoneMatch, std::string_view etag);

} // namespace Devserver
