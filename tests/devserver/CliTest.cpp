#include <gtest/gtest.h>

#include "DevserverTestUtil.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>

namespace {

const std::string kBinary = std::string(QUILLFEN_BINARY_DIR) + "/quillfen-devserver";

std::string ReadLine(FILE* stream) {
    char buffer[256];
    if (!std::fgets(buffer, sizeof buffer, stream)) {
        return {};
    }
    return buffer;
}

// The port of an exact "listening on http://127.0.0.1:PORT" line, or 0.
int ListeningPort(const std::string& line) {
    const std::string prefix = "listening on http://127.0.0.1:";
    if (!line.starts_with(prefix) || !line.ends_with("\n")) {
        return 0;
    }
    const std::string digits = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::stoi(digits);
}

// The binary prints its address once it listens, answers, and exits 0 on either stop signal.
TEST(DevserverCli, PrintsTheListeningLineAndStopsOnSignal) {
    ASSERT_TRUE(std::filesystem::exists(kBinary)) << "build quillfen-devserver first";
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // The shell prints its pid and then becomes the server, which keeps that pid.
        const std::string command = "echo $$; exec '" + kBinary + "' --port 0 --memory --data '" +
                                    std::string(QUILLFEN_SOURCE_DIR) + "/data'";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        const pid_t pid = std::stoi(ReadLine(out));
        const std::string line = ReadLine(out);
        const int port = ListeningPort(line);
        const bool listening = port > 0;
        std::string health;
        if (listening) {
            if (const auto res = DevserverTest::Client(port).Get("/health")) {
                health = res->body;
            }
        }
        // Stop the server before any assertion can leave it running.
        kill(pid, signal);
        const int status = pclose(out);
        ASSERT_TRUE(listening) << line;
        EXPECT_EQ(health, "ok");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

TEST(DevserverCli, DbFileAndMemoryExcludeEachOther) {
    const std::string command = "'" + kBinary + "' --memory --db x.db 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    const std::string line = ReadLine(out);
    const int status = pclose(out);
    EXPECT_EQ(line.find("listening"), std::string::npos);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
}

} // namespace
