// The names and display texts of the error codes of server messages.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/bus/WireVocabulary.h"

namespace OrvCore {

// The enumeration's name of a code; none for a code without one.
std::optional<std::string_view> QuillfenErrorCodeName(int code);
// The display texts of codes, as the client shows them once the player channel is up.
std::map<int, std::string> QuillfenErrorTexts();

} // namespace OrvCore
