#include "server/http/RJServer.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"

namespace OrvCore {

namespace {
bool Reserved(unsigned char c) {
    switch (c) {
    case '@':
    case '&':
    case ';':
    case ':':
    case '<':
    case '>':
    case '=':
    case '?':
    case '\'':
    case '/':
    case '\\':
    case '!':
    case '#':
    case '%':
    case '+':
    case '$':
    case ',':
    case '{':
    case '}':
    case '|':
    case '^':
    case '[':
    case ']':
    case '"':
    case '`':
        return true;
    default:
        return false;
    }
}
} // namespace

std::string RJServer::EscapeValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c > 0x7e || Reserved(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string RJServer::ValueText(const Engine::Json::Value& value) {
    return Engine::Json::ToText(value);
}

std::string RJServer::EncodePostData(const Engine::Json::Object& d) {
    std::string body;
    for (const auto& entry : d) {
        if (!body.empty()) {
            body += '&';
        }
        body.append(entry.key().data(), entry.key().size());
        body += '=';
        body += EscapeValue(ValueText(entry.value()));
    }
    return body;
}

void RJServer::ParseAndHand(const std::string& text, int status, const JsonResponseHandler& callback) {
    if (!callback) {
        return;
    }
    auto value = Engine::Json::TryParse(text);
    if (!value) {
        callback(nullptr, status);
        return;
    }
    if (value->is_object()) {
        callback(&value->as_object(), status);
        return;
    }
    Engine::Debug::LogWarning("expecting JSON response, but could not deserialize: " + text);
    Engine::Json::Object empty;
    callback(&empty, status == 200 || status == 100 ? 500 : status);
}

void RJServer::PostToString(const std::string& url, const Engine::Json::Object& postDict,
                            JsonStringHandler callback, const Headers& extraHeaders) {
    std::string body = EncodePostData(postDict);
    if (shortCircuitRequests) {
        Engine::Debug::Log("shortcircuiting a post to " + url);
        if (callback) {
            callback(NETWORK_ERROR_JSON, 503);
        }
        return;
    }
    Engine::Debug::Log("posting data to " + url);
    Engine::Http::Request request;
    request.method = "POST";
    request.url = url;
    request.body = std::move(body);
    request.userAgent = USER_AGENT;
    request.timeoutSeconds = TIMEOUT / 1000.0;
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.headers.emplace_back("X-QL-Client-Version", Engine::Application::version());
    request.headers.emplace_back("Client-Debug", "0");
    for (const auto& h : extraHeaders) {
        request.headers.push_back(h);
    }
    Engine::Http::SendAsync(std::move(request), [url, callback](const Engine::Http::Response& r) {
        if (!callback) {
            return;
        }
        if (!r.HasReply()) {
            callback(NETWORK_ERROR_JSON, 503);
        } else if ((r.status >= 200 && r.status < 300) || r.status == 400) {
            // A 400 carries the server's own refusal in its body; it is handed on as a reply.
            callback(r.body, 200);
        } else {
            callback(NETWORK_ERROR_JSON, int(r.status));
        }
    });
}

void RJServer::PostToJSON(const std::string& url, const Engine::Json::Object& postDict,
                          JsonResponseHandler callback, const Headers& extraHeaders) {
    PostToString(
        url, postDict,
        [callback](const std::string& text, int status) { ParseAndHand(text, status, callback); },
        extraHeaders);
}

} // namespace OrvCore
