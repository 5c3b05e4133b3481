#include "server/http/RJServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/platform/WebRequest.h"
#include "server/HXSettings.h"
#include "server/ServerVersionInfo.h"

namespace OrvCore {

namespace {
bool Reserved(unsigned char c) {
    static constexpr std::string_view kReserved = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    return kReserved.find(char(c)) != std::string_view::npos;
}
} // namespace

RJServer::RJServer() : alive_(std::make_shared<RJServer*>(this)) {}

RJServer::~RJServer() {
    *alive_ = nullptr;
    for (std::uint64_t id : inFlight_) {
        Engine::Http::Cancel(id);
    }
}

std::optional<std::string> RJServer::GetCookie(const std::string& uri, const std::string& key) {
    return Engine::Http::CookieValue(uri, key);
}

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

RJServer::Outcome RJServer::MapOutcome(const Engine::Http::Response& r) {
    using Engine::Http::NoReply;
    if (!r.HasReply()) {
        switch (r.noReply) {
        case NoReply::NotWeb:
            return {NETWORK_ERROR_JSON, 306, false};
        case NoReply::WhileAwaiting:
            return {NETWORK_ERROR_JSON, 503, false};
        default:
            return {NETWORK_ERROR_JSON, 408, false};
        }
    }
    if ((r.status >= 200 && r.status < 300) || r.status == 400) {
        return {r.body, 200, false, int(r.status)};
    }
    return {NETWORK_ERROR_JSON, int(r.status), !r.body.empty(), int(r.status)};
}

std::string RJServer::LoggedPath(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    const std::string& server = HXSettings::SERVER_URL;
    if (!server.empty() && path.rfind(server, 0) == 0) {
        path.erase(0, server.size());
    } else if (auto scheme = path.find("://"); scheme != std::string::npos) {
        auto slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    while (!path.empty() && path.front() == '/') {
        path.erase(0, 1);
    }
    return path;
}

void RJServer::WriteErrorFile(const std::string& body) {
    Engine::Debug::Log("Writing out error: " + body);
    const int n = ++errorCount;
    if (Engine::Application::persistentDataPath().empty()) {
        return; // no data folder: never litter the working directory
    }
    const auto file = std::filesystem::path(Engine::Application::persistentDataPath()) /
                      ("error" + std::to_string(n) + ".html");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(body.data(), std::streamsize(body.size()));
    if (!out) {
        Engine::Debug::LogWarning("could not write " + file.string());
    }
}

void RJServer::Send(const std::string& method, const std::string& url, std::string body,
                    const Headers& extraHeaders, JsonStringHandler callback) {
    const bool post = method == "POST";
    if (shortCircuitRequests) {
        Engine::Debug::Log((post ? "shortcircuiting a post to " : "Shortcircuiting a request to ") + url);
        if (callback) {
            callback(NETWORK_ERROR_JSON, 503);
        }
        return;
    }
    Engine::Debug::Log((post ? "posting data to " : "making request to ") + url);
    const std::string path = LoggedPath(url);
    Engine::Journey::Log("request " + path);
    Engine::Http::Request request;
    request.method = method;
    request.url = url;
    request.body = std::move(body);
    request.userAgent = USER_AGENT;
    request.timeoutSeconds = TIMEOUT / 1000.0;
    if (post) {
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    request.headers.emplace_back("X-QL-Client-Version", Engine::Application::version());
    request.headers.emplace_back("X-QL-Client-Build-CL", ServerVersionInfo::GetClientBuildVersion());
    request.headers.emplace_back("Client-Debug", "0");
    for (const auto& h : extraHeaders) {
        request.headers.push_back(h);
    }
    if (!extraHeaders.empty()) {
        std::string shown;
        for (const auto& [name, value] : Engine::Http::Redacted(extraHeaders)) {
            shown += " " + name + ": " + value + ";";
        }
        Engine::Debug::Log("headers:" + shown);
    }
    // The id is known only once the transfer is queued; the completion finds it through this slot.
    auto id = std::make_shared<std::uint64_t>(0);
    std::weak_ptr<RJServer*> owner = alive_;
    *id = Engine::Http::SendAsync(
        std::move(request), [owner, id, path, post, callback](const Engine::Http::Response& r) {
            auto alive = owner.lock();
            if (!alive || !*alive) {
                return;
            }
            auto& flight = (*alive)->inFlight_;
            flight.erase(std::remove(flight.begin(), flight.end(), *id), flight.end());
            Outcome outcome = MapOutcome(r);
            if (outcome.status != 200 || outcome.replyStatus == 400) {
                Engine::Journey::Log("reply " + path + " " +
                                     std::to_string(outcome.replyStatus == 400 ? 400 : outcome.status));
            }
            if (outcome.writeErrorFile && LOG_FAILED_REQUESTS) {
                WriteErrorFile(r.body);
            }
            if (outcome.status == 200) {
                if (post && outcome.text.find("\"success\": false") != std::string::npos) {
                    Engine::Debug::LogError("onUploadComplete web result: " + outcome.text);
                } else {
                    Engine::Debug::Log("reply arrived for " + path);
                }
            }
            if (callback) {
                callback(outcome.text, outcome.status);
            }
        });
    inFlight_.push_back(*id);
}

void RJServer::PostToString(const std::string& url, const Engine::Json::Object& postDict,
                            JsonStringHandler callback, const Headers& extraHeaders) {
    Send("POST", url, EncodePostData(postDict), extraHeaders, std::move(callback));
}

void RJServer::PostToJSON(const std::string& url, const Engine::Json::Object& postDict,
                          JsonResponseHandler callback, const Headers& extraHeaders) {
    Send("POST", url, EncodePostData(postDict), extraHeaders,
         [callback](const std::string& text, int status) { ParseAndHand(text, status, callback); });
}

void RJServer::GetToJSON(const std::string& url, JsonResponseHandler callback, const Headers& extraHeaders) {
    Send("GET", url, std::string(), extraHeaders,
         [callback](const std::string& text, int status) { ParseAndHand(text, status, callback); });
}

} // namespace OrvCore
