/*
 * Classifies, case-maps, compares and checks text, with ICU supplying the character data.
 * CollationCompare has the longest path: KeyOf turns each text into three lists, and Lexicographic
 * compares them level by level until one differs. ToUpper and ToLower share MapCase, which hands
 * back the input unchanged when ICU reports a failure. IsValidUtf8, AsciiBytes and HexDigitValue
 * work on bytes without ICU. Lengths go to ICU as int32_t, so texts passed to the other functions
 * must stay below 2 GB.
 */
#include "engine/util/Unicode.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace Engine::Unicode {

bool IsLetterOrDigit(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    int32_t length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        // U8_NEXT has already moved i on and gives a negative c for a malformed sequence, so one
        // bad byte makes the whole text fail.
        if (c < 0 || !u_isalnum(c)) {
            return false;
        }
    }
    return true;
}

bool IsLetterOrDigit(char32_t c) {
    return u_isalnum(static_cast<UChar32>(c)) != 0;
}

bool IsWordCharacter(char32_t c) {
    // The mask has a single bit set, that of the character's general category, so one AND tests
    // several categories.
    const std::int32_t mask = U_GET_GC_MASK(static_cast<UChar32>(c));
    return (mask & (U_GC_L_MASK | U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0;
}

bool IsWhiteSpace(char32_t c) {
    return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0;
}

// A simple fold maps one code point to one, so "ß" stays "ß" and does not match "ss".
char32_t FoldCase(char32_t c) {
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

std::vector<CodePoint> CodePoints(std::string_view utf8) {
    std::vector<CodePoint> out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        // The offset must be saved before U8_NEXT moves i.
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        out.push_back(
            CodePoint{c < 0 ? char32_t(0xFFFD) : static_cast<char32_t>(c), static_cast<std::size_t>(start)});
    }
    return out;
}

// Malformed sequences are counted as CodePoints reports them, one each.
std::size_t CodePointCount(std::string_view utf8) {
    return CodePoints(utf8).size();
}

namespace {
// The text through one of the root locale's UTF-8 case mappings.
template <typename Map> std::string MapCase(std::string_view utf8, Map map) {
    UErrorCode status = U_ZERO_ERROR;
    // The owner closes the case map on each return path below.
    std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> caseMap(
        ucasemap_open("", U_FOLD_CASE_DEFAULT, &status), &ucasemap_close);
    if (U_FAILURE(status)) {
        return std::string(utf8);
    }
    const auto length = static_cast<int32_t>(utf8.size());
    // The spare bytes cover small growth. Ten "ΐ" take 20 bytes but 60 in upper case, so the first
    // attempt overflows its 28 and the second gets the size ICU asked for.
    std::string out(utf8.size() + 8, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        // ICU calls do nothing when the status already holds a failure, so the overflow must be
        // cleared before the second attempt.
        status = U_ZERO_ERROR;
        int32_t needed =
            map(caseMap.get(), out.data(), static_cast<int32_t>(out.size()), utf8.data(), length, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(needed) + 1, '\0');
            continue;
        }
        if (U_FAILURE(status)) {
            return std::string(utf8);
        }
        // Cuts off the unused tail of the buffer.
        out.resize(static_cast<std::size_t>(needed));
        return out;
    }
    return std::string(utf8);
}
} // namespace

std::string ToUpper(std::string_view utf8) {
    return MapCase(utf8, &ucasemap_utf8ToUpper);
}

std::string ToLower(std::string_view utf8) {
    return MapCase(utf8, &ucasemap_utf8ToLower);
}

namespace {
// The three levels of a text's collation key.
struct CollationKey {
    std::vector<UChar32> base;       // case-folded, without combining marks
    std::vector<UChar32> marked;     // case-folded, with them
    std::vector<std::uint8_t> upper; // per base character: 1 when it was upper or title case
};

// Returns nothing when the text is not valid UTF-8 or ICU fails; the caller then compares bytes.
std::optional<CollationKey> KeyOf(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    // UTF-16 never needs more units than UTF-8 has bytes, so this always fits, with one unit for
    // the terminator.
    std::vector<UChar> wide(utf8.size() + 1);
    int32_t wideLength = 0;
    u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &wideLength, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // Canonical decomposition grows UTF-16 text at most fourfold.
    std::vector<UChar> decomposed(static_cast<std::size_t>(wideLength) * 4 + 4);
    const int32_t length = unorm2_normalize(nfd, wide.data(), wideLength, decomposed.data(),
                                            static_cast<int32_t>(decomposed.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    CollationKey key;
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U16_NEXT(decomposed.data(), i, length, c);
        const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        key.marked.push_back(folded);
        // "é" decomposes to e and U+0301: base gets e, marked gets both, upper gets 0. The mark is
        // left out of upper as well, so that upper stays parallel to base.
        if (u_charType(c) == U_NON_SPACING_MARK) {
            continue;
        }
        key.base.push_back(folded);
        // Case is read from c, since folding has already removed it from folded.
        key.upper.push_back(u_isupper(c) || u_istitle(c) ? 1 : 0);
    }
    return key;
}

// A list that is a prefix of the other sorts first.
template <class T> int Lexicographic(const std::vector<T>& a, const std::vector<T>& b) {
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (x == a.end()) {
        return y == b.end() ? 0 : -1;
    }
    if (y == b.end()) {
        return 1;
    }
    return *x < *y ? -1 : 1;
}
} // namespace

int CollationCompare(std::string_view a, std::string_view b) {
    if (a == b) {
        return 0;
    }
    const auto ka = KeyOf(a);
    const auto kb = KeyOf(b);
    if (ka && kb) {
        // "é" against "E": the bases are equal, then marked has one entry more for "é", so the
        // answer is 1 and case is never reached.
        if (const int r = Lexicographic(ka->base, kb->base)) {
            return r;
        }
        if (const int r = Lexicographic(ka->marked, kb->marked)) {
            return r;
        }
        if (const int r = Lexicographic(ka->upper, kb->upper)) {
            return r;
        }
    }
    // Reached when a key is missing or the keys match, as for composed and decomposed "é"; the
    // texts differ, so the answer is not 0.
    return a < b ? -1 : 1;
}

// "aé" gives the two bytes "a?". The input is not validated: a run of stray continuation bytes
// also gives one "?".
std::vector<std::uint8_t> AsciiBytes(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            continue;
        }
        // One "?" per character: skip the continuation bytes of a UTF-8 sequence.
        out.push_back('?');
        while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xc0) == 0x80) {
            ++i;
        }
    }
    return out;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t least = 0;
        // The lead byte sets how many continuation bytes follow, the first bits of the code point,
        // and the least value that needs this length.
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, least = 0x10000;
        } else {
            // A continuation byte in lead position, or a byte from 0xF8 up, ends here.
            return false;
        }
        // n - i includes the lead byte, so it must exceed extra; this keeps the loop below inside
        // the text.
        if (n - i <= std::size_t(extra)) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // C0 80 decodes to 0, below 0x80, and is refused as overlong; ED A0 80 gives the surrogate
        // 0xD800, and F4 90 80 80 gives 0x110000, past the last code point.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += std::size_t(extra) + 1;
    }
    return true;
}

} // namespace Engine::Unicode
