#include "engine/util/Wildcard.h"

#include <cstddef>

namespace Engine {

bool WildcardMatch(std::string_view text, std::string_view pattern) {
    std::size_t t = 0, p = 0;
    // The latest "*" and the text position it was tried at: on a mismatch it takes one more
    // character, so the walk never backtracks further than that.
    std::size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace Engine
