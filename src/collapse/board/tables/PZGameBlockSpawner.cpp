#include "collapse/board/tables/PZGameBlockSpawner.h"

namespace GXProto {

GemType PZGameBlockSpawner::StringToGemType(std::string_view str) {
    if (str == "Black") return GemType::Black;
    if (str == "Red") return GemType::Red;
    if (str == "Blue") return GemType::Blue;
    if (str == "Green") return GemType::Green;
    if (str == "Yellow") return GemType::Yellow;
    if (str == "Purple") return GemType::Purple;
    if (str == "GemType.White") return GemType::White;
    return GemType::None;
}

} // namespace GXProto
