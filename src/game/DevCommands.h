// The developer commands of a developer run: one server request of the client's request set,
// named by a short text "<family> <operation> <arguments…>", sent as the game sends it (blocking
// on the awaited message), with its result logged. Only the commands of the list are taken, each
// with its arguments checked; anything else is refused with the reason and sends nothing.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace DevCommands {

// A command of the list with its checked arguments.
struct Command {
    std::string family;
    std::string operation;
    std::vector<std::string> args;
};

// The command the text names; none, with the reason in *why, when the list has no such command,
// an argument is missing or left over, or an argument is not of its kind.
std::optional<Command> Parse(const std::string& text, std::string* why);

// Installs the "dev" script step's runner (a developer run only).
void Install();

} // namespace DevCommands
