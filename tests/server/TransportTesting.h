// The request engine tests' fixture: a small loopback server whose routes echo the request, answer
// with a given status and body, or hold the reply until the test lets it go.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Journey.h"
#include "server/HXSettings.h"
#include "support/Serving.h"

namespace TransportTesting {

// Gives each test its own server on a free port, its own data directory and a record of the
// journey lines. SetUp points HXSettings and the application at them, and TearDown puts back the
// values saved when the fixture was constructed. The routes run on the server's side and store
// what they saw under the mutex, while Wait delivers the client's completions on the test thread.
// The slow route works with three members: slowStarted tells that the request arrived, slowRelease
// lets the reply go, slowAnswered tells that the route is done.
class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        http.Get("/reply", [](const httplib::Request& req, httplib::Response& res) {
            // std::stoi throws on a missing or non-numeric value, so a test must always name the
            // status.
            res.status = std::stoi(req.get_param_value("status"));
            res.set_content(req.get_param_value("body"), "application/json");
        });
        http.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            lastBody = req.body;
            lastHeaders = req.headers;
            // Path=/ makes the cookie valid for the whole host, not just for /echo.
            res.set_header("Set-Cookie", "jar=filled; Path=/");
            res.set_content(R"({"success": true})", "application/json");
        });
        http.Post("/account/fb_connect/", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            lastBody = req.body;
            res.set_content(R"({"success": true})", "application/json");
        });
        // Both login paths record where the form went.
        for (const char* login : {"/account/newAuth/", "/account/gcAuth/"}) {
            http.Post(login, [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                lastBody = req.body;
                lastPath = req.path;
                res.set_content(R"({"success": true})", "application/json");
            });
        }
        http.Get("/account/preAuth/", [this](const httplib::Request&, httplib::Response& res) {
            // A test may replace preAuthBody while the server is running, so it is read under the
            // lock.
            std::lock_guard lock(mutex);
            res.set_content(preAuthBody, "application/json");
        });
        // Held until the test lets it go (or for 2 s at most), well past a short time-out.
        http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Raised before the wait, so a test can tell that the request has arrived while the
            // reply is still held.
            ++slowStarted;
            slowRelease.WaitFor(std::chrono::seconds(2));
            res.set_content("{}", "application/json");
            // Comes after the content is set, so a waiting test knows the route has finished its
            // work, not that the client has the bytes.
            slowAnswered.Notify();
        });
        // The system picks a free port. Binding comes before the serving thread starts, so
        // connections are already accepted when base is built.
        port = http.bind_to_any_port("127.0.0.1");
        serving = std::make_unique<::Testing::ServerThread<httplib::Server>>(http);
        base = "http://127.0.0.1:" + std::to_string(port);
        OrvCore::HXSettings::SetServerUrl(base + "/");
        home = std::filesystem::temp_directory_path() / ("quillfen-transport-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        Engine::Application::SetPersistentDataPath(home.string());
        // The callback captures this, so TearDown has to unsubscribe it before the fixture goes
        // away.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        // Stops the client first, so no completion can reach a test that has ended.
        Engine::Http::Shutdown();
        // Lets a held /slow route return; otherwise ending the server below could take up to its 2
        // seconds.
        slowRelease.Notify();
        serving.reset();
        OrvCore::HXSettings::SetServerUrl(savedUrl);
        Engine::Application::SetPersistentDataPath(savedHome);
        std::filesystem::remove_all(home);
    }
    // Delivers completions until the predicate holds or 5 s pass.
    bool Wait(const std::function<bool()>& done) {
        // A steady clock keeps the limit at 5 seconds even if the system time is changed
        // meanwhile.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            // Waits at most 0.05 seconds at a time, so the predicate is looked at again soon even
            // when nothing arrives.
            Engine::Http::WaitForCompletion(0.05);
            Engine::Http::DeliverCompletions();
        }
        // Asked once more, because the last delivery before the deadline may have fulfilled it.
        return done();
    }

    // Member initialisers run before SetUp, so this still sees the address from before the change.
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    const std::string savedHome = Engine::Application::persistentDataPath();
    httplib::Server http;
    // Declared after http, which it refers to, so it is also destroyed first.
    std::unique_ptr<::Testing::ServerThread<httplib::Server>> serving;
    int port = 0;
    std::string base;
    std::filesystem::path home;
    // Guards lastBody, lastPath, lastHeaders and preAuthBody.
    std::mutex mutex;
    std::string lastBody;
    std::string lastPath;
    // What the nonce request answers.
    std::string preAuthBody = R"({"success": true, "data": {"nonce": "N0"}})";
    httplib::Headers lastHeaders;
    // Atomic because tests poll it without taking the mutex.
    std::atomic<int> slowStarted{0};
    ::Testing::Signal slowRelease;
    ::Testing::Signal slowAnswered;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token{};
};

} // namespace TransportTesting
