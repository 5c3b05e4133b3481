/*
 * Speaks the server's form protocol over plain HTTP for a single scripted device. Constructing the
 * object fetches a nonce, and Post then signs a form with it, escapes the form and sends it under
 * the matching cookie. Login goes through Post and reduces the reply to its data object. Requests
 * share only the port, secret and nonce, since each one opens a client of its own.
 */
#include "support/ScriptedDevice.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "devserver/FeatureRoutes.h"
#include "engine/util/Json.h"

namespace Testing {

namespace {

httplib::Client Client(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    return client;
}

} // namespace

// Values are escaped byte by byte with lowercase hex, and a space becomes %20, not a plus: {"k":
// "a b/c"} gives k=a%20b%2fc. Names go out as they are, so they must need no escaping.
std::string ScriptedDevice::Encode(const Form& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        body += (body.empty() ? "" : "&") + name + '=';
        // The unsigned type matters: isalnum is undefined for a negative char, which a UTF-8 byte
        // could be.
        for (const unsigned char c : value) {
            if (std::isalnum(c) ||
                std::string_view("-._~*()").find(static_cast<char>(c)) != std::string_view::npos) {
                body += static_cast<char>(c);
            } else {
                // Room for the percent sign, two hex digits and the terminating zero.
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02x", c);
                body += escaped;
            }
        }
    }
    return body;
}

// With no response, a status other than 200 or a body that is not a JSON object, the nonce stays
// empty and later posts are signed with that.
ScriptedDevice::ScriptedDevice(int port, std::string secret) : port_(port), secret_(std::move(secret)) {
    auto res = Client(port_).Get("/account/preAuth/");
    if (res && res->status == 200) {
        const auto reply = Engine::Json::TryParse(res->body);
        if (reply && reply->is_object()) {
            if (const auto* nonce = reply->as_object().at("data").as_object().if_contains("nonce")) {
                nonce_ = std::string(nonce->as_string());
            }
        }
    }
}

httplib::Result ScriptedDevice::Post(const std::string& path, Form form) const {
    // The right side is evaluated first, so the signature covers the form before its own entry
    // exists. The form is a by-value copy, which leaves the caller's untouched.
    form["signature"] = Devserver::FormSignature(form, nonce_, secret_);
    return Client(port_).Post(path.c_str(), {{"Cookie", "qf_session=" + nonce_}}, Encode(form),
                              "application/x-www-form-urlencoded");
}

ScriptedDevice::Form ScriptedDevice::LoginForm(const std::string& device, const std::string& nonce) {
    return {{"player_id", device}, {"alias", device},    {"leanplum_tag", ""},
            {"feature_gate", ""},  {"device_token", ""}, {"unique_nonce", nonce}};
}

Engine::Json::Object ScriptedDevice::Login(const std::string& device, const std::string& nonce) const {
    auto res = Post("/account/newAuth/", LoginForm(device, nonce));
    const auto reply = res ? Engine::Json::TryParse(res->body) : std::nullopt;
    // Points into reply, so the object is copied out on return.
    const Engine::Json::Value* data =
        reply && reply->is_object() ? reply->as_object().if_contains("data") : nullptr;
    return data && data->is_object() ? data->as_object() : Engine::Json::Object();
}

} // namespace Testing
