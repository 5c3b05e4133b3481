// A column's spawner on the collapse board: which block template the refill puts into a cell of
// its column. So far it holds its order kinds and the text-to-colour rule its spawn lists use.
#pragma once
#include <string_view>

#include "collapse/board/tables/GemType.h"
#include "engine/util/Enum.h"

namespace GXProto {

class PZGameBlockSpawner {
public:
    enum class SpawnOrderType { Random = 0, Sequential = 1 };

    // The six colours by name, "GemType.White" for White (a bare "White" is not read), None for
    // any other text.
    static GemType StringToGemType(std::string_view str);
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::PZGameBlockSpawner::SpawnOrderType> {
    using T = GXProto::PZGameBlockSpawner::SpawnOrderType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {{"Random", T::Random}, {"Sequential", T::Sequential}};
};
