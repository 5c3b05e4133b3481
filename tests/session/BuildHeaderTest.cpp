// The client's build number travels as a header line on every request of the account client and
// of the web file client, read from the bytes as they reach the server (a reader that drops empty
// header values would hide a missing line).
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

#include "engine/platform/WebRequest.h"
#include "engine/util/Json.h"
#include "server/HXSettings.h"
#include "server/ServerVersionInfo.h"
#include "server/http/RJServer.h"
#include "server/web/HXWebFileServer.h"
#include "support/HostileServer.h"

namespace {

using OrvCore::HXWebFileServer;
using OrvCore::RJServer;
using OrvCore::RJWebFileResponse;
using Testing::HostileServer;

// The declared length has to match the body: {"success": true} is 17 bytes, so a different body
// needs a different Content-Length. Connection: close tells the client not to use the connection
// for a further request.
HostileServer::Answer Ok() {
    return HostileServer::Answer("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 17\r\n"
                                 "Connection: close\r\n\r\n{\"success\": true}",
                                 {}, 0, true);
}

// How many header lines of the request name the build, and the value of the last.
std::pair<int, std::string> BuildLines(const std::string& request) {
    // Lower case with the colon included: it is compared with a lowered copy of the line, and the
    // colon keeps a longer header name that begins the same way from matching.
    const std::string name = "x-ql-client-build-cl:";
    int count = 0;
    // Stands for a missing line, so that it can be told from a line whose value is empty.
    std::string value = "<none>";
    // The blank line ends the headers; nothing after it is counted, so a body that holds the same
    // text does no harm.
    const std::size_t head = request.find("\r\n\r\n");
    // The first line break closes the request line, so the walk starts at the first header. For
    // "GET / HTTP/1.1", "A: 1" and a blank line, at is 14, the header runs from 16 to 20, and 20
    // is also head, which ends the loop.
    std::size_t at = request.find("\r\n");
    while (at != std::string::npos && at < head) {
        const std::size_t end = request.find("\r\n", at + 2);
        std::string line = request.substr(at + 2, end - at - 2);
        std::string lower = line;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a plain char can hold.
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Searching backwards from position 0 can match only at the start of the line, so the name
        // inside another header's value is not counted.
        if (lower.rfind(name, 0) == 0) {
            ++count;
            // Cut from the line as received, not from the lowered copy, so the value keeps its
            // case. If only spaces follow the colon, the search gives npos and the erase leaves an
            // empty text.
            value = line.substr(name.size());
            value.erase(0, value.find_first_not_of(' '));
        }
        at = end;
    }
    return {count, value};
}

TEST(BuildHeader, EveryRequestOfBothClientsCarriesItOnceEvenWhenEmpty) {
    HostileServer server([](const std::string&, int) { return Ok(); });
    // The address and the assets path are static settings shared with other tests, so both are
    // kept here and put back at the end.
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    const std::string savedAssets = OrvCore::HXSettings::PERSISTENT_ASSETS_PATH;
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("quillfen-buildheader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "Contents");
    OrvCore::HXSettings::SetServerUrl(server.Url("/"));
    OrvCore::HXSettings::PERSISTENT_ASSETS_PATH = (home / "Contents").string();

    RJServer engine;
    HXWebFileServer files;
    files.SetPlayerInfo("P1", home.string());
    // One counter serves every callback, whatever its result: the test waits for an answer to
    // arrive, not for a good one.
    int done = 0;
    auto json = [&](const Engine::Json::Object*, int) { ++done; };
    auto file = [&](const RJWebFileResponse&) { ++done; };
    auto asset = [&](const std::optional<std::vector<std::uint8_t>>&, int) { ++done; };
    const struct {
        const char* what;
        std::function<void()> send;
    } cases[] = {
        {"account POST", [&] { engine.PostToJSON(server.Url("/account/newAuth/"), {}, json); }},
        {"account POST for text",
         [&] { engine.PostToString(server.Url("/time/"), {}, [&](const std::string&, int) { ++done; }); }},
        {"account GET", [&] { engine.GetToJSON(server.Url("/kq_multiplayer/settings/"), json); }},
        {"account GET with its own headers",
         [&] { engine.GetToJSON(server.Url("/x"), json, {{"Authorization", "Bearer t"}}); }},
        {"saved state GET", [&] { files.GetGameData(file); }},
        {"saved state PUT", [&] { files.SaveGameData(R"({"GP":1})", file); }},
        {"saved state DELETE", [&] { files.DeleteGameData(file); }},
        {"asset address", [&] { files.GetAssetURL("static/a.zip", (home / "a.zip").string(), asset); }},
        {"asset data", [&] { files.GetAssetData("static/b.zip", (home / "b.zip").string(), asset, "\"t\""); }},
    };
    // This may be empty, and then the value check alone would prove little; the count of 1 is what
    // shows that the line was sent.
    const std::string build = ServerVersionInfo::GetClientBuildVersion();
    int sent = 0;
    for (const auto& c : cases) {
        const int before = done;
        c.send();
        // A steady clock is not moved by changes of the system time, so the 30 seconds hold.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The loop delivers completions itself until the callback has raised the counter or the
        // time is up. The assertion after it tells the two apart.
        while (done == before && std::chrono::steady_clock::now() < until) {
            Engine::Http::WaitForCompletion(0.05);
            Engine::Http::DeliverCompletions();
        }
        ASSERT_GT(done, before) << c.what;
        const std::vector<std::string> requests = server.requests();
        ASSERT_GT(static_cast<int>(requests.size()), sent) << c.what;
        // The index sent runs on across the cases, so a request is checked once and under the name
        // of the case that caused it. A case that sends several requests has all of them checked.
        for (; sent < static_cast<int>(requests.size()); ++sent) {
            const auto [count, value] = BuildLines(requests[sent]);
            EXPECT_EQ(count, 1) << c.what << "\n" << requests[sent];
            EXPECT_EQ(value, build) << c.what;
        }
    }
    Engine::Http::Shutdown();
    OrvCore::HXSettings::SetServerUrl(savedUrl);
    OrvCore::HXSettings::PERSISTENT_ASSETS_PATH = savedAssets;
    std::filesystem::remove_all(home);
}

} // namespace
