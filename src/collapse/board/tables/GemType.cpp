/*
 * Converts gem types between the collapse board's flag enum and the classic board's enum. Two
 * mirrored switches map by name, so the numeric values need not agree, and a kind added to one
 * switch belongs in the other too.
 */
#include "collapse/board/tables/GemType.h"

#include <string>

#include "engine/util/Log.h"

namespace GXProto {

::GemType GemTypeExtension::ToCoreGemType(GemType gt) {
    switch (gt) {
    case GemType::Black: return ::GemType::Black;
    case GemType::Red: return ::GemType::Red;
    case GemType::Blue: return ::GemType::Blue;
    case GemType::Green: return ::GemType::Green;
    case GemType::Yellow: return ::GemType::Yellow;
    case GemType::Purple: return ::GemType::Purple;
    case GemType::Loot: return ::GemType::Loot;
    case GemType::Rainbow: return ::GemType::Rainbow;
    // White, the power pieces, Obstacle, Item, Chest and None itself end here, as do combined
    // bits: Red|Blue is 6, which matches no case.
    default:
        Engine::Debug::LogWarning("cannot convert from GXProto.GemType '" + Engine::EnumToString(gt) +
                                  "' to global::GemType");
        return ::GemType::None;
    }
}

GemType GemTypeExtension::ToGXGemType(::GemType gt) {
    switch (gt) {
    case ::GemType::Black: return GemType::Black;
    case ::GemType::Red: return GemType::Red;
    case ::GemType::Blue: return GemType::Blue;
    case ::GemType::Green: return GemType::Green;
    case ::GemType::Yellow: return GemType::Yellow;
    case ::GemType::Purple: return GemType::Purple;
    case ::GemType::Loot: return GemType::Loot;
    case ::GemType::Rainbow: return GemType::Rainbow;
    // A classic None also lands here, so converting it logs a warning besides giving None.
    default:
        Engine::Debug::LogWarning("cannot convert from global::GemType '" + Engine::EnumToString(gt) +
                                  "' to GXProto.GemType");
        return GemType::None;
    }
}

} // namespace GXProto
