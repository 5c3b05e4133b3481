// Unicode character classes of UTF-8 text, through ICU.
#pragma once
#include <string_view>

namespace Engine::Unicode {

// True when every character is a letter (general category L) or a decimal digit (Nd); true for
// the empty text, false for text that is not valid UTF-8.
bool IsLetterOrDigit(std::string_view utf8);

} // namespace Engine::Unicode
