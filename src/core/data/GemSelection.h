// Which player a gem modifier acts on, and how gems are chosen; both are value names that ability
// and boost cells may hold. The classic board's gem modifier row names the first one
// GemModifierData::AffectedPlayer.
#pragma once
#include "engine/Enum.h"

enum class GemModifierAffectedPlayer { Both = 0, Owner = 1, Opponent = 2, Custom = 3 };
enum class GemSelectionType { Manual = 0, Random = 1 };

template <> struct Engine::EnumTraits<GemModifierAffectedPlayer> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<GemModifierAffectedPlayer> members[] = {
        {"Both", GemModifierAffectedPlayer::Both},
        {"Owner", GemModifierAffectedPlayer::Owner},
        {"Opponent", GemModifierAffectedPlayer::Opponent},
        {"Custom", GemModifierAffectedPlayer::Custom},
    };
};
template <> struct Engine::EnumTraits<GemSelectionType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<GemSelectionType> members[] = {
        {"Manual", GemSelectionType::Manual},
        {"Random", GemSelectionType::Random},
    };
};
