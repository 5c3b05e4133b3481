#pragma once
// The colour a group of blocks takes, read the same way from the board's cells and from their
// plain copy, so that the two never disagree.
#include "collapse/board/blocks/PZGameBlock.h"

namespace GXProto {

// Whether two blocks' colours go together in a group (a rainbow goes with any colour).
inline bool ColoursMatch(GemType a, GemType b) {
    return PZGameBlock::DoBlockColorsMatch(a, b, PZGameBlock::BlockColorMatchType::MatchAny);
}

// The first colour that is not a rainbow, passing over what an earlier rainbow cannot join; a
// rainbow when the group holds nothing else, None when it holds no block. typeOf gives an
// entry's gem type, or nullptr where the entry has no block.
template <class It, class TypeOf>
GemType GroupGemTypeOf(It begin, It end, TypeOf typeOf) {
    bool rainbowSeen = false;
    for (; begin != end; ++begin) {
        const GemType* found = typeOf(*begin);
        if (!found) {
            continue;
        }
        const GemType type = *found;
        if (rainbowSeen && !ColoursMatch(type, GemType::Rainbow)) {
            continue;
        }
        if (type == GemType::Rainbow) {
            rainbowSeen = true;
            continue;
        }
        if (type != GemType::None) {
            return type;
        }
    }
    return rainbowSeen ? GemType::Rainbow : GemType::None;
}

} // namespace GXProto
