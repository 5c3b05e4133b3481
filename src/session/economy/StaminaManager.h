// The stamina timers of the two match kinds. Stamina is full at a moment in time (Unix seconds on
// the server clock); spending moves that moment later, giving back moves it earlier, and stamina
// above the maximum is kept as extra stamina, spent first. The four values live in the player
// section; without one loaded nothing changes.
#pragma once
#include <cstdint>

enum class StaminaType : int { PVE = 0, PVP = 1 };

class QFPlayerData;

class StaminaManager {
public:
    // The process's instance, created on first use.
    static StaminaManager& Instance();

    long long SecondsUntilFull(StaminaType type) const;
    void ConsumeStamina(StaminaType type, int stamina);
    void RestoreFixedStamina(StaminaType type, int stamina);
    void AddExtraStamina(StaminaType type, int stamina);
    void RefillStamina();

private:
    static QFPlayerData* Player();
    static std::uint32_t* FullAt(StaminaType type);
    static std::uint32_t* Extra(StaminaType type);
    static long long SecondsPerPoint(StaminaType type);
};
