// quillfen-devserver: the local game server for the default run and the tests.
#include "devserver/Server.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <pthread.h>
#include <string>
#include <vector>

// The exit code tells how the run ended: 0 after a stop signal, 1 when setup or the server throws
// a standard exception, 2 when --clock can't be read, and CLI11's own code when the arguments
// don't parse.
int main(int argc, char** argv) {
    CLI::App app{"Local game server for the Quillfen client"};
    int port = 0;
    std::string dataDir = "data";
    std::string dbFile = "devserver.db";
    bool memory = false;
    std::string clockStart;
    std::uint64_t seed = 1;
    std::vector<std::string> switches;
    app.add_option("--port", port, "Port on 127.0.0.1 (0 picks a free one)")->check(CLI::Range(0, 65535));
    app.add_option("--data", dataDir, "The data folder (content/ is served under /content/)");
    auto* db = app.add_option("--db", dbFile, "SQLite file that keeps the server's state");
    app.add_flag("--memory", memory, "Keep the state in memory only")->excludes(db);
    app.add_option("--clock", clockStart,
                   "Start the server's clock at this UTC time (2026-12-29T10:00:00Z) and let POST /dev/clock move it");
    app.add_option("--seed", seed, "Where the server's draws start (the same seed repeats the same draws)");
    app.add_option("--switch", switches,
                   "Turn on a sample-data switch (ban_notice_sample: seed new players a ban notice mail)");
    // This macro returns from main on a parse error and also after --help, so neither the signal
    // mask nor the server is touched in those cases.
    CLI11_PARSE(app, argc, argv);

    // Block the stop signals before any thread starts, so that every thread inherits the mask and
    // only the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        Devserver::ServerOptions options;
        options.port = port;
        options.switches.insert(switches.begin(), switches.end());
        options.dataDir = dataDir;
        options.seed = seed;
        // With --memory the dbFile option keeps the default ServerOptions gives it; the
        // "devserver.db" default above applies only without the flag.
        if (!memory) {
            options.dbFile = dbFile;
        }
        if (!clockStart.empty()) {
            const auto start = Devserver::ParseUtcTime(clockStart);
            if (!start) {
                std::fprintf(stderr, "devserver: --clock needs a UTC time like 2026-12-29T10:00:00Z\n");
                return 2;
            }
            options.clock = std::make_shared<Devserver::Clock>(*start);
        }
        Devserver::Server server(options);
        server.Start();
        // Printed only after Start has returned, and flushed by endl, so a process reading this
        // output through a pipe gets the address at once.
        std::cout << "listening on " << server.Url() << std::endl;

        int signal = 0;
        // The main thread sleeps here until SIGINT or SIGTERM is pending. Since both are blocked,
        // sigwait takes the signal instead of its default action ending the process, and Stop runs
        // as ordinary code rather than inside a signal handler.
        sigwait(&stopSignals, &signal);
        std::fprintf(stderr, "devserver: stopping (signal %d)\n", signal);
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "devserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
