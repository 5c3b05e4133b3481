// Whole-name glob matching: "*" stands for any run of characters (also none), "?" for exactly
// one; every other character matches itself, case-sensitively. Not a regular expression: no
// character is special but those two.
#pragma once
#include <string_view>

namespace Engine {

bool WildcardMatch(std::string_view text, std::string_view pattern);

} // namespace Engine
