// The developer commands of the older per-player endpoints ("saved <operation> [id]"): one call
// through the session's web file client, its answer logged as a journey line.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace DevCommands {

// Calls the endpoint; done runs on the main thread once the answer is logged (failures too).
void RunSaved(const std::string& operation, const std::vector<std::string>& args, std::function<void()> done);
// The journey line of an answer: the status and body as the client received them.
std::string SavedLine(const std::string& operation, const std::string& arg, int status, const std::string* body);

} // namespace DevCommands
