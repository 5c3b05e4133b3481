// Runs the quillfen program and collects what it prints. A run is bounded by the client's own
// --seconds: one that outlives it on the wall clock (a hang, a child that keeps the output open)
// is stopped with its whole process group and reported as a test failure with its last lines,
// never left for an outside watchdog to end the test process with a bare signal.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace E2e {

struct RunResult {
    int status;
    std::string out;
};

// The status of a run the harness stopped at its bound.
inline constexpr int kRunStopped = -2;

// The last `count` lines of a run's output.
inline std::string LastLines(const std::string& out, std::size_t count = 40) {
    std::size_t at = out.size();
    if (at > 0 && out[at - 1] == '\n') {
        --at;
    }
    for (std::size_t seen = 0; at > 0; --at) {
        if (out[at - 1] == '\n' && ++seen == count) {
            break;
        }
    }
    return out.substr(at);
}

// The wall-clock bound of a client run: its --seconds (unscaled time, which a fast run passes
// quicker than the wall clock and a real-time run at its pace) with room for a loaded machine and
// the sanitizers, or a generous default for a run without one.
inline double RunBoundSeconds(const std::string& args) {
    static const std::regex seconds("--seconds[ =]+([0-9]+(\\.[0-9]+)?)");
    std::smatch m;
    const double own = std::regex_search(args, m, seconds) ? std::stod(m[1]) : 300.0;
    return own * 1.5 + 60.0;
}

// What a stop signal from outside (a watchdog ending the test process) reports: the run going
// on and the tail of its output, written from the handler with plain writes.
struct RunningClient {
    volatile pid_t group = 0;
    char command[512] = {};
    char tail[4096] = {};
    volatile std::size_t tailLength = 0;
};
inline RunningClient& Running() {
    static RunningClient running;
    return running;
}

inline void KeepTail(const char* data, std::size_t n) {
    RunningClient& r = Running();
    const std::size_t room = sizeof r.tail;
    if (n >= room) {
        std::memcpy(r.tail, data + n - room, room);
        r.tailLength = room;
        return;
    }
    std::size_t kept = std::min(std::size_t(r.tailLength), room - n);
    std::memmove(r.tail, r.tail + r.tailLength - kept, kept);
    std::memcpy(r.tail + kept, data, n);
    r.tailLength = kept + n;
}

extern "C" inline void OnStopSignal(int signal) {
    RunningClient& r = Running();
    auto say = [](const char* text, std::size_t n) { (void)!::write(STDERR_FILENO, text, n); };
    const char head[] = "\n[e2e] the test process was stopped by a signal while a client ran: ";
    say(head, sizeof head - 1);
    say(r.command, ::strnlen(r.command, sizeof r.command));
    const char last[] = "\n[e2e] its last output:\n";
    say(last, sizeof last - 1);
    say(r.tail, r.tailLength);
    say("\n", 1);
    if (r.group > 0) {
        ::kill(-r.group, SIGKILL);
    }
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Runs `command` through the shell in its own process group, collecting its output as it comes.
// Past boundSeconds the group is stopped (TERM, then KILL), the status is kRunStopped and a test
// failure names the command and its last lines.
inline RunResult RunBounded(const std::string& command, double boundSeconds,
                            const std::function<void(const std::string& line)>& onLine = nullptr) {
    RunResult r{-1, {}};
    static const bool handled = [] {
        std::signal(SIGTERM, OnStopSignal);
        std::signal(SIGINT, OnStopSignal);
        return true;
    }();
    (void)handled;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return r;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return r;
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    ::close(pipeFds[1]);
    RunningClient& running = Running();
    std::snprintf(running.command, sizeof running.command, "%s", command.c_str());
    running.tailLength = 0;
    running.group = pid;
    std::string line;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(boundSeconds));
    bool stopped = false;
    std::array<char, 4096> buf{};
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            stopped = true;
            break;
        }
        pollfd fd{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&fd, 1, int(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t n = ::read(pipeFds[0], buf.data(), buf.size());
        if (n <= 0) {
            break; // every writer closed the output: the run is over
        }
        r.out.append(buf.data(), std::size_t(n));
        KeepTail(buf.data(), std::size_t(n));
        if (onLine) {
            for (ssize_t i = 0; i < n; ++i) {
                if (buf[std::size_t(i)] == '\n') {
                    onLine(line);
                    line.clear();
                } else {
                    line += buf[std::size_t(i)];
                }
            }
        }
    }
    if (stopped) {
        ::kill(-pid, SIGTERM);
        for (int i = 0; i < 50 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i) {
            ::usleep(100 * 1000);
        }
        ::kill(-pid, SIGKILL);
    }
    ::close(pipeFds[0]);
    int raw = 0;
    const pid_t reaped = ::waitpid(pid, &raw, 0);
    running.group = 0;
    if (stopped) {
        r.status = kRunStopped;
        ADD_FAILURE() << "the run did not end within its bound of " << boundSeconds
                      << " s and was stopped: " << command << "\nits last lines:\n"
                      << LastLines(r.out);
        return r;
    }
    r.status = reaped == pid && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (reaped == pid && WIFSIGNALED(raw)) {
        ADD_FAILURE() << "the run ended by signal " << WTERMSIG(raw) << ": " << command << "\nits last lines:\n"
                      << LastLines(r.out);
    }
    return r;
}

// args follow the program's name; stdout only, or stdout and stderr together.
inline RunResult RunQuillfen(const std::string& args, bool withStderr = false) {
    std::string cmd = QUILLFEN_BINARY_DIR;
    cmd += "/quillfen ";
    cmd += args;
    cmd += withStderr ? " 2>&1" : " 2>/dev/null";
    return RunBounded(cmd, RunBoundSeconds(args));
}

} // namespace E2e
