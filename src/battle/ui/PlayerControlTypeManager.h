// Who controls each side of a match: a person or the computer.
#pragma once
#include <array>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/util/Enum.h"

enum class PlayerControlType { Human = 0, CPU = 1 };

template <> struct Engine::EnumTraits<PlayerControlType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<PlayerControlType> members[] = {
        {"Human", PlayerControlType::Human},
        {"CPU", PlayerControlType::CPU},
    };
};

class PlayerControlTypeManager : public OrvCore::Singleton<PlayerControlTypeManager> {
public:
    Engine::Event<bool> OnAIvsAIUpdated;
    std::array<PlayerControlType, 2> playerControlTypes{PlayerControlType::Human, PlayerControlType::CPU};

    // An index outside the sides is ignored.
    void SetPlayerControlType(int playerIndex, PlayerControlType type);
    // Outside the sides: Human for index 0, CPU otherwise.
    PlayerControlType GetPlayerControlType(int playerIndex) const;
    bool IsHuman(int playerIndex) const {
        return GetPlayerControlType(playerIndex) == PlayerControlType::Human;
    }
    bool IsCPU(int playerIndex) const { return GetPlayerControlType(playerIndex) == PlayerControlType::CPU; }
    // Side 0 by the computer (or a person), side 1 always by the computer; then tells listeners.
    void SetAIvsAI(bool b);
};
