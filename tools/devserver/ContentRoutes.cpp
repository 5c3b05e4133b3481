/*
 * Answers GET requests below /content/ from the content folder. A body is read whole, has its
 * placeholders filled in, is hashed into a tag and is then either sent or replaced by a 304. The
 * tag therefore describes the bytes the client would receive, not those on disk.
 */
#include "devserver/ContentRoutes.h"

#include "devserver/Server.h"
#include "devserver/StaticFiles.h"
#include "engine/platform/Bundle.h"

#include <httplib.h>

namespace fs = std::filesystem;

namespace Devserver {

namespace {
std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return std::string(s);
}

// The search resumes after the inserted text, so a replacement that itself contains `what` is not
// expanded again and the loop ends.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}
} // namespace

std::string ContentETag(std::string_view body) {
    auto digest =
        Engine::Sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    // The first 32 hex digits of the digest, 34 characters with the quotes that belong to the tag.
    return "\"" + digest.substr(0, 32) + "\"";
}

bool ETagMatches(std::string_view ifNoneMatch, std::string_view etag) {
    std::size_t start = 0;
    while (start <= ifNoneMatch.size()) {
        std::size_t comma = ifNoneMatch.find(',', start);
        std::string tag = Trim(ifNoneMatch.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (tag.rfind("W/", 0) == 0) {
            tag = tag.substr(2);
        }
        // A tag sent without its quotes matches as well. For the list `W/"a", "b"` the loop
        // compares `"a"` and then `"b"`.
        if (tag == "*" || tag == etag || "\"" + tag + "\"" == etag) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return false;
}

void AddContentRoutes(httplib::Server& http, const ServerOptions& options) {
    const fs::path root = options.dataDir / "content";
    // `root` is captured by value because the handler runs long after this function has returned.
    http.Get(R"(/content/(.*))", [root](const httplib::Request& req, httplib::Response& res) {
        const auto file = ContentFile::Open(root, req.matches[1].str());
        std::string body;
        if (!file || !file->Read(body)) {
            res.status = 404;
            return;
        }
        if (file->Path().extension() == ".json" && req.has_header("Host")) {
            ReplaceAll(body, "${origin}", "http://" + req.get_header_value("Host"));
        }
        // Must follow the replacement: the same file asked for under two Host values has two
        // bodies and needs two tags.
        const std::string etag = ContentETag(body);
        res.set_header("ETag", etag);
        if (req.has_header("If-None-Match") && ETagMatches(req.get_header_value("If-None-Match"), etag)) {
            res.status = 304;
            return;
        }
        res.set_content(body, std::string(ContentTypeFor(file->Path())));
    });
}

} // namespace Devserver
