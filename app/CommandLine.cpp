// The option parser is a large header-only library; it is compiled here alone, away from the
// frame loop.
#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>

namespace QuillfenApp {

namespace {
// Fills a CommandLine from argv: each option is bound by reference to its field, so parsing
// overwrites only the fields whose options were given and the rest keep their defaults.
// DefaultHome supplies the one default that depends on the environment. The result is an exit code
// when the run must stop, or nullopt to go on.
std::string DefaultHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_DATA_HOME counts as unset. With HOME=/home/u the result is
    // /home/u/.local/share/quillfen; with neither variable set it is ./quillfen, relative to the
    // working folder.
    std::filesystem::path base = xdg && *xdg ? xdg : (home ? std::filesystem::path(home) / ".local/share" : ".");
    return (base / "quillfen").string();
}
} // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& options) {
    CLI::App cli{"quillfen: the headless game client"};
    // Set before parsing, so that --home can replace it.
    options.home = DefaultHome();
    cli.add_option("--home", options.home, "persistent data folder (settings store, caches, downloads)");
    cli.add_flag("--fast", options.fast, "step a virtual clock as fast as the CPU allows");
    cli.add_flag("--developer", options.developer, "show the developer tools and take the scripts' dev steps");
    // 0, the default, means no limit, as for --seconds; when both are given, the first one reached
    // ends the run.
    cli.add_option("--frames", options.frames, "stop after N frames");
    cli.add_option(
        "--seconds", options.seconds,
        "stop after S seconds of unscaled time (virtual under --fast), also while game time is stopped");
    cli.add_option("--until", options.until,
                   "exit 0 as soon as a journey line contains WORD, 1 when a limit comes first");
    cli.add_option("--seed", options.seed, "seed of the random generators");
    cli.add_option("--log", options.logFile, "detailed log file (default: stderr)");
    cli.add_option("--screenshots", options.screenshots,
                   "write a PNG of the screen at every scene change, screen push and popup, and at exit");
    // The resources folder is found beside this one: data/settings leads to data/resources.
    cli.add_option("--settings", options.settings, "folder with server_settings.json and global_settings.json");
    cli.add_option("--server", options.server, "game server address (overrides server_settings.json)");
    cli.add_option("--script", options.script,
                   "run the steps of FILE against what is on screen (tap, back, wait, until)");
    cli.add_flag("--no-presentation", options.noPresentation,
                 "race karts play no sound and show no tire marks or animation (the race runs the same)");
    cli.add_option("--narrative-include", options.narrativeInclude,
                   "write the include file of the story tags and external functions to FILE for story authors "
                   "once the managers are up (the run goes on)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a help request as a ParseError too; exit prints the help or the error and
        // returns the code, 0 for help. An optional holding 0 still tests true, so main stops
        // there as well.
        return cli.exit(e);
    }
    return std::nullopt;
}

} // namespace QuillfenApp
