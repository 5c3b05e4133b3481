// The client program against a hostile server: every answer announces a 2 GB body and then streams
// without end. The client refuses each reply, says so, and its memory stays small.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/HostileServer.h"

extern char** environ;

namespace {

struct ClientOutcome {
    int status = -1;
    std::string out;
    long peakKilobytes = 0;
};

// The high-water mark of a live process's memory, in KB (0 once it has gone).
long HighWaterKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

// Runs the client with its output in a file, and reads the kernel's account of its peak memory.
// The peak is read from the running process: the one the kernel reports at its end also counts
// the spawning process's memory (a child started from a large test program would seem large).
ClientOutcome RunClient(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    const std::string program = std::string(QUILLFEN_BINARY_DIR) + "/quillfen";
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const std::string outFile = (scratch / "out.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ClientOutcome run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return run;
    }
    int raw = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &raw, WNOHANG);
        if (ended == pid) {
            run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            break;
        }
        if (ended < 0) {
            break;
        }
        // The mark only rises, so the last reading before the end misses at most a moment's growth.
        run.peakKilobytes = std::max(run.peakKilobytes, HighWaterKilobytes(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    run.out = text.str();
    return run;
}

// The address sanitizer's shadow memory and quarantine make every run larger: there the bound is
// taken over a run against a server that refuses at once.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLFEN_ADDRESS_SANITIZER 1
#endif
#endif

TEST(HostileServerRun, AServerAnnouncingTwoGigabytesEverywhereIsRefusedWithTheMemoryBounded) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillfen-hostile-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path scratch = pattern;
    auto runAgainst = [&](const Testing::HostileServer& server, const std::string& home) {
        return RunClient({"--server", server.Url(""), "--home", (scratch / home).string(), "--fast",
                          "--seconds", "60", "--until", "popup \"Connection error\""},
                         scratch);
    };
    Testing::HostileServer refusing([](const std::string&, int) {
        return Testing::HostileServer::Answer(
            "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n");
    });
    const ClientOutcome quiet = runAgainst(refusing, "quiet");
    ASSERT_EQ(quiet.status, 0) << quiet.out;

    Testing::HostileServer server([](const std::string&, int) {
        return Testing::HostileServer::Answer("HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n",
                                              std::string(64 * 1024, 'x'));
    });
    const ClientOutcome run = runAgainst(server, "hostile");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\nreply version.json 503\n"), std::string::npos) << run.out;
    EXPECT_GE(server.requests().size(), 2u) << "the version file and the content versions were asked";
    EXPECT_GT(run.peakKilobytes, 0);
    EXPECT_LT(run.peakKilobytes, quiet.peakKilobytes + 100 * 1024) << "peak memory in KB";
#ifndef QUILLFEN_ADDRESS_SANITIZER
    EXPECT_LT(run.peakKilobytes, 100 * 1024) << "peak memory in KB";
#endif
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

} // namespace
