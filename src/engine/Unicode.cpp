/*
 * Walks UTF-8 text one code point at a time through ICU; U8_NEXT yields a negative value for
 * ill-formed bytes, which ends the check.
 */
#include "engine/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace Engine::Unicode {

bool IsLetterOrDigit(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    int32_t length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c < 0 || !u_isalnum(c)) {
            return false;
        }
    }
    return true;
}

} // namespace Engine::Unicode
