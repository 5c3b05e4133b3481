// Turns an unauthorized reply, or the session taken over by another device, into one prompt per
// episode. The state is process-wide; network threads report statuses into it.
#pragma once
#include <atomic>
#include <functional>

class OrvHttpHealthMonitor {
public:
    enum class HealthMonitoring { monitoring = 0, disconnect = 1, disconnectFromMultipleDevice = 2, disabled = 3 };

    // A 401 while monitoring moves to disconnect; any other status or state changes nothing.
    static void UpdateStatus(int status);
    static void DisconnectFromMultipleDevice() { health.store(HealthMonitoring::disconnectFromMultipleDevice); }
    static void Disable() { health.store(HealthMonitoring::disabled); }
    static void Reset() { health.store(HealthMonitoring::monitoring); }
    static HealthMonitoring Health() { return health.load(); }

    // Per frame: in a disconnect state, asks the prompt to show (multiple devices or not); it
    // shows when one can show and none is showing, so a prompt that vanished without a button
    // press comes back. The prompt belongs to the screens; until it is there nothing is asked.
    static void Update();
    // The unauthorized prompt: (multipleDevices) -> whether it was shown now.
    static inline std::function<bool(bool multipleDevices)> showUnauthorized;

private:
    static inline std::atomic<HealthMonitoring> health{HealthMonitoring::monitoring};
};
