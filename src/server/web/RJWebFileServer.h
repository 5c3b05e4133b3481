// The client for whole files over HTTP: GET, PUT and DELETE of one file, each ending in one
// response record handed to a callback. Downloaded bodies may arrive gzip-compressed, in Base64,
// in the saved-state upload form or masked; they are always handed on as decoded text.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"
#include "engine/platform/WebRequest.h"

namespace OrvCore {

struct RJWebFileResponse {
    int StatusCode = 0;
    std::optional<std::string> Data; // decoded text; absent when no reply arrived
    std::string URI;                 // the address of an error reply; empty otherwise
    std::any UserData;
    std::optional<Engine::Http::Headers> headers; // absent when no reply arrived
    bool NetworkDown = false;

    // The parsed record; none for no or empty data and for text that is no JSON. JSON that is not
    // a record raises std::runtime_error.
    std::optional<Engine::Json::Object> GetAsJSONDict() const;
    // The value of a reply header (names compared without case); none when absent.
    std::optional<std::string> Header(std::string_view name) const;
};

class RJWebFileServer {
public:
    using FileCallbackHandler = std::function<void(const RJWebFileResponse& response)>;

    // The mask of decrypt mode, 26 ASCII characters agreed with whoever makes masked files; from
    // "file_decrypt_key" of server_settings.json.
    static inline std::string FILE_DECRYPT_KEY_SETTING;
    std::string FILE_DECRYPT_KEY;

    RJWebFileServer();
    virtual ~RJWebFileServer();
    RJWebFileServer(const RJWebFileServer&) = delete;
    RJWebFileServer& operator=(const RJWebFileServer&) = delete;

    // GET of an absolute uri with exactly these headers. The callback runs once, on the main thread.
    virtual void GetFile(const std::string& uri, const Engine::Http::Headers& headers, bool decrypt,
                         FileCallbackHandler callback, std::any userData = {});
    // PUT of a JSON object text in the saved-state upload form. Text that is not a JSON object, or
    // a "GP" that is not a 32-bit integer, raises before anything is sent.
    virtual void SaveFile(const std::string& uri, const std::string& contents, const Engine::Http::Headers& headers,
                          FileCallbackHandler callback, std::any userData = {});
    // DELETE of uri; a 400 reply stays an error here.
    virtual void DeleteFile(const std::string& uri, const Engine::Http::Headers& headers, FileCallbackHandler callback,
                            std::any userData = {});

    // The saved-state upload form of a JSON object text: "username=", "score=", "guild=" (each only
    // when its key is there), then "data=" and the Base64 of the gzip of the text.
    static std::string UploadForm(const std::string& contents);
    // The text of a downloaded body: unmasked in decrypt mode, unwrapped from Base64 or the upload
    // form, gunzipped when it is a gzip stream. Raises FormatError for a wrapped body that is not
    // Base64.
    std::string DecodeBody(std::span<const std::uint8_t> body, bool decrypt) const;

    // The log line that starts a GET: the address, then "Headers:" and the request headers (values
    // of credentials redacted) when there are any.
    static std::string GettingFileLine(const std::string& uri, const Engine::Http::Headers& headers);

protected:
    // False for a client without the session's cookie jar: its requests carry and keep no cookies.
    bool useCookieJar_ = true;
    // One "name: value" line per header, credentials redacted.
    static std::string HeadersText(const Engine::Http::Headers& headers);
    // Sends one request and hands the raw reply on (null when this client is gone by then).
    void Send(Engine::Http::Request request, std::function<void(const Engine::Http::Response&)> done);
    // The record of a transport outcome; success400 counts a 400 reply as a success.
    static RJWebFileResponse Outcome(const Engine::Http::Response& reply, const std::string& uri, bool success400);

private:
    void Transfer(const std::string& method, const std::string& uri, std::string body,
                  const Engine::Http::Headers& headers, bool decrypt, bool success400, FileCallbackHandler callback,
                  std::any userData);
    std::shared_ptr<bool> alive_;
};

} // namespace OrvCore
