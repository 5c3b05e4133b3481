// The client's command line.
#pragma once
#include <optional>
#include <string>

namespace QuillfenApp {

struct CommandLine {
    std::string home;
    std::string logFile;
    std::string until;
    long long frames = 0;
    double seconds = 0;
    bool fast = false;
    unsigned seed = 0;
    std::string server;
    std::string screenshots;
    std::string settings = "data/settings";
    std::string script;
    bool noPresentation = false;
    // The developer tools: the "DEV" button, its menu and the scripts' developer steps.
    bool developer = false;
    // Where the story tags' and external functions' include file for story authors is written
    // once the run's managers are up; empty: not written.
    std::string narrativeInclude;
};

// Reads the options into options. Answers the exit code when the program is to end at once: the
// help was asked for (0), or an option is unknown or malformed (the message is printed).
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& options);

} // namespace QuillfenApp
