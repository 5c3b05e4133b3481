// A devserver running in the test process: a free loopback port, the repository's sample data
// and a fresh in-memory store; it stops when the object goes.
#pragma once
#include "devserver/Server.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Testing {
class World;
}
class Session;

namespace Testing {

class TestDevserver {
public:
    TestDevserver();
    // For tests that need other options: start from DefaultOptions() and change what matters.
    explicit TestDevserver(Devserver::ServerOptions options);
    ~TestDevserver();
    TestDevserver(const TestDevserver&) = delete;
    TestDevserver& operator=(const TestDevserver&) = delete;

    int Port() const { return server_.Port(); }
    std::string Url() const { return server_.Url(); }
    Devserver::Server& Server() { return server_; }
    Devserver::Faults& Faults() { return server_.GetFaults(); }
    Devserver::Store& Store() { return server_.GetStore(); }

    // A free port, the repository's data folder, an in-memory store.
    static Devserver::ServerOptions DefaultOptions();
    // The repository's data folder.
    static std::string DataDir();

private:
    Devserver::Server server_;
};

// Points a fresh run of the client at the server: the device's data folder, its settings store,
// the packed settings with the server address, and the process-wide session values reset.
void PrepareClientRun(const std::string& home, const std::string& serverUrl);

// Steps the world's frames, letting real time pass for loopback transfers, until the predicate
// holds (at most 20,000 frames: on a loaded machine a reply can take many 1 ms waits).
bool StepUntilServed(Engine::Testing::World& world, const std::function<bool()>& done);

// Logs the session's device in on the server, as the game's start does, and keeps the player id
// the login names; false when the server refused or never answered.
bool LogIn(Engine::Testing::World& world, Session& session, const std::string& device);

// The journey lines of one kind ("download "), with that prefix taken off, in order.
std::vector<std::string> LinesOfKind(const std::vector<std::string>& journey, std::string_view prefix);
// The lines of a program's output.
std::vector<std::string> SplitLines(const std::string& text);

} // namespace Testing
