// Starring listed words out of free text: the pattern of a listed word or phrase, and the masking
// of every match of a pattern with one asterisk per character. Shared by the game's profanity
// table and the development server, which masks chat it stores with the same table.
#pragma once
#include <regex>
#include <string>

namespace Engine::WordMask {

// Matches the whole word that holds the listed word (or the symbols alone, exactly); blanks between
// the words of a phrase match any white space or none.
std::string Pattern(const std::string& badWord);
// Every non-empty match of pattern in text, and every later copy of that match, as asterisks.
std::string Mask(const std::string& text, const std::regex& pattern);

} // namespace Engine::WordMask
