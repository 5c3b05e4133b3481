// A second device of a test, speaking the server's protocol directly: its own session (the nonce
// the server issued it, sent as its session cookie) and the forms it signs with that nonce. It
// shares nothing with the client under test (no cookie jar, no session values).
#pragma once
#include <httplib.h>

#include <map>
#include <string>

#include "engine/util/JsonFwd.h"

namespace Testing {

class ScriptedDevice {
public:
    using Form = std::map<std::string, std::string>;

    // Asks the server at port for a session of its own.
    ScriptedDevice(int port, std::string secret);
    // Signs the form with the session's nonce and posts it under the session's cookie.
    httplib::Result Post(const std::string& path, Form form) const;
    // A form's bytes, escaped as the client escapes its form values.
    static std::string Encode(const Form& form);
    // The login form a device sends, under the given request nonce.
    static Form LoginForm(const std::string& device, const std::string& nonce);
    // Logs in as the device; the reply's "data" (empty when the login failed).
    Engine::Json::Object Login(const std::string& device, const std::string& nonce) const;

private:
    int port_;
    std::string secret_;
    std::string nonce_;
};

} // namespace Testing
