#include "engine/util/WordMask.h"

#include <cctype>
#include <vector>

namespace Engine::WordMask {

namespace {
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
} // namespace

std::string Pattern(const std::string& badWord) {
    static const std::string kMeta = "\\^$.|?*+()[]{}-/";
    std::string escaped;
    bool hasWord = false;
    for (char c : badWord) {
        hasWord = hasWord || IsWordChar(c);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            // The words of a phrase may stand apart by any white space, or by none.
            escaped += "\\s*";
        } else if (kMeta.find(c) != std::string::npos) {
            escaped += '\\';
            escaped += c;
        } else {
            escaped += c;
        }
    }
    return hasWord ? "\\b\\w*" + escaped + "\\w*\\b" : escaped;
}

std::string Mask(const std::string& input, const std::regex& pattern) {
    std::string text = input;
    std::vector<std::string> matches;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        if (!it->str().empty()) {
            matches.push_back(it->str());
        }
    }
    for (const std::string& match : matches) {
        const std::string stars(match.size(), '*');
        for (std::size_t at = text.find(match); at != std::string::npos; at = text.find(match, at + stars.size())) {
            text.replace(at, match.size(), stars);
        }
    }
    return text;
}

} // namespace Engine::WordMask
