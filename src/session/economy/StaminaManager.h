// The stamina timers of the two match kinds. Stamina is full at a moment in time (Unix seconds on
// the server clock); spending moves that moment later, giving back moves it earlier, and stamina
// above the maximum is kept as extra stamina, spent first.
#pragma once
#include <cstdint>

enum class StaminaType : int { PVE = 0, PVP = 1 };

// The four saved values the timers work on (kept with the player section).
struct StaminaState {
    std::uint32_t PVEStaminaFullAtTime = 0;
    std::uint32_t PVPStaminaFullAtTime = 0;
    std::uint32_t ExtraPVEStamina = 0;
    std::uint32_t ExtraPVPStamina = 0;
};

class StaminaManager {
public:
    // The process's instance, created on first use.
    static StaminaManager& Instance();

    long long SecondsUntilFull(StaminaType type) const;
    void ConsumeStamina(StaminaType type, int stamina);
    void RestoreFixedStamina(StaminaType type, int stamina);
    void AddExtraStamina(StaminaType type, int stamina);
    void RefillStamina();

    StaminaState State;

private:
    std::uint32_t& FullAt(StaminaType type);
    std::uint32_t FullAt(StaminaType type) const;
    std::uint32_t& Extra(StaminaType type);
    static long long SecondsPerPoint(StaminaType type);
};
