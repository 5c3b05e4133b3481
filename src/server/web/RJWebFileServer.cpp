/*
 * Turns a GET, PUT or DELETE of one file into a request, and its reply into one RJWebFileResponse.
 * GetFile, SaveFile and DeleteFile go through Transfer, which builds the request and gives Send a
 * completion. When the reply comes, Outcome sorts it into success, error status or network
 * failure, and DecodeBody unwraps the body of a successful GET into text. Pending requests watch
 * alive_, so a reply that comes after the destructor is dropped before it can touch the client.
 */
#include "server/web/RJWebFileServer.h"

#include <strings.h>

#include "core/RJUtils.h"
#include "engine/util/Base64.h"
#include "engine/platform/Gzip.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "server/Codecs.h"
#include "server/http/RJServer.h"

namespace OrvCore {

namespace {

// The size test must come first, because std::equal would read past the end of a shorter body. The
// prefix must be ASCII: where char is signed, a higher byte would compare as a negative number and
// not match.
bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

std::string AsText(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::string RJWebFileServer::HeadersText(const Engine::Http::Headers& headers) {
    // Credentials and cookies never reach the log.
    std::string text;
    for (const auto& [name, value] : Engine::Http::Redacted(headers)) {
        text += (text.empty() ? "" : "\n") + name + ": " + value;
    }
    return text;
}

std::string RJWebFileServer::GettingFileLine(const std::string& uri, const Engine::Http::Headers& headers) {
    std::string line = "Getting file " + uri;
    if (!headers.empty()) {
        // HeadersText puts no newline before its first entry, so that header shares this line, as
        // in "Headers:Accept: text/plain"; later ones get lines of their own.
        line += "\nHeaders:" + HeadersText(headers);
    }
    return line;
}

std::optional<Engine::Json::Object> RJWebFileResponse::GetAsJSONDict() const {
    if (!Data || Data->empty()) {
        return std::nullopt;
    }
    auto value = Engine::Json::TryParse(*Data);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_object()) {
        throw std::runtime_error("the file is JSON but not an object");
    }
    return value->as_object();
}

std::optional<std::string> RJWebFileResponse::Header(std::string_view name) const {
    if (!headers) {
        return std::nullopt;
    }
    for (const auto& [key, value] : *headers) {
        // The length test keeps strncasecmp, bounded by name.size(), from taking "Date-Extra" for
        // "Date". When a name is repeated, the first match wins.
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

// The key is copied here, so FILE_DECRYPT_KEY_SETTING must be filled before construction; a later
// change does not reach this object.
RJWebFileServer::RJWebFileServer()
    : FILE_DECRYPT_KEY(FILE_DECRYPT_KEY_SETTING), alive_(std::make_shared<bool>(true)) {}

RJWebFileServer::~RJWebFileServer() {
    *alive_ = false;
}

void RJWebFileServer::Send(Engine::Http::Request request, std::function<void(const Engine::Http::Response&)> done) {
    // A DELETE is a plain request of its own, not one of the transport client's: it names no
    // user agent.
    if (request.method != "DELETE") {
        request.userAgent = RJServer::USER_AGENT;
    }
    request.timeoutSeconds = RJServer::TIMEOUT / 1000.0;
    request.useCookieJar = useCookieJar_;
    const std::string path = RJServer::LoggedPath(request.url);
    Engine::Journey::Log("request " + path);
    std::weak_ptr<bool> alive = alive_;
    Engine::Http::SendAsync(std::move(request), [alive, path, done = std::move(done)](const Engine::Http::Response& r) {
        auto owner = alive.lock();
        // Must stay ahead of done, because the completion from Transfer holds a bare this pointer.
        // The destructor clears the flag, and the shared pointer goes with the object, so either
        // test can catch a late reply.
        if (!owner || !*owner) {
            return;
        }
        if (r.status != 200) {
            Engine::Journey::Log("reply " + path + " " + std::to_string(r.HasReply() ? r.status : 503));
        }
        // An exception from done, including one from the caller's own callback, is logged here and
        // goes no further.
        try {
            done(r);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("web file completion failed: ") + e.what());
        }
    });
}

RJWebFileResponse RJWebFileServer::Outcome(const Engine::Http::Response& reply, const std::string& uri,
                                           bool success400) {
    RJWebFileResponse out;
    // Without a reply, headers, Data and URI stay unset and the caller sees 503 with NetworkDown.
    // The kind of failure changes just the log line.
    if (!reply.HasReply()) {
        if (reply.noReply != Engine::Http::NoReply::WhileAwaiting) {
            Engine::Debug::LogError("Server returned error " + reply.error);
        } else {
            Engine::Debug::Log("Got webException !!!! " + reply.error);
        }
        out.StatusCode = 503;
        out.NetworkDown = true;
        return out;
    }
    // With success400 set, both 204 and 400 are reported as 200, the exact value Transfer tests
    // before it fills Data. Without it, 400 stays 400. A 404 is an error either way and keeps its
    // raw body.
    const bool success = (reply.status >= 200 && reply.status < 300) || (success400 && reply.status == 400);
    out.headers = reply.headers;
    if (success) {
        out.StatusCode = 200;
        Engine::Debug::Log("Reply headers of " + uri + ":\n" + HeadersText(reply.headers));
        if (auto date = out.Header("Date")) {
            if (auto when = Engine::DateTime::TryParse(*date, Engine::CultureInfo::Invariant())) {
                RJUtils::UpdateServerTime(*when);
            }
        }
        return out;
    }
    out.StatusCode = int(reply.status);
    out.URI = uri;
    out.Data = reply.body;
    return out;
}

std::string RJWebFileServer::DecodeBody(std::span<const std::uint8_t> body, bool decrypt) const {
    std::vector<std::uint8_t> bytes(body.begin(), body.end());
    if (decrypt) {
        // A masked file is Base64 on the outside, so it is decoded before the XOR. The result may
        // itself be Base64 or an upload form, which is why the checks below come after unmasking.
        bytes = XorCrypto(std::string_view(FILE_DECRYPT_KEY)).Xor(Engine::Base64::Decode(AsText(bytes)));
    }
    // Gzip data starts with the bytes 1F 8B, which Base64 turns into text starting with "H4s";
    // "user" matches the "username=" that can open an upload form.
    if (StartsWith(bytes, "H4s") || StartsWith(bytes, "user")) {
        std::string text = AsText(bytes);
        // In "username=Al&data=H4sI" the marker is found at 11, so 17 characters are erased and
        // "H4sI" is left.
        if (const auto at = text.find("&data="); at != std::string::npos) {
            text.erase(0, at + 6);
        }
        try {
            bytes = Engine::Base64::Decode(text);
        } catch (const Engine::Base64::FormatError& e) {
            throw FormatError(e.what());
        }
    }
    // Plain text takes this path too, so the log line does not by itself mean a damaged body.
    if (!Engine::Gzip::HasGzipHeader(bytes)) {
        Engine::Debug::Log("Error uncompressing data. Returning result directly.");
        return AsText(bytes);
    }
    try {
        return OrvCore::RJUtils::Unzip(bytes);
    } catch (const Engine::Gzip::GzipError&) {
        // A body with a gzip header that fails to unpack is returned as it is, so the caller may
        // receive binary bytes.
        Engine::Debug::Log("Error uncompressing data. Returning result directly.");
        return AsText(bytes);
    }
}

void RJWebFileServer::Transfer(const std::string& method, const std::string& uri, std::string body,
                               const Engine::Http::Headers& headers, bool decrypt, bool success400,
                               FileCallbackHandler callback, std::any userData) {
    if (uri.find("://") == std::string::npos) {
        Engine::Debug::LogError("not an absolute address: " + uri);
        return;
    }
    Engine::Http::Request request;
    request.method = method;
    request.url = uri;
    request.body = std::move(body);
    request.headers = headers;
    const bool download = method == "GET";
    Send(std::move(request), [this, uri, decrypt, success400, download, callback = std::move(callback),
                              userData = std::move(userData)](const Engine::Http::Response& r) {
        RJWebFileResponse response = Outcome(r, uri, success400);
        if (response.StatusCode == 200) {
            try {
                response.Data = download ? DecodeBody(Bytes(r.body), decrypt) : r.body;
            } catch (const std::exception& e) {
                // A body that cannot be unwrapped still ends the call: a caller left without an
                // answer (and the main-thread client's pending count) would wait for ever.
                Engine::Debug::LogError(std::string("Server returned error ") + e.what());
                // A fresh record drops the headers and the 200 that Outcome set, so the caller
                // sees the same result as for a lost connection.
                response = RJWebFileResponse{};
                response.StatusCode = 503;
                response.NetworkDown = true;
            }
        }
        // Set after the reset above, which would otherwise wipe it.
        response.UserData = userData;
        if (callback) {
            callback(response);
        }
    });
}

void RJWebFileServer::GetFile(const std::string& uri, const Engine::Http::Headers& headers, bool decrypt,
                              FileCallbackHandler callback, std::any userData) {
    Engine::Debug::Log(GettingFileLine(uri, headers));
    Transfer("GET", uri, {}, headers, decrypt, true, std::move(callback), std::move(userData));
}

std::string RJWebFileServer::UploadForm(const std::string& contents) {
    const Engine::Json::Value parsed = Engine::Json::Parse(contents);
    if (!parsed.is_object()) {
        throw std::invalid_argument("the saved state is not a JSON object");
    }
    const auto& o = parsed.as_object();
    std::string form;
    if (const auto* name = o.if_contains("PlayerName")) {
        form += "username=" + Engine::Json::ToText(*name) + "&";
    }
    if (const auto* gp = o.if_contains("GP")) {
        // The kind is tested before the value is read as an integer; 2147483648 is refused, being
        // one above INT32_MAX.
        if (!gp->is_int64() || gp->as_int64() < INT32_MIN || gp->as_int64() > INT32_MAX) {
            throw std::invalid_argument("\"GP\" is not a 32-bit integer");
        }
        form += "score=" + std::to_string(gp->as_int64()) + "&";
    }
    if (const auto* guild = o.if_contains("Guild")) {
        form += "guild=" + Engine::Json::ToText(*guild) + "&";
    }
    // The whole text is packed, so the fields before it repeat values that are also inside the
    // data. For {"GP":5} the form is "score=5&data=" followed by the Base64.
    return form + "data=" + Engine::Base64::Encode(OrvCore::RJUtils::Zip(contents));
}

void RJWebFileServer::SaveFile(const std::string& uri, const std::string& contents,
                               const Engine::Http::Headers& headers, FileCallbackHandler callback, std::any userData) {
    Transfer("PUT", uri, UploadForm(contents), headers, false, true, std::move(callback), std::move(userData));
}

void RJWebFileServer::DeleteFile(const std::string& uri, const Engine::Http::Headers& headers,
                                 FileCallbackHandler callback, std::any userData) {
    Engine::Debug::Log("Deleting file " + uri);
    // Sent like the other calls rather than waited for on the calling thread: that thread is the
    // game's main thread, which would stand still until the server answered. The caller still
    // gets exactly one response, and a 400 stays an error.
    Transfer("DELETE", uri, {}, headers, false, false, std::move(callback), std::move(userData));
}

} // namespace OrvCore
